"""Changing walls, beams, columns, slabs, meshes, doors, windows, morphs and roofs in place: only
the members an item gives change (read back through "Host.DumpProject" and
"GetDetailsOfElements"), memo parts (beam holes, slab and mesh polygons, level lines, morph
bodies, roof outlines) are replaced when given, and every refusal is the item's own result."""
import math
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, SampleHostTestCase, failed
from modelfile import read_model_file

ERR_GENERAL = -2130313215  # 0x81060001
ERR_NOTOFFERED = -2130312313  # 0x81060387

WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"  # W-0-S, (0, 0) to (24, 0)
BEAM = "E6E5A366-5E23-5ED4-8F00-1881828CC52A"  # B-0-1, one segment 0.25 x 0.4
COLUMN = "FFF31E78-028A-5F10-8E34-4DCB050D19BE"  # C-0-1 at (6, 6)
SLAB = "7E2B5945-7201-5B18-9D66-8BEAF94F2B50"  # SL-1, with one hole
MESH = "AB4F8C92-256A-5C94-877A-7AF4DFB053D6"  # MESH-DET, (2, 2) to (6, 6), two level lines
MORPH = "32F47AEA-248F-5BE7-A166-CBCE0EC048FD"  # MORPH-DET, a 2 m box placed at (20, 20, 0)
DOOR = "BE237B44-4550-5A24-9566-F26B946B679E"
WINDOW = "DEC1BFB7-D29F-5901-AAF6-4071F1A272BF"
PLANE_ROOF = "AEA9E344-6F61-5C0C-A934-26D7DAA38C1D"
MULTI_PLANE_ROOF = "5E7A1C3D-2B4F-5A60-9C81-0D2E3F4A5B6C"
UNKNOWN = "0BADF00D-0000-4000-8000-000000000000"
COMPOSITE_WALL = "C3E1A2B4-1A11-5B01-8F22-0A1B2C3D4E01"  # composite 1
BRICK_SURFACE = "740ADDE2-F22B-592B-AAD4-AC50DD763F89"  # surface 2
SUCCESS = {"success": True}


def eid(guid):
    return {"guid": guid}


def xy(x, y):
    return {"x": x, "y": y}


def xyz(x, y, z):
    return {"x": x, "y": y, "z": z}


class ModificationTestCase(SampleHostTestCase):
    def modify(self, command, member, items):
        return self.vexal(command, {member: items})["executionResults"]

    def records(self):
        return {e["guid"]: e for e in self.host.control("DumpProject")["project"]["elements"]}

    def details(self, guid):
        answer = self.vexal("GetDetailsOfElements", {"elements": [{"elementId": eid(guid)}]})
        return answer["detailsOfElements"][0]["details"]


