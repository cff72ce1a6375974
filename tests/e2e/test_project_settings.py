"""The project's identity, its project information fields (autotexts), its geo location and its
calculation units over HTTP, read back through the control interface and through a save and a
reopen; and printing and rebuilding the current view, which the host only logs."""
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, ERR_REFUSED, HOST_VERSION, SampleHostTestCase, failed

ERR_NOT_OFFERED = -2130312313
CUSTOM_KEY = "autotext-6F2C9B1E-3D4A-4E5F-8A7B-1C2D3E4F5A6B"  # a field of the sample an add-on made
FIELDS_ARE_CHANGED = HOST_VERSION < 30  # the Archicad 30 build creates and deletes no field


def error(code, message):
    return {"error": {"code": code, "message": message}}


class ProjectSettingsTest(SampleHostTestCase):
    def setUp(self):
        super().setUp()
        self.host.log("undo", clear=True)

    def fields(self):
        return {f["projectInfoId"]: (f["projectInfoName"], f["projectInfoValue"]) for f in self.vexal("GetProjectInfoFields")["fields"]}

    def test_project_info_of_an_untitled_and_of_a_saved_project(self):
        self.assertEqual(self.vexal("GetProjectInfo"), {"isUntitled": True, "isTeamwork": False})
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Harbour Lane.pln")
            self.host.control("SaveProject", {"path": path})
            self.assertEqual(self.vexal("GetProjectInfo"), {"isUntitled": False, "isTeamwork": False, "projectLocation": path,
                                                            "projectPath": path, "projectName": "Harbour Lane Apartments"})
        self.host.control("FailOperation", {"operation": "HostProjectInfoGet", "code": ERR_GENERAL})
        self.assertEqual(self.vexal("GetProjectInfo"), error(ERR_GENERAL, "Failed to retrieve project information. Check the opened project!"))

    def test_fields_are_set_created_listed_and_deleted(self):
        listed = self.fields()
        self.assertEqual(listed["PROJECT_NAME"], ("Project Name", "Harbour Lane Apartments"))
        self.assertIn(CUSTOM_KEY, listed, "a custom field is listed with the built-in ones")
        self.assertNotIn("DATE_OF_ISSUE", listed, "a field of no group is not")

        self.assertEqual(self.vexal("SetProjectInfoField", {"projectInfoId": "CLIENT_NAME", "projectInfoValue": "Pier 100%"}), {})
        self.assertEqual(self.vexal("SetProjectInfoField", {"projectInfoId": "NOTES", "projectInfoValue": ""}), {})
        self.assertEqual(self.vexal("SetProjectInfoField", {"projectInfoId": "NO_SUCH", "projectInfoValue": "x"}),
                         error(ERR_NOTFOUND, "Failed to set project information field."))

        made = self.vexal("CreateProjectInfoFields", {"projectInfoFields": [
            {"projectInfoName": "Shadow Consultant", "projectInfoValue": "Sunline"}]})["fields"]
        listed = self.fields()
        self.assertEqual(listed["CLIENT_NAME"][1], "Pier 100%")
        self.assertEqual(listed["NOTES"][1], "")
        if not FIELDS_ARE_CHANGED:
            self.assertEqual(made[0]["error"]["code"], ERR_NOT_OFFERED)
            return
        key = made[0]["projectInfoId"]
        self.assertEqual(made[0], {"projectInfoId": key, "projectInfoName": "Shadow Consultant", "projectInfoValue": "Sunline"})
        self.assertEqual(listed[key], ("Shadow Consultant", "Sunline"), "a field made is read back")

        results = self.vexal("DeleteProjectInfoFields", {"projectInfoIds": ["CLIENT_NAME", key, CUSTOM_KEY]})["executionResults"]
        self.assertEqual(results, [failed(ERR_BADPARS, "Only custom project info fields (ids starting with 'autotext-') can be deleted."),
                                   {"success": True}, {"success": True}])
        self.assertEqual([e["title"] for e in self.host.log("undo")], ["CreateProjectInfoFields", "DeleteProjectInfoFields"])
        # The project file keeps the autotexts as the commands left them.
        kept = {f["key"]: f["value"] for f in self.host.control("DumpProject")["project"]["projectInfo"]}
        self.assertNotIn(key, kept)
        self.assertEqual(kept["CLIENT_NAME"], "Pier 100%")

    def test_a_refused_undo_step_is_answered_as_such(self):
        for command, parameters, message in [
                ("CreateProjectInfoFields", {"projectInfoFields": [{"projectInfoName": "A"}]}, "Failed to create project information fields."),
                ("DeleteProjectInfoFields", {"projectInfoIds": [CUSTOM_KEY]}, "Failed to delete project info fields.")]:
            with self.subTest(command=command):
                self.host.control("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_REFUSED})
                self.assertEqual(self.vexal(command, parameters), error(ERR_REFUSED, message))
        self.assertEqual(self.host.control("DumpProject")["project"], self.sample)

    def test_geo_location_survives_a_save_and_a_reopen(self):
        self.assertEqual(self.vexal("SetGeoLocation", {"projectLocation": {"north": 1.5},
                                                       "surveyPoint": {"geoReferencingParameters": {"mapZone": "55 %d"}}}),
                         {"success": True})
        expected = self.vexal("GetGeoLocation")
        self.assertEqual(expected["projectLocation"], {"longitude": 151.2093, "latitude": -33.8688, "altitude": 22.0, "north": 1.5})
        self.assertEqual(expected["surveyPoint"]["geoReferencingParameters"]["mapZone"], "55 %d")
        self.assertEqual(expected["surveyPoint"]["geoReferencingParameters"]["crsName"], "GDA2020 / MGA zone 56")
        self.assertEqual(self.host.log("undo"), [{"title": "Change GeoLocation", "result": 0}])
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Harbour Lane.pln")
            self.host.control("SaveProject", {"path": path})
            self.host.control("LoadProject", {"project": self.sample})
            self.assertNotEqual(self.vexal("GetGeoLocation"), expected)
            self.host.control("LoadProject", {"path": path})
        self.assertEqual(self.vexal("GetGeoLocation"), expected)

    def test_geo_location_refusals(self):
        self.assertEqual(self.vexal("SetGeoLocation", {}), failed(ERR_BADPARS, "No valid input parameters provided to update geolocation."))
        self.host.control("FailOperation", {"operation": "HostGeoLocationGet", "code": ERR_GENERAL})
        self.assertEqual(self.vexal("GetGeoLocation"), error(ERR_GENERAL, "Failed to get geolocation."))
        self.host.control("FailOperation", {"operation": "HostGeoLocationGet", "code": ERR_GENERAL})
        self.assertEqual(self.vexal("SetGeoLocation", {"projectLocation": {"north": 1.5}}), failed(ERR_GENERAL, "Failed to get geolocation."))
        self.host.control("FailOperation", {"operation": "HostGeoLocationSet", "code": ERR_REFUSED})
        self.assertEqual(self.vexal("SetGeoLocation", {"projectLocation": {"north": 1.5}}), failed(ERR_REFUSED, "Failed to set geolocation."))
        self.assertEqual(self.host.control("DumpProject")["project"], self.sample)

    def test_calculation_units_by_their_names_also_after_a_reopen(self):
        project = dict(self.sample, calculationUnits=dict(self.sample["calculationUnits"], lengthUnit=5, lengthRounding=2, areaUnit=1,
                                                                    volumeUnit=2, angleUnit=1, angleAccuracy=4))
        with tempfile.TemporaryDirectory() as folder:
            self.host.control("LoadProject", {"project": project})
            path = os.path.join(folder, "units.pln")
            self.host.control("SaveProject", {"path": path})
            self.host.control("LoadProject", {"path": path})
        self.assertEqual(self.vexal("GetCalculationUnits"), {
            "length": {"unit": "FootDecInch", "accuracy": "ShowSmall25", "decimals": 0},
            "area": {"unit": "Unknown", "accuracy": "Off", "decimals": 2},
            "volume": {"unit": "Liter", "accuracy": "Off", "decimals": 2},
            "angle": {"unit": "DegreeMinSec", "decimals": 2, "accuracy": 4}})
        self.host.control("FailOperation", {"operation": "HostPreferencesGet", "code": ERR_GENERAL})
        self.assertEqual(self.vexal("GetCalculationUnits"), error(ERR_GENERAL, "Failed to get calculation units."))

    def test_print_and_rebuild_go_to_the_hosts_logs(self):
        self.host.log("print", clear=True)
        self.host.log("rebuild", clear=True)
        front = self.sample["frontWindow"]
        self.assertEqual(self.vexal("PrintView"), {"success": True})
        self.assertEqual(self.vexal("PrintView", {"grid": True, "fixText": True, "scale": 50, "printArea": "marquee"}), {"success": True})
        self.assertEqual(self.host.log("print"), [
            {"scale": 100, "grid": False, "fixText": False, "printArea": "currentView", "window": front},
            {"scale": 50, "grid": True, "fixText": True, "printArea": "marquee", "window": front}])
        self.host.control("FailOperation", {"operation": "HostViewPrint", "code": ERR_REFUSED})
        self.assertEqual(self.vexal("PrintView"), failed(ERR_REFUSED, "Failed to print the current view."))
        self.assertEqual(len(self.host.log("print")), 2)

        self.assertEqual(self.vexal("RebuildView"), {"success": True})
        self.assertEqual(self.vexal("RebuildView", {"regenerate": True}), {"success": True})
        self.assertEqual(self.host.log("rebuild"), [{"regenerate": False, "window": front}, {"regenerate": True, "window": front}])
        self.host.control("FailOperation", {"operation": "HostViewRebuild", "code": ERR_REFUSED})
        self.assertEqual(self.vexal("RebuildView"), failed(ERR_REFUSED, "Failed to rebuild the view."))


if __name__ == "__main__":
    unittest.main()
