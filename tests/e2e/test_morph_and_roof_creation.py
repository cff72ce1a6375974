"""Creating morphs (a box, a full body) and roofs (several planes with levels, one plane along a
pivot line) through the list commands: the records and bodies the host keeps, the elevation of a
morph against its home story, the refusals per item, and one undo step and notification batch per
request."""
import json
import math
import os
import tempfile
import time
import unittest

from hostharness import ERR_BADPARS, SampleHostTestCase
from modelfile import read_model_file
from test_element_notifications import Listener

ERR_GENERAL = -2130313215  # 0x81060001
UNKNOWN = "0BADF00D-0000-4000-8000-000000000000"


def error(code, message):
    return {"error": {"code": code, "message": message}}


def xyz(x, y, z):
    return {"x": x, "y": y, "z": z}


def xy(x, y):
    return {"x": x, "y": y}


def square(x, y, side):
    return [xy(x, y), xy(x + side, y), xy(x + side, y + side), xy(x, y + side)]


# A tetrahedron described face by face.
TETRAHEDRON = {
    "vertices": [xyz(0, 0, 0), xyz(1, 0, 0), xyz(0, 1, 0), xyz(0, 0, 1)],
    "polygons": [{"vertexIds": [0, 2, 1]}, {"vertexIds": [0, 1, 3]}, {"vertexIds": [1, 2, 3]}, {"vertexIds": [2, 0, 3]}],
}


class BatchCreationTestCase(SampleHostTestCase):
    def create(self, command, member, items):
        return self.vexal(command, {member: items})

    def records(self, entries):
        by_guid = {e["guid"]: e for e in self.host.control("DumpProject")["project"]["elements"]}
        for entry in entries:
            self.assertIn("elementId", entry, entry)
        return [by_guid[entry["elementId"]["guid"]] for entry in entries]

    def box_of(self, guid):
        box = self.vexal("Get3DBoundingBoxes", {"elements": [{"elementId": {"guid": guid}}]})["boundingBoxes3D"][0]
        self.assertIn("boundingBox3D", box, box)
        return box["boundingBox3D"]


class MorphCreationTest(BatchCreationTestCase):
    def test_a_box_keeps_its_absolute_elevation_on_a_raised_story(self):
        # Story 1 lies at 3.2: a morph asked for at z = 5 stands on it, 1.8 above its level,
        # and its body begins at 5, not at 8.2.
        entries = self.create("CreateMorphs", "morphsData", [{"basePoint": xyz(40, 0, 5), "size": xyz(2, 3, 1)},
                                                             {"basePoint": xyz(44, 0, 5), "size": xyz(1, 1, 1), "floorIndex": 0}])["elements"]
        on_story, on_ground = self.records(entries)
        self.assertEqual(on_story["floorInd"], 1)
        self.assertAlmostEqual(on_story["tranmat11"], 1.8)
        self.assertEqual(on_ground["floorInd"], 0)
        self.assertAlmostEqual(on_ground["tranmat11"], 5.0)
        for record, x, size in ((on_story, 40, (2, 3, 1)), (on_ground, 44, (1, 1, 1))):
            box = self.box_of(record["guid"])
            self.assertAlmostEqual(box["zMin"], 5.0)
            self.assertAlmostEqual(box["zMax"], 5.0 + size[2])
            self.assertAlmostEqual(box["xMin"], x)
            self.assertAlmostEqual(box["xMax"], x + size[0])
        details = self.vexal("GetDetailsOfElements", {"elements": [{"elementId": entries[0]["elementId"]}]})
        self.assertEqual(len(details["detailsOfElements"][0]["details"]["body"]["polygons"]), 6)

    def test_a_free_body_with_its_settings(self):
        entry, = self.create("CreateMorphs", "morphsData", [
            {"basePoint": xyz(50, 0, 0), "body": dict(TETRAHEDRON, bodyType="Surface", edgeDefault="HardVisible"), "castShadow": False,
             "displayOption": "CutOnly"}])["elements"]
        record, = self.records([entry])
        self.assertEqual((record["bodyType"], record["edgeType"], record["castShadow"], record["displayOption"]), (0, 2, False, 2))
        self.assertEqual(len(record["memo"]["morphBody"]["faces"]), 4)
        box = self.box_of(record["guid"])
        self.assertAlmostEqual(box["xMax"], 51.0)
        self.assertAlmostEqual(box["zMax"], 1.0)
        solid, = self.records(self.create("CreateMorphs", "morphsData", [
            {"basePoint": xyz(52, 0, 0), "body": dict(TETRAHEDRON, bodyType="Solid", edgeDefault="HardHidden")}])["elements"])
        self.assertEqual((solid["bodyType"], solid["edgeType"]), (1, 1))

    def test_refusals_per_item(self):
        box = xyz(1, 1, 1)
        cases = [
            ({"basePoint": xyz(0, 0, 0)}, ERR_BADPARS, "Give exactly one of 'size' (a simple box) or 'body' (arbitrary geometry)."),
            ({"basePoint": xyz(0, 0, 0), "size": box, "body": TETRAHEDRON}, ERR_BADPARS,
             "Give exactly one of 'size' (a simple box) or 'body' (arbitrary geometry)."),
            ({"basePoint": xyz(0, 0, 0), "size": xyz(1, 0, 1)}, ERR_BADPARS, "Morph 'size' values must be positive."),
            ({"basePoint": xyz(0, 0, 0), "size": box, "buildingMaterialId": {"guid": UNKNOWN}}, ERR_BADPARS,
             "Invalid morph building material."),
        ]
        before = len(self.host.control("DumpProject")["project"]["elements"])
        answer = self.create("CreateMorphs", "morphsData", [item for item, _, _ in cases])["elements"]
        self.assertEqual(answer, [error(code, message) for _, code, message in cases])
        self.assertEqual(len(self.host.control("DumpProject")["project"]["elements"]), before)
        broken, = self.create("CreateMorphs", "morphsData", [
            {"basePoint": xyz(0, 0, 0), "body": {"vertices": [xyz(0, 0, 0), xyz(1, 0, 0)], "polygons": [{"vertexIds": [0, 7, 1]}]}}])["elements"]
        self.assertEqual(broken["error"]["code"], ERR_GENERAL, broken)

    def test_a_refused_surface_is_answered(self):
        surface = self.host.control("DumpProject")["project"]["attributes"]["surfaces"][0]
        ok, = self.create("CreateMorphs", "morphsData", [{"basePoint": xyz(0, 0, 0), "size": xyz(1, 1, 1),
                                                          "surfaceId": {"guid": surface["guid"]}}])["elements"]
        self.assertEqual(self.records([ok])[0]["material"], {"overridden": True, "attributeIndex": surface["index"]})
        self.host.control("FailOperation", {"operation": "HostElementChange", "code": ERR_GENERAL})
        refused, = self.create("CreateMorphs", "morphsData", [{"basePoint": xyz(0, 0, 0), "size": xyz(1, 1, 1),
                                                               "surfaceId": {"guid": surface["guid"]}}])["elements"]
        self.assertEqual(refused, error(ERR_GENERAL, "The morph was created, but its 'surfaceId' could not be applied."))