class RequestShapeTest(ModificationTestCase):
    COMMANDS = [("ModifyWalls", "wallsWithDetails"), ("ModifyBeams", "beamsWithDetails"), ("ModifyColumns", "columnsWithDetails"),
                ("ModifySlabs", "slabsWithDetails"), ("ModifyDoors", "doorsWithDetails"), ("ModifyWindows", "windowsWithDetails"),
                ("ModifyMorphs", "morphsWithDetails"), ("ModifyRoofs", "roofsWithDetails")]

    def test_empty_list_answers_no_results(self):
        for command, member in self.COMMANDS:
            with self.subTest(command=command):
                self.assertEqual(self.vexal(command, {member: []}), {"executionResults": []})

    def test_meshes_without_list_answer_no_results(self):
        self.assertEqual(self.vexal("ModifyMeshes", {}), {"executionResults": []})

    # Items without "elementId" or "meshData" and outlines of fewer than three points are refused by
    # the input schema before the command runs.
    def test_item_refusals(self):
        beam_id = {"elementId": eid(BEAM)}
        cases = [
            ("ModifyWalls", "wallsWithDetails", {"elementId": eid(UNKNOWN), "thickness": 0.4}, ERR_NOTFOUND, "Failed to load wall."),
            ("ModifyWalls", "wallsWithDetails", {"elementId": eid(WALL)}, ERR_BADPARS, "No wall fields to modify."),
            ("ModifyWalls", "wallsWithDetails", dict(beam_id, thickness=0.4), ERR_NOTFOUND, "Element is not a Wall."),
            ("ModifyBeams", "beamsWithDetails", beam_id, ERR_BADPARS, "No beam fields to modify."),
            ("ModifyBeams", "beamsWithDetails", {"elementId": eid(UNKNOWN)}, ERR_NOTFOUND, "Failed to load beam."),
            ("ModifyColumns", "columnsWithDetails", {"elementId": eid(COLUMN)}, ERR_BADPARS, "No column fields to modify."),
            ("ModifyColumns", "columnsWithDetails", dict(beam_id, width=1), ERR_NOTFOUND, "Element is not a Column."),
            ("ModifySlabs", "slabsWithDetails", {"elementId": eid(SLAB)}, ERR_BADPARS, "No slab fields to modify."),
            ("ModifyDoors", "doorsWithDetails", {"elementId": eid(DOOR)}, ERR_BADPARS, "No door fields to modify."),
            ("ModifyDoors", "doorsWithDetails", {"elementId": eid(WINDOW), "width": 1}, ERR_NOTFOUND, "Element is not a Door."),
            ("ModifyWindows", "windowsWithDetails", {"elementId": eid(WINDOW)}, ERR_BADPARS, "No window fields to modify."),
            ("ModifyWindows", "windowsWithDetails", {"elementId": eid(UNKNOWN)}, ERR_NOTFOUND, "Failed to load window."),
            ("ModifyMorphs", "morphsWithDetails", {"elementId": eid(MORPH)}, ERR_BADPARS, "No morph fields to modify."),
            ("ModifyMorphs", "morphsWithDetails", {"elementId": eid(MORPH), "buildingMaterialId": eid(UNKNOWN)}, ERR_BADPARS,
             "Invalid morph building material."),
            ("ModifyRoofs", "roofsWithDetails", {"elementId": eid(PLANE_ROOF)}, ERR_NOTOFFERED, "Only multi-plane roofs are supported."),
            ("ModifyRoofs", "roofsWithDetails", {"elementId": eid(MULTI_PLANE_ROOF)}, ERR_BADPARS, "No roof fields to modify."),
            ("ModifyRoofs", "roofsWithDetails", {"elementId": eid(MULTI_PLANE_ROOF), "holes": []}, ERR_BADPARS,
             "'polygonArcs' and 'holes' can only be changed together with 'polygonOutline'."),
            ("ModifyMeshes", "meshesData", {"elementId": eid(UNKNOWN), "meshData": {}}, ERR_NOTFOUND, "Failed to find the element"),
            ("ModifyMeshes", "meshesData", {"elementId": eid(SLAB), "meshData": {}}, ERR_NOTFOUND, "Element is not a Mesh."),
        ]
        before = self.records()
        for command, member, item, code, message in cases:
            with self.subTest(command=command, message=message):
                self.assertEqual(self.modify(command, member, [item]), [failed(code, message)])
        after = self.records()
        for guid in (WALL, BEAM, COLUMN, SLAB, MESH, MORPH, DOOR, WINDOW, PLANE_ROOF, MULTI_PLANE_ROOF):
            self.assertEqual(after[guid], before[guid], guid)

    def test_failing_item_does_not_stop_the_others(self):
        self.host.log("undo", clear=True)
        results = self.modify("ModifyWalls", "wallsWithDetails", [
            {"elementId": eid(WALL), "thickness": 0.45}, {"elementId": eid(UNKNOWN), "thickness": 1},
            {"elementId": eid(WALL), "height": 2.8}])
        self.assertEqual(results, [SUCCESS, failed(ERR_NOTFOUND, "Failed to load wall."), SUCCESS])
        wall = self.records()[WALL]
        self.assertEqual((wall["thickness"], wall["height"]), (0.45, 2.8))
        self.assertEqual(self.host.log("undo"), [{"title": "Modify Walls", "result": 0}])


