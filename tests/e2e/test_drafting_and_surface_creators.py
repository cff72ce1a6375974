"""Creating drafting elements (arcs, circles, lines, polylines, splines, hatches, hotspots), texts
and labels, and zones, meshes and slabs: each creator's fields and memo as the host keeps them
(read back through "Host.DumpProject" and "GetDetailsOfElements"), its refusals per item, and
the 3D bodies of the new slabs, meshes and zones."""
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, RunningHost, SampleHostTestCase
from modelfile import read_model_file, triangle_area

ERR_IRREGULARPOLY = -2130312312  # 0x81060388

SOLID_LINE = "974AC857-FD5F-5596-8D57-41FC71A60A8E"
DASHED = "DBE22B79-9AAA-5018-A806-F44FE48C48B9"
BRICK_HATCH = "C3E1A2B4-1A11-5B01-8F21-0A1B2C3D4E03"
BRICK = "B087D0DC-7368-5E59-9287-2935945DC1B2"
COMMUNAL = "193E42FE-CC3D-567E-A178-A152430D7CAD"
SAMPLE_WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"  # on story 0, from (0, 0) to (24, 0)
UNKNOWN = "0BADF00D-0000-4000-8000-000000000000"


def error(code, message):
    return {"error": {"code": code, "message": message}}


def xy(x, y):
    return {"x": x, "y": y}


def square(x, y, side):
    return [xy(x, y), xy(x + side, y), xy(x + side, y + side), xy(x, y + side)]


class CreatorTestCase(SampleHostTestCase):
    def create(self, command, member, items):
        return self.vexal(command, {member: items})["elements"]

    def made(self, command, member, items):
        """Creates the items, every one expected to succeed; answers their records."""
        entries = self.create(command, member, items)
        for entry in entries:
            self.assertIn("elementId", entry, entry)
        project = self.host.control("DumpProject")["project"]
        by_guid = {e["guid"]: e for e in project["elements"]}
        return [by_guid[entry["elementId"]["guid"]] for entry in entries]

    def details(self, record):
        answer = self.vexal("GetDetailsOfElements", {"elements": [{"elementId": {"guid": record["guid"]}}]})
        return answer["detailsOfElements"][0]["details"]


