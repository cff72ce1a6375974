"""Element change notifications over HTTP: clients register a host and a port, and the add-on
posts them the element events, each request received by a listener of the test's own on
127.0.0.1 that records the request line, the headers and the body and answers 200."""
import http.server
import json
import os
import socket
import tempfile
import threading
import time
import unittest

from hostharness import ERR_BADPARS, RunningHost, free_port

SUCCESS = {"success": True}
NOTIFY = "SetElementNotificationClient"
REMOVE = "RemoveElementNotificationClient"


def failed(code, message):
    return {"error": {"code": code, "message": message}, "success": False}


class Listener:
    """An HTTP listener on an ephemeral port that records every request it gets."""

    def __init__(self, delay=0.0):
        self.requests = []
        self.arrived = threading.Condition()
        listener = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length)
                with listener.arrived:
                    listener.requests.append({"line": self.requestline, "headers": dict(self.headers.items()),
                                              "raw_headers": self.headers, "body": body, "length": length})
                    listener.arrived.notify_all()
                if delay:
                    time.sleep(delay)
                try:
                    self.send_response(200)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                except OSError:
                    pass  # the sender stopped waiting

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def wait_for(self, count, timeout=5.0):
        deadline = time.monotonic() + timeout
        with self.arrived:
            while len(self.requests) < count:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                self.arrived.wait(left)
            return list(self.requests)

    def bodies(self):
        return [json.loads(r["body"]) for r in self.requests]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def guids(messages):
    return [m["elementId"]["guid"] for m in messages]


class NotificationTestCase(unittest.TestCase):
    """Each test gets a host of its own: the add-on's hooks and clients last as long as it is loaded."""

    def setUp(self):
        self.host = RunningHost()
        self.addCleanup(self.host.stop)
        self.sample = self.host.control("DumpProject")["project"]
        self.ids = {e["elementId"]: e["guid"] for e in self.sample["elements"] if e.get("elementId")}

    def listener(self, delay=0.0):
        listener = Listener(delay)
        self.addCleanup(listener.close)
        return listener

    def vexal(self, name, parameters=None):
        return self.host.execute("OmbravoVexal", name, parameters)

    def register(self, listener, **choices):
        answer = self.vexal(NOTIFY, {"host": "127.0.0.1", "port": listener.port, **choices})
        self.assertEqual(answer, SUCCESS)

    def new_wall(self, element_id):
        wall = dict(next(e for e in self.sample["elements"] if e.get("elementId") == "W-0-S"))
        del wall["guid"]
        wall["elementId"] = element_id
        return wall

    def send_events(self, *events):
        return self.host.control("SendElementEvents", {"events": list(events)})


