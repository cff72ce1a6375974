"""Building the Layout Book and placing Drawings of views over HTTP: layouts on their master
layouts (one made for a new name, its settings taken over), subsets with their numbering, detail
and worksheet databases with their navigator items, Drawings with clip polygons, anchors and
scales, relinks that replace the Drawing, and each refusal of the host, read back through
"Host.DumpProject"."""
import copy
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, SampleHostTestCase

ERR_INJECTED = -2130312000  # a code no host operation answers by itself


def error(code, message):
    return {"error": {"code": code, "message": message}}


def guid(value):
    return {"guid": value}


def xy(x, y):
    return {"x": x, "y": y}


class NavigatorTestCase(SampleHostTestCase):
    def project(self):
        return self.host.control("DumpProject")["project"]

    def refuse(self, operation, code=ERR_INJECTED, skip=0, times=1):
        self.host.control("FailOperation", {"operation": operation, "code": code, "skip": skip, "times": times})

    def item_named(self, project, name, type_name=None):
        return next(i for i in project["navigator"]["items"] if i["name"] == name and type_name in (None, i["type"]))

    def database_named(self, project, name):
        return next(d for d in project["databases"] if d["name"] == name)

    def databases_of_type(self, project, type_name):
        return [d for d in project["databases"] if d["type"] == type_name]

    def settings_of(self, project, database_guid):
        return next(s for s in project["layoutBook"]["layouts"] if s["database"] == database_guid)

    def elements_by_guid(self, project):
        return {e["guid"]: e for e in project["elements"]}


