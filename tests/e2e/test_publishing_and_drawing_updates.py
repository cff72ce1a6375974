"""Publishing a publisher set over HTTP, found by its exact name: whole, as an empty selection,
chosen items, to its own folder or another; a selection with a null item publishes nothing.
Updating Drawings, and the host refusing an element that is no Drawing."""
import copy
import os
import tempfile
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, SampleHostTestCase, failed

ERR_BADELEMENTTYPE = -2130312311
CLIENT_SET = "3E8F4B21-7C6D-4A59-8E12-6B4D0F9A2C71"
SOLAR_ACCESS_ITEM = "8A2B6C4D-1E3F-4B5A-9C7D-2E4F6A8B0C13"
PLANS = "B1C2D3E4-0000-4000-8000-00000000A001"
DETAILS = "B1C2D3E4-0000-4000-8000-00000000A002"
SECOND_CLIENT_SET = "B1C2D3E4-0000-4000-8000-00000000A003"
SECOND_SET_ITEM = "B1C2D3E4-0000-4000-8000-00000000A004"
NULL_GUID = "00000000-0000-0000-0000-000000000000"
DRAWINGS = ["FC434F7E-E1D4-51AD-9F0D-9E145CFA3EC7", "586735C3-5128-5BDD-938E-EBD2257FB15E"]
WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"


def error(code, message):
    return {"error": {"code": code, "message": message}}


def item_ids(*guids):
    return [{"navigatorItemId": {"guid": guid}} for guid in guids]


