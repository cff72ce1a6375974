"""Keynote commands of the general set over HTTP: a tree a client builds and reads back, the
autotext tokens of items, changes and deletions as the project dump shows them, keynote labels and
the text they carry, and what a client gets when the host refuses a step on the way."""
import copy
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, HOST_VERSION, SampleHostTestCase, failed

ERR_NOTOFFERED = -2130312313  # 0x81060387
ERR_INJECTED = -2130313200  # a code of the host's own, passed on where the commands pass it on
SUCCESS = {"success": True}
UNKNOWN = "0F0F0F0F-0000-4000-8000-00000000000F"
# The sample's keynotes.
ROOT = "6A1F3C20-5B4D-4E6F-9A8B-7C6D5E4F3A20"
MASONRY = "6A1F3C20-5B4D-4E6F-9A8B-7C6D5E4F3A21"
BRICK = "6A1F3C20-5B4D-4E6F-9A8B-7C6D5E4F3A22"
FACING_BRICK = "6A1F3C20-5B4D-4E6F-9A8B-7C6D5E4F3A31"
INSULATION = "6A1F3C20-5B4D-4E6F-9A8B-7C6D5E4F3A32"
GENERAL_NOTE = "6A1F3C20-5B4D-4E6F-9A8B-7C6D5E4F3A33"
WORKSHEET = "5F05F683-5D21-5BD3-9020-3372C3E68B8C"
OFFERED = HOST_VERSION >= 28


def folder_id(guid):
    return {"keynoteFolderId": {"guid": guid}}


def item_id(guid):
    return {"keynoteItemId": {"guid": guid}}


def error(code, message):
    return {"error": {"code": code, "message": message}}


def outline(folders, items):
    """A tree answer as nested (key, title, sub-folders, item keys) for folders, and item keys."""
    return ([(f["key"], f["title"], outline(f["subFolders"], f["items"])) for f in folders], [i["key"] for i in items])


def dumped_outline(folder):
    """The same of a folder of the project dump."""
    return ([(f["key"], f["title"], dumped_outline(f)) for f in folder["folders"]], [i["key"] for i in folder["items"]])


class KeynoteTestCase(SampleHostTestCase):
    def keynotes(self):
        return self.host.control("DumpProject")["project"]["keynotes"]

    def tree(self):
        return self.vexal("GetKeynoteTree")

    def create_folders(self, *folders):
        answer = self.vexal("CreateKeynoteFolders", {"foldersData": list(folders)})["keynoteFolderIdsOrErrors"]
        return [entry.get("keynoteFolderId", {}).get("guid") for entry in answer]

    def create_items(self, *items):
        answer = self.vexal("CreateKeynoteItems", {"itemsData": list(items)})["keynoteItemIdsOrErrors"]
        return [entry.get("keynoteItemId", {}).get("guid") for entry in answer]

    def fail_next(self, operation, skip=0):
        """The operation's call after the skipped ones answers ERR_INJECTED (each test uses up what it sets)."""
        self.host.control("FailOperation", {"operation": operation, "code": ERR_INJECTED, "skip": skip})


