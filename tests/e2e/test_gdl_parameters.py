"""GDL parameters of library part elements over HTTP on the sample project: read, changed by name,
by index, item by item and as whole arrays, the part's dependent parameter read back, the undo
step, and the element's list in the project dump."""
import unittest

from hostharness import ERR_BADPARS, SampleHostTestCase


def item(guid):
    return {"elementId": {"guid": guid}}


def by_name(parameters):
    return {p["name"]: p for p in parameters}


class GdlParametersOverHttpTest(SampleHostTestCase):
    def tearDown(self):
        self.assertEqual(self.host.log("report", clear=True), [])

    def guid(self, element_id):
        return next(e for e in self.sample["elements"] if e.get("elementId") == element_id)["guid"]

    def read(self, guid):
        answer = self.vexal("GetGDLParametersOfElements", {"elements": [item(guid)]})
        return by_name(answer["gdlParametersOfElements"][0]["parameters"])

    def test_parameters_are_read_changed_and_read_back(self):
        table = self.guid("OBJ-0-TABLE")
        before = self.read(table)
        self.assertEqual(before["A"]["value"], 1.6)
        self.assertEqual(before["overhang"]["value"], 0.08)
        self.assertEqual(before["legPositions"]["dimension1"], 2)
        self.assertEqual(before["finish"]["possibleValues"], ["Oak", "Walnut", "Birch"])
        self.assertNotIn("sepTop", before, "separators are not listed")

        self.host.log("undo", clear=True)
        answer = self.vexal("SetGDLParametersOfElements", {"elementsWithGDLParameters": [
            {"elementId": {"guid": table}, "gdlParameters": [
                {"name": "A", "value": 2.4},
                {"index": before["legCount"]["index"], "value": 6},
                {"name": "legPositions", "index1": 1, "index2": 2, "value": 0.75},
                {"name": "shelfHeights", "value": [[0.1, 0.2], [0.3, 0.4]]},
            ]},
            {"elementId": {"guid": table}, "gdlParameters": [{"name": "A", "value": "wide"}]},
        ]})
        self.assertEqual(answer["executionResults"][0], {"success": True})
        self.assertEqual(answer["executionResults"][1]["error"]["code"], ERR_BADPARS)
        self.assertEqual(answer["executionResults"][1]["error"]["message"],
                         f"Invalid input: the given value is not a real number for parameter A of element {table}")
        self.assertEqual(len(self.host.log("undo")), 1, "one undo step for the whole request")

        after = self.read(table)
        self.assertEqual(after["A"]["value"], 2.4)
        self.assertAlmostEqual(after["overhang"]["value"], 0.12, msg="the part recomputes the overhang from A")
        self.assertEqual(after["legCount"]["value"], 6)
        self.assertEqual(after["legPositions"]["value"], [0.1, 0.75, 1.5, 0.1, 0.8, 1.5])
        self.assertEqual((after["shelfHeights"]["dimension1"], after["shelfHeights"]["dimension2"]), (2, 2))
        self.assertEqual(after["shelfHeights"]["value"], [0.1, 0.2, 0.3, 0.4])

        dumped = next(e for e in self.host.control("DumpProject")["project"]["elements"] if e["guid"] == table)
        self.assertEqual(dumped["xRatio"], 2.4, "the element's first size follows A")
        stored = by_name(dumped["memo"]["parameters"])
        self.assertEqual(stored["legCount"]["value"], 6)
        self.assertEqual(stored["shelfHeights"]["value"], [0.1, 0.2, 0.3, 0.4])


if __name__ == "__main__":
    unittest.main()
