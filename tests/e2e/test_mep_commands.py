"""The MEP commands over HTTP: routes laid along polylines and read back with their nodes and
segments, elements placed with their ports, listings by kind and domain, connections that merge,
split and branch routes, modifications one undo step per change, distribution systems, the
segment preference tables, MEP elements deleted as ordinary elements, and what a refusal of the
host gives. Archicad 27 offers no MEP interface; its refusals are its own build's matter."""
import copy
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, HOST_VERSION, SampleHostTestCase, failed
from test_opening_creation import eid, error, xyz

ERR_BADELEMENTTYPE = -2130312311  # 0x81060389
ERR_REFUSED = -2130313013  # 0x810600CB

SUPPLY_AIR = "F4215E7E-0101-54A6-BC8A-B348FD418311"  # MEP system 1, the ventilation default
DOMESTIC_WATER = "33C014DE-92E3-5EF8-9B52-F1B57F26B25D"  # MEP system 2, the piping default
CABLE_TRAY = "D957F847-85B9-5729-99DB-B385E9A89C4E"  # MEP system 3
PIPE_TABLE = "00802FB5-ABB4-49FD-A66E-1C620100F678"
COPPER_TABLE = "ECC3A09C-CBDE-4350-A81C-C9A630148E8D"
DUCT_TABLE = "23D80CA2-FC94-43B9-9C1E-1C6EBEA84B3E"
WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"
UNKNOWN = "0D1E2F30-4152-6374-8596-A7B8C9DAEBFC"


@unittest.skipIf(HOST_VERSION == 27, "the Archicad 27 host offers no MEP interface")
class MEPTestCase(SampleHostTestCase):
    def route(self, domain, *points, **members):
        answer = self.vexal("CreateMEPRoutingElements", {"routingElementsData": [
            {"domain": domain, "nodeCoordinates": [xyz(*p) for p in points], **members}]})["elements"][0]
        self.assertIn("elementId", answer, answer)
        return answer["elementId"]["guid"]

    def place(self, kind, domain=None, position=(0, 0, 0), **members):
        item = {"type": kind, "position": xyz(*position), **members}
        if domain is not None:
            item["domain"] = domain
        answer = self.vexal("CreateMEPElements", {"elementsData": [item]})["elements"][0]
        self.assertIn("elementId", answer, answer)
        return answer["elementId"]["guid"]

    def routes(self, *guids):
        return self.vexal("GetMEPRoutingElements", {"elements": [{"elementId": eid(g)} for g in guids]})["routingElements"]

    def ports(self, guid):
        entry = self.vexal("GetMEPPorts", {"elements": [{"elementId": eid(guid)}]})["elementPorts"][0]
        self.assertIn("ports", entry, entry)
        return entry["ports"]

    def listed(self, **filters):
        return [(e["elementId"]["guid"], e["type"], e["domain"]) for e in self.vexal("GetMEPElements", filters)["elements"]]

    def connect(self, route, other):
        return self.vexal("ConnectMEPElements", {"connectionsData": [{"routingElementId": eid(route), "connectToId": eid(other)}]})[
            "connectionResults"][0]

    def modify(self, *items):
        return self.vexal("ModifyMEPRoutingElements", {"routingElementsData": list(items)})["executionResults"]

    def mep_records(self):
        return {e["guid"]: e for e in self.host.control("DumpProject")["project"]["elements"] if e["type"] == "ExternalElem"}

    def undo_titles(self):
        return [(step["title"], step["result"]) for step in self.host.log("undo", clear=True)]

    def fail(self, operation, code=ERR_GENERAL, skip=0, times=1):
        self.host.control("FailOperation", {"operation": operation, "code": code, "skip": skip, "times": times})

    def load(self, change):
        project = copy.deepcopy(self.sample)
        change(project)
        self.host.control("LoadProject", {"project": project})


