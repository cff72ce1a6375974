"""Creating elements in batches: the shared run of the creation commands (one undo step and one
notification batch per request, one answer entry per item in input order, favourites applied to
the tool's defaults and put back, the autotext flag off meanwhile) and each creator's fields,
read back through the project the host keeps."""
import copy
import json
import time
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, ERR_REFUSED, SampleHostTestCase
from test_element_notifications import Listener

ERR_BADELEMENTTYPE = -2130312311  # 0x81060389

EXTERNAL_WALLS = "5F0C1A20-0000-4000-8000-000000000003"
PARTY_WALLS = "5F0C1A20-0000-4000-8000-000000000004"
BUILDING_ELEMENTS = "5F0C1A20-0000-4000-8000-000000000001"
STATUS_CATEGORY = "7A000000-0000-4000-8000-000000000001"
NEW_STATUS = "7A000000-0000-4000-8000-000000000002"
FIRE_RATING = "7B000000-0000-4000-8000-000000000001"


def wall(x, **members):
    item = {"begCoordinate": {"x": x, "y": 20.0}, "endCoordinate": {"x": x + 4.0, "y": 20.0}, "height": 2.5, "thickness": 0.2}
    item.update(members)
    return item


def error(code, message):
    return {"error": {"code": code, "message": message}}


class CreationTestCase(SampleHostTestCase):
    def project(self):
        return self.host.control("DumpProject")["project"]

    def element(self, guid, project=None):
        project = project or self.project()
        return next(e for e in project["elements"] if e["guid"] == guid)

    def new_guids(self, answer):
        return [entry["elementId"]["guid"] for entry in answer["elements"] if "elementId" in entry]

    def load(self, change):
        project = copy.deepcopy(self.sample)
        change(project)
        self.host.control("LoadProject", {"project": project})
        return project


def wall_tool(**fields):
    """A Wall tool default (or favourite element) in the project file's form."""
    record = {"type": "Wall", "floorInd": 0, "layer": 1, "thickness": 0.3, "height": 3.0, "referenceLineLocation": 0,
              "modelElemStructureType": 0, "buildingMaterial": 1, "contPen": 1, "contLtype": 1}
    record.update(fields)
    return record