class LayoutTest(NavigatorTestCase):
    def layouts(self, items):
        return self.vexal("CreateLayout", {"layoutsData": items})["databases"]

    def test_two_layouts_under_a_new_master_name_share_one_master_and_take_its_settings(self):
        answer = self.layouts([
            {"masterLayoutName": "A1 Portrait Master", "layoutName": "B-201 Sun Hours"},
            {"masterLayoutName": "A1 Portrait Master", "layoutName": "B-202 Overshadowing",
             "layoutParameters": {"horizontalSize": 0.841, "leftMargin": 0.02, "customLayoutNumber": "B-202",
                                  "customLayoutNumbering": True, "displayMasterLayoutBelow": False}},
        ])
        project = self.project()
        masters = [d for d in self.databases_of_type(project, "MasterLayout") if d["name"] == "A1 Portrait Master"]
        self.assertEqual(len(masters), 1, "the second item finds the master the first one made")
        master = masters[0]
        master_item = self.item_named(project, "A1 Portrait Master", "MasterLayoutItem")
        masters_folder = self.item_named(self.sample, "Masters", "MasterFolderItem")
        self.assertEqual((master_item["database"], master_item["parent"]), (master["guid"], masters_folder["guid"]))

        first, second = (self.database_named(project, name) for name in ("B-201 Sun Hours", "B-202 Overshadowing"))
        self.assertEqual(answer, [{"databaseId": guid(first["guid"])}, {"databaseId": guid(second["guid"])}])
        master_settings = self.settings_of(project, master["guid"])
        inherited = {k: master_settings[k] for k in ("horizontalSize", "verticalSize", "leftMargin", "topMargin", "rightMargin",
                                                     "bottomMargin", "displayMasterLayoutBelow")}
        first_settings = self.settings_of(project, first["guid"])
        self.assertEqual(first_settings["master"], master["guid"])
        self.assertEqual({k: first_settings[k] for k in inherited}, inherited)
        second_settings = self.settings_of(project, second["guid"])
        self.assertEqual({k: second_settings[k] for k in inherited},
                         dict(inherited, horizontalSize=0.841, leftMargin=0.02, displayMasterLayoutBelow=False))
        self.assertEqual((second_settings["customLayoutNumber"], second_settings["customLayoutNumbering"]), ("B-202", True))
        # New layouts stand in the Layout Book's book when no parent is named.
        book = self.item_named(self.sample, "Harbour Lane Layout Book", "BookItem")
        for layout in (first, second):
            item = next(i for i in project["navigator"]["items"] if i.get("database") == layout["guid"])
            self.assertEqual((item["type"], item["map"], item["parent"]), ("LayoutItem", "LayoutBook", book["guid"]))

    def test_a_master_navigator_item_wins_over_a_name_and_its_settings_are_taken(self):
        master_item = self.item_named(self.sample, "A2 Landscape Master", "MasterLayoutItem")
        entry, = self.layouts([{"masterNavigatorItemId": guid(master_item["guid"]), "masterLayoutName": "Not Made",
                                "layoutName": "A-103 Daylight"}])
        project = self.project()
        layout = self.database_named(project, "A-103 Daylight")
        self.assertEqual(entry, {"databaseId": guid(layout["guid"])})
        self.assertEqual(len(self.databases_of_type(project, "MasterLayout")), len(self.databases_of_type(self.sample, "MasterLayout")))
        settings = self.settings_of(project, layout["guid"])
        self.assertEqual((settings["master"], settings["horizontalSize"], settings["verticalSize"], settings["leftMargin"]),
                         (master_item["database"], 0.594, 0.42, 0.015))
        self.assertEqual(settings["customData"], [], "custom data is not taken from the master")

    def test_a_layout_under_a_named_parent(self):
        subset, = self.vexal("CreateLayoutSubset", {"subsetsData": [{"name": "Solar Studies"}]})["navigatorItems"]
        self.assertEqual(subset, {"success": True})
        parent = self.item_named(self.project(), "Solar Studies", "SubSetItem")
        entry, = self.layouts([{"masterLayoutName": "A2 Landscape Master", "layoutName": "S-01",
                                "parentNavigatorItemId": guid(parent["guid"])}])
        item = next(i for i in self.project()["navigator"]["items"] if i.get("database") == entry["databaseId"]["guid"])
        self.assertEqual(item["parent"], parent["guid"])

    def test_an_item_ends_at_its_first_error(self):
        before = self.sample
        cases = [
            ("neither master name nor item", [{"layoutName": "X"}], None,
             error(ERR_BADPARS, "Either masterLayoutName or masterNavigatorItemId must be provided.")),
            ("a master item of nothing", [{"masterNavigatorItemId": guid("0A0A0A0A-0000-4000-8000-000000000001"), "layoutName": "X"}],
             None, error(ERR_NOTFOUND, "Failed to get master layout from masterNavigatorItemId.")),
            ("a refused master", [{"masterLayoutName": "New Master", "layoutName": "X"}], "HostDatabaseCreate",
             error(ERR_INJECTED, "Failed to create master layout.")),
        ]
        for what, items, operation, expected in cases:
            with self.subTest(what):
                self.host.control("LoadProject", {"project": before})
                if operation:
                    self.refuse(operation)
                self.assertEqual(self.layouts(items), [expected])
                project = self.project()
                self.assertEqual(len(project["databases"]), len(before["databases"]), "no layout under no master")
                self.assertEqual(len(project["navigator"]["items"]), len(before["navigator"]["items"]))

    def test_a_refused_layout_keeps_the_master_it_made(self):
        self.refuse("HostLayoutCreate")
        self.assertEqual(self.layouts([{"masterLayoutName": "New Master", "layoutName": "X"}, {"masterLayoutName": "New Master",
                                                                                                "layoutName": "Y"}]),
                         [error(ERR_INJECTED, "Failed to create layout."), {"databaseId": guid(self.database_named(self.project(), "Y")["guid"])}])
        project = self.project()
        self.assertEqual([d["name"] for d in self.databases_of_type(project, "MasterLayout")].count("New Master"), 1)
        self.assertNotIn("X", [d["name"] for d in project["databases"]])

    def test_the_new_layout_is_found_by_name_when_the_list_does_not_show_it(self):
        # The second list (after the creation) is refused: the layout is looked up by its name.
        self.refuse("HostLayoutDatabaseList", skip=1)
        entry, = self.layouts([{"masterLayoutName": "A2 Landscape Master", "layoutName": "By Name"}])
        self.assertEqual(entry, {"databaseId": guid(self.database_named(self.project(), "By Name")["guid"])})
        # With the name's list refused too, the layout stays but has no identifier to answer.
        self.refuse("HostLayoutDatabaseList", skip=1, times=2)
        entry, = self.layouts([{"masterLayoutName": "A2 Landscape Master", "layoutName": "Unresolved"}])
        self.assertEqual(entry, error(ERR_GENERAL, "Layout created but could not resolve its database id."))
        self.database_named(self.project(), "Unresolved")

    def test_long_names_are_cut_to_their_fields(self):
        name = "L" * 254 + "\U0001F600" + "tail"
        number = "N" * 254 + "\u00e9"  # two bytes that do not fit after 254
        entry, = self.layouts([{"masterLayoutName": "A2 Landscape Master", "layoutName": name,
                                "layoutParameters": {"customLayoutNumber": number}}])
        project = self.project()
        layout = next(d for d in project["databases"] if d["guid"] == entry["databaseId"]["guid"])
        self.assertEqual(layout["name"], "L" * 254)
        self.assertEqual(self.settings_of(project, layout["guid"])["customLayoutNumber"], "N" * 254)


