"""The 3D boxes, collisions, zone boundaries, zone update and preview images of the general element
commands over HTTP on the sample project, checked against the sample's geometry and, for the
images, against the decoded files."""
import base64
import copy
import math
import struct
import unittest
import zlib

from hostharness import ERR_BADPARS, ERR_GENERAL, SampleHostTestCase

NAMESPACE = "OmbravoVexal"
HOST_VERSION = None  # read from the host in setUpClass


def item(guid):
    return {"elementId": {"guid": guid}}


def png_pixels(data):
    """(width, height, rows of RGBA tuples) of an 8-bit RGBA PNG, unfiltered by hand."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), "8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(row[i:i + 4]) for i in range(0, stride, 4)])
        previous = row
    return width, height, rows


class ElementGeometryCommandsOverHttpTest(SampleHostTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.version = cls.host.command("API.GetProductInfo")["result"]["version"]

    def run_command(self, name, parameters=None):
        return self.host.execute(NAMESPACE, name, parameters if parameters is not None else {})

    def element(self, project, element_id):
        return next(e for e in project["elements"] if e.get("elementId") == element_id)

    def guid(self, element_id):
        return self.element(self.sample, element_id)["guid"]

    def assertBox(self, answer, expected, what):
        box = answer["boundingBox3D"]
        self.assertEqual(list(box), ["xMin", "xMax", "yMin", "yMax", "zMin", "zMax"], what)
        for name, value in zip(box, expected):
            self.assertAlmostEqual(box[name], value, places=3, msg=f"{what} {name}")

    def test_boxes_of_a_wall_a_slab_a_roof_and_a_zone_follow_their_geometry(self):
        project = copy.deepcopy(self.sample)
        project["hiddenIn3D"] = []
        self.host.control("LoadProject", {"project": project})
        roof = self.element(project, "RF-01")
        xs = [p[0] for p in roof["memo"]["coords"]]
        ys = [p[1] for p in roof["memo"]["coords"]]
        boxes = self.run_command("Get3DBoundingBoxes", {"elements": [
            item(self.guid(i)) for i in ("W-0-PARTY", "SL-1", "RF-01", "Z-2.01", "RF-GARAGE")]})["boundingBoxes3D"]
        self.assertBox(boxes[0], (11.925, 12.075, 0.3, 11.7, 0.0, 3.2), "the party wall, centred on its line")
        self.assertBox(boxes[1], (0, 24, 0, 12, 3.2 - 0.25, 3.2), "the slab below Level 1")
        roof_box = boxes[2]["boundingBox3D"]
        self.assertAlmostEqual(roof_box["xMin"], min(xs), places=3)
        self.assertAlmostEqual(roof_box["xMax"], max(xs), places=3)
        self.assertAlmostEqual(roof_box["yMin"], min(ys), places=3)
        self.assertAlmostEqual(roof_box["yMax"], max(ys), places=3)
        self.assertAlmostEqual(roof_box["zMin"], 12.2, places=3, msg="the roof starts at the Roof story")
        self.assertGreater(roof_box["zMax"], roof_box["zMin"])
        self.assertBox(boxes[3], (0.3, 11.925, 0.3, 11.7, 6.2, 6.2 + 2.7), "the zone on Level 2")
        # Four planes at 0.5 over the garage's pivot rectangle of 6 by 4, widened by the overhang of
        # 0.4 and going on down there; the thickness of 0.25 lies below them.
        self.assertBox(boxes[4], (1.6, 8.4, 1.6, 6.4, 12.2 - 0.4 * math.tan(0.5) - 0.25 / math.cos(0.5), 12.2 + 2 * math.tan(0.5)),
                       "the garage's hip roof")

    def test_overlapping_walls_collide_and_walls_apart_do_not(self):
        crossing = dict(self.element(self.sample, "W-0-PARTY"))
        crossing.update({"guid": "C0DE0000-0000-0000-0000-0000000000E2", "elementId": "W-0-CROSS",
                         "begC": {"x": 6.0, "y": 6.0}, "endC": {"x": 18.0, "y": 6.0}})
        project = copy.deepcopy(self.sample)
        project["elements"].append(crossing)
        self.host.control("LoadProject", {"project": project})
        key = "hasClearanceCollision" if self.version >= 30 else "hasClearenceCollision"
        answer = self.run_command("GetCollisions", {
            "elementsGroup1": [item(self.guid("W-0-PARTY")), item(self.guid("W-0-S"))],
            "elementsGroup2": [item(crossing["guid"]), item(self.guid("W-0-N"))]})
        self.assertEqual(answer, {"collisions": [{
            "elementId1": {"guid": self.guid("W-0-PARTY")}, "elementId2": {"guid": crossing["guid"]},
            "hasBodyCollision": True, key: False}]})

    def test_boundaries_of_a_zone_lie_on_its_outline(self):
        if self.version < 28:
            answer = self.run_command("GetZoneBoundaries", {"zoneElementId": {"guid": self.guid("Z-1.02")}})
            self.assertEqual(answer["error"]["code"], -2130312313)  # 0x81060387
            return
        zone = self.element(self.sample, "Z-1.02")
        outline = [tuple(p) for p in zone["memo"]["coords"][:-1]]
        bottom, top = 3.2, 3.2 + zone["roomHeight"]
        boundaries = self.run_command("GetZoneBoundaries", {"zoneElementId": {"guid": zone["guid"]}})["zoneBoundaries"]
        self.assertEqual(len(boundaries), len(outline))
        for index, boundary in enumerate(boundaries):
            a, b = outline[index], outline[(index + 1) % len(outline)]
            points = [(p["x"], p["y"], p["z"]) for p in boundary["polygonOutline"]]
            expected = [(*a, bottom), (*b, bottom), (*b, top), (*a, top), (*a, bottom)]
            for got, want in zip(points, expected, strict=True):
                for g, w in zip(got, want):
                    self.assertAlmostEqual(g, w, places=6)
            length = ((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5
            self.assertAlmostEqual(boundary["area"], length * zone["roomHeight"], places=6)
        party = boundaries[3]
        self.assertEqual(party["connectedElementId"], {"guid": self.guid("W-1-PARTY")})
        self.assertEqual((party["isExternal"], party["neighbouringZoneElementId"]), (False, {"guid": self.guid("Z-1.01")}))
        self.assertEqual([b["isExternal"] for b in boundaries[:3]], [True, True, True])

    def test_update_zones_runs_in_its_undo_step(self):
        self.host.log("undo", clear=True)
        self.assertEqual(self.run_command("UpdateZones", {"keepStampPosition": False}), {"success": True})
        self.assertEqual(self.host.log("undo"), [{"title": "UpdateZonesCommand", "result": 0}])
        moved = self.element(self.host.control("DumpProject")["project"], "Z-0.02")
        self.assertAlmostEqual(moved["pos"]["x"], (12.075 + 23.7) / 2)
        self.host.control("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_BADPARS})
        self.assertEqual(self.run_command("UpdateZones"), {"error": {"code": ERR_BADPARS, "message": "Failed to update zones."}, "success": False})

    def test_preview_and_room_images_decode_as_png_and_jpeg_on_one_line(self):
        preview = self.run_command("GetElementPreviewImage", {"elementId": {"guid": self.guid("W-0-PARTY")}})["previewImage"]
        self.assertNotIn("\n", preview)
        png = base64.b64decode(preview, validate=True)
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">I4sII", png[8:24]), (13, b"IHDR", 128, 128))

        room = self.run_command("GetRoomImage", {"zoneId": {"guid": self.guid("Z-0.01")}, "width": 400, "height": 300,
                                                 "backgroundColor": {"red": 0.0, "green": 0.0, "blue": 1.0}})["roomImage"]
        self.assertNotIn("\n", room)
        width, height, rows = png_pixels(base64.b64decode(room, validate=True))
        self.assertEqual((width, height), (400, 300), "at 1:200 the room spans 220 by 215 pixels in the middle")
        self.assertEqual(rows[0][0], (0, 0, 255, 255), "the background colour in the corner")
        self.assertNotEqual(rows[150][200][:3], (0, 0, 255), "the room in the middle")

        jpeg = base64.b64decode(self.run_command("GetRoomImage", {"zoneId": {"guid": self.guid("Z-0.01")}, "format": "jpg"})["roomImage"])
        self.assertEqual((jpeg[:2], jpeg[-2:]), (b"\xff\xd8", b"\xff\xd9"))

    def test_an_oversized_image_is_refused_with_the_hosts_code(self):
        answer = self.run_command("GetElementPreviewImage", {"elementId": {"guid": self.guid("W-0-PARTY")}, "width": 8193, "height": 16})
        self.assertEqual(answer, {"error": {"code": ERR_BADPARS, "message": "Failed to get element preview image."}})


if __name__ == "__main__":
    unittest.main()