class PublishingTest(SampleHostTestCase):
    def setUp(self):
        self.folders = tempfile.TemporaryDirectory(prefix="ombravo-publish-")
        self.own_folder = os.path.join(self.folders.name, "own")
        project = copy.deepcopy(self.sample)
        items = project["navigator"]["items"]
        items += [
            {"guid": PLANS, "name": "Plans", "id": "", "type": "FolderItem", "map": "PublisherSets", "parent": CLIENT_SET},
            {"guid": DETAILS, "name": "Details/Sections", "id": "D", "type": "FolderItem", "map": "PublisherSets", "parent": PLANS},
            # A later set of the same name, which the first one hides.
            {"guid": SECOND_CLIENT_SET, "name": "Client PDF Set", "id": "", "type": "ProjectItem", "map": "PublisherSets"},
            {"guid": SECOND_SET_ITEM, "name": "Other", "id": "", "type": "FolderItem", "map": "PublisherSets", "parent": SECOND_CLIENT_SET},
        ]
        project["publishing"] = {"setFolders": [{"key": CLIENT_SET, "folder": self.own_folder},
                                                {"key": SECOND_CLIENT_SET, "folder": os.path.join(self.folders.name, "second")}]}
        self.host.control("LoadProject", {"project": project})

    def tearDown(self):
        self.folders.cleanup()

    def publish(self, **parameters):
        return self.vexal("PublishPublisherSet", dict({"publisherSetName": "Client PDF Set"}, **parameters))

    def published(self):
        return self.host.control("DumpProject")["project"]["publishing"]["published"]

    def test_the_whole_set_goes_to_its_own_folder(self):
        whole = ["1 A-101 Solar Access.txt", "2 Plans.txt", "3 Details_Sections.txt"]
        for selection in [None, []]:
            with self.subTest(selection=selection):
                self.assertEqual(self.publish() if selection is None else self.publish(selectedNavigatorItemIds=selection), {})
                self.assertEqual(sorted(os.listdir(self.own_folder)), whole)
        with open(os.path.join(self.own_folder, whole[0]), encoding="utf-8") as file:
            self.assertEqual(file.read(), "A-101\tA-101 Solar Access\n")
        self.assertEqual(self.published()[-1], {"set": CLIENT_SET, "folder": self.own_folder,
                                                "items": [SOLAR_ACCESS_ITEM, PLANS, DETAILS]})

    def test_chosen_items_to_another_folder(self):
        elsewhere = os.path.join(self.folders.name, "elsewhere", "nested")
        self.assertEqual(self.publish(outputPath=elsewhere, selectedNavigatorItemIds=item_ids(DETAILS, SOLAR_ACCESS_ITEM)), {})
        self.assertEqual(sorted(os.listdir(elsewhere)), ["1 Details_Sections.txt", "2 A-101 Solar Access.txt"])
        self.assertFalse(os.path.exists(self.own_folder))

    def test_refusals_publish_nothing(self):
        not_valid_name = error(-7003, "Not valid publisher set name.")
        corrupt = error(ERR_BADPARS, "selectedNavigatorItemId is corrupt or missing.")
        for parameters, answer in [
            ({"publisherSetName": "client pdf set"}, not_valid_name),
            ({"publisherSetName": "Client PDF"}, not_valid_name),
            ({"selectedNavigatorItemIds": item_ids(PLANS, NULL_GUID)}, corrupt),
            # An item of the other set of that name: the host refuses it.
            ({"selectedNavigatorItemIds": item_ids(SECOND_SET_ITEM)}, error(ERR_BADPARS, "Publishing failed. Check output path!")),
            # A set with no folder of its own needs one given.
            ({"publisherSetName": "Consultant DWG Set"}, error(ERR_GENERAL, "Publishing failed. Check output path!")),
        ]:
            with self.subTest(parameters):
                self.assertEqual(self.vexal("PublishPublisherSet", dict({"publisherSetName": "Client PDF Set"}, **parameters)), answer)
        self.assertEqual(self.published(), [])
        self.assertEqual(os.listdir(self.folders.name), [])

    def test_host_refusals(self):
        # No set count reads as no sets; a refused publishing answers the host's code.
        for operation, answer in [("HostNavigatorSetCountGet", error(-7003, "Not valid publisher set name.")),
                                  ("HostPublisherSetPublish", error(ERR_GENERAL, "Publishing failed. Check output path!"))]:
            with self.subTest(operation):
                self.host.control("FailOperation", {"operation": operation, "code": ERR_GENERAL, "times": 1})
                self.assertEqual(self.publish(), answer)
        self.assertEqual(self.published(), [])
        self.host.control("FailOperation", {"operation": "HostDrawingsUpdate", "code": ERR_GENERAL, "times": 1})
        self.assertEqual(self.vexal("UpdateDrawings", {"elements": [{"elementId": {"guid": DRAWINGS[0]}}]}),
                         failed(ERR_GENERAL, "Failed to update drawings."))

    def test_an_unreadable_set_is_left_out_of_the_names(self):
        self.host.control("FailOperation", {"operation": "HostNavigatorSetGet", "code": ERR_GENERAL, "times": 1})
        self.assertEqual(self.publish(), {})
        self.assertEqual(self.published()[-1]["set"], SECOND_CLIENT_SET)


class DrawingUpdateTest(SampleHostTestCase):
    def updates(self):
        return self.host.control("DumpProject")["project"]["publishing"]["drawingUpdates"]

    def test_drawings_are_updated_and_other_elements_refused(self):
        elements = [{"elementId": {"guid": guid}} for guid in DRAWINGS]
        self.assertEqual(self.vexal("UpdateDrawings", {"elements": elements}), {"success": True})
        self.assertEqual(self.vexal("UpdateDrawings", {"elements": elements[:1]}), {"success": True})
        self.assertEqual(self.updates(), sorted([{"drawing": DRAWINGS[0], "updates": 2}, {"drawing": DRAWINGS[1], "updates": 1}],
                                                key=lambda entry: entry["drawing"]))
        self.assertEqual(self.vexal("UpdateDrawings", {"elements": [{"elementId": {"guid": WALL}}] + elements}),
                         failed(ERR_BADELEMENTTYPE, "Failed to update drawings."))
        self.assertEqual(len(self.updates()), 2)
        self.assertEqual(self.updates()[0]["updates"] + self.updates()[1]["updates"], 3)


if __name__ == "__main__":
    unittest.main()