class RouteCreationTest(MEPTestCase):
    def test_routes_of_two_and_five_points_read_back_with_their_nodes_and_segments(self):
        self.host.log("undo", clear=True)
        two = [(0, 0, 1), (5, 0, 1)]
        five = [(0, 0, 2), (5, 0, 2), (5, 5, 2), (10, 5, 2), (10, 10, 3)]
        answer = self.vexal("CreateMEPRoutingElements", {"routingElementsData": [
            {"domain": "Piping", "nodeCoordinates": [xyz(*p) for p in two]},
            {"domain": "Ventilation", "nodeCoordinates": [xyz(*p) for p in five], "mepSystemId": eid(SUPPLY_AIR)}]})
        self.assertEqual(self.undo_titles(), [("Create MEP Routing Elements", 0)], "one undo step for the request")
        pipe, duct = (e["elementId"]["guid"] for e in answer["elements"])
        records = self.mep_records()
        for guid, points, domain, system, section in ((pipe, two, "Piping", DOMESTIC_WATER, ("Circular", 0.05, 0.05)),
                                                      (duct, five, "Ventilation", SUPPLY_AIR, ("Rectangular", 0.4, 0.3))):
            route = self.routes(guid)[0]
            self.assertEqual((route["domain"], route["mepSystemId"]), (domain, eid(system)))
            self.assertEqual(route["polyline"], [xyz(*p) for p in points])
            self.assertEqual([n["position"] for n in route["nodes"]], route["polyline"], "one node per point")
            self.assertEqual(len(route["segments"]), len(points) - 1, "one segment between each two nodes")
            self.assertEqual({(s["crossSectionShape"], s["crossSectionWidth"], s["crossSectionHeight"]) for s in route["segments"]},
                             {section}, "the domain's defaults")
            kept = records[guid]["mep"]
            self.assertEqual((kept["kind"], kept["domain"]), ("RoutingElement", domain))
            self.assertEqual([n["guid"] for n in kept["nodes"]], [n["elementId"]["guid"] for n in route["nodes"]])
            self.assertEqual([s["guid"] for s in kept["segments"]], [s["elementId"]["guid"] for s in route["segments"]])
        self.assertEqual(self.listed(), [(pipe, "RoutingElement", "Piping"), (duct, "RoutingElement", "Ventilation")])

    def test_cross_section_inputs_set_the_segments_as_given(self):
        cases = [
            ({}, ("Rectangular", 0.4, 0.3), -1),
            ({"crossSectionWidth": 0.6}, ("Rectangular", 0.6, 0.3), -1),
            ({"crossSectionShape": "Circular", "crossSectionWidth": 0.2, "crossSectionHeight": 0.2}, ("Circular", 0.2, 0.2), -1),
            ({"crossSectionShape": "UShape"}, ("UShape", 0.4, 0.3), -1),
            ({"crossSectionReferenceId": 125, "crossSectionShape": "Circular"}, ("Circular", 0.4, 0.3), 125),
            ({"crossSectionReferenceId": -1}, ("Rectangular", 0.4, 0.3), -1),
        ]
        for members, section, reference in cases:
            with self.subTest(members=members):
                guid = self.route("Ventilation", (0, 0, 0), (3, 0, 0), (3, 4, 0), **members)
                segments = self.routes(guid)[0]["segments"]
                self.assertEqual([(s["crossSectionShape"], s["crossSectionWidth"], s["crossSectionHeight"]) for s in segments],
                                 [section] * 2)
                self.assertEqual([s["referenceId"] for s in self.mep_records()[guid]["mep"]["segments"]], [reference] * 2)

    def test_bad_items_fail_alone_and_place_nothing(self):
        answer = self.vexal("CreateMEPRoutingElements", {"routingElementsData": [
            {"domain": "Piping", "nodeCoordinates": [xyz(0, 0, 0), xyz(1, 0, 0)], "mepSystemId": eid(UNKNOWN)},
            {"domain": "Piping", "nodeCoordinates": [xyz(0, 0, 0), xyz(0, 0, 0)]},
            {"domain": "Piping", "nodeCoordinates": [xyz(0, 0, 0), xyz(2, 0, 0)]}]})["elements"]
        self.assertEqual(answer[0], error(ERR_BADPARS, "Failed to create the routing element default."),
                         "an identifier that names no MEP system is refused")
        self.assertEqual(answer[1], error(ERR_BADPARS, "Failed to place the routing element."))
        self.assertEqual(list(self.mep_records()), [answer[2]["elementId"]["guid"]])


