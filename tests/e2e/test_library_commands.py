"""The library commands over HTTP: the loaded libraries of each kind and their reload, the parts
of the catalogue by type with unreadable parts counted, and files copied into the embedded
library below its folder (never outside it) and registered as parts."""
import copy
import os
import shutil
import tempfile
import unittest

from hostharness import ERR_BADPARS, SampleHostTestCase, failed

ERR_INJECTED = -2130313200
NULL_GUID = "00000000-0000-0000-0000-000000000000"
SUCCESS = {"success": True}
NOT_RELATIVE = failed(ERR_BADPARS, "The given outputPath is not a valid relative path.")


def error(code, message):
    return {"error": {"code": code, "message": message}}


def picture_part(number):
    """A picture part of the catalogue with identifiers of its own."""
    return {"name": f"Photo {number}", "fileName": f"Photo {number}.jpg", "type": "Picture",
            "guid": f"6C1D0E7A-0000-4000-8000-0000000000{number:02d}", "revision": f"6C1D0E7A-0000-4000-8000-0000000001{number:02d}"}


class LibraryTestCase(SampleHostTestCase):
    def refuse(self, operation, skip=0, times=1):
        self.host.control("FailOperation", {"operation": operation, "code": ERR_INJECTED, "skip": skip, "times": times})

    def parts(self, type_word=None):
        return self.vexal("GetAvailableLibraryParts", {} if type_word is None else {"filterByTypeId": type_word})


class LoadedLibrariesTest(LibraryTestCase):
    def test_each_kind_shows_only_the_url_it_has(self):
        # The built-in library's record carries URLs that its kind does not show; a teamwork
        # server library shows the server's URL, not the web one its record also holds.
        def library(name, path, kind, url_web="", tw_server="", available=True, read_only=True):
            return {"name": name, "path": path, "type": kind, "available": available, "readOnly": read_only,
                    "twServerUrl": tw_server, "urlWebLibrary": url_web}
        self.assertEqual(self.vexal("GetLibraries"), {"libraries": [
            library("Apartment Library", "/Projects/Apartment/Apartment Library", "LocalLibrary", read_only=False),
            library("Furniture Downloads", "/Cache/Web Libraries/Furniture Downloads", "UrlLibrary",
                    url_web="https://libraries.example.com/furniture.lcf"),
            library("Standard Library", "/Application/Library", "BuiltInLibrary"),
            library("Embedded Library", "/Projects/Apartment/Embedded Library", "EmbeddedLibrary", read_only=False),
            library("Door Handles", "/Cache/Web Objects/Door Handles.gsm", "UrlOtherObject",
                    url_web="https://libraries.example.com/handles.gsm", available=False),
            library("Office Library", "/Server/Office Library", "ServerLibrary", tw_server="https://teamwork.example.com:22001"),
        ]})

    def test_kinds_the_add_on_does_not_name_have_an_empty_word(self):
        project = copy.deepcopy(self.sample)
        project["libraries"]["loaded"] = [{"name": "Odd", "location": "/odd", "kind": 9}, {"name": "Unset", "location": "/u", "kind": 0}]
        self.host.control("LoadProject", {"project": project})
        self.assertEqual([(library["type"], library["urlWebLibrary"]) for library in self.vexal("GetLibraries")["libraries"]],
                         [("", ""), ("Undefined", "")])

    def test_a_reload_is_kept_by_the_project(self):
        self.assertEqual(self.vexal("ReloadLibraries"), SUCCESS)
        self.assertEqual(self.vexal("ReloadLibraries"), SUCCESS)
        self.assertEqual(self.host.control("DumpProject")["project"]["libraries"]["reloads"], 2)

    def test_host_refusals(self):
        for operation, command, answer in [
            ("HostLibraryList", "GetLibraries", error(ERR_INJECTED, "Failed to retrive libraries.")),
            ("HostLibrariesReload", "ReloadLibraries", failed(ERR_INJECTED, "Failed to reload libraries.")),
            ("HostLibraryPartCountGet", "GetAvailableLibraryParts", error(ERR_INJECTED, "Failed to enumerate library parts.")),
        ]:
            with self.subTest(operation):
                self.refuse(operation)
                self.assertEqual(self.vexal(command), answer)


class LibraryPartsTest(LibraryTestCase):
    def setUp(self):
        # The sample's six parts and six pictures after them.
        self.project = copy.deepcopy(self.sample)
        self.project["libraryParts"] += [picture_part(n) for n in range(1, 7)]
        self.host.control("LoadProject", {"project": self.project})

    def test_every_part_by_index_with_its_main_identifier(self):
        answer = self.parts()
        self.assertEqual(answer["skippedSample"], [])
        self.assertEqual(answer["skippedCount"], 0)
        listed = answer["libraryParts"]
        self.assertEqual([part["index"] for part in listed], list(range(1, 13)))
        first = self.sample["libraryParts"][0]
        self.assertEqual(listed[0], {"guid": first["guid"], "index": 1, "documentName": first["name"],
                                     "fileName": first["fileName"], "typeId": first["type"]})
        self.assertEqual(listed[6], {"guid": "6C1D0E7A-0000-4000-8000-000000000001", "index": 7, "documentName": "Photo 1",
                                     "fileName": "Photo 1.jpg", "typeId": "Picture"})

    def test_filters_by_exact_type_word(self):
        for word, indices in [("Pict", list(range(7, 13))), ("Picture", list(range(7, 13))), ("PlanSign", [5, 6]),
                              ("Door", [4]), ("Spec", []), ("Unknown", [])]:
            with self.subTest(word):
                self.assertEqual([part["index"] for part in self.parts(word)["libraryParts"]], indices)

    def test_seven_unreadable_parts_are_counted_and_the_first_five_listed(self):
        self.refuse("HostLibraryPartGet", skip=2, times=7)
        answer = self.parts()
        self.assertEqual([part["index"] for part in answer["libraryParts"]], [1, 2, 10, 11, 12])
        self.assertEqual(answer["skippedSample"], [{"index": i, "code": ERR_INJECTED} for i in range(3, 8)])
        self.assertEqual(answer["skippedCount"], 7)


