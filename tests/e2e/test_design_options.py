"""Design option commands of the general set over HTTP: sets, options and combinations a client
makes and reads back through the queries and the project dump, elements and options moved, one
undo step per request, the errors of single items and of whole requests, and what the host's
refusals answer. Before Archicad 29 every one of them but the combinations' listing is refused."""
import copy
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, ERR_REFUSED, HOST_VERSION, RunningHost, failed
from owncommands import ERR_INJECTED, OwnCommandTestCase

ERR_BADNAME = -2130313113  # 0x81060067
ERR_NOTOFFERED = -2130312313  # 0x81060387
NULL = "00000000-0000-0000-0000-000000000000"
UNKNOWN = "4B1D0C3A-0000-4000-8000-00000000FFFF"
SUCCESS = {"success": True}

COMMANDS = ["GetDesignOptions", "GetDesignOptionSets", "GetDesignOptionCombinations", "GetElementsOfDesignOptions",
            "GetDesignOptionForElements", "CreateDesignOptionSets", "CreateDesignOptions", "CreateDesignOptionCombinations",
            "SetActiveDesignOptionsInCombinations", "MoveElementsToDesignOptions", "MoveDesignOptionsToAnotherSet"]
# The list member of each changing command, the member of its answer and its undo step's title.
CHANGES = {
    "CreateDesignOptionSets": ("designOptionSets", "executionResults", "Create Design Option Sets"),
    "CreateDesignOptions": ("designOptions", "designOptionIdsOrErrors", "Create Design Options"),
    "CreateDesignOptionCombinations": ("designOptionCombinations", "designOptionCombinationIdsOrErrors", "Create Design Option Combinations"),
    "SetActiveDesignOptionsInCombinations": ("activeDesignOptionsInCombinations", "executionResults", "Set Active Design Options In Combinations"),
    "MoveElementsToDesignOptions": ("elementDesignOptionPairs", "executionResults", "Move Elements to Design Options"),
    "MoveDesignOptionsToAnotherSet": ("designOptionAndSetPairs", "executionResults", "Move Design Options to Another Set"),
}
# The list member of every command that reads one.
LISTS = {**{name: member for name, (member, _, _) in CHANGES.items()},
         "GetElementsOfDesignOptions": "designOptions", "GetDesignOptionForElements": "elements"}


def error(code, message):
    return {"error": {"code": code, "message": message}}


def option_id(guid):
    return {"designOptionId": {"guid": guid}}


def element_id(guid):
    return {"elementId": {"guid": guid}}