class RegistrationTest(NotificationTestCase):
    def test_bad_ports_and_hosts_are_refused_by_both_commands(self):
        cases = [
            ({"port": 0}, "Invalid port number."),
            ({"port": -5}, "Invalid port number."),
            ({"port": 70000}, "Invalid port number."),
            ({"host": "127.0.0.1"}, "Port number is required."),
            ({"port": "8080"}, "Port number is required."),
        ]
        bad_host = "Invalid host: give a host name or an IP address (an IPv6 address in brackets)."
        for text in ["example.org/x?", "user@host", "example.org:99", "exa mple.org", "", "[::1", "h\u00f6st", "[fe80::1%eth0]"]:
            cases.append(({"host": text, "port": 8080}, bad_host))
        with RunningHost("--no-input-check") as host:
            for command in (NOTIFY, REMOVE):
                for parameters, message in cases:
                    with self.subTest(command=command, parameters=parameters):
                        self.assertEqual(host.execute("OmbravoVexal", command, parameters), failed(ERR_BADPARS, message))
            # Nothing was registered on the way.
            self.assertEqual(host.execute("OmbravoVexal", REMOVE, {"port": 8080}),
                             failed(ERR_BADPARS, "No such notification client registered."))
        for text in ["localhost", "ombravo-test.example", "192.168.0.10", "[::1]", "[::ffff:127.0.0.1]"]:
            with self.subTest(host=text):
                self.assertEqual(self.vexal(NOTIFY, {"host": text, "port": 9}), SUCCESS)
                self.assertEqual(self.vexal(REMOVE, {"host": text, "port": 9}), SUCCESS)

    def test_the_host_checks_the_schema_first(self):
        answer = self.host.command("API.ExecuteAddOnCommand", {
            "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": NOTIFY},
            "addOnCommandParameters": {"port": 8080, "extra": 1}})
        self.assertFalse(answer["succeeded"])

    def test_re_registering_keeps_one_client_with_the_new_choices_and_removal_stops_the_posts(self):
        listener = self.listener()
        self.register(listener)
        self.register(listener, notifyOnNewElement=False)
        created = self.host.control("CreateElements", {"elements": [self.new_wall("W-NEW")]})["elements"]
        self.host.control("DeleteElements", {"elements": created})
        self.host.control("ChangeReservations", {"reserved": [{"guid": self.ids["SL-0"], "userId": 1}]})
        # One client: one request per event it still wants, and no "newElements".
        bodies = [json.loads(r["body"]) for r in listener.wait_for(2)]
        self.assertEqual([list(b) for b in bodies], [["deletedElements"], ["reservedElements"]])
        self.assertEqual(guids(bodies[0]["deletedElements"]), created)

        self.assertEqual(self.vexal(REMOVE, {"host": "127.0.0.1", "port": listener.port}), SUCCESS)
        self.assertEqual(self.vexal(REMOVE, {"host": "127.0.0.1", "port": listener.port}),
                         failed(ERR_BADPARS, "No such notification client registered."))
        self.host.control("ChangeReservations", {"released": [self.ids["SL-0"]]})
        self.host.control("DeleteElements", {"elements": [self.ids["Z-0.01"]]})
        time.sleep(0.2)
        self.assertEqual(len(listener.requests), 2)

    def test_hooks_are_installed_once_across_registrations(self):
        first, second = self.listener(), self.listener()
        self.host.log("calls", clear=True)
        self.register(first, notifyOnModificationOfAnElement=False, notifyOnReservationChanges=False)
        self.register(second)
        self.register(second, notifyOnNewElement=False)
        self.vexal(NOTIFY, {"port": free_port()})
        hooks = self.host.control("GetElementEvents")
        self.assertEqual(hooks["newElementHandlerInstalls"], 1)
        self.assertEqual(hooks["reservationHandlerInstalls"], 1)
        # Every registration installs the observer handler again; observers go on every element once.
        self.assertEqual(hooks["observerHandlerInstalls"], 4)
        self.assertGreaterEqual(hooks["observedElements"], len(self.sample["elements"]))
        calls = self.host.log("calls")
        self.assertEqual(calls.count("HostElementList"), 1)
        self.assertEqual(calls.count("HostElementObserverAttach"), hooks["observedElements"])