class EmbeddedLibraryTest(LibraryTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.library = os.path.join(cls.host.home, "Temporary", "Embedded Library")
        cls.scratch = tempfile.TemporaryDirectory(prefix="ombravo-library-")
        cls.source = os.path.join(cls.scratch.name, "source.gsm")
        with open(cls.source, "wb") as file:
            file.write(b"part content")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        # The library folder is the host's; each test starts with it empty.
        self.vexal("AddFilesToEmbeddedLibrary", {"files": []})
        for entry in os.listdir(self.library):
            path = os.path.join(self.library, entry)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            else:
                os.remove(path)
        self.outside = tempfile.mkdtemp(dir=self.scratch.name)

    def add(self, *files):
        return self.vexal("AddFilesToEmbeddedLibrary", {"files": list(files)})["executionResults"]

    def test_files_are_copied_below_the_library_and_registered_by_type(self):
        results = self.add({"inputPath": self.source, "outputPath": "Doors/Front/Door A.gsm", "type": "Door"},
                           {"inputPath": self.source, "outputPath": "Plans/Photo A.jpg"},
                           {"inputPath": self.source, "outputPath": "Plans/Photo B.jpg", "type": "Pict"},
                           {"inputPath": self.source, "outputPath": "Specs/Spec A.gsm", "type": "Spec"})
        self.assertEqual(results, [SUCCESS, SUCCESS, SUCCESS, failed(ERR_BADPARS, "Unknown library part type.")])
        for path in ["Doors/Front/Door A.gsm", "Plans/Photo A.jpg", "Plans/Photo B.jpg", "Specs/Spec A.gsm"]:
            with open(os.path.join(self.library, path), "rb") as file:
                self.assertEqual(file.read(), b"part content", path)
        added = [(part["index"], part["documentName"], part["fileName"], part["typeId"]) for part in self.parts()["libraryParts"][6:]]
        self.assertEqual(added, [(7, "Door A", "Door A.gsm", "Door"), (8, "Photo A", "Photo A.jpg", "Picture"),
                                 (9, "Photo B", "Photo B.jpg", "Picture")])
        self.assertNotEqual(self.parts("Door")["libraryParts"][-1]["guid"], NULL_GUID)

    def test_paths_that_leave_the_library_or_reach_a_file_are_refused(self):
        os.symlink(self.outside, os.path.join(self.library, "out"))
        with open(os.path.join(self.library, "kept.gsm"), "wb") as file:
            file.write(b"kept")
        for output_path in ["../x.gsm", os.path.join(self.outside, "x.gsm"), "a/../../x.gsm", "out/x.gsm", "out",
                            "kept.gsm", "a//x.gsm", "a/", "./x.gsm"]:
            with self.subTest(output_path):
                self.assertEqual(self.add({"inputPath": self.source, "outputPath": output_path}), [NOT_RELATIVE])
        self.assertEqual(os.listdir(self.outside), [])
        self.assertFalse(os.path.exists(os.path.join(self.library, "..", "x.gsm")))
        self.assertEqual(sorted(os.listdir(self.library)), ["kept.gsm", "out"])
        with open(os.path.join(self.library, "kept.gsm"), "rb") as file:
            self.assertEqual(file.read(), b"kept")
        self.assertEqual(len(self.parts()["libraryParts"]), 6)

    def test_missing_or_unreadable_input(self):
        missing = failed(ERR_BADPARS, "Missing inputPath or outputPath parameters.")
        unreadable = failed(ERR_BADPARS, "Failed to read file on the given inputPath.")
        self.assertEqual(self.add({"inputPath": "", "outputPath": "x.gsm"}, {"inputPath": self.source, "outputPath": ""},
                                  {"inputPath": os.path.join(self.outside, "none.gsm"), "outputPath": "x.gsm"},
                                  {"inputPath": self.outside, "outputPath": "x.gsm"}),
                         [missing, missing, unreadable, unreadable])
        self.assertEqual(os.listdir(self.library), [])

    def test_a_refused_registration_keeps_the_copy(self):
        self.refuse("HostLibraryPartRegister")
        self.assertEqual(self.add({"inputPath": self.source, "outputPath": "x.gsm", "type": "Object"}),
                         [failed(ERR_INJECTED, "Failed to add the file to the library.")])
        self.assertEqual(os.listdir(self.library), ["x.gsm"])

    def test_a_part_of_the_same_name_is_refused_by_the_host(self):
        self.assertEqual(self.add({"inputPath": self.source, "outputPath": "a/Entrance Door.gsm", "type": "Door"}),
                         [failed(-2130312911, "Failed to add the file to the library.")])

    def test_no_library_folder(self):
        self.refuse("HostSpecialFolderGet")
        self.assertEqual(self.vexal("AddFilesToEmbeddedLibrary", {"files": []}),
                         error(-2130313215, "Failed to get embedded library folder."))


if __name__ == "__main__":
    unittest.main()
