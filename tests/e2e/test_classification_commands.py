"""Classification commands of the general set over HTTP, with the host's input check on: systems
and item trees a client makes, elements classified and read back through the commands and
through the project dump, deletions and what they take with them, and changes the host refuses."""
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, RunningHost

ERR_REFUSED = -2130313013  # 0x810600CB
NULL_GUID = "00000000-0000-0000-0000-000000000000"
SUCCESS = {"success": True}


def failed(code, message):
    return {"error": {"code": code, "message": message}, "success": False}


def element_ids(project):
    return {e["elementId"]: e["guid"] for e in project["elements"] if e.get("elementId")}


def item(item_id, children=None):
    details = {"id": item_id, "name": "Name of " + item_id, "description": ""}
    if children is not None:
        details["children"] = children
    return details


def tree(items):
    """The ids of an item tree as the project dump has it: "A(B C) D"."""
    return " ".join(i["id"] + ("(" + tree(i["children"]) + ")" if i["children"] else "") for i in items)


class ClassificationCommandsTest(unittest.TestCase):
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

    def run_command(self, name, parameters):
        return self.host.execute("OmbravoVexal", name, parameters)

    def classifications(self):
        return self.host.control("DumpProject")["project"]["classifications"]

    def system(self, name):
        return next(s for s in self.classifications()["systems"] if s["name"] == name)

    def item_guid(self, system_name, item_id):
        def find(items):
            for i in items:
                if i["id"] == item_id:
                    return i["guid"]
                found = find(i["children"])
                if found:
                    return found
            return None
        return find(self.system(system_name)["items"])

    def links(self, element):
        return next((e["items"] for e in self.classifications()["elements"] if e["element"] == element), [])

    def read(self, elements, systems):
        return self.run_command("GetClassificationsOfElements", {
            "elements": [{"elementId": {"guid": e}} for e in elements],
            "classificationSystemIds": [{"classificationSystemId": {"guid": s}} for s in systems]})

    def make_uniclass(self):
        """A system "Uniclass" with A (B, C) and D."""
        answer = self.run_command("CreateClassificationSystems", {"classificationSystemsWithItems": [{
            "classificationSystem": {"name": "Uniclass", "description": "Unified", "source": "NBS", "version": "2015", "date": "2024-03-15"},
            "classificationItems": [item("A", [item("B"), item("C")]), item("D")]}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS]})
        return self.system("Uniclass")["guid"]

    def test_the_samples_classifications_are_read_per_element_and_system(self):
        elements = self.system("Building Elements")["guid"]
        spaces = self.system("Spaces")["guid"]
        unknown = "00000000-0000-0000-0000-00000000000F"
        read = self.read([self.ids["W-0-S"], self.ids["Z-0.01"], unknown], [elements, spaces])

        def pair(system, item_guid):
            return {"classificationSystemId": {"guid": system}, "classificationItemId": {"guid": item_guid}}
        # An element without an item in a system answers the null item; an unknown element the host's code.
        no_element = {"error": {"code": ERR_NOTFOUND, "message": "Failed to get classification item"}}
        self.assertEqual(read, {"elementClassifications": [
            {"classificationIds": [pair(elements, self.item_guid("Building Elements", "EL_20_10")), pair(spaces, NULL_GUID)]},
            {"classificationIds": [pair(elements, NULL_GUID), pair(spaces, self.item_guid("Spaces", "SP_10"))]},
            {"classificationIds": [no_element, no_element]}]})
        self.assertEqual(self.host.log("undo"), [], "reading opens no undo step")

    def test_a_client_builds_a_tree_classifies_an_element_and_reads_it_back(self):
        uniclass = self.make_uniclass()
        system = self.system("Uniclass")
        self.assertEqual((system["description"], system["source"], system["version"]), ("Unified", "NBS", "2015"))
        self.assertEqual(system["date"], {"year": 2024, "month": 3, "day": 15})
        self.assertEqual(tree(system["items"]), "A(B C) D")

        # E under A before C; F at the top, last, with its children.
        answer = self.run_command("CreateClassificationItems", {"newClassificationItems": [
            {"classificationSystemId": {"guid": uniclass}, "classificationItemDetails": item("E"),
             "parentClassificationItemId": {"guid": self.item_guid("Uniclass", "A")},
             "nextClassificationItemId": {"guid": self.item_guid("Uniclass", "C")}},
            {"classificationSystemId": {"guid": uniclass}, "classificationItemDetails": item("F", [item("G", [item("H")])])},
            {"classificationSystemId": {"guid": uniclass}, "classificationItemDetails": item("A")}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, SUCCESS, failed(-2130312911, "Failed to create classification item")]})
        self.assertEqual(tree(self.system("Uniclass")["items"]), "A(B E C) D F(G(H))")

        wall = self.ids["W-0-S"]
        self.assertEqual(self.run_command("SetClassificationsOfElements", {"elementClassifications": [{
            "elementId": {"guid": wall},
            "classificationId": {"classificationSystemId": {"guid": uniclass}, "classificationItemId": {"guid": self.item_guid("Uniclass", "E")}}}]}),
            {"executionResults": [SUCCESS]})
        self.assertEqual(self.host.log("undo"), [{"title": "CreateClassificationSystemsCommand", "result": 0},
                                                {"title": "CreateClassificationItemsCommand", "result": 0},
                                                {"title": "SetClassificationsOfElementsCommand", "result": 0}])
        self.assertIn(self.item_guid("Uniclass", "E"), self.links(wall))
        self.assertIn(self.item_guid("Building Elements", "EL_20_10"), self.links(wall), "the item of another system stays")

        # The project file keeps it all.
        with tempfile.TemporaryDirectory(prefix="ombravo-classified-") as folder:
            path = os.path.join(folder, "project.json")
            self.host.control("SaveProject", {"path": path})
            self.host.control("LoadProject", {"path": path})
        read = self.read([wall], [uniclass])
        self.assertEqual(read, {"elementClassifications": [{"classificationIds": [
            {"classificationSystemId": {"guid": uniclass}, "classificationItemId": {"guid": self.item_guid("Uniclass", "E")}}]}]})

    def test_deleting_takes_subtrees_and_links_and_a_system_only_what_it_names(self):
        uniclass = self.make_uniclass()
        wall, door = self.ids["W-0-S"], self.ids["D-0-ENTRY"]
        set_item = lambda element, system, item_guid: {"elementId": {"guid": element}, "classificationId": {
            "classificationSystemId": {"guid": system}, "classificationItemId": {"guid": item_guid}}}
        self.run_command("SetClassificationsOfElements", {"elementClassifications": [
            set_item(wall, uniclass, self.item_guid("Uniclass", "B")), set_item(door, uniclass, self.item_guid("Uniclass", "D"))]})
        item_a, item_b = self.item_guid("Uniclass", "A"), self.item_guid("Uniclass", "B")

        answer = self.run_command("DeleteClassificationItems", {"classificationItemIds": [
            {"classificationItemId": {"guid": item_a}}, {"classificationItemId": {"guid": item_b}}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, failed(ERR_NOTFOUND, "failed to delete classification item")]},
                         "B went with its parent")
        self.assertEqual(tree(self.system("Uniclass")["items"]), "D")
        self.assertNotIn(item_b, self.links(wall))
        self.assertIn(self.item_guid("Uniclass", "D"), self.links(door))

        # Only a system: the element's item of that system goes.
        self.assertEqual(self.run_command("SetClassificationsOfElements", {"elementClassifications": [
            {"elementId": {"guid": door}, "classificationId": {"classificationSystemId": {"guid": self.system("Building Elements")["guid"]}}}]}),
            {"executionResults": [SUCCESS]})
        self.assertEqual(self.links(door), [self.item_guid("Uniclass", "D")])

        answer = self.run_command("DeleteClassificationSystems", {"classificationSystemIds": [
            {"classificationSystemId": {"guid": uniclass}}, {"classificationSystemId": {"guid": uniclass}}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, failed(ERR_NOTFOUND, "failed to delete classification system")]})
        self.assertEqual([s["name"] for s in self.classifications()["systems"]], ["Building Elements", "Spaces"])
        self.assertEqual(self.links(door), [], "the door's last item went with its system")
        self.assertEqual(self.links(wall), [self.item_guid("Building Elements", "EL_20_10")])
        self.assertEqual(self.read([door], [uniclass]), {"elementClassifications": [{"classificationIds": [
            {"error": {"code": ERR_NOTFOUND, "message": "Failed to get classification item"}}]}]})

    def test_a_refused_undo_step_fails_every_entry_and_changes_nothing(self):
        before = self.classifications()
        self.host.control("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_REFUSED})
        answer = self.run_command("CreateClassificationSystems", {"classificationSystemsWithItems": [
            {"classificationSystem": {"name": n, "description": "", "source": "", "version": "1", "date": "2024-01-01"},
             "classificationItems": []} for n in ("One", "Two")]})
        refused = failed(ERR_REFUSED, "Failed to run the command in an undo step")
        self.assertEqual(answer, {"executionResults": [refused, refused]})
        self.assertEqual(self.classifications(), before)

    def test_a_refused_child_fails_its_entry_and_what_was_made_stays(self):
        uniclass = self.make_uniclass()
        # The entry's item is made; its second child is refused, and the third is not tried.
        self.host.control("FailOperation", {"operation": "HostClassificationItemCreate", "code": ERR_REFUSED, "skip": 2})
        answer = self.run_command("CreateClassificationItems", {"newClassificationItems": [
            {"classificationSystemId": {"guid": uniclass}, "classificationItemDetails": item("P", [item("Q"), item("R"), item("S")])},
            {"classificationSystemId": {"guid": uniclass}, "classificationItemDetails": item("T")}]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_REFUSED, "Failed to create children of classification item"), SUCCESS]})
        self.assertEqual(tree(self.system("Uniclass")["items"]), "A(B C) D P(Q) T")

    def test_what_the_schemas_refuse_never_reaches_the_project(self):
        before = self.classifications()
        for parameters in (
                {"classificationSystemsWithItems": [{"classificationSystem": {
                    "name": "Other", "description": "", "source": "", "version": "1", "date": "2024-3-15"}, "classificationItems": []}]},
                {"classificationSystemsWithItems": [{"classificationSystem": {
                    "name": "Other", "description": "", "source": "", "version": "1", "date": "2024-03-15"}}]}):
            refused = self.host.command("API.ExecuteAddOnCommand", {
                "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": "CreateClassificationSystems"},
                "addOnCommandParameters": parameters})
            self.assertFalse(refused["succeeded"])
            self.assertEqual(refused["error"]["code"], ERR_BADPARS)
        self.assertEqual(self.classifications(), before)


if __name__ == "__main__":
    unittest.main()