class SubsetTest(NavigatorTestCase):
    def subsets(self, items):
        return self.vexal("CreateLayoutSubset", {"subsetsData": items})["navigatorItems"]

    def stored(self, project, name):
        item = self.item_named(project, name, "SubSetItem")
        return item, next(s for s in project["layoutBook"]["subsets"] if s["navigatorItem"] == item["guid"])

    def test_numbering_styles_and_prefix_flags(self):
        defaults = self.sample["layoutBook"]["subsetDefaults"]
        cases = [
            ({"numberingStyle": "abc"}, {"numberingStyle": 1}),
            ({"numberingStyle": "ABC"}, {"numberingStyle": 2}),
            ({"numberingStyle": "1"}, {"numberingStyle": 3}),
            ({"numberingStyle": "01"}, {"numberingStyle": 4}),
            ({"numberingStyle": "001"}, {"numberingStyle": 5}),
            ({"numberingStyle": "0001"}, {"numberingStyle": 6}),
            ({"numberingStyle": "noID"}, {"numberingStyle": 8}),
            ({"numberingStyle": "Undefined"}, {"numberingStyle": 0}),
            ({"ownPrefix": "SOL"}, {"ownPrefix": "SOL", "addOwnPrefix": True}),
            ({"ownPrefix": "SOL", "addOwnPrefix": False}, {"ownPrefix": "SOL", "addOwnPrefix": False}),
            ({"addOwnPrefix": True}, {"addOwnPrefix": True}),
            ({"customNumber": "7"}, {"customNumber": "7", "customNumbering": True}),
            ({"customNumber": "7", "customNumbering": False}, {"customNumber": "7", "customNumbering": False}),
            ({"startAt": 5, "continueNumbering": True, "useUpperPrefix": False, "includeToIDSequence": False},
             {"startAt": 5, "continueNumbering": True, "useUpperPrefix": False}),
        ]
        items = [dict(members, name=f"Subset {n}") for n, (members, _) in enumerate(cases)]
        self.assertEqual(self.subsets(items), [{"success": True}] * len(cases))
        project = self.project()
        book = self.item_named(self.sample, "Harbour Lane Layout Book", "BookItem")
        for n, (members, changed) in enumerate(cases):
            with self.subTest(members):
                item, subset = self.stored(project, f"Subset {n}")
                self.assertEqual((item["map"], item["parent"]), ("LayoutBook", book["guid"]))
                self.assertEqual({k: v for k, v in subset.items() if k != "navigatorItem"}, dict(defaults, **changed))

    def test_a_subset_under_another_and_long_texts(self):
        self.subsets([{"name": "Outer"}])
        outer = self.item_named(self.project(), "Outer", "SubSetItem")
        long_text = "P" * 126 + "\U0001F600" + "more"
        self.assertEqual(self.subsets([{"name": "S" * 200, "ownPrefix": long_text, "parentNavigatorItemId": guid(outer["guid"])}]),
                         [{"success": True}])
        item, subset = self.stored(self.project(), "S" * 127)
        self.assertEqual((item["parent"], subset["ownPrefix"]), (outer["guid"], "P" * 126))

    def test_refusals_per_item(self):
        for operation, message in (("HostLayoutSubsetDefaultsGet", "Failed to get subset defaults."),
                                   ("HostLayoutSubsetCreate", "Failed to create subset.")):
            with self.subTest(operation):
                self.refuse(operation)
                self.assertEqual(self.subsets([{"name": "Refused"}, {"name": "Made"}]), [error(ERR_INJECTED, message), {"success": True}])
        names = [i["name"] for i in self.project()["navigator"]["items"] if i["type"] == "SubSetItem"]
        self.assertEqual(names, ["Made", "Made"])