class StructuralModificationTest(ModificationTestCase):
    def test_wall_fields_and_structure(self):
        self.assertEqual(self.modify("ModifyWalls", "wallsWithDetails", [
            {"elementId": eid(WALL), "begCoordinate": xy(0, 1), "thickness": 0.4, "structureType": "Composite",
             "compositeId": eid(COMPOSITE_WALL)}]), [SUCCESS])
        wall = self.records()[WALL]
        self.assertEqual((wall["begC"], wall["endC"], wall["thickness"], wall["height"]), (xy(0, 1), xy(24.0, 0), 0.4, 3.2))
        self.assertEqual((wall["modelElemStructureType"], wall["composite"]), (1, 1))

    def test_beam_width_alone_changes_every_segment(self):
        self.assertEqual(self.modify("ModifyBeams", "beamsWithDetails", [{"elementId": eid(BEAM), "width": 0.3}]), [SUCCESS])
        details = self.details(BEAM)
        self.assertEqual((details["width"], details["height"]), (0.3, 0.4))

    def test_beam_holes_replace_the_beams_holes(self):
        holes = [{"type": "Circular", "centerX": 2, "centerZ": -0.2, "width": 0.1},
                 {"type": "Rectangular", "showContour": True, "centerX": 4, "centerZ": -0.2, "width": 0.3, "height": 0.15}]
        self.assertEqual(self.modify("ModifyBeams", "beamsWithDetails", [{"elementId": eid(BEAM), "holes": holes, "level": 3.0}]),
                         [SUCCESS])
        beam = self.records()[BEAM]
        self.assertEqual(beam["level"], 3.0)
        self.assertEqual([(h["holeType"], h["holeId"], h["centerX"], h["width"], h["height"], h["showContour"])
                          for h in beam["memo"]["beamHoles"]],
                         [(1, 1, 2, 0.1, 0, False), (0, 2, 4, 0.3, 0.15, True)])
        self.assertEqual(len(self.details(BEAM)["holes"]), 2)
        # An empty list leaves the beam without holes (and no empty hole).
        self.assertEqual(self.modify("ModifyBeams", "beamsWithDetails", [{"elementId": eid(BEAM), "holes": []}]), [SUCCESS])
        self.assertNotIn("beamHoles", self.records()[BEAM].get("memo", {}))
        # A rectangular hole without a height is refused by the host; the record stays.
        self.assertEqual(self.modify("ModifyBeams", "beamsWithDetails", [
            {"elementId": eid(BEAM), "holes": [{"type": "Rectangular", "centerX": 1, "centerZ": 0, "width": 0.2}]}]),
            [failed(ERR_BADPARS, "Failed to modify beam holes.")])

    def test_column_record_and_cross_section(self):
        self.assertEqual(self.modify("ModifyColumns", "columnsWithDetails", [
            {"elementId": eid(COLUMN), "origin": xy(7, 6), "height": 3.0, "depth": 0.5, "circleBased": True}]), [SUCCESS])
        column = self.records()[COLUMN]
        self.assertEqual((column["origoPos"], column["height"]), (xy(7, 6), 3.0))
        details = self.details(COLUMN)
        self.assertEqual((details["width"], details["depth"], details["circleBased"]), (0.3, 0.5, True))

    def test_slab_holes_alone_keep_the_outline(self):
        self.assertEqual(self.modify("ModifySlabs", "slabsWithDetails", [{"elementId": eid(SLAB), "holes": []}]), [SUCCESS])
        memo = self.records()[SLAB]["memo"]
        self.assertEqual((memo["coords"], memo["ringEnds"]), ([[0, 0], [24, 0], [24, 12], [0, 12], [0, 0]], [5]))
        hole = {"polygonOutline": [xy(2, 2), xy(4, 2), xy(4, 4), xy(2, 4)]}
        self.assertEqual(self.modify("ModifySlabs", "slabsWithDetails", [{"elementId": eid(SLAB), "holes": [hole]}]), [SUCCESS])
        details = self.details(SLAB)
        self.assertEqual(len(details["polygonOutline"]), 5)
        self.assertEqual(len(details["holes"]), 1)

    def test_slab_outline_with_holes_and_side_material(self):
        self.assertEqual(self.modify("ModifySlabs", "slabsWithDetails", [
            {"elementId": eid(SLAB), "thickness": 0.3, "sideMaterial": {"overridden": True, "attributeId": eid(BRICK_SURFACE)},
             "polygonOutline": [xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10)],
             "holes": [{"polygonOutline": [xy(4, 4), xy(6, 4), xy(6, 6), xy(4, 6)]}]}]), [SUCCESS])
        slab = self.records()[SLAB]
        self.assertEqual(slab["thickness"], 0.3)
        memo = slab["memo"]
        self.assertEqual(memo["ringEnds"], [5, 10])
        self.assertEqual(memo["coords"][:5], [[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]])
        self.assertEqual(slab["sideMat"], {"overridden": True, "attributeIndex": 2})
        self.assertEqual({tuple(m) for m in memo["sideMaterials"]}, {(True, 2)})


