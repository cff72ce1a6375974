"""The general element commands over HTTP on the sample project: lists and filters, selection,
deletion, locking and highlighting, moves and rotations, relations and hierarchy, groups and solid
links, read back through the commands themselves and through the host's project dump."""
import json
import math
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, SampleHostTestCase

NAMESPACE = "OmbravoVexal"
ERR_REFUSED = 0x81060123 - (1 << 32)  # any code a refusing host may answer
UNKNOWN = "0000AAAA-0000-0000-0000-000000000000"  # no element of the sample


def item(guid):
    return {"elementId": {"guid": guid}}


def items(guids):
    return [item(g) for g in guids]


def guids_of(answer_elements):
    return [e["elementId"]["guid"] for e in answer_elements]


class ElementCommandsOverHttpTest(SampleHostTestCase):
    def setUp(self):
        super().setUp()
        self.host.log("undo", clear=True)

    def tearDown(self):
        self.assertEqual(self.host.log("report", clear=True), [])

    # ---- helpers

    def load(self, project):
        self.host.control("LoadProject", {"project": project})

    def changed_sample(self, change):
        project = json.loads(json.dumps(self.sample))
        change(project)
        return project

    def run_command(self, name, parameters=None):
        return self.host.execute(NAMESPACE, name, parameters if parameters is not None else {})

    def dump(self):
        return self.host.control("DumpProject")["project"]

    @staticmethod
    def element(project, element_id):
        return next(e for e in project["elements"] if e.get("elementId") == element_id)

    def guid(self, element_id):
        return self.element(self.sample, element_id)["guid"]

    def part_guids(self, element_id, member):
        return [p["guid"] for p in self.element(self.sample, element_id)["memo"][member]]

    def database(self, name):
        return next(d["guid"] for d in self.sample["databases"] if d["name"] == name)

    def of_type(self, project, type_name):
        return [e["guid"] for e in project["elements"] if e["type"] == type_name and "database" not in e]

    def undo_titles(self):
        return [step["title"] for step in self.host.log("undo")]

    # ---- lists and filters

    def test_lists_by_type_all_elements_and_per_database(self):
        walls = self.run_command("GetElementsByType", {"elementType": "Wall"})
        self.assertEqual(guids_of(walls["elements"]), self.of_type(self.sample, "Wall"))
        self.assertNotIn("executionResultForDatabases", walls)

        everything = guids_of(self.run_command("GetAllElements")["elements"])
        self.assertIn(self.guid("OBJ-CW-HANDLE"), everything, "every type lists owned objects too")
        self.assertIn(self.part_guids("CW-0-1", "cWallPanels")[0], everything)
        self.assertNotIn(self.guid("SE-A-W-0-S"), everything, "section elements belong to their views")

        objects = guids_of(self.run_command("GetElementsByType", {"elementType": "Object"})["elements"])
        self.assertEqual(objects, [self.guid("OBJ-0-TABLE")], "an object owned by another element is left out")
        objects = guids_of(self.run_command("GetElementsByType", {"elementType": "Object", "filters": ["IncludeSubElemObjects"]})["elements"])
        self.assertEqual(objects, [self.guid("OBJ-0-TABLE"), self.guid("OBJ-CW-HANDLE")])

        # Section elements answer their model elements, so W-0-N comes twice from two views;
        # an unknown database fails alone and the command ends where it started.
        answer = self.run_command("GetElementsByType", {"elementType": "SectElem", "databases": [
            {"databaseId": {"guid": self.database("Section A-A")}}, {"databaseId": {"guid": self.database("North Elevation")}},
            {"databaseId": {"guid": UNKNOWN}}]})
        self.assertEqual(guids_of(answer["elements"]), [self.guid("W-0-S"), self.guid("W-0-N"), self.guid("SL-0"), self.guid("C-0-1"),
                                                        self.guid("W-0-N")])
        self.assertEqual(answer["executionResultForDatabases"], [
            {"success": True}, {"success": True},
            {"error": {"code": ERR_NOTFOUND, "message": "Failed to get database info"}, "success": False}])
        self.assertEqual(self.dump()["currentDatabase"], self.sample["currentDatabase"])

        answer = self.run_command("GetElementsByType", {"elementType": "Wall", "databases": []})
        self.assertNotIn("executionResultForDatabases", answer, "an empty list of databases is no list")
        self.assertEqual(self.run_command("GetElementsByType", {"elementType": "Unknown"}),
                         {"error": {"code": ERR_BADPARS, "message": "Invalid elementType 'Unknown'."}})

    def test_each_filter_keeps_what_passes(self):
        door, window, wall_1 = self.guid("D-0-ENTRY"), self.guid("WIN-0-S1"), self.guid("W-1-S")
        panel, handle = self.part_guids("CW-0-1", "cWallPanels")[0], self.guid("OBJ-CW-HANDLE")
        zone, layout_text = self.guid("Z-0.01"), next(e["guid"] for e in self.sample["elements"] if e["type"] == "Text")
        layout = next(e["database"] for e in self.sample["elements"] if e["type"] == "Text")
        hidden_openings = lambda p: next(l for l in p["attributes"]["layers"] if l["name"] == "Openings").update(hidden=True)
        locked_openings = lambda p: next(l for l in p["attributes"]["layers"] if l["name"] == "Openings").update(locked=True)

        def shared(p):
            p["teamwork"] = {"shared": True, "serverLocation": "teamwork://server/x", "localUserId": 1,
                             "users": [{"id": 1, "name": "Ana"}, {"id": 2, "name": "Ben"}],
                             "reservations": [{"element": door, "userId": 2}, {"element": window, "userId": 1}]}

        def demolished(p):
            self.element(p, "D-0-ENTRY")["renovationStatus"] = 3
            self.element(p, "WIN-0-S1")["renovationStatus"] = 2
            p["renovationFilterRules"] = [{"filter": p["activeRenovationFilter"], "existing": "Show", "new": "Override", "demolished": "Hide"}]

        def on_layout(p):
            p["currentDatabase"] = layout

        # (filter, project change, elements asked about, those that pass)
        cases = [
            ("IsEditable", locked_openings, [door, wall_1], [wall_1]),
            ("IsVisibleByLayer", hidden_openings, [door, wall_1], [wall_1]),
            ("OnActualFloor", None, [door, wall_1], [door]),
            ("IsVisibleIn3D", None, [door, zone], [door]),
            ("InMyWorkspace", shared, [door, window, wall_1], [window]),
            ("IsIndependent", None, [door, panel, handle], [door]),
            ("OnActualLayout", on_layout, [layout_text], [layout_text]),
            ("OnActualLayout", None, [door], []),
            ("InCroppedView", None, [door, zone], [door, zone]),
            ("HasAccessRight", shared, [door, window, wall_1], [window, wall_1]),
            ("IsVisibleByRenovation", demolished, [door, window, wall_1], [window, wall_1]),
            ("IsOverriddenByRenovation", demolished, [door, window, wall_1], [window]),
            ("IsVisibleByStructureDisplay", None, [door, zone], [door, zone]),
        ]
        for name, change, asked, passing in cases:
            with self.subTest(name):
                self.load(self.changed_sample(change) if change else self.sample)
                answer = self.run_command("FilterElements", {"elements": items(asked), "filters": [name]})
                self.assertEqual(guids_of(answer["elements"]), passing)
                listed = guids_of(self.run_command("GetAllElements", {"filters": [name]})["elements"])
                self.assertEqual([g for g in asked if g in listed], passing, "the listing applies the same filter")

        self.load(self.sample)
        both = self.run_command("FilterElements", {"elements": items([door, wall_1, UNKNOWN]), "filters": ["OnActualFloor", "IsEditable"]})
        self.assertEqual(guids_of(both["elements"]), [door], "every filter at once; an element the host does not know is dropped")
        self.assertEqual(self.run_command("FilterElements", {"elements": items([door]), "filters": ["IncludeSubElemObjects"]}),
                         {"error": {"code": ERR_BADPARS, "message": "Invalid or missing filters!"}})

    # ---- selection, deletion, locking, highlighting

    def test_selection_adds_before_it_removes(self):
        self.assertEqual(self.run_command("GetSelectedElements"), {"elements": []})
        a, b, c = self.guid("W-0-S"), self.guid("W-0-E"), self.guid("D-0-ENTRY")
        answer = self.run_command("ChangeSelectionOfElements", {"addElementsToSelection": items([a, b, c]),
                                                               "removeElementsFromSelection": items([b])})
        self.assertEqual(answer, {"executionResultsOfAddToSelection": [{"success": True}] * 3,
                                  "executionResultsOfRemoveFromSelection": [{"success": True}]})
        self.assertEqual(guids_of(self.run_command("GetSelectedElements")["elements"]), [a, c])

        # While groups are not suspended an element brings its outermost group along.
        self.run_command("ChangeSelectionOfElements", {"addElementsToSelection": items([self.guid("C-0-1")])})
        self.assertEqual(guids_of(self.run_command("GetSelectedElements")["elements"]),
                         [a, c, self.guid("C-0-1"), self.guid("C-0-2"), self.guid("B-0-3")])

    def test_deleted_elements_leave_the_lists_with_what_belongs_to_them(self):
        wall = self.guid("W-0-S")
        windows = [e["guid"] for e in self.sample["elements"] if e.get("owner") == wall]
        self.assertEqual(self.run_command("DeleteElements", {"elements": items([wall])}), {"success": True})
        self.assertEqual(self.undo_titles(), ["DeleteElementsCommand"])
        everything = set(guids_of(self.run_command("GetAllElements")["elements"]))
        self.assertFalse({wall, *windows} & everything, "its windows and door went with the wall")
        section = guids_of(self.run_command("GetElementsByType", {"elementType": "SectElem",
                                                                   "databases": [{"databaseId": {"guid": self.database("Section A-A")}}]})["elements"])
        self.assertNotIn(wall, section, "and so did its image in the section")
        zone = self.run_command("GetRelationsOfElements", {"elements": items([self.guid("Z-0.01")])})["relations"][0]
        self.assertNotIn(wall, [p["elementId"]["guid"] for p in zone["zoneRelations"]["wallParts"]])

        # One bad item makes the host refuse the whole list: nothing of it is deleted.
        other = self.guid("W-0-E")
        self.assertEqual(self.run_command("DeleteElements", {"elements": [item(other), item(UNKNOWN)]}),
                         {"error": {"code": ERR_NOTFOUND, "message": "Failed to delete elements."}, "success": False})
        self.assertIn(other, guids_of(self.run_command("GetElementsByType", {"elementType": "Wall"})["elements"]))

    def test_a_locked_element_is_no_longer_editable(self):
        door = self.guid("D-0-ENTRY")
        self.assertEqual(self.run_command("LockElements", {"elements": items([door])}), {"success": True})
        self.assertTrue(self.element(self.dump(), "D-0-ENTRY")["locked"])
        editable = self.run_command("FilterElements", {"elements": items([door, self.guid("W-0-S")]), "filters": ["IsEditable"]})
        self.assertEqual(guids_of(editable["elements"]), [self.guid("W-0-S")])
        self.assertEqual(self.run_command("DeleteElements", {"elements": items([door])})["success"], False, "a locked element stays")
        self.assertEqual(self.run_command("UnlockElements", {"elements": items([door])}), {"success": True})
        self.assertFalse(self.element(self.dump(), "D-0-ENTRY")["locked"])
        self.assertEqual(self.undo_titles(), ["LockElementsCommand", "DeleteElementsCommand", "UnlockElementsCommand"])

    def test_highlight_colours_as_the_host_recorded_them(self):
        a, b = self.guid("W-0-S"), self.guid("W-0-E")
        answer = self.run_command("HighlightElements", {"elements": items([a, b, a]), "highlightedColors": [[255, 0, 0, 255], [0, 51, 102, 128], [0, 0, 255, 255]],
                                                        "wireframe3D": True})
        self.assertEqual(answer, {"success": True})
        highlight = self.host.control("GetHighlight")
        self.assertEqual(highlight["elements"], [
            {"guid": a, "color": {"red": 1.0, "green": 0.0, "blue": 0.0, "alpha": 1.0}},
            {"guid": b, "color": {"red": 0.0, "green": 0.2, "blue": 0.4, "alpha": 128 / 255}}], "an element named twice keeps its first colour")
        self.assertEqual((highlight["wireframe3D"], highlight["nonHighlightedColor"], highlight["redrawCount"]), (True, None, 1))

        mismatch = self.run_command("HighlightElements", {"elements": items([a, b]), "highlightedColors": [[1, 2, 3, 4]]})
        self.assertEqual(mismatch, {"error": {"code": ERR_BADPARS, "message": "The size of 'elements' array and 'highlightedColors' array does not match."},
                                    "success": False})
        self.assertEqual(self.host.control("GetHighlight")["elements"], highlight["elements"], "a refused request changes no highlight")

        self.assertEqual(self.run_command("HighlightElements", {"elements": [], "highlightedColors": [[1, 2, 3, 4]], "wireframe3D": True}),
                         {"success": True})
        self.assertEqual(self.host.control("GetHighlight"), {"elements": [], "wireframe3D": None, "nonHighlightedColor": None, "redrawCount": 2})

    # ---- moves and rotations

    def test_a_wall_moved_rotated_and_copied(self):
        wall = self.guid("W-0-S")
        answer = self.run_command("MoveElements", {"elementsWithMoveVectors": [
            {"elementId": {"guid": wall}, "moveVector": {"x": 1.0, "y": -2.0, "z": 0.5}}]})
        self.assertEqual(answer, {"executionResults": [{"success": True}]})
        moved = self.element(self.dump(), "W-0-S")
        self.assertEqual((moved["begC"], moved["endC"], moved["bottomOffset"]), ({"x": 1.0, "y": -2.0}, {"x": 25.0, "y": -2.0}, 0.5))

        # A quarter turn about the wall's new begin point.
        answer = self.run_command("RotateElements", {"elementsWithRotations": [{"elementId": {"guid": wall}, "rotation": {
            "origin": {"x": 1.0, "y": -2.0}, "beginPoint": {"x": 2.0, "y": -2.0}, "endPoint": {"x": 1.0, "y": 5.0}}}]})
        self.assertEqual(answer, {"executionResults": [{"success": True}]})
        turned = self.element(self.dump(), "W-0-S")
        self.assertAlmostEqual(turned["endC"]["x"], 1.0)
        self.assertAlmostEqual(turned["endC"]["y"], 22.0)
        self.assertEqual(self.undo_titles(), ["Move Elements", "Rotate Elements"])

        # A copy: one more wall, with copies of its openings; the wall itself stays where it is.
        walls_before = self.of_type(self.dump(), "Wall")
        openings_before = len([e for e in self.dump()["elements"] if e["type"] in ("Window", "Door")])
        answer = self.run_command("MoveElements", {"elementsWithMoveVectors": [
            {"elementId": {"guid": wall}, "moveVector": {"x": 0.0, "y": 0.0, "z": 3.2}, "copy": True}]})
        self.assertEqual(answer, {"executionResults": [{"success": True}]})
        after = self.dump()
        walls_after = self.of_type(after, "Wall")
        self.assertEqual(len(walls_after), len(walls_before) + 1)
        copy = next(e for e in after["elements"] if e["guid"] == (set(walls_after) - set(walls_before)).pop())
        self.assertEqual(copy["bottomOffset"], turned["bottomOffset"] + 3.2)
        self.assertEqual(self.element(after, "W-0-S")["bottomOffset"], turned["bottomOffset"])
        copied_openings = [e for e in after["elements"] if e.get("owner") == copy["guid"]]
        self.assertEqual(len(copied_openings), 5)
        self.assertEqual(len([e for e in after["elements"] if e["type"] in ("Window", "Door")]), openings_before + 5)

    def test_drafting_elements_labels_markers_and_morphs_move_and_turn(self):
        # The points each kind places, as the project file keeps them.
        def line(r):
            return [r["begC"], r["endC"]]

        def memo(r):
            return [{"x": x, "y": y} for x, y in r["memo"]["coords"]]

        def morph(r):
            return [{"x": r["tranmat3"], "y": r["tranmat7"]}]

        kinds = {"LINE-DET": line, "PL-DET": memo, "ARC-DET": lambda r: [r["origC"]], "CIRC-DET": lambda r: [r["origC"]],
                 "SPL-DET": memo, "HS-DET": lambda r: [r["pos"]], "LBL-DET": lambda r: [r["begC"], r["midC"], r["endC"]],
                 "DTL-DET": lambda r: [r["pos"]] + memo(r), "WS-DET": lambda r: [r["pos"]] + memo(r), "MORPH-DET": morph}
        guids = {kind: self.guid(kind) for kind in kinds}
        before = self.dump()
        answer = self.run_command("MoveElements", {"elementsWithMoveVectors": [
            {"elementId": {"guid": g}, "moveVector": {"x": 1.0, "y": -2.0, "z": 0.5}} for g in guids.values()]})
        self.assertEqual(answer["executionResults"], [{"success": True}] * len(kinds))
        moved = self.dump()
        # A quarter turn about the origin: (x, y) goes to (-y, x).
        answer = self.run_command("RotateElements", {"elementsWithRotations": [{"elementId": {"guid": g}, "rotation": {
            "origin": {"x": 0.0, "y": 0.0}, "beginPoint": {"x": 1.0, "y": 0.0}, "endPoint": {"x": 0.0, "y": 1.0}}} for g in guids.values()]})
        self.assertEqual(answer["executionResults"], [{"success": True}] * len(kinds))
        turned = self.dump()
        for kind, points in kinds.items():
            with self.subTest(kind=kind):
                start = points(self.element(before, kind))
                self.assertGreater(len(start), 0)
                for p, q, r in zip(start, points(self.element(moved, kind)), points(self.element(turned, kind))):
                    self.assertAlmostEqual(q["x"], p["x"] + 1.0)
                    self.assertAlmostEqual(q["y"], p["y"] - 2.0)
                    self.assertAlmostEqual(r["x"], -q["y"])
                    self.assertAlmostEqual(r["y"], q["x"])
        # What stands in height rises with the move; what has a direction turns with the turn.
        self.assertAlmostEqual(self.element(moved, "HS-DET")["height"], self.element(before, "HS-DET")["height"] + 0.5)
        self.assertAlmostEqual(self.element(moved, "MORPH-DET")["tranmat11"], self.element(before, "MORPH-DET")["tranmat11"] + 0.5)
        arc_before, arc_after = self.element(before, "ARC-DET"), self.element(turned, "ARC-DET")
        for member in ("angle", "begAng", "endAng"):
            self.assertAlmostEqual(arc_after[member], arc_before[member] + math.pi / 2)
        self.assertAlmostEqual(self.element(turned, "DTL-DET")["angle"], self.element(before, "DTL-DET")["angle"] + math.pi / 2)
        m0, m1 = self.element(before, "MORPH-DET"), self.element(turned, "MORPH-DET")
        self.assertAlmostEqual(m1["tranmat0"], -m0["tranmat4"])
        self.assertAlmostEqual(m1["tranmat4"], m0["tranmat0"])
        box = self.run_command("Get3DBoundingBoxes", {"elements": items([guids["MORPH-DET"]])})["boundingBoxes3D"][0]["boundingBox3D"]
        # The 2 m box placed at y - 2 after the move stands on x = -(y - 2) after the turn, its body's y axis along -x.
        self.assertAlmostEqual(box["xMax"], -(m0["tranmat7"] - 2.0))
        self.assertAlmostEqual(box["xMin"], -(m0["tranmat7"] - 2.0) - 2.0)

    def test_moving_a_curtain_wall_takes_its_parts_along(self):
        answer = self.run_command("MoveElements", {"elementsWithMoveVectors": [
            {"elementId": {"guid": self.guid("CW-0-1")}, "moveVector": {"x": 0.0, "y": 1.0, "z": 0.0}},
            {"elementId": {"guid": UNKNOWN}, "moveVector": {"x": 0.0, "y": 1.0, "z": 0.0}},
            {"elementId": {"guid": self.part_guids("CW-0-1", "cWallPanels")[0]}, "moveVector": {"x": 0.0, "y": 1.0, "z": 0.0}}]})
        panel = self.part_guids("CW-0-1", "cWallPanels")[0]
        self.assertEqual(answer["executionResults"], [
            {"success": True},
            {"error": {"code": ERR_NOTFOUND, "message": f"Failed to move element with guid {UNKNOWN}!"}, "success": False},
            {"error": {"code": ERR_BADPARS, "message": f"Failed to move element with guid {panel}!"}, "success": False}])
        cw = self.element(self.dump(), "CW-0-1")
        self.assertEqual(cw["begC"], {"x": 12.15, "y": 9.0})
        self.assertEqual(cw["memo"]["cWallPanels"][0]["corner3"], {"x": 23.7, "y": 9.0, "z": 2.7})
        self.assertEqual(self.element(self.dump(), "OBJ-CW-HANDLE")["pos"], {"x": 18.0, "y": 9.0}, "the object it owns moves too")

    # ---- relations and hierarchy

    def test_relations_of_walls_zones_openings_and_roofs(self):
        s, e, w, party = (self.guid(n) for n in ("W-0-S", "W-0-E", "W-0-W", "W-0-PARTY"))
        answer = self.run_command("GetRelationsOfElements", {"elements": items([s, self.guid("W-1-S"), self.guid("D-0-ENTRY"),
                                                                                 self.guid("SL-0"), self.guid("RF-01")])})
        relations = answer["relations"]
        self.assertEqual(relations[0], {"wallConnections": {
            "connectedToBeginPoint": [{"elementId": {"guid": w}, "connectedWithBeginPoint": False}],
            "connectedToEndPoint": [{"elementId": {"guid": e}, "connectedWithBeginPoint": True}],
            "connectedWithReferenceLineToEndPoints": [],
            "connectedToReferenceLine": [{"elementId": {"guid": party}, "connectedWithBeginPoint": True}],
            "crossingReferenceLine": []}})
        self.assertEqual(relations[1], {"wallConnections": {k: [] for k in (
            "connectedToBeginPoint", "connectedToEndPoint", "connectedWithReferenceLineToEndPoints", "connectedToReferenceLine",
            "crossingReferenceLine")}})
        self.assertEqual(relations[2], {"openingRelations": {"fromRoom": {"guid": self.guid("Z-0.01")}}})
        self.assertEqual(relations[3]["error"]["message"], "Element type 'Slab' is not supported. Supported types: Wall, Beam, "
                                                           "BeamSegment, Zone, CurtainWallPanel, Skylight, Window, Door, Roof, Shell.")
        self.assertEqual(relations[4], {"roofOrShellRelations": {"connectedRooms": items([self.guid("Z-3.01"), self.guid("Z-3.02")])}})

        zone = self.run_command("GetRelationsOfElements", {"elements": items([self.guid("Z-0.02")])})["relations"][0]["zoneRelations"]
        self.assertEqual([g["elementType"] for g in zone["elementsGroupedByType"]], ["Wall", "CurtainWall", "Column"])
        self.assertEqual(zone["beamParts"], [{"elementId": {"guid": self.guid("B-0-2")}, "begDistance": 0.0, "endDistance": 11.4}])
        self.assertEqual(zone["curtainWallSegmentParts"], [{"elementId": {"guid": self.part_guids("CW-0-1", "cWallSegments")[0]},
                                                             "roomEdgeIndex": 3, "begDistance": 0.0, "endDistance": 11.55}])
        walls_only = self.run_command("GetRelationsOfElements", {"elements": items([self.guid("Z-0.02")]), "otherElementType": "Column"})
        self.assertEqual(walls_only["relations"][0]["zoneRelations"]["elementsGroupedByType"],
                         [{"elementType": "Column", "elements": items([self.guid("C-0-2")])}])

    def test_connected_and_sub_elements_of_the_curtain_wall_and_stair(self):
        cw, stair = self.guid("CW-0-1"), self.guid("ST-0-1")
        answer = self.run_command("GetConnectedElements", {"elements": items([cw, stair, self.guid("W-0-S")]),
                                                           "connectedElementType": "CurtainWallFrame"})
        self.assertEqual(answer["connectedElements"], [{"elements": items(self.part_guids("CW-0-1", "cWallFrames"))},
                                                       {"elements": []}, {"elements": []}])
        unknown = self.run_command("GetConnectedElements", {"elements": items([cw, "11111111-2222-3333-4444-555555555555"]),
                                                            "connectedElementType": "CurtainWallFrame"})
        self.assertEqual(unknown["error"]["code"], ERR_NOTFOUND, "an owner the host does not know fails the request")
        treads = self.run_command("GetConnectedElements", {"elements": items([stair]), "connectedElementType": "Tread"})
        self.assertEqual(treads, {"connectedElements": [{"elements": items(self.part_guids("ST-0-1", "stairTreads"))}]})

        answer = self.run_command("GetSubelementsOfHierarchicalElements", {"elements": items([cw, stair, self.guid("W-0-S")])})
        curtain_wall, stairs, wall = answer["subelements"]
        self.assertEqual(list(curtain_wall), ["cWallSegments", "cWallFrames", "cWallPanels", "cWallJunctions", "cWallAccessories"])
        self.assertEqual(curtain_wall["cWallFrames"], items(self.part_guids("CW-0-1", "cWallFrames")))
        self.assertEqual(stairs, {"stairRisers": items(self.part_guids("ST-0-1", "stairRisers")),
                                  "stairTreads": items(self.part_guids("ST-0-1", "stairTreads")),
                                  "stairStructures": items(self.part_guids("ST-0-1", "stairStructures"))})
        self.assertEqual(wall, {})

    def test_section_elements_with_their_owners(self):
        answer = self.run_command("GetSectionElements", {"databases": [{"databaseId": {"guid": self.database("North Elevation")}}]})
        self.assertEqual(answer, {"sectionElements": [{"sectionElementId": {"guid": self.guid("SE-N-W-0-N")},
                                                       "ownerElementId": {"guid": self.guid("W-0-N")}, "ownerElementType": "Wall"}],
                                  "executionResultForDatabases": [{"success": True}]})
        self.assertEqual(self.run_command("GetSectionElements"), {"sectionElements": []}, "the floor plan shows none")

    # ---- groups and solid links

    def test_groups_nested_two_deep(self):
        outer, inner = self.sample["groups"][1]["guid"], self.sample["groups"][0]["guid"]
        answer = self.run_command("GetElementsOfGroups", {"groups": [{"groupId": {"guid": outer}}, {"groupId": {"guid": inner}}]})
        self.assertEqual(answer, {"elementsOfGroups": [{"elements": [item(inner), item(self.guid("B-0-3"))]},
                                                       {"elements": items([self.guid("C-0-1"), self.guid("C-0-2")])}]})

        table, lamp, wall = self.guid("OBJ-0-TABLE"), self.guid("LMP-0-1"), self.guid("W-0-S")
        answer = self.run_command("CreateGroups", {"elementGroups": [
            {"elements": items([table, lamp])},
            {"elements": items([table, wall])}]})
        created = answer["groupGuids"][0]["groupId"]["guid"]
        self.assertEqual(answer["groupGuids"][1]["error"]["message"],
                         "Failed to create group. One or more elements are already part of an existing group.")
        nested = self.run_command("CreateGroups", {"elementGroups": [{"elements": [{"groupId": {"guid": created}}, item(wall)]}]})
        outer_new = nested["groupGuids"][0]["groupId"]["guid"]
        self.assertEqual(self.run_command("GetGroupsOfElements", {"elements": items([table, self.guid("D-0-ENTRY")])}),
                         {"groupGuids": [{"groupId": {"guid": created}},
                                         {"error": {"code": ERR_GENERAL, "message": "The element is not part of any group."}}]})
        self.assertEqual(self.run_command("GetElementsOfGroups", {"groups": [{"groupId": {"guid": outer_new}}]}),
                         {"elementsOfGroups": [{"elements": [item(created), item(wall)]}]})
        self.assertEqual(self.undo_titles(), ["Create Element Groups", "Create Element Groups"])

        self.assertEqual(self.run_command("GetSuspendGroupsMode"), {"suspendGroups": False})
        self.assertEqual(self.run_command("SetSuspendGroupsMode", {"suspendGroups": True}), {"executionResult": {"success": True}})
        self.assertEqual(self.run_command("GetSuspendGroupsMode"), {"suspendGroups": True})

    def test_solid_links_read_from_both_sides(self):
        wall, roof, slab = self.guid("W-3-S"), self.guid("RF-01"), self.guid("SL-3")
        answer = self.run_command("CreateSolidElementLinks", {"solidLinks": [
            {"targetId": {"guid": wall}, "operatorId": {"guid": roof}, "operation": "SubtractionUpwards",
             "linkFlags": {"inheritOperatorAttributes": True, "skipPolygonHoles": True}},
            {"targetId": {"guid": slab}, "operatorId": {"guid": roof}, "operation": "Subtraction"}]})
        self.assertEqual(answer, {"executionResults": [{"success": True}, {"success": True}]})
        self.assertEqual(self.undo_titles(), ["CreateSolidElementLinks"])
        links = self.run_command("GetSolidElementLinks", {"elements": items([wall, roof, self.guid("W-0-S")])})["solidLinks"]
        flags = {"inheritOperatorAttributes": True, "skipPolygonHoles": True}
        plain = {"inheritOperatorAttributes": False, "skipPolygonHoles": False}
        self.assertEqual(links[0], {"solidLinksWithTheGivenTarget": [{"operatorId": {"guid": roof}, "operation": "SubtractionUpwards", "linkFlags": flags}],
                                    "solidLinksWithTheGivenOperator": []})
        self.assertEqual(links[1], {"solidLinksWithTheGivenTarget": [], "solidLinksWithTheGivenOperator": [
            {"targetId": {"guid": wall}, "operation": "SubtractionUpwards", "linkFlags": flags},
            {"targetId": {"guid": slab}, "operation": "Subtraction", "linkFlags": plain}]})
        self.assertEqual(links[2], {"solidLinksWithTheGivenTarget": [], "solidLinksWithTheGivenOperator": []})

        answer = self.run_command("RemoveSolidElementLinks", {"solidLinks": [{"targetId": {"guid": wall}, "operatorId": {"guid": roof}}] * 2})
        self.assertEqual(answer["executionResults"], [{"success": True}, {"error": {"code": ERR_NOTFOUND, "message": "Failed to remove solid element link."},
                                                                          "success": False}])
        self.assertEqual(self.dump()["solidLinks"], [{"target": slab, "operator": roof, "operation": "SSUB", "flags": 0}])

    # ---- undo steps the host refuses

    def test_a_refused_undo_step_answers_the_refusal_for_every_item(self):
        wall, door = self.guid("W-0-S"), self.guid("D-0-ENTRY")

        def refuse_next_step():
            self.host.control("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_REFUSED})

        # The commands that answer one result for the whole list answer the host's code too.
        for command, verb in (("DeleteElements", "delete"), ("LockElements", "lock"), ("UnlockElements", "unlock")):
            with self.subTest(command=command):
                refuse_next_step()
                self.assertEqual(self.run_command(command, {"elements": items([wall])}),
                                 {"error": {"code": ERR_REFUSED, "message": f"Failed to {verb} elements."}, "success": False})
        project = self.dump()
        self.assertFalse(self.element(project, "W-0-S")["locked"])
        self.assertEqual(len(project["elements"]), len(self.sample["elements"]))

        refused = lambda verb, guid: {"error": {"code": ERR_REFUSED, "message": f"Failed to {verb} element with guid {guid}!"}, "success": False}
        refuse_next_step()
        self.assertEqual(self.run_command("MoveElements", {"elementsWithMoveVectors": [
            {"elementId": {"guid": wall}, "moveVector": {"x": 1, "y": 0, "z": 0}},
            {"elementId": {"guid": door}, "moveVector": {"x": 1, "y": 0, "z": 0}}]}),
            {"executionResults": [refused("move", wall), refused("move", door)]})
        refuse_next_step()
        rotation = {"origin": {"x": 0, "y": 0}, "beginPoint": {"x": 1, "y": 0}, "endPoint": {"x": 0, "y": 1}}
        self.assertEqual(self.run_command("RotateElements", {"elementsWithRotations": [{"elementId": {"guid": wall}, "rotation": rotation}]}),
                         {"executionResults": [refused("rotate", wall)]})
        refuse_next_step()
        self.assertEqual(self.run_command("CreateGroups", {"elementGroups": [{"elements": items([wall, door])}] * 2}),
                         {"groupGuids": [{"error": {"code": ERR_REFUSED, "message": "Failed to create group."}}] * 2})
        link = {"targetId": {"guid": wall}, "operatorId": {"guid": self.guid("RF-01")}}
        for name, message, extra in (("CreateSolidElementLinks", "Failed to create solid element link.", {"operation": "Addition"}),
                                     ("RemoveSolidElementLinks", "Failed to remove solid element link.", {})):
            refuse_next_step()
            self.assertEqual(self.run_command(name, {"solidLinks": [dict(link, **extra)]}),
                             {"executionResults": [{"error": {"code": ERR_REFUSED, "message": message}, "success": False}]})
        after = self.dump()
        self.assertEqual(self.element(after, "W-0-S")["begC"], {"x": 0, "y": 0}, "nothing of a refused step stays")
        self.assertEqual((after["groups"], after["solidLinks"]), (self.sample["groups"], []))
        self.assertEqual([(s["title"], s["result"]) for s in self.host.log("undo")], [])


if __name__ == "__main__":
    unittest.main()
