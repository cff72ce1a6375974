"""Layers, layer combinations, graphic override combinations, renovation filters and the design
options of saved views over HTTP, with the project read back through "Host.DumpProject"."""
import copy
import unittest

from hostharness import HOST_VERSION
from owncommands import ERR_BADPARS, ERR_GENERAL, ERR_INJECTED, ERR_NOTFOUND, OwnCommandTestCase


def layers_by_name(project):
    return {layer["name"]: layer for layer in project["attributes"]["layers"]}


class LayerTest(OwnCommandTestCase):
    def test_layer_combination_applies_its_layer_states(self):
        answer = self.run_own("ActivateLayerCombination", {"name": "Solar Study - Site"})
        self.assertEqual(answer, {"success": True, "index": 3})
        project = self.project()
        layers = layers_by_name(project)
        self.assertTrue(layers["Zones - Apartments"]["hidden"])
        self.assertTrue(layers["Walls - Exterior"]["locked"])
        self.assertTrue(layers["Roofs"]["wireframe"])
        self.assertFalse(layers["Slabs"]["hidden"])
        self.assertEqual(project["activeLayerCombination"], 3)

    def test_layer_combination_failures(self):
        before = self.project()
        self.assertError(self.run_own("ActivateLayerCombination", {"name": "Solar Study"}),
                         "No layer combination named 'Solar Study' in this project.", ERR_NOTFOUND)
        self.inject("HostLayerCombinationActivate")
        self.assertError(self.run_own("ActivateLayerCombination", {"name": "Solar Study - Site"}),
                         "Found 'Solar Study - Site' but Archicad would not activate it.", ERR_INJECTED)
        self.assertEqual(self.project(), before)
        self.assertError(self.run_unchecked("ActivateLayerCombination", {"name": ""}),
                         "A layer combination needs a name.", ERR_BADPARS)

    def test_layers_change_in_one_undo_step(self):
        answer = self.run_own("ModifyLayers", {"layers": [{"name": "Roofs", "isHidden": True, "isWireframe": True},
                                                          {"name": "Slabs"}]})
        self.assertEqual(answer, {"success": True, "changed": 2})
        layers = layers_by_name(self.project())
        self.assertEqual((layers["Roofs"]["hidden"], layers["Roofs"]["locked"], layers["Roofs"]["wireframe"]), (True, False, True))
        self.assertEqual(layers["Slabs"], layers_by_name(self.sample)["Slabs"], "an item with only a name rewrites its layer unchanged")
        self.assertEqual(self.host.log("undo"), [{"title": "Change layer visibility", "result": 0}])

    def test_each_switch_changes_only_its_own_bit(self):
        project = copy.deepcopy(self.sample)
        roofs = layers_by_name(project)["Roofs"]
        roofs.update(hidden=True, locked=True, wireframe=True)
        self.load(project)
        for member, key in (("isHidden", "hidden"), ("isLocked", "locked"), ("isWireframe", "wireframe")):
            with self.subTest(member=member):
                self.run_own("ModifyLayers", {"layers": [{"name": "Roofs", member: False}]})
                layer = layers_by_name(self.project())["Roofs"]
                self.assertFalse(layer[key])
                self.run_own("ModifyLayers", {"layers": [{"name": "Roofs", member: True}]})
                self.assertEqual(layers_by_name(self.project())["Roofs"], roofs)

    def test_a_failing_item_stops_the_step_and_keeps_its_message(self):
        answer = self.run_own("ModifyLayers", {"layers": [{"name": "Roofs", "isHidden": True}, {"name": "Landscape"},
                                                          {"name": "Slabs", "isHidden": True}]})
        self.assertError(answer, "No layer named 'Landscape' in this project.", ERR_NOTFOUND)
        self.assertEqual(self.host.log("undo"), [{"title": "Change layer visibility", "result": ERR_NOTFOUND}])
        self.assertEqual(self.project()["attributes"], self.sample["attributes"], "the step was rolled back")

    def test_layer_failures(self):
        cases = [
            ("HostAttributeGet", [{"name": "Roofs"}], "Found 'Roofs' but could not read it.", ERR_INJECTED),
            ("HostAttributeModify", [{"name": "Roofs"}], "Archicad refused to change layer 'Roofs'.", ERR_INJECTED),
            ("HostUndoableCommandRun", [{"name": "Roofs"}], "Failed to change the layers.", ERR_INJECTED),
            (None, [{"name": "Roofs"}, {"isHidden": True}], "Every layer needs a name.", ERR_BADPARS),
        ]
        for operation, layers, message, code in cases:
            with self.subTest(message=message):
                if operation:
                    self.inject(operation, host=self.unchecked)
                self.assertError(self.run_unchecked("ModifyLayers", {"layers": layers}), message, code)
        for layers in ([], None, [1, 2]):
            with self.subTest(layers=layers):
                self.assertError(self.run_unchecked("ModifyLayers", {} if layers is None else {"layers": layers}),
                                 "Nothing to change: 'layers' is empty.", ERR_BADPARS)
        self.assertEqual(self.project(self.unchecked)["attributes"], self.sample["attributes"])


