"""Associative dimensions: chains through named witness points, presets on section elements and
wall thickness dimensions, read back through "GetDimensionData" and the project dump; what the
host measures, which tool settings a new dimension does not take over, the refusals per item,
the read-back that tells a dimension the host did not keep, and one undo step and notification
batch per request."""
import json
import time
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, SampleHostTestCase
from test_element_notifications import Listener

UNKNOWN = "0BADF00D-0000-4000-8000-000000000000"
NULL = "00000000-0000-0000-0000-000000000000"
SECTION_DATABASE = "0FFAD955-E6D7-58EE-A62D-7B27D4ED9A88"
NOT_CREATED = "The dimension was not created (is a section or elevation window active? Activate a floor plan window and retry)."

# Sample elements: the party walls of the ground floor and of level 1 (0.15 thick, on their centre
# lines at x = 12), the south wall of level 1, the two ground floor columns, and the section
# elements of section A-A.
PARTY_WALL_0 = "3F52472F-96CC-51CE-9511-67612B485B5E"
PARTY_WALL_1 = "D08D6513-98CF-595C-913B-CB6A5171F48C"
SOUTH_WALL_1 = "8A39B29F-A4A4-5C84-BF74-60EABD69861B"
COLUMN_1 = "FFF31E78-028A-5F10-8E34-4DCB050D19BE"
COLUMN_2 = "768F09D8-6A69-5C5C-9198-F83F73704941"
SECTION_OF_SLAB = "A194AADB-99B5-5D20-9509-5F174D2E228E"
SECTION_OF_COLUMN = "CDC02CD5-6D57-52C3-9354-9C5D62AEE9AB"


def xy(x, y):
    return {"x": x, "y": y}


def ref(guid, **codes):
    return {"elementId": {"guid": guid}, **codes}


def error(code, message):
    return {"error": {"code": code, "message": message}}


class DimensionTestCase(SampleHostTestCase):
    def dimension_data(self, entries):
        return self.vexal("GetDimensionData", {"elements": [{"elementId": e["elementId"]} for e in entries]})["dimensionsData"]

    def records(self, entries):
        by_guid = {e["guid"]: e for e in self.host.control("DumpProject")["project"]["elements"]}
        for entry in entries:
            self.assertIn("elementId", entry, entry)
        return [by_guid[entry["elementId"]["guid"]] for entry in entries]

    def dimension_count(self):
        return sum(1 for e in self.host.control("DumpProject")["project"]["elements"] if e["type"] == "Dimension")

    def assert_values(self, witnesses, values):
        self.assertEqual(len(witnesses), len(values), witnesses)
        for witness, value in zip(witnesses, values):
            self.assertAlmostEqual(witness["dimensionValue"], value)

    def open_section(self):
        self.assertEqual(self.vexal("ChangeWindow", {"windowType": "Section", "databaseId": {"guid": SECTION_DATABASE}}), {"success": True})


class WallThicknessDimensionTest(DimensionTestCase):
    def test_the_dimension_measures_the_wall_across_its_faces(self):
        entry, = self.vexal("CreateWallThicknessDimensions", {"dimensionsData": [
            {"wallId": {"guid": PARTY_WALL_1}, "referencePoint": xy(10, 5), "direction": xy(1, 0)}]})["elements"]
        data, = self.dimension_data([entry])
        self.assertEqual(data["elementId"], entry["elementId"])
        self.assertEqual((data["direction"], data["dimensionLinePosition"]), (xy(1, 0), xy(10, 5)))
        first, second = data["witnessPoints"]
        self.assert_values(data["witnessPoints"], [0.0, 0.15])
        # The wall stands on its centre line at x = 12: its faces where the dimension line crosses them.
        self.assertEqual(sorted(round(w["coordinate"]["x"], 6) for w in (first, second)), [11.925, 12.075])
        for witness in (first, second):
            self.assertAlmostEqual(witness["coordinate"]["y"], 5.0)
            self.assertAlmostEqual(witness["coordinate3D"]["z"], 3.2)  # level 1
            self.assertEqual(witness["dimensionPosition"], witness["coordinate"])
            self.assertEqual(witness["baseElementId"], {"guid": PARTY_WALL_1})
            self.assertEqual((witness["witnessForm"], witness["witnessVal"]), ("Small", 0.5))
        record, = self.records([entry])
        self.assertEqual((record["type"], record["floorInd"]), ("Dimension", 1))
        self.assertEqual([(w["elementType"], w["line"], w["inIndex"]) for w in record["memo"]["witnesses"]], [(1, True, 11), (1, True, 21)])

    def test_refusals_per_item(self):
        cases = [
            ({"wallId": {"guid": COLUMN_1}, "referencePoint": xy(0, 0), "direction": xy(1, 0)}, ERR_NOTFOUND,
             "Failed to load wall for associative dimension."),
            ({"wallId": {"guid": UNKNOWN}, "referencePoint": xy(0, 0), "direction": xy(1, 0)}, ERR_NOTFOUND,
             "Failed to load wall for associative dimension."),
            ({"wallId": {"guid": PARTY_WALL_0}, "referencePoint": xy(0, 0), "direction": xy(0, 0)}, ERR_BADPARS,
             "Dimension direction must be non-zero."),
        ]
        answer = self.vexal("CreateWallThicknessDimensions", {"dimensionsData": [item for item, _, _ in cases]})["elements"]
        self.assertEqual(answer, [error(code, message) for _, code, message in cases])
        self.assertEqual(self.dimension_count(), 0)