class RefusedChangeTest(ModificationTestCase):
    """Items the add-on or the host refuses leave the element exactly as it was."""

    def assertRefusedAndUnchanged(self, command, member, item, result):
        before = self.host.control("DumpProject")["project"]["elements"]
        self.assertEqual(self.vexal(command, {member: [item]}), {"executionResults": [result]})
        self.assertEqual(self.host.control("DumpProject")["project"]["elements"], before)

    def test_an_unknown_attribute_fails_the_item(self):
        unknown = eid(UNKNOWN)
        beam_cover = dict(self.details(BEAM)["coverFill"], fillId=unknown)
        column_cover = dict(self.details(COLUMN)["coverFill"], fillId=unknown)
        floor_fill = dict(self.details(SLAB)["floorFill"], fillId=unknown)
        cases = [
            ("ModifyBeams", "beamsWithDetails", {"elementId": eid(BEAM), "level": 1.5, "profileId": unknown}, "profile"),
            ("ModifyBeams", "beamsWithDetails", {"elementId": eid(BEAM), "width": 0.5, "buildingMaterialId": unknown}, "building material"),
            ("ModifyBeams", "beamsWithDetails", {"elementId": eid(BEAM), "level": 1.5, "coverFill": beam_cover}, "fill"),
            ("ModifyColumns", "columnsWithDetails", {"elementId": eid(COLUMN), "height": 2.0, "profileId": unknown}, "profile"),
            ("ModifyColumns", "columnsWithDetails", {"elementId": eid(COLUMN), "buildingMaterialId": unknown}, "building material"),
            ("ModifyColumns", "columnsWithDetails", {"elementId": eid(COLUMN), "coverFill": column_cover}, "fill"),
            ("ModifySlabs", "slabsWithDetails", {"elementId": eid(SLAB), "thickness": 0.5, "floorFill": floor_fill}, "fill"),
        ]
        for command, member, item, what in cases:
            with self.subTest(command=command, item=item):
                self.assertRefusedAndUnchanged(command, member, item, failed(ERR_NOTFOUND, f"Not found {what} with guid '{UNKNOWN}'"))

    def test_the_host_refuses_what_it_would_not_make(self):
        # A story index beyond 16 bits arrives as -25536; a layer index of -1e15 names no layer.
        cases = [
            ("SetDetailsOfElements", "elementsWithDetails", {"elementId": eid(WALL), "details": {"floorIndex": 40000}},
             "Failed to change element"),
            ("SetDetailsOfElements", "elementsWithDetails", {"elementId": eid(SLAB), "details": {"layerIndex": -1e15}},
             "Failed to change element"),
            ("ModifyMeshes", "meshesData", {"elementId": eid(MESH), "meshData": {"floorIndex": 99}}, "Failed to modify mesh"),
            ("ModifyMorphs", "morphsWithDetails", {"elementId": eid(MORPH), "translation": xyz(1e300, 0, 0)}, "Failed to modify morph."),
            ("ModifyWalls", "wallsWithDetails", {"elementId": eid(WALL), "begCoordinate": xy(5, 5), "endCoordinate": xy(5, 5)},
             "Failed to modify wall."),
            ("ModifyDoors", "doorsWithDetails", {"elementId": eid(DOOR), "centerOffset": 100}, "Failed to modify door."),
        ]
        for command, member, item, message in cases:
            with self.subTest(command=command, item=item):
                self.assertRefusedAndUnchanged(command, member, item, failed(ERR_BADPARS, message))
        # The elements still stand in the model and in its export.
        standing = (WALL, SLAB, MESH, MORPH, DOOR)
        boxes = self.vexal("Get3DBoundingBoxes", {"elements": [{"elementId": eid(g)} for g in standing]})
        for box in boxes["boundingBoxes3D"]:
            self.assertIn("boundingBox3D", box, box)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "model.bin")
            self.assertTrue(self.host.execute("Ombravo", "ExportModel", {"path": path})["success"])
            written = {e["guid"]: e for e in read_model_file(path).elements}
        for guid in standing:
            self.assertGreater(len(written[guid]["triangles"]), 0, guid)


