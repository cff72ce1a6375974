"""Placing sections and interior elevations through the list commands: the records, lines, chains
and markers the host keeps, the viewpoint database and Project Map item each section and each
interior elevation segment brings, the refusals per item, and one undo step and notification
batch per request."""
import json
import time
import unittest

from hostharness import ERR_BADPARS, SampleHostTestCase
from test_element_notifications import Listener

ERR_GENERAL = -2130313215  # 0x81060001
ERR_REFUSED = -2130313013  # 0x810600CB


def error(code, message):
    return {"error": {"code": code, "message": message}}


def xy(x, y):
    return {"x": x, "y": y}


def section(start, end, **members):
    return dict({"startCoordinate": xy(*start), "endCoordinate": xy(*end)}, **members)


class ViewpointTestCase(SampleHostTestCase):
    def sections(self, items):
        return self.vexal("CreateSections", {"sectionsData": items})["elements"]

    def interior_elevations(self, items):
        return self.vexal("CreateInteriorElevations", {"interiorElevationsData": items})["elements"]

    def project(self):
        return self.host.control("DumpProject")["project"]

    def records(self, entries, project=None):
        by_guid = {e["guid"]: e for e in (project or self.project())["elements"]}
        for entry in entries:
            self.assertIn("elementId", entry, entry)
        return [by_guid[entry["elementId"]["guid"]] for entry in entries]

    def viewpoint(self, project, database_guid):
        """The database and the Project Map item that shows it."""
        database, = [d for d in project["databases"] if d["guid"] == database_guid]
        item, = [i for i in project["navigator"]["items"] if i.get("database") == database_guid]
        return database, item


class SectionCreationTest(ViewpointTestCase):
    def test_a_section_with_its_marker_and_viewpoint(self):
        entry, = self.sections([section((0, 0), (5, 0), depth=2, name="Section B-B", floorIndex=1)])
        project = self.project()
        record, = self.records([entry], project)
        self.assertEqual((record["type"], record["floorInd"], record["name"], record["limitedDepth"]),
                         ("CutPlane", 1, "Section B-B", True))
        self.assertEqual(record["memo"]["sectionMainCoords"], [[0, 0], [5, 0]])
        self.assertEqual(record["memo"]["sectionDepthCoords"], [[0, 2], [5, 2]])
        marker = record["memo"]["marker"]
        self.assertEqual((marker["type"], marker["libInd"]), ("Object", 5), "the tool's marker, the Section Marker part")

        database, item = self.viewpoint(project, record["databaseGuid"])
        self.assertEqual((database["type"], database["name"]), ("Section", "Section B-B"))
        self.assertEqual((item["type"], item["map"], item["name"]), ("SectionItem", "ProjectMap", "Section B-B"))
        # The new viewpoint is a database the other commands reach.
        shown = self.vexal("GetSectionElements", {"databases": [{"databaseId": {"guid": database["guid"]}}]})
        self.assertEqual(shown["sectionElements"], [])
        details, = self.vexal("GetDetailsOfElements", {"elements": [entry]})["detailsOfElements"]
        self.assertEqual((details["type"], details["floorIndex"]), ("CutPlane", 1))
        moved = self.host.execute("Ombravo", "SetCurrentDatabase", {"databaseId": {"guid": database["guid"]}, "windowType": "Section"})
        self.assertEqual((moved["success"], moved["name"]), (True, "Section B-B"))

    def test_the_depth_line_lies_left_of_the_direction_at_the_depth(self):
        cases = [
            (section((0, 0), (5, 0), depth=2), [[0, 2], [5, 2]]),
            (section((0, 0), (0, 5)), [[-1, 0], [-1, 5]]),  # 1 without "depth"
            (section((2, 2), (2, -2), depth=0.5), [[2.5, 2], [2.5, -2]]),
        ]
        for record, (_, depth_line) in zip(self.records(self.sections([item for item, _ in cases])), cases):
            self.assertEqual(record["memo"]["sectionDepthCoords"], depth_line)

    def test_a_long_name_is_cut_to_the_record_field(self):
        # 255 units fit with the terminator; a pair of surrogates is never split.
        name = "A" * 254 + "\U0001F600" + "B" * 40
        record, = self.records(self.sections([section((0, 0), (1, 0), name=name)]))
        self.assertEqual(record["name"], "A" * 254)
        database, item = self.viewpoint(self.project(), record["databaseGuid"])
        self.assertEqual((database["name"], item["name"]), ("A" * 254, "A" * 254))

    def test_refusals_per_item(self):
        layout = next(d for d in self.sample["databases"] if d["type"] == "Layout")
        self.assertEqual(self.sections([section((1, 1), (1 + 1e-7, 1))]), [error(ERR_BADPARS, "Start and end coordinates are too close.")])

        for operation, message in (("HostElementDefaultsGetWithSubElements", "Failed to prepare section defaults."),
                                   ("HostElementCreateWithSubElements", "Failed to create section.")):
            self.host.control("FailOperation", {"operation": operation, "code": ERR_GENERAL})
            self.assertEqual(self.sections([section((0, 0), (3, 0))]), [error(ERR_GENERAL, message)])

        # A section is drawn on the floor plan: the host refuses it in a layout, and nothing is added.
        project = dict(self.sample, currentDatabase=layout["guid"])
        self.host.control("LoadProject", {"project": project})
        self.assertEqual(self.sections([section((0, 0), (3, 0))]), [error(ERR_REFUSED, "Failed to create section.")])
        after = self.project()
        self.assertEqual((len(after["databases"]), len(after["elements"])), (len(self.sample["databases"]), len(self.sample["elements"])))