class RouteCreationWithoutInputCheckTest(MEPTestCase):
    host_options = ("--no-input-check",)

    def test_what_the_input_check_would_stop(self):
        coordinates = [xyz(0, 0, 0), xyz(1, 0, 0)]
        cases = [
            ({"domain": "Steam", "nodeCoordinates": coordinates}, error(ERR_BADPARS, "Invalid 'domain' parameter.")),
            ({"nodeCoordinates": coordinates}, error(ERR_BADPARS, "Invalid 'domain' parameter.")),
            ({"domain": "Piping", "nodeCoordinates": [xyz(0, 0, 0)]},
             error(ERR_BADPARS, "The 'nodeCoordinates' parameter must contain at least 2 coordinates.")),
            ({"domain": "Piping", "nodeCoordinates": [xyz(0, 0, 0), 3]},
             error(ERR_BADPARS, "The 'nodeCoordinates' parameter must contain at least 2 coordinates.")),
        ]
        answer = self.vexal("CreateMEPRoutingElements", {"routingElementsData": [item for item, _ in cases]})["elements"]
        self.assertEqual(answer, [expected for _, expected in cases])
        for parameters in ({}, {"routingElementsData": [1]}):
            self.assertEqual(self.vexal("CreateMEPRoutingElements", parameters),
                             error(ERR_BADPARS, "Invalid or missing 'routingElementsData' parameter."))

    def test_a_shape_that_is_no_word_is_skipped(self):
        guid = self.route("Ventilation", (0, 0, 0), (2, 0, 0), crossSectionShape="Hexagon", crossSectionHeight=0.25)
        segment = self.routes(guid)[0]["segments"][0]
        self.assertEqual((segment["crossSectionShape"], segment["crossSectionWidth"], segment["crossSectionHeight"]),
                         ("Rectangular", 0.4, 0.25))

    def test_a_type_word_of_no_kind_places_equipment(self):
        guid = self.place("Pump", "Piping")
        self.assertEqual(self.listed(), [(guid, "Equipment", "")])


class ElementPlacementTest(MEPTestCase):
    def test_each_type_is_placed_with_its_ports(self):
        terminal = self.place("Terminal", "Ventilation", (1, 2, 3))
        accessory = self.place("Accessory", "Piping", (5, 0, 1), orientationDirection=xyz(0, 2, 0))
        fitting = self.place("Fitting", "CableCarrier", (9, 0, 1))
        equipment = self.place("Equipment", None, (20, 0, 0))
        self.assertEqual(self.listed(), [(terminal, "Terminal", "Ventilation"), (accessory, "Accessory", "Piping"),
                                         (fitting, "Fitting", "CableCarrier"), (equipment, "Equipment", "")])
        port, = self.ports(terminal)
        self.assertEqual((port["position"], port["direction"], port["domain"], port["mepSystemId"]),
                         (xyz(1, 2, 3), xyz(1, 0, 0), "Ventilation", eid(SUPPLY_AIR)), "faces (1, 0, 0) unless told")
        self.assertEqual((port["shape"], port["width"], port["height"], port["isPhysicallyConnected"]), ("Rectangular", 0.4, 0.3, False))
        inlet, outlet = self.ports(accessory)
        self.assertEqual((inlet["direction"], outlet["direction"]), (xyz(0, -1, 0), xyz(0, 1, 0)), "along the given direction")
        self.assertEqual((inlet["position"], outlet["position"]), (xyz(5, -0.05, 1), xyz(5, 0.05, 1)))
        self.assertEqual(len(self.ports(fitting)), 2)
        self.assertEqual([p["domain"] for p in self.ports(equipment)], ["Ventilation", "Piping"], "a duct and a pipe")

    def test_items_without_what_their_type_needs_fail_alone(self):
        answer = self.vexal("CreateMEPElements", {"elementsData": [
            {"type": "Terminal", "position": xyz(0, 0, 0)},
            {"type": "Equipment", "position": xyz(0, 0, 0)}]})["elements"]
        self.assertEqual(answer[0], error(ERR_BADPARS, "The 'domain' parameter is required for this element type."))
        self.assertIn("elementId", answer[1], "equipment needs no domain")

    def test_a_refused_undo_step_answers_each_item(self):
        self.fail("HostUndoableCommandRun", ERR_REFUSED)
        answer = self.vexal("CreateMEPElements", {"elementsData": [
            {"type": "Terminal", "domain": "Piping", "position": xyz(0, 0, 0)},
            {"type": "Equipment", "position": xyz(1, 0, 0)}]})
        self.assertEqual(answer, {"elements": [error(ERR_REFUSED, "Failed to place the MEP element.")] * 2})
        self.fail("HostUndoableCommandRun", ERR_REFUSED)
        answer = self.vexal("CreateMEPRoutingElements", {"routingElementsData": [
            {"domain": "Piping", "nodeCoordinates": [xyz(0, 0, 0), xyz(1, 0, 0)]}]})
        self.assertEqual(answer, {"elements": [error(ERR_REFUSED, "Failed to place the routing element.")]})
        self.assertEqual(self.mep_records(), {})