class DraftingCreatorsTest(CreatorTestCase):
    def test_arcs_circles_and_lines(self):
        arc, = self.made("CreateArcs", "arcsData", [
            {"origin": xy(1, 2), "radius": 3, "begAngle": 0, "endAngle": 3.14159, "floorInd": 2, "lineTypeId": {"guid": DASHED},
             "linePenIndex": 5, "roomSeparator": True}])
        self.assertEqual((arc["type"], arc["floorInd"], arc["origC"], arc["r"], arc["ratio"], arc["angle"]),
                         ("Arc", 2, xy(1, 2), 3, 1.0, 0.0))
        self.assertEqual((arc["begAng"], arc["endAng"], arc["ltypeInd"], arc["linePen"], arc["roomSeparator"]),
                         (0.0, 3.14159, 2, 5, True))
        circle, = self.made("CreateCircles", "circlesData", [{"origin": xy(-1, -1), "radius": 0.5}])
        self.assertEqual((circle["type"], circle["r"], circle["ratio"]), ("Circle", 0.5, 1.0))
        # A layer index of 0 or below keeps the tool's layer.
        lines = self.made("CreateLineElements", "linesData", [
            {"begCoordinate": xy(0, 0), "endCoordinate": xy(5, 0), "layerIndex": 0},
            {"begCoordinate": xy(0, 1), "endCoordinate": xy(5, 1), "layerIndex": -3},
            {"begCoordinate": xy(0, 2), "endCoordinate": xy(5, 2), "layerIndex": 2}])
        self.assertEqual([line["layer"] for line in lines], [1, 1, 2])
        self.assertEqual((lines[0]["begC"], lines[0]["endC"]), (xy(0, 0), xy(5, 0)))

    def test_polyline_memo_is_open_with_arcs_in_memo_slots(self):
        polyline, straight = self.made("CreatePolylines", "polylinesData", [
            {"coordinates": [xy(0, 0), xy(4, 0), xy(4, 3)], "arcs": [{"begIndex": 0, "endIndex": 1, "arcAngle": 1.0}],
             "linePenIndex": 4, "lineTypeIndex": 2, "penWeightMm": 0.35, "roomSeparator": True},
            {"coordinates": [xy(0, 5), xy(2, 5)], "linePenIndex": 0}])
        self.assertEqual(polyline["memo"], {"coords": [[0, 0], [4, 0], [4, 3]], "ringEnds": [3],
                                            "arcs": [{"begIndex": 1, "endIndex": 2, "arcAngle": 1.0}]})
        self.assertEqual((polyline["linePen"], polyline["ltypeInd"], polyline["penWeight"], polyline["roomSeparator"]),
                         (4, 2, 0.35, True))
        self.assertEqual(straight["memo"], {"coords": [[0, 5], [2, 5]], "ringEnds": [2]})
        details = self.details(polyline)
        self.assertEqual(details["coordinates"], [xy(0, 0), xy(4, 0), xy(4, 3)])

    def test_hatch_memo_layout_and_fields(self):
        hatch, = self.made("CreateHatches", "hatchesData", [
            {"coordinates": [xy(0, 0), xy(2, 0), xy(2, 2)], "arcs": [{"begIndex": 1, "endIndex": 2, "arcAngle": 0.5}],
             "contourPenIndex": 3, "fillPenIndex": 4, "fillBackgroundPenIndex": 5, "fillId": {"guid": BRICK_HATCH},
             "buildingMaterialId": {"guid": BRICK}, "roomSpecial": -1, "showArea": True}])
        self.assertEqual(hatch["memo"], {"coords": [[0, 0], [2, 0], [2, 2], [0, 0]], "ringEnds": [4],
                                         "arcs": [{"begIndex": 2, "endIndex": 3, "arcAngle": 0.5}],
                                         "vertexIds": [3, 1, 2, 3, 1]})
        self.assertEqual((hatch["contPen"], hatch["fillPen"], hatch["fillBGPen"], hatch["fillInd"], hatch["buildingMaterial"]),
                         (3, 4, 5, 3, 2))
        # The host keeps the special area percent in 8 bits: -1 stays -1.
        self.assertEqual((hatch["roomSpecial"], hatch["showArea"]), (-1, True))

    def test_splines_keep_their_points_without_a_closing_one(self):
        spline, = self.made("CreateSplines", "splinesData", [
            {"coordinates": square(0, 0, 2), "closed": True, "lineTypeId": {"guid": SOLID_LINE}}])
        self.assertEqual(spline["memo"]["coords"], [[0, 0], [2, 0], [2, 2], [0, 2]])
        self.assertEqual((spline["closed"], spline["autoSmooth"], spline["ltypeInd"]), (True, True, 1))
        self.assertEqual(self.details(spline)["coordinates"], square(0, 0, 2))

    def test_hotspots(self):
        hotspot, plain = self.made("CreateHotspots", "hotspotsData", [
            {"position": xy(3, 4), "height": 1.5, "penIndex": 6, "floorInd": 1}, {"position": xy(0, 0)}])
        self.assertEqual((hotspot["pos"], hotspot["height"], hotspot["pen"], hotspot["floorInd"]), (xy(3, 4), 1.5, 6, 1))
        self.assertEqual(plain["floorInd"], 0)

    def test_refusals_per_item(self):
        cases = [
            ("line type of another kind", "CreateLineElements", "linesData",
             {"begCoordinate": xy(0, 0), "endCoordinate": xy(1, 0), "lineTypeId": {"guid": BRICK_HATCH}},
             error(ERR_NOTFOUND, "Line type not found.")),
            ("unknown line type", "CreateArcs", "arcsData",
             {"origin": xy(0, 0), "radius": 1, "begAngle": 0, "endAngle": 1, "lineTypeId": {"guid": UNKNOWN}},
             error(ERR_NOTFOUND, "Line type not found.")),
            ("unknown fill", "CreateHatches", "hatchesData", {"coordinates": square(0, 0, 1), "fillId": {"guid": UNKNOWN}},
             error(ERR_NOTFOUND, "Fill not found.")),
            ("unknown building material", "CreateHatches", "hatchesData",
             {"coordinates": square(0, 0, 1), "buildingMaterialId": {"guid": SOLID_LINE}},
             error(ERR_NOTFOUND, "Building material not found.")),
            # An unknown line type index reaches the host, which refuses it.
            ("line type index the project lacks", "CreatePolylines", "polylinesData",
             {"coordinates": [xy(0, 0), xy(1, 0)], "lineTypeIndex": 99}, error(ERR_NOTFOUND, "Failed to create new PolyLine")),
        ]
        for what, command, member, item, expected in cases:
            with self.subTest(what):
                before = len(self.host.control("DumpProject")["project"]["elements"])
                entries = self.create(command, member, [item, {**item, **self.valid(command)}])
                self.assertEqual(entries[0], expected)
                self.assertIn("elementId", entries[1])
                self.assertEqual(len(self.host.control("DumpProject")["project"]["elements"]), before + 1)

    @staticmethod
    def valid(command):
        """Members that make the case's item a good one."""
        return {"CreateLineElements": {"lineTypeId": {"guid": SOLID_LINE}}, "CreateArcs": {"lineTypeId": {"guid": SOLID_LINE}},
                "CreateHatches": {"fillId": {"guid": BRICK_HATCH}, "buildingMaterialId": {"guid": BRICK}},
                "CreatePolylines": {"lineTypeIndex": 1}}[command]


