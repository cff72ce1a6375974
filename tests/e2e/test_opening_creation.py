"""Creating doors and windows in walls and openings in host elements through the list commands:
the records, markers and bodies the host keeps, what the tool defaults give, the refusals per
item, and one undo step and notification batch per request."""
import json
import time
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, HOST_VERSION, SampleHostTestCase
from test_element_notifications import Listener

ERR_BADELEMENTTYPE = -2130312311  # 0x81060389

WALL_GROUND_SOUTH = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"  # (0, 0) to (24, 0) on story 0, 3.2 high
WALL_FIRST_SOUTH = "8A39B29F-A4A4-5C84-BF74-60EABD69861B"  # (0, 0) to (24, 0) on story 1 (3.2), 3 high
WALL_FIRST_EAST = "973D2B44-12E2-565D-AAF9-D1F440D332AB"  # (24, 0) to (24, 12) on story 1
POLYGONAL_WALL = "727C6570-F6F1-5063-A620-DED8399472AB"
SLAB_GROUND = "C1524698-FC1E-5AD1-A7EB-1F6BA8C10B13"
SAMPLE_DOOR = "BE237B44-4550-5A24-9566-F26B946B679E"
DOOR_PART, WINDOW_PART = 4, 3


def eid(guid):
    return {"guid": guid}


def xyz(x, y, z):
    return {"x": x, "y": y, "z": z}


def error(code, message):
    return {"error": {"code": code, "message": message}}


class OpeningCreationTestCase(SampleHostTestCase):
    def project(self):
        return self.host.control("DumpProject")["project"]

    def records(self, entries):
        by_guid = {e["guid"]: e for e in self.project()["elements"]}
        for entry in entries:
            self.assertIn("elementId", entry, entry)
        return [by_guid[entry["elementId"]["guid"]] for entry in entries]

    def box_of(self, guid):
        box = self.vexal("Get3DBoundingBoxes", {"elements": [{"elementId": eid(guid)}]})["boundingBoxes3D"][0]
        self.assertIn("boundingBox3D", box, box)
        return box["boundingBox3D"]

    def load(self, change):
        project = json.loads(json.dumps(self.sample))
        change(project)
        self.host.control("LoadProject", {"project": project})


