"""What the four builds answer differently, over HTTP against each build's own host: one table of
(command, build) to the expected answer, where a build that does not differ must answer as the
base build (Archicad 29) does to the same request on the same project; and every build installs
and catalogues the same commands as the base build, listed alike to the order of the members."""
import copy
import difflib
import json
import os
import unittest

from hostharness import ERR_BADPARS, ERR_REFUSED, HOST_PROGRAM, HOST_VERSION, RunningHost

BASE_VERSION = 29
# The base build's host, when this configure builds it beside the variant under test.
BASE_HOST_PROGRAM = os.environ.get("OMBRAVO_BASE_HOST_PROGRAM", "")
ERR_NOTOFFERED = -2130312313  # 0x81060387
BASE = "the base build's answer"

DESIGN_OPTION_REFUSALS = ["GetDesignOptions", "GetDesignOptionSets", "GetElementsOfDesignOptions", "GetDesignOptionForElements",
                          "CreateDesignOptionSets", "CreateDesignOptions", "CreateDesignOptionCombinations",
                          "SetActiveDesignOptionsInCombinations", "MoveElementsToDesignOptions", "MoveDesignOptionsToAnotherSet"]
KEYNOTE_COMMANDS = ["GetKeynoteTree", "GetKeynoteAutoTexts", "CreateKeynoteFolders", "CreateKeynoteItems", "ModifyKeynoteFolders",
                    "ModifyKeynoteItems", "DeleteKeynoteFolders", "DeleteKeynoteItems", "CreateKeynoteLabels"]
MEP_COMMANDS = ["GetMEPElements", "GetMEPRoutingElements", "GetMEPPorts", "GetMEPDistributionSystems", "GetMEPPreferenceTables",
                "CreateMEPRoutingElements", "CreateMEPElements", "ModifyMEPRoutingElements", "ConnectMEPElements"]
IFC_ID_COMMANDS = ["GetIFCIdsOfElements", "GetIFCPropertiesOfElements", "GetIFCTypeOfElements"]
# Parameters that a refusal must not look at: none, members the commands read, and nonsense.
ANY_PARAMETERS = [{}, {"elements": [{"elementId": {"guid": "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"}}], "designOptionSets": ["Facade"],
                       "folderIds": [], "mepElements": "x"}, {"unknown": [1, None, "two"]}]

WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"  # the ground floor's south wall
ROOF_PLAN_ITEM = "1DA5E1F5-2BB0-5413-B12D-B12417272B82"  # the View Map item of the view "Roof Plan"
CUSTOM_FIELD = "autotext-6F2C9B1E-3D4A-4E5F-8A7B-1C2D3E4F5A6B"  # a project info field of the sample an add-on made
# Host operations whose calls tell how a build reaches IFC data and places openings.
TELLING_OPERATIONS = ("HostElementIfc", "HostElementsByIfc", "HostIfc", "HostOpening", "HostElementCreate")


def requires(version):
    return {"error": {"code": ERR_NOTOFFERED, "message": f"This command requires Archicad {version} or newer."}}


def error(code, message):
    return {"error": {"code": code, "message": message}}


def run(host, command, parameters=None, namespace="OmbravoVexal", telling=TELLING_OPERATIONS):
    """What a client sees of one request: the answer, the undo steps it opened and the host
    operations it called of those telling ones (every one for telling=("Host",))."""
    host.log("undo", clear=True)
    host.log("calls", clear=True)
    answer = host.execute(namespace, command, parameters if parameters is not None else {})
    calls = sorted({name for name in host.log("calls") if name.startswith(telling)})
    return {"answer": answer, "undo": [step["title"] for step in host.log("undo")], "calls": calls}


def run_watching_every_call(host, command, parameters):
    return run(host, command, parameters, telling=("Host",))


def answer_only(expected):
    """A cell that checks the answer and that nothing was changed in an undo step."""
    return lambda test, seen: (test.assertEqual(seen["answer"], expected), test.assertEqual(seen["undo"], []))


def refusal(version):
    """The refusal of a command that needs a newer host: no undo step, no host operation called."""
    return {"answer": requires(version), "undo": [], "calls": []}


def written_out(host):
    """What the host lists of the installed commands and of the catalogue, as text with the members
    in the order the host wrote them."""
    return json.dumps({"commands": host.control("GetCommands")["commands"], "catalogue": host.control("GetCommandCatalog")},
                      indent=1, ensure_ascii=False) + "\n"


