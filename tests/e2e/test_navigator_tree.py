"""The navigator's trees over HTTP: each map's tree as "GetNavigatorItemTree" answers it, the
databases items show, and moving, renaming and deleting items, read back through
"Host.DumpProject" and the tree itself."""
import copy
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, SampleHostTestCase, failed

ERR_INJECTED = -2130312000  # a code no host operation answers by itself
ERR_NOTOFFERED = -2130312313  # 0x81060387
FLOOR_PLAN_ID = "D5D16DD4-093F-4674-895D-410D634D8C7E"

PROJECT_ROOT = "57A13B5F-2DF1-5CE6-AE6A-BF4C0283372D"
VIEW_ROOT = "6C1D2A0E-5B7F-4E21-9A3C-1F0E2D3C4B5A"
SOLAR_FOLDER = "A3B71459-8B7D-59D1-98C5-FFB052ECEE73"
SUN_STUDY_VIEW = "DCF7F390-DB00-5ED3-B063-C85E0EC99F00"
ROOF_VIEW = "1DA5E1F5-2BB0-5413-B12D-B12417272B82"
GROUND_VIEW = "59C05039-262F-5275-B000-865321F58033"
GROUND_STORY = "59B38870-E89F-5890-88EF-B1F106412975"
LAYOUT_A101 = "EA6B86A8-BE9F-529B-929A-4A003D92C041"
LAYOUT_A101_DATABASE = "E5F24F0F-243F-5FB7-BDC4-5731003EA65A"
SECTION_ITEM = "85D96B0E-2449-5136-9600-22522BF06839"
SECTION_DATABASE = "0FFAD955-E6D7-58EE-A62D-7B27D4ED9A88"
BOOK = "F1E35BC0-4F79-55F1-812F-27BB80D839F6"


def guid(value):
    return {"guid": value}


def names(node):
    return [child["navigatorItem"]["name"] for child in node.get("children", [])]


def find(node, item_guid):
    if node["navigatorItemId"]["guid"] == item_guid:
        return node
    for child in node.get("children", []):
        found = find(child["navigatorItem"], item_guid)
        if found is not None:
            return found
    return None


class NavigatorTreeTestCase(SampleHostTestCase):
    def tree(self, map_name):
        return self.vexal("GetNavigatorItemTree", {"navigatorMapId": map_name})["navigatorItemTree"]

    def refuse(self, operation, code=ERR_INJECTED, skip=0, times=1):
        self.host.control("FailOperation", {"operation": operation, "code": code, "skip": skip, "times": times})

    def items(self):
        return {i["guid"]: i for i in self.host.control("DumpProject")["project"]["navigator"]["items"]}


class TreeTest(NavigatorTreeTestCase):
    def test_each_map_answers_its_first_set_with_children_in_order(self):
        cases = [
            ("ProjectMap", PROJECT_ROOT, "ProjectItem", ["Ground Floor", "Level 1", "Level 2", "Level 3", "Roof", "Section A-A"]),
            ("PublicViewMap", VIEW_ROOT, "ProjectItem", ["Solar Study Views", "Ground Floor Plan", "Roof Plan", "North Elevation"]),
            ("LayoutBook", BOOK, "BookItem", ["A-101 Solar Access", "Ground Floor Plan", "A-102 Shadow Diagrams", "Masters"]),
            ("PublisherSets", "3E8F4B21-7C6D-4A59-8E12-6B4D0F9A2C71", "ProjectItem", ["A-101 Solar Access"]),
        ]
        for map_name, root, type_name, first_children in cases:
            with self.subTest(map_name):
                tree = self.tree(map_name)
                self.assertEqual(list(tree)[:8], ["type", "name", "navigatorItemId", "prefix", "uiId", "customUiId", "customName", "isIndependent"])
                self.assertEqual((tree["navigatorItemId"]["guid"], tree["type"]), (root, type_name))
                self.assertEqual(names(tree)[:len(first_children)], first_children)

    def test_leaves_have_no_children_and_story_items_their_index_as_prefix(self):
        project = copy.deepcopy(self.sample)
        project["stories"].insert(0, {"index": -1, "name": "Basement", "level": -3.0, "height": 3.0})
        project["navigator"]["items"].insert(1, {"guid": "0B0B0B0B-0000-4000-8000-000000000001", "name": "Basement",
                                                 "id": "-1.", "type": "StoryItem", "map": "ProjectMap", "storyIndex": -1})
        self.host.control("LoadProject", {"project": project})
        tree = self.tree("ProjectMap")
        basement = find(tree, "0B0B0B0B-0000-4000-8000-000000000001")
        self.assertEqual((basement["prefix"], basement["uiId"]), ("-1", "-1."))
        self.assertNotIn("children", basement)
        self.assertEqual(find(tree, SECTION_ITEM)["prefix"], "")
        self.assertEqual(find(tree, "10E5FEE0-0F16-5FF8-BEB0-230C4A3CF92A")["prefix"], "4")
        solar = find(self.tree("PublicViewMap"), SOLAR_FOLDER)
        self.assertEqual(names(solar), ["Sun Study 3D"])

    def test_host_refusals(self):
        self.refuse("HostNavigatorSetGet")
        self.assertEqual(self.vexal("GetNavigatorItemTree", {"navigatorMapId": "ProjectMap"}),
                         {"error": {"code": ERR_INJECTED, "message": "Failed to get navigator set."}})
        self.refuse("HostNavigatorItemGet")
        self.assertEqual(self.vexal("GetNavigatorItemTree", {"navigatorMapId": "ProjectMap"}),
                         {"error": {"code": ERR_INJECTED, "message": "Failed to get root navigator item."}})
        # The second child list asked for is the Solar Study folder's: it is written as a leaf.
        self.refuse("HostNavigatorItemChildrenGet", skip=1)
        tree = self.tree("PublicViewMap")
        self.assertNotIn("children", find(tree, SOLAR_FOLDER))
        self.assertIn("Roof Plan", names(tree))