class OverridesAndRenovationTest(OwnCommandTestCase):
    def test_override_combinations_in_the_hosts_order(self):
        expected = [{"guid": c["guid"], "name": c["name"]} for c in self.sample["graphicOverrideCombinations"]]
        self.assertEqual(self.run_own("GetGraphicOverrideCombinations"), {"success": True, "combinations": expected})
        self.inject("HostGraphicOverrideCombinationGet", skip=1)
        self.assertEqual(self.run_own("GetGraphicOverrideCombinations")["combinations"], [expected[0]] + expected[2:],
                         "a combination the host cannot name is left out")
        self.inject("HostGraphicOverrideCombinationList")
        self.assertError(self.run_own("GetGraphicOverrideCombinations"), "Failed to list the graphic override combinations.",
                         ERR_INJECTED)

    def test_renovation_filters_and_the_one_shown(self):
        filters = [{"guid": f["guid"], "name": f["name"]} for f in self.sample["renovationFilters"]]
        answer = self.run_own("GetRenovationFilters")
        self.assertEqual(answer, {"success": True, "renovationFilters": filters, "actual": self.sample["activeRenovationFilter"]})
        self.inject("HostActiveRenovationFilterGet")
        self.inject("HostRenovationFilterNameGet")
        self.assertEqual(self.run_own("GetRenovationFilters"), {"success": True, "renovationFilters": filters[1:]})
        self.inject("HostRenovationFilterList")
        self.assertError(self.run_own("GetRenovationFilters"), "Failed to list the renovation filters.", ERR_INJECTED)

    def test_set_renovation_filter(self):
        existing = self.sample["renovationFilters"][0]
        answer = self.run_own("SetRenovationFilter", {"guid": existing["guid"].lower()})
        self.assertEqual(answer, {"success": True, "name": existing["name"]})
        self.assertEqual(self.project()["activeRenovationFilter"], existing["guid"])

        other = self.sample["renovationFilters"][2]
        self.inject("HostRenovationFilterNameGet")
        self.assertEqual(self.run_own("SetRenovationFilter", {"guid": other["guid"].lower()}),
                         {"success": True, "name": other["guid"].lower()}, "named by the guid as given")
        self.assertEqual(self.project()["activeRenovationFilter"], other["guid"])

    def test_set_renovation_filter_failures(self):
        guid = self.sample["renovationFilters"][1]["guid"]
        name = self.sample["renovationFilters"][1]["name"]
        self.inject("HostRenovationFilterList", code=ERR_NOTFOUND)
        self.assertError(self.run_own("SetRenovationFilter", {"guid": guid}), "Failed to list the renovation filters.", ERR_GENERAL)
        for text in ("D1A2B3C4-0000-4000-8000-000000000000", "not a guid"):
            with self.subTest(text=text):
                self.assertError(self.run_own("SetRenovationFilter", {"guid": text}),
                                 f"No renovation filter with the guid '{text}' in this project.", ERR_BADPARS)
        self.inject("HostActiveRenovationFilterSet")
        self.assertError(self.run_own("SetRenovationFilter", {"guid": guid}), f"Found '{name}' but Archicad would not show it.",
                         ERR_INJECTED)
        self.assertEqual(self.project()["activeRenovationFilter"], self.sample["activeRenovationFilter"])
        self.assertError(self.run_unchecked("SetRenovationFilter", {"guid": ""}), "A renovation filter needs its guid.", ERR_BADPARS)


