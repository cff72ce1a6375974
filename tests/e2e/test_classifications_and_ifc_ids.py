"""Classification and IFC identifier commands of the general set over HTTP, with the host's input
check on: what a client sends and reads back, the undo steps the changes make, and the project
file keeping classifications across a save and a load."""
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, HOST_VERSION, RunningHost

NULL_GUID = "00000000-0000-0000-0000-000000000000"


def element_ids(project):
    return {e["elementId"]: e["guid"] for e in project["elements"] if e.get("elementId")}


class ClassificationsOverHttpTest(unittest.TestCase):
    def test_a_client_builds_a_system_classifies_an_element_and_reads_it_back(self):
        with RunningHost() as host:
            wall = element_ids(host.control("DumpProject")["project"])["W-0-S"]
            created = host.execute("OmbravoVexal", "CreateClassificationSystems", {"classificationSystemsWithItems": [{
                "classificationSystem": {"name": "Uniclass", "description": "", "source": "NBS", "version": "2015", "date": "2024-03-15"},
                "classificationItems": [{"id": "Ss", "name": "Systems", "description": "", "children": [
                    {"id": "Ss_25", "name": "Wall systems", "description": ""}]}]}]})
            self.assertEqual(created, {"executionResults": [{"success": True}]})
            system = host.control("DumpProject")["project"]["classifications"]["systems"][0]
            self.assertEqual(system["date"], {"year": 2024, "month": 3, "day": 15})
            walls = system["items"][0]["children"][0]["guid"]

            self.assertEqual(host.execute("OmbravoVexal", "SetClassificationsOfElements", {"elementClassifications": [{
                "elementId": {"guid": wall},
                "classificationId": {"classificationSystemId": {"guid": system["guid"]}, "classificationItemId": {"guid": walls}}}]}),
                {"executionResults": [{"success": True}]})
            self.assertEqual(host.log("undo"), [{"title": "CreateClassificationSystemsCommand", "result": 0},
                                                {"title": "SetClassificationsOfElementsCommand", "result": 0}])

            # The project file keeps the classification.
            with tempfile.TemporaryDirectory(prefix="ombravo-classified-") as folder:
                path = os.path.join(folder, "project.json")
                host.control("SaveProject", {"path": path})
                host.control("LoadProject", {"path": path})
            read = host.execute("OmbravoVexal", "GetClassificationsOfElements", {
                "elements": [{"elementId": {"guid": wall}}],
                "classificationSystemIds": [{"classificationSystemId": {"guid": system["guid"]}}]})
            self.assertEqual(read, {"elementClassifications": [{"classificationIds": [
                {"classificationSystemId": {"guid": system["guid"]}, "classificationItemId": {"guid": walls}}]}]})

            # A date not of the form YYYY-MM-DD never reaches the add-on.
            refused = host.command("API.ExecuteAddOnCommand", {
                "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": "CreateClassificationSystems"},
                "addOnCommandParameters": {"classificationSystemsWithItems": [{"classificationSystem": {
                    "name": "Other", "description": "", "source": "", "version": "1", "date": "2024-3-15"}, "classificationItems": []}]}})
            self.assertFalse(refused["succeeded"])
            self.assertEqual(refused["error"]["code"], ERR_BADPARS)
            self.assertEqual(len(host.control("DumpProject")["project"]["classifications"]["systems"]), 1)


class IfcIdentifiersOverHttpTest(unittest.TestCase):
    def test_an_elements_identifier_finds_it_again_and_its_type_and_properties_are_read(self):
        with RunningHost() as host:
            wall = element_ids(host.control("DumpProject")["project"])["W-0-S"]
            elements = {"elements": [{"elementId": {"guid": wall}}]}
            ids = host.execute("OmbravoVexal", "GetIFCIdsOfElements", elements)["elementIFCIds"][0]
            self.assertEqual(list(ids), ["elementId", "ifcId", "externalIFCId"])
            # From Archicad 28 on the accessor answers IFC's 22-character GlobalIds; Archicad 27 GUIDs.
            self.assertEqual(len(ids["ifcId"]), 22 if HOST_VERSION >= 28 else 36)
            self.assertEqual(ids["externalIFCId"], "" if HOST_VERSION >= 28 else NULL_GUID)
            found = host.execute("OmbravoVexal", "GetElementsByIFCIds", {"ifcIds": [ids["ifcId"]]})
            self.assertEqual(found, {"elementsByIFCIds": [{"ifcId": ids["ifcId"], "elements": [{"elementId": {"guid": wall}}]}]})

            self.assertEqual(host.execute("OmbravoVexal", "GetIFCTypeOfElements", elements), {"elementIFCTypes": [
                {"elementId": {"guid": wall}, "ifcType": "IfcWall", "typeObjectIFCType": "IfcWallType"}]})
            properties = host.execute("OmbravoVexal", "GetIFCPropertiesOfElements", elements)["elementIFCProperties"][0]
            self.assertEqual(properties["ifcProperties"][:2], [
                {"propertySetName": "Pset_WallCommon", "name": "IsExternal", "value": "True"},
                {"propertySetName": "Pset_WallCommon", "name": "FireRating", "value": "REI 60"}])
            self.assertEqual(host.log("undo"), [])


if __name__ == "__main__":
    unittest.main()