@unittest.skipUnless(OFFERED, "Archicad 27 has no keynote interface")
class KeynoteTreeTest(KeynoteTestCase):
    def test_a_project_without_keynotes_answers_empty_lists(self):
        project = copy.deepcopy(self.sample)
        project["keynotes"] = {"guid": ROOT}
        self.host.control("LoadProject", {"project": project})
        self.assertEqual(self.tree(), {"foldersInRoot": [], "itemsInRoot": []})

    def test_nested_folders_and_items_are_read_back_where_they_were_made(self):
        project = copy.deepcopy(self.sample)
        project["keynotes"] = {"guid": ROOT}
        self.host.control("LoadProject", {"project": project})
        self.host.log("undo", clear=True)
        # A parent named by the root's identifier is the top level, as one named by nobody.
        walls, roofs = self.create_folders({"key": "W", "title": "Walls"}, {"key": "R", "title": "Roofs", "parentFolderId": {"guid": ROOT}})
        [cladding] = self.create_folders({"key": "W.1", "title": "Cladding", "parentFolderId": {"guid": walls}})
        [panel, plain, top] = self.create_items(
            {"key": "W.1.1", "title": "Panel", "description": "Fibre cement", "reference": "F10", "parentFolderId": {"guid": cladding}},
            {"key": "W.9", "parentFolderId": {"guid": walls}},
            {"key": "N1", "title": "Note"})
        self.assertEqual(self.host.log("undo"), [{"title": "Create Keynote Folders", "result": 0},
                                                 {"title": "Create Keynote Folders", "result": 0},
                                                 {"title": "Create Keynote Items", "result": 0}])

        tree = self.tree()
        self.assertEqual(outline(tree["foldersInRoot"], tree["itemsInRoot"]),
                         ([("W", "Walls", ([("W.1", "Cladding", ([], ["W.1.1"]))], ["W.9"])), ("R", "Roofs", ([], []))], ["N1"]))
        walls_record = tree["foldersInRoot"][0]
        self.assertEqual(walls_record["keynoteFolderId"], {"guid": walls})
        self.assertEqual(walls_record["subFolders"][0]["keynoteFolderId"], {"guid": cladding})
        self.assertEqual(walls_record["subFolders"][0]["items"][0], {
            "keynoteItemId": {"guid": panel}, "key": "W.1.1", "title": "Panel", "description": "Fibre cement", "reference": "F10",
            "uiText": "W.1.1 - Panel"})
        self.assertEqual(walls_record["items"][0]["keynoteItemId"], {"guid": plain})
        self.assertEqual((walls_record["items"][0]["title"], walls_record["items"][0]["description"]), ("", ""))
        self.assertEqual(tree["itemsInRoot"][0]["keynoteItemId"], {"guid": top})
        self.assertEqual(tree["foldersInRoot"][1]["keynoteFolderId"], {"guid": roofs})

        keynotes = self.keynotes()
        self.assertEqual(keynotes["guid"], ROOT, "the root folder is kept, never listed")
        self.assertEqual(dumped_outline(keynotes), outline(tree["foldersInRoot"], tree["itemsInRoot"]))

    def test_a_missing_parent_fails_only_its_own_entry(self):
        answer = self.vexal("CreateKeynoteFolders", {"foldersData": [
            {"key": "X", "title": "Lost", "parentFolderId": {"guid": UNKNOWN}}, {"key": "Y", "title": "Kept"}]})
        self.assertEqual(answer["keynoteFolderIdsOrErrors"][0], error(ERR_BADPARS, "Failed to find the parent folder."))
        self.assertIn("keynoteFolderId", answer["keynoteFolderIdsOrErrors"][1])
        answer = self.vexal("CreateKeynoteItems", {"itemsData": [{"key": "X", "parentFolderId": {"guid": FACING_BRICK}}]})
        self.assertEqual(answer, {"keynoteItemIdsOrErrors": [error(ERR_BADPARS, "Failed to find the parent folder.")]},
                         "an item is no folder")
        self.assertEqual([f["key"] for f in self.keynotes()["folders"]], ["04", "Y"])

    def test_tokens_are_answered_per_item_and_an_unknown_item_gets_its_error_in_place(self):
        items = self.keynotes()["folders"][0]["folders"][0]["items"] + self.keynotes()["items"]
        stored = {i["guid"]: i["autoTextTokens"] for i in items}

        def tokens(guid):
            t = stored[guid]
            return {"keyToken": t["key"], "titleToken": t["title"], "descriptionToken": t["description"], "referenceToken": t["reference"]}
        answer = self.vexal("GetKeynoteAutoTexts", {"keynoteItems": [item_id(FACING_BRICK), item_id(UNKNOWN), item_id(MASONRY),
                                                                     item_id(GENERAL_NOTE)]})
        no_tokens = error(ERR_BADPARS, "Failed to get autotext tokens for the keynote item.")
        self.assertEqual(answer, {"autoTexts": [tokens(FACING_BRICK), no_tokens, no_tokens, tokens(GENERAL_NOTE)]},
                         "a folder has no tokens")
        self.assertEqual(len(set(tokens(FACING_BRICK).values())), 4, "one token per field")
        self.assertEqual(self.vexal("GetKeynoteAutoTexts", {"keynoteItems": []}), {"autoTexts": []})

    def test_a_modification_changes_only_what_it_gives(self):
        before = self.keynotes()
        answer = self.vexal("ModifyKeynoteFolders", {"foldersData": [folder_id(MASONRY), folder_id(UNKNOWN)]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, failed(ERR_BADPARS, "Failed to find the keynote folder.")]})
        answer = self.vexal("ModifyKeynoteItems", {"itemsData": [item_id(INSULATION), item_id(MASONRY)]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, failed(ERR_BADPARS, "Failed to find the keynote item.")]})
        self.assertEqual(self.keynotes(), before, "an identifier alone changes nothing")

        answer = self.vexal("ModifyKeynoteFolders", {"foldersData": [
            {"keynoteFolderId": {"guid": BRICK}, "title": "Brickwork", "reference": "F10/1"},
            {"keynoteFolderId": {"guid": ROOT}, "key": "ROOT"}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, SUCCESS]})
        answer = self.vexal("ModifyKeynoteItems", {"itemsData": [
            {"keynoteItemId": {"guid": FACING_BRICK}, "key": "04.20.11", "description": "Buff brick"}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS]})
        keynotes = self.keynotes()
        brick = keynotes["folders"][0]["folders"][0]
        self.assertEqual((brick["key"], brick["title"], brick["reference"]), ("04.20", "Brickwork", "F10/1"))
        self.assertEqual(keynotes["key"], "ROOT", "the root folder can be changed")
        facing = brick["items"][0]
        self.assertEqual((facing["key"], facing["title"], facing["description"], facing["reference"]),
                         ("04.20.11", "Facing brick, stretcher bond", "Buff brick", "F10/110"))

    def test_a_folder_goes_with_its_content_and_the_root_stays(self):
        answer = self.vexal("DeleteKeynoteFolders", {"keynoteFolderIds": [folder_id(MASONRY), folder_id(ROOT), folder_id(MASONRY)]})
        self.assertEqual(answer, {"executionResults": [
            SUCCESS, failed(ERR_BADPARS, "The root folder cannot be deleted."), failed(ERR_BADPARS, "Failed to find the keynote folder.")]})
        keynotes = self.keynotes()
        self.assertEqual((keynotes["guid"], keynotes["folders"]), (ROOT, []))
        answer = self.vexal("GetKeynoteAutoTexts", {"keynoteItems": [item_id(FACING_BRICK)]})
        self.assertEqual(answer["autoTexts"], [error(ERR_BADPARS, "Failed to get autotext tokens for the keynote item.")])
        answer = self.vexal("DeleteKeynoteItems", {"keynoteItemIds": [item_id(GENERAL_NOTE), item_id(GENERAL_NOTE)]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, failed(ERR_BADPARS, "Failed to find the keynote item.")]})
        self.assertEqual(self.tree(), {"foldersInRoot": [], "itemsInRoot": []})

    def test_a_sibling_with_the_same_key_is_never_deleted_in_place_of_the_one_named(self):
        first, second, other_title = self.create_folders(
            {"key": "D", "title": "Twin"}, {"key": "D", "title": "Twin"}, {"key": "D", "title": "Other"})
        one, two = self.create_items({"key": "K", "title": "First"}, {"key": "K", "title": "Second"})
        answer = self.vexal("DeleteKeynoteFolders", {"keynoteFolderIds": [folder_id(second)]})
        self.assertEqual(answer, {"executionResults": [
            failed(ERR_BADPARS, "Another keynote folder in the same parent has the same key and title.")]})
        answer = self.vexal("DeleteKeynoteItems", {"keynoteItemIds": [item_id(two)]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_BADPARS, "Another keynote item in the same folder has the same key.")]})
        keynotes = self.keynotes()
        self.assertEqual([f["guid"] for f in keynotes["folders"]], [MASONRY, first, second, other_title])
        self.assertEqual([i["guid"] for i in keynotes["items"]], [GENERAL_NOTE, one, two])

        # A title of its own tells the folder apart; the named one goes, its look-alike by key stays.
        answer = self.vexal("DeleteKeynoteFolders", {"keynoteFolderIds": [folder_id(other_title)]})
        self.assertEqual(answer, {"executionResults": [SUCCESS]})
        self.assertEqual([f["guid"] for f in self.keynotes()["folders"]], [MASONRY, first, second])

    def test_the_input_check_refuses_what_the_schemas_do_not_allow(self):
        for name, parameters in [
            ("CreateKeynoteFolders", {"foldersData": [{"key": "K"}]}),
            ("CreateKeynoteItems", {"itemsData": [{"key": "K", "colour": "red"}]}),
            ("ModifyKeynoteItems", {"itemsData": [{"key": "K"}]}),
            ("DeleteKeynoteFolders", {}),
            ("CreateKeynoteLabels", {"labelsData": [{"keynoteItemId": {"guid": GENERAL_NOTE}, "position": {"x": 0, "y": 0},
                                                     "contentFields": []}]}),
        ]:
            with self.subTest(name):
                answer = self.host.command("API.ExecuteAddOnCommand", {
                    "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": name}, "addOnCommandParameters": parameters})
                self.assertFalse(answer["succeeded"])
                self.assertEqual(answer["error"]["code"], ERR_BADPARS)