class DoorAndWindowTest(OpeningCreationTestCase):
    def test_a_door_and_a_window_stand_in_their_walls_with_markers_and_are_modified(self):
        doors = self.vexal("CreateDoors", {"doorsData": [
            {"ownerWallId": eid(WALL_GROUND_SOUTH), "centerOffset": 5.0, "width": 1.0, "height": 2.1, "sillHeight": 0.0,
             "reflected": True, "refSide": True, "oSide": False}]})["elements"]
        windows = self.vexal("CreateWindows", {"windowsData": [
            {"ownerWallId": eid(WALL_FIRST_SOUTH), "centerOffset": 6.0, "width": 1.4, "height": 1.2, "sillHeight": 0.9}]})["elements"]
        door, window = self.records(doors + windows)
        self.assertEqual((door["type"], door["owner"], door["objLoc"], door["width"], door["height"], door["lower"]),
                         ("Door", WALL_GROUND_SOUTH, 5.0, 1.0, 2.1, 0.0))
        self.assertEqual((door["reflected"], door["refSide"], door["oSide"], door["libInd"]), (True, True, False, DOOR_PART))
        self.assertEqual((window["type"], window["owner"], window["objLoc"], window["width"], window["height"], window["lower"]),
                         ("Window", WALL_FIRST_SOUTH, 6.0, 1.4, 1.2, 0.9))
        self.assertEqual(window["libInd"], WINDOW_PART)
        parts = {p["name"]: p for p in self.sample["libraryParts"]}
        for record, part in ((door, "Entrance Door"), (window, "Casement Window")):
            marker = record["memo"]["marker"]
            self.assertEqual((marker["type"], marker["pen"], marker["useObjPens"]), ("Object", 166, True))
            names = [p["name"] for p in parts[part]["parameters"]]
            self.assertEqual([p["name"] for p in marker["memo"]["parameters"]], names, "the marker carries its part's parameters")
            self.assertEqual([p["name"] for p in record["memo"]["parameters"]], names)

        details = self.vexal("GetDetailsOfElements", {"elements": [{"elementId": e["elementId"]} for e in doors + windows]})
        door_details, window_details = details["detailsOfElements"]
        self.assertEqual(door_details["type"], "Door")
        self.assertEqual(window_details["type"], "Window")
        self.assertEqual((door_details["floorIndex"], window_details["floorIndex"]), (0, 1), "each stands on its wall's story")
        for answer, (width, height) in ((door_details, (1.0, 2.1)), (window_details, (1.4, 1.2))):
            self.assertEqual((answer["details"]["ownerElementType"], answer["details"]["width"], answer["details"]["height"]),
                             ("Wall", width, height))

        # Their bodies stand in the walls, where they were asked for.
        door_box = self.box_of(door["guid"])
        self.assertAlmostEqual(door_box["xMin"], 4.5)
        self.assertAlmostEqual(door_box["xMax"], 5.5)
        self.assertAlmostEqual(door_box["zMin"], 0.0)
        self.assertAlmostEqual(door_box["zMax"], 2.1)
        window_box = self.box_of(window["guid"])
        self.assertAlmostEqual(window_box["zMin"], 3.2 + 0.9)
        self.assertAlmostEqual(window_box["zMax"], 3.2 + 0.9 + 1.2)

        self.assertEqual(self.vexal("ModifyDoors", {"doorsWithDetails": [{"elementId": doors[0]["elementId"], "width": 1.1}]}),
                         {"executionResults": [{"success": True}]})
        self.assertEqual(self.vexal("ModifyWindows", {"windowsWithDetails": [{"elementId": windows[0]["elementId"], "sillHeight": 1.0}]}),
                         {"executionResults": [{"success": True}]})
        door, window = self.records(doors + windows)
        self.assertEqual((door["width"], door["height"]), (1.1, 2.1))
        self.assertEqual((window["lower"], window["width"]), (1.0, 1.4))
        self.assertIn("marker", door["memo"], "a modified door keeps its marker")

    def test_what_an_item_leaves_out_comes_from_the_tool_defaults(self):
        def door_tool(project):
            project["toolDefaults"] = [{"type": "Door", "floorInd": 0, "layer": 6, "width": 0.85, "height": 2.05, "lower": 0.02,
                                        "libInd": DOOR_PART}]
        self.load(door_tool)
        answer = self.vexal("CreateDoors", {"doorsData": [{"ownerWallId": eid(WALL_GROUND_SOUTH), "centerOffset": 3.0},
                                                          {"ownerWallId": eid(WALL_GROUND_SOUTH), "centerOffset": 8.0, "height": 2.3}]})
        plain, taller = self.records(answer["elements"])
        self.assertEqual((plain["width"], plain["height"], plain["lower"], plain["layer"]), (0.85, 2.05, 0.02, 6))
        self.assertEqual((taller["width"], taller["height"]), (0.85, 2.3), "a height alone leaves the tool's width")
        self.assertEqual((plain["reflected"], plain["refSide"], plain["oSide"]), (False, False, False))

    def test_a_favourite_applies_to_its_item_and_stays_in_the_tool(self):
        lamp = next(p for p in self.sample["libraryParts"] if p["name"] == "Ceiling Lamp")

        def favourites(project):
            # The door favourite's marker comes with parameters of its own, which the door's part's give way to.
            marker = {"type": "Object", "floorInd": 0, "layer": 1, "pen": 3, "memo": {"parameters": lamp["parameters"]}}
            project["favorites"] = [
                {"name": "Wide door", "element": {"type": "Door", "floorInd": 0, "layer": 1, "width": 1.6, "height": 2.4, "libInd": DOOR_PART},
                 "marker": marker},
                {"name": "Small window", "element": {"type": "Window", "floorInd": 0, "layer": 1, "width": 0.6, "height": 0.6,
                                                     "libInd": WINDOW_PART}}]
        self.load(favourites)
        answer = self.vexal("CreateDoors", {"doorsData": [
            {"ownerWallId": eid(WALL_GROUND_SOUTH), "centerOffset": 3.0, "favoriteName": "Wide door"},
            {"ownerWallId": eid(WALL_GROUND_SOUTH), "centerOffset": 8.0, "favoriteName": "Small window"},
            {"ownerWallId": eid(WALL_GROUND_SOUTH), "centerOffset": 13.0, "width": 1.0}]})["elements"]
        self.assertEqual(answer[1], error(ERR_BADELEMENTTYPE, "Failed to resolve `favoriteName` for door."))
        wide, later = self.records([answer[0], answer[2]])
        self.assertEqual((wide["width"], wide["height"]), (1.6, 2.4))
        self.assertEqual((later["width"], later["height"]), (1.0, 2.4), "the favourite stays in the door tool")
        door_part = next(p for p in self.sample["libraryParts"] if p["name"] == "Entrance Door")
        self.assertEqual([p["name"] for p in wide["memo"]["marker"]["memo"]["parameters"]], [p["name"] for p in door_part["parameters"]])
        self.assertEqual(wide["memo"]["marker"]["pen"], 166)


