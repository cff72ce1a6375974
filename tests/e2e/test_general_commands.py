"""Every general command the add-on installs answers through the real host: called over HTTP
with no parameters (past the host's input check, so that each command's own checks are reached),
on the sample project and with no project open, each one answers an object and the host serves on.
"QuitArchicad" is left out: it ends the host (its own tests run it in hosts of their own)."""
import unittest

from hostharness import RunningHost

LEFT_OUT = {"QuitArchicad"}


class EveryGeneralCommandTest(unittest.TestCase):
    def test_every_installed_general_command_answers(self):
        with RunningHost("--no-input-check") as host:
            sample = host.control("DumpProject")["project"]
            names = [c["commandName"] for c in host.control("GetCommands")["commands"] if c["commandNamespace"] == "OmbravoVexal"]
            self.assertIn("GetAddOnVersion", names)
            for project_open in (True, False):
                for name in names:
                    if name in LEFT_OUT:
                        continue
                    with self.subTest(command=name, project_open=project_open):
                        host.control("LoadProject", {"project": sample})
                        if not project_open:
                            host.execute("OmbravoVexal", "CloseProject")
                        if name == "ShowAlert":
                            host.control("AnswerAlert", {"button": 1})
                        answer = host.command("API.ExecuteAddOnCommand", {
                            "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": name},
                            "addOnCommandParameters": {}})
                        self.assertTrue(answer["succeeded"], answer)
                        self.assertIsInstance(answer["result"]["addOnCommandResponse"], dict)
            self.assertEqual(host.command("API.IsAlive"), {"succeeded": True, "result": {"isAlive": True}})


if __name__ == "__main__":
    unittest.main()
