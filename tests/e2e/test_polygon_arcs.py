"""Arcs of the polygons that requests give (outlines, holes, polylines): each arc's indices count
from 0 within its own contour and are checked against that contour before anything is written,
so that an index past the contour, before it or at the end of the integers never reaches the
memo. An arc on a closed contour may end on its closing point, so its last edge can be bent."""
import unittest

from hostharness import ERR_BADPARS, SampleHostTestCase, failed

OUT_OF_RANGE = "An arc references a vertex index that is out of range."
SLAB = "7E2B5945-7201-5B18-9D66-8BEAF94F2B50"  # SL-1, with one hole


def xy(x, y):
    return {"x": x, "y": y}


def xyz(x, y, z=0.0):
    return {"x": x, "y": y, "z": z}


def arc(begin, end, angle=0.5):
    return {"begIndex": begin, "endIndex": end, "arcAngle": angle}


def square(x, y, side, point=xy):
    return [point(x, y), point(x + side, y), point(x + side, y + side), point(x, y + side)]


def slab_item(outline_arcs, hole_arcs):
    return {"level": 0, "polygonCoordinates": square(0, 0, 6), "polygonArcs": outline_arcs,
            "holes": [{"polygonOutline": square(2, 2, 2), "polygonArcs": hole_arcs}]}


def mesh_item(outline_arcs, hole_arcs):
    return {"polygonCoordinates": square(0, 0, 6, xyz), "polygonArcs": outline_arcs,
            "holes": [{"polygonCoordinates": square(2, 2, 2, xyz), "polygonArcs": hole_arcs}]}


def zone_item(outline_arcs, hole_arcs):
    return {"name": "Z", "numberStr": "9", "geometry": {"polygonCoordinates": square(0, 0, 6), "polygonArcs": outline_arcs,
                                                       "holes": [{"polygonOutline": square(2, 2, 2), "polygonArcs": hole_arcs}]}}


def roof_item(outline_arcs, hole_arcs, single_plane=False):
    item = {"level": 3, "polygonCoordinates": square(0, 0, 6), "polygonArcs": outline_arcs, "thickness": 0.2,
            "holes": [{"polygonOutline": square(2, 2, 2), "polygonArcs": hole_arcs}]}
    if single_plane:
        item.update(pivotLine={"begCoordinate": xy(0, 0), "endCoordinate": xy(6, 0)}, angle=0.5)
    else:
        item["levels"] = [{"levelHeight": 1, "levelAngle": 0.5}]
    return item


# Closed outlines of four points with one hole of four points: 0 to 4 name an outline's points,
# its closing point included.
WITH_HOLES = [
    ("CreateSlabs", "slabsData", slab_item, "Invalid slab geometry: " + OUT_OF_RANGE),
    ("CreateMeshes", "meshesData", mesh_item, OUT_OF_RANGE),
    ("CreateZones", "zonesData", zone_item, OUT_OF_RANGE),
    ("CreateRoofs", "roofsData", roof_item, OUT_OF_RANGE),
    ("CreateRoofs", "roofsData", lambda a, h: roof_item(a, h, single_plane=True), OUT_OF_RANGE),
]
BAD_ARCS = [
    ("at the end of the integers", [arc(2147483647, 0)], []),
    ("at the end of the integers, ending", [arc(3, 2147483647)], []),
    ("before the contour", [arc(-1, 0)], []),
    ("one past the last contour", [], [arc(4, 5)]),
    ("from the outline into the hole", [arc(4, 5)], []),
]