class RefusalTest(OpeningCreationTestCase):
    # The add-on's own checks of what the schema would already refuse.
    host_options = ("--no-input-check",)

    def test_each_refused_item_answers_its_own_error_and_the_others_are_made(self):
        wall = eid(WALL_GROUND_SOUTH)
        cases = [
            ("CreateDoors", "doorsData", {"ownerWallId": eid(SLAB_GROUND), "centerOffset": 1.0}, ERR_NOTFOUND, "Failed to load owner wall."),
            ("CreateDoors", "doorsData", {"centerOffset": 1.0}, ERR_BADPARS, "Missing required 'ownerWallId' field."),
            ("CreateDoors", "doorsData", {"ownerWallId": eid(POLYGONAL_WALL), "centerOffset": 1.0}, ERR_BADPARS,
             "The owner wall is polygonal, and Archicad cannot place a door in one."),
            ("CreateWindows", "windowsData", {"ownerWallId": eid(POLYGONAL_WALL), "centerOffset": 1.0}, ERR_BADPARS,
             "The owner wall is polygonal, and Archicad cannot place a window in one."),
            ("CreateWindows", "windowsData", {"ownerWallId": eid("0BADF00D-0000-4000-8000-000000000000"), "centerOffset": 1.0},
             ERR_NOTFOUND, "Failed to load owner wall."),
            ("CreateWindows", "windowsData", {"ownerWallId": wall, "centerOffset": 1.0, "favoriteName": "Nope"}, ERR_NOTFOUND,
             "Failed to resolve `favoriteName` for window."),
            ("CreateOpenings", "openingsData", {"basePoint": xyz(1, 0, 0)}, ERR_BADPARS,
             "Missing required 'basePoint' or 'ownerElementId' field."),
            ("CreateOpenings", "openingsData", {"ownerElementId": wall, "width": 1.0}, ERR_BADPARS,
             "Missing required 'basePoint' or 'ownerElementId' field."),
            ("CreateOpenings", "openingsData", {"ownerElementId": wall, "basePoint": xyz(1, 0, 0), "width": 1.0}, ERR_BADPARS,
             "Both 'width' and 'height' are required to create an opening."),
            ("CreateOpenings", "openingsData", {"ownerElementId": wall, "basePoint": xyz(1, 0, 0), "width": 1.0, "height": "high"},
             ERR_BADPARS, "Both 'width' and 'height' are required to create an opening."),
            ("CreateOpenings", "openingsData", {"ownerElementId": wall, "basePoint": xyz(1, 0, 0), "width": 1.0, "height": 0},
             ERR_BADPARS, "'width' and 'height' must be greater than zero."),
            ("CreateOpenings", "openingsData", {"ownerElementId": wall, "basePoint": xyz(1, 0, 0), "width": -1.0, "height": 1.0},
             ERR_BADPARS, "'width' and 'height' must be greater than zero."),
        ]
        good = {"CreateDoors": {"ownerWallId": wall, "centerOffset": 20.0},
                "CreateWindows": {"ownerWallId": wall, "centerOffset": 20.0},
                "CreateOpenings": {"ownerElementId": wall, "basePoint": xyz(20, 0, 0.5), "width": 0.5, "height": 0.5}}
        for command, member, item, code, message in cases:
            with self.subTest(command=command, item=item):
                count = len(self.project()["elements"])
                answer = self.vexal(command, {member: [item, good[command]]})["elements"]
                self.assertEqual(answer[0], error(code, message))
                self.assertIn("elementId", answer[1], answer[1])
                self.assertEqual(len(self.project()["elements"]), count + 1, "only the good item made an element")

    def test_an_owner_that_cannot_host_an_opening_is_refused(self):
        answer = self.vexal("CreateOpenings", {"openingsData": [
            {"ownerElementId": eid(owner), "basePoint": xyz(1, 0, 0), "width": 1.0, "height": 1.0}
            for owner in (SAMPLE_DOOR, "0BADF00D-0000-4000-8000-000000000000")]})["elements"]
        if HOST_VERSION >= 29:
            # The opening interface's own codes and texts.
            self.assertEqual(answer, [error(ERR_BADELEMENTTYPE, "The owner element cannot host an opening."),
                                      error(ERR_NOTFOUND, "The owner element does not exist.")])
        else:
            self.assertEqual(answer, [error(ERR_BADPARS, "Failed to create opening.")] * 2)


