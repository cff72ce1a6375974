"""The general attribute commands over HTTP: what the host's input check lets through, attributes
made by a client surviving a save and a reload of the project file, and no undo step taken."""
import os
import unittest

from hostharness import HOST_VERSION, RunningHost

NAMESPACE = "OmbravoVexal"


class AttributeCommandsOverHttpTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        cls.sample = cls.host.control("DumpProject")["project"]

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def setUp(self):
        self.host.control("LoadProject", {"project": self.sample})
        self.host.log("undo", clear=True)

    def run_command(self, name, parameters):
        return self.host.execute(NAMESPACE, name, parameters)

    def refused(self, name, parameters):
        answer = self.host.command("API.ExecuteAddOnCommand", {
            "addOnCommandId": {"commandNamespace": NAMESPACE, "commandName": name},
            "addOnCommandParameters": parameters})
        return not answer["succeeded"]

    def test_the_input_check_follows_the_schemas(self):
        self.assertTrue(self.refused("CreateLayers", {"layerDataArray": [{"isHidden": True}]}), "a name is required")
        self.assertTrue(self.refused("CreateLayers", {"layerDataArray": [{"name": "A", "colour": 1}]}), "no other members")
        self.assertTrue(self.refused("GetLayers", {"attributeIds": [], "fields": [5]}))
        self.assertTrue(self.refused("GetAttributesByType", {"attributeType": "Wall"}))
        roofs = next(a for a in self.run_command("GetAttributesByType", {"attributeType": "Layer"})["attributes"] if a["name"] == "Roofs")
        for index in (roofs["index"], str(roofs["index"])):
            answer = self.run_command("CreateLayers", {"layerDataArray": [{"name": "Roofs", "index": index}], "overwriteExisting": True})
            self.assertEqual(answer, {"attributeIds": [{"attributeId": roofs["attributeId"]}]}, index)

    def test_attributes_a_client_makes_survive_saving_and_reloading(self):
        made = self.run_command("CreateZoneCategories", {"zoneCategoryDataArray": [
            {"name": "Office", "categoryCode": "OFF", "color": {"red": 0.2, "green": 0.4, "blue": 0.6}}]})["attributeIds"]
        dashed = next(a for a in self.run_command("GetAttributesByType", {"attributeType": "Line"})["attributes"] if a["name"] == "Dashed")
        made += self.run_command("CreateMEPSystems", {"mepSystemDataArray": [
            {"name": "Exhaust", "domain": "Ventilation", "contourPen": 2, "centerLineTypeId": {"attributeId": dashed["attributeId"]}}]})["attributeIds"]
        made += self.run_command("CreateLines", {"lineDataArray": [
            {"name": "Hedge", "lineType": "Dashed", "period": 2.0, "dashItems": [{"dash": 1.5, "gap": 0.5}]}]})["attributeIds"]
        self.assertTrue(all("attributeId" in entry for entry in made), made)

        def read_back():
            return (self.run_command("GetZoneCategories", {"attributeIds": made[:1], "fields": ["categoryCode", "color"]}),
                    self.run_command("GetMEPSystems", {"attributeIds": made[1:2]}),
                    self.run_command("GetLines", {"attributeIds": made[2:]}))

        before = read_back()
        self.assertEqual(before[0]["zoneCategories"][0]["categoryCode"], "OFF")
        self.assertEqual(before[1]["mepSystems"][0]["domain"], ["Ventilation"])
        self.assertEqual(before[1]["mepSystems"][0]["centerLineTypeId"], {"attributeId": dashed["attributeId"]})
        self.assertEqual(before[2]["lines"][0]["dashItems"], [{"dash": 1.5, "gap": 0.5}])

        path = os.path.join(self.host.workdir.name, "attributes.json")
        self.host.control("SaveProject", {"path": path})
        self.host.control("LoadProject", {"project": self.sample})
        self.host.control("LoadProject", {"path": path})
        self.assertEqual(read_back(), before)
        self.assertEqual(self.host.log("undo"), [], "the attribute commands take no undo step")


if __name__ == "__main__":
    unittest.main()