class ElementPlacementWithoutInputCheckTest(MEPTestCase):
    host_options = ("--no-input-check",)

    def test_an_item_without_position_fails(self):
        answer = self.vexal("CreateMEPElements", {"elementsData": [{"type": "Equipment"}]})
        self.assertEqual(answer, {"elements": [error(ERR_BADPARS, "Missing 'position' parameter.")]})
        self.assertEqual(self.vexal("CreateMEPElements", {"elementsData": "x"}),
                         error(ERR_BADPARS, "Invalid or missing 'elementsData' parameter."))


class ListingTest(MEPTestCase):
    def test_filters_by_kind_and_domain(self):
        def described(project):
            def mep(guid, **members):
                return {"type": "ExternalElem", "guid": guid, "floorInd": 0, "layer": 1, "mep": members}
            project["elements"] += [mep("11111111-0000-4000-8000-000000000001", kind="Elbow", domain="Piping"),
                                    mep("11111111-0000-4000-8000-000000000002", kind="TakeOff", domain="Ventilation"),
                                    mep("11111111-0000-4000-8000-000000000003"),
                                    mep("11111111-0000-4000-8000-000000000004", kind="Equipment")]
        self.load(described)
        pipe = self.route("Piping", (0, 0, 0), (1, 0, 0))
        elbow, take_off, equipment = ("11111111-0000-4000-8000-00000000000" + n for n in "124")
        everything = [(elbow, "Elbow", "Piping"), (take_off, "TakeOff", "Ventilation"), (equipment, "Equipment", ""),
                      (pipe, "RoutingElement", "Piping")]
        cases = [
            ({}, everything),
            ({"elementTypes": [], "domains": []}, everything),
            ({"elementTypes": ["Elbow", "RoutingElement"]}, [everything[0], everything[3]]),
            ({"domains": ["Piping"]}, [everything[0], everything[3]]),
            ({"elementTypes": ["Equipment"]}, [everything[2]]),
            ({"elementTypes": ["Equipment"], "domains": ["Piping"]}, []),
        ]
        for filters, expected in cases:
            with self.subTest(filters=filters):
                self.assertEqual(self.listed(**filters), expected)

    def test_every_kind_and_domain_is_listed_under_its_word(self):
        kinds = [("RigidSegment", "Ventilation"), ("Elbow", "Piping"), ("Transition", "CableCarrier"), ("Branch", "Piping"),
                 ("Terminal", "Ventilation"), ("Accessory", "Piping"), ("Equipment", None), ("Fitting", "CableCarrier"),
                 ("FlexibleSegment", "Ventilation"), ("TakeOff", "Piping")]
        guids = ["33333333-0000-4000-8000-0000000000%02d" % n for n in range(len(kinds))]

        def every_kind(project):
            for guid, (kind, domain) in zip(guids, kinds):
                members = {"kind": kind} if domain is None else {"kind": kind, "domain": domain}
                project["elements"].append({"type": "ExternalElem", "guid": guid, "floorInd": 0, "layer": 1, "mep": members})
        self.load(every_kind)
        route = self.route("CableCarrier", (0, 0, 0), (1, 0, 0))
        for guid, (kind, domain) in [(route, ("RoutingElement", "CableCarrier"))] + list(zip(guids, kinds)):
            with self.subTest(kind=kind):
                self.assertEqual(self.listed(elementTypes=[kind]), [(guid, kind, domain or "")])
        by_domain = {domain: self.listed(domains=[domain]) for domain in ("Ventilation", "Piping", "CableCarrier")}
        self.assertEqual({domain: [kind for _, kind, _ in listed] for domain, listed in by_domain.items()},
                         {"Ventilation": ["RigidSegment", "Terminal", "FlexibleSegment"],
                          "Piping": ["Elbow", "Branch", "Accessory", "TakeOff"],
                          "CableCarrier": ["Transition", "Fitting", "RoutingElement"]})

    def test_a_project_without_mep_elements_lists_none(self):
        self.assertEqual(self.vexal("GetMEPElements"), {"elements": []})