class OpeningTest(OpeningCreationTestCase):
    def test_an_opening_spans_the_wall_from_its_base_point_up_by_its_height(self):
        # A wall on story 1 stands from 3.2 to 6.2: an opening 0.9 high asked for at its bottom
        # cuts 3.2 to 4.1, the width running towards negative x from the base point.
        answer = self.vexal("CreateOpenings", {"openingsData": [
            {"ownerElementId": eid(WALL_FIRST_SOUTH), "basePoint": xyz(6, 0, 3.2), "width": 1.0, "height": 0.9},
            {"ownerElementId": eid(SLAB_GROUND), "basePoint": xyz(3, 4, -0.5), "width": 0.6, "height": 0.8}]})["elements"]
        in_wall, in_slab = self.records(answer)
        self.assertEqual((in_wall["type"], in_wall["owner"], in_wall["width"], in_wall["height"]), ("Opening", WALL_FIRST_SOUTH, 1.0, 0.9))
        self.assertEqual(in_wall["origin"], xyz(6, 0, 3.2))
        self.assertEqual((in_wall["axisX"], in_wall["axisY"], in_wall["axisZ"]), (xyz(-1, 0, 0), xyz(0, 0, 1), xyz(0, 1, 0)))
        self.assertEqual(in_slab["owner"], SLAB_GROUND)
        box = self.box_of(in_wall["guid"])
        wall = self.box_of(WALL_FIRST_SOUTH)
        self.assertAlmostEqual(box["zMin"], 3.2)
        self.assertAlmostEqual(box["zMax"], 4.1)
        self.assertAlmostEqual(box["xMin"], 5.0)
        self.assertAlmostEqual(box["xMax"], 6.0)
        self.assertAlmostEqual(box["yMin"], wall["yMin"], msg="it cuts through the whole wall")
        self.assertAlmostEqual(box["yMax"], wall["yMax"])
        self.assertLessEqual(box["zMax"], wall["zMax"])
        details = self.vexal("GetDetailsOfElements", {"elements": [{"elementId": answer[0]["elementId"]}]})["detailsOfElements"][0]
        # The opening interface puts it on its owner's story; a classic record keeps the tool's.
        self.assertEqual((details["type"], details["floorIndex"]), ("Opening", 1 if HOST_VERSION >= 29 else 0))

    def test_an_opening_lies_inside_its_owner_whatever_the_owners_direction(self):
        answer = self.vexal("CreateOpenings", {"openingsData": [
            {"ownerElementId": eid(owner), "basePoint": point, "width": 1.0, "height": 1.0}
            for owner, point in ((WALL_FIRST_SOUTH, xyz(6, 0, 3.5)), (WALL_FIRST_EAST, xyz(24, 6, 3.5)),
                                 (SLAB_GROUND, xyz(3, 4, 0)))]})["elements"]
        south, east, in_slab = self.records(answer)
        owners = (WALL_FIRST_SOUTH, WALL_FIRST_EAST, SLAB_GROUND)
        boxes = [(self.box_of(r["guid"]), self.box_of(o)) for r, o in zip((south, east, in_slab), owners)]
        if HOST_VERSION < 29:
            # The classic record takes one frame whatever the owner: in the wall along y the
            # profile stands across the wall and the cut runs along its whole length.
            for record in (south, east, in_slab):
                self.assertEqual((record["axisX"], record["axisY"], record["axisZ"]), (xyz(-1, 0, 0), xyz(0, 0, 1), xyz(0, 1, 0)))
            box, wall = boxes[1]
            self.assertAlmostEqual(box["yMin"], wall["yMin"])
            self.assertAlmostEqual(box["yMax"], wall["yMax"])
            return
        # The frame follows the owner: along the wall with the cut through its thickness, or level
        # in the slab with the cut down through it.
        self.assertEqual((east["axisX"], east["axisY"], east["axisZ"]), (xyz(0, -1, 0), xyz(0, 0, 1), xyz(-1, 0, 0)))
        self.assertEqual((in_slab["axisX"], in_slab["axisY"], in_slab["axisZ"]), (xyz(1, 0, 0), xyz(0, 1, 0), xyz(0, 0, 1)))
        spans = [((5, 6), None, (3.5, 4.5)), (None, (5, 6), (3.5, 4.5)), ((3, 4), (4, 5), None)]
        for (box, owner), span in zip(boxes, spans):
            for axis, expected in zip("xyz", span):
                low, high = box[axis + "Min"], box[axis + "Max"]
                if expected is None:  # the cut's depth: all of the owner's
                    self.assertAlmostEqual(low, owner[axis + "Min"])
                    self.assertAlmostEqual(high, owner[axis + "Max"])
                else:
                    self.assertAlmostEqual(low, expected[0])
                    self.assertAlmostEqual(high, expected[1])
                self.assertGreaterEqual(low, owner[axis + "Min"] - 1e-9)
                self.assertLessEqual(high, owner[axis + "Max"] + 1e-9)

    def test_a_middle_anchor_stands_at_half_the_height_above_the_base_point_in_walls_of_any_direction(self):
        def opening_tool(project):
            project["toolDefaults"] = [{"type": "Opening", "floorInd": 1, "layer": 1, "width": 1.0, "height": 1.0,
                                        "verticalPlacementMode": 1, "anchor": 4,
                                        "axisX": xyz(-1, 0, 0), "axisY": xyz(0, 0, 1), "axisZ": xyz(0, 1, 0)}]
        self.load(opening_tool)
        # Story 1 lies at 3.2: a base point 1.0 above it and a height of 2.0 put the middle at 2.0.
        answer = self.vexal("CreateOpenings", {"openingsData": [
            {"ownerElementId": eid(owner), "basePoint": xyz(x, y, 4.2), "width": 1.0, "height": 2.0}
            for owner, x, y in ((WALL_FIRST_SOUTH, 6, 0), (WALL_FIRST_EAST, 24, 6))]})["elements"]
        south, east = self.records(answer)
        for record in (south, east):
            self.assertAlmostEqual(record["anchorAltitude"], 2.0)
            self.assertEqual(record["axisY"], xyz(0, 0, 1))
        box = self.box_of(south["guid"])
        self.assertAlmostEqual(box["zMin"], 4.2)
        self.assertAlmostEqual(box["zMax"], 6.2)