class FrameworkTest(CreationTestCase):
    def test_a_failing_middle_item_leaves_the_others_made_in_one_undo_step(self):
        self.host.log("undo", clear=True)
        answer = self.vexal("CreateWalls", {"wallsData": [
            wall(0.0), wall(10.0, endCoordinate={"x": 10.0005, "y": 20.0005}), wall(20.0)]})
        entries = answer["elements"]
        self.assertEqual(len(entries), 3)
        self.assertIn("elementId", entries[0])
        self.assertEqual(entries[1], error(ERR_BADPARS, "Zero-length wall: 'begCoordinate' and 'endCoordinate' are identical."))
        self.assertIn("elementId", entries[2])
        self.assertEqual(self.host.log("undo"), [{"title": "Create Wall", "result": 0}])
        project = self.project()
        first, third = (self.element(g, project) for g in self.new_guids(answer))
        self.assertEqual((first["begC"], first["endC"]), ({"x": 0.0, "y": 20.0}, {"x": 4.0, "y": 20.0}))
        self.assertEqual(third["begC"], {"x": 20.0, "y": 20.0})

    def test_empty_missing_and_non_object_items(self):
        self.host.log("undo", clear=True)
        self.assertEqual(self.vexal("CreateWalls", {"wallsData": []}), {"elements": []})
        self.assertEqual(self.host.log("undo"), [{"title": "Create Wall", "result": 0}])
        self.host.control("LoadProject", {"project": self.sample})
        # Items that are no objects get an entry each and the items after them are still made
        # (the host's own schema check is off to let them through).
        with self.subTest("non-object items"):
            from hostharness import RunningHost
            with RunningHost("--no-input-check") as host:
                answer = host.execute("OmbravoVexal", "CreateWalls", {"wallsData": [wall(0.0), 7, wall(10.0), "x"]})
                entries = answer["elements"]
                self.assertEqual(len(entries), 4)
                self.assertEqual(entries[1], error(ERR_BADPARS, "The item at index 1 of 'wallsData' is not an object."))
                self.assertEqual(entries[3], error(ERR_BADPARS, "The item at index 3 of 'wallsData' is not an object."))
                self.assertIn("elementId", entries[0])
                self.assertIn("elementId", entries[2])
                self.assertEqual(host.execute("OmbravoVexal", "CreateWalls", {}), {"elements": []})

    def test_a_refused_undo_step_answers_each_item(self):
        self.host.control("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_REFUSED})
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0), wall(10.0)]})
        self.assertEqual(answer, {"elements": [error(ERR_REFUSED, "Failed to create new Wall")] * 2})
        self.assertEqual(len(self.project()["elements"]), len(self.sample["elements"]))

    def test_the_host_refusing_a_creation_fails_that_item_only(self):
        self.host.control("FailOperation", {"operation": "HostElementCreate", "code": ERR_GENERAL, "skip": 1})
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0), wall(10.0), wall(20.0)]})
        self.assertEqual(answer["elements"][1], error(ERR_GENERAL, "Failed to create new Wall"))
        self.assertEqual(len(self.new_guids(answer)), 2)

    def test_the_autotext_flag_is_off_meanwhile_and_restored(self):
        for flag in (True, False):
            with self.subTest(flag=flag):
                self.load(lambda p: p.update(autoTextFlag=flag))
                self.host.log("calls", clear=True)
                # Every item failing still restores it.
                self.vexal("CreateWalls", {"wallsData": [wall(0.0, endCoordinate={"x": 0.0, "y": 20.0})]})
                self.assertEqual(self.project()["autoTextFlag"], flag)
                calls = [c for c in self.host.log("calls") if c.startswith("HostAutoTextFlag")]
                self.assertEqual(calls, ["HostAutoTextFlagGet", "HostAutoTextFlagSet", "HostAutoTextFlagSet"])

    def test_an_autotext_flag_that_cannot_be_read_is_left_alone(self):
        self.load(lambda p: p.update(autoTextFlag=True))
        self.host.log("calls", clear=True)
        self.host.control("FailOperation", {"operation": "HostAutoTextFlagGet", "code": ERR_GENERAL})
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0)]})
        self.assertEqual(len(self.new_guids(answer)), 1)
        self.assertEqual(self.project()["autoTextFlag"], True)
        self.assertEqual([c for c in self.host.log("calls") if c.startswith("HostAutoTextFlag")], ["HostAutoTextFlagGet"])

    def test_defaults_that_cannot_be_read_fail_each_item(self):
        self.host.control("FailOperation", {"operation": "HostElementDefaultsGet", "code": ERR_GENERAL, "skip": 1})
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0), wall(10.0)]})
        self.assertEqual(answer["elements"][0], error(ERR_GENERAL, "Failed to read the Wall defaults."))
        self.assertIn("elementId", answer["elements"][1])


