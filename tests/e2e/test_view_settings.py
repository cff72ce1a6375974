"""View settings, model view options, and the zoom and rotation of 2D windows over HTTP, read
back through "GetViewSettings", "GetView2DTransformations" and "Host.DumpProject"."""
import copy
import math
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, SampleHostTestCase, failed

ERR_INJECTED = -2130312000  # a code no host operation answers by itself
NULL_GUID = "00000000-0000-0000-0000-000000000000"
UNKNOWN_GUID = "12345678-1234-4234-8234-123456789ABC"

GROUND_VIEW = "59C05039-262F-5275-B000-865321F58033"  # saved zoom, renovation filter, rotated
ROOF_VIEW = "1DA5E1F5-2BB0-5413-B12D-B12417272B82"  # no saved zoom
SUN_STUDY_VIEW = "DCF7F390-DB00-5ED3-B063-C85E0EC99F00"
NORTH_VIEW = "AD84B1AD-1740-5AAF-BDAF-16340BA9C7DF"
PRESENTATION_VIEW = "7B9D1F3A-5C4E-4B8D-9E2F-1A3C5E7B9D46"  # a view without a saved view entry
SOLAR_FOLDER = "A3B71459-8B7D-59D1-98C5-FFB052ECEE73"
SOUTH_VIEW = "0C0C0C0C-0000-4000-8000-000000000001"  # added by the empty drawing fixture

FLOOR_PLAN_ID = "D5D16DD4-093F-4674-895D-410D634D8C7E"
FLOOR_PLAN_DATABASE = "5750B4ED-4551-537E-9273-0CF249E32E1F"
NORTH_DATABASE = "F1C7DA3F-7FFD-5756-9877-6F63E023F0D8"
SOUTH_DATABASE = "816C029C-BAE2-53DD-ADF3-17BEF48418A9"  # draws nothing of its own
PLANNED_FILTER = "1864C851-A2D7-5798-8070-2452C73774DD"
EXISTING_FILTER = "0D3A9821-51C4-5334-883D-0D2AF6C5090C"

ITEM_MISSING = "navigatorItemId is corrupt or missing"


def guid(value):
    return {"guid": value}


def item_ids(*guids):
    return [{"navigatorItemId": guid(g)} for g in guids]


def error(code, message):
    return {"error": {"code": code, "message": message}}


def box(x_min, y_min, x_max, y_max):
    return {"xMin": x_min, "yMin": y_min, "xMax": x_max, "yMax": y_max}


class ViewTestCase(SampleHostTestCase):
    def refuse(self, operation, code=ERR_INJECTED, skip=0, times=1):
        self.host.control("FailOperation", {"operation": operation, "code": code, "skip": skip, "times": times})

    def settings(self, *guids):
        return self.vexal("GetViewSettings", {"navigatorItemIds": item_ids(*guids)})["viewSettings"]

    def set_settings(self, item, settings):
        return self.vexal("SetViewSettings", {"navigatorItemIdsWithViewSettings": [
            {"navigatorItemId": guid(item), "viewSettings": settings}]})["executionResults"]

    def rotate(self, *items):
        return self.vexal("SetViewRotation", {"navigatorItemIdsWithRotation": [
            {"navigatorItemId": guid(item), "rotation": rotation} for item, rotation in items]})["executionResults"]

    def transformations(self, parameters=None):
        return self.vexal("GetView2DTransformations", parameters or {})

    def project(self):
        return self.host.control("DumpProject")["project"]

    def stored(self, item):
        """The view settings the project file keeps for the View Map item."""
        for view in self.project()["modelViews"]:
            if view["navigatorItemId"] == item:
                return view["viewSettings"]
        return None

    def load_with_empty_drawing_view(self):
        project = copy.deepcopy(self.sample)
        project["navigator"]["items"].append({"guid": SOUTH_VIEW, "name": "South Elevation", "id": "V-09",
                                              "type": "ElevationItem", "map": "PublicViewMap", "database": SOUTH_DATABASE})
        self.host.control("LoadProject", {"project": project})

    def assertBoxAlmostEqual(self, actual, expected):
        self.assertEqual(list(actual), ["xMin", "yMin", "xMax", "yMax"])
        for member in expected:
            self.assertAlmostEqual(actual[member], expected[member], places=9, msg=member)


