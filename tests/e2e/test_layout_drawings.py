"""The layout drawing commands over HTTP: GetDrawings and ArrangeDrawings on a layout made current
for the call (and the previous database made current again), and GetDrawingPrimitives reading
back what a Drawing draws."""
import json
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, RunningHost

ERR_REFUSED = -2130312999
ERR_LAYOUT_REFUSED = -2130313110  # 0x8106006A
ERR_NOT_A_DRAWING = -2130313103  # 0x81060071
LAYOUT_REFUSED = {"success": False, "error": {"message": "Archicad refused to make that layout current.", "code": ERR_LAYOUT_REFUSED}}


class LayoutFixture(unittest.TestCase):
    """A host with the sample project: layout A-101 holds three drawings and a title text, A-102 one
    drawing."""

    options = ()

    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost(*cls.options)
        cls.sample = cls.host.control("DumpProject")["project"]
        layouts = {d["referenceId"]: d["guid"] for d in cls.sample["databases"] if d["type"] == "Layout"}
        cls.a101, cls.a102 = layouts["A-101"], layouts["A-102"]
        cls.worksheet = next(d["guid"] for d in cls.sample["databases"] if d["type"] == "Worksheet")
        cls.drawings = {e["name"]: e["guid"] for e in cls.sample["elements"] if e["type"] == "Drawing"}
        cls.wall = next(e["guid"] for e in cls.sample["elements"] if e["type"] == "Wall")
        cls.title = next(e["guid"] for e in cls.sample["elements"] if e["type"] == "Text" and e.get("database") == cls.a101)

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def setUp(self):
        self.load(self.sample)

    def tearDown(self):
        self.assertEqual(self.host.log("report", clear=True), [], "every answer fits its response schema")

    def load(self, project):
        self.host.control("LoadProject", {"project": project})
        self.host.log("calls", clear=True)
        self.host.log("undo", clear=True)

    def run_command(self, name, parameters):
        return self.host.execute("Ombravo", name, parameters)

    def project(self):
        return self.host.control("DumpProject")["project"]

    def element(self, guid, project=None):
        return next(e for e in (project or self.project())["elements"] if e["guid"] == guid)

    def assert_current_is_the_floor_plan(self):
        self.assertEqual(self.project()["currentDatabase"], self.sample["currentDatabase"], "the starting database is current again")