class FavoriteTest(CreationTestCase):
    def setUp(self):
        super().setUp()

        def add(project):
            project["toolDefaults"] = [dict(wall_tool(contPen=2), classifications=[{"system": BUILDING_ELEMENTS, "item": PARTY_WALLS}])]
            project["favorites"] = [
                {"name": "F", "element": wall_tool(contPen=5, referenceLineLocation=2, offset=0.05),
                 "classifications": [{"system": BUILDING_ELEMENTS, "item": EXTERNAL_WALLS}],
                 "categoryValues": [{"category": STATUS_CATEGORY, "value": NEW_STATUS}],
                 "properties": [{"definition": FIRE_RATING, "value": "EI 60"}]},
                {"name": "G", "element": wall_tool(contPen=7, referenceLineLocation=3)},
                {"name": "Slab favourite", "element": {"type": "Slab", "floorInd": 0, "layer": 1, "thickness": 0.25}},
            ]
        self.project_before = self.load(add)
        self.defaults_before = self.project()["toolDefaults"]

    def classification_of(self, guid, project):
        entries = [e for e in project["classifications"]["elements"] if e["element"] == guid]
        return entries[0]["items"] if entries else []

    def test_favourites_apply_per_item_and_the_defaults_are_put_back_whole(self):
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0, favoriteName="F"), wall(10.0), wall(20.0, favoriteName="G"),
                                                          wall(30.0, favoriteName="")]})
        project = self.project()
        a, b, c, d = (self.element(g, project) for g in self.new_guids(answer))
        self.assertEqual([e["contPen"] for e in (a, b, c, d)], [5, 2, 7, 2])
        # A favourite's reference line and offset stay; without one, the plain values hold.
        self.assertEqual((a["referenceLineLocation"], a["offset"]), (2, 0.05))
        self.assertEqual((b["referenceLineLocation"], b["offset"]), (1, 0.0))
        self.assertEqual(c["referenceLineLocation"], 3)
        # B is made from the defaults as they were: the user's classification, not F's.
        self.assertEqual(self.classification_of(a["guid"], project), [EXTERNAL_WALLS])
        self.assertEqual(self.classification_of(b["guid"], project), [PARTY_WALLS])
        self.assertEqual(self.classification_of(c["guid"], project), [PARTY_WALLS])
        self.assertEqual(project["toolDefaults"], self.defaults_before)

    def test_each_favourite_starts_from_the_users_defaults(self):
        # A with F, then C with G right after it: G sets no classification, so C has the user's,
        # not F's.
        self.host.log("calls", clear=True)
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0, favoriteName="F"), wall(10.0, favoriteName="G")]})
        project = self.project()
        a, c = (self.element(g, project) for g in self.new_guids(answer))
        self.assertEqual([e["contPen"] for e in (a, c)], [5, 7])
        self.assertEqual(self.classification_of(a["guid"], project), [EXTERNAL_WALLS])
        self.assertEqual(self.classification_of(c["guid"], project), [PARTY_WALLS])
        self.assertEqual(project["toolDefaults"], self.defaults_before)
        # Between reading F and reading G the defaults take F and are put back whole.
        calls = self.host.log("calls")
        reads = [i for i, c in enumerate(calls) if c == "HostFavoriteGet"]
        self.assertEqual(len(reads), 2)
        self.assertEqual(calls[reads[0]:reads[1]].count("HostElementDefaultsChange"), 2)

    def test_defaults_that_cannot_be_saved_apply_no_favourite(self):
        # Any of the reads that save the defaults: the tool's record (the second read of the
        # request), its classifications or its category values.
        reads = [("HostElementDefaultsGet", 1), ("HostDefaultsClassificationsGet", 0), ("HostDefaultsCategoryValuesGet", 0)]
        for operation, skip in reads:
            with self.subTest(operation=operation):
                self.host.control("LoadProject", {"project": self.project_before})
                self.host.control("FailOperation", {"operation": operation, "code": ERR_REFUSED, "skip": skip})
                answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0, favoriteName="F"), wall(10.0)]})
                self.assertEqual(answer["elements"][0], error(ERR_REFUSED, "Failed to create new Wall"))
                project = self.project()
                plain = self.element(self.new_guids(answer)[0], project)
                self.assertEqual(plain["contPen"], 2)
                self.assertEqual(self.classification_of(plain["guid"], project), [PARTY_WALLS])
                self.assertEqual(project["toolDefaults"], self.defaults_before)

    def test_a_favourite_brings_its_memo(self):
        segment = {"modelElemStructureType": 0, "buildingMaterial": 2, "profileAttr": 0, "nominalWidth": 0.6, "nominalHeight": 0.7,
                   "isWidthAndHeightLinked": False, "circleBased": False}
        beam = {"type": "Beam", "floorInd": 0, "layer": 1, "anchorPoint": 1, "memo": {"beamSegments": [segment]}}
        project = copy.deepcopy(self.project_before)
        project["favorites"].append({"name": "Deep beam", "element": beam})
        self.host.control("LoadProject", {"project": project})
        item = {"begCoordinate": {"x": 0, "y": 0}, "endCoordinate": {"x": 5, "y": 0}, "zCoordinate": 3.0}
        answer = self.vexal("CreateBeams", {"beamsData": [dict(item, favoriteName="Deep beam"), item, dict(item, favoriteName="Deep beam",
                                                                                                         height=0.9)]})
        project = self.project()
        deep, plain, deeper = (self.element(g, project) for g in self.new_guids(answer))
        sections = [(e["anchorPoint"], e["memo"]["beamSegments"][0]["nominalWidth"], e["memo"]["beamSegments"][0]["nominalHeight"],
                     e["memo"]["beamSegments"][0]["buildingMaterial"]) for e in (deep, plain, deeper)]
        self.assertEqual(sections, [(1, 0.6, 0.7, 2), (4, 0.3, 0.5, 1), (1, 0.6, 0.9, 2)])

    def test_a_request_ending_on_a_favourite_puts_the_defaults_back(self):
        self.host.log("report", clear=True)
        self.vexal("CreateWalls", {"wallsData": [wall(0.0), wall(10.0, favoriteName="F")]})
        self.assertEqual(self.project()["toolDefaults"], self.defaults_before)
        self.assertEqual(self.host.log("report"), [])

    def test_the_project_file_refuses_malformed_favourites_and_tool_settings(self):
        good = {"name": "X", "element": wall_tool()}
        cases = [
            ({"favorites": [good, dict(good)]}, "Favorite 2 repeats the name of an earlier one."),
            ({"favorites": [{"name": "X"}]}, "Favorite 1 is not an object with a \"name\" text and an \"element\"."),
            ({"favorites": [dict(good, classifications=[{"system": "nope"}])]}, "Favorite 1 has a classification"),
            ({"toolDefaults": [dict(wall_tool(), properties=[{"definition": FIRE_RATING, "value": 3}])]}, "Tool default 1 has a property"),
            ({"autoTextFlag": 1}, "The project's \"autoTextFlag\" is not a boolean."),
        ]
        for change, message in cases:
            with self.subTest(message=message):
                project = copy.deepcopy(self.sample)
                project.update(change)
                answer = self.host.command("Host.LoadProject", {"project": project})
                self.assertFalse(answer["succeeded"])
                self.assertIn(message, answer["error"]["message"])

    def test_an_unknown_favourite_or_one_of_another_tool_fails_its_item(self):
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0, favoriteName="Slab favourite"), wall(10.0, favoriteName="Nope"),
                                                          wall(20.0)]})
        self.assertEqual(answer["elements"][:2], [
            error(ERR_BADELEMENTTYPE, "Failed to apply favoriteName 'Slab favourite' to the Wall defaults."),
            error(ERR_NOTFOUND, "Failed to apply favoriteName 'Nope' to the Wall defaults.")])
        self.assertEqual(self.element(self.new_guids(answer)[0])["contPen"], 2)
        self.assertEqual(self.project()["toolDefaults"], self.defaults_before)

    def test_a_failed_restore_is_reported(self):
        self.host.log("report", clear=True)
        # The first change applies the favourite, the second would put the defaults back.
        self.host.control("FailOperation", {"operation": "HostElementDefaultsChange", "code": ERR_GENERAL, "skip": 1})
        self.vexal("CreateWalls", {"wallsData": [wall(0.0, favoriteName="F")]})
        report = self.host.log("report")
        self.assertEqual(len(report), 1)
        self.assertIn("Wall tool's defaults", report[0])
        self.assertIn(str(ERR_GENERAL), report[0])