class BatchTest(OpeningCreationTestCase):
    def test_a_request_is_one_undo_step_and_reaches_a_client_as_one_request(self):
        listener = Listener()
        self.addCleanup(listener.close)
        self.assertEqual(self.vexal("SetElementNotificationClient", {"host": "127.0.0.1", "port": listener.port}), {"success": True})
        self.addCleanup(self.vexal, "RemoveElementNotificationClient", {"host": "127.0.0.1", "port": listener.port})
        self.host.log("undo", clear=True)
        answer = self.vexal("CreateWindows", {"windowsData": [
            {"ownerWallId": eid(WALL_GROUND_SOUTH), "centerOffset": 5.0},
            {"ownerWallId": eid(POLYGONAL_WALL), "centerOffset": 1.0},
            {"ownerWallId": eid(WALL_FIRST_SOUTH), "centerOffset": 9.0}]})["elements"]
        self.assertEqual(self.host.log("undo"), [{"title": "Create Windows", "result": 0}])
        self.assertIn("error", answer[1])
        listener.wait_for(1)
        time.sleep(0.2)
        self.assertEqual(len(listener.requests), 1)
        body = json.loads(listener.requests[0]["body"])
        self.assertEqual(body, {"newElements": [{"elementId": answer[i]["elementId"], "elementType": "Window"} for i in (0, 2)]})

        self.host.log("undo", clear=True)
        self.vexal("CreateOpenings", {"openingsData": [
            {"ownerElementId": eid(WALL_GROUND_SOUTH), "basePoint": xyz(2, 0, 0), "width": 1.0, "height": 1.0}] * 2})
        self.assertEqual(self.host.log("undo"), [{"title": "Create Openings", "result": 0}])


if __name__ == "__main__":
    unittest.main()