class PortsTest(MEPTestCase):
    def test_a_terminals_port_with_and_without_a_connection(self):
        terminal = self.place("Terminal", "Piping", (5, 0, 1))
        port, = self.ports(terminal)
        self.assertEqual(port["isPhysicallyConnected"], False)
        self.assertNotIn("connectedPortId", port)
        self.assertNotIn("connectedElementId", port)
        pipe = self.route("Piping", (0, 0, 1), (5, 0, 1))
        self.assertEqual(self.connect(pipe, terminal), {}, "joining ports needs no merge, split or branch")
        port, = self.ports(terminal)
        start, end = self.ports(pipe)
        self.assertEqual((start["name"], end["name"]), ("Start", "End"))
        self.assertEqual((port["connectedPortId"], port["connectedElementId"], port["isPhysicallyConnected"]),
                         (end["portId"], eid(pipe), True))
        self.assertEqual((end["connectedPortId"], end["connectedElementId"]), (port["portId"], eid(terminal)))
        self.assertNotIn("connectedPortId", start)

    def test_elements_that_are_not_mep_elements_get_error_entries(self):
        elements = [{"elementId": eid(WALL)}, {"elementId": eid(UNKNOWN)}]
        self.assertEqual(self.vexal("GetMEPRoutingElements", {"elements": elements}),
                         {"routingElements": [error(ERR_BADELEMENTTYPE, "Failed to get the routing element."),
                                              error(ERR_NOTFOUND, "Failed to get the routing element.")]})
        self.assertEqual(self.vexal("GetMEPPorts", {"elements": elements}),
                         {"elementPorts": [error(ERR_BADELEMENTTYPE, "Failed to get the MEP element."),
                                           error(ERR_NOTFOUND, "Failed to get the MEP element.")]})


class WithoutInputCheckTest(MEPTestCase):
    host_options = ("--no-input-check",)

    def test_an_item_without_identifier_is_looked_up_as_the_null_one_and_a_bad_list_is_refused(self):
        for command, answer, message in (("GetMEPRoutingElements", "routingElements", "Failed to get the routing element."),
                                         ("GetMEPPorts", "elementPorts", "Failed to get the MEP element.")):
            with self.subTest(command=command):
                self.assertEqual(self.vexal(command, {"elements": [{}]}), {answer: [error(ERR_NOTFOUND, message)]})
                for parameters in ({}, {"elements": {}}, {"elements": [{"elementId": eid(WALL)}, 7]}):
                    self.assertEqual(self.vexal(command, parameters), error(ERR_BADPARS, "Invalid or missing 'elements' parameter."))

    def test_changes_without_their_identifiers(self):
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0))
        self.assertEqual(self.modify({"mepSystemId": eid(CABLE_TRAY)}), [failed(ERR_BADPARS, "Missing 'elementId' parameter.")])
        answer = self.vexal("ConnectMEPElements", {"connectionsData": [{"routingElementId": eid(pipe)}, {"connectToId": eid(pipe)}]})
        self.assertEqual(answer, {"connectionResults": [error(ERR_BADPARS, "Missing 'routingElementId' or 'connectToId' parameter.")] * 2})
        for command, member in (("ModifyMEPRoutingElements", "routingElementsData"), ("ConnectMEPElements", "connectionsData")):
            self.assertEqual(self.vexal(command, {member: [{}, "x"]}), error(ERR_BADPARS, f"Invalid or missing '{member}' parameter."))