class DetailsAndWorksheetsTest(NavigatorTestCase):
    def test_databases_with_their_project_map_items(self):
        cases = [("CreateDetails", "detailsData", "Detail", "DetailDrawingItem", "Failed to create detail database."),
                 ("CreateWorksheets", "worksheetsData", "Worksheet", "WorksheetDrawingItem", "Failed to create worksheet database.")]
        for command, member, type_name, item_type, refusal in cases:
            with self.subTest(command):
                self.refuse("HostDatabaseCreate", skip=1)
                answer = self.vexal(command, {member: [{"name": "Eaves", "referenceId": "X-1"}, {"name": "Refused", "referenceId": "X-2"},
                                                       {"name": "Sill", "referenceId": "X-3"}]})["databases"]
                project = self.project()
                made = [d for d in self.databases_of_type(project, type_name) if d["name"] in ("Eaves", "Sill")]
                self.assertEqual(answer, [{"databaseId": guid(made[0]["guid"])}, error(ERR_INJECTED, refusal),
                                          {"databaseId": guid(made[1]["guid"])}])
                self.assertEqual([d["referenceId"] for d in made], ["X-1", "X-3"])
                for database in made:
                    item = next(i for i in project["navigator"]["items"] if i.get("database") == database["guid"])
                    self.assertEqual((item["type"], item["map"], item["name"], item["id"]),
                                     (item_type, "ProjectMap", database["name"], database["referenceId"]))
                self.assertEqual(project["currentDatabase"], self.sample["currentDatabase"], "none is made current")
                self.host.control("LoadProject", {"project": self.sample})


class DrawingTestCase(NavigatorTestCase):
    def setUp(self):
        super().setUp()
        self.layout = self.database_named(self.sample, "A-101 Solar Access")
        self.other_layout = self.database_named(self.sample, "A-102 Shadow Diagrams")
        self.view = self.item_named(self.sample, "North Elevation", "ElevationItem")

    def drawings(self, items):
        return self.vexal("CreateDrawings", {"drawingsData": items})["elements"]

    def drawing(self, **members):
        return dict({"navigatorItemId": guid(self.view["guid"]), "name": "North", "position": xy(0.2, 0.1)}, **members)

    def records(self, entries, project=None):
        by_guid = self.elements_by_guid(project or self.project())
        return [by_guid[entry["elementId"]["guid"]] for entry in entries]