def collisions_project(sample):
    """The sample with a wall across the party wall, so that the two collide."""
    project = copy.deepcopy(sample)
    crossing = copy.deepcopy(next(e for e in project["elements"] if e.get("elementId") == "W-0-PARTY"))
    crossing.update({"guid": "C0DE0000-0000-0000-0000-0000000000E2", "elementId": "W-0-CROSS",
                     "begC": {"x": 6.0, "y": 6.0}, "endC": {"x": 18.0, "y": 6.0}})
    project["elements"].append(crossing)
    return project


def collision_answer(sample, key):
    party = next(e["guid"] for e in sample["elements"] if e.get("elementId") == "W-0-PARTY")
    return answer_only({"collisions": [{"elementId1": {"guid": party}, "elementId2": {"guid": "C0DE0000-0000-0000-0000-0000000000E2"},
                                        "hasBodyCollision": True, key: False}]})


def mep_system_overwritten(host):
    """A system made for one domain, overwritten for another, read back."""
    made = host.execute("OmbravoVexal", "CreateMEPSystems", {"mepSystemDataArray": [{"name": "Exhaust", "domain": "Piping"}]})
    host.execute("OmbravoVexal", "CreateMEPSystems", {"mepSystemDataArray": [{"name": "Exhaust", "domain": "Ventilation"}],
                                                      "overwriteExisting": True})
    answer = host.execute("OmbravoVexal", "GetMEPSystems", {"attributeIds": made["attributeIds"], "fields": ["domain"]})
    return [system["domain"] for system in answer["mepSystems"]]


def opening_request():
    return {"openingsData": [{"ownerElementId": {"guid": WALL}, "basePoint": {"x": 20.0, "y": 0.0, "z": 0.5}, "width": 0.5, "height": 0.5}]}


def opening_placed(host):
    """How a build places an opening: the telling operations, and that the answer names one element."""
    seen = run(host, "CreateOpenings", opening_request())
    return {"elements": [sorted(entry) for entry in seen["answer"]["elements"]], "calls": seen["calls"], "undo": seen["undo"]}


def masked_field_ids(seen):
    """A project info field answer without the identifier the host makes afresh for each field."""
    fields = [{key: ("<made>" if key == "projectInfoId" else value) for key, value in entry.items()} for entry in seen["answer"]["fields"]]
    return {**seen, "answer": {"fields": fields}}


