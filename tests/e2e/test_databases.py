"""The current database, moves between databases and the 3D window, and new worksheets over HTTP,
with where the host stands read back through "Host.DumpProject"."""
import copy
import unittest

from owncommands import ERR_BADPARS, ERR_GENERAL, ERR_INJECTED, ERR_NOTFOUND, OwnCommandTestCase


def described(database, type_name):
    return {"databaseId": {"guid": database["guid"]}, "windowType": type_name, "name": database["name"],
            "referenceId": database["referenceId"]}


class CurrentDatabaseTest(OwnCommandTestCase):
    def test_current_database_is_described_with_success_last(self):
        answer = self.run_own("GetCurrentDatabase")
        floor_plan = self.database_of_type(self.sample, "FloorPlan")
        self.assertEqual(list(answer), ["databaseId", "windowType", "name", "referenceId", "success"])
        self.assertEqual(answer, {**described(floor_plan, "FloorPlan"), "success": True})
        self.inject("HostCurrentDatabaseGet")
        self.assertError(self.run_own("GetCurrentDatabase"), "Failed to read the current database.", ERR_INJECTED)

    def test_window_types_without_a_name_are_other(self):
        project = copy.deepcopy(self.sample)
        master = {"guid": "0A1B2C3D-0000-4000-8000-000000000001", "type": "MasterLayout", "name": "A1 Master", "referenceId": "M"}
        project["databases"].append(master)
        project["currentDatabase"] = master["guid"]
        self.load(project)
        self.assertEqual(self.run_own("GetCurrentDatabase")["windowType"], "Other")

    def test_moves_to_the_database_named_by_type_and_guid(self):
        section = self.database_of_type(self.sample, "Section")
        answer = self.run_own("SetCurrentDatabase", {"databaseId": {"guid": section["guid"]}, "windowType": "Section"})
        self.assertEqual(list(answer), ["databaseId", "windowType", "name", "referenceId", "success", "opened"])
        self.assertEqual(answer, {**described(section, "Section"), "success": True, "opened": False})
        project = self.project()
        self.assertEqual(project["currentDatabase"], section["guid"])
        self.assertEqual(project["frontWindow"], self.sample["frontWindow"], "no window was opened")

    def test_no_members_move_to_the_current_database_again(self):
        answer = self.run_own("SetCurrentDatabase")
        self.assertEqual(answer, {**self.run_own("GetCurrentDatabase"), "opened": False})
        self.assertNotIn("HostCurrentWindowSet", self.calls())

        # With the 3D window current, the same request brings it to the front.
        model = self.database_of_type(self.sample, "3DModel")
        project = copy.deepcopy(self.sample)
        project["currentDatabase"] = project["frontWindow"] = model["guid"]
        self.load(project)
        answer = self.run_own("SetCurrentDatabase")
        self.assertEqual(answer, {**described(model, "3D"), "success": True, "opened": True})

    def test_3d_window_type_ignores_everything_else(self):
        worksheet = self.database_of_type(self.sample, "Worksheet")
        answer = self.run_own("SetCurrentDatabase", {"windowType": "3D", "databaseId": {"guid": worksheet["guid"]},
                                                     "floorIndex": 99, "open": True})
        model = self.database_of_type(self.sample, "3DModel")
        self.assertEqual(answer, {**described(model, "3D"), "success": True, "opened": True})
        project = self.project()
        self.assertEqual((project["currentDatabase"], project["frontWindow"]), (model["guid"], model["guid"]))
        calls = self.calls()
        self.assertIn("HostViewRebuild", calls)
        self.assertNotIn("HostDatabaseMakeCurrent", calls)

    def test_open_brings_the_window_to_the_front_first(self):
        worksheet = self.database_of_type(self.sample, "Worksheet")
        answer = self.run_own("SetCurrentDatabase", {"databaseId": {"guid": worksheet["guid"]}, "windowType": "Worksheet", "open": True})
        self.assertEqual(answer, {**described(worksheet, "Worksheet"), "success": True, "opened": True})
        project = self.project()
        self.assertEqual((project["currentDatabase"], project["frontWindow"]), (worksheet["guid"], worksheet["guid"]))

    def test_floor_index_changes_the_story_of_the_current_floor_plan(self):
        answer = self.run_own("SetCurrentDatabase", {"floorIndex": 2})
        self.assertTrue(answer["success"])
        self.assertEqual(self.project()["currentStory"], 2)
        self.assertError(self.run_own("SetCurrentDatabase", {"floorIndex": 9}), "Archicad refused to move to that database.", ERR_BADPARS)
        self.assertEqual(self.project()["currentStory"], 2)

    def test_window_type_names_are_exact(self):
        for name in ("floorplan", "3d", "Floor Plan", ""):
            with self.subTest(name=name):
                self.assertError(self.run_own("SetCurrentDatabase", {"windowType": name}), f"Unknown windowType {name}.", ERR_BADPARS)
        self.assertEqual(self.calls().count("HostDatabaseMakeCurrent"), 0)

    def test_a_move_the_host_accepts_without_moving_is_told(self):
        worksheet = self.database_of_type(self.sample, "Worksheet")
        # The floor plan is named by its type: the host goes there, not to the worksheet.
        answer = self.run_own("SetCurrentDatabase", {"databaseId": {"guid": worksheet["guid"]}, "windowType": "FloorPlan"})
        self.assertError(answer, "Archicad accepted the move and stayed where it was.", ERR_GENERAL)
        # A host that answers success without doing anything.
        self.inject("HostDatabaseMakeCurrent", code=0)
        answer = self.run_own("SetCurrentDatabase", {"databaseId": {"guid": worksheet["guid"]}, "windowType": "Worksheet"})
        self.assertError(answer, "Archicad accepted the move and stayed where it was.", ERR_GENERAL)
        self.inject("HostCurrentWindowSet", code=0)
        self.assertError(self.run_own("SetCurrentDatabase", {"windowType": "3D"}),
                         "Archicad accepted the move to the 3D window and stayed where it was.", ERR_GENERAL)
        self.inject("HostCurrentDatabaseGet", skip=1)
        self.assertError(self.run_own("SetCurrentDatabase", {"windowType": "3D"}),
                         "Archicad accepted the move to the 3D window and stayed where it was.", ERR_INJECTED)

    def test_refusals(self):
        worksheet = {"databaseId": {"guid": self.database_of_type(self.sample, "Worksheet")["guid"]}, "windowType": "Worksheet"}
        cases = [
            ("HostCurrentDatabaseGet", 0, worksheet, "Failed to read the current database before changing it."),
            ("HostCurrentWindowSet", 0, {"windowType": "3D"}, "Archicad refused to bring the 3D window to the front."),
            ("HostCurrentWindowSet", 0, {**worksheet, "open": True}, "Archicad refused to open that database's window."),
            ("HostDatabaseMakeCurrent", 0, {**worksheet, "open": True},
             "Archicad opened the window and still refused to move to that database."),
            ("HostDatabaseMakeCurrent", 0, worksheet, "Archicad refused to move to that database."),
            ("HostCurrentDatabaseGet", 1, worksheet, "Moved, but could not confirm where to."),
        ]
        for operation, skip, parameters, message in cases:
            with self.subTest(message=message):
                self.setUp()
                self.inject(operation, skip=skip)
                self.assertError(self.run_own("SetCurrentDatabase", parameters), message, ERR_INJECTED)
        self.assertError(self.run_own("SetCurrentDatabase", {"databaseId": {"guid": "9F1B2C3D-0000-4000-8000-00000000ABCD"},
                                                             "windowType": "Worksheet"}),
                         "Archicad refused to move to that database.", ERR_NOTFOUND)
        self.assertError(self.run_unchecked("SetCurrentDatabase", {"databaseId": {}}), "databaseId needs a guid.", ERR_BADPARS)


