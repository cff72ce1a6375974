"""The own IFC commands over HTTP: the export translators, the IFC export written by the host, and
the IFC properties of elements, which the Archicad 27 and 28 builds read and write and later
builds refuse."""
import json
import os
import stat
import tempfile
import threading
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, HOST_VERSION, RunningHost

ERR_REFUSED = -2130312999
ERR_NOT_OFFERED = -2130312313  # 0x81060387
ERR_FILE_SYSTEM = -2113863677  # 0x82010003, the file kit's refusal
SAMPLE_TRANSLATORS = ["IFC2x3 Coordination View 2.0", "IFC4 Reference View", "Solar Study Export"]


def element_ids(project):
    return {e["elementId"]: e["guid"] for e in project["elements"] if e.get("elementId")}


# The elements no IFC file holds.
DRAFTING_TYPES = {"Hatch", "Text", "Picture", "Drawing"}


def model_element_guids(project):
    """The model's elements (those of no other database) and their parts, which their memos list."""
    for element in project["elements"]:
        if "database" in element or element["type"] in DRAFTING_TYPES:
            continue
        yield element["guid"]
        for parts in element.get("memo", {}).values():
            if isinstance(parts, list):
                yield from (part["guid"] for part in parts if isinstance(part, dict) and "guid" in part)


