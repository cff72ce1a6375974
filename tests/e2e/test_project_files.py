"""OpenProject, SaveProject and CloseProject over HTTP: the host opens the project file a client
names, saves the open project over its own file (atomically: a failed save keeps the old file),
and after closing has no project until one is opened. GetHotlinks on the sample's hotlink tree,
and IFCFileOperation through the host's IFC add-on, which checks the record it is handed field by
field. The host's input check refuses what the schemas do not allow."""
import json
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, ERR_REFUSED, HOST_VERSION, RunningHost, SampleHostTestCase, failed

ERR_NOPLAN = -2130313213  # 0x81060003: no project is open
ERR_QUIT_OR_CLOSE = -2130312308  # 0x8106038C
NO_PROJECT_TO_CLOSE = {"error": {"code": ERR_QUIT_OR_CLOSE, "message": "Failed to close the project. There might be none currently open."},
                       "success": False}


def vexal(host, name, parameters=None):
    return host.execute("OmbravoVexal", name, parameters or {})


# The elements no IFC file holds.
DRAFTING_TYPES = {"Hatch", "Text", "Picture", "Drawing"}


class ProjectFilesTest(SampleHostTestCase):
    def setUp(self):
        super().setUp()
        self.folder = tempfile.TemporaryDirectory(prefix="ombravo-project-files-")

    def tearDown(self):
        self.folder.cleanup()

    def write_project(self, name, project_name):
        project = dict(self.sample, name=project_name)
        path = os.path.join(self.folder.name, name)
        with open(path, "w", encoding="utf-8") as file:
            json.dump(project, file)
        return path

    def state(self):
        return self.host.control("GetProjectState")

    def test_what_was_saved_comes_back_identical_after_closing_and_opening(self):
        path = self.write_project("Pier Street.pln", "Pier Street Offices")
        self.assertEqual(vexal(self.host, "OpenProject", {"projectFilePath": path}), {"success": True})
        self.assertEqual(self.state(), {"state": "saved", "path": path, "modified": False})
        self.assertEqual(vexal(self.host, "GetProjectInfo"), {"isUntitled": False, "isTeamwork": False, "projectLocation": path,
                                                              "projectPath": path, "projectName": "Pier Street Offices"})

        # Changes of several domains, each of which the project file keeps.
        stories = [{"dispOnSections": True, "level": 0.0, "name": "Ground"},
                   {"dispOnSections": False, "level": 4.0, "name": "Level 1 (50% glazed)"}]
        self.assertEqual(vexal(self.host, "SetStories", {"stories": stories}), {"success": True})
        self.assertEqual(vexal(self.host, "SetProjectInfoField", {"projectInfoId": "PROJECT_NUMBER", "projectInfoValue": "PS-7"}), {})
        made = vexal(self.host, "CreateProjectInfoFields", {"projectInfoFields": [{"projectInfoName": "Shade", "projectInfoValue": "35%"}]})
        self.assertEqual(vexal(self.host, "SetGeoLocation", {"projectLocation": {"north": 1.25}}), {"success": True})
        self.assertEqual(vexal(self.host, "Set3DCutPlanes", {"cutPlanes": [{"pa": 0, "pb": 0, "pc": 1, "pd": -3.5}]}), {"success": True})
        self.assertTrue(self.state()["modified"])

        self.assertEqual(vexal(self.host, "SaveProject"), {"success": True})
        self.assertEqual(self.state(), {"state": "saved", "path": path, "modified": False})
        self.assertEqual(os.listdir(self.folder.name), ["Pier Street.pln"], "no temporary file is left behind")
        saved = self.host.control("DumpProject")["project"]

        self.assertEqual(vexal(self.host, "CloseProject"), {"success": True})
        self.assertEqual(self.state(), {"state": "none", "path": None, "modified": False})
        self.assertEqual(vexal(self.host, "GetProjectInfo"), {"error": {
            "code": ERR_NOPLAN, "message": "Failed to retrieve project information. Check the opened project!"}})
        self.assertEqual(vexal(self.host, "CloseProject"), NO_PROJECT_TO_CLOSE)

        self.assertEqual(vexal(self.host, "OpenProject", {"projectFilePath": path}), {"success": True})
        self.assertEqual(self.host.control("DumpProject")["project"], saved)
        self.assertEqual([(s["name"], s["level"], s["dispOnSections"]) for s in vexal(self.host, "GetStories")["stories"]],
                         [("Ground", 0.0, True), ("Level 1 (50% glazed)", 4.0, False)])
        fields = {f["projectInfoId"]: f["projectInfoValue"] for f in vexal(self.host, "GetProjectInfoFields")["fields"]}
        self.assertEqual(fields["PROJECT_NUMBER"], "PS-7")
        if HOST_VERSION < 30:  # the Archicad 30 build creates no field
            self.assertEqual(fields[made["fields"][0]["projectInfoId"]], "35%")
        self.assertEqual(vexal(self.host, "GetGeoLocation")["projectLocation"]["north"], 1.25)

    def test_an_untitled_project_refuses_to_save(self):
        self.assertEqual(self.state(), {"state": "untitled", "path": None, "modified": False})
        self.assertEqual(vexal(self.host, "SaveProject"),
                         failed(ERR_REFUSED, "Failed to save the project: Archicad error -2130313013 (0x810600CB)."))
        self.assertEqual(os.listdir(self.folder.name), [])

    def test_a_save_that_cannot_be_written_keeps_the_old_file(self):
        path = self.write_project("Harbour.pln", "Harbour Lane Apartments")
        # The way to the file leads through a folder that is gone by the time of the save.
        way = os.path.join(self.folder.name, "way")
        os.mkdir(way)
        self.assertEqual(vexal(self.host, "OpenProject", {"projectFilePath": os.path.join(way, "..", "Harbour.pln")}), {"success": True})
        with open(path, encoding="utf-8") as file:
            before = file.read()
        self.assertEqual(vexal(self.host, "SetProjectInfoField", {"projectInfoId": "PROJECT_NUMBER", "projectInfoValue": "HL-2"}), {})
        os.rmdir(way)
        answer = vexal(self.host, "SaveProject")
        self.assertEqual(answer, failed(-2113863677, "Failed to save the project: Archicad error -2113863677 (0x82010003)."))
        with open(path, encoding="utf-8") as file:
            self.assertEqual(file.read(), before)
        self.assertTrue(self.state()["modified"])

    def test_a_file_that_is_no_project_leaves_the_open_project(self):
        broken = os.path.join(self.folder.name, "broken.pla")
        with open(broken, "w", encoding="utf-8") as file:
            file.write("{ not a project")
        cases = [(os.path.join(self.folder.name, "missing.pln"), ERR_NOTFOUND), (broken, ERR_GENERAL)]
        for path, code in cases:
            with self.subTest(path=path):
                self.assertEqual(vexal(self.host, "OpenProject", {"projectFilePath": path}), failed(code, "Failed to open the given project"))
        self.assertEqual(self.host.control("DumpProject")["project"], self.sample)
        self.assertEqual(self.state(), {"state": "untitled", "path": None, "modified": False})
        self.assertEqual(vexal(self.host, "OpenProject", {"projectFilePath": os.path.join(self.folder.name, "plan.pln.bak")}),
                         failed(ERR_BADPARS, "projectFilePath parameter is invalid, the extension must be pln or pla"))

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
        self.assertEqual(self.host.control("DumpProject")["project"], self.sample)


