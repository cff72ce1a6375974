"""ExportModel over HTTP: the sample project written as a model file and read back by a reader
of the file format, its content checked against the project's own geometry; the 3D filter and
the front window put back on every path."""
import math
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, RunningHost
from modelfile import read_model_file, triangle_area

ERR_GENERAL = -2130313215  # 0x81060001
ERR_WRITE = -2130312909  # 0x81060133
IFC = {"Wall": "IfcWall", "Window": "IfcWindow", "Door": "IfcDoor", "Slab": "IfcSlab", "Roof": "IfcRoof", "Zone": "IfcSpace",
       "Mesh": "IfcGeographicElement", "Column": "IfcColumn", "Beam": "IfcBeam", "Stair": "IfcBuildingElementProxy",
       "Object": "IfcBuildingElementProxy", "Lamp": "IfcBuildingElementProxy"}


def rings_of(element):
    coords, ends, rings, first = element["memo"]["coords"], element["memo"]["ringEnds"], [], 0
    for end in ends:
        rings.append(coords[first:end - 1])  # the closing point repeats the first
        first = end
    return rings


def ring_area(ring):
    return abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:] + ring[:1]))) / 2


def ring_perimeter(ring):
    return sum(math.dist(a, b) for a, b in zip(ring, ring[1:] + ring[:1]))


def prism_area(rings, height):
    area = ring_area(rings[0]) - sum(ring_area(r) for r in rings[1:])
    return 2 * area + sum(ring_perimeter(r) for r in rings) * height


class ExportModelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        cls.folder = tempfile.TemporaryDirectory()
        cls.sample = cls.host.control("DumpProject")["project"]

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()
        cls.folder.cleanup()

    def setUp(self):
        self.host.control("LoadProject", {"project": self.sample})
        self.host.log("calls", clear=True)

    def export(self, **parameters):
        path = os.path.join(self.folder.name, "model.bin")
        answer = self.host.execute("Ombravo", "ExportModel", {"path": path, **parameters})
        return answer, path

    def test_sample_project_read_back_matches_its_geometry(self):
        for transparency in (False, True):
            with self.subTest(transparency=transparency):
                answer, path = self.export(transparency=transparency) if transparency else self.export()
                self.assertTrue(answer["success"], answer)
                model = read_model_file(path)
                self.assertEqual(model.format, 4 if transparency else 3)
                self.assertEqual(answer["bytes"], os.path.getsize(path))
                self.assertEqual(answer["elements"], len(model.elements))
                self.assertEqual(answer["triangles"], sum(len(e["triangles"]) for e in model.elements))
                self.assertEqual("transparentTriangles" in answer, transparency)
                self.assertEqual(answer["triangulationFailed"], 0)
                self.assertEqual(answer["areaMismatch"], 0)
                self.assertGreater(answer["polygonsWithHoles"], 0)
                self.assertGreater(answer["polygonsConcave"], 0)
                self.check_against_project(model, transparency, answer)

    def check_against_project(self, model, transparency, answer):
        project = self.sample
        # Drawings on layouts have no solid, nor has a fitting placed from no library part.
        elements = {e["guid"]: e for e in project["elements"] if e["type"] in IFC and not (e["type"] == "Object" and e["libInd"] == 0)}
        layers = {l["index"]: l["name"] for l in project["attributes"]["layers"]}
        storeys = {s["index"]: s["name"] for s in project["stories"]}
        guids = [e["guid"] for e in model.elements]
        self.assertEqual(guids, sorted(guids), "elements come in identifier order")
        self.assertEqual(set(guids), set(elements), "every element with a solid is written, zones included")
        self.assertAlmostEqual(model.latitude, project["place"]["latitude"])
        self.assertAlmostEqual(model.north, math.fmod(math.degrees(project["place"]["north"]) + 270, 360))
        transparent = 0
        for written in model.elements:
            source = elements[written["guid"]]
            self.assertEqual(written["layer"], layers[source["layer"]])
            self.assertEqual(written["ifcClass"], IFC[source["type"]])
            self.assertEqual(written["elementId"], source["elementId"])
            self.assertEqual(written["storey"], storeys[source["floorInd"]])
            self.assertEqual(written["zone"], source["roomName"] if source["type"] == "Zone" else "")
            self.assertGreater(len(written["triangles"]), 0)
            area = sum(triangle_area(t) for t in written["triangles"])
            if source["type"] == "Slab":
                self.assertAlmostEqual(area, prism_area(rings_of(source), source["thickness"]), places=2, msg=source["elementId"])
            if source["type"] == "Zone":
                self.assertAlmostEqual(area, prism_area(rings_of(source), source["roomHeight"]), places=2, msg=source["elementId"])
            if transparency:
                bytes_ = written["transparency"]
                transparent += sum(1 for b in bytes_ if b > 0)
                if source["type"] in ("Window", "Door"):
                    self.assertEqual(set(bytes_), {0}, "glass elements are clear")
                if source["type"] == "Zone":
                    self.assertEqual(set(bytes_), {60})
        if transparency:
            self.assertEqual(answer["transparentTriangles"], transparent)
        corners = [c for e in model.elements for t in e["triangles"] for c in zip(t[0::3], t[1::3], t[2::3])]
        roof = next(e for e in project["elements"] if e["type"] == "Roof")
        roof_level = next(s["level"] for s in project["stories"] if s["index"] == roof["floorInd"])
        eaves_to_ridge = max(p[1] for p in rings_of(roof)[0]) - roof["pivotBegC"]["y"]
        top = roof_level + roof["level"] + math.tan(roof["angle"]) * eaves_to_ridge + roof["thickness"] / math.cos(roof["angle"])
        slabs = [e for e in project["elements"] if e["type"] == "Slab"]
        xs = [p[0] for s in slabs + [roof] for p in rings_of(s)[0]]
        ys = [p[1] for s in slabs + [roof] for p in rings_of(s)[0]]
        for axis, low, high in ((0, min(xs), max(xs)), (1, min(ys), max(ys)), (2, -0.25, top)):
            self.assertAlmostEqual(min(c[axis] for c in corners), low, places=4)
            self.assertAlmostEqual(max(c[axis] for c in corners), high, places=4)

    def test_hidden_zones_are_shown_for_the_export_and_hidden_again(self):
        answer, _ = self.export()
        self.assertFalse(answer["zonesWereShown"])
        project = self.host.control("DumpProject")["project"]
        self.assertEqual(project["hiddenIn3D"], ["Zone"])
        self.assertEqual(project["frontWindow"], self.sample["frontWindow"], "the floor plan is in front again")
        self.assertEqual(self.host.log("calls").count("Host3DFilterSet"), 2)

    def test_shown_zones_and_3d_window_in_front_are_left_alone(self):
        changed = dict(self.sample, hiddenIn3D=[])
        changed["frontWindow"] = next(d["guid"] for d in self.sample["databases"] if d["type"] == "3DModel")
        self.host.control("LoadProject", {"project": changed})
        self.host.log("calls", clear=True)
        answer, _ = self.export()
        self.assertTrue(answer["zonesWereShown"])
        calls = self.host.log("calls")
        self.assertEqual(calls.count("Host3DFilterSet"), 1, "the filter is written once and not written back")
        self.assertEqual(calls.count("HostCurrentWindowSet"), 1, "no window change at the end")

    def test_failures_answer_their_message_and_put_everything_back(self):
        empty = dict(self.sample, elements=[])
        self.host.control("LoadProject", {"project": empty})
        answer, _ = self.export()
        self.assertEqual(answer["error"]["code"], ERR_GENERAL)
        self.assertTrue(answer["error"]["message"].startswith("The 3D model holds no geometry."))
        project = self.host.control("DumpProject")["project"]
        self.assertEqual(project["hiddenIn3D"], ["Zone"])
        self.assertEqual(project["frontWindow"], self.sample["frontWindow"])
        self.assertEqual(self.host.log("report"), [], "the failure answer passes the response check")

        self.host.control("LoadProject", {"project": self.sample})
        self.host.control("FailOperation", {"operation": "Host3DFilterGet", "code": ERR_GENERAL})
        answer, _ = self.export()
        self.assertEqual(answer["error"], {"message": "Could not switch Zones on in the 3D filter, so the study would have nothing "
                                           "to measure. Show Zones in 'Filter Elements in 3D' and run again.", "code": ERR_GENERAL})

        self.host.control("FailOperation", {"operation": "Host3DComponentCountGet", "code": -2130313113})
        answer, _ = self.export()
        self.assertEqual(answer["error"], {"message": "Could not read the 3D model. Generate the 3D view and try again.",
                                           "code": -2130313113})
        self.assertEqual(self.host.control("DumpProject")["project"]["hiddenIn3D"], ["Zone"])

        answer = self.host.execute("Ombravo", "ExportModel", {"path": os.path.join(self.folder.name, "missing", "model.bin")})
        self.assertEqual(answer["error"], {"message": "Could not write the model file. Check the path is writable.", "code": ERR_WRITE})

    def test_input_is_checked_by_the_host_and_by_the_command(self):
        refused = self.host.command("API.ExecuteAddOnCommand", {
            "addOnCommandId": {"commandNamespace": "Ombravo", "commandName": "ExportModel"},
            "addOnCommandParameters": {"transparency": True}})
        self.assertFalse(refused["succeeded"])
        self.assertEqual(refused["error"]["code"], ERR_BADPARS)
        with RunningHost("--no-input-check") as unchecked:
            for parameters in ({}, {"path": ""}, {"path": 5}):
                answer = unchecked.execute("Ombravo", "ExportModel", parameters)
                self.assertEqual(answer, {"success": False, "error": {"message": "ExportModel needs a 'path' to write to.",
                                                                      "code": ERR_BADPARS}})


if __name__ == "__main__":
    unittest.main()