class WorksheetTest(OwnCommandTestCase):
    def test_new_worksheet_is_entered_at_once(self):
        answer = self.run_own("CreateWorksheet", {"name": "Shadow Diagrams", "referenceId": "W-02"})
        self.assertEqual(list(answer), ["success", "databaseId", "isCurrent"])
        self.assertTrue(answer["isCurrent"])
        project = self.project()
        worksheet = self.database_named(project, "Shadow Diagrams")
        self.assertEqual((worksheet["guid"], worksheet["type"], worksheet["referenceId"]),
                         (answer["databaseId"]["guid"], "Worksheet", "W-02"))
        self.assertEqual(project["currentDatabase"], worksheet["guid"])
        self.assertEqual(self.run_own("GetCurrentDatabase")["databaseId"], answer["databaseId"])

    def test_make_current_false_leaves_the_host_where_it_stands(self):
        answer = self.run_own("CreateWorksheet", {"name": "Later", "makeCurrent": False, "referenceId": ""})
        self.assertFalse(answer["isCurrent"])
        project = self.project()
        self.assertEqual(project["currentDatabase"], self.sample["currentDatabase"])
        self.assertEqual(self.database_named(project, "Later")["referenceId"], "")

    def test_failures(self):
        self.inject("HostDatabaseCreate")
        self.assertError(self.run_own("CreateWorksheet", {"name": "W"}), "Failed to create the worksheet.", ERR_INJECTED)
        self.assertEqual(self.project()["databases"], self.sample["databases"])
        self.inject("HostDatabaseMakeCurrent")
        self.assertError(self.run_own("CreateWorksheet", {"name": "W"}),
                         "The worksheet was created but could not be entered, so nothing can be drawn into it yet.", ERR_INJECTED)
        project = self.project()
        self.assertEqual(self.database_named(project, "W")["type"], "Worksheet", "the worksheet stays")
        self.assertEqual(project["currentDatabase"], self.sample["currentDatabase"])
        self.assertError(self.run_unchecked("CreateWorksheet", {"name": ""}), "A worksheet needs a name.", ERR_BADPARS)


if __name__ == "__main__":
    unittest.main()
