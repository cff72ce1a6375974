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

    def test_a_request_ending_on_a_favourite_puts_the_defaults_back(self):
        self.host.log("report", clear=True)
        self.vexal("CreateWalls", {"wallsData": [wall(0.0), wall(10.0, favoriteName="F")]})
        self.assertEqual(self.project()["toolDefaults"], self.defaults_before)
        self.assertEqual(self.host.log("report"), [])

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


if __name__ == "__main__":
    unittest.main()
