"""Favorites made and refreshed from elements, renamed and deleted in one undo step per request,
and the project's favorites written to favorite files and folders and read back under each
conflict policy, over HTTP."""
import json
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, SampleHostTestCase, failed

ERR_INJECTED = -2130313200
ERR_NAME_TAKEN = -2130312911  # 0x81060131
SUCCESS = {"success": True}
FIRE_RATED = "Fire-rated external wall"
BASIC = "Basic wall"
SLAB_FAVORITE = "Ground slab"
SAMPLE_FAVORITES = [FIRE_RATED, BASIC, SLAB_FAVORITE]
WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"  # an external wall, fire rating "REI 60"
PARTY_WALL = "3F52472F-96CC-51CE-9511-67612B485B5E"  # a party wall with no property set
UNKNOWN = "0F0F0F0F-0000-4000-8000-00000000000F"
CLASSIFICATION_SYSTEM = "5F0C1A20-0000-4000-8000-000000000001"
EXTERNAL_WALLS = "5F0C1A20-0000-4000-8000-000000000003"
FIRE_RATING = "7B000000-0000-4000-8000-000000000001"
FIRE_COMPARTMENTS = "7B000000-0000-4000-8000-000000000002"


def error(code, message):
    return {"error": {"code": code, "message": message}}


def refused(title):
    return failed(ERR_INJECTED, f"The host refused the undo step '{title}'.")


class FavoriteMaintenanceTestCase(SampleHostTestCase):
    def setUp(self):
        super().setUp()
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, *names):
        return os.path.join(self.folder.name, *names)

    def favorites(self):
        return {f["name"]: f for f in self.host.control("DumpProject")["project"]["favorites"]}

    def names(self):
        return list(self.favorites())

    def fail_next(self, operation, skip=0):
        self.host.control("FailOperation", {"operation": operation, "code": ERR_INJECTED, "skip": skip})

    def from_elements(self, command, *items):
        return self.vexal(command, {"favoritesFromElements": list(items)})["executionResults"]


def item(guid, name, **more):
    return dict(elementId={"guid": guid}, favorite=name, **more)