class NotificationTest(CreationTestCase):
    def test_one_request_holds_the_new_elements_of_a_batch_in_answer_order(self):
        listener = Listener()
        self.addCleanup(listener.close)
        self.assertEqual(self.vexal("SetElementNotificationClient", {"host": "127.0.0.1", "port": listener.port}), {"success": True})
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0), wall(5.0, endCoordinate={"x": 5.0, "y": 20.0}), wall(10.0),
                                                          wall(20.0)]})
        listener.wait_for(1)
        time.sleep(0.2)
        self.assertEqual(len(listener.requests), 1)
        body = json.loads(listener.requests[0]["body"])
        self.assertEqual(body, {"newElements": [{"elementId": {"guid": g}, "elementType": "Wall"} for g in self.new_guids(answer)]})
        self.vexal("RemoveElementNotificationClient", {"host": "127.0.0.1", "port": listener.port})


CONCRETE = "CB00DD7B-82FD-5AEE-B216-CBAEBCEF33ED"  # building material 1
BRICK_FACADE = "B087D0DC-7368-5E59-9287-2935945DC1B2"  # building material 2
COLUMN_PROFILE = "D0F1E2C3-0000-5A00-8B00-000000000002"  # profile 2
WALL_COMPOSITE = "C3E1A2B4-1A11-5B01-8F22-0A1B2C3D4E01"  # composite 1
DASHED = "DBE22B79-9AAA-5018-A806-F44FE48C48B9"  # line type 2
BRICK_SURFACE = "740ADDE2-F22B-592B-AAD4-AC50DD763F89"  # surface 2
UNKNOWN = "0BADF00D-0000-4000-8000-000000000000"


def ref(guid):
    return {"guid": guid}