class BuildVariantsTest(unittest.TestCase):
    """The variant's own host, and the base build's host beside it when the configure builds it."""

    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost("--no-input-check")
        cls.sample = cls.host.control("DumpProject")["project"]
        cls.base = RunningHost("--no-input-check", program=BASE_HOST_PROGRAM) if HOST_VERSION != BASE_VERSION and BASE_HOST_PROGRAM else None

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()
        if cls.base is not None:
            cls.base.stop()

    def hosts(self):
        return [self.host] + ([self.base] if self.base is not None else [])

    def table(self):
        """(label, what to do on a host and observe, {build: expected}); a build left out answers
        as the base build, an expectation is an observation or a check of one."""
        combinations = self.sample["designOptions"]["combinations"]
        by_name = [{"designOptionCombinationId": {"guid": c["guid"]}, "name": c["name"]} for c in combinations]
        rows = []
        for command in DESIGN_OPTION_REFUSALS:
            for parameters in ANY_PARAMETERS:
                rows.append((f"{command} {parameters}", lambda host, c=command, p=parameters: run_watching_every_call(host, c, p),
                             {27: refusal(29), 28: refusal(29)}))
        for parameters in ({}, {"anything": 1}):
            listed = answer_only({"designOptionCombinations": by_name})
            rows.append((f"GetDesignOptionCombinations {parameters}", lambda host, p=parameters: run(host, "GetDesignOptionCombinations", p),
                         {27: listed, 28: listed}))
        for operation in ("HostDesignOptionManagerOpen", "HostDesignOptionCombinationList"):
            def refused_listing(host, operation=operation):
                host.control("FailOperation", {"operation": operation, "code": ERR_REFUSED})
                return run(host, "GetDesignOptionCombinations")
            unlisted = answer_only(error(ERR_REFUSED, "Unable to get design option combinations."))
            rows.append((f"GetDesignOptionCombinations, {operation} refused", refused_listing, {27: unlisted, 28: unlisted}))
        for command in KEYNOTE_COMMANDS + MEP_COMMANDS:
            for parameters in ANY_PARAMETERS:
                rows.append((f"{command} {parameters}", lambda host, c=command, p=parameters: run_watching_every_call(host, c, p),
                             {27: refusal(28)}))

        def collisions(host):
            host.control("LoadProject", {"project": collisions_project(self.sample)})
            return run(host, "GetCollisions", {"elementsGroup1": [{"elementId": {"guid": e["guid"]}} for e in self.sample["elements"]
                                                                   if e.get("elementId") == "W-0-PARTY"],
                                               "elementsGroup2": [{"elementId": {"guid": "C0DE0000-0000-0000-0000-0000000000E2"}}]})
        rows.append(("GetCollisions", collisions, {29: collision_answer(self.sample, "hasClearenceCollision"),
                                                   30: collision_answer(self.sample, "hasClearanceCollision")}))

        def create_fields(host):
            return masked_field_ids(run(host, "CreateProjectInfoFields", {"projectInfoFields": [
                {"projectInfoValue": "Sunline"}, {"projectInfoName": "Shadow Consultant", "projectInfoValue": "Sunline"}]}))
        not_migrated = "TODO: this function was not migrated to ZA30 yet. "
        rows.append(("CreateProjectInfoFields", create_fields, {30: {
            "answer": {"fields": [error(ERR_BADPARS, "projectInfoName is missing or empty."),
                                  error(ERR_NOTOFFERED, not_migrated + "Failed to create project information field.")]},
            "undo": ["CreateProjectInfoFields"], "calls": []}}))
        deleted = {"success": False, "error": {"code": ERR_NOTOFFERED, "message": not_migrated + "Failed to delete project info field."}}
        rows.append(("DeleteProjectInfoFields", lambda host: run(host, "DeleteProjectInfoFields", {"projectInfoIds": [CUSTOM_FIELD, "CLIENT_NAME"]}),
                     {30: {"answer": {"executionResults": [deleted, deleted]}, "undo": ["DeleteProjectInfoFields"], "calls": []}}))

        set_view = {"navigatorItemIds": [{"guid": ROOF_PLAN_ITEM}], "combination": "Pergola Scheme"}
        without_undo = {"answer": {"success": True, "name": "Pergola Scheme", "views": 1}, "undo": [], "calls": []}
        rows.append(("SetViewDesignOptions", lambda host: run(host, "SetViewDesignOptions", set_view, "Ombravo"),
                     {27: without_undo, 28: without_undo,
                      29: {**without_undo, "undo": ["Set the Design Options of a view"]}}))

        ifc_refusal = answer_only({"success": False, "error": {
            "message": "Archicad 29 and later give an add-on no way to store an IFC property on an element.", "code": ERR_NOTOFFERED}})

        def properties_read(test, seen):
            test.assertIs(seen["answer"]["success"], True, seen)
            test.assertEqual([sorted(entry) for entry in seen["answer"]["elements"]], [["properties"]])
            test.assertEqual(seen["calls"], ["HostElementIfcPropertiesGet"])

        def property_written(test, seen):
            test.assertEqual(seen["answer"], {"success": True, "results": [{"success": True}]})
            test.assertEqual(seen["undo"], ["Write IFC properties"])
        rows.append(("GetIfcProperties", lambda host: run(host, "GetIfcProperties", {"elements": [{"guid": WALL}]}, "Ombravo"),
                     {27: properties_read, 28: properties_read, 29: ifc_refusal}))
        rows.append(("SetIfcProperties", lambda host: run(host, "SetIfcProperties", {"values": [
            {"guid": WALL, "propertySet": "Pset_WallCommon", "name": "FireRating", "text": "REI 90"}]}, "Ombravo"),
            {27: property_written, 28: property_written, 29: ifc_refusal}))

        classic = {"elements": [["elementId"]], "calls": ["HostElementCreate"], "undo": ["Create Openings"]}
        rows.append(("CreateOpenings", opening_placed, {27: classic, 28: classic, 29: {
            "elements": [["elementId"]], "calls": ["HostOpeningDefaultCreate", "HostOpeningPlacePolygonal"], "undo": ["Create Openings"]}}))

        rows.append(("CreateMEPSystems, GetMEPSystems", mep_system_overwritten,
                     {27: [["Ventilation", "Piping"]], 28: [["Ventilation", "Piping"]], 29: [["Ventilation"]]}))

        rows.append(("GetUserGSID", lambda host: run(host, "GetUserGSID"),
                     {27: answer_only(error(ERR_NOTOFFERED, "GetUserGSID requires Archicad 27 or later."))}))
        rows.append(("GetZoneBoundaries without its zone", lambda host: run(host, "GetZoneBoundaries", {}),
                     {27: answer_only(error(ERR_BADPARS, "zoneElementId is missing"))}))
        rows.append(("GetZoneBoundaries", lambda host: run(host, "GetZoneBoundaries", {"zoneElementId": "anything"}),
                     {27: answer_only(error(ERR_NOTOFFERED, "This command is only supported in ArchiCAD 28 or later."))}))

        def classic_ifc(operation):
            return lambda test, seen: (test.assertEqual(seen["calls"], [operation]), test.assertEqual(seen["undo"], []))
        for command, operation in zip(IFC_ID_COMMANDS, ("HostElementIfcIdsGet", "HostElementIfcPropertiesGet", "HostElementIfcTypeGet")):
            rows.append((command, lambda host, c=command: run(host, c, {"elements": [{"elementId": {"guid": WALL}}]}),
                         {27: classic_ifc(operation)}))
        rows.append(("GetElementsByIFCIds", lambda host: run(host, "GetElementsByIFCIds", {"ifcIds": [WALL]}),
                     {27: classic_ifc("HostElementsByIfcIdGet")}))
        return rows

    def expected_of(self, cells):
        """The build's own cell; else the base build's cell when that one is stated (the builds that
        answer as the base build), else BASE."""
        if HOST_VERSION in cells:
            return cells[HOST_VERSION]
        if HOST_VERSION == 30 and BASE_VERSION in cells:
            return cells[BASE_VERSION]
        return BASE

    def test_each_build_answers_its_own_differences_and_the_base_answer_elsewhere(self):
        for label, observe, cells in self.table():
            expected = self.expected_of(cells)
            with self.subTest(label, build=HOST_VERSION):
                for host in self.hosts():
                    host.control("LoadProject", {"project": self.sample})
                seen = observe(self.host)
                if callable(expected):
                    expected(self, seen)
                elif expected is not BASE:
                    self.assertEqual(seen, expected)
                elif self.base is not None:
                    self.assertEqual(seen, observe(self.base), "answers as the base build")
                elif HOST_VERSION != BASE_VERSION:
                    self.skipTest("the base build is not built beside this one")

    def test_the_refused_commands_stay_catalogued_under_their_groups(self):
        groups = {entry["name"]: group["name"] for group in self.host.control("GetCommandCatalog")["groups"] for entry in group["commands"]}
        for commands, group in ((DESIGN_OPTION_REFUSALS + ["GetDesignOptionCombinations"], "Design Options Commands"),
                                (KEYNOTE_COMMANDS, "Keynote Commands"), (MEP_COMMANDS, "MEP Commands")):
            for command in commands:
                self.assertEqual(groups.get(command), group, command)

    def test_the_build_installs_and_catalogues_what_the_base_build_does(self):
        # Written out beside the build, so that the four builds' listings can be compared by hand too.
        own_text = written_out(self.host)
        with open(os.path.join(os.path.dirname(HOST_PROGRAM), "command-listing.json"), "w", encoding="utf-8") as file:
            file.write(own_text)
        if HOST_VERSION == BASE_VERSION:
            self.skipTest("the base build is the one the others are held against")
        if self.base is None:
            self.skipTest("the base build is not built beside this one")
        base_text = written_out(self.base)
        if own_text != base_text:
            difference = difflib.unified_diff(base_text.splitlines(), own_text.splitlines(), f"ac{BASE_VERSION}", f"ac{HOST_VERSION}", lineterm="")
            self.fail("the listings differ:\n" + "\n".join(list(difference)[:60]))
        self.assertEqual(self.host.control("GetCommands"), self.base.control("GetCommands"))
        own = self.host.control("GetCommandCatalog")
        base = self.base.control("GetCommandCatalog")
        self.assertEqual([g["name"] for g in own["groups"]], [g["name"] for g in base["groups"]])
        for mine, theirs in zip(own["groups"], base["groups"]):
            for entry, base_entry in zip(mine["commands"], theirs["commands"], strict=True):
                self.assertEqual(entry, base_entry, entry["name"])
        self.assertEqual(own, base)


if __name__ == "__main__":
    unittest.main()