class AssociativeDimensionTest(DimensionTestCase):
    CHAIN = [ref(SOUTH_WALL_1, inIndex=1), ref(COLUMN_1), ref(COLUMN_2, special=3, nodeType=70000, nodeStatus=2, nodeId=4294967295)]

    def test_a_chain_over_three_elements(self):
        entries = self.vexal("CreateAssociativeDimensions", {"dimensionsData": [
            {"referencePoint": xy(0, -2), "direction": xy(2, 0), "witnessPoints": self.CHAIN},
            {"referencePoint": xy(0, -3), "direction": xy(1, 0), "witnessPoints": self.CHAIN, "floorIndex": 2.7}]})["elements"]
        chain, raised = self.dimension_data(entries)
        # The wall's begin at x = 0, the columns at 6 and 18: each value from the previous witness.
        self.assert_values(chain["witnessPoints"], [0, 6, 12])
        self.assertEqual([w["baseElementId"]["guid"] for w in chain["witnessPoints"]], [SOUTH_WALL_1, COLUMN_1, COLUMN_2])
        self.assertEqual([w["dimensionPosition"] for w in chain["witnessPoints"]], [xy(0, -2), xy(6, -2), xy(18, -2)])
        self.assertEqual(chain["witnessPoints"][1]["coordinate"], xy(6, 6))
        self.assertEqual(raised["dimensionLinePosition"], xy(0, -3))
        on_first_witness_story, on_given_story = self.records(entries)
        self.assertEqual(on_first_witness_story["floorInd"], 1)  # the story of the wall
        self.assertEqual(on_given_story["floorInd"], 2)  # 2.7 taken as an integer
        witnesses = on_first_witness_story["memo"]["witnesses"]
        self.assertEqual([w["elementType"] for w in witnesses], [1, 2, 2])
        # The codes as the host keeps them: 8 and 16 bits, the node id unsigned 32-bit.
        self.assertEqual({k: witnesses[2][k] for k in ("special", "nodeType", "nodeStatus", "nodeId", "line")},
                         {"special": 3, "nodeType": 70000 - 65536, "nodeStatus": 2, "nodeId": 4294967295, "line": False})

    def test_refusals_per_item(self):
        two = [ref(COLUMN_1), ref(COLUMN_2)]
        cases = [
            ({"referencePoint": xy(0, 0), "direction": xy(1, 0), "witnessPoints": [ref(COLUMN_1), ref(COLUMN_2, nodeId=4294967296)]},
             ERR_BADPARS, "The 'nodeId' field must be between 0 and 4294967295."),
            ({"referencePoint": xy(0, 0), "direction": xy(0, 0), "witnessPoints": two}, ERR_BADPARS, "Dimension direction must be non-zero."),
            ({"referencePoint": xy(0, 0), "direction": xy(1, 0), "witnessPoints": [ref(COLUMN_1), ref(NULL)]}, ERR_BADPARS,
             "Invalid element identifier for associative dimension point."),
            ({"referencePoint": xy(0, 0), "direction": xy(1, 0), "witnessPoints": [ref(UNKNOWN), ref(COLUMN_2)]}, ERR_BADPARS,
             "Failed to load referenced element for associative dimension point."),
        ]
        answer = self.vexal("CreateAssociativeDimensions", {"dimensionsData": [item for item, _, _ in cases]})["elements"]
        self.assertEqual(answer, [error(code, message) for _, code, message in cases])
        self.assertEqual(self.dimension_count(), 0)

    def test_a_new_dimension_takes_the_tool_notes_but_not_its_chain_settings(self):
        # A Dimension tool set to a static cumulative chain with a custom note text and a base value.
        project = json.loads(json.dumps(self.sample))
        project.setdefault("toolDefaults", []).append({
            "type": "Dimension", "layer": 1, "direction": xy(1, 0), "chainMode": 1, "cumulativeBase": 100.0, "isStatic": True, "noteTextMode": 1,
            "notePen": 5, "noteFont": 2, "noteSize": 3.5, "noteAngle": 0.0, "defWitnessVal": 2.0, "defWitnessForm": 3, "linePen": 4})
        self.host.control("LoadProject", {"project": project})
        entries = self.vexal("CreateAssociativeDimensions", {"dimensionsData": [
            {"referencePoint": xy(0, -2), "direction": xy(1, 0), "witnessPoints": self.CHAIN}]})["elements"]
        entries += self.vexal("CreateWallThicknessDimensions", {"dimensionsData": [
            {"wallId": {"guid": PARTY_WALL_0}, "referencePoint": xy(10, 5), "direction": xy(1, 0)}]})["elements"]
        chain, thickness = self.dimension_data(entries)
        self.assert_values(chain["witnessPoints"], [0, 6, 12])
        self.assert_values(thickness["witnessPoints"], [0, 0.15])
        self.assertEqual({(w["witnessForm"], w["witnessVal"]) for w in chain["witnessPoints"] + thickness["witnessPoints"]}, {("Fix", 2.0)})
        for record in self.records(entries):
            self.assertEqual((record["chainMode"], record["cumulativeBase"], record["isStatic"], record["noteTextMode"]), (0, 0.0, False, 0))
            self.assertEqual(record["linePen"], 4)
            self.assertEqual({(w["notePen"], w["noteFont"], w["noteSize"]) for w in record["memo"]["witnesses"]}, {(5, 2, 3.5)})