@unittest.skipUnless(OFFERED, "Archicad 27 has no keynote interface")
class KeynoteRequestCheckTest(KeynoteTestCase):
    """With the host's input check off, the commands' own checks answer."""

    host_options = ("--no-input-check",)

    def test_unusable_lists_fail_the_whole_request(self):
        self.host.log("undo", clear=True)
        for name, member in [("GetKeynoteAutoTexts", "keynoteItems"), ("CreateKeynoteFolders", "foldersData"),
                             ("CreateKeynoteItems", "itemsData"), ("ModifyKeynoteFolders", "foldersData"),
                             ("ModifyKeynoteItems", "itemsData"), ("DeleteKeynoteFolders", "keynoteFolderIds"),
                             ("DeleteKeynoteItems", "keynoteItemIds"), ("CreateKeynoteLabels", "labelsData")]:
            refused = error(ERR_BADPARS, f"Invalid or missing '{member}' parameter.")
            for value in (None, 3, "text", [{}, 5]):
                with self.subTest(name=name, value=value):
                    self.assertEqual(self.vexal(name, {} if value is None else {member: value}), refused)
        self.assertEqual(self.host.log("undo"), [], "no step is opened for a refused request")

    def test_missing_members_fail_their_items(self):
        answer = self.vexal("CreateKeynoteFolders", {"foldersData": [{"key": "K"}, {"title": "T"}, {"key": 1, "title": "T"}]})
        self.assertEqual(answer["keynoteFolderIdsOrErrors"], [error(ERR_BADPARS, "Missing 'key' or 'title' parameter.")] * 3)
        answer = self.vexal("CreateKeynoteItems", {"itemsData": [{"title": "T"}]})
        self.assertEqual(answer, {"keynoteItemIdsOrErrors": [error(ERR_BADPARS, "Missing 'key' parameter.")]})
        answer = self.vexal("ModifyKeynoteFolders", {"foldersData": [{"key": "K"}]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_BADPARS, "Missing 'keynoteFolderId' parameter.")]})
        answer = self.vexal("ModifyKeynoteItems", {"itemsData": [{"key": "K"}]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_BADPARS, "Missing 'keynoteItemId' parameter.")]})
        answer = self.vexal("CreateKeynoteLabels", {"labelsData": [{"position": {"x": 0, "y": 0}}, item_id(GENERAL_NOTE)]})
        self.assertEqual(answer, {"elements": [error(ERR_BADPARS, "Missing 'keynoteItemId' or 'position' parameter.")] * 2})

    def test_labels_carry_the_tokens_of_the_fields_asked_for(self):
        stored = self.keynotes()["items"][0]["autoTextTokens"]
        key, title, description, reference = stored["key"], stored["title"], stored["description"], stored["reference"]
        cases = [
            (["Title"], title),
            (["Key", "Key"], key + "\n" + key),
            (None, "\n".join([key, title, description, reference])),
            ([], "\n".join([key, title, description, reference])),
            (["Reference", "Description"], reference + "\n" + description),
        ]
        for fields, text in cases:
            with self.subTest(fields=fields):
                item = {"keynoteItemId": {"guid": GENERAL_NOTE}, "position": {"x": 2.0, "y": -1.0}}
                if fields is not None:
                    item["contentFields"] = fields
                [entry] = self.vexal("CreateKeynoteLabels", {"labelsData": [item]})["elements"]
                label = self.element(entry["elementId"]["guid"])
                self.assertEqual(label["memo"]["text"], text)
                self.assertEqual((label["begC"], label["midC"], label["endC"]),
                                 ({"x": 2.0, "y": -1.0}, {"x": 3.0, "y": -0.5}, {"x": 5.0, "y": -0.5}))

        # A field that is none, an item the host does not know: no label.
        before = len(self.host.control("DumpProject")["project"]["elements"])
        answer = self.vexal("CreateKeynoteLabels", {"labelsData": [
            {"keynoteItemId": {"guid": GENERAL_NOTE}, "position": {"x": 0, "y": 0}, "contentFields": ["Title", "title"]},
            {"keynoteItemId": {"guid": UNKNOWN}, "position": {"x": 0, "y": 0}}]})
        self.assertEqual(answer, {"elements": [error(ERR_BADPARS, "Failed to get autotext tokens for the keynote item.")] * 2})
        self.assertEqual(len(self.host.control("DumpProject")["project"]["elements"]), before)

    def test_a_label_is_free_standing_in_the_current_database_and_sized_in_bytes(self):
        project = copy.deepcopy(self.sample)
        token = "<Schlüsselnotiz-Titel ✓>"
        project["keynotes"]["items"][0]["autoTextTokens"]["title"] = token
        project["currentDatabase"] = WORKSHEET
        self.host.control("LoadProject", {"project": project})
        self.host.log("undo", clear=True)
        [entry] = self.vexal("CreateKeynoteLabels", {"labelsData": [
            {"keynoteItemId": {"guid": GENERAL_NOTE}, "position": {"x": 0, "y": 0}, "contentFields": ["Title"]}]})["elements"]
        self.assertEqual(self.host.log("undo"), [{"title": "Create Keynote Labels", "result": 0}])
        dumped = self.host.control("DumpProject")["project"]
        label = self.element(entry["elementId"]["guid"], dumped)
        self.assertEqual((label["type"], label["memo"]["text"]), ("Label", token))
        self.assertEqual(label["database"], WORKSHEET)
        self.assertEqual((label["labelClass"], label["parent"]), (0, "00000000-0000-0000-0000-000000000000"))
        size = len(token.encode("utf-8"))
        self.assertGreater(size, len(token))
        [paragraph] = label["memo"]["paragraphs"]
        self.assertEqual((paragraph["from"], paragraph["range"]), (0, size))
        self.assertEqual([(r["from"], r["range"]) for r in paragraph["runs"]], [(0, size)])

    def element(self, guid, project=None):
        project = project or self.host.control("DumpProject")["project"]
        return next(e for e in project["elements"] if e["guid"] == guid)


