"""Application commands as a client sees them: the alert that waits for the user's click, quitting
the host, the project's previews folder and the 3D window's cutting planes in the project file."""
import http.client
import json
import os
import tempfile
import threading
import time
import unittest

from hostharness import ERR_BADPARS, RunningHost, run_host

ALERT = {"alertType": "warning", "title": "Shadow study", "message": "Overwrite the diagram?",
         "button1": "Overwrite", "button2": "Keep"}


def execute_on_own_connection(port, name, parameters, into):
    """Runs a command on a connection of its own, for a request that waits while others go on."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    body = json.dumps({"command": "API.ExecuteAddOnCommand", "parameters": {
        "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": name},
        "addOnCommandParameters": parameters}})
    try:
        connection.request("POST", "/", body=body, headers={"Content-Type": "application/json"})
        into["answer"] = json.loads(connection.getresponse().read())
    except OSError as error:
        into["error"] = error
    finally:
        connection.close()


def wait_for_shown_alert(host):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        showing = host.control("GetAlerts")["showing"]
        if showing is not None:
            return showing
        time.sleep(0.02)
    raise AssertionError("no alert was shown")


class AlertTest(unittest.TestCase):
    def test_alert_waits_for_the_click_that_the_control_interface_gives(self):
        with RunningHost() as host:
            result = {}
            thread = threading.Thread(target=execute_on_own_connection, args=(host.port, "ShowAlert", ALERT, result))
            thread.start()
            # The main thread waits in the alert, and the alert can still be asked about and clicked.
            showing = wait_for_shown_alert(host)
            self.assertEqual(showing["kind"], "warning")
            self.assertEqual(showing["buttons"], ["Overwrite", "Keep"])
            self.assertTrue(thread.is_alive())
            refused = host.command("Host.AnswerAlert", {"button": 3})
            self.assertFalse(refused["succeeded"])
            self.assertEqual(refused["error"]["code"], ERR_BADPARS)
            self.assertEqual(host.control("AnswerAlert", {"button": 2}), {"answered": "shownAlert"})
            thread.join(20)
            self.assertFalse(thread.is_alive())
            self.assertEqual(result["answer"]["result"]["addOnCommandResponse"], {"clickedButton": 2})
            alerts = host.control("GetAlerts")
            self.assertIsNone(alerts["showing"])
            self.assertEqual([(a["title"], a["clickedButton"]) for a in alerts["alerts"]], [("Shadow study", 2)])

    def test_a_click_given_first_answers_the_next_alert(self):
        with RunningHost() as host:
            self.assertEqual(host.control("AnswerAlert", {"button": 2}), {"answered": "nextAlert"})
            self.assertEqual(host.execute("OmbravoVexal", "ShowAlert", ALERT), {"clickedButton": 2})

    def test_host_stopped_while_an_alert_waits_still_goes_down(self):
        host = RunningHost()
        try:
            result = {}
            thread = threading.Thread(target=execute_on_own_connection, args=(host.port, "ShowAlert", ALERT, result))
            thread.start()
            wait_for_shown_alert(host)
        finally:
            code, _, _ = host.stop()
        self.assertEqual(code, 0)
        thread.join(20)

    def test_without_anyone_to_click_the_default_button_answers(self):
        result = run_host("call", "OmbravoVexal", "ShowAlert", json.dumps(ALERT), timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(json.loads(result.stdout)["result"]["addOnCommandResponse"], {"clickedButton": 1})


class QuitTest(unittest.TestCase):
    def test_the_host_answers_and_then_quits(self):
        host = RunningHost()
        try:
            self.assertEqual(host.execute("OmbravoVexal", "QuitArchicad"), {"success": True})
            self.assertEqual(host.process.wait(timeout=20), 0)
            with self.assertRaises(OSError):
                host.request({"command": "API.IsAlive"})
        finally:
            _, out, _ = host.stop()
        self.assertIn("Quitting", out)


class ProjectPreviewsTest(unittest.TestCase):
    def test_previews_folder_of_a_project_the_host_saved(self):
        with RunningHost() as host, tempfile.TemporaryDirectory() as folder:
            previews = {"folderTypes": ["ProjectPreviews"]}
            untitled = host.execute("OmbravoVexal", "GetSpecialFolders", previews)["folderPaths"][0]
            self.assertEqual(untitled["error"]["message"], "ProjectPreviews requires a saved project.")
            host.control("SaveProject", {"path": os.path.join(folder, "Harbour Lane.json")})
            found = host.execute("OmbravoVexal", "GetSpecialFolders", previews)["folderPaths"][0]
            self.assertTrue(os.path.isdir(found["path"]), found)
            self.assertTrue(found["path"].startswith(host.home + "/"), found)


class ProjectFileTest(unittest.TestCase):
    def test_cut_planes_and_navigator_are_read_back_exactly(self):
        with RunningHost() as host:
            planes = [{"pa": 0, "pb": 0, "pc": 1, "pd": -3.2}, {"pa": 0.6, "pb": 0.8, "pc": 0, "pd": 2.5}]
            self.assertEqual(host.execute("OmbravoVexal", "Set3DCutPlanes", {"cutPlanes": planes}), {"success": True})
            project = host.control("DumpProject")["project"]
            cut = project["view3D"]["cutPlanes"]
            self.assertTrue(cut["on"])
            self.assertEqual([[p["pa"], p["pb"], p["pc"], p["pd"]] for p in cut["planes"]], [[0, 0, 1, -3.2], [0.6, 0.8, 0, 2.5]])
            self.assertGreater(len(project["navigator"]["items"]), 0)
            host.control("LoadProject", {"project": project})
            self.assertEqual(host.control("DumpProject")["project"], project)
            self.assertEqual(host.log("undo")[-1], {"title": "Set3DCutPlanesCommand", "result": 0})


if __name__ == "__main__":
    unittest.main()