class WallTest(CreationTestCase):
    def test_story_and_bottom_from_floor_index_or_elevation(self):
        answer = self.vexal("CreateWalls", {"wallsData": [
            wall(0.0, floorIndex=2, zCoordinate=0.5), wall(10.0, zCoordinate=6.7), wall(20.0, referenceLineLocation="CoreInside",
                                                                                   offset=0.1, arcAngle=0.5)]})
        project = self.project()
        a, b, c = (self.element(g, project) for g in self.new_guids(answer))
        self.assertEqual((a["floorInd"], a["bottomOffset"]), (2, 0.5))
        self.assertEqual(b["floorInd"], 2)
        self.assertAlmostEqual(b["bottomOffset"], 0.5)
        self.assertEqual((c["referenceLineLocation"], c["offset"], c["angle"]), (5, 0.1, 0.5))
        self.assertEqual((a["height"], a["thickness"], a["wallType"], a["relativeTopStory"], a["modelElemStructureType"]),
                         (2.5, 0.2, 0, 0, 0))

    def test_a_given_height_unlinks_a_favourites_top(self):
        def add(project):
            project["favorites"] = [{"name": "Linked", "element": wall_tool(height=3.0, relativeTopStory=1)}]
        project = self.load(add)
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0, favoriteName="Linked", height=2.0)]})
        given = self.element(self.new_guids(answer)[0])
        self.assertEqual((given["height"], given["relativeTopStory"]), (2.0, 0))
        box = self.vexal("Get3DBoundingBoxes", {"elements": [{"elementId": {"guid": given["guid"]}}]})["boundingBoxes3D"][0]
        self.assertAlmostEqual(box["boundingBox3D"]["zMax"] - box["boundingBox3D"]["zMin"], 2.0)
        # The input schema asks for a height; past it, an item without one keeps the favourite's.
        from hostharness import RunningHost
        with RunningHost("--no-input-check") as host:
            host.control("LoadProject", {"project": project})
            without_height = wall(10.0, favoriteName="Linked")
            del without_height["height"]
            guid = host.execute("OmbravoVexal", "CreateWalls", {"wallsData": [without_height]})["elements"][0]["elementId"]["guid"]
            linked = next(e for e in host.control("DumpProject")["project"]["elements"] if e["guid"] == guid)
            self.assertEqual((linked["height"], linked["relativeTopStory"]), (3.0, 1))

    def test_structures_and_refusals(self):
        answer = self.vexal("CreateWalls", {"wallsData": [
            wall(0.0, structureType="Composite", compositeId=ref(WALL_COMPOSITE)),
            wall(10.0, compositeId=ref(WALL_COMPOSITE), profileId=ref(COLUMN_PROFILE)),
            wall(20.0, endCoordinate={"x": 20.0, "y": 20.001}),
        ]})
        entries = answer["elements"]
        first = self.element(entries[0]["elementId"]["guid"])
        self.assertEqual((first["modelElemStructureType"], first["composite"]), (1, 1))
        self.assertEqual(entries[1]["error"]["code"], ERR_BADPARS)
        self.assertIn("elementId", entries[2], "0.001 apart on one axis is no zero-length wall")

    def test_the_host_refuses_a_wall_without_height(self):
        from hostharness import RunningHost
        with RunningHost("--no-input-check") as host:
            item = wall(0.0)
            del item["height"]
            answer = host.execute("OmbravoVexal", "CreateWalls", {"wallsData": [item, wall(10.0, referenceLineLocation="Middle")]})
            self.assertEqual(answer["elements"][0], error(ERR_BADPARS, "Failed to create new Wall"))
            guid = answer["elements"][1]["elementId"]["guid"]
            made = next(e for e in host.control("DumpProject")["project"]["elements"] if e["guid"] == guid)
            self.assertEqual(made["referenceLineLocation"], 1)

    def test_new_walls_are_in_the_model_file(self):
        import os
        import tempfile
        from modelfile import read_model_file
        answer = self.vexal("CreateWalls", {"wallsData": [wall(0.0), wall(10.0)]})
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "model.bin")
            self.assertTrue(self.host.execute("Ombravo", "ExportModel", {"path": path})["success"])
            written = {e["guid"]: e for e in read_model_file(path).elements}
        for guid in self.new_guids(answer):
            self.assertEqual(written[guid]["ifcClass"], "IfcWall")
            zs = [c for t in written[guid]["triangles"] for c in t[2::3]]
            self.assertAlmostEqual(max(zs) - min(zs), 2.5)


