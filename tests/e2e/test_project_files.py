"""OpenProject, SaveProject and CloseProject over HTTP: the host opens the project file a client
names, saves the open project over its own file (atomically: a failed save keeps the old file),
and after closing serves an untitled project; the add-on's commands answer for whichever project
is open. The host's input check refuses what the schemas do not allow."""
import json
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, RunningHost

ERR_NOTFOUND = -2130313115
ERR_REFUSED = -2130313013


def vexal(host, name, parameters=None):
    return host.execute("OmbravoVexal", name, parameters or {})


class ProjectFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        cls.sample = cls.host.control("DumpProject")["project"]

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="ombravo-project-files-")
        self.host.control("LoadProject", {"project": self.sample})

    def tearDown(self):
        self.folder.cleanup()

    def write_project(self, name, project_name):
        project = dict(self.sample, name=project_name)
        path = os.path.join(self.folder.name, name)
        with open(path, "w", encoding="utf-8") as file:
            json.dump(project, file)
        return path

    def test_a_project_opened_saved_and_closed_through_the_commands(self):
        path = self.write_project("Pier Street.pln", "Pier Street Offices")
        self.assertEqual(vexal(self.host, "OpenProject", {"projectFilePath": path}), {"success": True})
        info = vexal(self.host, "GetProjectInfo")
        self.assertEqual(info, {"isUntitled": False, "isTeamwork": False, "projectLocation": path,
                                "projectPath": path, "projectName": "Pier Street Offices"})

        stories = [{"dispOnSections": True, "level": 0.0, "name": "Ground"},
                   {"dispOnSections": False, "level": 4.0, "name": "Level 1 (50% glazed)"}]
        self.assertEqual(vexal(self.host, "SetStories", {"stories": stories}), {"success": True})
        self.assertEqual(vexal(self.host, "SaveProject"), {"success": True})
        with open(path, encoding="utf-8") as file:
            saved = json.load(file)
        self.assertEqual([(s["name"], s["level"], s["dispOnSections"]) for s in saved["stories"]],
                         [("Ground", 0.0, True), ("Level 1 (50% glazed)", 4.0, False)])
        self.assertEqual(os.listdir(self.folder.name), ["Pier Street.pln"], "no temporary file is left behind")

        self.assertEqual(vexal(self.host, "CloseProject"), {"success": True})
        self.assertEqual(vexal(self.host, "GetProjectInfo"), {"isUntitled": True, "isTeamwork": False})
        self.assertEqual(vexal(self.host, "SaveProject"), {
            "error": {"code": ERR_REFUSED, "message": "Failed to save the project: Archicad error -2130313013 (0x810600CB)."},
            "success": False})

    def test_a_file_that_cannot_be_opened_leaves_the_open_project(self):
        broken = os.path.join(self.folder.name, "broken.pla")
        with open(broken, "w", encoding="utf-8") as file:
            file.write("{ not a project")
        cases = [(os.path.join(self.folder.name, "missing.pln"), ERR_NOTFOUND), (broken, -2130313215)]
        for path, code in cases:
            with self.subTest(path=path):
                self.assertEqual(vexal(self.host, "OpenProject", {"projectFilePath": path}),
                                 {"error": {"code": code, "message": "Failed to open the given project"}, "success": False})
        self.assertEqual(self.host.control("DumpProject")["project"]["name"], self.sample["name"])

    def test_the_input_check_refuses_what_the_schemas_do_not_allow(self):
        cases = [
            ("SetStories", {}),
            ("SetStories", {"stories": [{"level": 0.0, "name": "Ground"}]}),
            ("IFCFileOperation", {"method": "save", "ifcFilePath": "/tmp/x.ifc", "fileType": "IFC"}),
            ("PrintView", {"printArea": "CurrentView"}),
            ("SetProjectInfoField", {"projectInfoId": "", "projectInfoValue": "x"}),
            ("OpenProject", {"projectFilePath": "/tmp/x.pln", "readOnly": True}),
        ]
        for name, parameters in cases:
            with self.subTest(command=name, parameters=parameters):
                answer = self.host.command("API.ExecuteAddOnCommand", {
                    "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": name},
                    "addOnCommandParameters": parameters})
                self.assertFalse(answer["succeeded"])
                self.assertEqual(answer["error"]["code"], ERR_BADPARS)
        self.assertEqual(len(self.host.control("DumpProject")["project"]["stories"]), len(self.sample["stories"]))


if __name__ == "__main__":
    unittest.main()