class UncheckedMapNameTest(NavigatorTreeTestCase):
    host_options = ("--no-input-check",)

    def test_an_unknown_or_absent_map_name_gives_the_view_map(self):
        for parameters in ({"navigatorMapId": "NoSuchMap"}, {}):
            with self.subTest(parameters):
                tree = self.vexal("GetNavigatorItemTree", parameters)["navigatorItemTree"]
                self.assertEqual(tree["navigatorItemId"]["guid"], VIEW_ROOT)


class DatabaseIdTest(NavigatorTreeTestCase):
    def test_each_item_answers_its_database_or_its_error(self):
        answer = self.vexal("GetDatabaseIdFromNavigatorItemId", {"navigatorItemIds": [
            {"navigatorItemId": guid(GROUND_STORY)},
            {"navigatorItemId": guid(SECTION_ITEM)},
            {"navigatorItemId": guid(SOLAR_FOLDER)},
            {"navigatorItemId": guid("00000000-0000-0000-0000-000000000000")},
            {"navigatorItemId": guid("12345678-1234-4234-8234-123456789ABC")},
        ]})["databases"]
        self.assertEqual(answer, [
            {"databaseId": guid(FLOOR_PLAN_ID)},
            {"databaseId": guid(SECTION_DATABASE)},
            {"error": {"code": ERR_BADPARS, "message": "Navigator item {navigatorItem.itemType} has no associated database"}},
            {"error": {"code": ERR_BADPARS, "message": "navigatorItemId is corrupt or missing"}},
            {"error": {"code": ERR_NOTFOUND, "message": "Failed to get navigator item from guid"}},
        ])


class MoveTest(NavigatorTreeTestCase):
    def move(self, item, parent, previous=None):
        parameters = {"navigatorItemIdToMove": guid(item), "parentNavigatorItemId": guid(parent)}
        if previous is not None:
            parameters["previousNavigatorItemId"] = guid(previous)
        return self.vexal("MoveNavigatorItem", parameters)

    def test_moves_after_a_sibling_or_last(self):
        self.assertEqual(self.move(ROOF_VIEW, SOLAR_FOLDER), {"success": True})
        self.assertEqual(names(find(self.tree("PublicViewMap"), SOLAR_FOLDER)), ["Sun Study 3D", "Roof Plan"])
        self.assertEqual(self.move(GROUND_VIEW, SOLAR_FOLDER, SUN_STUDY_VIEW), {"success": True})
        self.assertEqual(names(find(self.tree("PublicViewMap"), SOLAR_FOLDER)), ["Sun Study 3D", "Ground Floor Plan", "Roof Plan"])
        self.assertEqual(self.items()[GROUND_VIEW]["parent"], SOLAR_FOLDER)
        self.assertEqual(self.host.log("undo")[-1:], [{"title": "MoveNavigatorItemCommand", "result": 0}])

    def test_refused_moves_change_nothing(self):
        before = self.items()
        cases = [
            ("under itself", SOLAR_FOLDER, SOLAR_FOLDER, None, ERR_BADPARS),
            ("under its own child", SOLAR_FOLDER, SUN_STUDY_VIEW, None, ERR_BADPARS),
            ("into another map", ROOF_VIEW, BOOK, None, ERR_BADPARS),
            ("after no sibling", ROOF_VIEW, SOLAR_FOLDER, GROUND_VIEW, ERR_BADPARS),
            ("an unknown item", "12345678-1234-4234-8234-123456789ABC", SOLAR_FOLDER, None, ERR_NOTFOUND),
        ]
        for label, item, parent, previous, code in cases:
            with self.subTest(label):
                self.assertEqual(self.move(item, parent, previous), failed(code, "Failed to move navigator item."))
        self.assertEqual(self.items(), before)
        self.refuse("HostNavigatorItemMove")
        self.assertEqual(self.move(ROOF_VIEW, SOLAR_FOLDER), failed(ERR_INJECTED, "Failed to move navigator item."))
        self.assertEqual(self.host.log("undo")[-1:], [{"title": "MoveNavigatorItemCommand", "result": ERR_INJECTED}])
        self.assertEqual(self.items(), before)


