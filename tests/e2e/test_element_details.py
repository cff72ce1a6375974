"""Element details over HTTP on the sample project: every sample element type described by
GetDetailsOfElements, changes made with SetDetailsOfElements read back through the command and
through the host's project dump (fields outside the change untouched), and draw order."""
import json
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, SampleHostTestCase, failed

NAMESPACE = "OmbravoVexal"
UNKNOWN = "0000AAAA-0000-0000-0000-000000000000"
NULL_GUID = "00000000-0000-0000-0000-000000000000"


def item(guid):
    return {"elementId": {"guid": guid}}


def point(x, y, z):
    return {"x": x, "y": y, "z": z}


# A curtain wall of two segments along y = 20, 2 m high. The first segment's grid has two cells
# side by side (u 0..1 and 1..2); frames lie on every edge of them except the last upright,
# which is the second segment's corner frame. Three panels: the two cells, and one that fills no
# cell.
CW_GUID = "C0C0C0C0-0000-4000-8000-000000000001"
FRAMES = [f"C0C0C0C0-0000-4000-8000-0000000001{n:02d}" for n in range(7)]
PANELS = [f"C0C0C0C0-0000-4000-8000-0000000002{n:02d}" for n in range(3)]
SEGMENTS = [f"C0C0C0C0-0000-4000-8000-0000000003{n:02d}" for n in range(2)]
WIDE_CELL = 0x10000000020  # a grid item id beyond 32 bits


def frame(guid, segment, item, beg, end, beg_rel, end_rel, frame_type=3):
    return {"guid": guid, "begC": beg, "endC": end, "orientation": point(0, -1, 0), "panelConnectionHoleD": 0.02,
            "panelConnectionHoleW": 0.03, "a1": 0.05, "a2": 0.05, "b1": 0.1, "b2": 0.1, "segmentIndex": segment,
            "className": "Mullion", "frameType": frame_type, "gridItemId": item,
            "begRel": {"x": beg_rel[0], "y": beg_rel[1]}, "endRel": {"x": end_rel[0], "y": end_rel[1]}}