class ViewDesignOptionsTest(OwnCommandTestCase):
    # From Archicad 29 on every view changes in an undo step of its own; the older interfaces
    # change it without one.
    UNDO_STEPS = HOST_VERSION >= 29

    def views(self, project=None):
        return {v["name"]: v for v in (project or self.project())["modelViews"]}

    def items(self, *names):
        views = self.views(self.sample)
        return [{"guid": views[name]["navigatorItemId"]} for name in names]

    def combination(self, name):
        return next(c for c in self.sample["designOptions"]["combinations"] if c["name"] == name)

    def test_views_show_the_combination_named(self):
        pergola = self.combination("Pergola Scheme")
        for text in (" Pergola Scheme\t", pergola["guid"].lower()):
            with self.subTest(text=text):
                self.setUp()
                answer = self.run_own("SetViewDesignOptions", {"navigatorItemIds": self.items("Ground Floor Plan", "Sun Study 3D"),
                                                               "combination": text})
                self.assertEqual(answer, {"success": True, "name": "Pergola Scheme", "views": 2})
                views = self.views()
                self.assertEqual(views["Ground Floor Plan"]["designOptionCombination"], pergola["guid"])
                self.assertEqual(views["Sun Study 3D"]["designOptionCombination"], pergola["guid"])
                self.assertNotIn("designOptionCombination", views["North Elevation"])
                undo = self.host.log("undo")
                self.assertEqual(undo, [{"title": "Set the Design Options of a view", "result": 0}] * 2 if self.UNDO_STEPS else [])

    def test_blank_combination_is_the_main_model_only(self):
        for parameters in ({"combination": "  \n "}, {}):
            with self.subTest(parameters=parameters):
                answer = self.run_own("SetViewDesignOptions", {"navigatorItemIds": self.items("Roof Plan"), **parameters})
                self.assertEqual(answer, {"success": True, "name": "", "views": 1})
                self.assertNotIn("designOptionCombination", self.views()["Roof Plan"])

    def test_the_first_combination_matching_by_guid_or_name_wins(self):
        combinations = self.sample["designOptions"]["combinations"]
        named_like_guid = {**combinations[1], "name": combinations[0]["guid"]}
        for order, chosen in (([named_like_guid, combinations[0]], named_like_guid), ([combinations[0], named_like_guid], combinations[0])):
            with self.subTest(first=order[0]["name"]):
                project = copy.deepcopy(self.sample)
                project["designOptions"]["combinations"] = order
                self.load(project)
                answer = self.run_own("SetViewDesignOptions", {"navigatorItemIds": self.items("North Elevation"),
                                                               "combination": combinations[0]["guid"]})
                self.assertEqual(answer["name"], chosen["name"])
                self.assertEqual(self.views()["North Elevation"]["designOptionCombination"], chosen["guid"])

    def test_a_failing_view_stops_the_rest_and_keeps_those_before_it(self):
        items = self.items("Ground Floor Plan") + [{"guid": "1C2D3E4F-0000-4000-8000-000000000009"}] + self.items("Sun Study 3D")
        answer = self.run_own("SetViewDesignOptions", {"navigatorItemIds": items, "combination": "Green Roof Scheme"})
        self.assertError(answer, "Archicad would not hand over the Design Options of the view "
                                 "'1C2D3E4F-0000-4000-8000-000000000009'.", ERR_NOTFOUND)
        views = self.views()
        self.assertEqual(views["Ground Floor Plan"]["designOptionCombination"], self.combination("Green Roof Scheme")["guid"])
        self.assertNotIn("designOptionCombination", views["Sun Study 3D"])

    def test_request_and_interface_failures(self):
        one = self.items("Ground Floor Plan")
        cases = [
            (None, {"navigatorItemIds": one, "combination": "Scheme C"}, "No Design Option Combination 'Scheme C' in this project.",
             ERR_BADPARS),
            (None, {"navigatorItemIds": [{"guid": ""}]}, "Every view needs its navigator item guid.", ERR_BADPARS),
            ("HostDesignOptionManagerOpen", {"navigatorItemIds": one}, "Archicad would not hand over its Design Options.", ERR_INJECTED),
            ("HostAddOnGuidGet", {"navigatorItemIds": one}, "Archicad would not hand over its Design Options.", ERR_INJECTED),
            ("HostDesignOptionCombinationList", {"navigatorItemIds": one}, "Failed to list the Design Option Combinations.",
             ERR_INJECTED),
            ("HostViewDesignOptionSettingsGet", {"navigatorItemIds": one},
             f"Archicad would not hand over the Design Options of the view '{one[0]['guid']}'.", ERR_INJECTED),
        ]
        for operation, parameters, message, code in cases:
            with self.subTest(message=message):
                if operation:
                    self.inject(operation, host=self.unchecked)
                self.assertError(self.run_unchecked("SetViewDesignOptions", parameters), message, code)
        for parameters in ({}, {"navigatorItemIds": []}, {"navigatorItemIds": ["59C05039-262F-5275-B000-865321F58033"]}):
            with self.subTest(parameters=parameters):
                self.assertError(self.run_unchecked("SetViewDesignOptions", parameters),
                                 "Name at least one view by its navigator item guid.", ERR_BADPARS)
        self.assertEqual(self.project(self.unchecked)["modelViews"], self.sample["modelViews"])

    def test_a_refused_change_of_a_view(self):
        self.inject("HostViewDesignOptionSettingsSet")
        answer = self.run_own("SetViewDesignOptions", {"navigatorItemIds": self.items("North Elevation"),
                                                       "combination": "Pergola Scheme"})
        self.assertEqual(self.project()["modelViews"], self.sample["modelViews"])
        if self.UNDO_STEPS:
            self.assertError(answer, f"Archicad would not set the Design Options of the view '{self.items('North Elevation')[0]['guid']}'.",
                             ERR_INJECTED)
            self.assertEqual(self.host.log("undo"), [{"title": "Set the Design Options of a view", "result": ERR_INJECTED}])
        else:
            # The older interfaces complete a change without telling whether it took.
            self.assertEqual(answer, {"success": True, "name": "Pergola Scheme", "views": 1})


if __name__ == "__main__":
    unittest.main()