class RenameTest(NavigatorTreeTestCase):
    def rename(self, item, **members):
        return self.vexal("RenameNavigatorItem", {"navigatorItemId": guid(item), **members})

    def test_names_and_ids(self):
        self.assertEqual(self.rename(ROOF_VIEW, newName=""), {"success": True})
        self.assertEqual((self.items()[ROOF_VIEW]["name"], self.items()[ROOF_VIEW].get("customName")), ("Roof Plan", None))
        self.assertEqual(self.rename(ROOF_VIEW, newName="Roof Terrace Plan", newId="X-9"), {"success": True})
        roof = self.items()[ROOF_VIEW]
        self.assertEqual((roof["name"], roof["id"], roof["customName"]), ("Roof Terrace Plan", "V-02", True))
        self.assertEqual(self.rename(LAYOUT_A101, newId="A-901"), {"success": True})
        project = self.host.control("DumpProject")["project"]
        settings = next(s for s in project["layoutBook"]["layouts"] if s["database"] == LAYOUT_A101_DATABASE)
        self.assertEqual((settings["customLayoutNumber"], settings["customLayoutNumbering"]), ("A-901", True))

    def test_a_long_name_is_cut_to_the_field(self):
        self.assertEqual(self.rename(ROOF_VIEW, newName="R" * 300), {"success": True})
        self.assertEqual(self.items()[ROOF_VIEW]["name"], "R" * 255)

    def test_refusals(self):
        self.host.control("LoadProject", {"project": self.sample})
        self.refuse("HostNavigatorItemChange")
        self.assertEqual(self.rename(ROOF_VIEW, newName="X"), failed(ERR_INJECTED, "Failed to rename navigator item."))
        self.refuse("HostLayoutSettingsSet")
        self.assertEqual(self.rename(LAYOUT_A101, newId="A-901"), failed(ERR_INJECTED, "Failed to change layout ID."))
        self.assertEqual(self.rename("12345678-1234-4234-8234-123456789ABC", newName="X"),
                         failed(ERR_NOTFOUND, "Failed to get navigator item."))


class DeleteTest(NavigatorTreeTestCase):
    def delete(self, *items):
        return self.vexal("DeleteNavigatorItems", {"navigatorItemIds": [{"navigatorItemId": guid(i)} for i in items]})["executionResults"]

    def test_a_layout_goes_with_its_database_and_drawings(self):
        self.assertEqual(self.delete(LAYOUT_A101, SOLAR_FOLDER), [{"success": True}, {"success": True}])
        project = self.host.control("DumpProject")["project"]
        self.assertNotIn(LAYOUT_A101_DATABASE, [d["guid"] for d in project["databases"]])
        self.assertEqual([e for e in project["elements"] if e.get("database") == LAYOUT_A101_DATABASE], [])
        remaining = {i["guid"] for i in project["navigator"]["items"]}
        self.assertFalse(remaining & {LAYOUT_A101, "98D658DC-E015-5199-B4EB-405B6258F6AB", SOLAR_FOLDER, SUN_STUDY_VIEW})
        self.assertIn(ROOF_VIEW, remaining)

    def test_subsets_and_refusals(self):
        self.vexal("CreateLayoutSubset", {"subsetsData": [{"name": "Sun Studies"}]})
        subset = next(i for i in self.items().values() if i["type"] == "SubSetItem")["guid"]
        self.refuse("HostNavigatorItemDelete", code=ERR_NOTOFFERED)
        self.assertEqual(self.delete(subset, ROOF_VIEW, "00000000-0000-0000-0000-000000000000", "12345678-1234-4234-8234-123456789ABC"), [
            failed(ERR_NOTOFFERED, "Deleting layout subsets is not supported by the ArchiCAD API."),
            failed(ERR_NOTOFFERED, "Deleting layout subsets is not supported by the ArchiCAD API."),
            failed(ERR_BADPARS, "navigatorItemId is corrupt or missing."),
            failed(ERR_NOTFOUND, "Failed to get navigator item."),
        ])
        self.assertIn(subset, self.items())
        self.refuse("HostDatabaseDelete")
        self.assertEqual(self.delete(LAYOUT_A101), [failed(ERR_INJECTED, "Failed to delete navigator item.")])
        self.assertIn(LAYOUT_A101, self.items())
        self.assertEqual(self.delete(VIEW_ROOT), [failed(ERR_BADPARS, "Failed to delete navigator item.")])