@unittest.skipUnless(OFFERED, "Archicad 27 has no keynote interface")
class KeynoteHostRefusalTest(KeynoteTestCase):
    """What a client gets when the host refuses a step, set through Host.FailOperation."""

    def test_a_missing_manager_or_root_folder_fails_the_whole_request(self):
        self.host.log("undo", clear=True)
        cases = [
            ("HostKeynoteManagerOpen", "GetKeynoteTree", {}, "Failed to get Keynote Manager."),
            ("HostKeynoteManagerOpen", "CreateKeynoteLabels", {"labelsData": []}, "Failed to get Keynote Manager."),
            ("HostKeynoteRootFolderGet", "GetKeynoteTree", {}, "Failed to get keynote root folder."),
            ("HostKeynoteRootFolderGet", "DeleteKeynoteItems", {"keynoteItemIds": [item_id(GENERAL_NOTE)]},
             "Failed to get keynote root folder."),
        ]
        for operation, name, parameters, message in cases:
            with self.subTest(operation=operation, command=name):
                self.fail_next(operation)
                self.assertEqual(self.vexal(name, parameters), error(ERR_INJECTED, message))
        self.assertEqual(self.host.log("undo"), [])
        self.assertEqual(self.tree()["itemsInRoot"][0]["keynoteItemId"], {"guid": GENERAL_NOTE})

    def test_a_folder_the_host_cannot_list_fails_the_whole_tree(self):
        # The root's listing passes; the listing of the sub-folders of "04" fails.
        self.fail_next("HostKeynoteSubFoldersGet", skip=1)
        self.assertEqual(self.tree(), error(ERR_INJECTED, "Failed to get the content of a keynote folder."))
        self.fail_next("HostKeynoteItemsGet", skip=2)
        self.assertEqual(self.tree(), error(ERR_INJECTED, "Failed to get the content of a keynote folder."))

    def test_a_refused_token_is_the_items_error_without_the_hosts_code(self):
        self.fail_next("HostKeynoteAutoTextTokenGet", skip=2)
        answer = self.vexal("GetKeynoteAutoTexts", {"keynoteItems": [item_id(GENERAL_NOTE), item_id(GENERAL_NOTE)]})
        self.assertEqual(answer["autoTexts"][0], error(ERR_BADPARS, "Failed to get autotext tokens for the keynote item."))
        self.assertEqual(set(answer["autoTexts"][1]), {"keyToken", "titleToken", "descriptionToken", "referenceToken"})

    def test_a_refused_setter(self):
        # Modifying tries every field after a refusal, and answers the general failure.
        self.fail_next("HostKeynoteItemTextSet")
        answer = self.vexal("ModifyKeynoteItems", {"itemsData": [
            {"keynoteItemId": {"guid": GENERAL_NOTE}, "title": "Refused", "reference": "S-01"}]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_GENERAL, "Failed to modify the keynote item.")]})
        note = self.keynotes()["items"][0]
        self.assertEqual((note["title"], note["reference"]), ("See structural drawings", "S-01"))

        self.fail_next("HostKeynoteFolderTextSet", skip=1)
        answer = self.vexal("ModifyKeynoteFolders", {"foldersData": [
            {"keynoteFolderId": {"guid": MASONRY}, "key": "05", "title": "Refused", "reference": "F11"}]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_GENERAL, "Failed to modify the keynote folder.")]})
        masonry = self.keynotes()["folders"][0]
        self.assertEqual((masonry["key"], masonry["title"], masonry["reference"]), ("05", "Masonry", "F11"))

        # A new item whose title is refused is reported with the host's code; the item stays.
        self.fail_next("HostKeynoteItemTextSet")
        answer = self.vexal("CreateKeynoteItems", {"itemsData": [{"key": "N2", "title": "Refused", "reference": "R"}]})
        self.assertEqual(answer, {"keynoteItemIdsOrErrors": [error(ERR_INJECTED, "Failed to create the keynote item.")]})
        made = self.keynotes()["items"][-1]
        self.assertEqual((made["key"], made["title"], made["reference"]), ("N2", "", ""))

    def test_a_refused_removal_keeps_the_folder_or_item(self):
        self.fail_next("HostKeynoteSubFolderRemove")
        answer = self.vexal("DeleteKeynoteFolders", {"keynoteFolderIds": [folder_id(BRICK)]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_INJECTED, "Failed to delete the keynote folder.")]})
        self.fail_next("HostKeynoteItemRemove")
        answer = self.vexal("DeleteKeynoteItems", {"keynoteItemIds": [item_id(INSULATION)]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_INJECTED, "Failed to delete the keynote item.")]})
        self.fail_next("HostKeynoteParentFolderGet")
        answer = self.vexal("DeleteKeynoteFolders", {"keynoteFolderIds": [folder_id(BRICK)]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_INJECTED, "Failed to get the parent of the keynote folder.")]})
        self.assertEqual(self.keynotes(), self.sample["keynotes"])

    def test_a_refused_undo_step_answers_every_item(self):
        cases = [
            ("CreateKeynoteFolders", {"foldersData": [{"key": "A", "title": "A"}, {"key": "B", "title": "B"}]},
             "keynoteFolderIdsOrErrors", error(ERR_INJECTED, "Failed to create the keynote folder.")),
            ("CreateKeynoteItems", {"itemsData": [{"key": "A"}]}, "keynoteItemIdsOrErrors",
             error(ERR_INJECTED, "Failed to create the keynote item.")),
            ("ModifyKeynoteItems", {"itemsData": [item_id(GENERAL_NOTE), item_id(INSULATION)]}, "executionResults",
             failed(ERR_INJECTED, "Failed to modify the keynote item.")),
            ("DeleteKeynoteItems", {"keynoteItemIds": [item_id(GENERAL_NOTE)]}, "executionResults",
             failed(ERR_INJECTED, "Failed to delete the keynote item.")),
            ("CreateKeynoteLabels", {"labelsData": [{"keynoteItemId": {"guid": GENERAL_NOTE}, "position": {"x": 0, "y": 0}}] * 3},
             "elements", error(ERR_INJECTED, "Failed to create the label.")),
        ]
        for name, parameters, member, entry in cases:
            with self.subTest(name):
                self.fail_next("HostUndoableCommandRun")
                items = next(iter(parameters.values()))
                self.assertEqual(self.vexal(name, parameters), {member: [entry] * len(items)})
        dumped = self.host.control("DumpProject")["project"]
        self.assertEqual(dumped["keynotes"], self.sample["keynotes"])
        self.assertEqual(len(dumped["elements"]), len(self.sample["elements"]))


@unittest.skipIf(OFFERED, "the keynote interface is there from Archicad 28 on")
class KeynotesWithoutTheInterfaceTest(SampleHostTestCase):
    host_options = ("--no-input-check",)

    def test_every_keynote_command_is_installed_and_answers_the_missing_interface(self):
        for name in ("GetKeynoteTree", "GetKeynoteAutoTexts", "CreateKeynoteFolders", "CreateKeynoteItems", "ModifyKeynoteFolders",
                     "ModifyKeynoteItems", "DeleteKeynoteFolders", "DeleteKeynoteItems", "CreateKeynoteLabels"):
            with self.subTest(name):
                answer = self.host.command("API.ExecuteAddOnCommand", {
                    "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": name}, "addOnCommandParameters": {}})
                self.assertTrue(answer["succeeded"], answer)
                self.assertEqual(answer["result"]["addOnCommandResponse"]["error"]["code"], ERR_NOTOFFERED)


if __name__ == "__main__":
    unittest.main()
