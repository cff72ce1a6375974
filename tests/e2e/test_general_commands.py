"""Every general command the add-on installs answers through the real host: called over HTTP
with no parameters (past the host's input check, so that each command's own checks are reached),
on the sample project and with no project open, each one answers an object and the host serves on;
"QuitArchicad", which ends the host, runs last in hosts of its own. Beside that, what the host
lists of the set: the whole command table in order, the definitions document handed over as the
table says, and every schema reference resolving in that document."""
import json
import os
import re
import unittest

from hostharness import RunningHost
from responseschemas import SchemaMismatch, Validator, read_definitions

TABLE_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Vexal", "Registration", "GeneralCommands.def")
OWN_COMMANDS = 31
QUITS = "QuitArchicad"


def table_rows():
    """The rows of the general command table: (group, name, version, definitions, description)."""
    groups, rows = {}, []
    with open(TABLE_PATH, encoding="ascii") as file:
        for line in file:
            group = re.match(r'GENERAL_COMMAND_GROUP\((\d+), "(.*)"\)$', line.strip())
            if group:
                groups[int(group[1])] = group[2]
            row = re.match(r'GENERAL_COMMAND\((\d+), \d+, (\w+), "([^"]*)", (Common|None), "(.*)"\)$', line.strip())
            if row:
                rows.append((groups[int(row[1])], row[2], row[3], row[4], row[5]))
    return rows


def references(schema):
    if isinstance(schema, dict):
        for key, value in schema.items():
            if key == "$ref" and isinstance(value, str):
                yield value
            else:
                yield from references(value)
    elif isinstance(schema, list):
        for item in schema:
            yield from references(item)


def call_with_no_parameters(host, name):
    return host.command("API.ExecuteAddOnCommand", {
        "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": name}, "addOnCommandParameters": {}})


class EveryGeneralCommandTest(unittest.TestCase):
    def test_every_installed_general_command_answers(self):
        with RunningHost("--no-input-check") as host:
            sample = host.control("DumpProject")["project"]
            names = [c["commandName"] for c in host.control("GetCommands")["commands"] if c["commandNamespace"] == "OmbravoVexal"]
            self.assertEqual(names, [row[1] for row in table_rows()], "the run reaches every command of the table")
            for project_open in (True, False):
                for name in names:
                    if name == QUITS:
                        continue
                    with self.subTest(command=name, project_open=project_open):
                        host.control("LoadProject", {"project": sample})
                        if not project_open:
                            host.execute("OmbravoVexal", "CloseProject")
                        if name == "ShowAlert":
                            host.control("AnswerAlert", {"button": 1})
                        answer = call_with_no_parameters(host, name)
                        self.assertTrue(answer["succeeded"], answer)
                        self.assertIsInstance(answer["result"]["addOnCommandResponse"], dict)
            self.assertEqual(host.command("API.IsAlive"), {"succeeded": True, "result": {"isAlive": True}})
        for project_open in (True, False):
            with self.subTest(command=QUITS, project_open=project_open):
                host = RunningHost("--no-input-check")
                try:
                    if not project_open:
                        host.execute("OmbravoVexal", "CloseProject")
                    answer = call_with_no_parameters(host, QUITS)
                    self.assertTrue(answer["succeeded"], answer)
                    self.assertIsInstance(answer["result"]["addOnCommandResponse"], dict)
                    self.assertEqual(host.process.wait(timeout=20), 0)
                finally:
                    host.stop()


class GeneralCommandListingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        cls.commands = cls.host.control("GetCommands")["commands"]
        cls.catalogue = cls.host.control("GetCommandCatalog")
        cls.entries = {entry["name"]: entry for group in cls.catalogue["groups"] for entry in group["commands"]}

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def test_the_own_commands_then_the_whole_table_in_order(self):
        namespaces = [c["commandNamespace"] for c in self.commands]
        self.assertEqual(namespaces, ["Ombravo"] * OWN_COMMANDS + ["OmbravoVexal"] * len(table_rows()))
        self.assertEqual([c["commandName"] for c in self.commands[OWN_COMMANDS:]], [row[1] for row in table_rows()])
        catalogued = [(group["name"], entry["name"], entry["version"], entry["description"])
                      for group in self.catalogue["groups"] for entry in group["commands"]]
        self.assertEqual(catalogued, [row[:3] + row[4:] for row in table_rows()])
        self.assertEqual(len(self.catalogue["groups"]), 18)
        self.assertEqual(len(catalogued), 233)

    def test_the_definitions_document_is_handed_over_as_the_table_says(self):
        table = {row[1]: row[3] for row in table_rows()}
        for command in self.commands[OWN_COMMANDS:]:
            name = command["commandName"]
            with self.subTest(name):
                entry = self.entries[name]
                self.assertIs(command["hasDefinitionsDocument"], table[name] == "Common")
                self.assertIs(command["hasInputSchema"], entry["inputSchema"] is not None)
                if table[name] == "None" and entry["inputSchema"] is not None:
                    self.assertNotIn("$ref", entry["inputSchema"], "an input schema without the document stands alone")
        marked = {row[3] for row in table_rows()}
        self.assertEqual(marked, {"Common", "None"})

    def test_every_reference_of_every_schema_resolves_in_the_document(self):
        validator = Validator(read_definitions())
        for name, entry in self.entries.items():
            for kind in ("inputSchema", "responseSchema"):
                if entry[kind] is None:
                    continue
                with self.subTest(command=name, schema=kind):
                    # The references, and the references of what they name, in turn.
                    pending, seen = list(references(json.loads(entry[kind]))), set()
                    while pending:
                        reference = pending.pop()
                        if reference in seen:
                            continue
                        seen.add(reference)
                        try:
                            pending.extend(references(validator.resolve(reference)))
                        except SchemaMismatch as mismatch:
                            self.fail(str(mismatch))

    def test_the_same_names_in_both_namespaces_reach_their_own_commands(self):
        # (name, the own command's list member, the general command's list member, its answer)
        cases = [("CreateFills", "fills", "fillDataArray", {"attributeIds": []}),
                 ("CreateSlabs", "slabs", "slabsData", {"elements": []}),
                 ("CreateTexts", "texts", "textsData", {"elements": []})]
        for name, own_member, general_member, general_answer in cases:
            with self.subTest(name):
                self.assertEqual(self.host.execute("OmbravoVexal", name, {general_member: []}), general_answer)
                for parameters, reason in (({own_member: []}, "no fewer than 1 elements"),
                                           ({general_member: []}, f"Missing required property '{own_member}'")):
                    refused = self.host.command("API.ExecuteAddOnCommand", {
                        "addOnCommandId": {"commandNamespace": "Ombravo", "commandName": name}, "addOnCommandParameters": parameters})
                    self.assertFalse(refused["succeeded"], refused)
                    self.assertIn(f"The parameters of Ombravo.{name} do not match its input schema", refused["error"]["message"])
                    self.assertIn(reason, refused["error"]["message"])


if __name__ == "__main__":
    unittest.main()
