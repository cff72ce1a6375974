"""Profiles over HTTP: the sample profiles described by "GetProfiles" (sizes and minimum sizes from
the hatch polygons and stretch zones, parameters measured by each kind of tool, skins with their
edges and outlines), checked against values worked out by hand from the sample project."""
import math
import unittest

from attributehost import AttributeHostTest


class ProfileCommandsOverHttpTest(AttributeHostTest):
    def profile(self, name, fields=None):
        parameters = {"attributeIds": [self.reference("Profile", name)]}
        if fields is not None:
            parameters["fields"] = fields
        return self.run_command("GetProfiles", parameters)["profiles"][0]

    def test_the_cornice_is_measured_from_its_drawing(self):
        cornice = self.profile("Cornice")
        self.assertEqual(list(cornice)[:9], ["attributeId", "index", "name", "wallType", "beamType", "coluType", "handrailType",
                                             "otherGDLObjectType", "useWith"])
        self.assertEqual(cornice["useWith"], ["Wall", "Beam"])
        # The core is the rectangle (0, 0)-(0.4, 0.3); the finish beside it, (0.4, 0)-(0.5, 0.3),
        # bulges to the right in a half circle of radius 0.15 round (0.5, 0.15): x reaches 0.65.
        self.assertAlmostEqual(cornice["width"], 0.65)
        self.assertAlmostEqual(cornice["height"], 0.3)
        # Stretch zones: x from 0.1 to 0.3, y from 0.05 to 0.15.
        self.assertAlmostEqual(cornice["minimumWidth"], 0.45)
        self.assertAlmostEqual(cornice["minimumHeight"], 0.2)
        self.assertEqual((cornice["widthStretchable"], cornice["heightStretchable"], cornice["hasCoreSkin"]), (True, True, True))

        modifiers = cornice["profileModifiers"]
        expected = [
            ("Depth", 0.5),  # Euclidean, (0, 0) to the finish's corner (0.5, 0)
            ("Rise", 0.4),  # the larger of 0.4 and 0.3, from (0, 0) to (0.4, 0.3)
            ("Slope Run", math.sin(math.pi / 6) * 0.25 + math.cos(math.pi / 6) * 0.3),  # (0.1, 0.05) to (0.4, 0.3) along 30 degrees
            ("Offset", 0.4),  # (0, 0) to its foot on the finish's edge x = 0.4
            (None, 0.4),  # a parameter the name table does not name
            ("Lost", None),  # its anchor's hatch is not in the drawing
            ("Stretch", None),  # no edge offset parameter
        ]
        self.assertEqual(len(modifiers), len(expected), "a parameter without setups is not listed")
        for modifier, (name, value) in zip(modifiers, expected):
            with self.subTest(name=name, value=value):
                self.assertEqual(modifier.get("name"), name)
                if value is None:
                    self.assertNotIn("value", modifier)
                else:
                    self.assertAlmostEqual(modifier["value"], value)

        core, finish = cornice["skins"]
        self.assertEqual(core["buildingMaterialId"], self.reference("BuildingMaterial", "Concrete - Structural"))
        self.assertEqual((core["isCore"], core["isFinish"], core["visibleCutEndLines"], core["cutEndLinePen"]), (True, False, True, 2))
        self.assertEqual(core["outlineCoords"][1:], [{"x": 0.0, "y": 0.0}, {"x": 0.4, "y": 0.0}, {"x": 0.4, "y": 0.3}, {"x": 0.0, "y": 0.3},
                                                     {"x": 0.0, "y": 0.0}], "after the placeholder: the corners and the closing one")
        self.assertEqual(core["outlineSubPolyEnds"], [0, 5])
        self.assertEqual(len(core["edges"]), 6, "one edge per vertex")
        self.assertTrue(core["edges"][2]["isInnerLine"])
        self.assertEqual(finish["outlineArcs"], [{"begIndex": 2, "endIndex": 3, "arcAngle": math.pi}])
        self.assertEqual((finish["isCore"], finish["isFinish"]), (False, True))
        self.assertEqual(finish["edges"][2], {"buildingMaterialId": self.reference("BuildingMaterial", "Brick - Facade"), "pen": 3,
                                              "lineTypeId": self.reference("Line", "Dashed"), "isVisibleLine": True,
                                              "isCutEndLine": False, "isInnerLine": False}, "an edge of its own material")
        self.assertNotIn("buildingMaterialId", finish["edges"][0])

    def test_a_column_without_stretch_zones_or_profile_parts(self):
        column = self.profile("Column 300")
        self.assertEqual(column["useWith"], ["Column"])
        self.assertAlmostEqual(column["width"], 0.3)
        self.assertEqual(column["minimumWidth"], column["width"], "no stretch zone: the minimum is the size")
        self.assertEqual(column["minimumHeight"], column["height"])
        self.assertEqual((column["widthStretchable"], column["heightStretchable"], column["hasCoreSkin"]), (False, False, False))
        self.assertEqual(column["profileModifiers"], [])
        skin = column["skins"][0]
        self.assertEqual(skin["surfaceId"], self.reference("Surface", "Concrete"))
        self.assertEqual(skin["fillId"], self.reference("Fill", "Brick Hatch"))
        self.assertNotIn("buildingMaterialId", skin)
        self.assertNotIn("edges", skin, "a hatch without profile part has no edges")

    def test_fields_decide_what_is_read_and_written(self):
        self.host.log("calls", clear=True)
        self.assertEqual(list(self.profile("Cornice", ["useWith", "skinOutlines"])), ["attributeId", "index", "name", "useWith"])
        self.assertNotIn("HostAttributeExtDefsGet", self.host.log("calls"), "skinOutlines alone reads no drawing")
        skins = self.profile("Cornice", ["skins"])["skins"]
        self.assertTrue(all("outlineCoords" not in skin and "edges" in skin for skin in skins))
        self.assertIn("outlineCoords", self.profile("Cornice", ["skins", "skinOutlines"])["skins"][0])


if __name__ == "__main__":
    unittest.main()