class GetDrawingsTest(LayoutFixture):
    def test_a_layout_is_listed_with_placement_frame_and_content_and_the_database_put_back(self):
        answer = self.run_command("GetDrawings", {"layoutDatabaseId": {"guid": self.a101}})
        self.assertTrue(answer["success"])
        drawings = {d["name"]: d for d in answer["drawings"]}
        self.assertEqual(list(drawings), ["Shadows 09:00", "Shadows 15:00", "Sun path"])
        shadows = drawings["Shadows 09:00"]
        self.assertEqual(list(shadows), ["guid", "name", "pos", "anchor", "useOwnOrigoAsAnchor", "isCutWithFrame", "manualUpdate",
                                         "ratio", "drawingScale", "angle", "bounds", "frame", "contentBox"])
        self.assertEqual(shadows["guid"], self.drawings["Shadows 09:00"])
        self.assertEqual(shadows["pos"], {"x": 0.15, "y": 0.15})
        self.assertEqual((shadows["anchor"], shadows["ratio"], shadows["drawingScale"]), ("MM", 0.01, 100.0))
        self.assertEqual(shadows["frame"], {"xMin": 0.0, "yMin": 0.0, "xMax": 24.0, "yMax": 16.0})
        # The content, 0.5..23 by 2..15 about the middle (12, 8) of its bounds, at 1:100 around pos.
        for key, value in {"xMin": 0.035, "yMin": 0.09, "xMax": 0.26, "yMax": 0.22}.items():
            self.assertAlmostEqual(shadows["contentBox"][key], value)
        self.assertNotIn("frame", drawings["Shadows 15:00"], "a drawing without a clip polygon has no frame")
        self.assertEqual(drawings["Sun path"]["anchor"], "LB")
        self.assert_current_is_the_floor_plan()
        self.assertEqual(self.host.log("calls").count("HostDatabaseMakeCurrent"), 2)

    def test_without_a_layout_the_current_database_is_listed_and_nothing_switched(self):
        self.assertEqual(self.run_command("GetDrawings", {}), {"success": True, "drawings": []}, "the floor plan has no drawings")
        project = json.loads(json.dumps(self.sample))
        project["currentDatabase"] = self.a102
        self.load(project)
        answer = self.run_command("GetDrawings", {})
        self.assertEqual([d["name"] for d in answer["drawings"]], ["Site plan"])
        self.assertNotIn("HostDatabaseMakeCurrent", self.host.log("calls"))

    def test_a_database_that_is_no_layout_is_refused(self):
        for guid in (self.worksheet, "00000000-0000-0000-0000-000000000001", "not a guid"):
            with self.subTest(guid=guid):
                self.assertEqual(self.run_command("GetDrawings", {"layoutDatabaseId": {"guid": guid}}), LAYOUT_REFUSED)
                self.assert_current_is_the_floor_plan()

    def test_a_layout_without_guid_is_answered_by_the_commands_whose_schema_leaves_it_to_them(self):
        # Only GetDrawings' schema requires the guid inside; the other two answer its absence themselves.
        for name, parameters in (("ArrangeDrawings", {"drawings": [{"guid": self.wall, "x": 0, "y": 0}]}),
                                 ("GetDrawingPrimitives", {"drawing": self.wall})):
            with self.subTest(command=name):
                answer = self.run_command(name, {**parameters, "layoutDatabaseId": {}})
                self.assertEqual(answer, {"success": False, "error": {"message": "layoutDatabaseId needs a guid.", "code": ERR_BADPARS}})
        refused = self.host.command("API.ExecuteAddOnCommand", {
            "addOnCommandId": {"commandNamespace": "Ombravo", "commandName": "GetDrawings"},
            "addOnCommandParameters": {"layoutDatabaseId": {}}})
        self.assertFalse(refused["succeeded"])
        self.assertEqual(self.host.log("undo"), [])

    def test_host_refusals(self):
        self.host.control("FailOperation", {"operation": "HostCurrentDatabaseGet", "code": ERR_REFUSED})
        self.assertEqual(self.run_command("GetDrawings", {"layoutDatabaseId": {"guid": self.a101}}), LAYOUT_REFUSED)
        self.assertNotIn("HostDatabaseMakeCurrent", self.host.log("calls"), "nothing to put back")

        self.host.control("FailOperation", {"operation": "HostElementList", "code": ERR_REFUSED})
        self.assertEqual(self.run_command("GetDrawings", {"layoutDatabaseId": {"guid": self.a101}}), {"success": False, "error": {
            "message": "Failed to list the Drawings in the current database.", "code": ERR_REFUSED}})
        self.assert_current_is_the_floor_plan()

        self.host.control("FailOperation", {"operation": "HostElementGet", "code": ERR_REFUSED, "skip": 1})
        self.host.control("FailOperation", {"operation": "HostDrawingContentBoxGet", "code": ERR_REFUSED})
        drawings = self.run_command("GetDrawings", {"layoutDatabaseId": {"guid": self.a101}})["drawings"]
        self.assertEqual([d["name"] for d in drawings], ["Shadows 09:00", "Sun path"], "an unreadable drawing is left out")
        self.assertNotIn("contentBox", drawings[0], "a refused content box is left out")
        self.assertIn("contentBox", drawings[1])


class LayoutWithoutInputCheckTest(LayoutFixture):
    options = ("--no-input-check",)

    def test_a_layout_without_guid_is_refused_by_every_command(self):
        for name, parameters in (("GetDrawings", {}), ("ArrangeDrawings", {"drawings": [{"guid": self.wall}]}),
                                 ("GetDrawingPrimitives", {"drawing": self.wall})):
            with self.subTest(command=name):
                answer = self.run_command(name, {**parameters, "layoutDatabaseId": {"id": self.a101}})
                self.assertEqual(answer, {"success": False, "error": {"message": "layoutDatabaseId needs a guid.", "code": ERR_BADPARS}})
        self.assertEqual(self.host.log("undo"), [])

    def test_pens_that_do_not_all_read_as_integers_keep_every_polygon(self):
        answer = self.run_command("GetDrawingPrimitives", {"layoutDatabaseId": {"guid": self.a101},
                                                           "drawing": self.drawings["Shadows 09:00"], "pens": [3, "x"]})
        self.assertEqual(len(answer["polygons"]), 5)