class GetViewSettingsTest(ViewTestCase):
    def test_sample_views_answer_their_settings_in_order_and_items_their_errors(self):
        ground, roof, null, folder, unknown = self.settings(GROUND_VIEW, ROOF_VIEW, NULL_GUID, SOLAR_FOLDER, UNKNOWN_GUID)
        self.assertEqual(list(ground), ["modelViewOptions", "layerCombination", "dimensionStyle", "penSetName",
                                        "graphicOverrideCombination", "drawingScale", "saveZoom", "ignoreSavedZoom", "zoom",
                                        "rotation", "structureDisplay", "renovationFilterGuid", "d3styleName",
                                        "renderingSceneName", "usePhotoRendering"])
        self.assertEqual({k: v for k, v in ground.items() if k != "rotation"}, {
            "modelViewOptions": "Architectural Plan", "layerCombination": "Solar Study - Building",
            "dimensionStyle": "Plan Dimensions", "penSetName": "Model Pens",
            "graphicOverrideCombination": "Solar Access - Living Rooms", "drawingScale": 100, "saveZoom": True,
            "ignoreSavedZoom": False, "zoom": box(-2.0, -3.0, 26.0, 18.0), "structureDisplay": "EntireStructure",
            "renovationFilterGuid": PLANNED_FILTER, "d3styleName": "", "renderingSceneName": "", "usePhotoRendering": False})
        self.assertAlmostEqual(ground["rotation"], 0.25, places=12)
        # No saved zoom: no "zoom"; no renovation filter: no "renovationFilterGuid".
        self.assertNotIn("zoom", roof)
        self.assertNotIn("renovationFilterGuid", roof)
        self.assertEqual((roof["saveZoom"], roof["structureDisplay"], roof["rotation"]), (False, "CoreOnly", 0))
        self.assertEqual(null, error(ERR_BADPARS, ITEM_MISSING))
        not_a_view = "Failed to get view settings from the navigator item, probably it's not a view"
        self.assertEqual(folder, error(ERR_BADPARS, not_a_view))
        self.assertEqual(unknown, error(ERR_NOTFOUND, not_a_view))

    def test_a_refused_read_answers_the_hosts_code_for_that_item_only(self):
        self.refuse("HostNavigatorViewSettingsGet", skip=1)
        answers = self.settings(GROUND_VIEW, ROOF_VIEW, NORTH_VIEW)
        self.assertEqual(answers[1], error(ERR_INJECTED, "Failed to get view settings from the navigator item, probably it's not a view"))
        self.assertEqual((answers[0]["penSetName"], answers[2]["structureDisplay"]), ("Model Pens", "WithoutFinishes"))