class MeshModificationTest(ModificationTestCase):
    def test_fields_outline_and_level_lines(self):
        self.assertEqual(self.modify("ModifyMeshes", "meshesData", [{"elementId": eid(MESH), "meshData": {
            "level": 0.5, "skirtType": "SolidBodyWithSkirt", "ridges": "AllSharp", "contourPen": 0, "levelPen": 7,
            "polygonCoordinates": [xyz(0, 0, 0), xyz(8, 0, 1), xyz(8, 8, 2), xyz(0, 8, 1)],
            "sublines": [{"coordinates": [xyz(1, 1, 0.5), xyz(7, 1, 1.5)]}]}}]), [SUCCESS])
        mesh = self.records()[MESH]
        self.assertEqual((mesh["level"], mesh["skirt"], mesh["ridges"], mesh["contPen"], mesh["levelPen"]), (0.5, 1, 0, 2, 7))
        memo = mesh["memo"]
        self.assertEqual(memo["coords"], [[0, 0], [8, 0], [8, 8], [0, 8], [0, 0]])
        self.assertEqual(memo["z"][:4], [0, 1, 2, 1])
        self.assertEqual(([p[:3] for p in memo["levelCoords"]], memo["levelEnds"]), ([[1, 1, 0.5], [7, 1, 1.5]], [2]))

    def test_cleared_level_lines_leave_two_short_lines_outside(self):
        self.assertEqual(self.modify("ModifyMeshes", "meshesData", [{"elementId": eid(MESH), "meshData": {"sublines": []}}]),
                         [SUCCESS])
        memo = self.records()[MESH]["memo"]
        self.assertEqual(memo["coords"], [[2, 2], [6, 2], [6, 6], [2, 6], [2, 2]])
        self.assertEqual(([p[:3] for p in memo["levelCoords"]], memo["levelEnds"]),
                         ([[1, 1, 0], [1.5, 1, 0], [1, 1.5, 0], [1.5, 1.5, 0]], [2, 4]))