class BeamTest(CreationTestCase):
    def beam(self, **members):
        item = {"begCoordinate": {"x": 0.0, "y": 30.0}, "endCoordinate": {"x": 6.0, "y": 30.0}, "zCoordinate": 3.0}
        item.update(members)
        return item

    def test_fields_and_segments(self):
        answer = self.vexal("CreateBeams", {"beamsData": [
            self.beam(slantAngle=0.2), self.beam(slantAngle=0.2, isSlanted=False, anchorPoint="TopLeft", offset=0.1),
            self.beam(width=0.45), self.beam(buildingMaterialId=ref(BRICK_FACADE), profileId=ref(COLUMN_PROFILE)),
            self.beam(zCoordinate=7.0)]})
        project = self.project()
        slanted, straight, wide, profiled, upper = (self.element(g, project) for g in self.new_guids(answer))
        self.assertEqual((slanted["isSlanted"], slanted["slantAngle"]), (True, 0.2))
        self.assertEqual((straight["isSlanted"], straight["slantAngle"], straight["anchorPoint"], straight["offset"]), (False, 0.2, 0, 0.1))
        self.assertEqual((slanted["floorInd"], slanted["level"]), (0, 3.0))
        self.assertEqual(upper["floorInd"], 2)
        self.assertAlmostEqual(upper["level"], 0.8)
        default_segment = slanted["memo"]["beamSegments"][0]
        segment = wide["memo"]["beamSegments"][0]
        self.assertEqual(segment["nominalWidth"], 0.45)
        self.assertEqual({k: v for k, v in segment.items() if k not in ("guid", "nominalWidth")},
                         {k: v for k, v in default_segment.items() if k not in ("guid", "nominalWidth")})
        self.assertEqual((profiled["memo"]["beamSegments"][0]["modelElemStructureType"],
                          profiled["memo"]["beamSegments"][0]["profileAttr"]), (2, 2))

    def test_missing_points_and_unknown_attributes(self):
        from hostharness import RunningHost
        with RunningHost("--no-input-check") as host:
            answer = host.execute("OmbravoVexal", "CreateBeams", {"beamsData": [
                {"endCoordinate": {"x": 1, "y": 1}, "zCoordinate": 0}, {"begCoordinate": {"x": 1, "y": 1}, "zCoordinate": 0},
                self.beam(profileId=ref(UNKNOWN)), self.beam(buildingMaterialId=ref(UNKNOWN))]})
        self.assertEqual(answer["elements"], [
            error(ERR_BADPARS, "Missing required 'begCoordinate' parameter."),
            error(ERR_BADPARS, "Missing required 'endCoordinate' parameter."),
            error(ERR_NOTFOUND, f"Not found profile with guid '{UNKNOWN}'"),
            error(ERR_NOTFOUND, f"Not found building material with guid '{UNKNOWN}'")])


class ColumnTest(CreationTestCase):
    def test_place_story_and_cross_section(self):
        answer = self.vexal("CreateColumns", {"columnsData": [
            {"coordinates": {"x": 1, "y": 2, "z": 3.4}, "height": 2.8, "axisRotationAngle": 0.3, "coreAnchor": "BottomRight"},
            {"coordinates": {"x": 3, "y": 2, "z": 0}, "profileId": ref(COLUMN_PROFILE), "circleBased": True, "width": 0.4},
            {"coordinates": {"x": 5, "y": 2, "z": 0}, "floorIndex": 3, "circleBased": True, "buildingMaterialId": ref(BRICK_FACADE)}]})
        project = self.project()
        placed, profiled, round_ = (self.element(g, project) for g in self.new_guids(answer))
        self.assertEqual((placed["floorInd"], placed["origoPos"], placed["height"], placed["axisRotationAngle"], placed["coreAnchor"]),
                         (1, {"x": 1.0, "y": 2.0}, 2.8, 0.3, 8))
        self.assertAlmostEqual(placed["bottomOffset"], 0.2)
        segment = profiled["memo"]["columnSegments"][0]
        self.assertEqual((segment["modelElemStructureType"], segment["profileAttr"], segment["circleBased"], segment["nominalWidth"]),
                         (2, 2, False, 0.4))
        segment = round_["memo"]["columnSegments"][0]
        self.assertEqual((round_["floorInd"], segment["modelElemStructureType"], segment["buildingMaterial"], segment["circleBased"]),
                         (3, 0, 2, True))
        boxes = self.vexal("Get3DBoundingBoxes", {"elements": [{"elementId": {"guid": placed["guid"]}}]})
        box = boxes["boundingBoxes3D"][0]["boundingBox3D"]
        self.assertAlmostEqual(box["zMax"] - box["zMin"], 2.8)