class FavoritesFromElementsTest(FavoriteMaintenanceTestCase):
    def test_created_favorites_carry_the_elements_settings_and_editable_values(self):
        self.host.log("undo", clear=True)
        results = self.from_elements("CreateFavoritesFromElements",
                                     item(WALL, "From wall", folder=["Walls", "Outer"]),
                                     item(PARTY_WALL, "From party wall"),
                                     item(PARTY_WALL, "At the root", folder=[]),
                                     item(UNKNOWN, "Lost"),
                                     item(WALL, BASIC))
        self.assertEqual(results, [SUCCESS, SUCCESS, SUCCESS, failed(ERR_NOTFOUND, "Failed to find element"),
                                   failed(ERR_NAME_TAKEN, "Failed to create the favorite")])
        self.assertEqual(self.host.log("undo"), [{"title": "CreateFavoritesFromElements", "result": 0}])
        project = self.host.control("DumpProject")["project"]
        favorites = {f["name"]: f for f in project["favorites"]}
        wall = next(e for e in project["elements"] if e["guid"] == WALL)
        made = favorites["From wall"]
        self.assertEqual(made["folder"], ["Walls", "Outer"])
        self.assertEqual((made["element"]["type"], made["element"]["thickness"], made["element"]["layer"]),
                         ("Wall", wall["thickness"], wall["layer"]))
        self.assertEqual(made["classifications"], [{"system": CLASSIFICATION_SYSTEM, "item": EXTERNAL_WALLS}])
        # The set values only: the element ID (its default) and the height (not editable) are dropped.
        self.assertEqual([p["definition"] for p in made["properties"]], [FIRE_RATING, FIRE_COMPARTMENTS])
        self.assertEqual(made["properties"][0]["value"], "REI 60")
        # The folder of one item does not reach the next; nothing of the wall's values either.
        for name in ("From party wall", "At the root"):
            self.assertNotIn("folder", favorites[name])
            self.assertNotIn("properties", favorites[name])
        self.assertNotIn("Lost", favorites)
        self.assertEqual(favorites[BASIC], {f["name"]: f for f in self.sample["favorites"]}[BASIC])
        # The new favorite is one like any other: applied, it brings the wall's fire rating.
        answer = self.vexal("ApplyFavoritesToElements", {"favoritesToApply": [item(PARTY_WALL, "From wall")]})
        self.assertEqual(answer["executionResults"], [SUCCESS])
        held = next(e["values"] for e in self.host.control("DumpProject")["project"]["properties"]["elements"]
                    if e["element"] == PARTY_WALL)
        self.assertIn({"definition": FIRE_RATING, "value": "REI 60"}, held)

    def test_update_refreshes_a_favorite_in_its_folder(self):
        results = self.from_elements("UpdateFavoritesFromElements", item(WALL, BASIC), item(WALL, "Nope"),
                                     item(UNKNOWN, SLAB_FAVORITE))
        self.assertEqual(results, [SUCCESS, failed(ERR_NOTFOUND, "Failed to update the favorite"),
                                   failed(ERR_NOTFOUND, "Failed to find element")])
        project = self.host.control("DumpProject")["project"]
        favorites = {f["name"]: f for f in project["favorites"]}
        wall = next(e for e in project["elements"] if e["guid"] == WALL)
        self.assertEqual(list(favorites), SAMPLE_FAVORITES)
        basic = favorites[BASIC]
        self.assertEqual(basic["folder"], ["Walls"])
        self.assertEqual((basic["element"]["thickness"], basic["element"]["layer"]), (wall["thickness"], wall["layer"]))
        self.assertEqual([p["definition"] for p in basic["properties"]], [FIRE_RATING, FIRE_COMPARTMENTS])
        self.assertEqual(basic["classifications"], [{"system": CLASSIFICATION_SYSTEM, "item": EXTERNAL_WALLS}])
        self.assertEqual(favorites[SLAB_FAVORITE], {f["name"]: f for f in self.sample["favorites"]}[SLAB_FAVORITE])

    def test_each_refused_read_fails_its_item_only(self):
        cases = [("HostElementGet", "Failed to find element"),
                 ("HostElementClassificationList", "Failed to get the classifications of the element"),
                 ("HostElementPropertyDefinitionsGet", "Failed to get the properties of the element"),
                 ("HostElementPropertyValuesGet", "Failed to get the property values of the element"),
                 ("HostElementMemoGet", "Failed to get details of the element"),
                 ("HostFavoriteCreate", "Failed to create the favorite")]
        for operation, message in cases:
            with self.subTest(operation):
                self.host.control("LoadProject", {"project": self.sample})
                self.fail_next(operation)
                results = self.from_elements("CreateFavoritesFromElements", item(WALL, "First"), item(WALL, "Second"))
                self.assertEqual(results, [failed(ERR_INJECTED, message), SUCCESS])
                self.assertEqual(self.names(), SAMPLE_FAVORITES + ["Second"])
        self.fail_next("HostFavoriteChange")
        self.assertEqual(self.from_elements("UpdateFavoritesFromElements", item(WALL, BASIC)),
                         [failed(ERR_INJECTED, "Failed to update the favorite")])