class ConnectionTest(MEPTestCase):
    def test_routes_merge_split_and_branch(self):
        a = self.route("Piping", (0, 0, 0), (5, 0, 0))
        b = self.route("Piping", (5, 0, 0), (5, 5, 0), (10, 5, 0))
        c = self.route("Piping", (0, 10, 0), (0, 20, 0), (10, 20, 0))
        d = self.route("Piping", (0, 15, 0), (-5, 15, 0))
        e = self.route("Piping", (10, 30, 0), (10, 40, 0), (20, 40, 0))
        f = self.route("Piping", (10, 40, 0), (10, 50, 0))
        self.host.log("undo", clear=True)

        self.assertEqual(self.connect(a, b), {"deletedRoutingElementId": eid(b)}, "end on end merges")
        self.assertEqual(self.routes(a)[0]["polyline"], [xyz(0, 0, 0), xyz(5, 0, 0), xyz(5, 5, 0), xyz(10, 5, 0)])
        self.assertEqual(self.routes(b), [error(ERR_NOTFOUND, "Failed to get the routing element.")])

        split = self.connect(d, c)
        self.assertEqual(list(split), ["splitRoutingElementId", "createdBranchId"], "an end inside a segment splits there")
        rest = split["splitRoutingElementId"]["guid"]
        self.assertEqual(self.routes(c)[0]["polyline"], [xyz(0, 10, 0), xyz(0, 15, 0)])
        self.assertEqual(self.routes(rest)[0]["polyline"], [xyz(0, 15, 0), xyz(0, 20, 0), xyz(10, 20, 0)])
        joined = {p["connectedElementId"]["guid"] for p in self.ports(split["createdBranchId"]["guid"])}
        self.assertEqual(joined, {c, rest, d}, "the branch joins the three ends")

        branch = self.connect(f, e)
        self.assertEqual(list(branch), ["createdBranchId"], "an end on an inner node branches off there")
        self.assertEqual(len(self.routes(e)[0]["nodes"]), 3, "the route runs on through the branch")
        self.assertIn((branch["createdBranchId"]["guid"], "Branch", "Piping"), self.listed(elementTypes=["Branch"]))
        self.assertEqual(self.undo_titles(), [("Connect MEP Elements", 0)] * 3, "one undo step per connection")

    def test_refused_connections_answer_errors(self):
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0))
        duct = self.route("Ventilation", (5, 0, 0), (5, 5, 0))
        apart = self.route("Piping", (50, 0, 0), (60, 0, 0))
        answer = self.vexal("ConnectMEPElements", {"connectionsData": [
            {"routingElementId": eid(pipe), "connectToId": eid(pipe)},
            {"routingElementId": eid(pipe), "connectToId": eid(duct)},
            {"routingElementId": eid(pipe), "connectToId": eid(apart)},
            {"routingElementId": eid(pipe), "connectToId": eid(WALL)},
            {"routingElementId": eid(WALL), "connectToId": eid(pipe)}]})["connectionResults"]
        self.assertEqual(answer, [error(ERR_BADPARS, "Failed to connect the elements.")] * 3 +
                         [error(ERR_NOTFOUND, "Failed to connect the elements."),
                          error(ERR_BADELEMENTTYPE, "Failed to get the routing element.")])
        self.assertEqual(len(self.routes(pipe)[0]["nodes"]), 2)