class ArrangeDrawingsTest(LayoutFixture):
    def arrange(self, drawings, **options):
        return self.run_command("ArrangeDrawings", {"layoutDatabaseId": {"guid": self.a101}, "drawings": drawings, **options})

    def frame_of(self, element):
        return element["memo"]["coords"], element["memo"]["ringEnds"]

    def test_drawings_are_placed_squared_framed_and_set_and_a_text_is_a_failure(self):
        shadows, afternoon = self.drawings["Shadows 09:00"], self.drawings["Shadows 15:00"]
        answer = self.arrange([
            {"guid": shadows, "x": 0.2, "y": 0.3, "frame": {"xMin": 0, "yMin": 0, "xMax": 0.1, "yMax": 0.05}},
            {"guid": self.title, "x": 0, "y": 0},
            {"guid": afternoon, "x": 0.5, "y": 0.1, "transparentBackground": True, "penTableIndex": 3},
        ], frameRelativeToOrigin=True)
        self.assertEqual(answer, {"success": True, "arranged": 2, "failures": [{"guid": self.title, "code": ERR_NOT_A_DRAWING}]})
        project = self.project()
        first = self.element(shadows, project)
        self.assertEqual((first["pos"], first["anchorPoint"], first["useOwnOrigoAsAnchor"], first["angle"]),
                         ({"x": 0.2, "y": 0.3}, 4, False, 0.0))
        self.assertEqual((first["isCutWithFrame"], first["manualUpdate"]), (True, False))
        coords, ends = self.frame_of(first)
        self.assertEqual(([[round(x, 9), round(y, 9)] for x, y in coords], ends),
                         ([[0.2, 0.3], [0.3, 0.3], [0.3, 0.35], [0.2, 0.35], [0.2, 0.3]], [5]), "(0, 0, 0.1, 0.05) from (0.2, 0.3)")
        second = self.element(afternoon, project)
        self.assertEqual((second["pos"], second["isTransparentBk"], second["penTableUsageMode"], second["penTableIndex"]),
                         ({"x": 0.5, "y": 0.1}, True, 2, 3))
        self.assertEqual(second["isCutWithFrame"], False, "no frame and no fitFrame: the clip stays as it was")
        self.assertEqual(self.host.log("undo"), [{"title": "Arrange drawings", "result": 0}])
        self.assert_current_is_the_floor_plan()
        # Placed by its centre, the drawing's content is now centred on (0.2, 0.3).
        listed = self.run_command("GetDrawings", {"layoutDatabaseId": {"guid": self.a101}})["drawings"][0]["contentBox"]
        self.assertAlmostEqual((listed["xMin"] + listed["xMax"]) / 2, 0.2 + (11.75 - 12) * 0.01)

    def test_options_of_anchor_frame_and_update(self):
        guid = self.drawings["Shadows 09:00"]  # cut with a frame, updated by hand in the sample
        frame = {"xMin": 1, "yMin": 2, "xMax": 3, "yMax": 4}
        cases = [
            ({"anchor": "origin"}, {}, {"useOwnOrigoAsAnchor": True, "manualUpdate": False}),
            ({"anchor": "Origin"}, {}, {"useOwnOrigoAsAnchor": False}),
            ({"fitFrame": True}, {}, {"isCutWithFrame": False}),
            ({"fitFrame": True}, {"frame": frame}, {"isCutWithFrame": True, "coords": [[1, 2], [3, 2], [3, 4], [1, 4], [1, 2]]}),
            ({"autoUpdate": False}, {}, {"manualUpdate": True}),
        ]
        for options, item, expected in cases:
            with self.subTest(options=options, item=item):
                self.load(self.sample)
                self.assertEqual(self.arrange([{"guid": guid, "x": 0.1, "y": 0.1, **item}], **options)["arranged"], 1)
                drawing = self.element(guid)
                for key, value in expected.items():
                    self.assertEqual(drawing["memo"][key] if key == "coords" else drawing[key], value, key)

    def test_stacking_brings_drawings_to_the_front_in_order_but_leaves_those_already_there(self):
        shadows, afternoon, sun = self.drawings["Shadows 09:00"], self.drawings["Shadows 15:00"], self.drawings["Sun path"]
        answer = self.arrange([{"guid": g, "x": 0.1, "y": 0.1} for g in (afternoon, sun, shadows)], stack=True)
        self.assertEqual(answer, {"success": True, "arranged": 3, "failures": []})
        project = self.project()
        on_layout = [e for e in project["elements"] if e.get("database") == self.a101 and e["type"] == "Drawing"]
        self.assertEqual([(e["name"], e["drwIndex"]) for e in on_layout], [("Sun path", 14), ("Shadows 15:00", 15), ("Shadows 09:00", 15)],
                         "drawn in this order: the last listed lies on top, the one already at the front is left")
        self.assertEqual(self.host.log("calls").count("HostElementsToolApply"), 2)

        self.host.control("FailOperation", {"operation": "HostElementsToolApply", "code": ERR_REFUSED})
        answer = self.arrange([{"guid": shadows.lower(), "x": 0, "y": 0}], stack=False)
        self.assertEqual(answer["failures"], [], "no stacking asked")
        self.load(self.sample)
        self.host.control("FailOperation", {"operation": "HostElementsToolApply", "code": ERR_REFUSED})
        answer = self.arrange([{"guid": shadows.lower(), "x": 0, "y": 0}], stack=True)
        self.assertEqual(answer, {"success": True, "arranged": 1, "failures": [{"guid": shadows, "code": ERR_REFUSED, "step": "bringToFront"}]})

    def test_per_drawing_failures_do_not_stop_the_others(self):
        shadows, site = self.drawings["Shadows 09:00"], self.drawings["Site plan"]
        self.host.control("FailOperation", {"operation": "HostElementChange", "code": ERR_REFUSED})
        answer = self.arrange([{"guid": shadows, "x": 1, "y": 1}, {"guid": site.lower(), "x": 1, "y": 1},
                               {"guid": self.drawings["Sun path"], "x": 1, "y": 1}])
        self.assertEqual(answer, {"success": True, "arranged": 1, "failures": [
            {"guid": shadows, "code": ERR_REFUSED}, {"guid": site.lower(), "code": ERR_NOTFOUND}]},
            "a drawing of another layout is not in the database asked")
        self.assertEqual(self.element(self.drawings["Sun path"])["pos"], {"x": 1, "y": 1})

    def test_request_and_host_refusals_change_nothing(self):
        cases = [
            ({"drawings": []}, None, "drawings must name at least one Drawing.", ERR_BADPARS),
            ({"drawings": [{"guid": self.wall, "x": 0, "y": 0}], "layoutDatabaseId": {"guid": self.worksheet}}, None,
             LAYOUT_REFUSED["error"]["message"], ERR_LAYOUT_REFUSED),
            ({"drawings": [{"guid": self.drawings["Sun path"], "x": 0, "y": 0}], "layoutDatabaseId": {"guid": self.a101}},
             "HostUndoableCommandRun", "Failed to open an undo step for the drawings.", ERR_REFUSED),
        ]
        for parameters, operation, message, code in cases:
            with self.subTest(message=message):
                if operation:
                    self.host.control("FailOperation", {"operation": operation, "code": code})
                answer = self.run_command("ArrangeDrawings", parameters)
                self.assertEqual(answer, {"success": False, "error": {"message": message, "code": code}})
                self.assertEqual(self.project()["elements"], self.sample["elements"])
                self.assert_current_is_the_floor_plan()