class InteriorElevationCreationTest(ViewpointTestCase):
    def test_a_closed_room_makes_four_segments_each_with_a_viewpoint(self):
        room = [xy(0, 0), xy(4, 0), xy(4, 3), xy(0, 3), xy(0, 0)]
        entry, = self.interior_elevations([{"nodeCoordinates": room, "name": "Kitchen", "id": "IE-K", "depth": 1.5, "floorIndex": 1}])
        project = self.project()
        record, = self.records([entry], project)
        self.assertEqual((record["type"], record["floorInd"], record["name"], record["idStr"], record["depth"]),
                         ("InteriorElevation", 1, "Kitchen", "IE-K", 1.5))
        self.assertEqual(record["memo"]["intElevCoords"], [[p["x"], p["y"]] for p in room])
        segments = record["memo"]["intElevSegments"]
        self.assertEqual([(s["begC"], s["endC"]) for s in segments],
                         [([0, 0], [4, 0]), ([4, 0], [4, 3]), ([4, 3], [0, 3]), ([0, 3], [0, 0])])
        for segment in segments:
            database, item = self.viewpoint(project, segment["database"])
            self.assertEqual((database["type"], database["name"], database["referenceId"]), ("InteriorElevation", "Kitchen", "IE-K"))
            self.assertEqual((item["type"], item["map"], item["id"]), ("InteriorElevationItem", "ProjectMap", "IE-K"))
        self.assertEqual(len({s["database"] for s in segments}), 4)
        # The marker carries its library part's parameters and draws with its own pens.
        marker = record["memo"]["marker"]
        self.assertEqual((marker["libInd"], marker["useObjPens"]), (6, True))
        self.assertEqual([p["name"] for p in marker["memo"]["parameters"]], ["markerSize", "markerText"])

    def test_the_current_story_is_the_default(self):
        self.host.control("LoadProject", {"project": dict(self.sample, currentStory=2)})
        placed, = self.records(self.interior_elevations([{"nodeCoordinates": [xy(0, 0), xy(2, 0)]}]))
        self.assertEqual(placed["floorInd"], 2)

    def test_defaults_and_refusals_per_item(self):
        cases = [
            ({"nodeCoordinates": [xy(0, 0), xy(0, 0), xy(2, 0)]}, ERR_BADPARS, "Two consecutive coordinates of 'nodeCoordinates' are too close."),
            ({"nodeCoordinates": [xy(0, 0), xy(2, 0), xy(2, 0.000001)]}, ERR_BADPARS,
             "Two consecutive coordinates of 'nodeCoordinates' are too close."),
        ]
        answer = self.interior_elevations([item for item, _, _ in cases] + [{"nodeCoordinates": [xy(0, 0), xy(2, 0)]}])
        self.assertEqual(answer[:2], [error(code, message) for _, code, message in cases])
        opened, = self.records(answer[2:])
        self.assertEqual((opened["name"], opened["depth"], len(opened["memo"]["intElevSegments"])), ("Interior Elevation", 1, 1))

        for operation, message in (("HostElementDefaultsGetWithSubElements", "Failed to prepare interior elevation defaults."),
                                   ("HostLibraryPartParametersGet", "Failed to read the interior elevation marker parameters."),
                                   ("HostElementCreateWithSubElements", "Failed to create interior elevation.")):
            self.host.control("FailOperation", {"operation": operation, "code": ERR_GENERAL})
            self.assertEqual(self.interior_elevations([{"nodeCoordinates": [xy(0, 0), xy(2, 0)]}]), [error(ERR_GENERAL, message)])
        self.assertEqual(len(self.project()["elements"]), len(self.sample["elements"]) + 1)


