"""Issue commands of the general set over HTTP: issues made with and without parents and tag
texts, comments with their statuses, elements attached under each kind, detached and listed,
issues deleted with and without accepting their changes, and what a client gets when the host
refuses."""
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, SampleHostTestCase, failed

ERR_READER = -7003
ERR_INJECTED = -2130313200
SUCCESS = {"success": True}
NULL = "00000000-0000-0000-0000-000000000000"
UNKNOWN = "0F0F0F0F-0000-4000-8000-00000000000F"
WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"
SLAB = "C1524698-FC1E-5AD1-A7EB-1F6BA8C10B13"


def issue_id(guid):
    return {"guid": guid}


def elements(*guids):
    return [{"elementId": {"guid": g}} for g in guids]


def error(code, message):
    return {"error": {"code": code, "message": message}}


class IssueTestCase(SampleHostTestCase):
    def create(self, name, **members):
        answer = self.vexal("CreateIssue", dict(name=name, **members))
        self.assertIn("issueId", answer, answer)
        return answer["issueId"]["guid"]

    def issues(self):
        return self.vexal("GetIssues")["issues"]

    def attached(self, issue, kind):
        answer = self.vexal("GetElementsAttachedToIssue", {"issueId": issue_id(issue), "type": kind})
        return [e["elementId"]["guid"] for e in answer["elements"]]

    def fail_next(self, operation):
        self.host.control("FailOperation", {"operation": operation, "code": ERR_INJECTED})