class StairTest(CreationTestCase):
    def test_base_line_story_and_elevation(self):
        answer = self.vexal("CreateStairs", {"stairsData": [
            {"baseLinePoints": [{"x": 0, "y": 40}, {"x": 3, "y": 40}, {"x": 3, "y": 43}], "zCoordinate": 4.2, "totalHeight": 2.8,
             "flightWidth": 1.1, "stepNum": 16, "riserHeight": 0.175, "treadDepth": 0.3}]})
        entries = answer["elements"]
        stair = self.element(entries[0]["elementId"]["guid"])
        self.assertEqual(stair["memo"]["coords"], [[0.0, 40.0], [3.0, 40.0], [3.0, 43.0]])
        self.assertEqual(stair["memo"].get("ringEnds", [3]), [3])
        self.assertNotIn("arcs", stair["memo"])
        self.assertEqual((stair["floorInd"], stair["height"], stair["width"], stair["riserNum"], stair["riserHeight"], stair["treadDepth"]),
                         (1, 2.8, 1.1, 16, 0.175, 0.3))
        # The stair stands at its elevation: 1.0 above the story at 3.2.
        self.assertAlmostEqual(stair["bottomOffset"], 1.0)

    def test_too_short_base_lines(self):
        from hostharness import RunningHost
        with RunningHost("--no-input-check") as host:
            answer = host.execute("OmbravoVexal", "CreateStairs", {"stairsData": [
                {"baseLinePoints": [{"x": 0, "y": 40}], "zCoordinate": 0},
                {"baseLinePoints": [{"x": 0, "y": 40}, 5, {"x": 3, "y": 40}], "zCoordinate": 0}]})
        self.assertEqual(answer["elements"], [error(ERR_BADPARS, "baseLinePoints must have at least 2 points.")] * 2)


class ObjectAndLampTest(CreationTestCase):
    def test_objects_and_lamps_from_their_parts(self):
        answer = self.vexal("CreateObjects", {"objectsData": [
            {"libraryPartName": "Dining Table", "coordinates": {"x": 2, "y": 50, "z": 0.5}, "dimensions": {"x": 1.2, "y": 0.8, "z": 0.7},
             "angle": 0.4, "pen": 5, "lineTypeId": ref(DASHED), "surfaceId": ref(BRICK_SURFACE), "reflected": True, "fixPoint": 2,
             "visibility": {"showAllAbove": True, "showRelBelow": 1}, "linkToSettings": {"homeStoryDifference": 1}},
            {"libraryPartName": "No Such Part", "coordinates": {"x": 0, "y": 0, "z": 0}},
            {"libraryPartName": "Dining Table", "coordinates": {"x": 0, "y": 0, "z": 0}, "surfaceId": ref(UNKNOWN)}]})
        entries = answer["elements"]
        self.assertEqual(entries[1], error(ERR_NOTFOUND, "Not found library part with name 'No Such Part'"))
        self.assertEqual(entries[2], error(ERR_BADPARS, "Invalid 'surfaceId' surface reference."))
        table = self.element(entries[0]["elementId"]["guid"])
        self.assertEqual((table["libInd"], table["pos"], table["level"], table["xRatio"], table["yRatio"], table["angle"], table["pen"],
                          table["ltypeInd"], table["mat"], table["reflected"], table["fixPoint"], table["homeStoryDifference"]),
                         (1, {"x": 2.0, "y": 50.0}, 0.5, 1.2, 0.8, 0.4, 5, 2, 2, True, 2, 1))
        self.assertEqual((table["visibilityShowAllAbove"], table["visibilityShowRelBelow"]), (True, 1))
        zzyzx = next(p for p in table["memo"]["parameters"] if p["name"] == "ZZYZX")
        self.assertEqual(zzyzx["value"], 0.7)

        lamps = self.vexal("CreateLamps", {"lampsData": [
            {"libraryPartName": "Ceiling Lamp", "coordinates": {"x": 4, "y": 50, "z": 2.5}, "lightIsOn": False,
             "lightColor": {"red": 1, "green": 0.5, "blue": 0}, "dimensions": {"x": 0.4, "y": 0.4, "z": 9}}]})
        lamp = self.element(self.new_guids(lamps)[0])
        self.assertEqual((lamp["type"], lamp["libInd"], lamp["lightIsOn"], lamp["xRatio"]), ("Lamp", 2, False, 0.4))
        self.assertNotIn("ZZYZX", [p["name"] for p in lamp["memo"]["parameters"]])

    def test_modify_objects_and_lamps(self):
        table = next(e for e in self.sample["elements"] if e.get("elementId") == "OBJ-0-TABLE")
        lamp = next(e for e in self.sample["elements"] if e.get("elementId") == "LMP-0-1")
        before = self.element(table["guid"])
        answer = self.vexal("ModifyObjects", {"objectsWithDetails": [
            {"elementId": ref(table["guid"]), "reflected": True},
            {"elementId": ref(lamp["guid"]), "reflected": True},
            {"elementId": ref(table["guid"]), "surfaceId": ref(UNKNOWN), "angle": 1.0},
            {"elementId": ref(UNKNOWN)}]})
        results = answer["executionResults"]
        self.assertEqual(results[0], {"success": True})
        self.assertEqual(results[1], {"success": False, "error": {"code": ERR_NOTFOUND, "message": "Element is not of the expected type."}})
        self.assertEqual(results[2], {"success": False, "error": {"code": ERR_BADPARS, "message": "Invalid 'surfaceId' surface reference."}})
        self.assertEqual(results[3]["success"], False)
        changed = self.element(table["guid"])
        self.assertEqual({k: v for k, v in changed.items() if k != "reflected"}, {k: v for k, v in before.items() if k != "reflected"},
                         "only the flag given changes")
        self.assertTrue(changed["reflected"])

        lamps = self.vexal("ModifyLamps", {"lampsWithDetails": [{"elementId": ref(lamp["guid"]), "lightIsOn": False,
                                                                  "coordinates": {"x": 7, "y": 9, "z": 5.0}}]})
        self.assertEqual(lamps, {"executionResults": [{"success": True}]})
        moved = self.element(lamp["guid"])
        self.assertEqual((moved["lightIsOn"], moved["pos"], moved["floorInd"]), (False, {"x": 7.0, "y": 9.0}, 1))
        self.assertAlmostEqual(moved["level"], 1.8)
        self.assertEqual(self.vexal("ModifyObjects", {"objectsWithDetails": []}), {"executionResults": []})

    def test_an_unreadable_parameter_list_fails_the_item_and_keeps_the_parameters(self):
        table = next(e for e in self.sample["elements"] if e.get("elementId") == "OBJ-0-TABLE")
        before = self.element(table["guid"])
        self.host.control("FailOperation", {"operation": "HostElementMemoGet", "code": ERR_GENERAL})
        answer = self.vexal("ModifyObjects", {"objectsWithDetails": [{"elementId": ref(table["guid"]), "pen": 9}]})
        self.assertEqual(answer["executionResults"][0]["success"], False)
        self.assertEqual(answer["executionResults"][0]["error"]["code"], ERR_GENERAL)
        self.assertEqual(self.element(table["guid"]), before)