def curtain_wall_with_grid():
    y = 20.0
    return {
        "type": "CurtainWall", "guid": CW_GUID, "floorInd": 0, "layer": 1, "begC": {"x": 0.0, "y": y}, "endC": {"x": 4.0, "y": y},
        "height": 2.0, "elementId": "CW-GRID",
        "memo": {
            "cWallSegments": [
                {"guid": SEGMENTS[0], "begC": point(0, y, 0), "endC": point(2, y, 0), "extrusion": point(0, 0, 2),
                 "gridOrigin": point(0, y, 0), "gridAngle": 0.0, "segmentType": 1},
                {"guid": SEGMENTS[1], "begC": point(2, y, 0), "endC": point(4, y, 0), "extrusion": point(0, 0, 2),
                 "gridOrigin": point(2, y, 0), "gridAngle": 0.1, "segmentType": 2, "arcOrigin": point(3, 25, 0),
                 "isNegativeArc": True}],
            "cWallFrames": [
                frame(FRAMES[0], 0, 21, point(0, y, 0), point(0, y, 2), (0, 0), (0, 1)),
                frame(FRAMES[1], 0, 22, point(1, y, 0), point(1, y, 2), (0, 0), (0, 1), frame_type=1),
                frame(FRAMES[2], 0, 24, point(0, y, 0), point(1, y, 0), (0, 0), (0.5, 0)),
                frame(FRAMES[3], 0, 25, point(0, y, 2), point(1, y, 2), (0, 0), (0.5, 0)),
                frame(FRAMES[4], 0, 26, point(1, y, 0), point(2, y, 0), (0.5, 0), (1, 0)),
                frame(FRAMES[5], 0, 27, point(1, y, 2), point(2, y, 2), (0.5, 0), (1, 0)),
                frame(FRAMES[6], 1, 41, point(2, y, 0), point(2, y, 2), (0, 0), (0, 1), frame_type=2)],
            "cWallPanels": [
                {"guid": PANELS[0], "segmentIndex": 0, "edgesNumber": 4, "className": "Glass"},
                {"guid": PANELS[1], "segmentIndex": 0, "edgesNumber": 4, "className": "Glass"},
                {"guid": PANELS[2], "segmentIndex": 0, "edgesNumber": 4, "className": "Glass", "isHidden": True}],
            # Nodes [id, u, v]; lines [id, first node, second node]; an item is bounded by two lines
            # and lists the items along its two sides.
            "cWallSegmentGrids": [
                {"nodes": [[1, 0, 0], [2, 2, 0], [3, 0, 2], [4, 2, 2], [5, 1, 0], [6, 1, 2]],
                 "lines": [[11, 1, 3], [12, 5, 6], [13, 2, 4], [14, 1, 2], [15, 3, 4]],
                 "items": [{"id": 21, "lines": [11, 14]}, {"id": 22, "lines": [12, 14]}, {"id": 23, "lines": [13, 14]},
                           {"id": 24, "lines": [14, 11]}, {"id": 25, "lines": [15, 11]}, {"id": 26, "lines": [14, 11]},
                           {"id": 27, "lines": [15, 11]},
                           {"id": 31, "lines": [14, 11], "lists": [[24, 25], [21, 22]]},
                           {"id": WIDE_CELL, "lines": [14, 12], "lists": [[26, 27], [22, 23]]}]},
                {"nodes": [], "lines": [], "items": []}],
            "cWallPanelCells": [
                {"gridItems": [31], "outline": [[0, 0], [1, 0], [1, 2], [0, 2], [0, 0]]},
                {"gridItems": [WIDE_CELL], "outline": [[1, 0], [2, 0], [2, 2], [1, 2], [1, 0]]},
                {"gridItems": [], "outline": [[0, 0], [1, 0], [1, 2], [0, 0]]}]}}