NULL_GUID = "00000000-0000-0000-0000-000000000000"
UNKNOWN = "12345678-1234-4234-8234-123456789ABC"
CLIENT_FOLDER = "5E7A9C1B-3D2F-4A6B-8C0D-7E9F1A3B5C24"


class ViewMapTestCase(NavigatorTreeTestCase):
    def add(self, command, *views):
        return self.vexal(command, {"viewsData": list(views)})["navigatorItems"]

    def made(self, entries):
        return [entry["navigatorItemId"]["guid"] for entry in entries]

    def view_map_item(self, item_guid):
        tree = self.tree("PublicViewMap")
        return find(tree, item_guid)


class CloneTest(ViewMapTestCase):
    def test_clones_land_under_the_root_or_the_folder(self):
        self.host.log("undo", clear=True)
        entries = self.add("CloneProjectMapItemToViewMap",
                           {"navigatorItemId": guid(GROUND_STORY)},
                           {"navigatorItemId": guid(SECTION_ITEM), "parentNavigatorItemId": guid(NULL_GUID)},
                           {"navigatorItemId": guid(GROUND_STORY), "parentNavigatorItemId": guid(SOLAR_FOLDER)})
        at_root, section, in_folder = self.made(entries)
        tree = self.tree("PublicViewMap")
        self.assertEqual([c["navigatorItem"]["navigatorItemId"]["guid"] for c in tree["children"]][-2:], [at_root, section])
        self.assertEqual(names(find(tree, SOLAR_FOLDER)), ["Sun Study 3D", "Ground Floor"])
        clone = find(tree, section)
        self.assertEqual((clone["type"], clone["name"], clone["isIndependent"], clone["customName"]),
                         ("SectionItem", "Section A-A", False, False))
        # A clone shows its source's database.
        self.assertEqual(self.vexal("GetDatabaseIdFromNavigatorItemId", {"navigatorItemIds": [
            {"navigatorItemId": guid(section)}, {"navigatorItemId": guid(in_folder)}]})["databases"],
            [{"databaseId": guid(SECTION_DATABASE)}, {"databaseId": guid(FLOOR_PLAN_ID)}])
        self.assertEqual(self.host.log("undo"), [], "the View Map commands open no undo step")

    def test_each_view_answers_its_own_error(self):
        before = self.items()
        entries = self.add("CloneProjectMapItemToViewMap",
                           {"navigatorItemId": guid(NULL_GUID)},
                           {"navigatorItemId": guid(UNKNOWN)},
                           {"navigatorItemId": guid(ROOF_VIEW)},
                           {"navigatorItemId": guid(GROUND_STORY), "parentNavigatorItemId": guid(ROOF_VIEW)},
                           {"navigatorItemId": guid(GROUND_STORY), "parentNavigatorItemId": guid(BOOK)})
        self.assertEqual(entries, [
            {"error": {"code": ERR_BADPARS, "message": "navigatorItemId is corrupt or missing."}},
            {"error": {"code": ERR_NOTFOUND, "message": "Failed to clone navigator item to view map."}},
            {"error": {"code": ERR_BADPARS, "message": "Failed to clone navigator item to view map."}},
            {"error": {"code": ERR_BADPARS, "message": "Failed to clone navigator item to view map."}},
            {"error": {"code": ERR_BADPARS, "message": "Failed to clone navigator item to view map."}},
        ])
        self.assertEqual(self.items(), before)


