"""Issues written to BCF 2.1 files and read back over HTTP: the archive as another tool reads it,
the issues and their element links in a fresh project, the IFC relations handed to the host while
it imports, hostile archives refused, and what a client gets when the host refuses."""
import copy
import io
import os
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

from globalids import global_id
from hostharness import ERR_GENERAL, ERR_NOTFOUND, failed
from test_issue_commands import ERR_INJECTED, ERR_READER, SUCCESS, UNKNOWN, IssueTestCase, issue_id

EAST_WALL = "21D85739-75C6-54F9-A06E-CF874E9FA1B5"  # has an IFC GlobalId of its own and an external one
OWN_OF_EAST_WALL = "3C1F2A9E-6D4B-4E8A-9B07-52E6A1D3F480"
EXTERNAL_OF_EAST_WALL = "5A1E0C3D-7B2F-4E6A-9C41-2D8F6B3A1E07"
WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"  # its GlobalId is its own GUID
EXPORT_FAILED = "Failed to export issues."
IMPORT_FAILED = "Failed to import issues."
VERSION_XML = '<?xml version="1.0" encoding="UTF-8"?><Version VersionId="2.1"><DetailedVersion>2.1</DetailedVersion></Version>'



def markup_xml(guid, title):
    return (f'<?xml version="1.0" encoding="UTF-8"?><Markup><Topic Guid="{guid}" TopicType="Issue" TopicStatus="Open">'
            f'<Title>{title}</Title><CreationDate>2026-01-02T03:04:05Z</CreationDate></Topic></Markup>')


