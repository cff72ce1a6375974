"""The revision management queries over HTTP against the sample project's revision store: issues
with their document revisions, the document revisions with their layouts, the changes, and the
changes of given layouts and elements; optional members present and absent, times as texts, and
each host refusal answered as an error where the answer would otherwise read as "none"."""
import copy
import unittest

from hostharness import ERR_NOTFOUND, SampleHostTestCase

ERR_INJECTED = -2130312000  # a code no host operation answers by itself

SOLAR_ACCESS = "E5F24F0F-243F-5FB7-BDC4-5731003EA65A"  # two document revisions
SHADOW_DIAGRAMS = "62487FC9-9307-545E-AB4B-E7098947E7F7"  # none
MASTER = "0118083A-0C2D-5234-B75D-04726AEFE851"
WALL_WITH_CHANGES = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"
WALL_WITHOUT = "21D85739-75C6-54F9-A06E-CF874E9FA1B5"
ISSUE_1 = "5A0C1E52-7B3D-4E8F-9A61-2C4D8E0F1A01"
ISSUE_2 = "5A0C1E52-7B3D-4E8F-9A61-2C4D8E0F1A02"
REVISION_A = "5A0C1E52-7B3D-4E8F-9A61-2C4D8E0F1B01"
REVISION_B = "5A0C1E52-7B3D-4E8F-9A61-2C4D8E0F1B02"
PHASE_KEY = "9D3B6A10-4C2E-4F7B-8E15-3A6F0C9B2D71"
DESCRIPTION_KEY = "71F9F1E0-8561-55B5-A6FA-120DAC7C771A"

C001 = {"id": "C-001", "description": "Window sizes on the north facade", "lastModifiedTime": "2025-12-17 19:33:20",
        "modifiedByUser": "Dana Whitfield", "isIssued": True, "isArchived": False,
        "firstRevisionIssueId": {"guid": ISSUE_1},
        "customSchemeData": [{"customSchemeKey": PHASE_KEY, "customSchemeValue": "Client request"}]}
C002 = {"id": "C-002", "description": "Balcony railing height", "lastModifiedTime": "2025-12-10 20:53:20",
        "modifiedByUser": "Sam Okafor", "isIssued": True, "isArchived": True, "firstRevisionIssueId": {"guid": ISSUE_1}}
C003 = {"id": "C-003", "description": "Stair core moved 300 mm", "lastModifiedTime": "2026-01-15 18:00:00",
        "modifiedByUser": "Dana Whitfield", "isIssued": False, "isArchived": False}


def error(code, message):
    return {"error": {"code": code, "message": message}}


def guid(value):
    return {"guid": value}


class RevisionManagementTestCase(SampleHostTestCase):
    def refuse(self, operation, skip=0):
        self.host.control("FailOperation", {"operation": operation, "code": ERR_INJECTED, "skip": skip, "times": 1})

    def layouts(self, *databases):
        items = [{"databaseId": guid(d)} if d else {} for d in databases]
        return self.vexal("GetCurrentRevisionChangesOfLayouts", {"layoutDatabaseIds": items})["currentRevisionChangesOfLayouts"]

    def elements(self, *elements):
        items = [{"elementId": guid(e)} if e else {} for e in elements]
        return self.vexal("GetRevisionChangesOfElements", {"elements": items})["revisionChangesOfElements"]


class RevisionListsTest(RevisionManagementTestCase):
    def test_issues_with_and_without_document_revisions_and_custom_data(self):
        self.assertEqual(self.vexal("GetRevisionIssues"), {"revisionIssues": [
            {"revisionIssueId": guid(ISSUE_1), "id": "Issue 01", "description": "Tender set", "issueTime": "2026-01-01 00:00:00",
             "issuedByUser": "Dana Whitfield", "overrideRevisionIDOfAllIncludedLayouts": True,
             "createNewRevisionInAllIncludedLayouts": False, "markersVisibleSinceIndex": 1, "isIssued": True,
             "documentRevisions": [{"revisionId": guid(REVISION_A)}],
             "customSchemeData": [{"customSchemeKey": PHASE_KEY, "customSchemeValue": "Tender"}]},
            {"revisionIssueId": guid(ISSUE_2), "id": "Issue 02", "description": "Construction set", "issueTime": "2026-02-01 00:00:00",
             "issuedByUser": "", "overrideRevisionIDOfAllIncludedLayouts": False,
             "createNewRevisionInAllIncludedLayouts": True, "markersVisibleSinceIndex": 0, "isIssued": False},
        ]})

    def test_changes_with_and_without_a_first_issue(self):
        self.assertEqual(self.vexal("GetRevisionChanges"), {"revisionChanges": [C001, C002, C003]})

    def test_document_revisions_with_their_layouts_and_owners_by_name(self):
        # An owner the teamwork server does not know has no name.
        shared = copy.deepcopy(self.sample)
        shared["teamwork"] = {"users": [{"id": 1, "name": "Dana Whitfield"}]}
        self.host.control("LoadProject", {"project": shared})
        layout = {"id": "A-101", "databaseId": guid(SOLAR_ACCESS), "name": "A-101 Solar Access",
                  "masterLayoutName": "A2 Landscape Master", "width": 0.594, "height": 0.42, "subsetId": "A",
                  "subsetName": "Architecture"}
        self.assertEqual(self.vexal("GetDocumentRevisions"), {"documentRevisions": [
            {"revisionId": guid(REVISION_A), "id": "A", "finalId": "A-101/A", "ownerUser": "Dana Whitfield", "status": "Issued",
             "changes": [{"id": "C-001"}, {"id": "C-002"}],
             "layoutInfo": {**layout, "ownerUser": "",
                            "customSchemeData": [{"customSchemeKey": DESCRIPTION_KEY,
                                                  "customSchemeValue": "Living rooms facing north-west"}]}},
            {"revisionId": guid(REVISION_B), "id": "B", "finalId": "A-101/B", "ownerUser": "Dana Whitfield", "status": "Actual",
             "changes": [{"id": "C-003"}], "layoutInfo": {**layout, "ownerUser": "Dana Whitfield"}},
        ]})

    def test_an_empty_store_answers_empty_lists(self):
        empty = copy.deepcopy(self.sample)
        del empty["revisions"]
        self.host.control("LoadProject", {"project": empty})
        for name, member in (("GetRevisionIssues", "revisionIssues"), ("GetRevisionChanges", "revisionChanges"),
                             ("GetDocumentRevisions", "documentRevisions")):
            with self.subTest(command=name):
                self.assertEqual(self.vexal(name), {member: []})

    def test_a_refused_read_is_the_whole_answer(self):
        cases = [
            # command, refused operation, message
            ("GetRevisionIssues", "HostRevisionIssueList", "Failed to retrive issues."),
            ("GetRevisionIssues", "HostRevisionIssueDocumentRevisionsGet", "Failed to retrive issues."),
            ("GetRevisionChanges", "HostRevisionChangeList", "Failed to retrive changes."),
            ("GetRevisionChanges", "HostRevisionChangeFirstIssueGet", "Failed to retrive changes."),
            ("GetDocumentRevisions", "HostDocumentRevisionList", "Failed to retrive revisions."),
            ("GetDocumentRevisions", "HostDocumentRevisionChangesGet", "Failed to retrive revisions."),
        ]
        for command, operation, message in cases:
            with self.subTest(operation=operation):
                self.refuse(operation)
                self.assertEqual(self.vexal(command), error(ERR_INJECTED, message))


