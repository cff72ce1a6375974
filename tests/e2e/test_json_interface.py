"""The host's JSON interface over HTTP: liveness, product info, refusals, and serving on."""
import gzip
import json
import os
import re
import selectors
import socket
import subprocess
import threading
import time
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, HOST_VERSION, RunningHost, run_host


def chunked(payload, size=16384):
    """The payload in the chunked transfer encoding."""
    pieces = [b"%x\r\n%s\r\n" % (len(payload[i:i + size]), payload[i:i + size]) for i in range(0, len(payload), size)]
    return b"".join(pieces) + b"0\r\n\r\n"


def exchange(connection, request):
    """Sends raw request bytes; answers (HTTP status, headers text, parsed answer) of one response."""
    connection.sendall(request)
    received = b""
    while b"\r\n\r\n" not in received:
        data = connection.recv(65536)
        if not data:
            raise ConnectionError(f"the host closed the connection after {received!r}")
        received += data
    head, _, body = received.partition(b"\r\n\r\n")
    length = int(re.search(rb"Content-Length: (\d+)", head).group(1))
    while len(body) < length:
        body += connection.recv(65536)
    return int(head.split()[1]), head.decode(), json.loads(body)


def post_request(body, headers=b""):
    return b"POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + b"\r\n" + body


class LargeFormBodyTest(unittest.TestCase):
    """A 20 MB request with the form content type that curl -d sends, under the default limit."""

    def test_project_data_of_twenty_megabytes_is_stored(self):
        content = "x" * 20_000_000
        request = {"command": "API.ExecuteAddOnCommand", "parameters": {
            "addOnCommandId": {"commandNamespace": "Ombravo", "commandName": "SetProjectData"},
            "addOnCommandParameters": {"name": "large", "content": content}}}
        with RunningHost() as host:
            status, answer = host.post(json.dumps(request).encode(), content_type="application/x-www-form-urlencoded")
            self.assertEqual((status, answer), (200, {"succeeded": True, "result": {"addOnCommandResponse": {"success": True, "created": True}}}))
            self.assertEqual(host.execute("Ombravo", "GetProjectData", {"name": "large"}),
                             {"success": True, "found": True, "content": content})


class JsonInterfaceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost("--max-body-bytes", "65536")

    @classmethod
    def tearDownClass(cls):
        status, _, err = cls.host.stop()
        assert status == 0, f"the host did not stop cleanly: {status} {err}"

    def test_is_alive_and_product_info(self):
        self.assertEqual(self.host.command("API.IsAlive"), {"succeeded": True, "result": {"isAlive": True}})
        info = self.host.command("API.GetProductInfo")
        self.assertEqual(info["result"], {"version": HOST_VERSION, "buildNumber": 3000, "languageCode": "INT"})

    def test_bad_requests_are_refused_and_the_host_serves_on(self):
        cases = [
            (b"{not json", ERR_BADPARS, "not valid JSON"),
            (b"[1, 2]", ERR_BADPARS, "must be a JSON object"),
            (b"{}", ERR_BADPARS, "no \"command\""),
            (b'{"command": 5}', ERR_BADPARS, "must be a text"),
            (b'{"command": "API.NoSuchThing"}', ERR_NOTFOUND, "Unknown command"),
            (b'{"command": "API.IsAlive", "parameters": [1]}', ERR_BADPARS, "\"parameters\" must be an object"),
            (b'{"command": "API.ExecuteAddOnCommand", "parameters": {}}', ERR_BADPARS, "addOnCommandId"),
            (json.dumps({"command": "API.ExecuteAddOnCommand", "parameters": {
                "addOnCommandId": {"commandNamespace": "Nobody", "commandName": "Nothing"}}}).encode(),
             ERR_NOTFOUND, "No add-on serves the command namespace \"Nobody\""),
            (json.dumps({"command": "API.ExecuteAddOnCommand", "parameters": {
                "addOnCommandId": {"commandNamespace": 1, "commandName": "X"}}}).encode(), ERR_BADPARS, "commandNamespace"),
            (b"[" * 60000, ERR_BADPARS, "nests deeper"),
            (b'{"command": "API.IsAlive", "x": "\xff"}', ERR_BADPARS, "not valid JSON"),
            (b'{"command": "API.IsAlive", "pad": [0, {"b": -1e999}]}', ERR_BADPARS,
             'holds the number -1e999 in "pad[1].b", which is out of range'),
            (json.dumps({"command": "API.ExecuteAddOnCommand", "parameters": {
                "addOnCommandId": {"commandNamespace": "Ombravo", "commandName": "SetProjection"},
                "addOnCommandParameters": {"viewAzimuth": 1, "viewAltitude": 2}}}).encode().replace(b"1,", b"1e999,"),
             ERR_BADPARS, 'holds the number 1e999 in "parameters.addOnCommandParameters.viewAzimuth"'),
        ]
        for body, code, text in cases:
            with self.subTest(body=body[:60]):
                status, answer = self.host.post(body)
                self.assertEqual(status, 200)
                self.assertFalse(answer["succeeded"])
                self.assertEqual(answer["error"]["code"], code)
                self.assertIn(text, answer["error"]["message"])
        self.assertTrue(self.host.command("API.IsAlive")["succeeded"])

    def test_body_over_the_limit_and_other_paths_answer_in_the_interface_shape(self):
        status, answer = self.host.post(b'{"command": "API.IsAlive", "pad": "' + b"x" * 70000 + b'"}')
        self.assertEqual(status, 413)
        self.assertFalse(answer["succeeded"])
        self.assertIn("larger than the limit of 65536 bytes", answer["error"]["message"])
        status, answer = self.host.post(None, method="GET", path="/")
        self.assertFalse(answer["succeeded"])
        self.assertIn("POST / only", answer["error"]["message"])
        status, answer = self.host.post(b'{"command": "API.IsAlive"}', path="/other")
        self.assertFalse(answer["succeeded"])
        self.assertTrue(self.host.command("API.IsAlive")["succeeded"])

    def test_a_target_that_is_not_utf8_is_refused_in_the_interface_shape_and_the_host_serves_on(self):
        # The refusal quotes the path, whose bytes are no UTF-8 (raw, escaped, or cut short).
        targets = [b"/\xff", b"/%FF", b"/%ff%fe", b"/caf%C3", b"/\xc3(/x"]
        methods = [b"GET", b"POST", b"PUT", b"DELETE", b"PATCH", b"OPTIONS", b"TRACE"]
        for method in methods:
            for target in targets:
                with self.subTest(method=method, target=target), \
                        socket.create_connection(("127.0.0.1", self.host.port), timeout=20) as connection:
                    status, _, answer = exchange(connection, method + b" " + target +
                                                 b" HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}")
                    self.assertIn(status, (400, 404))
                    self.assertFalse(answer["succeeded"])
                    self.assertEqual(answer["error"]["code"], ERR_BADPARS)
                    if status == 404:
                        self.assertIn("not " + method.decode() + " /", answer["error"]["message"])
        self.assertEqual(self.host.command("API.IsAlive"), {"succeeded": True, "result": {"isAlive": True}})

    def test_the_body_is_read_as_it_stands_whatever_the_content_type_says(self):
        # curl -d sends a form content type; a form parser would refuse a body over 8 KB.
        padded = json.dumps({"command": "API.IsAlive", "pad": "x" * 20000}).encode()
        for content_type in ("application/x-www-form-urlencoded", "multipart/form-data; boundary=x", "text/plain"):
            with self.subTest(content_type=content_type):
                status, answer = self.host.post(padded, content_type=content_type)
                self.assertEqual((status, answer), (200, {"succeeded": True, "result": {"isAlive": True}}))
        status, answer = self.host.post(b'{"command": "API.IsAlive", "pad": "' + b"x" * 70000 + b'"}',
                                        content_type="application/x-www-form-urlencoded")
        self.assertEqual(status, 413)
        self.assertIn("larger than the limit of 65536 bytes", answer["error"]["message"])

    def test_the_limit_holds_for_every_way_of_sending_a_body(self):
        alive = {"succeeded": True, "result": {"isAlive": True}}
        small = json.dumps({"command": "API.IsAlive"}).encode()
        large = b'{"command": "API.IsAlive", "pad": "' + b"x" * 70000 + b'"}'
        too_large = "The request body is larger than the limit of 65536 bytes."
        cases = [
            ("chunked, under the limit", post_request(chunked(small), b"Transfer-Encoding: chunked\r\n"), 200, None),
            ("chunked, over the limit", post_request(chunked(large), b"Transfer-Encoding: chunked\r\n"), 413, too_large),
            ("chunked to another path", b"PUT /other HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(large),
             413, too_large),
            ("compressed to over the limit", post_request(chunked(gzip.compress(large)),
                                                          b"Transfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n"), 413, too_large),
        ]
        with socket.create_connection(("127.0.0.1", self.host.port), timeout=20) as connection:
            for name, request, status, message in cases:
                with self.subTest(name):
                    answered, _, answer = exchange(connection, request)
                    self.assertEqual(answered, status)
                    self.assertEqual(answer, alive if message is None else {"succeeded": False, "error": {"code": ERR_BADPARS, "message": message}})
            # A body over the limit is read to its end, so the connection serves on.
            self.assertEqual(exchange(connection, post_request(small, b"Content-Length: %d\r\n" % len(small)))[2], alive)
        for length in (b"-5", b"12abc", b"99999999999999999999999"):
            with self.subTest(length=length), socket.create_connection(("127.0.0.1", self.host.port), timeout=20) as connection:
                status, head, answer = exchange(connection, post_request(b"", b"Content-Length: " + length + b"\r\n"))
                self.assertEqual((status, answer), (400, {"succeeded": False, "error": {
                    "code": ERR_BADPARS, "message": "The request's Content-Length is not a number of bytes."}}))
                self.assertIn("Connection: close", head)
                self.assertEqual(connection.recv(1), b"", "the connection ends, as what follows cannot be told from a request")

    def test_many_connections_at_once_are_all_answered(self):
        import threading
        results = []

        def ask():
            client = RunningHost.__new__(RunningHost)
            client.port = self.host.port
            client._connection = None
            for _ in range(20):
                results.append(client.command("API.IsAlive")["succeeded"])
            client._connection.close()

        threads = [threading.Thread(target=ask) for _ in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(results, [True] * 160)


class SlowClientTest(unittest.TestCase):
    """Connections that sit idle or trickle their headers on 127.0.0.1, a bounded number for a few seconds."""

    def setUp(self):
        self.host = RunningHost(control=False)
        self.addCleanup(self.host.stop)

    def connect(self):
        connection = socket.create_connection(("127.0.0.1", self.host.port), timeout=10)
        self.addCleanup(connection.close)
        return connection

    def test_idle_and_trickling_connections_leave_others_served_and_are_cut_off(self):
        silent = [self.connect() for _ in range(100)]
        trickling = [self.connect() for _ in range(14)]
        header = b"POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"y" * 40
        stop = threading.Event()
        self.addCleanup(stop.set)
        started = time.monotonic()

        def trickle():
            for byte in range(len(header)):
                for connection in trickling:
                    try:
                        connection.send(header[byte:byte + 1])
                    except OSError:
                        pass
                if stop.wait(0.5):
                    return

        threading.Thread(target=trickle, daemon=True).start()
        time.sleep(0.3)
        body = json.dumps({"command": "API.IsAlive"}).encode()
        asked = time.monotonic()
        fresh = self.connect()
        fresh.settimeout(3)
        self.assertEqual(exchange(fresh, post_request(body, b"Content-Length: %d\r\n" % len(body)))[2],
                         {"succeeded": True, "result": {"isAlive": True}})
        self.assertLess(time.monotonic() - asked, 2, "a new client is answered at once")
        # The host ends a connection whose headers are not in within a few seconds of their first byte.
        trickling[0].settimeout(8)
        self.assertEqual(trickling[0].recv(1000), b"")
        self.assertLess(time.monotonic() - started, 6)
        self.assertEqual(len(silent), 100)

    def test_a_burst_of_connections_is_taken_at_once(self):
        # More than the system would queue for a small listen backlog: the rest would wait for a
        # second before the system tries them again.
        selector = selectors.DefaultSelector()
        started = time.monotonic()
        for _ in range(300):
            connection = socket.socket()
            self.addCleanup(connection.close)
            connection.setblocking(False)
            connection.connect_ex(("127.0.0.1", self.host.port))
            selector.register(connection, selectors.EVENT_WRITE)
        connected = 0
        while connected < 300 and time.monotonic() - started < 5:
            for key, _ in selector.select(timeout=0.1):
                selector.unregister(key.fileobj)
                connected += 1
        self.assertEqual(connected, 300)
        self.assertLess(time.monotonic() - started, 0.8)


class StartUpTest(unittest.TestCase):
    def test_control_interface_is_absent_without_the_option_and_the_refusal_says_where_it_is(self):
        with RunningHost(control=False) as host:
            for name in ("Host.GetLog", "Host.NoSuchCall"):
                with self.subTest(name):
                    answer = host.command(name, {"log": "calls"})
                    self.assertEqual(answer, {"succeeded": False, "error": {"code": ERR_NOTFOUND, "message":
                        f"Unknown command \"{name}\". The control interface (the commands \"Host.*\") is served only by a host "
                        "started with --control."}})
        with RunningHost(control=True) as host:
            answer = host.command("Host.NoSuchCall")
            self.assertEqual(answer["error"], {"code": ERR_NOTFOUND, "message": "Unknown command \"Host.NoSuchCall\"."})

    def test_port_0_serves_on_a_free_port_and_prints_it(self):
        with RunningHost(control=False, port=0) as host:
            self.assertNotEqual(host.port, 0)
            self.assertTrue(host.command("API.IsAlive")["succeeded"], "the printed port is the one served")
            self.assertIn(f"  curl -s -X POST http://127.0.0.1:{host.port}/ ", host.process.stdout.readline())

    def test_port_in_use_is_a_clear_start_up_error(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            result = run_host("--port", str(port))
        self.assertEqual(result.returncode, 2)
        self.assertIn(f"Cannot serve on 127.0.0.1:{port}", result.stderr)
        # Nor does it share the port with another host that serves on it.
        with RunningHost(control=False) as running:
            try:
                result = run_host("--port", str(running.port), timeout=10)
            except subprocess.TimeoutExpired:
                self.fail("a second host served on the port in use")
        self.assertEqual(result.returncode, 2)
        self.assertIn(f"Cannot serve on 127.0.0.1:{running.port}", result.stderr)
        self.assertNotIn("Serving the JSON interface", result.stdout)

    def test_add_on_of_another_host_version_is_refused_naming_both(self):
        here = os.path.dirname(os.environ["OMBRAVO_ADDON_PATH"])
        others = [v for v in (27, 28, 29, 30) if v != HOST_VERSION]
        for other in others:
            name = f"OmbravoAddOn_{'ZA' if other == 30 else 'AC'}{other}_Win.apx"
            path = os.path.join(os.path.dirname(here), f"ac{other}", name)
            if os.path.exists(path):
                break
        else:
            self.skipTest("no add-on build of another host version beside this one")
        result = run_host("--addon", path, "call", "Ombravo", "GetPlace")
        self.assertEqual(result.returncode, 2)
        self.assertIn(f"is built for Archicad {other} (host version {other}000)", result.stderr)
        self.assertIn(f"this host is Archicad {HOST_VERSION} (host version {HOST_VERSION}000)", result.stderr)

    def test_missing_add_on_is_refused(self):
        result = run_host("--addon", "/nonexistent/addon.apx", "call", "Ombravo", "GetPlace")
        self.assertEqual(result.returncode, 2)
        self.assertIn("/nonexistent/addon.apx", result.stderr)

    def test_one_shot_call_prints_the_answer_and_fails_for_an_unknown_command(self):
        result = run_host("call", "Nobody", "Nothing", "{}")
        self.assertEqual(result.returncode, 1)
        answer = json.loads(result.stdout)
        self.assertFalse(answer["succeeded"])
        result = run_host("call", "Nobody", "Nothing", "[1]")
        self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    unittest.main()
