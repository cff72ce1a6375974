"""Reading and changing the settings of layouts and master layouts over HTTP, with the values of
the Layout Book's custom info fields (by key and by name), and listing the fields themselves;
each change is read back through "Host.DumpProject", each refusal shown to leave the layout as
it was."""
import copy
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, SampleHostTestCase, failed

ERR_INJECTED = -2130312000  # a code no host operation answers by itself
ERR_NOTOFFERED = 0x81060387 - (1 << 32)

MASTER = "0118083A-0C2D-5234-B75D-04726AEFE851"  # A2 Landscape Master
SOLAR_ACCESS = "E5F24F0F-243F-5FB7-BDC4-5731003EA65A"  # A-101, one custom field filled
SHADOW_DIAGRAMS = "62487FC9-9307-545E-AB4B-E7098947E7F7"  # A-102, no custom data
DESCRIPTION_KEY = "71F9F1E0-8561-55B5-A6FA-120DAC7C771A"  # "Sheet Description"
CHECKED_BY_KEY = "3C0D52A8-6F1B-4E27-9A45-D81E2B7C90F4"  # "Checked By"
UNNAMED_KEY = "A4E1B7C2-0D93-4F58-B26A-5C7E19F3D804"  # a field with an empty name


def error(code, message):
    return {"error": {"code": code, "message": message}}


def guid(value):
    return {"guid": value}


class LayoutSettingsTestCase(SampleHostTestCase):
    def project(self):
        return self.host.control("DumpProject")["project"]

    def refuse(self, operation, code=ERR_INJECTED, skip=0, times=1):
        self.host.control("FailOperation", {"operation": operation, "code": code, "skip": skip, "times": times})

    def settings_of(self, project, database):
        return next(s for s in project["layoutBook"]["layouts"] if s["database"] == database)

    def item_of(self, project, database):
        return next(i for i in project["navigator"]["items"] if i.get("database") == database)

    def set_settings(self, *items):
        return self.vexal("SetLayoutSettings", {"layoutsData": list(items)})["executionResults"]

    def get_settings(self, *items):
        return self.vexal("GetLayoutSettings", {"layoutDatabaseIds": list(items)})["layoutSettings"]


class GetLayoutSettingsTest(LayoutSettingsTestCase):
    def test_each_item_answers_its_settings_or_its_error_in_order(self):
        master_item = self.item_of(self.sample, MASTER)["guid"]
        floor_plan = next(d["guid"] for d in self.sample["databases"] if d["type"] == "FloorPlan")
        answer = self.get_settings(
            {"databaseId": guid(SOLAR_ACCESS)},
            {"navigatorItemId": guid(master_item)},
            {"databaseId": guid(SHADOW_DIAGRAMS)},
            {},
            {"navigatorItemId": guid("00000000-0000-0000-0000-00000000ABCD"), "databaseId": guid(SOLAR_ACCESS)},
            {"databaseId": guid(floor_plan)},
        )
        self.assertEqual(answer[0], {
            "layoutName": "A-101 Solar Access", "horizontalSize": 0.594, "verticalSize": 0.42,
            "leftMargin": 0.015, "topMargin": 0.015, "rightMargin": 0.015, "bottomMargin": 0.015,
            "customLayoutNumber": "A-101", "customLayoutNumbering": True, "doNotIncludeInNumbering": False,
            "displayMasterLayoutBelow": True,
            "customData": [{"customSchemeKey": DESCRIPTION_KEY, "customSchemeValue": "Living rooms facing north-west",
                            "customSchemeName": "Sheet Description"}],
        })
        self.assertEqual((answer[1]["layoutName"], answer[1]["customLayoutNumber"]), ("A2 Landscape Master", ""))
        self.assertNotIn("customData", answer[1])
        self.assertNotIn("customData", answer[2], "a layout without custom values has no member for them")
        self.assertEqual(answer[3], error(ERR_BADPARS, "Missing databaseId or navigatorItemId."))
        # The navigator item wins over the database, and its refusal ends the item.
        self.assertEqual(answer[4], error(ERR_NOTFOUND, "Failed to get navigator item from navigatorItemId."))
        self.assertEqual(answer[5]["error"]["message"], "Failed to get layout settings.")

    def test_a_field_named_empty_or_unknown_answers_no_name(self):
        self.set_settings({"layoutDatabaseId": guid(SHADOW_DIAGRAMS), "customData": [
            {"customSchemeKey": UNNAMED_KEY, "customSchemeValue": "unnamed"},
            {"customSchemeKey": "0F0E0D0C-0B0A-0908-0706-050403020100", "customSchemeValue": "not in the scheme"}]})
        self.assertEqual(self.get_settings({"databaseId": guid(SHADOW_DIAGRAMS)})[0]["customData"], [
            {"customSchemeKey": UNNAMED_KEY, "customSchemeValue": "unnamed"},
            {"customSchemeKey": "0F0E0D0C-0B0A-0908-0706-050403020100", "customSchemeValue": "not in the scheme"}])