class DetailsReadBackTest(CreationTestCase):
    def test_each_creator_reads_back_through_the_details(self):
        cases = [
            ("CreateWalls", "wallsData", wall(0.0, floorIndex=1, zCoordinate=0.4),
             "Wall", {"begCoordinate": {"x": 0.0, "y": 20.0}, "height": 2.5, "begThickness": 0.2, "bottomOffset": 0.4}),
            ("CreateColumns", "columnsData", {"coordinates": {"x": 1, "y": 2, "z": 0}, "height": 2.8, "coreAnchor": "TopLeft"},
             "Column", {"origin": {"x": 1.0, "y": 2.0}, "height": 2.8, "coreAnchor": "TopLeft"}),
            ("CreateBeams", "beamsData", {"begCoordinate": {"x": 0, "y": 0}, "endCoordinate": {"x": 5, "y": 0}, "zCoordinate": 3.0,
                                          "anchorPoint": "BottomCenter"},
             "Beam", {"endCoordinate": {"x": 5.0, "y": 0.0}, "level": 3.0, "anchorPoint": "BottomCenter"}),
            ("CreateObjects", "objectsData", {"libraryPartName": "Dining Table", "coordinates": {"x": 1, "y": 1, "z": 0}, "angle": 0.5},
             "Object", {"origin": {"x": 1.0, "y": 1.0, "z": 0.0}, "angle": 0.5}),
            ("CreateLamps", "lampsData", {"libraryPartName": "Ceiling Lamp", "coordinates": {"x": 1, "y": 1, "z": 2}, "pen": 4},
             "Lamp", {"origin": {"x": 1.0, "y": 1.0, "z": 2.0}, "pen": 4}),
        ]
        for command, member, item, type_name, expected in cases:
            with self.subTest(command=command):
                guid = self.new_guids(self.vexal(command, {member: [item]}))[0]
                details = self.vexal("GetDetailsOfElements", {"elements": [{"elementId": {"guid": guid}}]})["detailsOfElements"][0]
                self.assertEqual(details["type"], type_name)
                self.assertEqual({k: details["details"][k] for k in expected}, expected)


if __name__ == "__main__":
    unittest.main()