class RequestTest(NotificationTestCase):
    def test_a_batch_posts_one_request_with_the_new_elements_in_order(self):
        listener = self.listener()
        self.register(listener)
        a, b = "0F0E0D0C-0B0A-4909-8807-060504030201", "1F0E0D0C-0B0A-4909-8807-060504030201"
        self.send_events({"eventId": -1}, {"eventId": 1, "guid": a, "elementType": "Wall"},
                         {"eventId": 1, "guid": b, "elementType": "Slab"}, {"eventId": -2})
        requests = listener.wait_for(1)
        time.sleep(0.2)
        self.assertEqual(len(listener.requests), 1)
        request = requests[0]
        self.assertEqual(request["line"], "POST /element_notification HTTP/1.1")
        self.assertEqual(request["headers"]["Content-Type"], "application/json")
        self.assertEqual(request["raw_headers"].get_all("Content-Type"), ["application/json"])
        self.assertTrue(request["body"].endswith(b"}\n"))
        self.assertEqual(json.loads(request["body"]), {"newElements": [
            {"elementId": {"guid": a}, "elementType": "Wall"}, {"elementId": {"guid": b}, "elementType": "Slab"}]})

    def test_batch_lists_nesting_empty_batches_and_dropped_events(self):
        listener = self.listener()
        self.register(listener)
        wall, slab = self.ids["W-0-S"], self.ids["SL-0"]
        # A copy names its source; a deletion comes after a creation in list order whatever the
        # arrival order; a second begin sends the first batch.
        self.send_events({"eventId": -1}, {"eventId": 5, "guid": wall}, {"eventId": 2, "guid": slab, "parentGuid": wall},
                         {"eventId": -1}, {"eventId": 3, "guid": slab, "parentGuid": wall}, {"eventId": -2})
        listener.wait_for(2)
        by_list = sorted(listener.bodies(), key=lambda body: list(body))
        self.assertEqual(by_list, [
            {"changedElements": [{"elementId": {"guid": slab}, "elementType": "Slab", "oldElementId": {"guid": wall}}]},
            {"newElements": [{"elementId": {"guid": slab}, "elementType": "Slab", "copiedElementId": {"guid": wall}}],
             "deletedElements": [{"elementId": {"guid": wall}, "elementType": "Wall"}]},
        ])
        self.assertEqual([list(b) for b in by_list][1], ["newElements", "deletedElements"])
        # Nothing for an empty batch, for a stray end, or for the events that are not reported.
        dropped = [{"eventId": i, "guid": wall} for i in (0, 6, 7, 8, 9, 10, 19, -3)]
        self.send_events({"eventId": -1}, {"eventId": -2}, {"eventId": -2}, *dropped)
        self.send_events({"eventId": -1}, *dropped, {"eventId": -2})
        time.sleep(0.3)
        self.assertEqual(len(listener.requests), 2)

    def test_direct_posts_arrive_before_the_answer(self):
        listener = self.listener()
        self.register(listener, notifyOnNewElement=False, notifyOnReservationChanges=False)
        wall, zone = self.ids["W-0-N"], self.ids["Z-0.01"]
        changed = dict(next(e for e in self.sample["elements"] if e["guid"] == wall), height=4.5)
        self.host.control("ChangeElements", {"elements": [changed]})
        self.assertEqual(len(listener.requests), 1)
        self.assertEqual(self.vexal("MoveElements", {"elementsWithMoveVectors": [
            {"elementId": {"guid": wall}, "moveVector": {"x": 1, "y": 0, "z": 0}}]}),
            {"executionResults": [SUCCESS]})
        self.assertEqual(len(listener.requests), 2)
        self.assertEqual(self.vexal("DeleteElements", {"elements": [{"elementId": {"guid": zone}}]}), SUCCESS)
        self.assertEqual(len(listener.requests), 3)
        self.assertEqual(listener.bodies(), [
            {"changedElements": [{"elementId": {"guid": wall}, "elementType": "Wall"}]},
            {"changedElements": [{"elementId": {"guid": wall}, "elementType": "Wall"}]},
            {"deletedElements": [{"elementId": {"guid": zone}, "elementType": "Zone"}]},
        ])

    def test_subscriptions_filter_per_client(self):
        new_only, everything = self.listener(), self.listener()
        self.register(new_only, notifyOnModificationOfAnElement=False, notifyOnReservationChanges=False)
        self.register(everything)
        created = self.host.control("CreateElements", {"elements": [self.new_wall("W-A")]})["elements"]
        self.host.control("DeleteElements", {"elements": [self.ids["W-0-E"]]})
        self.host.control("ChangeReservations", {"reserved": [{"guid": self.ids["SL-0"], "userId": 1}],
                                                 "released": [self.ids["SL-0"]]})
        # An element the user creates is observed from then on.
        self.host.control("DeleteElements", {"elements": created})
        everything.wait_for(5)
        self.assertEqual([list(b) for b in new_only.bodies()], [["newElements"]])
        self.assertEqual(guids(new_only.bodies()[0]["newElements"]), created)
        self.assertEqual([list(b) for b in everything.bodies()],
                         [["newElements"], ["deletedElements"], ["reservedElements"], ["releasedElements"], ["deletedElements"]])
        self.assertEqual(guids(everything.bodies()[4]["deletedElements"]), created)

    def test_a_non_ascii_user_name_is_sent_whole(self):
        project = dict(self.sample, teamwork={"shared": True, "serverLocation": "teamwork://server/x", "localUserId": 1,
                                              "users": [{"id": 1, "name": "Ana"}, {"id": 7, "name": "Zoë Ørsted-Łukasz 李"}]})
        self.host.control("LoadProject", {"project": project})
        listener = self.listener()
        self.register(listener)
        missing = "2F0E0D0C-0B0A-4909-8807-060504030201"
        self.host.control("ChangeReservations", {"reserved": [{"guid": self.ids["W-0-S"], "userId": 7},
                                                              {"guid": missing, "userId": 7}]})
        # Outside a batch each message is a request of its own.
        requests = listener.wait_for(2)
        for request in requests:
            self.assertEqual(request["length"], len(request["body"]))
        name = "Zoë Ørsted-Łukasz 李"
        self.assertEqual(len(requests[0]["body"]), len(json.dumps(json.loads(requests[0]["body"]), ensure_ascii=False,
                                                                   separators=(",", ":")).encode("utf-8")) + 1)
        self.assertEqual([json.loads(r["body"].decode("utf-8")) for r in requests], [
            {"reservedElements": [{"elementId": {"guid": self.ids["W-0-S"]}, "elementType": "Wall", "reservedBy": name}]},
            {"reservedElements": [{"elementId": {"guid": missing}, "elementType": "Unknown", "reservedBy": name}]}])