class TextCreatorsTest(CreatorTestCase):
    def test_a_text_of_three_lines(self):
        text, = self.made("CreateTexts", "textsData", [
            {"coordinate": {"x": 1, "y": 2, "z": 7.5}, "text": "a\nb\nc", "height": 3.5, "pen": 4, "angle": 0.5,
             "justification": "Right"}])
        # z 7.5 lies between story 2 (6.2) and story 3 (9.2).
        self.assertEqual((text["floorInd"], text["loc"], text["size"], text["pen"], text["angle"], text["just"], text["nLine"]),
                         (2, xy(1, 2), 3.5, 4, 0.5, 2, 3))
        self.assertEqual((text["paragraphsInMemo"], text["nonBreaking"], text["width"]), (True, True, 0.0))
        paragraph, = text["memo"]["paragraphs"]
        self.assertEqual((paragraph["from"], paragraph["range"]), (0, 5))
        run, = paragraph["runs"]
        self.assertEqual((run["from"], run["range"], run["pen"], run["size"]), (0, 5, 4, 3.5))
        # Per line: the closing line feed's position less the previous one's, less one.
        self.assertEqual(paragraph["eolPositions"], [0, 1, 1])
        self.assertEqual(text["memo"]["text"], "a\nb\nc")

    def test_texts_edge_cases(self):
        empty, placed = self.made("CreateTexts", "textsData", [
            {"coordinate": {"x": 0, "y": 0, "z": 0}, "text": ""},
            {"coordinate": {"x": 0, "y": 0, "z": 7.5}, "text": "x", "floorIndex": 1}])
        self.assertEqual(empty["nLine"], 1)
        self.assertEqual(empty["memo"]["paragraphs"][0]["range"], 0)
        self.assertEqual(placed["floorInd"], 1)
        # A justification the schema does not list reaches the command only without the host's
        # check: it is left justification.
        with RunningHost("--no-input-check") as host:
            answer = host.execute("OmbravoVexal", "CreateTexts", {"textsData": [
                {"coordinate": {"x": 0, "y": 0, "z": 0}, "text": "x", "justification": "Middle"}]})
            guid = answer["elements"][0]["elementId"]["guid"]
            middle = next(e for e in host.control("DumpProject")["project"]["elements"] if e["guid"] == guid)
            self.assertEqual(middle["just"], 0)

    def test_labels(self):
        on_wall, free, with_leader = self.made("CreateLabels", "labelsData", [
            {"parentElementId": {"guid": SAMPLE_WALL}, "floorInd": 3, "text": "Wall"},
            {"begCoordinate": xy(1, 1), "midCoordinate": xy(2, 2), "text": "Free"},
            {"begCoordinate": xy(1, 1), "midCoordinate": xy(2, 2), "endCoordinate": xy(3, 2), "text": "Two\nlines"}])
        # A label of an element starts at the middle of its box and stands on its story.
        self.assertEqual((on_wall["parent"], on_wall["parentType"], on_wall["floorInd"]), (SAMPLE_WALL, 1, 0))
        self.assertEqual(on_wall["begC"]["x"], 12.0)
        self.assertEqual(on_wall["memo"]["text"], "Wall")
        self.assertTrue(free["autoLeaderPosition"])
        self.assertFalse(with_leader["autoLeaderPosition"])
        self.assertEqual((with_leader["midC"], with_leader["endC"], with_leader["textLines"]), (xy(2, 2), xy(3, 2), 2))
        self.assertEqual(with_leader["memo"]["paragraphs"][0]["eolPositions"], [2, 5])

    def test_a_symbol_label_takes_no_text(self):
        project = self.host.control("DumpProject")["project"]
        project["toolDefaults"] = [{"type": "Label", "floorInd": 0, "layer": 1, "labelClass": 1}]
        self.host.control("LoadProject", {"project": project})
        label, = self.made("CreateLabels", "labelsData", [{"begCoordinate": xy(0, 0), "text": "ignored"}])
        self.assertEqual(label["labelClass"], 1)
        self.assertNotIn("memo", label)

    def test_refusals(self):
        cases = [
            ("CreateTexts", "textsData", {"text": "x"}, "Missing 'coordinate' parameter"),
            ("CreateTexts", "textsData", {"coordinate": {"x": 0, "y": 0, "z": 0}}, "Missing 'text' parameter"),
            ("CreateLabels", "labelsData", {"parentElementId": {"guid": UNKNOWN}, "text": "x"}, "Invalid parent element GUID"),
            ("CreateLabels", "labelsData", {"text": "x"}, "Missing 'begCoordinate' parameter"),
            ("CreateLabels", "labelsData", {"begCoordinate": xy(0, 0)}, "Missing 'text' parameter for text label"),
        ]
        with RunningHost("--no-input-check") as host:
            for command, member, item, message in cases:
                with self.subTest(message):
                    self.assertEqual(host.execute("OmbravoVexal", command, {member: [item]}), {"elements": [error(ERR_BADPARS, message)]})