class RenameAndDeleteTest(FavoriteMaintenanceTestCase):
    def test_rename_and_delete_fail_only_the_items_the_host_refuses(self):
        renamed = self.vexal("RenameFavorites", {"renames": [{"oldName": BASIC, "newName": "Plain wall"},
                                                             {"oldName": "Nope", "newName": "Other"},
                                                             {"oldName": SLAB_FAVORITE, "newName": FIRE_RATED}]})
        self.assertEqual(renamed["executionResults"], [SUCCESS, failed(ERR_NOTFOUND, "Failed to rename favorite"),
                                                       failed(ERR_NAME_TAKEN, "Failed to rename favorite")])
        self.assertEqual(self.vexal("GetFavoritesByType", {"elementType": "Wall"}), {"favorites": [FIRE_RATED, "Plain wall"]})
        deleted = self.vexal("DeleteFavorites", {"favorites": ["Plain wall", "Nope", "Plain wall"]})
        self.assertEqual(deleted["executionResults"], [SUCCESS, failed(ERR_NOTFOUND, "Failed to delete favorite"),
                                                       failed(ERR_NOTFOUND, "Failed to delete favorite")])
        self.assertEqual(self.names(), [FIRE_RATED, SLAB_FAVORITE])

    def test_a_refused_step_fails_every_item_and_changes_nothing(self):
        cases = [("CreateFavoritesFromElements", {"favoritesFromElements": [item(WALL, "A"), item(WALL, "B")]}),
                 ("UpdateFavoritesFromElements", {"favoritesFromElements": [item(WALL, BASIC), item(WALL, FIRE_RATED)]}),
                 ("RenameFavorites", {"renames": [{"oldName": BASIC, "newName": "A"}, {"oldName": FIRE_RATED, "newName": "B"}]}),
                 ("DeleteFavorites", {"favorites": [BASIC, FIRE_RATED]})]
        for command, parameters in cases:
            with self.subTest(command):
                self.fail_next("HostUndoableCommandRun")
                self.assertEqual(self.vexal(command, parameters), {"executionResults": [refused(command)] * 2})
                self.assertEqual(self.host.control("DumpProject")["project"]["favorites"], self.sample["favorites"])


