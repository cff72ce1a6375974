"""The site drawing commands over HTTP: fills, texts, a picture, a placed drawing, a terrain mesh
and neighbour slabs made in the sample project and read back through the control interface; a
batch stopped by a refused item leaves the project as it was; new slabs reach the model file."""
import base64
import math
import os
import tempfile
import unittest

from hostharness import RunningHost
from modelfile import read_model_file, triangle_area

ERR_GENERAL = -2130313215  # 0x81060001
# A 2 x 1 pixel picture file.
PNG = base64.b64encode(bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000002000000010806000000f478d4fa0000001049444154"
    "789c63f8cfc0f09f818101000f0003fe6b3a0a8a0000000049454e44ae426082")).decode()


def square(x, y, side):
    return {"points": [{"x": x, "y": y}, {"x": x + side, "y": y}, {"x": x + side, "y": y + side}, {"x": x, "y": y + side}]}


def point(x, y, z):
    return {"x": x, "y": y, "z": z}


def rings_of(element):
    coords, ends, rings, first = element["memo"]["coords"], element["memo"]["ringEnds"], [], 0
    for end in ends:
        rings.append(coords[first:end])
        first = end
    return rings


class SiteDrawingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        cls.sample = cls.host.control("DumpProject")["project"]
        cls.folder = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()
        cls.folder.cleanup()

    def setUp(self):
        self.host.control("LoadProject", {"project": self.sample})
        for log in ("undo", "report", "calls"):
            self.host.log(log, clear=True)

    def run_command(self, name, parameters):
        answer = self.host.execute("Ombravo", name, parameters)
        self.assertTrue(answer["success"], answer)
        return answer

    def elements(self):
        return {e["guid"]: e for e in self.host.control("DumpProject")["project"]["elements"]}

    def test_everything_made_reads_back_from_the_project(self):
        fills = self.run_command("CreateFills", {"fills": [
            {"contours": [square(0, -20, 6), square(2, -18, 2)], "foregroundColour": {"red": 1, "green": 0.8, "blue": 0},
             "determination": "cover", "layerIndex": 9, "elementId": "SUN-1"},
            {"contours": [square(10, -20, 3)], "showArea": True},
        ]})["elements"]
        texts = self.run_command("CreateTexts", {"texts": [
            {"coordinate": {"x": 1, "y": -21}, "text": "Two hours\nof sun", "height": 3.5, "justification": "Center",
             "anchor": "MiddleTop", "elementId": "LBL-1"},
            {"coordinate": {"x": 11, "y": -21}, "text": "Shade", "width": 20},
        ]})["elements"]
        figure = self.run_command("PlaceFigures", {"figures": [
            {"data": PNG, "format": "png", "box": {"xMin": -10, "yMin": -10, "xMax": -6, "yMax": -8}, "name": "Noon shadow"},
        ]})["elements"][0]
        drawing = self.run_command("PlaceDrawings", {"drawings": [
            {"data": PNG, "format": "png", "box": {"xMin": 2, "yMin": 3, "xMax": 5, "yMax": 7}, "name": "Sun path", "border": True},
        ]})["elements"][0]
        mesh = self.run_command("CreateMesh", {
            "outline": [point(-30, -30, 0), point(60, -30, 1), point(60, 50, 2), point(-30, 50, 1)],
            "holes": [[point(-2, -2, 0), point(26, -2, 0), point(26, 14, 0), point(-2, 14, 0)]],
            "levelLines": [[point(-20, -20, 0.5), point(-20, 40, 1.5)]],
            "skirt": "solid", "skirtLevel": -3, "layerIndex": 8, "elementId": "TERRAIN",
            "surface": {"name": "Site - Grass", "colour": {"red": 0.3, "green": 0.6, "blue": 0.2}},
        })["guid"]
        slabs = self.run_command("CreateSlabs", {"slabs": [
            {"contours": [square(40, 0, 10)], "thickness": 9, "elementId": "NB-1",
             "surface": {"name": "Neighbour Render", "colour": {"red": 0.9, "green": 0.9, "blue": 0.8}}},
            {"contours": [square(40, 20, 8)], "thickness": 12, "level": 12, "referencePlane": "top",
             "surface": {"name": "Neighbour Render", "colour": {"red": 0, "green": 0, "blue": 1}}},
        ]})["elements"]

        project = self.host.control("DumpProject")["project"]
        made = {e["guid"]: e for e in project["elements"]}
        self.assertEqual(len(project["elements"]), len(self.sample["elements"]) + 9)

        outer, hole = rings_of(made[fills[0]["guid"]])
        self.assertEqual(outer, [[0, -20], [6, -20], [6, -14], [0, -14], [0, -20]])
        self.assertEqual(hole[0], hole[-1])
        fill = made[fills[0]["guid"]]
        self.assertEqual((fill["type"], fill["elementId"], fill["layer"], fill["fillCategory"]), ("Hatch", "SUN-1", 9, 2))
        self.assertEqual(fill["foregroundRGB"], {"red": 1, "green": 0.8, "blue": 0})
        self.assertEqual(fill["hatchFlags"], 2)
        self.assertTrue(made[fills[1]["guid"]]["showArea"])

        label = made[texts[0]["guid"]]
        self.assertEqual((label["type"], label["elementId"], label["size"], label["just"], label["anchor"], label["nLine"]),
                         ("Text", "LBL-1", 3.5, 1, 1, 2))
        self.assertEqual(label["memo"]["text"], "Two hours\nof sun")
        paragraph = label["memo"]["paragraphs"][0]
        self.assertEqual((paragraph["range"], paragraph["eolPositions"]), (16, [8, 6]))
        self.assertEqual(paragraph["runs"][0]["size"], 3.5)
        wrapped = made[texts[1]["guid"]]
        self.assertEqual((wrapped["width"], wrapped["nonBreaking"]), (20, False))

        picture = made[figure["guid"]]
        self.assertEqual(picture["type"], "Picture")
        self.assertEqual((picture["storageFormat"], picture["anchorPoint"]), (5, 6))
        self.assertEqual(picture["destBox"], {"xMin": -10, "yMin": -10, "xMax": -6, "yMax": -8})
        self.assertEqual(base64.b64decode(picture["memo"]["picture"]), base64.b64decode(PNG))

        placed = made[drawing["guid"]]
        self.assertEqual(placed["type"], "Drawing")
        self.assertEqual((placed["name"], placed["nameType"], placed["ratio"], placed["border"]), ("Sun path", 2, 1, True))
        self.assertEqual(placed["pos"], {"x": 2, "y": 3})
        self.assertEqual(placed["clipRect"], {"xMin": 0, "yMin": 0, "xMax": 3, "yMax": 4})
        self.assertEqual(rings_of(placed), [[[0, 0], [3, 0], [3, 4], [0, 4], [0, 0]]])
        inner = placed["memo"]["drawing"]
        self.assertEqual([e["type"] for e in inner], ["Picture"])
        self.assertEqual(base64.b64decode(inner[0]["memo"]["picture"]), base64.b64decode(PNG))

        terrain = made[mesh]
        surfaces = {s["name"]: s for s in project["attributes"]["surfaces"]}
        grass = surfaces["Site - Grass"]
        self.assertEqual(grass["surfaceRGB"], {"red": 0.3, "green": 0.6, "blue": 0.2})
        self.assertEqual((terrain["type"], terrain["elementId"], terrain["skirt"], terrain["skirtLevel"], terrain["layer"]),
                         ("Mesh", "TERRAIN", 1, -3, 8))
        self.assertEqual(terrain["topMat"], {"overridden": True, "attributeIndex": grass["index"]})
        self.assertEqual(terrain["memo"]["ringEnds"], [5, 10])
        self.assertEqual(terrain["memo"]["z"], [0, 1, 2, 1, 0, 0, 0, 0, 0, 0])
        self.assertEqual([p[3] for p in terrain["memo"]["levelCoords"]], [1, 2])
        self.assertEqual(terrain["memo"]["levelEnds"], [2])

        render = surfaces["Neighbour Render"]
        self.assertEqual([s["name"] for s in project["attributes"]["surfaces"]].count("Neighbour Render"), 1)
        first, second = made[slabs[0]["guid"]], made[slabs[1]["guid"]]
        self.assertEqual((first["elementId"], first["thickness"], first["referencePlaneLocation"]), ("NB-1", 9, 3))
        self.assertEqual((second["level"], second["referencePlaneLocation"]), (12, 0))
        for slab in (first, second):
            self.assertEqual(slab["sideMat"], {"overridden": True, "attributeIndex": render["index"]})

        self.assertEqual(self.host.log("undo"), [
            {"title": title, "result": 0} for title in ("Draw solar diagram fills", "Write site analysis texts",
                                                         "Place site analysis pictures", "Place site analysis drawings",
                                                         "Create terrain mesh", "Model the neighbours")])
        self.assertEqual(self.host.log("report"), [], "every answer fits its schema")

    def test_the_third_of_four_fills_refused_leaves_the_project_as_it_was(self):
        before = self.host.control("DumpProject")["project"]
        self.host.control("FailOperation", {"operation": "HostElementCreate", "code": ERR_GENERAL, "skip": 2})
        answer = self.host.execute("Ombravo", "CreateFills", {"fills": [
            {"contours": [square(i * 5, -40, 4)], "elementId": f"F{i}"} for i in range(4)]})
        self.assertEqual(answer, {"success": False, "error": {
            "message": "Archicad refused to create fill 3 of the 4 in this batch.", "code": ERR_GENERAL}})
        self.assertEqual(self.host.control("DumpProject")["project"], before, "the two fills made first went with the step")
        self.assertEqual(self.host.log("undo"), [{"title": "Draw solar diagram fills", "result": ERR_GENERAL}])
        self.assertEqual(self.host.log("calls").count("HostElementCreate"), 3, "the fourth fill is never looked at")

    def test_an_element_that_would_not_take_its_id_does_not_stay(self):
        before = self.host.control("DumpProject")["project"]
        self.host.control("FailOperation", {"operation": "HostElementIdTextSet", "code": ERR_GENERAL})
        answer = self.host.execute("Ombravo", "CreateSlabs", {"slabs": [
            {"contours": [square(40, 0, 10)], "elementId": "NB-1", "surface": {"name": "Only for this step"}}]})
        self.assertEqual(answer, {"success": False, "error": {
            "message": "A slab was created but would not take its element ID.", "code": ERR_GENERAL}})
        self.assertEqual(self.host.control("DumpProject")["project"], before, "neither the slab nor its new surface stays")

    def test_new_slabs_and_terrain_reach_the_model_file(self):
        slabs = self.run_command("CreateSlabs", {"slabs": [
            {"contours": [square(40, 0, 10), square(43, 3, 2)], "thickness": 9, "elementId": "NB-1"},
            {"contours": [square(40, 20, 8)], "thickness": 12, "level": 12, "referencePlane": "top", "elementId": "NB-2"},
        ]})["elements"]
        mesh = self.run_command("CreateMesh", {
            "outline": [point(-30, -30, 0), point(60, -30, 0), point(60, 50, 0), point(-30, 50, 0)],
            "skirt": "surface", "elementId": "TERRAIN"})["guid"]
        path = os.path.join(self.folder.name, "site.bin")
        answer = self.host.execute("Ombravo", "ExportModel", {"path": path})
        self.assertTrue(answer["success"], answer)
        written = {e["guid"]: e for e in read_model_file(path).elements}
        for guid, element_id, height, rings in ((slabs[0]["guid"], "NB-1", 9, [(10, 10), (2, 2)]),
                                                (slabs[1]["guid"], "NB-2", 12, [(8, 8)])):
            slab = written[guid]
            self.assertEqual((slab["ifcClass"], slab["elementId"], slab["storey"]), ("IfcSlab", element_id, "Ground Floor"))
            area = (rings[0][0] * rings[0][1] - sum(w * d for w, d in rings[1:])) * 2 + sum(2 * (w + d) for w, d in rings) * height
            self.assertAlmostEqual(sum(triangle_area(t) for t in slab["triangles"]), area, places=3)
        top_slab = [c for t in written[slabs[1]["guid"]]["triangles"] for c in t[2::3]]
        self.assertAlmostEqual(max(top_slab), 12, places=4, msg="the second slab's top face lies at its level")
        terrain = written[mesh]
        self.assertEqual((terrain["ifcClass"], terrain["elementId"]), ("IfcGeographicElement", "TERRAIN"))
        self.assertAlmostEqual(sum(triangle_area(t) for t in terrain["triangles"]), 90 * 80, places=3)


if __name__ == "__main__":
    unittest.main()