class IssueTest(IssueTestCase):
    def test_a_project_without_issues_lists_none(self):
        self.assertEqual(self.vexal("GetIssues"), {"issues": []})

    def test_issues_with_and_without_parent_and_tag_text_read_back_in_order(self):
        self.host.log("undo", clear=True)
        parent = self.create("Facade")
        child = self.create("Window sills", parentIssueId=issue_id(parent), tagText="Check")
        self.assertEqual(self.host.log("undo"), [{"title": "Create issue", "result": 0}] * 2)
        first, second = self.issues()
        self.assertEqual(first["issueId"], issue_id(parent))
        self.assertEqual((first["name"], first["parentIssueId"], first["tagText"]), ("Facade", issue_id(NULL), ""))
        self.assertEqual((second["name"], second["parentIssueId"], second["tagText"]), ("Window sills", issue_id(parent), "Check"))
        self.assertEqual(second["tagTextElementId"], {"guid": NULL})
        self.assertTrue(second["isTagTextElemVisible"])
        self.assertGreater(second["creaTime"], 0)
        self.assertEqual(list(second), ["issueId", "name", "parentIssueId", "creaTime", "modiTime", "tagText", "tagTextElementId",
                                        "isTagTextElemVisible"])
        # Kept in the project file: a saved and reloaded project has them.
        project = self.host.control("DumpProject")["project"]
        self.assertEqual([m["name"] for m in project["markUps"]], ["Facade", "Window sills"])
        self.host.control("LoadProject", {"project": project})
        self.assertEqual([i["issueId"] for i in self.issues()], [issue_id(parent), issue_id(child)])

    def test_an_empty_name_is_taken_and_an_unknown_parent_is_refused(self):
        self.assertIn("issueId", self.vexal("CreateIssue", {"name": ""}))
        self.assertEqual(self.vexal("CreateIssue", {"name": "Orphan", "parentIssueId": issue_id(UNKNOWN)}),
                         error(ERR_NOTFOUND, "Failed to create issue."))

    def test_comments_by_default_and_with_each_status(self):
        issue = self.create("Roof")
        self.host.log("undo", clear=True)
        cases = [({}, "API", "Unknown"), ({"author": "Anna", "status": "Error"}, "Anna", "Error"),
                 ({"status": "Warning"}, "API", "Warning"), ({"status": "Info"}, "API", "Info"),
                 ({"status": "Unknown"}, "API", "Unknown")]
        for members, _, _ in cases:
            self.assertEqual(self.vexal("AddCommentToIssue", dict(issueId=issue_id(issue), text="Note", **members)), SUCCESS)
        self.assertEqual(self.host.log("undo"), [{"title": "Add comment", "result": 0}] * len(cases))
        comments = self.vexal("GetCommentsFromIssue", {"issueId": issue_id(issue)})["comments"]
        self.assertEqual([(c["author"], c["status"], c["text"]) for c in comments], [(a, s, "Note") for _, a, s in cases])
        self.assertEqual(list(comments[0]), ["guid", "author", "text", "status", "creaTime"])
        self.assertEqual(len({c["guid"] for c in comments}), len(cases))
        # The status kept is 3 for both the absent and the "Unknown" one.
        kept = self.host.control("DumpProject")["project"]["markUps"][0]["comments"]
        self.assertEqual([c["status"] for c in kept], [3, 0, 1, 2, 3])

    def test_elements_attached_under_each_kind_are_listed_by_kind_and_detached(self):
        issue = self.create("Changes")
        kinds = ["Creation", "Highlight", "Deletion", "Modification"]
        for kind, guid in zip(kinds, [WALL, SLAB]):
            self.assertEqual(self.vexal("AttachElementsToIssue", {"issueId": issue_id(issue), "elements": elements(guid), "type": kind}),
                             SUCCESS)
        self.assertEqual([self.attached(issue, kind) for kind in kinds], [[WALL], [SLAB], [], []])
        # Attached again under another kind, an element moves there.
        self.host.log("undo", clear=True)
        self.assertEqual(self.vexal("AttachElementsToIssue", {"issueId": issue_id(issue), "elements": elements(WALL, SLAB),
                                                               "type": "Modification"}), SUCCESS)
        self.assertEqual([self.attached(issue, kind) for kind in kinds], [[], [], [], [WALL, SLAB]])
        self.assertEqual(self.vexal("DetachElementsFromIssue", {"issueId": issue_id(issue), "elements": elements(WALL)}), SUCCESS)
        self.assertEqual(self.attached(issue, "Modification"), [SLAB])
        self.assertEqual(self.host.log("undo"), [{"title": "Attach elements", "result": 0}, {"title": "Detach elements", "result": 0}])

    def test_attach_and_detach_failures_answer_the_reader_error_whatever_the_host_said(self):
        issue = self.create("Changes")
        cases = [
            ("AttachElementsToIssue", {"issueId": issue_id(issue), "elements": elements(UNKNOWN), "type": "Creation"},
             failed(ERR_READER, "Failed to attach elements.")),
            ("AttachElementsToIssue", {"issueId": issue_id(UNKNOWN), "elements": elements(WALL), "type": "Creation"},
             failed(ERR_READER, "Failed to attach elements.")),
            ("DetachElementsFromIssue", {"issueId": issue_id(issue), "elements": elements(WALL)},
             failed(ERR_READER, "Failed to detach elements.")),
        ]
        for command, parameters, expected in cases:
            with self.subTest(command=command, parameters=parameters):
                self.assertEqual(self.vexal(command, parameters), expected)
        self.fail_next("HostMarkUpElementsAttach")
        self.assertEqual(self.vexal("AttachElementsToIssue", {"issueId": issue_id(issue), "elements": elements(WALL), "type": "Creation"}),
                         failed(ERR_READER, "Failed to attach elements."))
        self.assertEqual(self.attached(issue, "Creation"), [])

    def test_deleting_with_accept_all_carries_out_the_deletions(self):
        for accept, wall_stays in [(None, True), (False, True), (True, False)]:
            with self.subTest(acceptAllElements=accept):
                self.host.control("LoadProject", {"project": self.sample})
                issue = self.create("Demolition")
                self.vexal("AttachElementsToIssue", {"issueId": issue_id(issue), "elements": elements(WALL), "type": "Deletion"})
                self.vexal("AttachElementsToIssue", {"issueId": issue_id(issue), "elements": elements(SLAB), "type": "Creation"})
                parameters = {"issueId": issue_id(issue)}
                if accept is not None:
                    parameters["acceptAllElements"] = accept
                self.assertEqual(self.vexal("DeleteIssue", parameters), SUCCESS)
                self.assertEqual(self.issues(), [])
                guids = {e["guid"] for e in self.host.control("DumpProject")["project"]["elements"]}
                self.assertEqual(WALL in guids, wall_stays)
                self.assertIn(SLAB, guids)
        self.assertEqual(self.vexal("DeleteIssue", {"issueId": issue_id(UNKNOWN)}), failed(ERR_NOTFOUND, "Failed to delete issue."))

    def test_host_refusals(self):
        issue = self.create("Refusals")
        self.fail_next("HostMarkUpList")
        self.assertEqual(self.vexal("GetIssues"), error(ERR_INJECTED, "Failed to retrive issues."))
        # A refused "Create issue" step answers the step's code and makes nothing.
        self.fail_next("HostUndoableCommandRun")
        self.assertEqual(self.vexal("CreateIssue", {"name": "Never"}), error(ERR_INJECTED, "Failed to create issue."))
        self.assertEqual(len(self.issues()), 1)
        self.fail_next("HostMarkUpCommentAdd")
        self.assertEqual(self.vexal("AddCommentToIssue", {"issueId": issue_id(issue), "text": "x"}),
                         failed(ERR_INJECTED, "Failed to create a comment."))
        self.fail_next("HostUndoableCommandRun")
        self.assertEqual(self.vexal("DeleteIssue", {"issueId": issue_id(issue)}), failed(ERR_INJECTED, "Failed to delete issue."))
        self.assertEqual(len(self.issues()), 1)
        self.fail_next("HostMarkUpCommentsGet")
        self.assertEqual(self.vexal("GetCommentsFromIssue", {"issueId": issue_id(issue)}),
                         error(ERR_INJECTED, "Failed to get comments for the given issue."))