class SetViewSettingsTest(ViewTestCase):
    def test_every_member_round_trips_through_the_view_and_the_project_file(self):
        # (request member and value, what GetViewSettings answers, what the project file keeps)
        cases = [
            ({"modelViewOptions": "Elevations"}, {"modelViewOptions": "Elevations"}, {"modelViewOptions": "Elevations"}),
            ({"layerCombination": "Solar Study - Site"}, {"layerCombination": "Solar Study - Site"}, {"layerCombination": "Solar Study - Site"}),
            ({"dimensionStyle": "Maße"}, {"dimensionStyle": "Maße"}, {"dimensionStyle": "Maße"}),
            ({"penSetName": "Layout Pens"}, {"penSetName": "Layout Pens"}, {"penSetName": "Layout Pens"}),
            ({"graphicOverrideCombination": "Überlagerung ✓"}, {"graphicOverrideCombination": "Überlagerung ✓"},
             {"graphicOverrideCombination": "Überlagerung ✓"}),
            ({"drawingScale": 50}, {"drawingScale": 50}, {"drawingScale": 50, "drawingScaleStored": True}),
            ({"ignoreSavedZoom": True}, {"ignoreSavedZoom": True}, {"ignoreSavedZoom": True}),
            ({"saveZoom": True}, {"saveZoom": True, "zoom": box(0, 0, 0, 0)}, {"saveZoom": True}),
            ({"zoom": box(-5.5, 1, 40, 30.25)}, {"saveZoom": True, "zoom": box(-5.5, 1, 40, 30.25)},
             {"saveZoom": True, "zoom": box(-5.5, 1, 40, 30.25)}),
            ({"structureDisplay": "WithoutFinishes"}, {"structureDisplay": "WithoutFinishes"},
             {"structureDisplay": 2, "structureDisplaySwitch": True}),
            ({"structureDisplay": "StructureOnly"}, {"structureDisplay": "StructureOnly"},
             {"structureDisplay": 3, "structureDisplaySwitch": True}),
            ({"renovationFilterGuid": EXISTING_FILTER.lower()}, {"renovationFilterGuid": EXISTING_FILTER},
             {"renovationFilter": EXISTING_FILTER}),
            ({"d3styleName": "Hidden Line"}, {"d3styleName": "Hidden Line"}, {"d3styleName": "Hidden Line"}),
            ({"renderingSceneName": "Dusk"}, {"renderingSceneName": "Dusk"}, {"renderingSceneName": "Dusk"}),
            ({"usePhotoRendering": True}, {"usePhotoRendering": True}, {"usePhotoRendering": True}),
        ]
        for request, answered, kept in cases:
            with self.subTest(request):
                self.host.control("LoadProject", {"project": self.sample})
                before = self.settings(ROOF_VIEW)[0]
                self.assertEqual(self.set_settings(ROOF_VIEW, request), [{"success": True}])
                after = self.settings(ROOF_VIEW)[0]
                self.assertEqual({k: after.get(k) for k in answered}, answered)
                # Nothing else changed.
                self.assertEqual({k: v for k, v in after.items() if k not in answered},
                                 {k: v for k, v in before.items() if k not in answered})
                stored = self.stored(ROOF_VIEW)
                self.assertEqual({k: stored.get(k) for k in kept}, kept)
                # The project file reads back to the same view.
                self.host.control("LoadProject", {"project": self.project()})
                self.assertEqual(self.settings(ROOF_VIEW)[0], after)

    def test_entire_structure_stores_zero_and_sets_the_switch(self):
        self.assertEqual(self.stored(SUN_STUDY_VIEW).get("structureDisplaySwitch"), False)
        self.assertEqual(self.set_settings(SUN_STUDY_VIEW, {"structureDisplay": "EntireStructure"}), [{"success": True}])
        stored = self.stored(SUN_STUDY_VIEW)
        self.assertEqual((stored["structureDisplay"], stored["structureDisplaySwitch"]), (0, True))
        self.assertEqual(self.settings(SUN_STUDY_VIEW)[0]["structureDisplay"], "EntireStructure")

    def test_a_rotation_of_zero_gives_the_identity_and_keeps_the_offset(self):
        self.assertEqual(self.set_settings(GROUND_VIEW, {"rotation": 0}), [{"success": True}])
        self.assertEqual(self.stored(GROUND_VIEW)["matrix"], [1, 0, 0, 4.0, 0, 1, 0, -1.5, 0, 0, 1, 0])
        self.assertEqual(self.settings(GROUND_VIEW)[0]["rotation"], 0)

    def test_a_view_without_a_saved_view_entry_gets_one(self):
        self.assertIsNone(self.stored(PRESENTATION_VIEW))
        self.assertEqual(self.set_settings(PRESENTATION_VIEW, {"penSetName": "Layout Pens", "drawingScale": 20}), [{"success": True}])
        views = {v["navigatorItemId"]: v for v in self.project()["modelViews"]}
        self.assertEqual(views[PRESENTATION_VIEW]["name"], "Ground Floor Presentation")
        answer = self.settings(PRESENTATION_VIEW)[0]
        self.assertEqual((answer["penSetName"], answer["drawingScale"]), ("Layout Pens", 20))

    def test_each_item_answers_its_result_and_a_failing_one_changes_nothing(self):
        answers = self.vexal("SetViewSettings", {"navigatorItemIdsWithViewSettings": [
            {"navigatorItemId": guid(NULL_GUID), "viewSettings": {"penSetName": "x"}},
            {"navigatorItemId": guid(UNKNOWN_GUID), "viewSettings": {"penSetName": "x"}},
            {"navigatorItemId": guid(SOLAR_FOLDER), "viewSettings": {"penSetName": "x"}},
            {"navigatorItemId": guid(ROOF_VIEW), "viewSettings": {"penSetName": "x", "renovationFilterGuid": UNKNOWN_GUID}},
            {"navigatorItemId": guid(NORTH_VIEW), "viewSettings": {"penSetName": "Shadow Study Pens"}},
        ]})["executionResults"]
        self.assertEqual(answers, [
            failed(ERR_BADPARS, ITEM_MISSING),
            failed(ERR_NOTFOUND, "Failed to get navigator item from guid"),
            failed(ERR_BADPARS, "Failed to get navigator view settings from the navigator item"),
            failed(ERR_BADPARS, "Failed to set navigator item view settings"),
            {"success": True},
        ])
        self.assertEqual(self.stored(ROOF_VIEW)["penSetName"], "Model Pens")
        self.assertEqual(self.stored(NORTH_VIEW)["penSetName"], "Shadow Study Pens")

    def test_host_refusals_answer_the_hosts_code_and_leave_the_view(self):
        cases = [("HostNavigatorItemGet", "Failed to get navigator item from guid"),
                 ("HostNavigatorViewSettingsGet", "Failed to get navigator view settings from the navigator item"),
                 ("HostNavigatorViewSettingsSet", "Failed to set navigator item view settings")]
        for operation, message in cases:
            with self.subTest(operation):
                self.refuse(operation)
                self.assertEqual(self.set_settings(ROOF_VIEW, {"penSetName": "Layout Pens"}), [failed(ERR_INJECTED, message)])
                self.assertEqual(self.stored(ROOF_VIEW)["penSetName"], "Model Pens")