class GetDrawingPrimitivesTest(LayoutFixture):
    def primitives(self, drawing="Shadows 09:00", **options):
        return self.run_command("GetDrawingPrimitives", {"layoutDatabaseId": {"guid": self.a101},
                                                         "drawing": self.drawings.get(drawing, drawing), **options})

    def test_every_polygon_in_drawing_order_with_its_hatch(self):
        answer = self.primitives()
        self.assertEqual(list(answer), ["success", "code", "counts", "polygonsSeen", "polygonsWithArcs", "truncated", "box", "polygons"])
        self.assertEqual((answer["success"], answer["code"], answer["polygonsSeen"], answer["polygonsWithArcs"], answer["truncated"]),
                         (True, 0, 5, 1, False))
        counts = answer["counts"]
        self.assertEqual(len(counts), 40)
        self.assertEqual({i: n for i, n in enumerate(counts) if n}, {2: 3, 7: 5, 10: 5, 11: 5}, "three pattern fills draw a line each")
        polygons = answer["polygons"]
        self.assertEqual([p["drawIndex"] for p in polygons], [1, 1, 2, 3, 3])
        footprint = polygons[2]
        self.assertEqual({k: v for k, v in footprint.items() if k not in ("xy",)}, {
            "pen": 1, "fillPen": 3, "solid": True, "drawIndex": 2, "layer": 9, "hatchPen": 3, "hatchBackgroundPen": 0, "hatchFill": 1,
            "ends": [5]})
        expected = [0.05, 0.09, 0.23, 0.09, 0.23, 0.19, 0.05, 0.19, 0.05, 0.09]  # (2, 2)-(20, 12) placed on the layout
        for got, want in zip(footprint["xy"], expected, strict=True):
            self.assertAlmostEqual(got, want)
        self.assertEqual(polygons[4]["arcs"], 1)
        self.assertNotIn("arcs", footprint)
        for key, value in {"xMin": 0.035, "yMin": 0.09, "xMax": 0.26, "yMax": 0.22}.items():
            self.assertAlmostEqual(answer["box"][key], value)
        self.assert_current_is_the_floor_plan()

    def test_limit_and_pen_filter(self):
        cases = [
            ({"limit": 1}, 1, True),
            ({"limit": -1}, 5, False),
            ({"limit": 5}, 5, False),
            ({"pens": []}, 5, False),
            ({"pens": [3]}, 1, False),            # the footprint's fill pen
            ({"pens": [5]}, 2, False),            # only the shadows' hatch draws in pen 5
            ({"pens": [2], "limit": 2}, 2, True),  # contour pen 2: both shadows and the courtyard
            ({"pens": [99]}, 0, False),
        ]
        for options, answered, truncated in cases:
            with self.subTest(options=options):
                answer = self.primitives(**options)
                self.assertEqual((len(answer["polygons"]), answer["truncated"], answer["polygonsSeen"]), (answered, truncated, 5))
                self.assertEqual("box" in answer, answered > 0)
        shadows = self.primitives(pens=[5])["polygons"]
        self.assertTrue(all(p["pen"] != 5 and p["fillPen"] != 5 and p["hatchPen"] == 5 for p in shadows))

    def test_a_polygon_of_two_coordinates_is_counted_but_not_answered(self):
        project = json.loads(json.dumps(self.sample))
        drawing = self.element(self.drawings["Shadows 15:00"], project)
        sliver = json.loads(json.dumps(drawing["memo"]["drawing"][0]))
        sliver["memo"] = {"coords": [[0, 0], [1, 0]], "ringEnds": [2]}
        drawing["memo"]["drawing"] = [sliver]
        self.load(project)
        answer = self.primitives("Shadows 15:00")
        self.assertEqual((answer["counts"][7], answer["polygonsSeen"], answer["polygons"], answer["truncated"]), (1, 1, [], False))
        self.assertNotIn("box", answer)

    def test_a_failing_decomposition_still_answers_what_it_gathered(self):
        self.host.control("FailOperation", {"operation": "HostElementPrimitivesDecompose", "code": ERR_REFUSED})
        answer = self.primitives()
        self.assertEqual((answer["success"], answer["code"], sum(answer["counts"]), answer["polygons"]), (True, ERR_REFUSED, 0, []))
        self.host.control("BreakPrimitiveStream", {"after": 4, "code": ERR_REFUSED})
        answer = self.primitives()
        self.assertEqual((answer["success"], answer["code"], sum(answer["counts"]), answer["polygonsSeen"]), (True, ERR_REFUSED, 4, 1))
        self.assertEqual(len(answer["polygons"]), 1)
        self.assert_current_is_the_floor_plan()

    def test_what_is_not_a_drawing_of_the_database_asked(self):
        cases = [
            ({"drawing": ""}, "drawing must be the Drawing element's guid.", ERR_BADPARS),
            ({"drawing": self.drawings["Site plan"], "layoutDatabaseId": {"guid": self.a101}}, "That Drawing is not in the database asked.", ERR_NOTFOUND),
            ({"drawing": self.drawings["Shadows 09:00"]}, "That Drawing is not in the database asked.", ERR_NOTFOUND),
            ({"drawing": self.wall}, "That element is not a Drawing.", ERR_NOT_A_DRAWING),
            ({"drawing": self.wall, "layoutDatabaseId": {"guid": self.worksheet}}, LAYOUT_REFUSED["error"]["message"], ERR_LAYOUT_REFUSED),
        ]
        for parameters, message, code in cases:
            with self.subTest(message=message, parameters=parameters):
                answer = self.run_command("GetDrawingPrimitives", parameters)
                self.assertEqual(answer, {"success": False, "error": {"message": message, "code": code}})
                self.assert_current_is_the_floor_plan()


if __name__ == "__main__":
    unittest.main()