class ArcIndexTest(SampleHostTestCase):
    def dump(self):
        return self.host.control("DumpProject")["project"]

    def create(self, command, member, items):
        return self.vexal(command, {member: items})["elements"]

    def test_each_creator_refuses_an_arc_outside_its_contour_and_makes_nothing(self):
        cases = [(command, member, make(outline, hole), message, what)
                 for command, member, make, message in WITH_HOLES for what, outline, hole in BAD_ARCS]
        # Polylines are open: 0 to 3 name the points of four; hatches close on position 4.
        polyline = [xy(0, 0), xy(2, 0), xy(2, 2), xy(0, 2)]
        cases += [("CreatePolylines", "polylinesData", {"coordinates": polyline, "arcs": arcs}, OUT_OF_RANGE, what)
                  for what, arcs in [("at the end of the integers", [arc(2147483647, 0)]), ("before", [arc(0, -1)]),
                                     ("one past", [arc(3, 4)])]]
        cases += [("CreateHatches", "hatchesData", {"coordinates": square(0, 0, 2), "arcs": arcs}, OUT_OF_RANGE, what)
                  for what, arcs in [("at the end of the integers", [arc(2147483647, 0)]), ("before", [arc(-1, 0)]),
                                     ("one past", [arc(4, 5)])]]
        count = len(self.dump()["elements"])
        for command, member, item, message, what in cases:
            with self.subTest(command=command, arc=what):
                self.assertEqual(self.create(command, member, [item]), [{"error": {"code": ERR_BADPARS, "message": message}}])
        self.assertEqual(len(self.dump()["elements"]), count)

    def test_an_arc_may_bend_each_contours_last_edge(self):
        last_edges = [arc(3, 4)], [arc(3, 4, 0.25)]
        for command, member, make, _ in WITH_HOLES[:3]:
            with self.subTest(command=command):
                entry, = self.create(command, member, [make(*last_edges)])
                guid = entry["elementId"]["guid"]
                memo = next(e for e in self.dump()["elements"] if e["guid"] == guid)["memo"]
                # Outline in slots 1 to 5, the hole in 6 to 10.
                self.assertEqual(memo["arcs"], [arc(4, 5), arc(9, 10, 0.25)])
                details = self.vexal("GetDetailsOfElements", {"elements": [{"elementId": {"guid": guid}}]})["detailsOfElements"][0]
                # Read back as given: from 0 within each contour.
                self.assertEqual(details["details"]["polygonArcs"], [arc(3, 4)])
                self.assertEqual(details["details"]["holes"][0]["polygonArcs"], [arc(3, 4, 0.25)])
        entry, = self.create("CreatePolylines", "polylinesData", [{"coordinates": [xy(0, 0), xy(2, 0), xy(2, 2)], "arcs": [arc(1, 2)]}])
        self.assertIn("elementId", entry, entry)

    def test_modify_slabs_refuses_before_the_slab_changes(self):
        before = next(e for e in self.dump()["elements"] if e["guid"] == SLAB)
        outline = square(0, 0, 6)
        hole = [{"polygonOutline": square(2, 2, 2)}]
        cases = [
            ("at the end of the integers", {"polygonOutline": outline, "polygonArcs": [arc(2147483647, 0)]}),
            ("before the contour", {"polygonOutline": outline, "polygonArcs": [arc(-1, 0)]}),
            ("from the outline into the hole", {"polygonOutline": outline, "polygonArcs": [arc(4, 5)], "holes": hole}),
            ("one past the hole", {"polygonOutline": outline, "holes": [dict(hole[0], polygonArcs=[arc(4, 5)])]}),
            ("in a hole given alone", {"holes": [dict(hole[0], polygonArcs=[arc(2147483647, 0)])]}),
        ]
        for what, change in cases:
            with self.subTest(arc=what):
                answer = self.vexal("ModifySlabs", {"slabsWithDetails": [dict(change, elementId={"guid": SLAB}, thickness=0.5)]})
                self.assertEqual(answer["executionResults"], [failed(ERR_BADPARS, OUT_OF_RANGE)])
                self.assertEqual(next(e for e in self.dump()["elements"] if e["guid"] == SLAB), before)

    def test_holes_given_alone_keep_the_outlines_arcs_where_they_were(self):
        bent = [arc(3, 4)]
        answer = self.vexal("ModifySlabs", {"slabsWithDetails": [{"elementId": {"guid": SLAB}, "polygonOutline": square(0, 0, 6),
                                                                   "polygonArcs": bent}]})
        self.assertEqual(answer["executionResults"], [{"success": True}])
        answer = self.vexal("ModifySlabs", {"slabsWithDetails": [{"elementId": {"guid": SLAB},
                                                                   "holes": [{"polygonOutline": square(2, 2, 2)}]}]})
        self.assertEqual(answer["executionResults"], [{"success": True}])
        memo = next(e for e in self.dump()["elements"] if e["guid"] == SLAB)["memo"]
        self.assertEqual(memo["ringEnds"], [5, 10])
        self.assertEqual(memo["arcs"], [arc(4, 5)])


if __name__ == "__main__":
    unittest.main()
