"""The general attribute commands over HTTP: what the host's input check lets through, one round
trip per attribute family (create, get with and without "fields", list, delete) read back from
the host's project, overwrites whose definitions cannot be read leaving the attribute as it was,
attributes made by a client surviving a save and a reload, no undo step taken and nothing handed
out left behind."""
import os
import unittest

from attributehost import NAMESPACE, AttributeHostTest

INJECTED = -2130312925  # 0x81060123, a code no host operation answers by itself

NOTHING = {"attributeId": {"guid": "00000000-0000-0000-0000-000000000000"}}


class AttributeCommandsOverHttpTest(AttributeHostTest):
    def refused(self, name, parameters):
        answer = self.host.command("API.ExecuteAddOnCommand", {
            "addOnCommandId": {"commandNamespace": NAMESPACE, "commandName": name},
            "addOnCommandParameters": parameters})
        return not answer["succeeded"]

    def attributes(self):
        return self.host.control("DumpProject")["project"]["attributes"]

    def test_the_input_check_follows_the_schemas(self):
        self.assertTrue(self.refused("CreateLayers", {"layerDataArray": [{"isHidden": True}]}), "a name is required")
        self.assertTrue(self.refused("CreateLayers", {"layerDataArray": [{"name": "A", "colour": 1}]}), "no other members")
        self.assertTrue(self.refused("GetLayers", {"attributeIds": [], "fields": [5]}))
        self.assertTrue(self.refused("GetAttributesByType", {"attributeType": "Wall"}))
        roofs = next(a for a in self.listed("Layer") if a["name"] == "Roofs")
        self.assertTrue(self.refused("CreateLayers", {"layerDataArray": [{"name": "Roofs", "index": roofs["index"]}]}),
                        "the schemas declare the index as text")
        answer = self.run_command("CreateLayers", {"layerDataArray": [{"name": "Eaves", "index": str(roofs["index"])}],
                                                   "overwriteExisting": True})
        self.assertEqual(answer, {"attributeIds": [{"attributeId": roofs["attributeId"]}]}, "a text index finds the layer")
        self.assertEqual(next(a for a in self.listed("Layer") if a["index"] == roofs["index"])["name"], "Eaves")

    def families(self):
        roofs = self.reference("Layer", "Roofs")
        brick = self.reference("BuildingMaterial", "Brick - Facade")
        solid = self.reference("Line", "Solid Line")
        return [
            dict(type="Layer", file="layers", create=("CreateLayers", "layerDataArray"), get=("GetLayers", "layers"),
                 item={"name": "Trees", "isHidden": True, "isWireframe": True, "intersectionGroupNr": 3},
                 answered={"isHidden": True, "isLocked": False, "isWireframe": True, "intersectionGroupNr": 3}, field="isLocked",
                 stored={"hidden": True, "locked": False, "wireframe": True, "conClassId": 3}),
            dict(type="LayerCombination", file="layerCombinations", create=("CreateLayerCombinations", "layerCombinationDataArray"),
                 get=("GetLayerCombinations", "layerCombinations"),
                 item={"name": "Roofs Only", "layers": [dict(roofs, isHidden=True, isLocked=False, isWireframe=False, intersectionGroupNr=2)]},
                 answered={}, field=None, stored={}),
            dict(type="Line", file="lineTypes", create=("CreateLines", "lineDataArray"), get=("GetLines", "lines"),
                 item={"name": "Hedge", "scaleWithPlan": True, "lineType": "Dashed", "period": 2.0, "dashItems": [{"dash": 1.5, "gap": 0.5}]},
                 answered={"scaleWithPlan": True, "lineType": "Dashed", "period": 2.0, "dashItems": [{"dash": 1.5, "gap": 0.5}]},
                 field="dashItems", stored={"scaleWithPlan": True, "type": 1, "nItems": 1, "dashItems": [{"dash": 1.5, "gap": 0.5}]}),
            dict(type="Surface", file="surfaces", create=("CreateSurfaces", "surfaceDataArray"), get=("GetSurfaces", "surfaces"),
                 item={"name": "Render", "materialType": "Matte", "diffuseReflection": 70.9, "texture": {"name": "Render-Fine"}},
                 answered={"materialType": "Matte", "diffuseReflection": 70}, field="materialType",
                 stored={"mtype": 2, "diffusePc": 70, "textureName": "Render-Fine", "textureStatus": 0x1000}),
            dict(type="BuildingMaterial", file="buildingMaterials", create=("CreateBuildingMaterials", "buildingMaterialDataArray"),
                 get=("GetBuildingMaterials", "buildingMaterials"),
                 item={"name": "Cork", "id": "BM-CRK", "density": 120.0, "connPriority": 50, "collisionDetection": False},
                 answered={"id": "BM-CRK", "density": 120.0, "connPriority": 50, "collisionDetection": False}, field="density",
                 stored={"id": "BM-CRK", "density": 120.0, "connPriority": 101, "doNotParticipateInCollisionDetection": True}),
            dict(type="ZoneCategory", file="zoneCategories", create=("CreateZoneCategories", "zoneCategoryDataArray"),
                 get=("GetZoneCategories", "zoneCategories"),
                 item={"name": "Office", "categoryCode": "OFF", "color": {"red": 0.25, "green": 0.5, "blue": 0.75}},
                 answered={"categoryCode": "OFF", "color": {"red": 0.25, "green": 0.5, "blue": 0.75}}, field="color",
                 stored={"code": "OFF", "color": {"red": 0.25, "green": 0.5, "blue": 0.75}}),
            dict(type="MEPSystem", file="mepSystems", create=("CreateMEPSystems", "mepSystemDataArray"), get=("GetMEPSystems", "mepSystems"),
                 item={"name": "Exhaust", "domain": "Piping", "contourPen": 2, "centerLineTypeId": solid},
                 answered={"domain": ["Piping"], "contourPen": 2, "centerLineTypeId": solid}, field="domain",
                 stored={"domains": ["Piping"], "contourPen": 2, "centerLineTypeIndex": 1}),
            dict(type="Fill", file="fills", create=("CreateFills", "fillDataArray"), get=("GetFills", "fills"),
                 item={"name": "Slates", "subType": "Vector", "bitPattern": "0102030405060708",
                       "lineItems": [{"frequency": 0.5, "direction": 0.0, "offsetLine": 0.0, "offset": {"x": 0.0, "y": 0.0},
                                      "lineLengths": [0.1, 0.2]}]},
                 answered={"subType": "Vector", "bitPattern": "0102030405060708",
                           "lineItems": [{"frequency": 0.5, "direction": 0.0, "offsetLine": 0.0, "offset": {"x": 0.0, "y": 0.0},
                                          "lineLengths": [0.1, 0.2]}]},
                 field="lineItems", stored={"subType": 0, "bitPattern": "0102030405060708", "linNumb": 1, "lineLengths": [0.1, 0.2]}),
            dict(type="Composite", file="composites", create=("CreateComposites", "compositeDataArray"), get=("GetComposites", "composites"),
                 item={"name": "Cavity Wall", "useWith": ["Wall", "Shell"],
                       "skins": [{"type": "Finish", "buildingMaterialId": brick, "framePen": 3, "thickness": 0.1},
                                 {"type": "Core", "buildingMaterialId": NOTHING, "framePen": 1, "thickness": 0.25}],
                       "separators": [{"lineTypeId": solid, "linePen": 1}] * 3},
                 answered={"useWith": ["Wall", "Shell"],
                           "skins": [{"type": "Finish", "framePen": 3, "thickness": 0.1, "buildingMaterialId": brick},
                                     {"type": "Core", "framePen": 1, "thickness": 0.25}]},
                 field="skins", stored={"forWall": True, "forShell": True, "totalThick": 0.35, "nComps": 2}),
            dict(type="PenTable", file="penTables", create=("CreatePenTables", "penTableDataArray"), get=("GetPenTables", "penTables"),
                 item={"name": "Study", "isActiveForLayout": False, "pens": [{"index": 4, "width": 0.7, "description": "Sun"}]},
                 answered={"isActiveForModel": False, "isActiveForLayout": False}, field="isActiveForLayout",
                 stored={"inUseForModel": False, "inUseForLayout": False}),
        ]

    def stored_entry(self, family, guid):
        return next((a for a in self.attributes()[family["file"]] if a["guid"] == guid), None)

    def test_each_family_round_trips(self):
        for family in self.families():
            with self.subTest(family["type"]):
                command, list_member = family["create"]
                made = self.run_command(command, {list_member: [family["item"]]})["attributeIds"]
                self.assertEqual(len(made), 1)
                self.assertIn("attributeId", made[0], made)
                guid = made[0]["attributeId"]["guid"]

                stored = self.stored_entry(family, guid)
                self.assertIsNotNone(stored, "the project holds it")
                self.assertEqual(stored["name"], family["item"]["name"])
                for key, value in family["stored"].items():
                    self.assertEqual(stored[key], value, key)

                get, answer_list = family["get"]
                if family["type"] == "LayerCombination":
                    entry = self.run_command(get, {"attributes": made})[answer_list][0]["layerCombination"]
                    roofs = next(layer for layer in entry["layers"] if layer["attributeId"] == family["item"]["layers"][0]["attributeId"])
                    self.assertEqual(roofs, family["item"]["layers"][0])
                    self.assertEqual(len(entry["layers"]), len(self.listed("Layer")))
                else:
                    entry = self.run_command(get, {"attributeIds": made})[answer_list][0]
                    for key, value in family["answered"].items():
                        self.assertEqual(entry[key], value, key)
                    filtered = self.run_command(get, {"attributeIds": made, "fields": [family["field"]]})[answer_list][0]
                    self.assertEqual(list(filtered), ["attributeId", "index", "name", family["field"]])
                if family["type"] == "PenTable":
                    pens = self.run_command(get, {"attributeIds": made, "fields": ["pens"]})[answer_list][0]["pens"]
                    self.assertEqual(len(pens), 255)
                    self.assertEqual(pens[3]["width"], 0.7)
                    self.assertEqual(pens[3]["description"], "Sun")

                listed = self.listed(family["type"])
                self.assertIn({"attributeId": {"guid": guid}, "index": stored["index"], "name": family["item"]["name"]}, listed)
                self.assertEqual([a["index"] for a in listed], sorted(a["index"] for a in listed), "listed in index order")

                deleted = self.run_command("DeleteAttributes", {"attributesToDelete": [{"attributeType": family["type"], "attributeId": made[0]}]})
                self.assertEqual(deleted, {"executionResults": [{"success": True}]})
                self.assertIsNone(self.stored_entry(family, guid))
                self.assertNotIn(guid, [a["attributeId"]["guid"] for a in self.listed(family["type"])])

    def test_an_overwrite_whose_definitions_cannot_be_read_changes_nothing(self):
        cases = [
            ("CreateLines", "lineDataArray", {"name": "Dashed", "scaleWithPlan": False, "lineType": "Symbol"}, "HostAttributeDefsGet"),
            ("CreateLayerCombinations", "layerCombinationDataArray", {"name": "Solar Study - Building", "layers": []}, "HostAttributeDefsGet"),
            ("CreateZoneCategories", "zoneCategoryDataArray", {"name": "Communal", "categoryCode": "COM-2"}, "HostAttributeDefsGet"),
            ("CreateFills", "fillDataArray", {"name": "Brick Hatch", "subType": "Symbol"}, "HostAttributeExtDefsGet"),
            ("CreatePenTables", "penTableDataArray", {"name": "Model Pens", "pens": [{"index": 1, "width": 2.0}]}, "HostAttributeExtDefsGet"),
            ("CreatePenTables", "penTableDataArray", {"name": "Model Pens", "sourceAttributeId": None}, "HostAttributeExtDefsGet"),
        ]
        before = self.attributes()
        for command, list_member, item, operation in cases:
            with self.subTest(command, item=item):
                if "sourceAttributeId" in item:
                    item = dict(item, sourceAttributeId=self.reference("PenTable", "Layout Pens"))
                self.host.control("FailOperation", {"operation": operation, "code": INJECTED})
                answer = self.run_command(command, {list_member: [item], "overwriteExisting": True})
                self.assertEqual(answer, {"attributeIds": [{"error": {"code": INJECTED, "message": "Failed to modify."}}]})
                self.assertEqual(self.attributes(), before, "the attribute is as it was")
        # A new zone category whose source category cannot be read is still made, without stamp parameters.
        self.host.control("FailOperation", {"operation": "HostAttributeDefsGet", "code": INJECTED})
        made = self.run_command("CreateZoneCategories", {"zoneCategoryDataArray": [{"name": "Office"}]})["attributeIds"][0]
        self.assertEqual(self.stored_entry({"file": "zoneCategories"}, made["attributeId"]["guid"])["stampParameters"], "")

    def test_attributes_a_client_makes_survive_saving_and_reloading(self):
        made = self.run_command("CreateZoneCategories", {"zoneCategoryDataArray": [
            {"name": "Office", "categoryCode": "OFF", "color": {"red": 0.2, "green": 0.4, "blue": 0.6}}]})["attributeIds"]
        dashed = self.reference("Line", "Dashed")
        made += self.run_command("CreateMEPSystems", {"mepSystemDataArray": [
            {"name": "Exhaust", "domain": "Ventilation", "contourPen": 2, "centerLineTypeId": dashed}]})["attributeIds"]
        made += self.run_command("CreateFills", {"fillDataArray": [
            {"name": "Pebbles", "subType": "Symbol", "symbolHotspots": [{"x": 0.5, "y": 0.5}],
             "symbolArcs": [{"begin": {"x": 1.0, "y": 0.0}, "origin": {"x": 0.0, "y": 0.0}, "angle": 1.5}]}]})["attributeIds"]
        made += self.run_command("CreatePenTables", {"penTableDataArray": [
            {"name": "Night", "pens": [{"index": 9, "color": {"red": 0.1, "green": 0.2, "blue": 0.3}, "description": "Moon"}]}]})["attributeIds"]
        self.assertTrue(all("attributeId" in entry for entry in made), made)

        def read_back():
            return (self.run_command("GetZoneCategories", {"attributeIds": made[:1], "fields": ["categoryCode", "color"]}),
                    self.run_command("GetMEPSystems", {"attributeIds": made[1:2]}),
                    self.run_command("GetFills", {"attributeIds": made[2:3]}),
                    self.run_command("GetPenTables", {"attributeIds": made[3:]}))

        before = read_back()
        self.assertEqual(before[0]["zoneCategories"][0]["categoryCode"], "OFF")
        self.assertEqual(before[1]["mepSystems"][0]["centerLineTypeId"], dashed)
        self.assertEqual(before[2]["fills"][0]["symbolHotspots"], [{"x": 0.5, "y": 0.5}])
        self.assertEqual(before[3]["penTables"][0]["pens"][8]["description"], "Moon")

        path = os.path.join(self.host.workdir.name, "attributes.json")
        self.host.control("SaveProject", {"path": path})
        self.host.control("LoadProject", {"project": self.sample})
        self.host.control("LoadProject", {"path": path})
        self.assertEqual(read_back(), before)
        self.assertEqual(self.host.log("undo"), [], "the attribute commands take no undo step")


if __name__ == "__main__":
    unittest.main()