class IfcExportTest(unittest.TestCase):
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
        self.host.log("calls", clear=True)
        self.path = os.path.join(self.folder.name, "model.ifc")
        for name in os.listdir(self.folder.name):
            os.remove(os.path.join(self.folder.name, name))

    def tearDown(self):
        self.assertEqual(self.host.log("report", clear=True), [], "every answer fits its response schema")

    def export(self, translator, path=None):
        return self.host.execute("Ombravo", "ExportIfc", {"path": path if path is not None else self.path, "translator": translator})

    def with_translators(self, translators):
        project = json.loads(json.dumps(self.sample))
        project["ifc"]["translators"] = translators
        self.host.control("LoadProject", {"project": project})

    def test_translators_are_listed_in_the_hosts_order(self):
        self.assertEqual(self.host.execute("Ombravo", "GetIfcTranslators"), {"success": True, "translators": SAMPLE_TRANSLATORS})
        self.with_translators([])
        self.assertEqual(self.host.execute("Ombravo", "GetIfcTranslators"), {"success": True, "translators": []})

    def test_export_finds_the_translator_whatever_the_case_and_writes_the_file(self):
        self.assertEqual(self.export("ifc4 reference view"), {"success": True, "translator": "IFC4 Reference View"})
        with open(self.path, encoding="utf-8") as file:
            written = json.load(file)
        self.assertEqual(written["translator"], "IFC4 Reference View")
        self.assertEqual({e["guid"] for e in written["elements"]}, set(model_element_guids(self.sample)))
        self.assertEqual(os.listdir(self.folder.name), ["model.ifc"], "no temporary file is left")

    def test_the_last_translator_of_a_name_is_chosen(self):
        self.with_translators([{"id": "a", "name": "Site"}, {"id": "b", "name": "Other"}, {"id": "c", "name": "SITE"}])
        self.assertEqual(self.export("site"), {"success": True, "translator": "SITE"})
        with open(self.path, encoding="utf-8") as file:
            self.assertEqual(json.load(file)["translator"], "SITE")

    def test_an_unknown_translator_answers_every_name_the_project_has(self):
        cases = [
            (None, "No IFC export translator named 'IFC5' in this project. It has: " + ", ".join(SAMPLE_TRANSLATORS)),
            ([], "No IFC export translator named 'IFC5' in this project. It has: "),
        ]
        for translators, message in cases:
            with self.subTest(translators=translators):
                if translators is not None:
                    self.with_translators(translators)
                self.assertEqual(self.export("IFC5"), {"success": False, "error": {"message": message, "code": ERR_BADPARS}})
        self.assertFalse(os.path.exists(self.path))

    def test_missing_path_or_translator_fails_before_anything_is_listed(self):
        cases = [
            ({"path": "", "translator": "IFC4 Reference View"}, "An IFC export needs the file to write."),
            ({"path": self.path, "translator": ""}, "An IFC export needs a translator's name."),
        ]
        for parameters, message in cases:
            with self.subTest(message=message):
                answer = self.host.execute("Ombravo", "ExportIfc", parameters)
                self.assertEqual(answer, {"success": False, "error": {"message": message, "code": ERR_BADPARS}})
        self.assertNotIn("HostIfcExportTranslatorsGet", self.host.log("calls"))

    def test_a_path_that_cannot_be_written_answers_the_file_systems_refusal(self):
        for path in (os.path.join(self.folder.name, "missing", "model.ifc"), self.folder.name):
            with self.subTest(path=path):
                self.assertEqual(self.export("Solar Study Export", path), {"success": False, "error": {
                    "message": "Archicad would not export the IFC with 'Solar Study Export'.", "code": ERR_FILE_SYSTEM}})
        self.assertEqual(os.listdir(self.folder.name), [])

    def test_a_path_holding_a_zero_character_writes_nothing(self):
        for path in (os.path.join(self.folder.name, "sub\u0000", "x.ifc"), self.path + "\u0000.bak"):
            with self.subTest(path=path):
                self.assertEqual(self.export("Solar Study Export", path), {"success": False, "error": {
                    "message": "Archicad would not export the IFC with 'Solar Study Export'.", "code": ERR_BADPARS}})
        self.assertEqual(os.listdir(self.folder.name), [])
        self.assertNotIn("HostProjectSaveAs", self.host.log("calls"))

    def test_the_export_is_written_as_every_file_is(self):
        """Through a link, which stays; into a pipe, which stays a pipe; keeping an existing file's
        mode; never to the file before a trailing separator; and with a name of up to 255 bytes."""
        folder = self.folder.name
        real, link = os.path.join(folder, "real.ifc"), os.path.join(folder, "link.ifc")
        with open(real, "w") as file:
            file.write("old")
        os.chmod(real, 0o640)
        os.symlink("real.ifc", link)
        self.assertTrue(self.export("Solar Study Export", link)["success"])
        self.assertTrue(os.path.islink(link))
        self.assertEqual(os.stat(real).st_mode & 0o777, 0o640)
        with open(real, encoding="utf-8") as file:
            self.assertEqual(json.load(file)["translator"], "Solar Study Export")

        pipe = os.path.join(folder, "pipe.ifc")
        os.mkfifo(pipe)
        received = []
        reader = threading.Thread(target=lambda: received.append(open(pipe, "rb").read()), daemon=True)
        reader.start()
        answer = self.export("Solar Study Export", pipe)
        if not answer["success"]:
            open(pipe, "wb").close()  # the reader waits for a writer to come and go
        reader.join(20)
        self.assertTrue(answer["success"])
        self.assertTrue(stat.S_ISFIFO(os.stat(pipe).st_mode))
        self.assertEqual(json.loads(received[0])["translator"], "Solar Study Export")

        long_name = os.path.join(folder, "n" * 251 + ".ifc")
        self.assertTrue(self.export("Solar Study Export", long_name)["success"])
        self.assertTrue(os.path.isfile(long_name))

        self.assertEqual(self.export("Solar Study Export", os.path.join(folder, "trail.ifc") + "/"), {"success": False, "error": {
            "message": "Archicad would not export the IFC with 'Solar Study Export'.", "code": ERR_BADPARS}})
        self.assertEqual(sorted(os.listdir(folder)), sorted(["real.ifc", "link.ifc", "pipe.ifc", "n" * 251 + ".ifc"]))

    def test_host_refusals_are_answered_with_their_codes(self):
        cases = [
            ("HostIfcExportTranslatorsGet", "GetIfcTranslators", {}, "Failed to list the IFC export translators."),
            ("HostIfcExportTranslatorsGet", "ExportIfc", {"translator": "IFC4 Reference View"}, "Failed to list the IFC export translators."),
            ("HostProjectSaveAs", "ExportIfc", {"translator": "IFC4 Reference View"}, "Archicad would not export the IFC with 'IFC4 Reference View'."),
        ]
        for operation, command, parameters, message in cases:
            with self.subTest(operation=operation, command=command):
                self.host.control("FailOperation", {"operation": operation, "code": ERR_REFUSED})
                if command == "ExportIfc":
                    parameters = {"path": self.path, **parameters}
                answer = self.host.execute("Ombravo", command, parameters)
                self.assertEqual(answer, {"success": False, "error": {"message": message, "code": ERR_REFUSED}})
        self.assertFalse(os.path.exists(self.path))