class DrawingCreationTest(DrawingTestCase):
    def test_clip_polygons_anchors_and_scales(self):
        # The Drawing tool's own angle shows where an item gives none.
        project = copy.deepcopy(self.sample)
        project["toolDefaults"].append({"type": "Drawing", "layer": 1, "anchorPoint": 4, "useOwnOrigoAsAnchor": True, "ratio": 1.0,
                                        "angle": 0.25, "border": True, "borderPen": 1})
        self.host.control("LoadProject", {"project": project})
        square = [xy(0, 0), xy(0.1, 0), xy(0.1, 0.1)]
        on_layout = {"layoutDatabaseId": guid(self.layout["guid"])}
        cases = [
            (dict(clipPolygon=square + [xy(0.0005, -0.0005)], **on_layout),
             {"isCutWithFrame": True, "coords": [[0, 0], [0.1, 0], [0.1, 0.1], [0, 0]], "ringEnds": [4]}),
            (dict(clipPolygon=square + [xy(0.05, 0.2)]),
             {"isCutWithFrame": True, "coords": [[0, 0], [0.1, 0], [0.1, 0.1], [0.05, 0.2], [0, 0]], "ringEnds": [5]}),
            (dict(clipPolygon=[xy(0, 0), xy(1, 0), xy(0, 0)]), {"isCutWithFrame": False, "coords": None}),
            (dict(anchor="topLeft"), {"anchorPoint": 0}),
            (dict(anchor="middle"), {"anchorPoint": 4}),
            ({}, {"anchorPoint": 4, "ratio": 1.0, "angle": 0.25}),
            (dict(scale=0.02, angle=-0.5), {"ratio": 0.02, "angle": -0.5}),
        ]
        entries = self.drawings([self.drawing(**members) for members, _ in cases])
        after = self.project()
        for (members, expected), record in zip(cases, self.records(entries, after)):
            with self.subTest(members):
                self.assertEqual((record["type"], record["database"], record["drawingGuid"], record["name"], record["nameType"]),
                                 ("Drawing", self.layout["guid"], self.view["guid"], "North", 2))
                self.assertEqual(record["pos"], xy(0.2, 0.1))
                memo = record.get("memo", {})
                for key, value in expected.items():
                    self.assertEqual(memo.get(key) if key in ("coords", "ringEnds") else record[key], value, key)
        self.assertEqual(after["currentDatabase"], self.sample["currentDatabase"], "the starting database is current again")
        self.assertEqual(after["frontWindow"], self.layout["guid"], "the window brought to the front stays")
        self.assertEqual(self.host.log("undo")[-1:], [{"title": "CreateDrawingsCommand", "result": 0}])

    def test_an_item_without_a_layout_goes_where_the_last_switch_went(self):
        entries = self.drawings([self.drawing(layoutDatabaseId=guid(self.other_layout["guid"])), self.drawing(name="Second")])
        self.assertEqual([r["database"] for r in self.records(entries)], [self.other_layout["guid"]] * 2)

    def test_without_the_starting_database_every_drawing_goes_to_the_current_one(self):
        project = dict(self.sample, currentDatabase=self.layout["guid"])
        self.host.control("LoadProject", {"project": project})
        self.refuse("HostCurrentDatabaseGet")
        entry, = self.drawings([self.drawing(layoutDatabaseId=guid(self.other_layout["guid"]))])
        record, = self.records([entry])
        self.assertEqual(record["database"], self.layout["guid"])

    def test_refusals(self):
        cases = [
            ("HostElementDefaultsGet", 0, [error(ERR_INJECTED, "Failed to get drawing defaults."), None]),
            ("HostElementCreate", 0, [error(ERR_INJECTED, "Failed to create drawing."), None]),
            ("HostDatabaseMakeCurrent", 0, [error(ERR_INJECTED, "Failed to activate the layout database."), None]),
            ("HostUndoableCommandRun", 0, [error(ERR_INJECTED, "Failed to execute command in undo scope.")]),
        ]
        items = [self.drawing(layoutDatabaseId=guid(self.layout["guid"])), self.drawing(layoutDatabaseId=guid(self.layout["guid"]))]
        for operation, skip, expected in cases:
            with self.subTest(operation):
                self.host.control("LoadProject", {"project": self.sample})
                self.refuse(operation, skip=skip)
                answer = self.drawings(items)
                self.assertEqual(len(answer), len(expected))
                for entry, wanted in zip(answer, expected):
                    if wanted is None:
                        self.assertIn("elementId", entry)
                    else:
                        self.assertEqual(entry, wanted)
                project = self.project()
                made = len(project["elements"]) - len(self.sample["elements"])
                self.assertEqual(made, sum(1 for entry in answer if "elementId" in entry))
                self.assertEqual(project["currentDatabase"], self.sample["currentDatabase"])

    def test_a_view_the_navigator_does_not_have_is_refused(self):
        entry, = self.drawings([self.drawing(navigatorItemId=guid("0A0A0A0A-0000-4000-8000-000000000002"))])
        self.assertEqual(entry, error(ERR_BADPARS, "Failed to create drawing."))