class UncheckedViewMapTest(ViewMapTestCase):
    host_options = ("--no-input-check",)

    def test_a_view_without_a_source_fails_alone(self):
        for command in ("CloneProjectMapItemToViewMap", "CreateViewsInViewMap"):
            with self.subTest(command):
                entries = self.add(command, {"parentNavigatorItemId": guid(SOLAR_FOLDER)}, {"navigatorItemId": guid(GROUND_STORY)})
                self.assertEqual(entries[0], {"error": {"code": ERR_BADPARS, "message": "navigatorItemId is missing."}})
                self.assertIn("navigatorItemId", entries[1])
        self.assertEqual(self.vexal("CloneProjectMapItemToViewMap", {}), {"navigatorItems": []})


class CreateViewsTest(ViewMapTestCase):
    def test_views_are_independent_and_named_when_asked(self):
        entries = self.add("CreateViewsInViewMap",
                           {"navigatorItemId": guid(GROUND_STORY), "parentNavigatorItemId": guid(CLIENT_FOLDER), "name": "Ground Floor Review"},
                           {"navigatorItemId": guid(SECTION_ITEM)},
                           {"navigatorItemId": guid(SECTION_ITEM), "name": ""},
                           {"navigatorItemId": guid(SECTION_ITEM), "name": "S" * 300})
        named, unnamed, empty, long = self.made(entries)
        tree = self.tree("PublicViewMap")
        self.assertEqual(names(find(tree, CLIENT_FOLDER)), ["Ground Floor Presentation", "Ground Floor Review"])
        cases = [(named, "Ground Floor Review", True), (unnamed, "Section A-A", False), (empty, "Section A-A", False),
                 (long, "S" * 255, True)]
        for item, name, custom in cases:
            with self.subTest(name[:20]):
                view = find(tree, item)
                self.assertEqual((view["name"], view["customName"], view["isIndependent"]), (name, custom, True))
        self.assertEqual(self.items()[unnamed]["map"], "PublicViewMap")

    def test_a_clone_that_is_not_made_a_view_stays_a_clone(self):
        cases = [
            ("HostNavigatorItemGet", "Failed to read created navigator item."),
            ("HostNavigatorItemChange", "Failed to change created navigator item."),
        ]
        for operation, message in cases:
            with self.subTest(operation):
                before = set(self.items())
                self.refuse(operation)
                entries = self.add("CreateViewsInViewMap", {"navigatorItemId": guid(GROUND_STORY), "name": "Kept"},
                                   {"navigatorItemId": guid(UNKNOWN)})
                self.assertEqual(entries, [{"error": {"code": ERR_INJECTED, "message": message}},
                                           {"error": {"code": ERR_NOTFOUND, "message": "Failed to clone navigator item to view map."}}])
                (left,) = set(self.items()) - before
                clone = self.items()[left]
                self.assertEqual((clone["name"], clone.get("independent"), clone["map"]), ("Ground Floor", None, "PublicViewMap"))


class FolderTest(ViewMapTestCase):
    def folder(self, **members):
        return self.vexal("CreateViewMapFolder", members)

    def test_folders_under_the_root_or_a_folder(self):
        at_root = self.folder(folderName="Planning")["navigatorItemId"]["guid"]
        nested = self.folder(folderName="Planning Sub", parentNavigatorItemId=guid(SOLAR_FOLDER))["navigatorItemId"]["guid"]
        at_null = self.folder(folderName="F" * 300, parentNavigatorItemId=guid(NULL_GUID))["navigatorItemId"]["guid"]
        tree = self.tree("PublicViewMap")
        self.assertEqual(names(tree)[-2:], ["Planning", "F" * 255])
        self.assertEqual(names(find(tree, SOLAR_FOLDER)), ["Sun Study 3D", "Planning Sub"])
        for item in (at_root, nested, at_null):
            folder = find(tree, item)
            self.assertEqual((folder["type"], folder["customName"], folder["isIndependent"]), ("FolderItem", True, False))
        self.assertEqual(self.items()[nested]["parent"], SOLAR_FOLDER)

    def test_refusals_name_the_code(self):
        before = self.items()
        self.assertEqual(self.folder(folderName=""),
                         {"error": {"code": ERR_BADPARS, "message": "folderName is required and must not be empty."}})
        self.assertEqual(self.folder(folderName="Under a view", parentNavigatorItemId=guid(ROOF_VIEW)),
                         {"error": {"code": ERR_BADPARS, "message": "Failed to create View Map folder (code -2130313112)."}})
        self.refuse("HostNavigatorViewItemCreate", code=ERR_GENERAL)
        self.assertEqual(self.folder(folderName="Refused"),
                         {"error": {"code": ERR_GENERAL, "message": "Failed to create View Map folder (code -2130313215)."}})
        self.assertEqual(self.items(), before)


if __name__ == "__main__":
    unittest.main()