class UncheckedIssueTest(IssueTestCase):
    """Requests that reach the commands past the input schemas, as on a host that does not check them."""
    host_options = ("--no-input-check",)

    def test_rejected_input_answers_by_the_shape_of_the_answer(self):
        issue = self.create("Checks")
        cases = [
            ("CreateIssue", {}, error(ERR_BADPARS, "Invalid input parameters.")),
            ("DeleteIssue", {}, failed(ERR_READER, "Invalid input parameters.")),
            ("AddCommentToIssue", {"issueId": issue_id(issue)}, failed(ERR_READER, "Invalid input parameters.")),
            ("AddCommentToIssue", {"text": "x"}, failed(ERR_READER, "Invalid input parameters.")),
            ("GetCommentsFromIssue", {}, error(ERR_BADPARS, "Invalid input parameters.")),
            ("AttachElementsToIssue", {"issueId": issue_id(issue), "elements": elements(WALL)}, failed(ERR_READER, "Invalid input parameters.")),
            ("AttachElementsToIssue", {"issueId": issue_id(issue), "elements": 5, "type": "Creation"},
             failed(ERR_READER, "Invalid input parameters.")),
            ("DetachElementsFromIssue", {"issueId": issue_id(issue)}, failed(ERR_READER, "Invalid input parameters.")),
            ("GetElementsAttachedToIssue", {"issueId": issue_id(issue)}, error(ERR_BADPARS, "Invalid input parameters.")),
            ("GetCommentsFromIssue", {"issueId": issue_id(UNKNOWN)}, error(ERR_NOTFOUND, "Failed to get comments for the given issue.")),
            ("GetElementsAttachedToIssue", {"issueId": issue_id(UNKNOWN), "type": "Creation"},
             error(ERR_NOTFOUND, "Failed to retrieve attached elements.")),
        ]
        for command, parameters, expected in cases:
            with self.subTest(command=command, parameters=parameters):
                self.assertEqual(self.vexal(command, parameters), expected)


if __name__ == "__main__":
    unittest.main()