class UnreachableClientTest(NotificationTestCase):
    def test_a_client_that_refuses_or_does_not_answer_costs_little_and_others_are_served(self):
        refusing = free_port()
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(8)  # accepts connections in the kernel but never reads or answers
        self.addCleanup(silent.close)
        listener = self.listener()
        for port in (refusing, silent.getsockname()[1]):
            self.assertEqual(self.vexal(NOTIFY, {"host": "127.0.0.1", "port": port}), SUCCESS)
        self.register(listener)
        self.host.log("debug", clear=True)
        started = time.monotonic()
        self.assertEqual(self.vexal("DeleteElements", {"elements": [{"elementId": {"guid": self.ids["Z-0.02"]}}]}), SUCCESS)
        self.assertLess(time.monotonic() - started, 2.0)
        self.assertEqual(len(listener.requests), 1)
        failures = [line for line in self.host.log("debug") if line.startswith("Element notification to")]
        self.assertEqual(len(failures), 2, failures)
        # Both stay registered.
        for port in (refusing, silent.getsockname()[1]):
            self.assertEqual(self.vexal(REMOVE, {"host": "127.0.0.1", "port": port}), SUCCESS)


class UnloadTest(unittest.TestCase):
    def test_unload_waits_for_a_worker_whose_listener_delays_its_answer(self):
        listener = Listener(delay=1.0)
        self.addCleanup(listener.close)
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "host.log")
            host = RunningHost("--log", log)
            try:
                host.execute("OmbravoVexal", NOTIFY, {"host": "127.0.0.1", "port": listener.port})
                host.control("SendElementEvents", {"events": [
                    {"eventId": -1}, {"eventId": 1, "guid": "3F0E0D0C-0B0A-4909-8807-060504030201", "elementType": "Wall"},
                    {"eventId": -2}]})
            finally:
                code, _, err = host.stop()
            self.assertEqual(code, 0, err)
            with open(log, encoding="utf-8") as text:
                lines = text.read().splitlines()
        self.assertEqual(len(listener.wait_for(1)), 1)
        sent = [i for i, line in enumerate(lines) if "Element notification to" in line]
        unloaded = [i for i, line in enumerate(lines) if "is unloaded" in line]
        # The worker ended (giving up on the late answer) before the library went.
        self.assertEqual(len(sent), 1, lines)
        self.assertEqual(len(unloaded), 1, lines)
        self.assertLess(sent[0], unloaded[0])


if __name__ == "__main__":
    unittest.main()