class UncheckedSetViewSettingsTest(ViewTestCase):
    host_options = ("--no-input-check",)

    def test_missing_settings_and_an_absent_list(self):
        answers = self.vexal("SetViewSettings", {"navigatorItemIdsWithViewSettings": [
            {"navigatorItemId": guid(ROOF_VIEW)}, {"viewSettings": {"penSetName": "x"}}]})["executionResults"]
        self.assertEqual(answers, [failed(ERR_BADPARS, "viewSettings input is missing"), failed(ERR_BADPARS, ITEM_MISSING)])
        self.assertEqual(self.vexal("SetViewSettings", {}), {"executionResults": []})
        self.assertEqual(self.vexal("GetViewSettings", {}), {"viewSettings": []})

    def test_a_zoom_without_y_max_writes_what_came_before_but_not_the_save_flag(self):
        self.assertEqual(self.set_settings(ROOF_VIEW, {"zoom": {"xMin": 1, "yMin": 2, "xMax": 3}}), [{"success": True}])
        stored = self.stored(ROOF_VIEW)
        self.assertEqual((stored["zoom"], stored["saveZoom"]), (box(1, 2, 3, 0), False))
        # A GUID text that cannot be read changes no filter.
        self.assertEqual(self.set_settings(GROUND_VIEW, {"renovationFilterGuid": "not a guid"}), [{"success": True}])
        self.assertEqual(self.stored(GROUND_VIEW)["renovationFilter"], PLANNED_FILTER)


class ModelViewOptionsTest(ViewTestCase):
    def test_the_sets_by_name_and_an_unreadable_one_skipped(self):
        self.assertEqual(self.vexal("GetModelViewOptions"), {"modelViewOptions": [
            {"name": "Architectural Plan"}, {"name": "Elevations"}, {"name": "Structural Only"}]})
        self.refuse("HostModelViewOptionsGet", skip=1)
        self.assertEqual(self.vexal("GetModelViewOptions"), {"modelViewOptions": [{"name": "Architectural Plan"}, {"name": "Structural Only"}]})
        self.refuse("HostModelViewOptionsCountGet")
        self.assertEqual(self.vexal("GetModelViewOptions"), {"modelViewOptions": []})