def archive_bytes(entries):
    """A zip archive of (name, content) pairs, names written exactly as given."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, content in entries:
            archive.writestr(zipfile.ZipInfo(name), content, compress_type=zipfile.ZIP_DEFLATED)
    return out.getvalue()


TOPIC = "0a1b2c3d-0000-4000-8000-000000000001"
VALID_ENTRIES = [("bcf.version", VERSION_XML), (f"{TOPIC}/markup.bcf", markup_xml(TOPIC, "From another tool"))]


class BcfTestCase(IssueTestCase):
    def setUp(self):
        super().setUp()
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def export(self, path, **members):
        return self.vexal("ExportIssuesToBCF", dict({"exportPath": path, "useExternalId": False, "alignBySurveyPoint": True}, **members))

    def import_(self, path):
        return self.vexal("ImportIssuesFromBCF", {"importPath": path, "alignBySurveyPoint": False})

    def fail_next(self, operation):
        self.host.control("FailOperation", {"operation": operation, "code": ERR_INJECTED})

    def load(self, change):
        project = copy.deepcopy(self.sample)
        change(project)
        self.host.control("LoadProject", {"project": project})

    def write_archive(self, entries):
        path = self.path("in.bcfzip")
        with open(path, "wb") as out:
            out.write(archive_bytes(entries))
        return path

    def topic_names(self, path):
        with zipfile.ZipFile(path) as archive:
            return sorted({n.split("/")[0] for n in archive.namelist() if n.endswith("/markup.bcf")})


class ExportAndImportTest(BcfTestCase):
    def test_issues_go_to_a_bcf_file_and_come_back_into_a_fresh_project(self):
        parent = self.create("Facade", tagText="Check")
        child = self.create("Window sills", parentIssueId=issue_id(parent))
        self.host.log("undo", clear=True)
        for kind, element in (("Deletion", EAST_WALL), ("Modification", WALL)):
            self.assertEqual(self.vexal("AttachElementsToIssue", {"issueId": issue_id(child), "type": kind,
                                                                  "elements": [{"elementId": {"guid": element}}]}), SUCCESS)
        self.assertEqual(self.vexal("AddCommentToIssue", {"issueId": issue_id(child), "author": "Anna", "text": "Too low"}), SUCCESS)
        before = self.issues()
        path = self.path("issues.bcfzip")
        self.host.log("undo", clear=True)
        self.assertEqual(self.export(path), SUCCESS)
        self.assertEqual(self.host.log("undo"), [])

        # What any other tool reads in it.
        with zipfile.ZipFile(path) as archive:
            names = archive.namelist()
            self.assertEqual(names[0], "bcf.version")
            self.assertEqual(ElementTree.fromstring(archive.read("bcf.version")).get("VersionId"), "2.1")
            self.assertEqual(sorted(names[1:]), sorted([f"{parent.lower()}/markup.bcf", f"{child.lower()}/markup.bcf",
                                                        f"{child.lower()}/viewpoint.bcfv"]))
            markup = ElementTree.fromstring(archive.read(f"{child.lower()}/markup.bcf"))
            topic = markup.find("Topic")
            self.assertEqual((topic.get("Guid"), topic.findtext("Title")), (child.lower(), "Window sills"))
            self.assertEqual(topic.find("RelatedTopic").get("Guid"), parent.lower())
            self.assertEqual((markup.findtext("Comment/Author"), markup.findtext("Comment/Comment")), ("Anna", "Too low"))
            self.assertEqual(markup.findtext("Viewpoints/Viewpoint"), "viewpoint.bcfv")
            viewpoint = ElementTree.fromstring(archive.read(f"{child.lower()}/viewpoint.bcfv"))
            self.assertEqual([c.get("IfcGuid") for c in viewpoint.find("Components/Selection")],
                             [global_id(OWN_OF_EAST_WALL), global_id(WALL)])
            self.assertEqual(ElementTree.fromstring(archive.read(f"{parent.lower()}/markup.bcf")).findtext("Topic/Labels"), "Check")

        self.host.control("LoadProject", {"project": self.sample})
        self.assertEqual(self.issues(), [])
        self.host.log("undo", clear=True)
        self.assertEqual(self.import_(path), SUCCESS)
        self.assertEqual(self.host.log("undo"), [{"title": "Import BCF Issues", "result": 0}])
        self.assertEqual(self.issues(), before)
        for kind, expected in (("Deletion", [EAST_WALL]), ("Modification", [WALL]), ("Creation", [])):
            answer = self.vexal("GetElementsAttachedToIssue", {"issueId": issue_id(child), "type": kind})
            self.assertEqual([e["elementId"]["guid"] for e in answer["elements"]], expected, kind)
        comments = self.vexal("GetCommentsFromIssue", {"issueId": issue_id(child)})["comments"]
        self.assertEqual([(c["author"], c["text"]) for c in comments], [("Anna", "Too low")])

        # Read again, the file's issues replace the project's ones of the same identifiers.
        self.assertEqual(self.import_(path), SUCCESS)
        self.assertEqual(self.issues(), before)

    def test_which_issues_are_written_and_by_which_identifier(self):
        first = self.create("First")
        second = self.create("Second")
        self.assertEqual(self.vexal("AttachElementsToIssue", {"issueId": issue_id(second), "type": "Highlight",
                                                              "elements": [{"elementId": {"guid": EAST_WALL}}]}), SUCCESS)
        cases = [("without issues", {}, [first, second]),
                 ("an empty list", {"issues": []}, [first, second]),
                 ("one issue", {"issues": [{"issueId": issue_id(second)}]}, [second])]
        for label, members, expected in cases:
            with self.subTest(label):
                path = self.path(label + ".bcfzip")
                self.assertEqual(self.export(path, **members), SUCCESS)
                self.assertEqual(self.topic_names(path), sorted(g.lower() for g in expected))
        path = self.path("external.bcfzip")
        self.assertEqual(self.export(path, issues=[{"issueId": issue_id(second)}], useExternalId=True), SUCCESS)
        with zipfile.ZipFile(path) as archive:
            viewpoint = ElementTree.fromstring(archive.read(f"{second.lower()}/viewpoint.bcfv"))
        self.assertEqual([c.get("IfcGuid") for c in viewpoint.find("Components/Selection")], [global_id(EXTERNAL_OF_EAST_WALL)])

    def test_an_unknown_issue_or_a_missing_file_writes_and_imports_nothing(self):
        self.create("Kept")
        target = self.path("out.bcfzip")
        self.assertEqual(self.export(target, issues=[{"issueId": issue_id(self.issues()[0]["issueId"]["guid"])}, {"issueId": issue_id(UNKNOWN)}]),
                         failed(ERR_NOTFOUND, EXPORT_FAILED))
        self.assertEqual(os.listdir(self.folder.name), [])
        self.assertEqual(self.import_(target), failed(ERR_NOTFOUND, IMPORT_FAILED))
        self.assertEqual([i["name"] for i in self.issues()], ["Kept"])


class UncheckedBcfTest(BcfTestCase):
    """Requests that reach the commands past the input schemas, as on a host that does not check them."""
    host_options = ("--no-input-check",)

    def test_a_missing_member_answers_invalid_input_and_writes_or_imports_nothing(self):
        self.create("Kept")
        target = self.path("out.bcfzip")
        invalid = failed(ERR_READER, "Invalid input parameters.")
        cases = [("ExportIssuesToBCF", {"useExternalId": True, "alignBySurveyPoint": True}),
                 ("ExportIssuesToBCF", {"exportPath": target, "alignBySurveyPoint": True}),
                 ("ExportIssuesToBCF", {"exportPath": target, "useExternalId": True}),
                 ("ExportIssuesToBCF", {"exportPath": target, "useExternalId": "yes", "alignBySurveyPoint": True}),
                 ("ImportIssuesFromBCF", {"alignBySurveyPoint": True}),
                 ("ImportIssuesFromBCF", {"importPath": target})]
        self.host.log("undo", clear=True)
        for command, parameters in cases:
            with self.subTest(command=command, members=sorted(parameters)):
                self.assertEqual(self.vexal(command, parameters), invalid)
                self.assertEqual(os.listdir(self.folder.name), [])
                self.assertEqual([i["name"] for i in self.issues()], ["Kept"])
        self.assertEqual(self.host.log("undo"), [])


class HostileArchiveTest(BcfTestCase):
    def test_archives_unsafe_to_unpack_or_of_no_bcf_are_refused_whole(self):
        zeros = b"\0" * (16 << 20)
        cases = [("a name climbing out", VALID_ENTRIES + [("../escaped/markup.bcf", markup_xml(UNKNOWN, "Out"))]),
                 ("a name inside that climbs", VALID_ENTRIES + [(f"{TOPIC}/../../x.bcfv", "x")]),
                 ("an absolute name", VALID_ENTRIES + [("/tmp/markup.bcf", "x")]),
                 ("a drive name", VALID_ENTRIES + [("C:/markup.bcf", "x")]),
                 ("too many entries", VALID_ENTRIES + [(f"{TOPIC}/n{i}.txt", "") for i in range(4096)]),
                 ("an entry unpacking too large", VALID_ENTRIES + [(f"{TOPIC}/snapshot.png", zeros + b"\0")]),
                 ("entries unpacking too large in all", VALID_ENTRIES + [(f"{TOPIC}/s{i}.png", zeros) for i in range(4)]),
                 ("no version", VALID_ENTRIES[1:]),
                 ("a markup of no XML", VALID_ENTRIES[:1] + [(f"{TOPIC}/markup.bcf", "<Markup><Topic")]),
                 ("a missing viewpoint", VALID_ENTRIES[:1] + [(f"{TOPIC}/markup.bcf", markup_xml(TOPIC, "V").replace(
                     "</Markup>", "<Viewpoints Guid='v'><Viewpoint>viewpoint.bcfv</Viewpoint></Viewpoints></Markup>"))])]
        for label, entries in cases:
            with self.subTest(label):
                path = self.write_archive(entries)
                self.assertEqual(self.import_(path), failed(ERR_GENERAL, IMPORT_FAILED))
                self.assertEqual(self.issues(), [])
                self.assertEqual(os.listdir(self.folder.name), ["in.bcfzip"])
        with open(self.path("in.bcfzip"), "wb") as out:
            out.write(b"PK\3\4 no archive")
        self.assertEqual(self.import_(self.path("in.bcfzip")), failed(ERR_GENERAL, IMPORT_FAILED))
        # The same archive without the hostile entries imports.
        self.assertEqual(self.import_(self.write_archive(VALID_ENTRIES)), SUCCESS)
        self.assertEqual([(i["issueId"]["guid"].lower(), i["name"]) for i in self.issues()], [(TOPIC, "From another tool")])


class RelationTablesTest(BcfTestCase):
    TABLES = {"containment": {"wall": "a", "a": "b", "b": "c"}, "types": {"wall": "IfcWallType"}, "groups": {},
              "spaces": {"room": "storey"}, "connections": [["wall", "slab"]]}

    def imported_relations(self):
        return self.host.control("DumpProject")["project"]["ifc"].get("importedRelations")

    def test_the_host_keeps_the_first_translators_relations_under_the_models_name(self):
        def with_relations(project):
            project["ifc"]["relations"] = [{"translator": project["ifc"]["translators"][1]["id"], "tables": {"containment": {"x": "y"}}},
                                           {"translator": project["ifc"]["translators"][0]["id"], "tables": self.TABLES}]
        self.load(with_relations)
        path = self.write_archive(VALID_ENTRIES)
        self.assertEqual(self.import_(path), SUCCESS)
        self.assertEqual(self.imported_relations(), [{"model": "c", "tables": self.TABLES}])
        # A second import under the same name replaces the tables.
        self.assertEqual(self.import_(path), SUCCESS)
        self.assertEqual(self.imported_relations(), [{"model": "c", "tables": self.TABLES}])

    def test_a_project_without_translators_imports_with_empty_tables_under_the_empty_name(self):
        self.load(lambda project: project["ifc"].update(translators=[]))
        self.assertEqual(self.import_(self.write_archive(VALID_ENTRIES)), SUCCESS)
        empty = {"containment": {}, "types": {}, "groups": {}, "spaces": {}, "connections": []}
        self.assertEqual(self.imported_relations(), [{"model": "", "tables": empty}])
        self.assertEqual(len(self.issues()), 1)


class RefusalTest(BcfTestCase):
    def test_each_refusal_answers_its_code_and_changes_nothing(self):
        self.create("Kept")
        target = self.path("out.bcfzip")
        for operation in ("HostMarkUpList", "HostMarkUpsExportToBcf"):
            with self.subTest(operation):
                self.fail_next(operation)
                self.assertEqual(self.export(target), failed(ERR_INJECTED, EXPORT_FAILED))
                self.assertEqual(os.listdir(self.folder.name), [])
        source = self.write_archive(VALID_ENTRIES)
        for operation in ("HostIfcExportTranslatorsGet", "HostIfcRelationsGet", "HostUndoableCommandRun", "HostMarkUpsImportFromBcf"):
            with self.subTest(operation):
                self.fail_next(operation)
                self.assertEqual(self.import_(source), failed(ERR_INJECTED, IMPORT_FAILED))
                self.assertEqual([i["name"] for i in self.issues()], ["Kept"])
                self.assertNotIn("importedRelations", self.host.control("DumpProject")["project"]["ifc"])


if __name__ == "__main__":
    unittest.main()