@unittest.skipIf(HOST_VERSION < 29, "the design option library offers sets, options and element links from Archicad 29 on")
class DesignOptionCommandsTest(OwnCommandTestCase):
    """One host with the input check and one without (for the add-on's own checks of what the input
    schemas refuse), the sample project loaded afresh before each test."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        design = cls.sample["designOptions"]
        cls.options = {o["name"]: o["guid"] for o in design["options"]}
        cls.sets = {s["name"]: s["guid"] for s in design["sets"]}
        cls.combinations = {c["name"]: c["guid"] for c in design["combinations"]}
        cls.elements = {e["elementId"]: e["guid"] for e in cls.sample["elements"] if e.get("elementId")}

    def run_command(self, name, parameters=None, host=None):
        return (host or self.host).execute("OmbravoVexal", name, parameters if parameters is not None else {})

    def design(self, host=None):
        return self.project(host)["designOptions"]

    def undo(self, host=None):
        return (host or self.host).log("undo")

    def option_of(self, element, design=None):
        return next((e["option"] for e in (design or self.design())["elements"] if e["element"] == element), None)

    def test_a_client_makes_sets_options_and_combinations_and_reads_them_back(self):
        answer = self.run_command("CreateDesignOptionSets", {"designOptionSets": ["Facade", "Facade"]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, SUCCESS]}, "two sets may share a name")
        answer = self.run_command("CreateDesignOptions", {"designOptions": [
            {"name": "Brick", "id": "F-01", "ownerSetName": "Facade"},
            {"name": "Timber", "id": "F-02", "ownerSetName": "Facade"},
            {"name": "Glass Balustrade", "id": "RT-03", "ownerSetName": "Roof Terrace"}]})
        made = [entry["designOptionId"]["guid"] for entry in answer["designOptionIdsOrErrors"]]
        self.assertEqual(len(made), 3)
        brick, timber, glass = made
        answer = self.run_command("CreateDesignOptionCombinations", {"designOptionCombinations": [
            {"name": "Brick with Pergola", "activeDesignOptions": [option_id(brick), option_id(self.options["Pergola"])]},
            {"name": "Nothing Active", "activeDesignOptions": []}]})
        brick_scheme, empty = [entry["designOptionCombinationId"]["guid"] for entry in answer["designOptionCombinationIdsOrErrors"]]
        self.assertEqual(self.undo(), [{"title": "Create Design Option Sets", "result": 0}, {"title": "Create Design Options", "result": 0},
                                       {"title": "Create Design Option Combinations", "result": 0}], "one undo step per request")

        design = self.design()
        first_facade, second_facade = [s["guid"] for s in design["sets"][2:]]
        self.assertEqual([s["name"] for s in design["sets"]], ["Roof Terrace", "Entrance", "Facade", "Facade"])
        self.assertEqual([(o["guid"], o["name"], o["id"], o["set"]) for o in design["options"][4:]],
                         [(brick, "Brick", "F-01", first_facade), (timber, "Timber", "F-02", first_facade),
                          (glass, "Glass Balustrade", "RT-03", self.sets["Roof Terrace"])], "the first set of a name owns the options")

        # The queries answer in creation order; the list commands ignore their parameters.
        for parameters in ({}, {"designOptions": "ignored"}):
            options = self.run_command("GetDesignOptions", parameters)["designOptions"]
            self.assertEqual([(o["designOptionId"]["guid"], o["name"], o["id"], o["ownerSetName"]) for o in options[4:]],
                             [(brick, "Brick", "F-01", "Facade"), (timber, "Timber", "F-02", "Facade"), (glass, "Glass Balustrade", "RT-03", "Roof Terrace")])
        self.assertEqual(self.run_command("GetDesignOptionSets")["designOptionSets"], [
            {"designOptionSetId": {"guid": self.sets["Roof Terrace"]}, "name": "Roof Terrace",
             "designOptions": [option_id(self.options["Pergola"]), option_id(self.options["Green Roof"]), option_id(glass)]},
            {"designOptionSetId": {"guid": self.sets["Entrance"]}, "name": "Entrance",
             "designOptions": [option_id(self.options["Canopy"]), option_id(self.options["Recessed Entrance"])]},
            {"designOptionSetId": {"guid": first_facade}, "name": "Facade", "designOptions": [option_id(brick), option_id(timber)]},
            {"designOptionSetId": {"guid": second_facade}, "name": "Facade", "designOptions": []}])
        combinations = self.run_command("GetDesignOptionCombinations", {"anything": 1})["designOptionCombinations"]
        self.assertEqual(combinations[3:], [
            {"designOptionCombinationId": {"guid": brick_scheme}, "name": "Brick with Pergola",
             "activeDesignOptions": [option_id(brick), option_id(self.options["Pergola"])]},
            {"designOptionCombinationId": {"guid": empty}, "name": "Nothing Active", "activeDesignOptions": []}])
        self.assertEqual(design["combinations"][3]["activeOptions"], [brick, self.options["Pergola"]])

    def test_elements_move_into_options_and_back_to_the_main_model(self):
        wall, column = self.elements["W-0-S"], self.elements["C-0-1"]
        green_roof, pergola = self.options["Green Roof"], self.options["Pergola"]
        answer = self.run_command("MoveElementsToDesignOptions", {"elementDesignOptionPairs": [
            {"elementId": {"guid": wall}, "designOptionId": {"guid": green_roof}},
            {"elementId": {"guid": column}, "designOptionId": {"guid": NULL}}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, SUCCESS]})
        self.assertEqual(self.undo(), [{"title": "Move Elements to Design Options", "result": 0}])
        self.assertEqual(self.option_of(wall), green_roof)
        self.assertIsNone(self.option_of(column), "the null identifier moved the column back to the main model")

        answer = self.run_command("GetDesignOptionForElements", {"elements": [element_id(wall), element_id(column), element_id(UNKNOWN)]})
        self.assertEqual(answer["designOptionForElements"], [
            {"elementId": {"guid": wall}, "type": "LinkedToDesignOption",
             "designOption": {"designOptionId": {"guid": green_roof}, "name": "Green Roof", "id": "RT-02", "ownerSetName": "Roof Terrace"}},
            {"elementId": {"guid": column}, "type": "NotLinkedToAnyDesignOption"},
            {"elementId": {"guid": UNKNOWN}, "type": "NotExistingElement"}])
        answer = self.run_command("GetElementsOfDesignOptions", {"designOptions": [option_id(green_roof), option_id(pergola), option_id(green_roof)]})
        in_green_roof = {"designOptionId": {"guid": green_roof}, "elements": [element_id(wall), element_id(self.elements["RF-GARAGE"])]}
        self.assertEqual(answer["elementsOfDesignOptions"], [
            in_green_roof, {"designOptionId": {"guid": pergola}, "elements": [element_id(self.elements["C-0-2"])]}, in_green_roof],
            "elements in the project's order; the same option twice answers twice")
        self.assertEqual(self.undo(), [{"title": "Move Elements to Design Options", "result": 0}], "the queries open no undo step")

    def test_an_option_moves_to_another_set_with_its_elements(self):
        canopy = self.options["Canopy"]
        answer = self.run_command("MoveDesignOptionsToAnotherSet", {"designOptionAndSetPairs": [{"designOptionId": {"guid": canopy}, "setName": "Roof Terrace"}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS]})
        self.assertEqual(self.undo(), [{"title": "Move Design Options to Another Set", "result": 0}])
        sets = self.run_command("GetDesignOptionSets")["designOptionSets"]
        self.assertEqual([[o["designOptionId"]["guid"] for o in s["designOptions"]] for s in sets],
                         [[self.options["Pergola"], self.options["Green Roof"], canopy], [self.options["Recessed Entrance"]]])
        details = next(o for o in self.run_command("GetDesignOptions")["designOptions"] if o["name"] == "Canopy")
        self.assertEqual(details["ownerSetName"], "Roof Terrace")
        self.assertEqual(self.option_of(self.elements["SL-BALCONY"]), canopy)
        self.assertEqual(next(o for o in self.design()["options"] if o["guid"] == canopy)["set"], self.sets["Roof Terrace"])

    def test_a_failing_item_answers_its_entry_and_the_others_are_done(self):
        pergola, canopy = self.options["Pergola"], self.options["Canopy"]
        wall = self.elements["W-0-S"]
        scheme = {"guid": self.combinations["Pergola Scheme"]}
        # command: [(item, its entry)]; the last item of each succeeds. Some items only the add-on's
        # own checks see, so the host's input check is off.
        cases = {
            "GetElementsOfDesignOptions": [
                (option_id(NULL), error(ERR_BADPARS, "Missing or invalid 'designOptionId' parameter")),
                ({}, error(ERR_BADPARS, "Missing or invalid 'designOptionId' parameter")),
                (option_id(UNKNOWN), error(ERR_NOTFOUND, "Not found design option with the given 'designOptionId' parameter")),
                (option_id(canopy), {"designOptionId": {"guid": canopy}, "elements": [element_id(self.elements["SL-BALCONY"])]})],
            "CreateDesignOptions": [
                ({"name": "Porch", "id": "EN-03", "ownerSetName": "Nowhere"}, error(ERR_BADPARS, "Not found design option set with the given 'ownerSetName'")),
                ({"name": "Porch", "id": "EN-03", "ownerSetName": "entrance"}, error(ERR_BADPARS, "Not found design option set with the given 'ownerSetName'")),
                ({"id": "EN-03", "ownerSetName": "Entrance"}, error(ERR_BADPARS, "Missing 'name' parameter")),
                ({"name": "Porch", "id": 3, "ownerSetName": "Entrance"}, error(ERR_BADPARS, "Missing 'id' parameter")),
                ({"name": "Porch", "id": "EN-03"}, error(ERR_BADPARS, "Missing 'ownerSetName' parameter")),
                ({"name": "Porch", "id": "EN-03", "ownerSetName": "Entrance"}, "made")],
            "CreateDesignOptionCombinations": [
                ({"activeDesignOptions": []}, error(ERR_BADPARS, "Missing 'name' parameter")),
                ({"name": "Scheme"}, error(ERR_BADPARS, "Missing 'activeDesignOptions' parameter")),
                ({"name": "Scheme", "activeDesignOptions": [1]}, error(ERR_BADPARS, "Missing 'activeDesignOptions' parameter")),
                ({"name": "Scheme", "activeDesignOptions": []}, "made")],
            "SetActiveDesignOptionsInCombinations": [
                ({"designOptionCombinationId": {"guid": NULL}, "activeDesignOptions": []},
                 failed(ERR_NOTFOUND, "Missing or invalid 'designOptionCombinationId' parameter")),
                ({"activeDesignOptions": []}, failed(ERR_NOTFOUND, "Missing or invalid 'designOptionCombinationId' parameter")),
                ({"designOptionCombinationId": {"guid": UNKNOWN}, "activeDesignOptions": []},
                 failed(ERR_NOTFOUND, "Not found design option combination with the given 'designOptionCombinationId' parameter")),
                ({"designOptionCombinationId": scheme}, failed(ERR_BADPARS, "Missing or invalid 'activeDesignOptions' parameter")),
                ({"designOptionCombinationId": scheme, "activeDesignOptions": [option_id(canopy)]}, SUCCESS)],
            "MoveElementsToDesignOptions": [
                ({"elementId": {"guid": NULL}, "designOptionId": {"guid": pergola}}, failed(ERR_BADPARS, "Missing or invalid 'elementId' parameter")),
                ({"designOptionId": {"guid": pergola}}, failed(ERR_BADPARS, "Missing or invalid 'elementId' parameter")),
                ({"elementId": {"guid": wall}, "designOptionId": {"guid": UNKNOWN}},
                 failed(ERR_NOTFOUND, "Not found design option with the given 'designOptionId' parameter")),
                ({"elementId": {"guid": UNKNOWN}, "designOptionId": {"guid": pergola}}, failed(ERR_NOTFOUND, "Failed to move element to design option.")),
                ({"elementId": {"guid": wall}, "designOptionId": {"guid": pergola}}, SUCCESS)],
            "MoveDesignOptionsToAnotherSet": [
                ({"designOptionId": {"guid": NULL}, "setName": "Entrance"}, failed(ERR_BADPARS, "Missing or invalid 'designOptionId' parameter")),
                ({"setName": "Entrance"}, failed(ERR_BADPARS, "Missing or invalid 'designOptionId' parameter")),
                ({"designOptionId": {"guid": UNKNOWN}, "setName": "Entrance"},
                 failed(ERR_NOTFOUND, "Not found design option with the given 'designOptionId' parameter")),
                ({"designOptionId": {"guid": pergola}}, failed(ERR_NOTFOUND, "Missing or invalid 'setName' parameter")),
                ({"designOptionId": {"guid": pergola}, "setName": 7}, failed(ERR_NOTFOUND, "Missing or invalid 'setName' parameter")),
                ({"designOptionId": {"guid": pergola}, "setName": "Nowhere"}, failed(ERR_BADNAME, "Not found design option set with the given 'setName'")),
                ({"designOptionId": {"guid": pergola}, "setName": "Entrance"}, SUCCESS)],
        }
        for command, items in cases.items():
            with self.subTest(command=command):
                answer = self.run_command(command, {LISTS[command]: [item for item, _ in items]}, self.unchecked)
                entries = next(iter(answer.values()))
                self.assertEqual(len(entries), len(items))
                for (item, expected), entry in zip(items, entries):
                    if expected == "made":
                        self.assertNotIn("error", entry, item)
                    else:
                        self.assertEqual(entry, expected, item)
        design = self.design(self.unchecked)
        self.assertEqual(self.option_of(wall, design), pergola)
        self.assertEqual(next(o for o in design["options"] if o["guid"] == pergola)["set"], self.sets["Entrance"])
        self.assertEqual([o["name"] for o in design["options"]][4:], ["Porch"])
        self.assertEqual(design["combinations"][0]["activeOptions"], [canopy])

    def test_a_request_without_its_list_is_refused_whole_and_opens_no_undo_step(self):
        for command, member in LISTS.items():
            # Names are texts, every other item an object.
            wrong_item = 5 if command == "CreateDesignOptionSets" else "item"
            for parameters in ({}, {member: "list"}, {member: [wrong_item]}):
                with self.subTest(command=command, parameters=parameters):
                    self.assertEqual(self.run_command(command, parameters, self.unchecked),
                                     error(ERR_BADPARS, f"Invalid or missing '{member}' parameter."))
        self.assertEqual(self.undo(self.unchecked), [])

    def test_the_active_list_ends_at_a_null_identifier_and_fails_at_an_unknown_one(self):
        pergola, canopy = self.options["Pergola"], self.options["Canopy"]
        scheme = self.combinations["Pergola Scheme"]
        not_found = error(ERR_BADPARS, "Not found design option with the given 'designOptionId' " + UNKNOWN)
        cases = [
            ([option_id(canopy), option_id(NULL), option_id(UNKNOWN)], [canopy]),
            ([option_id(NULL), option_id(canopy)], []),
            ([option_id(canopy), option_id(pergola), option_id(canopy)], [canopy, pergola]),
            ([option_id(canopy), option_id(UNKNOWN)], not_found),
            ([option_id(UNKNOWN.lower())], not_found),
        ]
        for entries, expected in cases:
            with self.subTest(entries=entries):
                self.setUp()
                made = self.run_command("CreateDesignOptionCombinations", {"designOptionCombinations": [{"name": "Made", "activeDesignOptions": entries}]})
                changed = self.run_command("SetActiveDesignOptionsInCombinations", {"activeDesignOptionsInCombinations": [
                    {"designOptionCombinationId": {"guid": scheme}, "activeDesignOptions": entries}]})
                design = self.design()
                if isinstance(expected, dict):
                    self.assertEqual(made, {"designOptionCombinationIdsOrErrors": [expected]})
                    self.assertEqual(changed, {"executionResults": [{**expected, "success": False}]})
                    self.assertEqual(len(design["combinations"]), 3, "nothing made")
                    self.assertEqual(design["combinations"][0]["activeOptions"], [pergola], "nothing changed")
                else:
                    self.assertEqual(changed, {"executionResults": [SUCCESS]})
                    self.assertEqual(design["combinations"][3]["guid"], made["designOptionCombinationIdsOrErrors"][0]["designOptionCombinationId"]["guid"])
                    self.assertEqual(design["combinations"][3]["activeOptions"], expected)
                    self.assertEqual(design["combinations"][0]["activeOptions"], expected)

    def test_empty_lists_answer_empty_lists_and_still_open_their_undo_step(self):
        for command, (member, answer_member, _) in CHANGES.items():
            with self.subTest(command=command):
                self.assertEqual(self.run_command(command, {member: []}), {answer_member: []})
        self.assertEqual(self.undo(), [{"title": title, "result": 0} for _, _, title in CHANGES.values()])
        self.assertEqual(self.run_command("GetElementsOfDesignOptions", {"designOptions": []}), {"elementsOfDesignOptions": []})
        self.assertEqual(self.run_command("GetDesignOptionForElements", {"elements": []}), {"designOptionForElements": []})
        self.assertEqual(self.design(), self.sample["designOptions"])

    def test_a_project_without_design_options_answers_empty_lists(self):
        project = copy.deepcopy(self.sample)
        project["designOptions"] = {"sets": [], "options": [], "combinations": [], "elements": []}
        project["modelViews"] = [{k: v for k, v in view.items() if k != "designOptionCombination"} for view in project["modelViews"]]
        self.load(project)
        self.assertEqual(self.run_command("GetDesignOptions"), {"designOptions": []})
        self.assertEqual(self.run_command("GetDesignOptionSets"), {"designOptionSets": []})
        self.assertEqual(self.run_command("GetDesignOptionCombinations"), {"designOptionCombinations": []})

    def test_an_element_of_an_option_the_project_lost_shows_a_missing_design_option(self):
        project = copy.deepcopy(self.sample)
        wall = self.elements["W-0-S"]
        project["designOptions"]["elements"].insert(0, {"element": wall, "option": UNKNOWN})
        self.load(project)
        answer = self.run_command("GetDesignOptionForElements", {"elements": [element_id(wall)]})
        self.assertEqual(answer, {"designOptionForElements": [{"elementId": {"guid": wall}, "type": "MissingDesignOption"}]})
        every_option = self.run_command("GetElementsOfDesignOptions", {"designOptions": [option_id(g) for g in self.options.values()]})
        self.assertNotIn(element_id(wall), [e for entry in every_option["elementsOfDesignOptions"] for e in entry["elements"]])
        # Moving it back to the main model clears the link.
        self.run_command("MoveElementsToDesignOptions", {"elementDesignOptionPairs": [{"elementId": {"guid": wall}, "designOptionId": {"guid": NULL}}]})
        self.assertIsNone(self.option_of(wall))

    def test_a_failing_manager_answers_each_commands_message_and_changes_nothing(self):
        messages = {
            "GetDesignOptions": "Unable to retrieve design options.",
            "GetDesignOptionSets": "Unable to retrieve design option sets.",
            "GetDesignOptionCombinations": "Unable to get design option combinations.",
            "GetElementsOfDesignOptions": "Unable to retrieve design options.",
            "GetDesignOptionForElements": "Unable to retrieve design options.",
            "CreateDesignOptionSets": "Unable to create design option sets.",
            "CreateDesignOptions": "Unable to create design options.",
            "CreateDesignOptionCombinations": "Unable to create design option combinations.",
            "SetActiveDesignOptionsInCombinations": "Unable to list design option combinations.",
            "MoveElementsToDesignOptions": "Unable to modify design options.",
            "MoveDesignOptionsToAnotherSet": "Unable to modify design options.",
        }
        for command, message in messages.items():
            with self.subTest(command=command):
                self.inject("HostDesignOptionManagerOpen")
                parameters = {LISTS[command]: []} if command in LISTS else {}
                self.assertEqual(self.run_command(command, parameters), error(ERR_INJECTED, message))
        self.assertEqual(self.undo(), [])

    def test_a_failing_look_up_list_refuses_the_request_before_its_undo_step(self):
        canopy = self.options["Canopy"]
        combination = {"designOptionCombinationId": {"guid": self.combinations["Pergola Scheme"]}, "activeDesignOptions": []}
        cases = [
            ("CreateDesignOptions", {"name": "Porch", "id": "EN-03", "ownerSetName": "Entrance"}, "HostDesignOptionSetList", "Unable to create design options."),
            ("CreateDesignOptionCombinations", {"name": "Made", "activeDesignOptions": []}, "HostDesignOptionList", "Unable to create design option combinations."),
            ("SetActiveDesignOptionsInCombinations", combination, "HostDesignOptionCombinationList", "Unable to list design option combinations."),
            ("SetActiveDesignOptionsInCombinations", combination, "HostDesignOptionList", "Unable to list design options."),
            ("SetActiveDesignOptionsInCombinations", combination, "HostDesignOptionGet", "Unable to list design options."),
            ("MoveElementsToDesignOptions", {"elementId": {"guid": self.elements["W-0-S"]}, "designOptionId": {"guid": canopy}},
             "HostDesignOptionList", "Unable to modify design options."),
            ("MoveDesignOptionsToAnotherSet", {"designOptionId": {"guid": canopy}, "setName": "Roof Terrace"},
             "HostDesignOptionSetNameGet", "Unable to modify design options."),
        ]
        for command, item, operation, message in cases:
            with self.subTest(command=command, operation=operation):
                self.inject(operation)
                self.assertEqual(self.run_command(command, {CHANGES[command][0]: [item]}), error(ERR_INJECTED, message))
        self.assertEqual(self.undo(), [])
        self.assertEqual(self.design(), self.sample["designOptions"])

    def test_refused_changes_fail_their_items_and_the_others_stay(self):
        wall, slab = self.elements["W-0-S"], self.elements["SL-0"]
        pergola, canopy = self.options["Pergola"], self.options["Canopy"]
        self.inject("HostElementDesignOptionRelink")
        answer = self.run_command("MoveElementsToDesignOptions", {"elementDesignOptionPairs": [
            {"elementId": {"guid": wall}, "designOptionId": {"guid": pergola}}, {"elementId": {"guid": slab}, "designOptionId": {"guid": pergola}}]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_INJECTED, "Failed to move element to design option."), SUCCESS]})
        self.assertEqual((self.option_of(wall), self.option_of(slab)), (None, pergola))

        scheme = self.combinations["Green Roof Scheme"]
        self.inject("HostDesignOptionCombinationActiveChange")
        answer = self.run_command("SetActiveDesignOptionsInCombinations", {"activeDesignOptionsInCombinations": [
            {"designOptionCombinationId": {"guid": scheme}, "activeDesignOptions": [option_id(canopy)]},
            {"designOptionCombinationId": {"guid": scheme}, "activeDesignOptions": [option_id(pergola)]}]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_INJECTED, "Failed to set active design options in combination."), SUCCESS]})
        self.assertEqual(self.design()["combinations"][1]["activeOptions"], [pergola])

        # A combination made before the refusal of its active options stays, with none active.
        self.inject("HostDesignOptionCombinationActiveChange")
        answer = self.run_command("CreateDesignOptionCombinations", {"designOptionCombinations": [
            {"name": "Refused", "activeDesignOptions": [option_id(canopy)]}]})
        self.assertEqual(answer, {"designOptionCombinationIdsOrErrors": [error(ERR_INJECTED, "Failed to set active design options in combination.")]})
        self.assertEqual(self.design()["combinations"][-1]["name"], "Refused")
        self.assertEqual(self.design()["combinations"][-1]["activeOptions"], [])

        self.inject("HostDesignOptionSetCreate")
        answer = self.run_command("CreateDesignOptionSets", {"designOptionSets": ["Refused", "Made"]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_INJECTED, "Failed to create design option set."), SUCCESS]})
        self.inject("HostDesignOptionMove")
        answer = self.run_command("MoveDesignOptionsToAnotherSet", {"designOptionAndSetPairs": [{"designOptionId": {"guid": canopy}, "setName": "Made"}]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_INJECTED, "Failed to move design option.")]})

    def test_a_failing_inner_query_answers_the_commands_error(self):
        cases = [
            ("GetDesignOptionSets", {}, "HostDesignOptionList", 1, error(ERR_INJECTED, "Unable to retrieve design option sets.")),
            ("GetDesignOptionCombinations", {}, "HostDesignOptionCombinationActiveList", 2,
             error(ERR_INJECTED, "Unable to get design option combinations.")),
            ("GetDesignOptions", {}, "HostDesignOptionGet", 3, error(ERR_INJECTED, "Unable to retrieve design options.")),
        ]
        for command, parameters, operation, skip, expected in cases:
            with self.subTest(command=command):
                self.inject(operation, skip=skip)
                self.assertEqual(self.run_command(command, parameters), expected)

        # The entries of the element queries have an error form of their own.
        pergola, canopy = self.options["Pergola"], self.options["Canopy"]
        self.inject("HostDesignOptionElementList")
        answer = self.run_command("GetElementsOfDesignOptions", {"designOptions": [option_id(pergola), option_id(canopy)]})
        self.assertEqual(answer, {"elementsOfDesignOptions": [
            error(ERR_INJECTED, "Unable to retrieve design options."),
            {"designOptionId": {"guid": canopy}, "elements": [element_id(self.elements["SL-BALCONY"])]}]})
        wall, column = self.elements["W-0-S"], self.elements["C-0-1"]
        for operation in ("HostElementDesignOptionGet", "HostDesignOptionGet"):
            with self.subTest(operation=operation):
                self.inject(operation)
                answer = self.run_command("GetDesignOptionForElements", {"elements": [element_id(column), element_id(wall)]})
                self.assertEqual(answer, {"designOptionForElements": [
                    error(ERR_INJECTED, "Unable to retrieve design options."), {"elementId": {"guid": wall}, "type": "NotLinkedToAnyDesignOption"}]})

    def test_a_refused_undo_step_answers_every_item_with_the_hosts_code(self):
        pergola = self.options["Pergola"]
        cases = {
            "CreateDesignOptionSets": (["One", "Two"], failed(ERR_REFUSED, "Failed to create design option set.")),
            "CreateDesignOptions": ([{"name": "Porch", "id": "EN-03", "ownerSetName": "Entrance"}] * 2, error(ERR_REFUSED, "Failed to create design option.")),
            "CreateDesignOptionCombinations": ([{"name": "Made", "activeDesignOptions": []}] * 2,
                                               error(ERR_REFUSED, "Unable to create design option combination.")),
            "SetActiveDesignOptionsInCombinations": ([{"designOptionCombinationId": {"guid": self.combinations["Pergola Scheme"]}, "activeDesignOptions": []}] * 2,
                                                     failed(ERR_REFUSED, "Failed to set active design options in combination.")),
            "MoveElementsToDesignOptions": ([{"elementId": {"guid": self.elements["W-0-S"]}, "designOptionId": {"guid": pergola}}] * 2,
                                            failed(ERR_REFUSED, "Failed to move element to design option.")),
            "MoveDesignOptionsToAnotherSet": ([{"designOptionId": {"guid": pergola}, "setName": "Entrance"}] * 2, failed(ERR_REFUSED, "Failed to move design option.")),
        }
        for command, (items, entry) in cases.items():
            with self.subTest(command=command):
                self.inject("HostUndoableCommandRun", code=ERR_REFUSED)
                member, answer_member, _ = CHANGES[command]
                self.assertEqual(self.run_command(command, {member: items}), {answer_member: [entry, entry]})
        self.assertEqual(self.design(), self.sample["designOptions"])


@unittest.skipIf(HOST_VERSION >= 29, "from Archicad 29 on the design option library serves the commands")
class DesignOptionCommandsBeforeArchicad29Test(unittest.TestCase):
    def test_every_command_but_the_combinations_is_refused_whatever_its_parameters(self):
        with RunningHost("--no-input-check") as host:
            before = host.control("DumpProject")["project"]["designOptions"]
            for command in (c for c in COMMANDS if c != "GetDesignOptionCombinations"):
                for parameters in ({}, {"designOptionSets": ["Facade"]}):
                    with self.subTest(command=command, parameters=parameters):
                        self.assertEqual(host.execute("OmbravoVexal", command, parameters),
                                         error(ERR_NOTOFFERED, "This command requires Archicad 29 or newer."))
            self.assertEqual(host.log("undo"), [])
            self.assertEqual(host.control("DumpProject")["project"]["designOptions"], before)


if __name__ == "__main__":
    unittest.main()