class TransformationsTest(ViewTestCase):
    def load_with_window_zooms(self):
        c, s = math.cos(-0.5), math.sin(-0.5)
        project = copy.deepcopy(self.sample)
        project["windowZooms"] = [
            {"database": FLOOR_PLAN_DATABASE, "box": box(1, 2, 30, 20), "matrix": [c, -s, 0, 9, s, c, 0, 8, 0, 0, 1, 0]},
            {"database": NORTH_DATABASE, "box": box(-4, 0, 12, 9), "matrix": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0]},
        ]
        self.host.control("LoadProject", {"project": project})

    def assertZoom(self, entry, expected_box, rotation):
        self.assertEqual(list(entry), ["zoom", "rotation"])
        self.assertBoxAlmostEqual(entry["zoom"], expected_box)
        self.assertAlmostEqual(entry["rotation"], rotation, places=12)

    def test_without_input_the_current_window(self):
        self.load_with_window_zooms()
        [entry] = self.transformations()["transformations"]
        self.assertZoom(entry, box(1, 2, 30, 20), -0.5)
        self.refuse("HostWindowZoomGet")
        self.assertEqual(self.transformations(), {"transformations": []})

    def test_by_items_errors_come_first_then_one_entry_per_database(self):
        self.load_with_window_zooms()
        entries = self.transformations({"navigatorItemIds": item_ids(NORTH_VIEW, NULL_GUID, GROUND_VIEW, SOLAR_FOLDER, UNKNOWN_GUID, ROOF_VIEW),
                                        "databases": [{"databaseId": guid(SOUTH_DATABASE)}]})["transformations"]
        self.assertEqual(entries[:3], [error(ERR_BADPARS, ITEM_MISSING),
                                       error(ERR_NOTFOUND, "Navigator item has no associated database"),
                                       error(ERR_BADPARS, "Failed to get navigator item")])
        self.assertEqual(len(entries), 6)
        self.assertZoom(entries[3], box(-4, 0, 12, 9), 0)
        self.assertZoom(entries[4], box(1, 2, 30, 20), -0.5)
        self.assertZoom(entries[5], box(1, 2, 30, 20), -0.5)
        # The database current at the start is current again.
        self.assertEqual(self.project()["currentDatabase"], FLOOR_PLAN_DATABASE)

    def test_by_databases_and_an_empty_item_list(self):
        # The sample's elevation keeps a zoom of its own.
        [north] = self.transformations({"databases": [{"databaseId": guid(NORTH_DATABASE)}]})["transformations"]
        self.assertZoom(north, box(-6, -1, 30, 14), 0)
        self.load_with_window_zooms()
        entries = self.transformations({"databases": [{"databaseId": guid(NORTH_DATABASE)}, {"databaseId": guid(FLOOR_PLAN_ID)},
                                                      {"databaseId": guid(UNKNOWN_GUID)}]})["transformations"]
        self.assertZoom(entries[0], box(-4, 0, 12, 9), 0)
        self.assertZoom(entries[1], box(1, 2, 30, 20), -0.5)
        self.assertEqual(entries[2], error(ERR_NOTFOUND, "Failed to get database info"))
        self.assertEqual(self.transformations({"navigatorItemIds": [], "databases": [{"databaseId": guid(NORTH_DATABASE)}]}),
                         {"transformations": []})

    def test_host_refusals(self):
        # The item read answers its own code, not the host's.
        self.refuse("HostNavigatorItemGet")
        self.assertEqual(self.transformations({"navigatorItemIds": item_ids(GROUND_VIEW)}),
                         {"transformations": [error(ERR_BADPARS, "Failed to get navigator item")]})
        self.refuse("HostDatabaseInfoGet")
        self.assertEqual(self.transformations({"navigatorItemIds": item_ids(GROUND_VIEW)}),
                         {"transformations": [error(ERR_INJECTED, "Navigator item has no associated database")]})
        self.refuse("HostWindowZoomGet")
        self.assertEqual(self.transformations({"navigatorItemIds": item_ids(GROUND_VIEW)}),
                         {"transformations": [error(ERR_INJECTED, "Failed to execute command for this database.")]})
        # A switch the executor cannot make or undo answers for the whole request.
        for parameters, message in [({"navigatorItemIds": item_ids(GROUND_VIEW)}, "Failed to switch database."),
                                    ({"databases": [{"databaseId": guid(NORTH_DATABASE)}]},
                                     "Failed to retrieve the starting database or to switch back to it after execution.")]:
            with self.subTest(message):
                self.refuse("HostCurrentDatabaseGet")
                self.assertEqual(self.transformations(parameters), error(ERR_INJECTED, message))
        self.refuse("HostDatabaseMakeCurrent", skip=1)
        self.assertEqual(self.transformations({"navigatorItemIds": item_ids(NORTH_VIEW)}), error(ERR_INJECTED, "Failed to switch database."))