class OpeningAndMorphModificationTest(ModificationTestCase):
    def test_door_and_window_change_only_what_is_given(self):
        before = self.records()
        self.assertEqual(self.modify("ModifyDoors", "doorsWithDetails", [{"elementId": eid(DOOR), "height": 2.1, "reflected": True}]),
                         [SUCCESS])
        self.assertEqual(self.modify("ModifyWindows", "windowsWithDetails", [{"elementId": eid(WINDOW), "width": 1.2}]), [SUCCESS])
        after = self.records()
        door, window = after[DOOR], after[WINDOW]
        self.assertEqual((door["width"], door["height"], door["reflected"]), (1.2, 2.1, True))
        self.assertEqual((window["width"], window["height"], window["lower"]), (1.2, 1.5, 0.9))
        for key in ("owner", "objLoc"):
            self.assertEqual(window[key], before[WINDOW][key])

    def matrix(self):
        morph = self.records()[MORPH]
        return [morph.get(f"tranmat{i}", 0) for i in range(12)]

    def assertMatrix(self, actual, expected):
        for a, e in zip(actual, expected):
            self.assertAlmostEqual(a, e, places=9, msg=(actual, expected))

    def test_translation_then_turn_about_the_placement_point(self):
        self.assertEqual(self.modify("ModifyMorphs", "morphsWithDetails", [
            {"elementId": eid(MORPH), "translation": xyz(1, -2, 0.5), "rotationDegreesZ": 90}]), [SUCCESS])
        # The placement point moves by the translation and stays where it is under the turn; the
        # body's x axis now points along +y, its z axis stays vertical.
        self.assertMatrix(self.matrix(), [0, -1, 0, 21, 1, 0, 0, 18, 0, 0, 1, 0.5])

    def test_turn_then_axes_keep_the_given_axes(self):
        self.assertEqual(self.modify("ModifyMorphs", "morphsWithDetails", [
            {"elementId": eid(MORPH), "rotationDegreesZ": 30, "xAxis": xyz(1, 0, 0), "yAxis": xyz(0, 1, 0), "zAxis": xyz(0, 0, 1)}]),
            [SUCCESS])
        self.assertMatrix(self.matrix(), [1, 0, 0, 20, 0, 1, 0, 20, 0, 0, 1, 0])

    def test_body_replaces_the_geometry(self):
        body = {"bodyType": "Surface", "edgeDefault": "SoftHidden",
                "vertices": [xyz(0, 0, 0), xyz(3, 0, 0), xyz(0, 3, 0)], "polygons": [{"vertexIds": [0, 1, 2]}]}
        self.assertEqual(self.modify("ModifyMorphs", "morphsWithDetails", [{"elementId": eid(MORPH), "body": body}]), [SUCCESS])
        morph = self.records()[MORPH]
        self.assertEqual((morph["bodyType"], morph["edgeType"]), (0, 0))
        self.assertEqual(morph["memo"]["morphBody"]["vertices"], [[0, 0, 0], [3, 0, 0], [0, 3, 0]])


class RoofModificationTest(ModificationTestCase):
    def test_levels_structure_and_outline(self):
        self.assertEqual(self.modify("ModifyRoofs", "roofsWithDetails", [
            {"elementId": eid(MULTI_PLANE_ROOF), "thickness": 0.35, "levels": [{"levelHeight": 1.0, "levelAngle": 0.6},
                                                                              {"levelHeight": 2.5, "levelAngle": 0.3}],
             "polygonOutline": [xy(30, 0), xy(38, 0), xy(38, 6), xy(30, 6)],
             "holes": [{"polygonOutline": [xy(33, 2), xy(34, 2), xy(34, 3), xy(33, 3)]}]}]), [SUCCESS])
        roof = self.records()[MULTI_PLANE_ROOF]
        self.assertEqual((roof["thickness"], roof["levelNum"]), (0.35, 2))
        self.assertEqual((roof["levelHeights"][:2], roof["levelAngles"][:2]), ([1.0, 2.5], [0.6, 0.3]))
        self.assertEqual(roof["memo"]["ringEnds"], [5, 10])
        self.assertEqual(roof["memo"]["coords"][:5], [[30, 0], [38, 0], [38, 6], [30, 6], [30, 0]])


if __name__ == "__main__":
    unittest.main()