class ExportAndImportTest(FavoriteMaintenanceTestCase):
    def export(self, path, **more):
        return self.vexal("ExportFavorites", dict(path=path, **more))

    def import_(self, path, **more):
        return self.vexal("ImportFavorites", dict(path=path, **more))

    def test_a_prefs_file_holds_the_favorites_asked_for(self):
        self.assertEqual(self.export(self.path("all.prefs")), {})
        with open(self.path("all.prefs"), encoding="utf-8") as file:
            self.assertEqual([f["name"] for f in json.load(file)["favorites"]], SAMPLE_FAVORITES)
        self.assertEqual(self.export(self.path("two.PREFS"), names=[SLAB_FAVORITE, BASIC]), {})
        with open(self.path("two.PREFS"), encoding="utf-8") as file:
            self.assertEqual([f["name"] for f in json.load(file)["favorites"]], [SLAB_FAVORITE, BASIC])

    def test_a_folder_holds_one_file_per_favorite_in_its_folders(self):
        self.vexal("RenameFavorites", {"renames": [{"oldName": SLAB_FAVORITE, "newName": "../Slab: 30/50"}]})
        self.assertEqual(self.export(self.path("out")), {})
        found = sorted(os.path.relpath(os.path.join(where, name), self.path("out"))
                       for where, _, files in os.walk(self.path("out")) for name in files)
        self.assertEqual(found, [".._Slab_ 30_50.prefs", os.path.join("Walls", "Basic wall.prefs"),
                                 os.path.join("Walls", "Fire-rated external wall.prefs")])
        self.assertEqual(self.export(self.path("some"), names=[BASIC]), {})
        self.assertEqual(os.listdir(self.path("some", "Walls")), ["Basic wall.prefs"])

    def test_export_refusals(self):
        cases = [({"path": ""}, error(ERR_BADPARS, "path is required")),
                 ({"path": self.path("x.prefs"), "names": [BASIC, "Nope"]}, error(ERR_NOTFOUND, "ACAPI_Favorite_Export failed."))]
        for parameters, expected in cases:
            with self.subTest(parameters):
                self.assertEqual(self.vexal("ExportFavorites", parameters), expected)
        self.fail_next("HostFavoritesExport")
        self.assertEqual(self.export(self.path("x.prefs")), error(ERR_INJECTED, "ACAPI_Favorite_Export failed."))
        self.assertEqual(os.listdir(self.folder.name), [])

    def test_each_conflict_policy(self):
        self.export(self.path("all.prefs"))
        # The project's "Basic wall" differs from the file's, and "Ground slab" is not in it.
        self.from_elements("UpdateFavoritesFromElements", item(WALL, BASIC))
        self.vexal("DeleteFavorites", {"favorites": [SLAB_FAVORITE]})
        changed = self.favorites()
        exported = {f["name"]: f for f in self.sample["favorites"]}
        cases = [
            ({"conflictPolicy": "Error"}, {"firstConflictName": FIRE_RATED}, changed),
            ({"conflictPolicy": "Skip"}, {}, dict(changed, **{SLAB_FAVORITE: exported[SLAB_FAVORITE]})),
            ({"conflictPolicy": "Overwrite"}, {}, exported),
            ({}, {}, exported),
            ({"conflictPolicy": "Append"}, {}, dict(changed, **{
                SLAB_FAVORITE: exported[SLAB_FAVORITE], FIRE_RATED + " (2)": dict(exported[FIRE_RATED], name=FIRE_RATED + " (2)"),
                BASIC + " (2)": dict(exported[BASIC], name=BASIC + " (2)")})),
        ]
        project = self.host.control("DumpProject")["project"]
        for parameters, answer, expected in cases:
            with self.subTest(parameters):
                self.host.control("LoadProject", {"project": project})
                self.assertEqual(self.import_(self.path("all.prefs"), **parameters), answer)
                self.assertEqual(sorted(self.favorites().items()), sorted(expected.items()))

    def test_a_folder_imports_under_the_target_with_or_without_its_folders(self):
        self.export(self.path("out"))
        for import_folders, walls_folder in [(True, ["Imported", "Walls"]), (False, ["Imported"])]:
            with self.subTest(importFolders=import_folders):
                self.vexal("DeleteFavorites", {"favorites": SAMPLE_FAVORITES})
                self.assertEqual(self.import_(self.path("out"), targetFolder=["Imported"], importFolders=import_folders), {})
                favorites = self.favorites()
                self.assertEqual(sorted(favorites), sorted(SAMPLE_FAVORITES))
                self.assertEqual(favorites[BASIC]["folder"], walls_folder)
                self.assertEqual(favorites[SLAB_FAVORITE]["folder"], ["Imported"])

    def test_import_refusals(self):
        with open(self.path("broken.prefs"), "w", encoding="utf-8") as file:
            file.write('{"favorites": [{"name": "x"}]')
        with open(self.path("other.prefs"), "w", encoding="utf-8") as file:
            json.dump({"favorites": [{"name": "no element"}]}, file)
        self.export(self.path("unnamed.prefs"), names=[BASIC])
        with open(self.path("unnamed.prefs"), encoding="utf-8") as file:
            unnamed = json.load(file)
        unnamed["favorites"][0]["name"] = ""
        with open(self.path("unnamed.prefs"), "w", encoding="utf-8") as file:
            json.dump(unnamed, file)
        cases = [({"path": ""}, error(ERR_BADPARS, "path is required")),
                 ({"path": self.path("missing.prefs")}, error(ERR_NOTFOUND, "ACAPI_Favorite_Import failed.")),
                 ({"path": self.path("broken.prefs")}, error(ERR_GENERAL, "ACAPI_Favorite_Import failed.")),
                 ({"path": self.path("other.prefs")}, error(ERR_GENERAL, "ACAPI_Favorite_Import failed.")),
                 ({"path": self.path("unnamed.prefs")}, error(ERR_GENERAL, "ACAPI_Favorite_Import failed.")),
                 ({"path": self.folder.name}, error(ERR_GENERAL, "ACAPI_Favorite_Import failed."))]
        for parameters, expected in cases:
            with self.subTest(parameters):
                self.assertEqual(self.vexal("ImportFavorites", parameters), expected)
        self.export(self.path("all.prefs"))
        self.fail_next("HostFavoritesImport")
        self.assertEqual(self.import_(self.path("all.prefs")), error(ERR_INJECTED, "ACAPI_Favorite_Import failed."))
        self.assertEqual(self.names(), SAMPLE_FAVORITES)


class UncheckedImportTest(FavoriteMaintenanceTestCase):
    """Requests that reach the command past the input schema."""
    host_options = ("--no-input-check",)

    def test_a_policy_outside_the_four_words_overwrites(self):
        self.vexal("ExportFavorites", {"path": self.path("all.prefs")})
        self.from_elements("UpdateFavoritesFromElements", item(WALL, BASIC))
        self.assertEqual(self.vexal("ImportFavorites", {"path": self.path("all.prefs"), "conflictPolicy": "Merge"}), {})
        self.assertEqual(self.host.control("DumpProject")["project"]["favorites"], self.sample["favorites"])


if __name__ == "__main__":
    unittest.main()