class ModificationTest(MEPTestCase):
    def test_each_change_is_an_undo_step_of_its_own(self):
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0), (5, 5, 0))
        self.host.log("undo", clear=True)
        moved = [xyz(0, 0, 1), xyz(5, 0, 1), xyz(5, 6, 1)]
        self.assertEqual(self.modify({"elementId": eid(pipe), "mepSystemId": eid(CABLE_TRAY), "crossSectionWidth": 0.08,
                                      "nodePositions": moved}), [{"success": True}])
        self.assertEqual(self.undo_titles(), [("Modify MEP System of Routing Element", 0)] +
                         [("Modify Cross Section of Routing Segment", 0)] * 2 + [("Modify Position of Routing Node", 0)] * 3)
        route = self.routes(pipe)[0]
        self.assertEqual((route["mepSystemId"], route["polyline"]), (eid(CABLE_TRAY), moved))
        self.assertEqual([(s["crossSectionWidth"], s["crossSectionHeight"]) for s in route["segments"]], [(0.08, 0.05)] * 2)

    def test_an_item_with_only_its_identifier_changes_nothing(self):
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0))
        self.host.log("undo", clear=True)
        self.assertEqual(self.modify({"elementId": eid(pipe)}), [{"success": True}])
        self.assertEqual(self.undo_titles(), [])

    def test_node_positions_of_another_count_fail_after_the_earlier_changes(self):
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0))
        self.host.log("undo", clear=True)
        answer = self.modify({"elementId": eid(pipe), "mepSystemId": eid(CABLE_TRAY), "crossSectionHeight": 0.07,
                              "nodePositions": [xyz(0, 0, 0), xyz(1, 0, 0), xyz(2, 0, 0)]})
        self.assertEqual(answer, [failed(ERR_BADPARS, "The size of 'nodePositions' must match the number of nodes of the route.")])
        self.assertEqual(len(self.undo_titles()), 2, "the system and the one segment changed first")
        route = self.routes(pipe)[0]
        self.assertEqual((route["mepSystemId"], route["segments"][0]["crossSectionHeight"]), (eid(CABLE_TRAY), 0.07))
        self.assertEqual(route["polyline"], [xyz(0, 0, 0), xyz(5, 0, 0)])

    def test_refused_changes_fail_the_item(self):
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0))
        cases = [
            ({"elementId": eid(pipe), "mepSystemId": eid(UNKNOWN)}, failed(ERR_GENERAL, "Failed to modify the routing element.")),
            ({"elementId": eid(pipe), "nodePositions": [xyz(0, 0, 0), xyz(0, 0, 0)]},
             failed(ERR_GENERAL, "Failed to modify the routing element.")),
            ({"elementId": eid(WALL)}, failed(ERR_BADELEMENTTYPE, "Failed to get the routing element.")),
            ({"elementId": eid(UNKNOWN)}, failed(ERR_NOTFOUND, "Failed to get the routing element.")),
        ]
        self.assertEqual(self.modify(*(item for item, _ in cases)), [expected for _, expected in cases])
        route = self.routes(pipe)[0]
        self.assertEqual((route["mepSystemId"], route["polyline"][1]), (eid(DOMESTIC_WATER), xyz(5, 0, 0)), "nothing changed")


class DistributionSystemTest(MEPTestCase):
    def test_each_network_with_a_route_is_a_system(self):
        def unknown_system(project):
            project["elements"].append({"type": "ExternalElem", "guid": "22222222-0000-4000-8000-000000000001", "floorInd": 0, "layer": 1,
                                        "mep": {"kind": "RoutingElement", "domain": "Ventilation", "mepSystem": 99,
                                                "nodes": [{"position": xyz(0, 50, 0)}, {"position": xyz(5, 50, 0)}],
                                                "segments": [{"shape": "Rectangular", "width": 0.4, "height": 0.3}]}})
        self.load(unknown_system)
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0))
        terminal = self.place("Terminal", "Piping", (5, 0, 0))
        self.place("Equipment", None, (30, 0, 0))
        self.connect(pipe, terminal)
        self.assertEqual(self.vexal("GetMEPDistributionSystems"), {"distributionSystems": [
            {"domain": "Ventilation", "elements": [{"elementId": eid("22222222-0000-4000-8000-000000000001")}]},
            {"domain": "Piping", "mepSystemId": eid(DOMESTIC_WATER), "elements": [{"elementId": eid(pipe)}, {"elementId": eid(terminal)}]},
        ]}, "a system whose MEP system is not known goes without one; equipment alone is none")


class PreferenceTableTest(MEPTestCase):
    host_options = ("--no-input-check",)

    def test_the_tables_of_both_domains(self):
        piping = self.vexal("GetMEPPreferenceTables", {"domain": "Piping"})["tables"]
        self.assertEqual([t["guid"] for t in piping], [PIPE_TABLE, COPPER_TABLE])
        self.assertEqual(piping[0]["rows"][0], {"referenceId": 15, "diameter": 0.015, "description": "DN15"})
        self.assertEqual(piping[0]["rows"][3], {"referenceId": 32, "diameter": 0.032}, "a row without a description keeps the rest")
        ventilation = self.vexal("GetMEPPreferenceTables", {"domain": "Ventilation"})["tables"]
        self.assertEqual([(t["guid"], len(t["rows"])) for t in ventilation], [(DUCT_TABLE, 3)])

    def test_a_domain_without_tables_is_refused(self):
        for parameters, message in (({"domain": "CableCarrier"}, "Invalid MEP domain: CableCarrier"),
                                    ({}, "Invalid MEP domain: "), ({"domain": "piping"}, "Invalid MEP domain: piping")):
            with self.subTest(parameters=parameters):
                self.assertEqual(self.vexal("GetMEPPreferenceTables", parameters), error(ERR_BADPARS, message))


