"""The README's examples run as written against the variant's host: its code blocks are read in
order, a line that starts a host starts one (on a free port in place of 19723), each curl line is
sent to the host started last and must succeed, and a project document is opened as a file."""
import json
import os
import shlex
import shutil
import subprocess
import tempfile
import unittest

from hostharness import RunningHost, general_command_response, schema_book

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
README = os.path.join(ROOT, "README.md")
DEFAULT_PORT = "19723"
# Lines that build or test rather than show the interface.
SKIPPED = ("scripts/test", "scripts/build")


def code_blocks(text):
    blocks, block = [], None
    for line in text.splitlines():
        if line.startswith("```"):
            if block is None:
                block = []
            else:
                blocks.append(block)
                block = None
        elif block is not None:
            block.append(line)
    return blocks


def commands(block):
    """The block's commands, a command continued over lines while a quote is open joined."""
    pending = ""
    for line in block:
        pending = f"{pending}\n{line}" if pending else line
        try:
            shlex.split(pending)
        except ValueError:
            continue
        yield pending
        pending = ""
    if pending:
        raise AssertionError(f"an unclosed quote in the README: {pending}")


def without_comment(line):
    return line.split(" #", 1)[0].strip()


class ReadmeExamplesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="ombravo-readme-")
        self.addCleanup(self.folder.cleanup)
        self.host = None
        self.ran = []

    def start(self, options):
        if self.host is not None:
            self.host.stop()
        options = list(options)
        if "--port" in options:
            at = options.index("--port")
            del options[at:at + 2]
        self.host = RunningHost(*options, control=False, cwd=self.folder.name)
        self.addCleanup(self.host.stop)
        self.ran.append(" ".join(options) or "the sample")

    def curl(self, line):
        self.assertIsNotNone(self.host, f"no host is started before {line}")
        arguments = [argument.replace(f"127.0.0.1:{DEFAULT_PORT}", f"127.0.0.1:{self.host.port}") for argument in shlex.split(line)]
        result = subprocess.run(arguments, cwd=self.folder.name, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, f"{line}: {result.stderr}")
        answer = json.loads(result.stdout)
        self.assertTrue(answer["succeeded"], f"{line}: {answer}")
        request = json.loads(arguments[arguments.index("-d") + 1])
        ran = general_command_response(request, answer)
        if ran is not None:
            schema_book(self.host).check_answer(*ran)
        response = answer["result"].get("addOnCommandResponse")
        if isinstance(response, dict):
            self.assertNotIn("error", response, line)
            self.assertNotEqual(response.get("success"), False, line)
        self.ran.append(line)

    def test_every_example_runs(self):
        with open(README, encoding="utf-8") as file:
            blocks = code_blocks(file.read())
        for block in blocks:
            if block and block[0].startswith("{"):
                # A project document: it opens as a file.
                path = os.path.join(self.folder.name, "document.json")
                with open(path, "w", encoding="utf-8") as file:
                    file.write("\n".join(block))
                self.start(["--project", path, "--control"])
                self.assertEqual(self.host.control("GetProjectState")["state"], "saved")
                continue
            for line in commands(block):
                command = without_comment(line) if not line.startswith("curl ") else line
                words = shlex.split(command)
                if not words or command.startswith(SKIPPED):
                    continue
                if words[0] == "scripts/run":
                    self.start(words[1:])
                elif words[0].startswith("build/ac") and words[0].endswith("/ombravo-host"):
                    self.start(words[1:])
                elif words[0] == "cp":
                    shutil.copy(os.path.join(ROOT, words[1]), os.path.join(self.folder.name, words[2]))
                elif words[0] == "curl":
                    self.curl(command)
                else:
                    self.fail(f"the README shows a command this test does not know how to run: {line}")
        # What the saving example leaves: the file it opened and the copy it saved, both the sample.
        with open(os.path.join(ROOT, "samples", "SampleProject.json"), encoding="utf-8") as file:
            sample_name = json.load(file)["name"]
        for name in ("my-project.json", "my-copy.json"):
            with open(os.path.join(self.folder.name, name), encoding="utf-8") as file:
                self.assertEqual(json.load(file)["name"], sample_name, name)
        shown = sum(line.startswith("curl ") for block in blocks for line in block)
        self.assertEqual(sum(line.startswith("curl ") for line in self.ran), shown, "every curl line ran")

if __name__ == "__main__":
    unittest.main()