class ElementDetailsTest(SampleHostTestCase):
    def setUp(self):
        super().setUp()
        self.host.log("report", clear=True)

    def tearDown(self):
        self.assertEqual(self.host.log("report", clear=True), [])

    def run_command(self, name, parameters):
        return self.host.execute(NAMESPACE, name, parameters)

    def guid(self, element_id):
        return next(e["guid"] for e in self.sample["elements"] if e.get("elementId") == element_id)

    def dumped(self, element_id):
        project = self.host.control("DumpProject")["project"]
        return next(e for e in project["elements"] if e.get("elementId") == element_id)

    def details(self, *element_ids):
        answer = self.run_command("GetDetailsOfElements", {"elements": [item(self.guid(i)) for i in element_ids]})
        return answer["detailsOfElements"]

    def set_details(self, *changes):
        answer = self.run_command("SetDetailsOfElements", {
            "elementsWithDetails": [{"elementId": {"guid": self.guid(i)}, "details": d} for i, d in changes]})
        return answer["executionResults"]

    # ---- reading

    def test_every_sample_type_is_described_by_its_own_writer(self):
        cases = {
            "W-DET-CURVED": ("Wall", {"geometryType": "Straight", "arcAngle": 0.6, "structureType": "Composite", "zCoordinate": 0.1,
                                      "begThickness": 0.25, "endThickness": 0.25, "referenceLineLocation": "Center"}),
            "W-DET-POLY": ("Wall", {"geometryType": "Polygonal", "begThickness": 0.0, "endThickness": 0.0}),
            "W-DET-TRAPEZ": ("Wall", {"geometryType": "Trapezoid", "begThickness": 0.3, "endThickness": 0.2}),
            "C-0-1": ("Column", {"coreAnchor": "Center", "height": 3.2, "width": 0.3, "depth": 0.3}),
            "D-0-ENTRY": ("Door", {"ownerElementType": "Wall", "width": 1.2, "height": 2.2}),
            "OBJ-0-TABLE": ("Object", {"dimensions": {"x": 1.0, "y": 1.0, "z": 0.75}}),  # its part's "ZZYZX"
            "LMP-0-1": ("Lamp", {"dimensions": {"x": 1.0, "y": 1.0, "z": 0.0}}),  # a part without "ZZYZX"
            "SL-0": ("Slab", {"thickness": 0.25, "referencePlaneLocation": "Top"}),
            "MESH-DET": ("Mesh", {"skirtType": "WithSkirt", "ridges": "AllSmooth", "showLines": True, "lineTypeIndex": 1}),
            "LBL-DET": ("Label", {"hasLeaderLine": True, "ownerElementType": "Wall"}),
            "Z-0.01": ("Zone", {"numberStr": "0.01", "isManual": False}),
            "HATCH-DET": ("Hatch", {"roomSpecial": 0, "showArea": True, "zCoordinate": 0.0}),
            "LINE-DET": ("Line", {"roomSeparator": True, "linePenIndex": 4, "zCoordinate": 0.0}),
            "PL-DET": ("PolyLine", {"arcs": [{"begIndex": 1, "endIndex": 2, "arcAngle": 0.3}]}),
            "ARC-DET": ("Arc", {"radius": 2.0, "begAngle": 0.0, "endAngle": 1.5}),
            "CIRC-DET": ("Circle", {"radius": 1.0}),
            "SPL-DET": ("Spline", {"closed": False, "linePenIndex": 3}),
            "HS-DET": ("Hotspot", {"position": {"x": -12.0, "y": -12.0}, "height": 0.5, "penIndex": 5}),
            "DTL-DET": ("Detail", {"detailIdStr": "D1", "isHorizontalMarker": True}),
            "WS-DET": ("Worksheet", {"detailIdStr": "W1"}),
            "MORPH-DET": ("Morph", {"origin": {"x": 20.0, "y": 20.0, "z": 0.0}, "displayOption": "Standard",
                                    "textureProjectionType": "Default"}),
        }
        answers = self.details(*cases)
        for (element_id, (type_name, expected)), answer in zip(cases.items(), answers):
            with self.subTest(element_id):
                self.assertEqual(list(answer)[:6], ["type", "floorIndex", "layerIndex", "drawIndex", "id", "details"])
                self.assertEqual(answer["type"], type_name)
                self.assertEqual(answer["id"], element_id)
                for member, value in expected.items():
                    self.assertEqual(answer["details"][member], value, member)
        self.assertNotIn("arcs", answers[list(cases).index("CIRC-DET")]["details"])

    def test_library_part_elements_name_their_part(self):
        table, door = (a["details"] for a in self.details("OBJ-0-TABLE", "D-0-ENTRY"))
        part = next(p for p in self.sample["libraryParts"] if p["name"] == "Dining Table")
        self.assertEqual(table["libPart"]["name"], "Dining Table")
        self.assertEqual(table["libPart"]["ownUnID"], {"guid": part["guid"]})
        self.assertNotEqual(door["libPart"]["name"], "")
        self.assertNotIn("ownerElementId", table, "a table of its own has no owner")
        changed = self.run_command("SetGDLParametersOfElements", {"elementsWithGDLParameters": [
            {"elementId": {"guid": self.guid("OBJ-0-TABLE")}, "gdlParameters": [{"name": "ZZYZX", "value": 0.9}]}]})
        self.assertEqual(changed, {"executionResults": [{"success": True}]})
        self.assertEqual(self.details("OBJ-0-TABLE")[0]["details"]["dimensions"]["z"], 0.9, "the height is the element's own parameter")

    def test_polygons_holes_and_level_lines_come_from_the_memo(self):
        hatch, mesh, spline, polyline = (a["details"] for a in self.details("HATCH-DET", "MESH-DET", "SPL-DET", "PL-DET"))
        self.assertEqual(len(hatch["coordinates"]), 5)
        self.assertEqual(hatch["arcs"], [{"begIndex": 1, "endIndex": 2, "arcAngle": 0.5}])
        self.assertEqual(hatch["holes"], [{"polygonOutline": [{"x": -8.0, "y": 2.0}, {"x": -6.0, "y": 2.0}, {"x": -6.0, "y": 4.0},
                                                              {"x": -8.0, "y": 2.0}]}])
        self.assertEqual(mesh["polygonCoordinates"][2], {"x": 6.0, "y": 6.0, "z": 1.0})
        self.assertEqual([len(s["coordinates"]) for s in mesh["sublines"]], [2, 3])
        self.assertEqual(mesh["sublines"][1]["coordinates"][2], {"x": 4.0, "y": 5.5, "z": 0.8})
        self.assertEqual(len(spline["coordinates"]), 4)
        self.assertEqual(polyline["coordinates"], [{"x": -10.0, "y": -5.0}, {"x": -7.0, "y": -5.0}, {"x": -4.0, "y": -6.0}])

    def test_the_morph_body_lists_its_vertices_faces_and_surfaces(self):
        morph = self.details("MORPH-DET")[0]["details"]
        body = morph["body"]
        self.assertEqual((body["bodyType"], body["edgeDefault"], body["isClosed"]), ("Solid", "HardVisible", True))
        self.assertEqual(len(body["vertices"]), 8)
        self.assertEqual(len(body["polygons"]), 6)
        self.assertEqual([("surfaceId" in p) for p in body["polygons"]], [False, True, False, False, False, False])
        self.assertNotIn("edgeOverrides", body, "every edge is hard and visible, as the default says")
        self.assertNotIn("wireEdges", body)

    def test_curtain_wall_parts_describe_their_grid_and_panels_their_frames(self):
        project = json.loads(json.dumps(self.sample))
        project["elements"].append(curtain_wall_with_grid())
        self.host.control("LoadProject", {"project": project})
        answers = self.run_command("GetDetailsOfElements", {"elements": [item(g) for g in SEGMENTS + [FRAMES[6]] + PANELS]})[
            "detailsOfElements"]
        straight, curved, corner, *panels = (a["details"] for a in answers)
        self.assertEqual(straight, {"begCoordinate": point(0, 20, 0), "endCoordinate": point(2, 20, 0),
                                    "extrusionVector": point(0, 0, 2), "gridOrigin": point(0, 20, 0), "gridAngle": 0.0})
        self.assertEqual((curved["arcOrigin"], curved["isNegativeArc"]), (point(3, 25, 0), True))
        self.assertEqual(corner, {"begCoordinate": point(2, 20, 0), "endCoordinate": point(2, 20, 2), "orientationVector": point(0, -1, 0),
                                  "panelConnectionHole": {"d": 0.02, "w": 0.03}, "frameContour": {"a1": 0.05, "a2": 0.05, "b1": 0.1, "b2": 0.1},
                                  "segmentIndex": 1, "className": "Mullion", "type": "Corner"})
        ids = lambda *numbers: [item(FRAMES[n]) for n in numbers]
        cases = [
            # every edge on a frame of its own segment, chained from the first frame found
            ("cell", [point(0, 20, 0), point(0, 20, 2), point(1, 20, 2), point(1, 20, 0), point(0, 20, 0)], ids(0, 3, 1, 2)),
            # the missing upright is the next segment's corner frame
            ("cell beside the corner", [point(1, 20, 0), point(1, 20, 2), point(2, 20, 2), point(2, 20, 0), point(1, 20, 0)],
             ids(1, 5, 6, 4)),
            ("no cell", [], []),
        ]
        for (name, outline, frames), panel in zip(cases, panels):
            with self.subTest(name):
                self.assertEqual(panel["polygonCoordinates"], outline)
                self.assertEqual(panel["frames"], frames)
                self.assertEqual((panel["segmentIndex"], panel["className"]), (0, "Glass"))
        self.assertTrue(panels[2]["isHidden"])

    def test_cut_fills_are_read_from_the_floor_plan_drawing(self):
        wall, trapezoid, hatch, line = self.details("W-0-S", "W-DET-TRAPEZ", "HATCH-DET", "LINE-DET")
        self.assertEqual(wall["floorPlanPolygons"], [{"coordinates": [
            {"x": 0.0, "y": 0.0}, {"x": 24.0, "y": 0.0}, {"x": 24.0, "y": 0.3}, {"x": 0.0, "y": 0.3}, {"x": 0.0, "y": 0.0}]}])
        self.assertAlmostEqual(trapezoid["floorPlanPolygons"][0]["coordinates"][2]["y"], 8.2)
        self.assertNotIn("floorPlanPolygons", hatch, "a drafting fill is no cut fill")
        self.assertNotIn("floorPlanPolygons", line)

    def test_unsupported_missing_and_unknown_elements_answer_in_place(self):
        roof = next(e["guid"] for e in self.sample["elements"] if e["type"] == "Roof")
        answer = self.run_command("GetDetailsOfElements", {"elements": [item(roof), item(UNKNOWN)]})["detailsOfElements"]
        self.assertEqual(answer[0]["details"], {"error": "Not yet supported element type"})
        self.assertEqual(answer[1], {"error": {"code": ERR_NOTFOUND, "message": "Failed to get the details of element"}})
        self.assertEqual(self.run_command("GetDetailsOfElements", {"elements": []}), {"detailsOfElements": []})

    # ---- writing

    def test_wall_changes_read_back_and_leave_the_rest_of_the_record_alone(self):
        before = self.dumped("W-DET-TRAPEZ")
        results = self.set_details(("W-DET-TRAPEZ", {"floorIndex": 1, "layerIndex": 3.7, "typeSpecificDetails": {
            "begCoordinate": {"x": 15, "y": 8}, "height": 2.5, "bottomOffset": 0.4, "begThickness": 0.35, "endThickness": 0.15}}))
        self.assertEqual(results, [{"success": True}])
        after = self.dumped("W-DET-TRAPEZ")
        changed = {"floorInd": 1, "layer": 3, "begC": {"x": 15.0, "y": 8.0}, "height": 2.5, "bottomOffset": 0.4, "thickness": 0.35,
                   "thickness1": 0.15}
        for member, value in changed.items():
            self.assertEqual(after[member], value, member)
        untouched = {k: v for k, v in before.items() if k not in changed and k != "modiStamp"}
        self.assertEqual({k: after[k] for k in untouched}, untouched)
        self.assertEqual(self.details("W-DET-TRAPEZ")[0]["details"]["bottomOffset"], 0.4)
        self.assertEqual(self.host.log("undo")[-1:], [{"title": "SetDetailsOfElementsCommand", "result": 0}])

    def test_thickness_of_a_straight_wall_is_not_changed(self):
        self.assertEqual(self.set_details(("W-DET-CURVED", {"typeSpecificDetails": {"begThickness": 0.9}})), [{"success": True}])
        self.assertEqual(self.dumped("W-DET-CURVED")["thickness"], 0.25)

    def test_drafting_elements_take_their_settings(self):
        line_type = next(a for a in self.sample["attributes"]["lineTypes"] if a["index"] == 3)
        results = self.set_details(
            ("LINE-DET", {"typeSpecificDetails": {"endCoordinate": {"x": -2, "y": -3}, "linePenIndex": 9,
                                                  "lineTypeId": {"guid": line_type["guid"]}, "roomSeparator": False}}),
            ("ARC-DET", {"typeSpecificDetails": {"radius": 3.0, "endAngle": 2.0}}),
            ("HS-DET", {"typeSpecificDetails": {"height": 1.5, "penIndex": 2}}),
            ("SPL-DET", {"typeSpecificDetails": {"linePenIndex": 6}}),
            ("Z-0.01", {"typeSpecificDetails": {"stampAngle": 0.5, "fixedStampAngle": True}}))
        self.assertEqual(results, [{"success": True}] * 5)
        line = self.dumped("LINE-DET")
        self.assertEqual((line["endC"], line["linePen"], line["lineColorOverridePen"], line["ltypeInd"], line["roomSeparator"]),
                         ({"x": -2.0, "y": -3.0}, 9, 0, 3, False))
        self.assertEqual((self.dumped("ARC-DET")["r"], self.dumped("ARC-DET")["endAng"]), (3.0, 2.0))
        self.assertEqual(self.dumped("HS-DET")["height"], 1.5)
        self.assertEqual(self.dumped("SPL-DET")["linePen"], 6)
        self.assertEqual(self.dumped("Z-0.01")["stampAngle"], 0.5)

    def test_a_drawing_on_its_layout_takes_a_clip_polygon_with_or_without_its_closing_point(self):
        drawing = next(e for e in self.sample["elements"] if e["type"] == "Drawing" and e.get("name") == "Shadows 15:00")
        project = json.loads(json.dumps(self.sample))
        project["currentDatabase"] = drawing["database"]  # the layout the drawing is placed on
        square = [{"x": 1.0, "y": 1.0}, {"x": 9.0, "y": 1.0}, {"x": 9.0, "y": 7.0}, {"x": 1.0, "y": 7.0}]
        for name, given in (("closed", square + square[:1]), ("open", square)):
            with self.subTest(name):
                self.host.control("LoadProject", {"project": project})
                answer = self.run_command("SetDetailsOfElements", {"elementsWithDetails": [
                    {"elementId": {"guid": drawing["guid"]}, "details": {"typeSpecificDetails": {"clipPolygon": given, "drawingScale": 50}}}]})
                self.assertEqual(answer, {"executionResults": [{"success": True}]})
                details = self.run_command("GetDetailsOfElements", {"elements": [item(drawing["guid"])]})["detailsOfElements"][0]["details"]
                self.assertEqual((details["isCutWithFrame"], details["drawingScale"]), (True, 50))
                self.assertEqual(details["clipPolygon"], square + square[:1])
                dumped = next(e for e in self.host.control("DumpProject")["project"]["elements"] if e["guid"] == drawing["guid"])
                self.assertEqual(dumped["memo"]["coords"], [[p["x"], p["y"]] for p in square + square[:1]])
                self.assertEqual(dumped["memo"]["ringEnds"], [5])
                self.assertEqual(dumped["memo"]["drawing"], drawing["memo"]["drawing"], "the drawing's content stays")
                self.assertEqual((dumped["name"], dumped["pos"]), (drawing["name"], drawing["pos"]))

        answer = self.run_command("SetDetailsOfElements", {"elementsWithDetails": [
            {"elementId": {"guid": drawing["guid"]}, "details": {"typeSpecificDetails": {"angle": 0.25, "drawingScale": 20}}}]})
        self.assertEqual(answer, {"executionResults": [{"success": True}]})
        details = self.run_command("GetDetailsOfElements", {"elements": [item(drawing["guid"])]})["detailsOfElements"][0]["details"]
        self.assertEqual((details["isCutWithFrame"], details["angle"]), (True, 0.25), "a change without a clip polygon keeps it")
        self.assertEqual(details["clipPolygon"], square + square[:1])

    def test_polylines_and_hatches_get_new_polygons(self):
        results = self.set_details(
            ("PL-DET", {"typeSpecificDetails": {"coordinates": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}, {"x": 2, "y": 2}],
                                                "arcs": [{"begIndex": 2, "endIndex": 3, "arcAngle": 0.2}]}}),
            ("HATCH-DET", {"typeSpecificDetails": {
                "coordinates": [{"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 4, "y": 4}, {"x": 0, "y": 4}],
                "arcs": [{"begIndex": 0, "endIndex": 1, "arcAngle": 0.1}],
                "holes": [{"polygonOutline": [{"x": 1, "y": 1}, {"x": 2, "y": 1}, {"x": 2, "y": 2}],
                           "polygonArcs": [{"begIndex": 1, "endIndex": 2, "arcAngle": -0.2}]}],
                "fillPenIndex": 8, "roomSpecial": 2}}))
        self.assertEqual(results, [{"success": True}] * 2)
        polyline, hatch = (a["details"] for a in self.details("PL-DET", "HATCH-DET"))
        self.assertEqual(len(polyline["coordinates"]), 4)
        self.assertEqual(polyline["arcs"], [{"begIndex": 2, "endIndex": 3, "arcAngle": 0.2}])
        self.assertEqual(len(hatch["coordinates"]), 5)
        self.assertEqual(hatch["arcs"], [{"begIndex": 0, "endIndex": 1, "arcAngle": 0.1}])
        self.assertEqual(len(hatch["holes"]), 1)
        self.assertEqual(hatch["holes"][0]["polygonArcs"], [{"begIndex": 1, "endIndex": 2, "arcAngle": -0.2}])
        self.assertEqual((hatch["fillPenIndex"], hatch["roomSpecial"]), (8, 2))
        self.assertEqual(self.dumped("HATCH-DET")["memo"]["ringEnds"], [5, 9])

    def test_an_arc_outside_its_contour_is_refused_before_anything_is_written(self):
        before = self.dumped("PL-DET")
        results = self.set_details(("PL-DET", {"floorIndex": 2, "typeSpecificDetails": {
            "coordinates": [{"x": 0, "y": 0}, {"x": 1, "y": 0}], "arcs": [{"begIndex": 1, "endIndex": 2, "arcAngle": 0.2}]}}))
        self.assertEqual(results, [failed(ERR_BADPARS, "An arc references a vertex index that is out of range.")])
        self.assertEqual(self.dumped("PL-DET"), before)

    def test_items_answer_in_input_order_and_fail_one_by_one(self):
        answer = self.run_command("SetDetailsOfElements", {"elementsWithDetails": [
            {"elementId": {"guid": self.guid("W-0-S")}, "details": {"layerIndex": 3}},
            {"elementId": {"guid": self.guid("D-0-ENTRY")}, "details": {"layerIndex": 1}},
            {"elementId": {"guid": UNKNOWN}, "details": {}},
            {"elementId": {"guid": self.guid("HS-DET")}, "details": {}}]})["executionResults"]
        self.assertEqual(answer, [{"success": True}, {"success": True}, failed(ERR_NOTFOUND, "Failed to find the element"),
                                  {"success": True}])
        self.assertEqual((self.dumped("W-0-S")["layer"], self.dumped("D-0-ENTRY")["layer"]), (3, 1))

    def test_draw_order_steps_read_back(self):
        results = self.set_details(("LINE-DET", {"drawIndex": 20}), ("HS-DET", {"drawIndex": 3}), ("HATCH-DET", {"drawIndex": 0}),
                                   ("D-0-ENTRY", {"drawIndex": 12}))
        self.assertEqual(results, [{"success": True}] * 4)
        line, hotspot, hatch, door, wall = self.details("LINE-DET", "HS-DET", "HATCH-DET", "D-0-ENTRY", "W-0-S")
        self.assertEqual(line["drawIndex"], 14, "20 is taken as 14")
        self.assertEqual(hotspot["drawIndex"], 3)
        self.assertEqual(hatch["drawIndex"], 6, "0 resets the order")
        self.assertEqual((door["drawIndex"], wall["drawIndex"]), (12, 12), "an opening is drawn with its wall")


if __name__ == "__main__":
    unittest.main()
