"""The study application as the user starts it: from the first menu item and the palette's
buttons, with its command line; the palette shown and hidden from the menu and its close box,
with the menu's check mark following; and the reports when it cannot be started.

The study application is a stand-in that records its arguments, placed beside a copy of the
add-on in a folder of the test's own."""
import json
import os
import shutil
import stat
import sys
import tempfile
import time
import unittest

from hostharness import ADDON_PATH, ERR_BADPARS, RunningHost

STAND_IN = """#!{python}
import json, os, sys
record = os.path.join(os.path.dirname(os.path.abspath(__file__)), "launches.jsonl")
line = json.dumps({{"pid": os.getpid(), "arguments": sys.argv[1:]}}) + "\\n"
fd = os.open(record, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
os.write(fd, line.encode("utf-8"))
os.close(fd)
"""

STUDY_WORDS = [None, "facade", "apartments", "communal", "shadow", "views", "site", "reference"]
CHECKED = 0x2


class StudyFolder:
    """A folder holding a copy of the add-on and, when installed, the stand-in study app."""

    def __init__(self, name):
        self._root = tempfile.TemporaryDirectory(prefix="ombravo-launch-")
        self.path = os.path.join(self._root.name, name)
        os.mkdir(self.path)
        self.addon = os.path.join(self.path, os.path.basename(ADDON_PATH))
        shutil.copy(ADDON_PATH, self.addon)
        self.app = os.path.join(self.path, "Ombravo.exe")
        self.record = os.path.join(self.path, "launches.jsonl")

    def install_app(self):
        with open(self.app, "w", encoding="utf-8") as f:
            f.write(STAND_IN.format(python=sys.executable))
        os.chmod(self.app, 0o755)

    def forget_launches(self):
        if os.path.exists(self.record):
            os.unlink(self.record)

    def launches(self, count, timeout=10.0):
        """Waits for `count` recorded starts and answers them; then makes sure no more follow."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self._read()
            if len(found) >= count:
                break
            time.sleep(0.02)
        time.sleep(0.2)
        return self._read()

    def _read(self):
        if not os.path.exists(self.record):
            return []
        with open(self.record, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.endswith("\n")]

    def cleanup(self):
        self._root.cleanup()


def zombie_children(pid):
    """Children of the process that have ended and were not waited for."""
    zombies = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] == "Z" and int(fields[1]) == pid:
            zombies.append(int(entry))
    return zombies


class LauncherTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = StudyFolder("study app")
        cls.folder.install_app()
        cls.host = RunningHost("--addon", cls.folder.addon)

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()
        cls.folder.cleanup()

    def setUp(self):
        self.folder.forget_launches()
        self.host.log("report", clear=True)
        self.host.control("Palette", {"action": "message", "message": 1})

    def reports(self):
        return self.host.control("GetLog", {"log": "report", "details": True})["entries"]

    def check_mark(self):
        menus = {m["menu"]: m for m in self.host.control("GetMenus")["menus"]}
        return bool(menus[32501]["items"][0]["flags"] & CHECKED)

    def choose(self, menu):
        self.assertEqual(self.host.control("ChooseMenuItem", {"menu": menu, "item": 1}), {"result": 0})

    def test_first_menu_item_starts_a_new_instance_without_arguments_each_time(self):
        self.choose(32500)
        self.choose(32500)
        launches = self.folder.launches(2)
        self.assertEqual([l["arguments"] for l in launches], [[], []])
        self.assertNotEqual(launches[0]["pid"], launches[1]["pid"])
        self.assertEqual(self.reports(), [])

    def test_every_palette_button_starts_its_study(self):
        self.choose(32501)
        for button, word in enumerate(STUDY_WORDS, start=1):
            with self.subTest(button=button):
                self.host.control("Palette", {"action": "click", "button": button})
                launches = self.folder.launches(button)
                self.assertEqual(len(launches), button)
                self.assertEqual(launches[-1]["arguments"], [] if word is None else ["--study", word])
        self.assertEqual(self.reports(), [])

    def test_palette_follows_the_menu_and_its_close_box_with_the_check_mark(self):
        expected = [
            ("menu", True), ("menu", False), ("menu", True), ("close", False), ("menu", True),
        ]
        for step, (action, visible) in enumerate(expected):
            with self.subTest(step=step, action=action):
                if action == "menu":
                    self.choose(32501)
                    state = self.host.control("Palette", {"action": "message", "message": 7})
                    self.assertEqual(state["answer"], int(visible))
                else:
                    state = self.host.control("Palette", {"action": "close"})
                    self.assertTrue(state["accepted"])
                self.assertEqual((state["exists"], state["visible"], state["checked"]), (True, visible, visible))
                self.assertEqual(self.check_mark(), visible)

    def test_missing_study_app_is_reported_and_nothing_starts(self):
        os.rename(self.folder.app, self.folder.app + ".away")
        try:
            self.choose(32500)
            self.choose(32501)
            self.host.control("Palette", {"action": "click", "button": 3})
        finally:
            os.rename(self.folder.app + ".away", self.folder.app)
        text = f"Ombravo: {self.folder.app} is not there. Copy Ombravo.exe into the same folder as the add-on."
        self.assertEqual(self.reports(), [{"text": text, "showToUser": True}] * 2)
        self.assertEqual(self.folder.launches(0), [])

    def test_refused_start_is_reported(self):
        os.chmod(self.folder.app, 0o644)
        try:
            self.choose(32500)
        finally:
            os.chmod(self.folder.app, 0o755)
        self.assertEqual(self.reports(), [{"text": f"Ombravo: Windows refused to start {self.folder.app}", "showToUser": True}])
        self.assertEqual(self.folder.launches(0), [])

    def test_unknown_own_location_is_reported(self):
        self.host.control("FailOperation", {"operation": "HostOwnLocationGet", "code": -2130313215})
        self.choose(32500)
        self.assertEqual(self.reports(), [{"text": "Ombravo: could not work out where the add-on is installed.", "showToUser": True}])
        self.assertEqual(self.folder.launches(0), [])

    def test_ended_study_apps_are_reaped(self):
        for _ in range(3):
            self.choose(32500)
        self.assertEqual(len(self.folder.launches(3)), 3)
        deadline = time.monotonic() + 10
        while zombie_children(self.host.process.pid) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(zombie_children(self.host.process.pid), [])

    def test_palette_control_refuses_what_the_user_could_not_do(self):
        refused = [
            ({"action": "click", "button": 1}, "The palette is not shown."),
            ({"action": "close"}, "The palette is not shown."),
            ({"action": "click", "button": 9}, "\"button\" is a number from 1 to 8."),
            ({"action": "click", "button": 0}, "\"button\" is a number from 1 to 8."),
            ({"action": "wave"}, "\"action\" is one of"),
            ({"action": "message"}, "\"message\" is missing."),
        ]
        for parameters, message in refused:
            with self.subTest(parameters=parameters):
                answer = self.host.command("Host.Palette", parameters)
                self.assertFalse(answer["succeeded"])
                self.assertEqual(answer["error"]["code"], ERR_BADPARS)
                self.assertIn(message, answer["error"]["message"])
        self.assertEqual(self.folder.launches(0), [])


class PercentFolderTest(unittest.TestCase):
    """A folder whose name holds format directives: the report writes it as it stands."""

    def test_report_and_start_from_a_folder_named_with_percent_signs(self):
        folder = StudyFolder("study %s %d 100%")
        try:
            with RunningHost("--addon", folder.addon) as host:
                host.control("ChooseMenuItem", {"menu": 32500, "item": 1})
                text = f"Ombravo: {folder.app} is not there. Copy Ombravo.exe into the same folder as the add-on."
                self.assertIn("%s %d 100%/Ombravo.exe", text)
                self.assertEqual(host.log("report", clear=True), [text])

                folder.install_app()
                host.control("ChooseMenuItem", {"menu": 32501, "item": 1})
                host.control("Palette", {"action": "click", "button": 5})
                self.assertEqual([l["arguments"] for l in folder.launches(1)], [["--study", "shadow"]])
                self.assertEqual(host.log("report"), [])
                self.assertEqual(host.process.poll(), None, "the host still runs")
        finally:
            folder.cleanup()


if __name__ == "__main__":
    unittest.main()