class SurfaceCreatorsTest(CreatorTestCase):
    def test_slab_memo_layout_with_a_hole(self):
        slab, = self.made("CreateSlabs", "slabsData", [
            {"level": 3.5, "floorIndex": 1, "thickness": 0.25, "referencePlaneLocation": "Bottom",
             "polygonCoordinates": square(0, 0, 4) + [xy(0, 0)],
             "holes": [{"polygonOutline": square(1, 1, 1), "polygonArcs": [{"begIndex": 0, "endIndex": 1, "arcAngle": 0.5}]}]}])
        # Level 3.5 with story 1 at 3.2: 0.3 above the story.
        self.assertEqual((slab["floorInd"], slab["thickness"], slab["referencePlaneLocation"]), (1, 0.25, 3))
        self.assertAlmostEqual(slab["level"], 0.3)
        memo = slab["memo"]
        self.assertEqual(memo["coords"], [[0, 0], [4, 0], [4, 4], [0, 4], [0, 0], [1, 1], [2, 1], [2, 2], [1, 2], [1, 1]])
        self.assertEqual(memo["ringEnds"], [5, 10])
        self.assertEqual(memo["arcs"], [{"begIndex": 6, "endIndex": 7, "arcAngle": 0.5}])
        self.assertEqual(memo["vertexIds"], [9, 1, 2, 3, 4, 1, 6, 7, 8, 9, 6])
        self.assertEqual(memo["edgeTrims"], [[0, 0.0]] * 10)
        side = [slab["sideMat"]["overridden"], slab["sideMat"]["attributeIndex"]]
        self.assertEqual(memo["sideMaterials"], [side] * 10)
        details = self.details(slab)
        self.assertEqual(len(details["holes"]), 1)

    def test_mesh_memo_layout_with_level_lines(self):
        mesh, = self.made("CreateMeshes", "meshesData", [
            {"floorIndex": 1, "level": 0.5, "skirtType": "SolidBodyWithSkirt", "skirtLevel": 2.0, "ridges": "AllSmooth",
             "showLines": True, "contourPen": 0, "levelPen": 6, "lineTypeIndex": 2,
             "polygonCoordinates": [{"x": 0, "y": 0, "z": 0}, {"x": 6, "y": 0, "z": 1}, {"x": 6, "y": 6, "z": 2},
                                    {"x": 0, "y": 6, "z": 1}],
             "sublines": [{"coordinates": [{"x": 1, "y": 1, "z": 0.5}, {"x": 5, "y": 1, "z": 0.7}, {"x": 5, "y": 5, "z": 1.5}]},
                          {"coordinates": []}]}])
        self.assertEqual((mesh["floorInd"], mesh["level"], mesh["skirt"], mesh["skirtLevel"], mesh["ridges"], mesh["showLines"]),
                         (1, 0.5, 1, 2.0, 1, 1))
        # A pen of 0 keeps the Mesh tool's.
        self.assertEqual((mesh["contPen"], mesh["levelPen"], mesh["ltypeInd"]), (0, 6, 2))
        memo = mesh["memo"]
        self.assertEqual(memo["coords"], [[0, 0], [6, 0], [6, 6], [0, 6], [0, 0]])
        self.assertEqual(memo["ringEnds"], [5])
        self.assertEqual(memo["z"], [0, 1, 2, 1, 0])
        self.assertEqual(memo["levelCoords"], [[1, 1, 0.5, 0], [5, 1, 0.7, 0], [5, 5, 1.5, 0]])
        self.assertEqual(memo["levelEnds"], [3])
        self.assertNotIn("vertexIds", memo)

    def test_zones(self):
        automatic, manual = self.made("CreateZones", "zonesData", [
            {"name": "Hall", "numberStr": "1" * 40, "geometry": {"referencePosition": xy(1, 2)}},
            {"name": "Room", "numberStr": "2", "categoryAttributeId": {"guid": COMMUNAL}, "stampAngle": 0.25,
             "fixedStampAngle": True, "floorIndex": 1, "geometry": {"polygonCoordinates": square(0, 0, 3) + [xy(0, 0)]}}])
        self.assertEqual((automatic["manual"], automatic["refPos"], automatic["pos"]), (False, xy(1, 2), xy(1, 2)))
        self.assertEqual(automatic["roomNoStr"], "1" * 31)
        self.assertEqual((manual["manual"], manual["catInd"], manual["pos"], manual["stampAngle"], manual["fixedStampAngle"]),
                         (True, 2, xy(0, 0), 0.25, True))
        self.assertEqual((manual["roomName"], manual["floorInd"]), ("Room", 1))
        self.assertEqual(manual["memo"]["coords"], [[0, 0], [3, 0], [3, 3], [0, 3], [0, 0]])

    def test_new_slabs_meshes_and_zones_have_bodies(self):
        # The sample project hides zones in 3D; here the 3D filter lets them through.
        project = self.host.control("DumpProject")["project"]
        project["hiddenIn3D"] = []
        self.host.control("LoadProject", {"project": project})
        slab, mesh, zone = (self.create(command, member, [item])[0]["elementId"] for command, member, item in [
            ("CreateSlabs", "slabsData", {"level": 0, "polygonCoordinates": square(100, 100, 2)}),
            ("CreateMeshes", "meshesData", {"polygonCoordinates": [{"x": 110, "y": 100, "z": 0}, {"x": 112, "y": 100, "z": 0},
                                                                    {"x": 112, "y": 102, "z": 1}]}),
            ("CreateZones", "zonesData", {"name": "Z", "numberStr": "9", "geometry": {"polygonCoordinates": square(120, 100, 2)}})])
        boxes = self.vexal("Get3DBoundingBoxes", {"elements": [{"elementId": slab}, {"elementId": mesh}, {"elementId": zone}]})
        boxes = boxes["boundingBoxes3D"]
        for box, x_min in zip(boxes, (100, 110, 120)):
            self.assertIn("boundingBox3D", box, box)
            self.assertAlmostEqual(box["boundingBox3D"]["xMin"], x_min)

    def test_new_slabs_meshes_and_zones_are_in_the_model_file(self):
        made = [self.create(command, member, [item])[0]["elementId"]["guid"] for command, member, item in [
            ("CreateSlabs", "slabsData", {"level": 0, "thickness": 0.5, "polygonCoordinates": square(100, 100, 2)}),
            ("CreateMeshes", "meshesData", {"polygonCoordinates": [{"x": 110, "y": 100, "z": 0}, {"x": 112, "y": 100, "z": 0},
                                                                    {"x": 112, "y": 102, "z": 1}]}),
            ("CreateZones", "zonesData", {"name": "New room", "numberStr": "9", "geometry": {"polygonCoordinates": square(120, 100, 2)}})]]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "model.bin")
            self.assertTrue(self.host.execute("Ombravo", "ExportModel", {"path": path})["success"])
            written = {e["guid"]: e for e in read_model_file(path).elements}
        for guid, ifc_class in zip(made, ("IfcSlab", "IfcGeographicElement", "IfcSpace")):
            self.assertEqual(written[guid]["ifcClass"], ifc_class)
            self.assertGreater(len(written[guid]["triangles"]), 0)
        # The slab's prism: two 2 x 2 faces and four 2 x 0.5 sides.
        self.assertAlmostEqual(sum(triangle_area(t) for t in written[made[0]]["triangles"]), 12.0, places=3)
        self.assertEqual(written[made[2]]["zone"], "New room")

    def test_a_slab_favourite_gives_what_the_item_leaves_out(self):
        project = self.host.control("DumpProject")["project"]
        project["favorites"] = [{"name": "Thick", "element": {"type": "Slab", "floorInd": 0, "layer": 1, "thickness": 0.6,
                                                              "buildingMaterial": 2, "referencePlaneLocation": 3}}]
        project["toolDefaults"] = [{"type": "Slab", "floorInd": 0, "layer": 1, "thickness": 0.3, "buildingMaterial": 1}]
        self.host.control("LoadProject", {"project": project})
        defaults = self.host.control("DumpProject")["project"].get("toolDefaults")
        from_favourite, thinner, plain = self.made("CreateSlabs", "slabsData", [
            {"favoriteName": "Thick", "level": 0, "polygonCoordinates": square(0, 0, 2)},
            {"favoriteName": "Thick", "level": 0, "thickness": 0.2, "polygonCoordinates": square(0, 0, 2)},
            {"level": 0, "polygonCoordinates": square(0, 0, 2)}])
        self.assertEqual((from_favourite["thickness"], from_favourite["buildingMaterial"], from_favourite["referencePlaneLocation"]),
                         (0.6, 2, 3))
        self.assertEqual((thinner["thickness"], thinner["buildingMaterial"]), (0.2, 2))
        self.assertEqual((plain["thickness"], plain["buildingMaterial"]), (0.3, 1))
        self.assertEqual(self.host.control("DumpProject")["project"].get("toolDefaults"), defaults)

    def test_refusals(self):
        two = [xy(0, 0), xy(1, 0)]
        cases = [
            ("CreateZones", "zonesData", {"numberStr": "1", "geometry": {"referencePosition": xy(0, 0)}},
             error(ERR_BADPARS, "Invalid or missing name parameter.")),
            ("CreateZones", "zonesData", {"name": "Z", "geometry": {"referencePosition": xy(0, 0)}},
             error(ERR_BADPARS, "Invalid or missing numberStr parameter.")),
            ("CreateZones", "zonesData", {"name": "Z", "numberStr": "1"}, error(ERR_BADPARS, "geometry parameter is missing.")),
            ("CreateZones", "zonesData", {"name": "Z", "numberStr": "1", "geometry": {"holes": []}},
             error(ERR_BADPARS, "polygonCoordinates parameter is missing in geometry.")),
            ("CreateZones", "zonesData", {"name": "Z", "numberStr": "1", "geometry": {"polygonCoordinates": two}},
             error(ERR_BADPARS, "'polygonCoordinates' must contain at least 3 coordinates.")),
            ("CreateZones", "zonesData", {"name": "Z", "numberStr": "1", "categoryAttributeId": {"guid": UNKNOWN},
                                          "geometry": {"referencePosition": xy(0, 0)}},
             error(ERR_NOTFOUND, "Zone category not found.")),
            ("CreateMeshes", "meshesData", {"polygonCoordinates": two},
             error(ERR_BADPARS, "'polygonCoordinates' must contain at least 3 coordinates.")),
            ("CreateSlabs", "slabsData", {"level": 0, "polygonCoordinates": two},
             error(ERR_BADPARS, "Invalid slab geometry: 'polygonOutline' must contain at least 3 coordinates.")),
            ("CreateSlabs", "slabsData", {"level": 0, "polygonCoordinates": square(0, 0, 2), "holes": [{"polygonOutline": two}]},
             error(ERR_BADPARS, "Invalid slab geometry: Every hole must contain at least 3 coordinates.")),
            ("CreateHatches", "hatchesData", {"coordinates": two}, error(ERR_BADPARS, "'coordinates' must contain at least 3 coordinates.")),
            ("CreateSplines", "splinesData", {"coordinates": two}, error(ERR_BADPARS, "'coordinates' must contain at least 3 coordinates.")),
            # Points on one line are no outline: the host refuses the element.
            ("CreateSlabs", "slabsData", {"level": 0, "polygonCoordinates": [xy(0, 0), xy(1, 0), xy(2, 0)]},
             error(ERR_IRREGULARPOLY, "Failed to create new Slab")),
        ]
        with RunningHost("--no-input-check") as host:
            for command, member, item, expected in cases:
                with self.subTest(command=command, expected=expected):
                    self.assertEqual(host.execute("OmbravoVexal", command, {member: [item]}), {"elements": [expected]})


if __name__ == "__main__":
    unittest.main()