class RoofCreationTest(BatchCreationTestCase):
    def test_a_roof_of_several_planes_with_levels(self):
        entry, = self.create("CreateRoofs", "roofsData", [
            {"level": 3, "polygonCoordinates": square(60, 0, 4), "thickness": 0.2, "eavesOverhang": 0.5,
             "levels": [{"levelHeight": 1, "levelAngle": 0.6}, {"levelHeight": 2, "levelAngle": 0.3}]}])["elements"]
        roof, = self.records([entry])
        self.assertEqual((roof["roofClass"], roof["floorInd"], roof["levelNum"], roof["eavesOverhangMode"]), (1, 0, 2, 1))
        self.assertAlmostEqual(roof["level"], 3)
        self.assertEqual(roof["levelHeights"][:2], [1, 2])
        self.assertEqual(roof["levelAngles"][:2], [0.6, 0.3])
        self.assertAlmostEqual(roof["thickness"], 0.2)

    def test_a_roof_of_several_planes_is_a_hip_roof_whose_ridge_follows_its_levels(self):
        # A square of 4 at 3 above the ground story: the four planes meet 2 tan(0.5) above it.
        entry, = self.create("CreateRoofs", "roofsData", [
            {"level": 3, "polygonCoordinates": square(60, 0, 4), "thickness": 0.2,
             "levels": [{"levelHeight": 0, "levelAngle": 0.5}]}])["elements"]
        guid = entry["elementId"]["guid"]
        box = self.box_of(guid)
        self.assertAlmostEqual(box["zMax"], 3 + 2 * math.tan(0.5), places=5)
        self.assertAlmostEqual(box["zMin"], 3 - 0.2 / math.cos(0.5), places=5, msg="the thickness lies below the planes")
        self.assertEqual((box["xMin"], box["xMax"], box["yMin"], box["yMax"]), (60, 64, 0, 4))
        # Steeper from 0.5 up: the ridge rises.
        answer = self.vexal("ModifyRoofs", {"roofsWithDetails": [{"elementId": {"guid": guid}, "levels": [
            {"levelHeight": 0, "levelAngle": 0.5}, {"levelHeight": 0.5, "levelAngle": 1.0}]}]})
        self.assertEqual(answer, {"executionResults": [{"success": True}]})
        ridge = 3 + 0.5 + (2 - 0.5 / math.tan(0.5)) * math.tan(1.0)
        # The export brings the 3D window to the front, which builds its model anew.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "model.bin")
            self.assertTrue(self.host.execute("Ombravo", "ExportModel", {"path": path})["success"])
            written, = [e for e in read_model_file(path).elements if e["guid"] == guid]
        self.assertEqual(written["ifcClass"], "IfcRoof")
        self.assertAlmostEqual(max(z for t in written["triangles"] for z in t[2::3]), ridge, places=4)
        self.assertAlmostEqual(self.box_of(guid)["zMax"], ridge, places=5)

    def test_a_single_plane_roof_along_its_pivot_line(self):
        entry, = self.create("CreateRoofs", "roofsData", [
            {"level": 0, "polygonCoordinates": square(70, 0, 4), "pivotLine": {"begCoordinate": xy(70, 0), "endCoordinate": xy(74, 0)},
             "angle": 0.5, "thickness": 0.1}])["elements"]
        roof, = self.records([entry])
        self.assertEqual(roof["roofClass"], 0)
        self.assertEqual((roof["pivotBegC"], roof["pivotEndC"], roof["angle"]), (xy(70, 0), xy(74, 0), 0.5))
        # The plane rises to the left of the line: at y = 4 it lies 4 tan(0.5) higher.
        box = self.box_of(roof["guid"])
        self.assertAlmostEqual(box["zMin"], 0.0, places=6)
        self.assertGreater(box["zMax"], 4 * 0.546)

    def test_refusals_per_item(self):
        pivot = {"begCoordinate": xy(0, 0), "endCoordinate": xy(4, 0)}
        outline = square(0, 0, 4)
        cases = [
            ({"level": 0, "polygonCoordinates": outline, "pivotLine": pivot, "levels": [{"levelHeight": 1, "levelAngle": 0.5}]},
             "'levels' and 'eavesOverhang' are only valid for multi-plane roofs (omit 'pivotLine' to create one)."),
            ({"level": 0, "polygonCoordinates": outline, "pivotLine": pivot, "eavesOverhang": 0.3},
             "'levels' and 'eavesOverhang' are only valid for multi-plane roofs (omit 'pivotLine' to create one)."),
            ({"level": 0, "polygonCoordinates": outline, "angle": 0.5},
             "'angle' is only valid for single-plane roofs (add 'pivotLine' to create one)."),
            ({"level": 0, "polygonCoordinates": outline, "pivotLine": {"begCoordinate": xy(1, 1), "endCoordinate": xy(1.0005, 1.0005)}},
             "Zero-length pivot line: 'begCoordinate' and 'endCoordinate' are identical."),
            ({"level": 0, "polygonCoordinates": outline, "levels": [{"levelHeight": 2, "levelAngle": 0.5}, {"levelHeight": 1, "levelAngle": 0.5}]},
             "'levels' must be ordered by non-decreasing 'levelHeight'."),
        ]
        answer = self.create("CreateRoofs", "roofsData", [item for item, _ in cases])["elements"]
        self.assertEqual(answer, [error(ERR_BADPARS, message) for _, message in cases])


