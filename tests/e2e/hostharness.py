"""Starts an ombravo-host of the variant under test and talks to its JSON interface.

The variant comes from the environment that ctest sets: OMBRAVO_HOST_PROGRAM (the host
program), OMBRAVO_HOST_VERSION (27 to 30) and OMBRAVO_ADDON_PATH (its add-on build).

Every successful answer of a general command that a test receives, through any of the calls
below, is held against the command's documented response schema (responseschemas.py); a
departure fails the test with the place and the reason.
"""
import http.client
import json
import os
import socket
import subprocess
import tempfile
import time
import unittest

from responseschemas import GENERAL_NAMESPACE, SchemaBook, read_definitions

HOST_PROGRAM = os.environ.get("OMBRAVO_HOST_PROGRAM", "")
HOST_VERSION = int(os.environ.get("OMBRAVO_HOST_VERSION", "29"))
ADDON_PATH = os.environ.get("OMBRAVO_ADDON_PATH", "")
ERR_BADPARS = -2130313112  # 0x81060068 as a signed 32-bit number
ERR_NOTFOUND = -2130313115  # 0x81060065
ERR_GENERAL = -2130313215  # 0x81060001
ERR_REFUSED = -2130313013  # 0x810600CB


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# The documented response schemas of the variant's add-on, read from its catalogue once per test
# program, when the first general command answers.
_schema_book = None


def schema_book(host=None):
    """The schemas from the host's own catalogue when it serves the control interface, else from
    a host of the variant started for the purpose (every host of a variant loads the same add-on
    sources, the Windows build under wine included)."""
    global _schema_book
    if _schema_book is None:
        if host is not None and host.control_interface:
            catalogue = host.control("GetCommandCatalog")
        else:
            with RunningHost(control=True) as source:
                catalogue = source.control("GetCommandCatalog")
        _schema_book = SchemaBook(catalogue, read_definitions(), HOST_VERSION)
    return _schema_book


def general_command_response(request, answer):
    """(command name, its answer) when the request ran a general command that answered; else None."""
    if not isinstance(answer, dict) or answer.get("succeeded") is not True:
        return None
    result = answer.get("result")
    if not isinstance(result, dict) or "addOnCommandResponse" not in result:
        return None
    if isinstance(request, (bytes, bytearray, str)):
        try:
            request = json.loads(request)
        except ValueError:
            return None
    try:
        command_id = request["parameters"]["addOnCommandId"]
        if request["command"] != "API.ExecuteAddOnCommand" or command_id["commandNamespace"] != GENERAL_NAMESPACE:
            return None
        return command_id["commandName"], result["addOnCommandResponse"]
    except (KeyError, TypeError):
        return None