class SetViewRotationTest(ViewTestCase):
    def floor_plan_extent(self):
        """The floor plan's zoom while it has none of its own: the box round its elements."""
        [entry] = self.transformations()["transformations"]
        return entry["zoom"]

    def test_a_view_without_saved_zoom_saves_its_drawings_extent(self):
        extent = self.floor_plan_extent()
        self.assertLess(extent["xMin"], extent["xMax"])
        self.assertEqual(self.rotate((ROOF_VIEW, -2.5)), [{"success": True}])
        roof = self.settings(ROOF_VIEW)[0]
        self.assertEqual(roof["saveZoom"], True)
        self.assertBoxAlmostEqual(roof["zoom"], extent)
        self.assertAlmostEqual(roof["rotation"], -2.5, places=12)
        self.assertEqual(self.project()["currentDatabase"], FLOOR_PLAN_DATABASE)

    def test_an_empty_drawing_and_a_saved_zoom_keep_the_views_zoom(self):
        self.load_with_empty_drawing_view()
        self.assertEqual(self.rotate((SOUTH_VIEW, 1.0), (GROUND_VIEW, 0)), [{"success": True}, {"success": True}])
        south = self.stored(SOUTH_VIEW)
        self.assertEqual((south["saveZoom"], south["zoom"]), (False, box(0, 0, 0, 0)))
        self.assertAlmostEqual(self.settings(SOUTH_VIEW)[0]["rotation"], 1.0, places=12)
        ground = self.stored(GROUND_VIEW)
        self.assertEqual((ground["zoom"], ground["matrix"]), (box(-2.0, -3.0, 26.0, 18.0), [1, 0, 0, 4.0, 0, 1, 0, -1.5, 0, 0, 1, 0]))

    def test_each_item_answers_its_result(self):
        self.assertEqual(self.rotate((NULL_GUID, 1), (UNKNOWN_GUID, 1), (SOLAR_FOLDER, 1), (NORTH_VIEW, math.pi / 2)), [
            failed(ERR_BADPARS, ITEM_MISSING),
            failed(ERR_NOTFOUND, "Failed to get navigator item"),
            failed(ERR_BADPARS, "Failed to get navigator view"),
            {"success": True},
        ])
        self.assertAlmostEqual(self.settings(NORTH_VIEW)[0]["rotation"], math.pi / 2, places=12)

    def test_host_refusals(self):
        for operation, message in [("HostNavigatorViewSettingsGet", "Failed to get navigator view"),
                                   ("HostNavigatorViewSettingsSet", "Failed to change navigator view rotation")]:
            with self.subTest(operation):
                self.refuse(operation)
                self.assertEqual(self.rotate((ROOF_VIEW, 1)), [failed(ERR_INJECTED, message)])
                self.assertEqual(self.settings(ROOF_VIEW)[0]["rotation"], 0)
        # A failing step on the way to the extent rotates the view and leaves its zoom.
        for operation in ("HostCurrentDatabaseGet", "HostDatabaseMakeCurrent", "HostDatabaseExtentGet"):
            with self.subTest(operation):
                self.host.control("LoadProject", {"project": self.sample})
                self.refuse(operation)
                self.assertEqual(self.rotate((ROOF_VIEW, 1)), [{"success": True}])
                roof = self.settings(ROOF_VIEW)[0]
                self.assertEqual(roof["saveZoom"], False)
                self.assertAlmostEqual(roof["rotation"], 1, places=12)
                self.assertEqual(self.project()["currentDatabase"], FLOOR_PLAN_DATABASE)