class ChangesOfLayoutsAndElementsTest(RevisionManagementTestCase):
    def test_the_current_revision_of_each_layout(self):
        self.assertEqual(self.layouts(SOLAR_ACCESS, SHADOW_DIAGRAMS, MASTER), [
            {"revisionChanges": [C003]},
            {"revisionChanges": []},
            error(ERR_NOTFOUND, "Failed to retrive changes of layout."),
        ])
        self.assertEqual(self.vexal("GetCurrentRevisionChangesOfLayouts", {"layoutDatabaseIds": []}),
                         {"currentRevisionChangesOfLayouts": []})

    def test_the_changes_of_each_element(self):
        self.assertEqual(self.elements(WALL_WITH_CHANGES, WALL_WITHOUT, "00000000-0000-0000-0000-00000000ABCD"), [
            {"revisionChanges": [C001, C003]},
            {"revisionChanges": []},
            error(ERR_NOTFOUND, "Failed to retrive changes of elements."),
        ])

    def test_a_refused_read_fails_its_entry_only(self):
        layout_error = error(ERR_INJECTED, "Failed to retrive changes of layout.")
        element_error = error(ERR_INJECTED, "Failed to retrive changes of elements.")
        cases = [
            # refused operation, calls let pass first, read, expected entries
            ("HostLayoutCurrentRevisionChangesGet", 0, self.layouts, [layout_error, {"revisionChanges": [C003]}]),
            ("HostRevisionChangeFirstIssueGet", 0, self.layouts, [layout_error, {"revisionChanges": [C003]}]),
            ("HostElementRevisionChangeIdsGet", 0, self.elements, [element_error, {"revisionChanges": [C001, C003]}]),
            ("HostRevisionChangesGetById", 0, self.elements, [element_error, {"revisionChanges": [C001, C003]}]),
            # The first issue of the second change: an error, not a change without its issue.
            ("HostRevisionChangeFirstIssueGet", 1, self.elements, [element_error, {"revisionChanges": [C001, C003]}]),
        ]
        for operation, skip, read, expected in cases:
            with self.subTest(operation=operation, skip=skip):
                self.refuse(operation, skip)
                subjects = (SOLAR_ACCESS, SOLAR_ACCESS) if read == self.layouts else (WALL_WITH_CHANGES, WALL_WITH_CHANGES)
                self.assertEqual(read(*subjects), expected)


class UncheckedInputTest(RevisionManagementTestCase):
    """The add-on's own reading, which the host's schema check would otherwise answer first."""

    host_options = ("--no-input-check",)

    def test_an_item_without_its_identifier_asks_for_the_null_one(self):
        self.assertEqual(self.layouts(None, SOLAR_ACCESS), [error(ERR_NOTFOUND, "Failed to retrive changes of layout."),
                                                           {"revisionChanges": [C003]}])
        self.assertEqual(self.elements(None), [error(ERR_NOTFOUND, "Failed to retrive changes of elements.")])
        for name, member, answer in (("GetCurrentRevisionChangesOfLayouts", "layoutDatabaseIds", "currentRevisionChangesOfLayouts"),
                                     ("GetRevisionChangesOfElements", "elements", "revisionChangesOfElements")):
            with self.subTest(command=name):
                self.assertEqual(self.vexal(name, {member: 3}), {answer: []})


if __name__ == "__main__":
    unittest.main()