class SectionDimensionTest(DimensionTestCase):
    def create_on_section(self, items):
        return self.vexal("CreateAssociativeDimensionsOnSection", {"dimensionsData": items})["elements"]

    def test_bounding_box_corners_run_along_the_preset_direction_unless_given_one(self):
        self.open_section()
        item = {"sectionElementId": {"guid": SECTION_OF_COLUMN}, "referencePoint": xy(1, 1), "preset": "BeamOrColumnBoundingBoxCorners"}
        entries = self.create_on_section([item, dict(item, direction=xy(0, 1))])
        default, given = self.records(entries)
        self.assertEqual((default["direction"], given["direction"]), (xy(1, 2), xy(0, 1)))
        self.assertEqual(default["database"], SECTION_DATABASE)
        self.assertEqual(default["floorInd"], 0)
        self.assertEqual([w["nodeId"] for w in default["memo"]["witnesses"]], [0x3F0000 + k for k in (0, 12, 4, 48, 60, 52, 16, 28, 20)])
        self.assertEqual({w["element"] for w in default["memo"]["witnesses"]}, {SECTION_OF_COLUMN})
        data, = self.dimension_data(entries[:1])
        self.assertEqual(len(data["witnessPoints"]), 9)
        self.assertEqual(data["direction"], xy(1, 2))

    def test_refusals_per_item(self):
        self.open_section()
        cases = [
            ({"sectionElementId": {"guid": SECTION_OF_SLAB}, "referencePoint": xy(0, 0), "preset": "WallCompositeFaces"}, ERR_BADPARS,
             "The 'WallCompositeFaces' preset requires a wall section element."),
            ({"sectionElementId": {"guid": COLUMN_1}, "referencePoint": xy(0, 0), "preset": "WallCompositeFaces"}, ERR_BADPARS,
             "The referenced 'sectionElementId' is not a valid section element."),
            ({"sectionElementId": {"guid": SECTION_OF_COLUMN}, "referencePoint": xy(0, 0), "preset": "BeamOrColumnRefLineEndPoints",
              "direction": xy(0, 0)}, ERR_BADPARS, "Dimension direction must be non-zero."),
        ]
        self.assertEqual(self.create_on_section([item for item, _, _ in cases]), [error(code, message) for _, code, message in cases])
        self.assertEqual(self.dimension_count(), 0)

    def test_a_dimension_the_host_cannot_read_back_is_reported(self):
        self.open_section()
        item = {"sectionElementId": {"guid": SECTION_OF_COLUMN}, "referencePoint": xy(0, 0), "preset": "BeamOrColumnRefLineEndPoints"}
        # Reading the section element and its parent pass; the new dimension's read-back fails.
        self.host.control("FailOperation", {"operation": "HostElementGet", "code": ERR_NOTFOUND, "skip": 2})
        self.assertEqual(self.create_on_section([item]), [error(ERR_GENERAL, NOT_CREATED)])