class UncheckedRotationTest(ViewTestCase):
    host_options = ("--no-input-check",)

    def test_missing_rotation_and_an_absent_list(self):
        answers = self.vexal("SetViewRotation", {"navigatorItemIdsWithRotation": [
            {"navigatorItemId": guid(ROOF_VIEW)}, {"rotation": 1}]})["executionResults"]
        self.assertEqual(answers, [failed(ERR_BADPARS, "rotation is missing"), failed(ERR_BADPARS, ITEM_MISSING)])
        self.assertEqual(self.vexal("SetViewRotation", {}), {"executionResults": []})


class FitInWindowTest(ViewTestCase):
    def current_zoom(self):
        return self.transformations()["transformations"][0]["zoom"]

    def floor_plan_elements(self):
        return [e["guid"] for e in self.sample["elements"] if e.get("type") == "Wall" and "database" not in e][:2]

    def test_zooming_to_elements_shows_the_box_round_them(self):
        first, second = self.floor_plan_elements()
        extent = self.current_zoom()
        boxes = []
        for elements in ([first], [second], [first, second]):
            self.assertEqual(self.vexal("FitInWindow", {"elements": [{"elementId": guid(g)} for g in elements]}), {"success": True})
            boxes.append(self.current_zoom())
        self.assertEqual(boxes[2], {"xMin": min(boxes[0]["xMin"], boxes[1]["xMin"]), "yMin": min(boxes[0]["yMin"], boxes[1]["yMin"]),
                                    "xMax": max(boxes[0]["xMax"], boxes[1]["xMax"]), "yMax": max(boxes[0]["yMax"], boxes[1]["yMax"])})
        self.assertNotEqual(boxes[0], extent)
        self.assertTrue(extent["xMin"] <= boxes[2]["xMin"] and boxes[2]["xMax"] <= extent["xMax"])
        # The window's zoom is kept in the project file.
        [kept] = [z for z in self.project()["windowZooms"] if z["database"] == FLOOR_PLAN_DATABASE]
        self.assertEqual(kept["box"], boxes[2])

    def test_an_empty_list_and_no_list_fit_the_whole_drawing(self):
        first, _ = self.floor_plan_elements()
        extent = self.current_zoom()
        for parameters in ({"elements": []}, {}):
            with self.subTest(parameters):
                self.vexal("FitInWindow", {"elements": [{"elementId": guid(first)}]})
                self.assertNotEqual(self.current_zoom(), extent)
                self.assertEqual(self.vexal("FitInWindow", parameters), {"success": True})
                self.assertEqual(self.current_zoom(), extent)

    def test_refusals(self):
        first, _ = self.floor_plan_elements()
        self.assertEqual(self.vexal("FitInWindow", {"elements": [{"elementId": guid(UNKNOWN_GUID)}]}),
                         failed(ERR_BADPARS, "Failed to zoom to elements."))
        self.refuse("HostWindowZoomToElements")
        self.assertEqual(self.vexal("FitInWindow", {"elements": [{"elementId": guid(first)}]}),
                         failed(ERR_INJECTED, "Failed to zoom to elements."))
        self.refuse("HostWindowZoomSet")
        self.assertEqual(self.vexal("FitInWindow", {}), failed(ERR_INJECTED, "Failed to fit in window. There might be no project open."))


class UncheckedFitInWindowTest(ViewTestCase):
    host_options = ("--no-input-check",)

    def test_an_item_without_element_id_goes_as_the_null_identifier_which_the_host_refuses(self):
        first = [e["guid"] for e in self.sample["elements"] if e.get("type") == "Wall" and "database" not in e][0]
        self.assertEqual(self.vexal("FitInWindow", {"elements": [{"elementId": guid(first)}, {}]}),
                         failed(ERR_BADPARS, "Failed to zoom to elements."))


if __name__ == "__main__":
    unittest.main()