class HotlinksTest(unittest.TestCase):
    def test_the_sample_hotlink_tree_of_both_kinds(self):
        with RunningHost() as host:
            self.assertEqual(vexal(host, "GetHotlinks"), {"hotlinks": [
                # Modules: one with a nested module, one without a file; then the external drawing.
                {"location": "/projects/harbour-lane/site/Neighbours.mod",
                 "children": [{"location": "/projects/harbour-lane/site/Terraces.mod"}]},
                {},
                {"location": "/projects/harbour-lane/survey/Survey.dwg"},
            ]})
            host.control("FailOperation", {"operation": "HostHotlinkRootNodeGet", "code": ERR_GENERAL})
            self.assertEqual(vexal(host, "GetHotlinks"), {"hotlinks": [{"location": "/projects/harbour-lane/survey/Survey.dwg"}]})


class IfcFileOperationTest(SampleHostTestCase):
    def setUp(self):
        super().setUp()
        self.folder = tempfile.TemporaryDirectory(prefix="ombravo-ifc-files-")
        self.host.log("ifc", clear=True)

    def tearDown(self):
        self.folder.cleanup()

    def operation(self, parameters):
        return vexal(self.host, "IFCFileOperation", parameters)

    def test_the_sample_saved_as_ifc_opens_as_a_new_project_of_its_building(self):
        path = os.path.join(self.folder.name, "Harbour Lane.ifczip")
        self.assertEqual(self.operation({"method": "save", "ifcFilePath": path, "fileType": "ifczip"}), {"success": True})
        self.assertEqual(self.operation({"method": "open", "ifcFilePath": path}), {"success": True})

        # The record the add-on handed the IFC add-on, field by field.
        save, open_ = self.host.log("ifc")
        self.assertEqual(save, {"recordSize": 112, "fileType": 3, "method": 4, "fileFormat": 35, "file": path, "reservedIsNull": True,
                                "fileName": "Harbour Lane.ifczip", "options": 1, "restIsZero": True, "refusal": "", "result": 0})
        self.assertEqual(open_, dict(save, fileType=1, method=1))

        opened = self.host.control("DumpProject")["project"]
        # The file keeps no groups, so the opened elements belong to none.
        ungrouped = "00000000-0000-0000-0000-000000000000"
        building = [dict(e, groupGuid=ungrouped) if "groupGuid" in e else e
                    for e in self.sample["elements"] if "database" not in e and e["type"] not in DRAFTING_TYPES]
        self.assertEqual(opened["name"], self.sample["name"])
        self.assertEqual(opened["elements"], building)
        self.assertEqual(opened["stories"], self.sample["stories"])
        self.assertEqual(self.host.control("GetProjectState"), {"state": "untitled", "path": None, "modified": False})

        # Merging the same file again adds nothing: every element is there already.
        self.assertEqual(self.operation({"method": "merge", "ifcFilePath": path}), {"success": True})
        self.assertEqual(self.host.control("DumpProject")["project"]["elements"], building)

    def test_a_file_the_ifc_add_on_cannot_take_is_its_refusal(self):
        not_ifc = os.path.join(self.folder.name, "notes.ifc")
        with open(not_ifc, "w", encoding="utf-8") as file:
            file.write("ISO-10303-21; but not of this host")
        cases = [
            ({"method": "open", "ifcFilePath": os.path.join(self.folder.name, "missing.ifc")}, ERR_NOTFOUND),
            ({"method": "merge", "ifcFilePath": not_ifc}, ERR_BADPARS),
            ({"method": "save", "ifcFilePath": os.path.join(self.folder.name, "no folder", "x.ifc")}, -2113863677),
        ]
        for parameters, code in cases:
            with self.subTest(parameters=parameters):
                self.assertEqual(self.operation(parameters), failed(code, "Failed to execute the IFC operation"))
        self.assertEqual(self.host.control("DumpProject")["project"], self.sample)

    def test_words_are_checked_before_the_ifc_add_on_is_called(self):
        path = os.path.join(self.folder.name, "x.ifc")
        self.host.command("Host.GetLog", {"log": "calls", "clear": True})
        self.assertEqual(self.operation({"method": "save", "ifcFilePath": "/"}), failed(ERR_BADPARS, "ifcFilePath parameter is invalid"))
        self.assertNotIn("HostAddOnCommandCall", self.host.log("calls"))
        self.host.control("FailOperation", {"operation": "HostAddOnCommandCall", "code": ERR_REFUSED})
        self.assertEqual(self.operation({"method": "save", "ifcFilePath": path}), failed(ERR_REFUSED, "Failed to execute the IFC operation"))
        self.assertFalse(os.path.exists(path))


if __name__ == "__main__":
    unittest.main()