class RunningHost:
    """One ombravo-host process serving on a free port; use as a context manager."""

    def __init__(self, *options, control=True, port=None, program=None, launcher=(), host_path=lambda path: path, cwd=None):
        """program: another host program than the variant's; launcher: what runs it (wine for a
        Windows host); host_path: a local path as that host spells it; cwd: the folder it runs in."""
        self.control_interface = control
        # By default the host takes a free port itself and prints it (read below): a port picked
        # here could be taken by a host of a test running beside this one before this host binds
        # it, and this harness would then talk to that host.
        self.port = 0 if port is None else port
        self.workdir = tempfile.TemporaryDirectory(prefix="ombravo-e2e-")
        self.log_path = os.path.join(self.workdir.name, "host.log")
        # The host application's own folders stay inside the test's folder.
        self.home = os.path.join(self.workdir.name, "home")
        arguments = [*launcher, program or HOST_PROGRAM, "--port", str(self.port), "--log", host_path(self.log_path),
                     "--home", host_path(self.home)]
        if control:
            arguments.append("--control")
        arguments += list(options)
        self.process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=cwd)
        self._connection = None
        self.greeting = []
        if self.port == 0:
            self.port = self._read_served_port()
        self._wait_until_alive()

    def _read_served_port(self):
        """The port of the line "Serving the JSON interface on http://127.0.0.1:PORT/..."."""
        for line in self.process.stdout:
            self.greeting.append(line)
            if line.startswith("Serving the JSON interface on http://127.0.0.1:"):
                return int(line.split("http://127.0.0.1:", 1)[1].split("/", 1)[0])
        out, err = self.process.communicate()
        raise RuntimeError(f"ombravo-host printed no port and exited with {self.process.returncode}: {err}{''.join(self.greeting)}{out}")

    def _wait_until_alive(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                out, err = self.process.communicate()
                raise RuntimeError(f"ombravo-host exited with {self.process.returncode}: {err}{out}")
            try:
                if self.request({"command": "API.IsAlive"})["succeeded"]:
                    return
            except OSError:
                self._connection = None
                time.sleep(0.05)
        raise RuntimeError("ombravo-host did not start")

    def post(self, body, method="POST", path="/", content_type="application/json"):
        """Sends raw bytes; answers (HTTP status, parsed answer)."""
        reused = self._connection is not None
        try:
            response, data = self._send(body, method, path, content_type)
        except (http.client.RemoteDisconnected, ConnectionResetError, BrokenPipeError):
            # The host ends a kept connection that stood idle past its keep-alive time; a request
            # sent on it as it closes never reached the host, so it goes again on a new one.
            if not reused:
                raise
            response, data = self._send(body, method, path, content_type)
        if response.getheader("Connection", "").lower() == "close":
            self._connection.close()
            self._connection = None
        answer = json.loads(data)
        ran = general_command_response(body, answer)
        if ran is not None:
            schema_book(self).check_answer(*ran)
        return response.status, answer

    def _send(self, body, method, path, content_type):
        if self._connection is None:
            self._connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        try:
            self._connection.request(method, path, body=body, headers={"Content-Type": content_type})
            response = self._connection.getresponse()
            return response, response.read()
        except (http.client.HTTPException, OSError):
            self._connection.close()
            self._connection = None
            raise

    def request(self, document):
        return self.post(json.dumps(document).encode("utf-8"))[1]

    def command(self, name, parameters=None):
        document = {"command": name}
        if parameters is not None:
            document["parameters"] = parameters
        return self.request(document)

    def execute(self, namespace, name, parameters=None):
        """Runs an add-on command; answers its response, or raises when the host refused it."""
        answer = self.command("API.ExecuteAddOnCommand", {
            "addOnCommandId": {"commandNamespace": namespace, "commandName": name},
            "addOnCommandParameters": parameters if parameters is not None else {},
        })
        if not answer["succeeded"]:
            raise AssertionError(f"{namespace}.{name} was refused: {answer['error']}")
        return answer["result"]["addOnCommandResponse"]

    def control(self, name, parameters=None):
        answer = self.command("Host." + name, parameters if parameters is not None else {})
        if not answer["succeeded"]:
            raise AssertionError(f"Host.{name} failed: {answer['error']}")
        return answer["result"]

    def log(self, which, clear=False):
        return self.control("GetLog", {"log": which, "clear": clear})["entries"]

    def stop(self):
        if self._connection is not None:
            self._connection.close()
            self._connection = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        out, err = self.process.communicate()
        self.workdir.cleanup()
        return self.process.returncode, "".join(self.greeting) + out, err

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class SampleHostTestCase(unittest.TestCase):
    """Tests that share one host and start each from the sample project it opened first."""

    host_options = ()

    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost(*cls.host_options)
        cls.sample = cls.host.control("DumpProject")["project"]

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def setUp(self):
        self.host.control("LoadProject", {"project": self.sample})

    def vexal(self, name, parameters=None):
        return self.host.execute("OmbravoVexal", name, parameters)


def failed(code, message):
    """A failed execution result."""
    return {"error": {"code": code, "message": message}, "success": False}


def run_host(*arguments, timeout=60):
    """Runs ombravo-host to its end (the one-shot mode, refused start-ups)."""
    result = subprocess.run([HOST_PROGRAM, *arguments], capture_output=True, text=True, timeout=timeout)
    if "call" in arguments:
        at = arguments.index("call")
        if at + 2 < len(arguments):
            try:
                answer = json.loads(result.stdout)
            except ValueError:
                answer = None
            request = {"command": "API.ExecuteAddOnCommand",
                       "parameters": {"addOnCommandId": {"commandNamespace": arguments[at + 1],
                                                         "commandName": arguments[at + 2]}}}
            ran = general_command_response(request, answer)
            if ran is not None:
                schema_book().check_answer(*ran)
    return result