class ReadBackAndBatchTest(DimensionTestCase):
    def test_in_a_section_window_a_dimension_of_model_elements_is_not_kept(self):
        self.open_section()
        answer = self.vexal("CreateAssociativeDimensions", {"dimensionsData": [
            {"referencePoint": xy(0, 0), "direction": xy(1, 0), "witnessPoints": [ref(COLUMN_1), ref(COLUMN_2)]}]})["elements"]
        answer += self.vexal("CreateWallThicknessDimensions", {"dimensionsData": [
            {"wallId": {"guid": PARTY_WALL_0}, "referencePoint": xy(0, 0), "direction": xy(1, 0)}]})["elements"]
        self.assertEqual(answer, [error(ERR_GENERAL, NOT_CREATED)] * 2)
        self.assertEqual(self.dimension_count(), 0)

    def test_get_dimension_data_answers_each_item(self):
        entry, = self.vexal("CreateWallThicknessDimensions", {"dimensionsData": [
            {"wallId": {"guid": PARTY_WALL_0}, "referencePoint": xy(10, 5), "direction": xy(1, 0)}]})["elements"]
        answer = self.vexal("GetDimensionData", {"elements": [{"elementId": {"guid": PARTY_WALL_0}}, {"elementId": {"guid": UNKNOWN}},
                                                              {"elementId": entry["elementId"]}]})["dimensionsData"]
        self.assertEqual(answer[:2], [error(ERR_NOTFOUND, "Element is not a Dimension"), error(ERR_NOTFOUND, "Failed to get element")])
        self.assertEqual(len(answer[2]["witnessPoints"]), 2)
        self.assertEqual(self.vexal("GetDimensionData", {"elements": []}), {"dimensionsData": []})

    def test_one_undo_step_and_one_notification_for_the_batch(self):
        listener = Listener()
        self.addCleanup(listener.close)
        self.assertEqual(self.vexal("SetElementNotificationClient", {"host": "127.0.0.1", "port": listener.port}), {"success": True})
        self.addCleanup(self.vexal, "RemoveElementNotificationClient", {"host": "127.0.0.1", "port": listener.port})
        self.host.log("undo", clear=True)
        answer = self.vexal("CreateAssociativeDimensions", {"dimensionsData": [
            {"referencePoint": xy(0, 0), "direction": xy(1, 0), "witnessPoints": [ref(COLUMN_1), ref(COLUMN_2)]},
            {"referencePoint": xy(0, 0), "direction": xy(0, 0), "witnessPoints": [ref(COLUMN_1), ref(COLUMN_2)]},
            {"referencePoint": xy(0, 1), "direction": xy(0, 1), "witnessPoints": [ref(COLUMN_1), ref(COLUMN_2)]}]})["elements"]
        self.assertEqual(answer[1], error(ERR_BADPARS, "Dimension direction must be non-zero."))
        self.assertEqual(len(self.records([answer[0], answer[2]])), 2)
        self.assertEqual(self.host.log("undo"), [{"title": "Create Associative Dimensions", "result": 0}])
        listener.wait_for(1)
        time.sleep(0.2)
        self.assertEqual(len(listener.requests), 1)
        self.assertEqual(json.loads(listener.requests[0]["body"]),
                         {"newElements": [{"elementId": answer[i]["elementId"], "elementType": "Dimension"} for i in (0, 2)]})


if __name__ == "__main__":
    unittest.main()