class UncheckedInputTest(LayoutSettingsTestCase):
    """The add-on's own checks, which the host's schema check would otherwise answer first."""

    host_options = ("--no-input-check",)

    def test_a_missing_list_answers_one_error(self):
        for name, member in (("GetLayoutSettings", "layoutDatabaseIds"), ("SetLayoutSettings", "layoutsData")):
            with self.subTest(command=name):
                self.assertEqual(self.vexal(name, {member: [{}, 3]}),
                                 error(ERR_BADPARS, f"Missing required array field '{member}'."))


class SetLayoutSettingsTest(LayoutSettingsTestCase):
    def test_a_master_takes_size_and_margins_by_database_and_by_navigator_item(self):
        master_item = self.item_of(self.sample, MASTER)["guid"]
        self.assertEqual(self.set_settings(
            {"layoutDatabaseId": guid(MASTER), "horizontalSize": 0.841, "verticalSize": 0.594},
            {"layoutNavigatorItemId": guid(master_item), "leftMargin": 0.02, "layoutName": "A1 Landscape Master",
             "customLayoutNumber": "M-1", "customLayoutNumbering": True, "doNotIncludeInNumbering": True},
        ), [{"success": True}, {"success": True}])
        project = self.project()
        settings = self.settings_of(project, MASTER)
        self.assertEqual({k: settings[k] for k in ("horizontalSize", "verticalSize", "leftMargin", "topMargin",
                                                   "customLayoutNumber", "customLayoutNumbering", "doNotIncludeInNumbering")},
                         {"horizontalSize": 0.841, "verticalSize": 0.594, "leftMargin": 0.02, "topMargin": 0.015,
                          "customLayoutNumber": "M-1", "customLayoutNumbering": True, "doNotIncludeInNumbering": True})
        self.assertEqual(next(d for d in project["databases"] if d["guid"] == MASTER)["name"], "A1 Landscape Master")
        self.assertEqual(settings["customData"], [], "without customData the values stay")

    def test_a_size_on_a_layout_fails_the_item_and_changes_none_of_it(self):
        layout_item = self.item_of(self.sample, SHADOW_DIAGRAMS)["guid"]
        self.assertEqual(self.set_settings(
            {"layoutDatabaseId": guid(SOLAR_ACCESS), "horizontalSize": 0.841, "leftMargin": 0.05, "layoutName": "Renamed"},
            {"layoutNavigatorItemId": guid(layout_item), "verticalSize": 0.3},
            {"layoutName": "No target"},
            {"layoutNavigatorItemId": guid("00000000-0000-0000-0000-00000000ABCD"), "leftMargin": 0.05},
        ), [failed(ERR_NOTOFFERED, "Size can only be changed on master layouts."),
            failed(ERR_NOTOFFERED, "Size can only be changed on master layouts."),
            failed(ERR_BADPARS, "Missing layoutDatabaseId or layoutNavigatorItemId."),
            failed(ERR_NOTFOUND, "Failed to get navigator item from layoutNavigatorItemId.")])
        project = self.project()
        self.assertEqual(project["layoutBook"], self.sample["layoutBook"])
        self.assertEqual(project["databases"], self.sample["databases"])

    def test_custom_data_by_key_and_by_name_replaces_all_values(self):
        self.assertEqual(self.set_settings({"layoutDatabaseId": guid(SOLAR_ACCESS), "customData": [
            {"customSchemeName": "Checked By", "customSchemeValue": "R. Ortiz"},
            {"customSchemeKey": UNNAMED_KEY.lower(), "customSchemeValue": "by key, any case"},
            {"customSchemeName": "No such field", "customSchemeValue": "dropped"},
            {"customSchemeKey": "", "customSchemeValue": "dropped too"},
        ]}), [{"success": True}])
        # The description the request did not name is cleared.
        self.assertEqual(self.settings_of(self.project(), SOLAR_ACCESS)["customData"], [
            {"key": CHECKED_BY_KEY, "value": "R. Ortiz"}, {"key": UNNAMED_KEY, "value": "by key, any case"}])

        self.set_settings({"layoutDatabaseId": guid(SOLAR_ACCESS), "customData": []})
        self.assertEqual(self.settings_of(self.project(), SOLAR_ACCESS)["customData"], [])
        self.assertNotIn("customData", self.get_settings({"databaseId": guid(SOLAR_ACCESS)})[0])

    def test_a_key_that_is_no_guid_refuses_the_item_before_anything_is_written(self):
        self.assertEqual(self.set_settings({"layoutDatabaseId": guid(SOLAR_ACCESS), "leftMargin": 0.05, "customData": [
            {"customSchemeKey": "Sheet Description", "customSchemeValue": "x"}]}),
            [failed(ERR_BADPARS, "Invalid customSchemeKey: Sheet Description")])
        self.assertEqual(self.project()["layoutBook"], self.sample["layoutBook"])

    def test_a_layout_type_that_keeps_its_flag_fails_after_the_other_settings_are_written(self):
        fixed = copy.deepcopy(self.sample)
        fixed["layoutBook"]["fixedMasterBelow"] = [SOLAR_ACCESS]
        self.host.control("LoadProject", {"project": fixed})
        self.assertEqual(self.set_settings(
            {"layoutDatabaseId": guid(SOLAR_ACCESS), "showMasterBelow": False, "leftMargin": 0.03},
            {"layoutDatabaseId": guid(SOLAR_ACCESS), "showMasterBelow": True},
            {"layoutDatabaseId": guid(SHADOW_DIAGRAMS), "showMasterBelow": False},
        ), [failed(ERR_NOTOFFERED, "showMasterBelow cannot be changed for this layout type via the API."),
            {"success": True}, {"success": True}])
        project = self.project()
        solar = self.settings_of(project, SOLAR_ACCESS)
        self.assertEqual((solar["leftMargin"], solar["displayMasterLayoutBelow"]), (0.03, True))
        self.assertFalse(self.settings_of(project, SHADOW_DIAGRAMS)["displayMasterLayoutBelow"])

    def test_host_refusals_fail_their_item_only(self):
        layout = {"layoutDatabaseId": guid(SOLAR_ACCESS), "leftMargin": 0.04,
                  "customData": [{"customSchemeName": "Checked By", "customSchemeValue": "R. Ortiz"}]}
        cases = [
            # operation, skip, expected result of the first item
            ("HostLayoutBookCustomSchemeGet", 0, failed(ERR_INJECTED, "Failed to get layout custom scheme.")),
            ("HostLayoutSettingsGet", 0, failed(ERR_INJECTED, "Failed to read current layout settings.")),
            ("HostLayoutSettingsSet", 0, failed(ERR_INJECTED, "Failed to change layout settings.")),
        ]
        for operation, skip, expected in cases:
            with self.subTest(operation=operation):
                self.host.control("LoadProject", {"project": self.sample})
                self.refuse(operation, skip=skip)
                self.assertEqual(self.set_settings(layout, {"layoutDatabaseId": guid(SHADOW_DIAGRAMS), "leftMargin": 0.02}),
                                 [expected, {"success": True}])
                project = self.project()
                self.assertEqual(self.settings_of(project, SOLAR_ACCESS), self.settings_of(self.sample, SOLAR_ACCESS),
                                 "the refused item's custom data and margins stay")
                self.assertEqual(self.settings_of(project, SHADOW_DIAGRAMS)["leftMargin"], 0.02)

    def test_an_unreadable_scheme_is_no_refusal_for_fields_named_by_key(self):
        self.refuse("HostLayoutBookCustomSchemeGet")
        self.assertEqual(self.set_settings({"layoutDatabaseId": guid(SOLAR_ACCESS), "customData": [
            {"customSchemeKey": CHECKED_BY_KEY, "customSchemeValue": "R. Ortiz"}]}), [{"success": True}])
        self.assertEqual(self.settings_of(self.project(), SOLAR_ACCESS)["customData"],
                         [{"key": CHECKED_BY_KEY, "value": "R. Ortiz"}])

    def test_an_unreadable_read_back_counts_as_taken(self):
        self.refuse("HostLayoutSettingsGet", skip=1)
        self.assertEqual(self.set_settings({"layoutDatabaseId": guid(SHADOW_DIAGRAMS), "showMasterBelow": False}),
                         [{"success": True}])
        self.assertFalse(self.settings_of(self.project(), SHADOW_DIAGRAMS)["displayMasterLayoutBelow"])


class GetLayoutCustomSchemeTest(LayoutSettingsTestCase):
    def test_the_fields_in_book_settings_order_and_an_unreadable_scheme_as_none(self):
        self.assertEqual(self.vexal("GetLayoutCustomScheme"), {"customScheme": [
            {"customSchemeKey": DESCRIPTION_KEY, "customSchemeName": "Sheet Description"},
            {"customSchemeKey": CHECKED_BY_KEY, "customSchemeName": "Checked By"},
            {"customSchemeKey": UNNAMED_KEY, "customSchemeName": ""}]})
        self.refuse("HostLayoutBookCustomSchemeGet")
        self.assertEqual(self.vexal("GetLayoutCustomScheme"), {"customScheme": []})


if __name__ == "__main__":
    unittest.main()
