"""The control interface: logs, fault injection, menus, and the project's load, dump and save."""
import json
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, RunningHost, run_host


class ControlInterfaceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def test_start_up_calls_are_logged_in_order(self):
        calls = self.host.log("calls")
        self.assertEqual(calls[:5], ["HostMenuRegister", "HostMenuRegister", "HostMenuHandlerInstall",
                                     "HostMenuHandlerInstall", "HostPaletteRegister"])

    def test_unknown_operation_and_bad_log_are_refused(self):
        answer = self.host.command("Host.FailOperation", {"operation": "HostNoSuchThing", "code": 1})
        self.assertFalse(answer["succeeded"])
        self.assertEqual(answer["error"]["code"], ERR_BADPARS)
        self.assertIn("HostNoSuchThing", answer["error"]["message"])
        answer = self.host.command("Host.GetLog", {"log": "everything"})
        self.assertFalse(answer["succeeded"])

    def test_menu_items_are_chosen_as_the_user_would(self):
        menus = self.host.control("GetMenus")["menus"]
        self.assertEqual([m["menu"] for m in menus], [32500, 32501])
        self.assertEqual(self.host.control("ChooseMenuItem", {"menu": 32500, "item": 1}), {"result": 0})
        answer = self.host.command("Host.ChooseMenuItem", {"menu": 32500, "item": 2})
        self.assertFalse(answer["succeeded"])
        answer = self.host.command("Host.ChooseMenuItem", {"menu": 1, "item": 1})
        self.assertFalse(answer["succeeded"])

    def test_project_round_trips_through_dump_load_and_save(self):
        original = self.host.control("DumpProject")["project"]
        self.assertGreaterEqual(len(original["stories"]), 4, "the sample project has several storeys")
        types = {d["type"] for d in original["databases"]}
        self.assertTrue({"FloorPlan", "3DModel"} <= types)

        changed = json.loads(json.dumps(original))
        changed["name"] = "Changed"
        self.host.control("LoadProject", {"project": changed})
        self.assertEqual(self.host.control("DumpProject")["project"]["name"], "Changed")

        broken = json.loads(json.dumps(original))
        broken["databases"] = [d for d in broken["databases"] if d["type"] != "3DModel"]
        answer = self.host.command("Host.LoadProject", {"project": broken})
        self.assertFalse(answer["succeeded"])
        self.assertIn("no 3DModel database", answer["error"]["message"])
        self.assertEqual(self.host.control("DumpProject")["project"]["name"], "Changed", "a refused load changes nothing")

        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "project.json")
            self.host.control("SaveProject", {"path": path})
            self.assertEqual(os.listdir(folder), ["project.json"], "no temporary file is left")
            with RunningHost("--project", path) as reopened:
                self.assertEqual(reopened.control("DumpProject")["project"], self.host.control("DumpProject")["project"])
        self.host.control("LoadProject", {"project": original})

    def test_command_catalogue_lists_the_general_commands_as_registered(self):
        groups = self.host.control("GetCommandCatalog")["groups"]
        self.assertEqual(len(groups), 18)
        self.assertEqual((groups[0]["name"], groups[-1]["name"]), ("Application Commands", "Solid Element Operation Commands"))
        entries = [entry for group in groups for entry in group["commands"]]
        installed = [c["commandName"] for c in self.host.control("GetCommands")["commands"]
                     if c["commandNamespace"] == "OmbravoVexal"]
        self.assertEqual([entry["name"] for entry in entries], installed, "registration order")
        version = groups[0]["commands"][0]
        self.assertEqual({key: version[key] for key in ("name", "version", "description", "inputSchema")},
                         {"name": "GetAddOnVersion", "version": "0.1.0", "inputSchema": None,
                          "description": "Retrieves the version of the Vexal Additional JSON Commands Add-On."})
        self.assertEqual(json.loads(version["responseSchema"])["required"], ["version"])
        for entry in entries:
            for schema in (entry["inputSchema"], entry["responseSchema"]):
                if schema is not None:
                    self.assertIsInstance(json.loads(schema), dict, entry["name"])

    def test_a_refused_project_file_is_a_clear_start_up_error(self):
        sample = self.host.control("DumpProject")["project"]
        gapped = json.loads(json.dumps(sample))
        table = gapped["attributes"]["penTables"][0]
        table["pens"] = [dict(table["pens"][0], index=index) for index in (1, 5, 9)]
        cases = [
            ("{broken", "is not valid JSON"),
            (json.dumps(gapped), f"is refused. The pen table \"{table['name']}\" (Attribute 1 of \"penTables\") has pen 5 in "
                                 "place of pen 2; a pen table holds pens 1 to 255 in order."),
        ]
        for text, reason in cases:
            with self.subTest(reason), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "project.json")
                with open(path, "w") as file:
                    file.write(text)
                result = run_host("--project", path, "call", "Ombravo", "GetPlace")
                self.assertEqual(result.returncode, 2, "the host does not start")
                self.assertEqual(result.stdout, "")
                self.assertIn(f"The project file {path} {reason}", result.stderr)

if __name__ == "__main__":
    unittest.main()