class DrawingRelinkTest(DrawingTestCase):
    def setUp(self):
        super().setUp()
        # The Drawings of a layout are reached with the layout current.
        self.host.control("LoadProject", {"project": dict(self.sample, currentDatabase=self.layout["guid"])})
        self.old = next(e for e in self.sample["elements"] if e["type"] == "Drawing" and e["name"] == "Shadows 09:00")
        self.section = self.item_named(self.sample, "Section A-A", "SectionItem")

    def relink(self, element_guid, **members):
        item = dict({"elementId": guid(element_guid), "navigatorItemId": guid(self.section["guid"]),
                     "layoutDatabaseId": guid(self.layout["guid"])}, **members)
        return self.vexal("ChangeDrawingLink", {"drawingsWithNewLinks": [item]})["elements"]

    def test_the_drawing_is_made_anew_from_the_old_ones_settings(self):
        entry, = self.relink(self.old["guid"])
        self.assertNotEqual(entry["elementId"]["guid"], self.old["guid"])
        project = self.project()
        by_guid = self.elements_by_guid(project)
        self.assertNotIn(self.old["guid"], by_guid)
        new = by_guid[entry["elementId"]["guid"]]
        kept = ("name", "nameType", "pos", "ratio", "angle", "drawingScale", "modelOffset", "isCutWithFrame")
        self.assertEqual({k: new[k] for k in kept}, {k: self.old[k] for k in kept})
        self.assertEqual((new["drawingGuid"], new["anchorPoint"], new["database"]), (self.section["guid"], 4, self.layout["guid"]))
        self.assertEqual(new["memo"]["coords"], self.old["memo"]["coords"])
        self.assertEqual(self.host.log("undo")[-1:], [{"title": "ChangeDrawingLinkCommand", "result": 0}])

    def test_what_is_not_a_drawing_is_left_alone(self):
        text = next(e for e in self.sample["elements"] if e["type"] == "Text" and e.get("database") == self.layout["guid"])
        cases = [
            (text["guid"], error(ERR_NOTFOUND, "The given element is not a Drawing.")),
            ("0A0A0A0A-0000-4000-8000-000000000003", error(ERR_NOTFOUND, "Failed to find the Drawing to relink.")),
        ]
        for element_guid, expected in cases:
            with self.subTest(element_guid):
                self.assertEqual(self.relink(element_guid), [expected])
                self.assertEqual(self.elements_by_guid(self.project()).keys(), self.elements_by_guid(self.sample).keys())

    def test_refusals(self):
        cases = [
            # The new Drawing stays when the old one cannot go.
            ("HostElementsDelete", "The relinked Drawing was created, but the old one could not be deleted.", 1),
            ("HostElementCreate", "Failed to create drawing.", 0),
            ("HostCurrentWindowSet", "Failed to activate the layout database.", 0),
        ]
        for operation, message, added in cases:
            with self.subTest(operation):
                self.host.control("LoadProject", {"project": dict(self.sample, currentDatabase=self.layout["guid"])})
                self.refuse(operation)
                self.assertEqual(self.relink(self.old["guid"]), [error(ERR_INJECTED, message)])
                by_guid = self.elements_by_guid(self.project())
                self.assertIn(self.old["guid"], by_guid)
                self.assertEqual(len(by_guid), len(self.sample["elements"]) + added)


class UncheckedRequestTest(DrawingTestCase):
    """What only a request the host does not check against the input schema reaches."""

    host_options = ("--no-input-check",)

    def test_missing_members_name_themselves(self):
        cases = [
            ("CreateDrawings", "drawingsData", {"name": "N", "position": xy(0, 0)}, error(ERR_BADPARS, "Missing required 'navigatorItemId' field.")),
            ("CreateDrawings", "drawingsData", {"name": "N", "navigatorItemId": guid(self.view["guid"])},
             error(ERR_BADPARS, "Missing required 'position' field.")),
            ("ChangeDrawingLink", "drawingsWithNewLinks", {"elementId": guid(self.view["guid"]), "navigatorItemId": guid(self.view["guid"])},
             error(ERR_BADPARS, "elementId, navigatorItemId and layoutDatabaseId are all required.")),
        ]
        for command, member, item, expected in cases:
            with self.subTest(expected["error"]["message"]):
                self.assertEqual(self.vexal(command, {member: [item]})["elements"], [expected])
        self.assertEqual(len(self.project()["elements"]), len(self.sample["elements"]))

    def test_a_missing_list_and_an_unknown_numbering_style(self):
        for command, member in (("CreateLayout", "layoutsData"), ("CreateLayoutSubset", "subsetsData"), ("CreateDetails", "detailsData"),
                                ("CreateWorksheets", "worksheetsData"), ("CreateDrawings", "drawingsData"),
                                ("ChangeDrawingLink", "drawingsWithNewLinks")):
            with self.subTest(command):
                self.assertEqual(self.vexal(command, {member: [1]}), error(ERR_BADPARS, f"Missing required array field '{member}'."))
        self.assertEqual(self.vexal("CreateLayoutSubset", {"subsetsData": [{"name": "Odd", "numberingStyle": "roman"}]})["navigatorItems"],
                         [{"success": True}])
        project = self.project()
        item = self.item_named(project, "Odd", "SubSetItem")
        subset = next(s for s in project["layoutBook"]["subsets"] if s["navigatorItem"] == item["guid"])
        self.assertEqual(subset["numberingStyle"], 0)


if __name__ == "__main__":
    unittest.main()