class UncheckedInputTest(ViewpointTestCase):
    """What the input schemas keep away, reaching the commands' own checks."""

    host_options = ("--no-input-check",)

    def test_missing_members_and_short_chains(self):
        self.assertEqual(self.vexal("CreateSections", {}), error(ERR_BADPARS, "Missing required array field 'sectionsData'."))
        self.assertEqual(self.vexal("CreateInteriorElevations", {"interiorElevationsData": {}}),
                         error(ERR_BADPARS, "Missing required array field 'interiorElevationsData'."))
        self.assertEqual(self.sections([{"startCoordinate": xy(0, 0)}, {"endCoordinate": xy(0, 0)}]),
                         [error(ERR_BADPARS, "Missing required 'startCoordinate' or 'endCoordinate' field.")] * 2)
        self.assertEqual(self.interior_elevations([{"nodeCoordinates": [xy(0, 0)]}, {}]),
                         [error(ERR_BADPARS, "'nodeCoordinates' must contain at least 2 coordinates.")] * 2)
        # A depth that looks nowhere is the host's to refuse.
        self.assertEqual(self.interior_elevations([{"nodeCoordinates": [xy(0, 0), xy(1, 0)], "depth": 0}]),
                         [error(ERR_BADPARS, "Failed to create interior elevation.")])
        self.assertEqual(len(self.project()["elements"]), len(self.sample["elements"]))


class BatchTest(ViewpointTestCase):
    def test_one_undo_step_with_errors_in_place(self):
        self.host.log("undo", clear=True)
        answer = self.sections([section((0, 0), (1, 0)), section((0, 0), (0, 0)), section((0, 2), (1, 2))])
        self.assertIn("elementId", answer[0])
        self.assertEqual(answer[1], error(ERR_BADPARS, "Start and end coordinates are too close."))
        self.assertIn("elementId", answer[2])
        self.assertEqual(len(self.records([answer[0], answer[2]])), 2)
        self.assertEqual(self.host.log("undo"), [{"title": "Create Sections", "result": 0}])
        self.host.log("undo", clear=True)
        self.interior_elevations([{"nodeCoordinates": [xy(0, 0), xy(1, 0)]}] * 2)
        self.assertEqual(self.host.log("undo"), [{"title": "Create Interior Elevations", "result": 0}])

    def test_the_batch_reaches_a_client_as_one_request(self):
        listener = Listener()
        self.addCleanup(listener.close)
        self.assertEqual(self.vexal("SetElementNotificationClient", {"host": "127.0.0.1", "port": listener.port}), {"success": True})
        self.addCleanup(self.vexal, "RemoveElementNotificationClient", {"host": "127.0.0.1", "port": listener.port})
        answer = self.interior_elevations([{"nodeCoordinates": [xy(0, 0), xy(1, 0), xy(1, 1)]}, {"nodeCoordinates": [xy(5, 0), xy(6, 0)]}])
        listener.wait_for(1)
        time.sleep(0.2)
        self.assertEqual(len(listener.requests), 1)
        body = json.loads(listener.requests[0]["body"])
        self.assertEqual(body, {"newElements": [{"elementId": entry["elementId"], "elementType": "InteriorElevation"} for entry in answer]})


if __name__ == "__main__":
    unittest.main()