class BatchFrameTest(BatchCreationTestCase):
    def test_one_undo_step_for_the_batch_and_errors_in_place(self):
        self.host.log("undo", clear=True)
        answer = self.create("CreateMorphs", "morphsData", [{"basePoint": xyz(0, 0, 0), "size": xyz(1, 1, 1)}, {"basePoint": xyz(1, 0, 0), "size": xyz(0, 1, 1)},
                                                           {"basePoint": xyz(3, 0, 0), "size": xyz(1, 1, 1)}])["elements"]
        self.assertIn("elementId", answer[0])
        self.assertEqual(answer[1], error(ERR_BADPARS, "Morph 'size' values must be positive."))
        self.assertIn("elementId", answer[2])
        self.assertEqual(len(self.records([answer[0], answer[2]])), 2)
        self.assertEqual(self.host.log("undo"), [{"title": "Create Morphs", "result": 0}])

    def test_an_empty_list_answers_an_empty_list(self):
        self.assertEqual(self.create("CreateRoofs", "roofsData", []), {"elements": []})

    def test_a_refused_undo_step_answers_every_item(self):
        self.host.control("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_GENERAL})
        answer = self.create("CreateMorphs", "morphsData", [{"basePoint": xyz(0, 0, 0), "size": xyz(1, 1, 1)},
                                                           {"basePoint": xyz(2, 0, 0), "size": xyz(1, 1, 1)}])["elements"]
        self.assertEqual(answer, [error(ERR_GENERAL, "The host refused the undo step 'Create Morphs'.")] * 2)

    def test_the_batch_reaches_a_client_as_one_request(self):
        listener = Listener()
        self.addCleanup(listener.close)
        self.assertEqual(self.vexal("SetElementNotificationClient", {"host": "127.0.0.1", "port": listener.port}), {"success": True})
        self.addCleanup(self.vexal, "RemoveElementNotificationClient", {"host": "127.0.0.1", "port": listener.port})
        answer = self.create("CreateMorphs", "morphsData", [{"basePoint": xyz(0, 0, 0), "size": xyz(1, 1, 1)},
                                                           {"basePoint": xyz(2, 0, 0), "size": xyz(1, 1, 1)}])["elements"]
        listener.wait_for(1)
        time.sleep(0.2)
        self.assertEqual(len(listener.requests), 1)
        body = json.loads(listener.requests[0]["body"])
        self.assertEqual(body, {"newElements": [{"elementId": entry["elementId"], "elementType": "Morph"} for entry in answer]})

if __name__ == "__main__":
    unittest.main()