class DeletionTest(MEPTestCase):
    def test_an_mep_element_is_deleted_as_any_element(self):
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0))
        terminal = self.place("Terminal", "Piping", (5, 0, 0))
        self.connect(pipe, terminal)
        self.assertEqual(self.vexal("DeleteElements", {"elements": [{"elementId": eid(pipe)}]}), {"success": True})
        self.assertEqual(self.listed(), [(terminal, "Terminal", "Piping")])
        self.assertEqual(list(self.mep_records()), [terminal])
        self.assertNotIn("connectedElementId", self.ports(terminal)[0], "no connection to what is gone")


class HostRefusalTest(MEPTestCase):
    def test_refusals_of_the_host_are_answered_not_left_out(self):
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0), (5, 5, 0))
        terminal = self.place("Terminal", "Piping", (5, 5, 0))
        self.connect(pipe, terminal)
        cases = [
            ("HostElementList", 0, "GetMEPElements", {}, error(ERR_GENERAL, "Failed to list the MEP elements.")),
            ("HostMEPRoutingSegmentGet", 1, "GetMEPRoutingElements", {"elements": [{"elementId": eid(pipe)}]},
             {"routingElements": [error(ERR_GENERAL, "The routing segment could not be read.")]}),
            ("HostMEPPortGet", 0, "GetMEPPorts", {"elements": [{"elementId": eid(terminal)}]},
             {"elementPorts": [error(ERR_GENERAL, "The port could not be read.")]}),
            ("HostMEPDistributionSystemElementsGet", 0, "GetMEPDistributionSystems", {},
             error(ERR_GENERAL, "Failed to get the elements of a distribution system.")),
            ("HostMEPPreferenceTablesGet", 0, "GetMEPPreferenceTables", {"domain": "Piping"},
             error(ERR_GENERAL, "Failed to get the pipe segment preference table container: "
                                "The segment preference tables are not available.")),
            ("HostMEPPreferenceTableRowGet", 3, "GetMEPPreferenceTables", {"domain": "Ventilation"},
             error(ERR_GENERAL, "Failed to get a duct segment preference table: "
                                "The row of the segment preference table could not be read.")),
        ]
        for operation, skip, command, parameters, expected in cases:
            with self.subTest(operation=operation):
                self.fail(operation, skip=skip)
                self.assertEqual(self.vexal(command, parameters), expected)

    def test_a_refused_default_setter_places_nothing(self):
        for skip in range(3):  # the width, the height, then the segment default set on the route's
            with self.subTest(skip=skip):
                self.fail("HostMEPParameterSet", ERR_BADPARS, skip=skip)
                answer = self.vexal("CreateMEPRoutingElements", {"routingElementsData": [
                    {"domain": "Piping", "nodeCoordinates": [xyz(0, 0, 0), xyz(1, 0, 0)], "crossSectionWidth": 0.1,
                     "crossSectionHeight": 0.1}]})
                self.assertEqual(answer, {"elements": [error(ERR_BADPARS, "Failed to create the routing element default.")]})
                self.assertEqual(self.mep_records(), {})

    def test_a_refused_scope_fails_the_modification(self):
        pipe = self.route("Piping", (0, 0, 0), (5, 0, 0))
        self.fail("HostUndoableCommandRun", ERR_REFUSED)
        self.assertEqual(self.modify({"elementId": eid(pipe), "mepSystemId": eid(CABLE_TRAY), "crossSectionWidth": 0.2}),
                         [failed(ERR_GENERAL, "Failed to modify the routing element.")])
        route = self.routes(pipe)[0]
        self.assertEqual((route["mepSystemId"], route["segments"][0]["crossSectionWidth"]), (eid(DOMESTIC_WATER), 0.2),
                         "the refused step changed nothing; the next one did")
        terminal = self.place("Terminal", "Piping", (5, 0, 0))
        self.fail("HostUndoableCommandRun", ERR_REFUSED)
        self.assertEqual(self.connect(pipe, terminal), error(ERR_REFUSED, "Failed to connect the elements."))
        self.assertNotIn("connectedElementId", self.ports(terminal)[0])


if __name__ == "__main__":
    unittest.main()
