"""SetProjectData and GetProjectData over HTTP: named texts kept in the project as add-on objects
"Ombravo/" + name, holding exactly the text's UTF-8 bytes, and surviving a save and a reopening
of the project file."""
import base64
import json
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, RunningHost, SampleHostTestCase

ERR_REFUSED = -2130312999  # any code a refusing host answers
UNDO_TITLE = "Keep Ombravo's data in the project"


def stored_objects(project):
    """The add-on objects of a dumped project: name -> content bytes."""
    return {o["name"]: base64.b64decode(o["content"]) for o in project["addOnObjects"]}


class ProjectDataTest(SampleHostTestCase):
    def setUp(self):
        super().setUp()
        self.host.log("undo", clear=True)

    def tearDown(self):
        self.assertEqual(self.host.log("report", clear=True), [], "every answer fits its response schema")

    def set(self, name, content, host=None):
        return (host or self.host).execute("Ombravo", "SetProjectData", {"name": name, "content": content})

    def get(self, name, host=None):
        return (host or self.host).execute("Ombravo", "GetProjectData", {"name": name})

    def objects(self):
        return stored_objects(self.host.control("DumpProject")["project"])

    def test_first_set_creates_and_the_next_replaces_the_whole_text(self):
        self.assertEqual(self.set("study", '{"version": 1, "long": "' + "x" * 500 + '"}'), {"success": True, "created": True})
        self.assertEqual(self.set("study", '{"version": 2}'), {"success": True, "created": False})
        self.assertEqual(self.get("study"), {"success": True, "found": True, "content": '{"version": 2}'})
        self.assertEqual(self.objects(), {"Ombravo/study": b'{"version": 2}'}, "one object, holding only the new bytes")
        self.assertEqual(self.host.log("undo"), [{"title": UNDO_TITLE, "result": 0}] * 2)

    def test_names_are_kept_exactly_as_given(self):
        names = ["study", "Study", " study", "study ", "solar/study"]
        for i, name in enumerate(names):
            self.assertTrue(self.set(name, str(i))["created"], name)
        for i, name in enumerate(names):
            self.assertEqual(self.get(name)["content"], str(i), repr(name))
        self.assertEqual(set(self.objects()), {"Ombravo/" + n for n in names})

    def test_content_is_stored_as_utf8_bytes_up_to_the_first_nul(self):
        cases = [
            ("", "", b""),
            ("ab\u0000cd", "ab", b"ab"),
            ("\u0000", "", b""),
            ("Sonne \u2600 \U0001F31E", "Sonne \u2600 \U0001F31E", "Sonne \u2600 \U0001F31E".encode()),
        ]
        for content, read_back, stored in cases:
            with self.subTest(content=content):
                self.set("case", content)
                self.assertEqual(self.get("case"), {"success": True, "found": True, "content": read_back})
                self.assertEqual(self.objects()["Ombravo/case"], stored)

    def test_a_name_never_stored_is_not_found(self):
        self.set("study", "{}")
        self.assertEqual(self.get("other"), {"success": True, "found": False})
        self.assertEqual(self.get("Study"), {"success": True, "found": False})

    def test_an_empty_name_is_refused_by_both(self):
        for command, parameters in (("SetProjectData", {"name": "", "content": "{}"}), ("GetProjectData", {"name": ""})):
            answer = self.host.execute("Ombravo", command, parameters)
            self.assertEqual(answer, {"success": False, "error": {"message": "Project data needs a name.", "code": ERR_BADPARS}})
        self.assertEqual(self.objects(), {})

    def test_texts_survive_saving_and_reopening_the_project(self):
        texts = {"settings": json.dumps({"storeys": [1, 2, 3], "name": "Caf\u00e9"}), "empty": "", "cut": "kept\u0000lost",
                 "big": json.dumps(["sun"] * 20000)}
        for name, content in texts.items():
            self.set(name, content)
        expected = {name: content.split("\u0000")[0] for name, content in texts.items()}
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "project.json")
            self.host.control("SaveProject", {"path": path})
            with RunningHost("--project", path) as reopened:
                for name, content in expected.items():
                    self.assertEqual(self.get(name, reopened), {"success": True, "found": True, "content": content}, name)
                self.assertEqual(self.set("settings", "{}", reopened)["created"], False, "the reopened object is replaced")
            self.set("settings", "changed")
            self.host.control("LoadProject", {"path": path})
            self.assertEqual(self.get("settings")["content"], expected["settings"])

    def test_a_refused_change_leaves_the_project_as_it_was(self):
        cases = [
            ("HostAddOnObjectCreate", None),
            ("HostAddOnObjectModify", "before"),
            ("HostUndoableCommandRun", "before"),
        ]
        for operation, existing in cases:
            with self.subTest(operation=operation):
                self.host.control("LoadProject", {"project": self.sample})
                if existing is not None:
                    self.set("study", existing)
                self.host.control("FailOperation", {"operation": operation, "code": ERR_REFUSED})
                answer = self.set("study", "after")
                self.assertEqual(answer, {"success": False, "error": {
                    "message": "Archicad would not keep 'study' in the project.", "code": ERR_REFUSED}})
                self.assertEqual(self.objects(), {} if existing is None else {"Ombravo/study": existing.encode()})

    def test_a_refused_reservation_does_not_stop_the_change(self):
        self.set("study", "before")
        self.host.control("FailOperation", {"operation": "HostAddOnObjectReserve", "code": ERR_REFUSED})
        self.assertEqual(self.set("study", "after"), {"success": True, "created": False})
        self.assertEqual(self.get("study")["content"], "after")

    def test_reading_when_the_host_will_not_hand_the_object_over(self):
        self.set("study", "{}")
        self.host.control("FailOperation", {"operation": "HostAddOnObjectGet", "code": ERR_REFUSED})
        self.assertEqual(self.get("study"), {"success": False, "error": {
            "message": "Archicad would not hand over 'study'.", "code": ERR_REFUSED}})
        self.host.control("FailOperation", {"operation": "HostAddOnObjectFind", "code": ERR_REFUSED})
        self.assertEqual(self.get("study"), {"success": True, "found": False}, "a failed lookup reads as not stored")


if __name__ == "__main__":
    unittest.main()
