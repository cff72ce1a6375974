"""The harness's hold of every general command's answer against its documented response schema:
a wrong answer is caught wherever it comes from, the known exceptions widen only what they name."""
import copy
import json
import unittest

import hostharness
from hostharness import HOST_VERSION, RunningHost, run_host, schema_book
from responseschemas import KNOWN_EXCEPTIONS, SchemaBook, SchemaMismatch, read_definitions


class ResponseSchemaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        cls.book = schema_book(cls.host)

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def vexal(self, name, parameters=None):
        return self.host.execute("OmbravoVexal", name, parameters)

    def test_an_answer_changed_by_the_test_is_caught_at_its_place(self):
        elements = self.vexal("GetAllElements")
        self.assertGreater(len(elements["elements"]), 2)
        self.book.check_answer("GetAllElements", elements)

        def renamed(answer):
            answer["elements"][2]["elementID"] = answer["elements"][2].pop("elementId")

        def bad_guid(answer):
            answer["elements"][1]["elementId"]["guid"] = "not-a-guid"

        def top_member_renamed(answer):
            answer["elementList"] = answer.pop("elements")

        def not_a_list(answer):
            answer["elements"] = answer["elements"][0]

        cases = [
            (renamed, "$.elements[2]: the member 'elementID' is not in the schema"),
            (bad_guid, "$.elements[1].elementId.guid: \"not-a-guid\" does not match"),
            (top_member_renamed, "the member 'elementList' is not in the schema"),
            (not_a_list, "$.elements: expected array, found object"),
        ]
        for change, reason in cases:
            with self.subTest(change.__name__):
                wrong = copy.deepcopy(elements)
                change(wrong)
                with self.assertRaises(SchemaMismatch) as caught:
                    self.book.check_answer("GetAllElements", wrong)
                self.assertIn("OmbravoVexal.GetAllElements answered outside its documented response schema", str(caught.exception))
                self.assertIn(reason, str(caught.exception))

    def test_every_way_a_test_runs_a_command_is_checked(self):
        # A book whose schema of "GetAddOnVersion" wants a member the add-on never writes.
        catalogue = self.host.control("GetCommandCatalog")
        strict = copy.deepcopy(catalogue)
        entry = next(e for g in strict["groups"] for e in g["commands"] if e["name"] == "GetAddOnVersion")
        schema = json.loads(entry["responseSchema"])
        schema["required"] = schema["required"] + ["buildDate"]
        entry["responseSchema"] = json.dumps(schema)
        runs = {
            "execute": lambda: self.vexal("GetAddOnVersion"),
            "raw request": lambda: self.host.post(json.dumps({"command": "API.ExecuteAddOnCommand", "parameters": {
                "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": "GetAddOnVersion"}}}).encode()),
            "one-shot call": lambda: run_host("call", "OmbravoVexal", "GetAddOnVersion"),
        }
        saved = hostharness._schema_book
        hostharness._schema_book = SchemaBook(strict, read_definitions(), HOST_VERSION)
        try:
            for name, run in runs.items():
                with self.subTest(name), self.assertRaisesRegex(SchemaMismatch, "'buildDate' is required"):
                    run()
            # Answers of the own family, and requests the host refuses, are not held against them.
            self.assertTrue(self.host.execute("Ombravo", "GetPlace")["success"])
            refused = self.host.command("API.ExecuteAddOnCommand", {
                "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": "NoSuchCommand"}})
            self.assertFalse(refused["succeeded"])
        finally:
            hostharness._schema_book = saved

    def test_a_whole_request_error_passes_for_every_command(self):
        for error in ({"error": {"code": -2130313112, "message": "x"}},
                      {"success": False, "error": {"code": -2130313112, "message": "x"}}):
            for command in ("GetAllElements", "GetAddOnVersion"):
                with self.subTest(command=command, error=error):
                    self.book.check_answer(command, error)
        with self.assertRaises(SchemaMismatch):
            self.book.check_answer("GetAllElements", {"error": {"code": "wrong", "message": "x"}})

    def test_known_exceptions_widen_only_the_commands_they_name(self):
        definitions = read_definitions()
        for exception in KNOWN_EXCEPTIONS:
            for name in exception.get("definitions", ()):
                self.assertIn(name, definitions, exception["why"])
        entries = [{"elementClassifications": [{"classificationIds": [
            {"classificationSystemId": {"guid": "D5D16DD4-093F-4674-895D-410D634D8C7E"},
             "classificationItemId": {"guid": "D5D16DD4-093F-4674-895D-410D634D8C7F"}}]}]}]
        schema = json.dumps({"type": "object", "properties": {"elementClassifications": {
            "$ref": "#/ElementClassificationsOrErrors"}}, "required": ["elementClassifications"]})
        catalogue = {"groups": [{"name": "Classification Commands", "commands": [
            {"name": name, "description": "", "version": "1.0.0", "inputSchema": None, "responseSchema": schema}
            for name in ("GetClassificationsOfElements", "SomeOtherCommand")]}]}
        book = SchemaBook(catalogue, definitions, HOST_VERSION)
        book.check_answer("GetClassificationsOfElements", entries[0])
        with self.assertRaises(SchemaMismatch):
            book.check_answer("SomeOtherCommand", entries[0])


if __name__ == "__main__":
    unittest.main()