@unittest.skipIf(HOST_VERSION <= 28, "Archicad 27 and 28 keep IFC properties on elements for add-ons")
class IfcPropertiesRefusedTest(unittest.TestCase):
    def test_both_commands_refuse_even_a_valid_request(self):
        refusal = {"success": False, "error": {
            "message": "Archicad 29 and later give an add-on no way to store an IFC property on an element.", "code": ERR_NOT_OFFERED}}
        with RunningHost() as host:
            before = host.control("DumpProject")["project"]
            wall = element_ids(before)["W-0-S"]
            self.assertEqual(host.execute("Ombravo", "GetIfcProperties", {"elements": [{"guid": wall}]}), refusal)
            self.assertEqual(host.execute("Ombravo", "SetIfcProperties", {"values": [
                {"guid": wall, "propertySet": "Pset_WallCommon", "name": "FireRating", "text": "REI 90"}]}), refusal)
            self.assertEqual(host.control("DumpProject")["project"], before)
            self.assertEqual(host.log("undo"), [])


@unittest.skipIf(HOST_VERSION >= 29, "only Archicad 27 and 28 keep IFC properties on elements for add-ons")
class IfcPropertiesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        cls.sample = cls.host.control("DumpProject")["project"]
        cls.ids = element_ids(cls.sample)

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def setUp(self):
        self.host.control("LoadProject", {"project": self.sample})
        self.host.log("undo", clear=True)

    def tearDown(self):
        self.assertEqual(self.host.log("report", clear=True), [], "every answer fits its response schema")

    def read(self, *guids):
        return self.host.execute("Ombravo", "GetIfcProperties", {"elements": [{"guid": g} for g in guids]})

    def stored(self, guid):
        project = self.host.control("DumpProject")["project"]
        entry = next((e for e in project["ifc"]["elementProperties"] if e["element"] == guid), {"properties": []})
        return {(p["propertySet"], p["name"]): p for p in entry["properties"]}

    def test_properties_stored_on_elements_are_read_with_their_values(self):
        answer = self.read(self.ids["W-0-S"], "00000000-0000-0000-0000-000000000001", self.ids["SL-0"], self.ids["W-0-N"])
        self.assertTrue(answer["success"])
        wall, missing, slab, bare = answer["elements"]
        self.assertEqual(wall, {"properties": [
            {"propertySet": "Pset_WallCommon", "name": "IsExternal", "kind": "single", "nominalValue": {"valueType": "IfcBoolean", "value": True}},
            {"propertySet": "Pset_WallCommon", "name": "FireRating", "kind": "single", "nominalValue": {"valueType": "IfcLabel", "value": "REI 60"}},
            {"propertySet": "Pset_WallCommon", "name": "ThermalTransmittance", "kind": "single",
             "nominalValue": {"valueType": "IfcThermalTransmittanceMeasure", "value": 0.28}},
            {"propertySet": "Pset_WallCommon", "name": "LoadBearing", "kind": "single", "nominalValue": {"valueType": "IfcLogical", "value": True}},
        ]}, "only the properties stored on the element itself")
        self.assertEqual(missing, {"success": False, "error": {"message": "Failed to read the element's IFC properties.", "code": ERR_NOTFOUND}})
        self.assertEqual(slab, {"properties": [
            {"propertySet": "Pset_SlabCommon", "name": "AcousticRating", "kind": "list"},
            {"propertySet": "Ombravo", "name": "Apartments", "kind": "single", "nominalValue": {"valueType": "IfcInteger", "value": 4}},
        ]})
        self.assertEqual(bare, {"properties": []})
        self.assertEqual(self.read(), {"success": True, "elements": []})

    def test_a_refused_read_stays_in_its_entry(self):
        self.host.control("FailOperation", {"operation": "HostElementIfcPropertiesGet", "code": ERR_REFUSED, "skip": 1})
        first, second, third = self.read(self.ids["W-0-E"], self.ids["W-0-E"], self.ids["W-0-E"])["elements"]
        self.assertEqual(first, third)
        self.assertEqual(second, {"success": False, "error": {"message": "Failed to read the element's IFC properties.", "code": ERR_REFUSED}})

    def test_values_are_written_as_reals_or_labels_in_one_undo_step(self):
        wall = self.ids["W-0-E"]
        answer = self.host.execute("Ombravo", "SetIfcProperties", {"values": [
            {"guid": wall, "propertySet": "Pset_WallCommon", "name": "ThermalTransmittance", "number": 0.31, "text": "ignored"},
            {"guid": wall, "propertySet": "Pset_WallCommon", "name": "FireRating", "text": "REI 90"},
            {"guid": wall, "propertySet": "Ombravo", "name": "Note"},
            {"guid": "00000000-0000-0000-0000-000000000001", "propertySet": "Ombravo", "name": "Note", "text": "x"},
            {"guid": wall, "propertySet": "Pset_WallCommon", "name": "IsExternal", "text": "false"},
            {"guid": wall, "propertySet": "Ombravo", "name": "Long", "text": "x" * 300},
        ]})
        fail = lambda code: {"success": False, "error": {"message": "Failed to write the IFC property.", "code": code}}
        self.assertEqual(answer, {"success": True, "results": [
            {"success": True}, {"success": True}, {"success": True}, fail(ERR_NOTFOUND), {"success": True}, fail(ERR_BADPARS)]})
        stored = self.stored(wall)
        value = lambda key: stored[key]["nominalValue"]
        self.assertEqual(value(("Pset_WallCommon", "ThermalTransmittance")), {"valueType": "IfcReal", "primitive": "real", "value": 0.31})
        self.assertEqual(value(("Pset_WallCommon", "FireRating")), {"valueType": "IfcLabel", "primitive": "text", "value": "REI 90"})
        self.assertEqual(value(("Ombravo", "Note")), {"valueType": "IfcLabel", "primitive": "text", "value": ""})
        self.assertEqual(value(("Pset_WallCommon", "IsExternal")), {"valueType": "IfcLabel", "primitive": "text", "value": "false"},
                         "a property of the same set and name is replaced")
        self.assertNotIn(("Ombravo", "Long"), stored, "a text longer than Archicad keeps is not written cut short")
        self.assertEqual(self.host.log("undo"), [{"title": "Write IFC properties", "result": 0}])
        read = self.read(wall)["elements"][0]["properties"]
        self.assertIn({"propertySet": "Pset_WallCommon", "name": "FireRating", "kind": "single",
                       "nominalValue": {"valueType": "IfcLabel", "value": "REI 90"}}, read)

    def test_a_refused_undo_step_writes_nothing(self):
        self.host.control("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_REFUSED})
        answer = self.host.execute("Ombravo", "SetIfcProperties", {"values": [
            {"guid": self.ids["W-0-E"], "propertySet": "Ombravo", "name": "Note", "text": "x"}]})
        self.assertEqual(answer, {"success": False, "error": {"message": "Failed to write IFC properties in an undoable step.", "code": ERR_REFUSED}})
        self.assertNotIn(("Ombravo", "Note"), self.stored(self.ids["W-0-E"]))


if __name__ == "__main__":
    unittest.main()
