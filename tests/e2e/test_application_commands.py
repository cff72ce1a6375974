"""Application commands as a client sees them: the add-on's version and the host's location, the
window in front and changing it, the signed-in user, the special folders and the project's
previews folder, the alert that waits for the user's click, quitting the host (each in a host of
its own), and the 3D window's cutting planes in the project file."""
import http.client
import json
import os
import tempfile
import threading
import time
import unittest

from hostharness import (ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, ERR_REFUSED, HOST_PROGRAM, HOST_VERSION, RunningHost,
                         SampleHostTestCase, failed, run_host)

ERR_QUIT = -2130312308  # 0x8106038C
FLOOR_PLAN_ID = "d5d16dd4-093f-4674-895d-410d634d8c7e"
MODEL_3D_ID = "f6a45617-c97c-44c8-9b98-25dbf98c35f3"
SECTION_DATABASE = "0FFAD955-E6D7-58EE-A62D-7B27D4ED9A88"
LEVEL_2_ITEM = "A0E72A04-BC55-5339-B230-8594B4F6A24B"
PROJECT_ITEM = "57A13B5F-2DF1-5CE6-AE6A-BF4C0283372D"

ALERT = {"alertType": "warning", "title": "Shadow study", "message": "Overwrite the diagram?",
         "button1": "Overwrite", "button2": "Keep"}


def execute_on_own_connection(port, name, parameters, into):
    """Runs a command on a connection of its own, for a request that waits while others go on."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    body = json.dumps({"command": "API.ExecuteAddOnCommand", "parameters": {
        "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": name},
        "addOnCommandParameters": parameters}})
    try:
        connection.request("POST", "/", body=body, headers={"Content-Type": "application/json"})
        into["answer"] = json.loads(connection.getresponse().read())
    except OSError as error:
        into["error"] = error
    finally:
        connection.close()


def wait_for_shown_alert(host):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        showing = host.control("GetAlerts")["showing"]
        if showing is not None:
            return showing
        time.sleep(0.02)
    raise AssertionError("no alert was shown")


class ApplicationTest(SampleHostTestCase):
    def test_version_and_location_of_the_running_host(self):
        self.assertEqual(self.vexal("GetAddOnVersion"), {"version": "1.5.8"})
        self.assertEqual(self.vexal("GetArchicadLocation"), {"archicadLocation": os.path.realpath(HOST_PROGRAM)})

    def test_change_window_brings_what_the_request_names_to_the_front(self):
        cases = [
            ({"windowType": "3DModel", "databaseId": {"guid": MODEL_3D_ID}}, {"success": True}, "3DModel", 0),
            ({"windowType": "Section", "databaseId": {"guid": SECTION_DATABASE}}, {"success": True}, "Section", 0),
            ({"windowType": "FloorPlan", "storyIndex": 3, "databaseId": {"guid": SECTION_DATABASE}}, {"success": True}, "FloorPlan", 3),
            ({"navigatorItemId": {"guid": LEVEL_2_ITEM}}, {"success": True}, "FloorPlan", 2),
            ({"windowType": "3DModel", "databaseId": {"guid": FLOOR_PLAN_ID}},
             failed(ERR_BADPARS, "databaseId does not belong to the requested windowType."), "FloorPlan", 0),
            ({"windowType": "Section", "storyIndex": 1}, failed(ERR_BADPARS, "storyIndex is only valid when windowType is 'FloorPlan'."),
             "FloorPlan", 0),
            ({"windowType": "Unknown"}, failed(ERR_BADPARS, "Invalid parameter: windowType."), "FloorPlan", 0),
            ({"navigatorItemId": {"guid": PROJECT_ITEM}},
             failed(ERR_BADPARS, "navigatorItemId must be a view or viewpoint; got a container or folder"), "FloorPlan", 0),
            ({"navigatorItemId": {"guid": "0B6F1C2D-3E4F-4A5B-8C6D-7E8F9A0B1C2D"}},
             failed(ERR_NOTFOUND, "Failed to get navigator item from guid"), "FloorPlan", 0),
        ]
        for parameters, answer, window, story in cases:
            with self.subTest(parameters=parameters):
                self.setUp()
                self.assertEqual(self.vexal("ChangeWindow", parameters), answer)
                self.assertEqual(self.vexal("GetCurrentWindowType"), {"currentWindowType": window})
                self.assertEqual(self.host.execute("OmbravoVexal", "GetStories")["actStory"], story)

    def test_host_refusals_of_the_window_are_passed_on(self):
        self.host.control("FailOperation", {"operation": "HostCurrentWindowGet", "code": ERR_GENERAL})
        self.assertEqual(self.vexal("GetCurrentWindowType"), {"error": {"code": ERR_GENERAL, "message": "Failed to get the current window!"}})
        self.host.control("FailOperation", {"operation": "HostCurrentWindowSet", "code": ERR_REFUSED})
        self.assertEqual(self.vexal("ChangeWindow", {"windowType": "3DModel"}), failed(ERR_REFUSED, "Failed to change the window!"))

    def test_user_identity_of_whoever_is_signed_in(self):
        not_signed_in = {"error": {"code": ERR_GENERAL, "message": "Failed to get GSID user ID. User may not be signed in."}}
        if HOST_VERSION == 27:
            self.assertEqual(self.vexal("GetUserGSID"), {"error": {
                "code": -2130312313, "message": "GetUserGSID requires Archicad 27 or later."}})
            return
        self.host.control("SetUser", {"userId": "u-7", "organizationIds": ["Studio B", "Atelier A"]})
        self.assertEqual(self.vexal("GetUserGSID"), {"userId": "u-7", "organizationIds": ["Atelier A", "Studio B"]})
        self.host.control("SetUser", {"userId": "u-8", "organizationIds": []})
        self.assertEqual(self.vexal("GetUserGSID"), {"userId": "u-8", "organizationIds": []})
        self.host.control("SetUser", {"userId": None})
        self.assertEqual(self.vexal("GetUserGSID"), not_signed_in)

    def test_special_folders_answer_one_entry_per_name_in_order(self):
        answer = self.vexal("GetSpecialFolders", {"folderTypes": ["Temporary", "UserDocuments", "ProjectPreviews"]})["folderPaths"]
        self.assertEqual(len(answer), 3)
        for entry in answer[:2]:
            self.assertTrue(os.path.isdir(entry["path"]), entry)
            self.assertTrue(entry["path"].startswith(self.host.home + "/"), "the host's folders stay inside its home")
        self.assertEqual(answer[2], {"error": {"code": ERR_REFUSED, "message": "ProjectPreviews requires a saved project."}})
        self.host.control("FailOperation", {"operation": "HostSpecialFolderGet", "code": ERR_GENERAL})
        self.assertEqual(self.vexal("GetSpecialFolders", {"folderTypes": ["Cache", "Help"]})["folderPaths"][0], {"error": {
            "code": ERR_GENERAL, "message": "Failed to get the path of the special folder: Cache"}})

    def test_a_name_outside_the_table_is_its_own_entry(self):
        # Past the host's input check only with it switched off.
        with RunningHost("--no-input-check") as host:
            answer = host.execute("OmbravoVexal", "GetSpecialFolders", {"folderTypes": ["Temporary", "%s%n", "ProjectPreviews"]})
            self.assertEqual(answer["folderPaths"][1:], [
                {"error": {"code": ERR_BADPARS, "message": "Invalid folder type: %s%n"}},
                {"error": {"code": ERR_REFUSED, "message": "ProjectPreviews requires a saved project."}}])
            self.assertIn("path", answer["folderPaths"][0])
            self.assertEqual(host.execute("OmbravoVexal", "GetSpecialFolders", {}), {"folderPaths": []})


class AlertTest(unittest.TestCase):
    def test_alert_waits_for_the_click_that_the_control_interface_gives(self):
        with RunningHost() as host:
            result = {}
            thread = threading.Thread(target=execute_on_own_connection, args=(host.port, "ShowAlert", ALERT, result))
            thread.start()
            # The main thread waits in the alert, and the alert can still be asked about and clicked.
            showing = wait_for_shown_alert(host)
            self.assertEqual(showing["kind"], "warning")
            self.assertEqual(showing["buttons"], ["Overwrite", "Keep"])
            self.assertTrue(thread.is_alive())
            refused = host.command("Host.AnswerAlert", {"button": 3})
            self.assertFalse(refused["succeeded"])
            self.assertEqual(refused["error"]["code"], ERR_BADPARS)
            self.assertEqual(host.control("AnswerAlert", {"button": 2}), {"answered": "shownAlert"})
            thread.join(20)
            self.assertFalse(thread.is_alive())
            self.assertEqual(result["answer"]["result"]["addOnCommandResponse"], {"clickedButton": 2})
            alerts = host.control("GetAlerts")
            self.assertIsNone(alerts["showing"])
            self.assertEqual(alerts["alerts"], [{"kind": "warning", "title": "Shadow study", "message": "Overwrite the diagram?",
                                                 "subMessage": "", "buttons": ["Overwrite", "Keep"], "clickedButton": 2,
                                                 "ignoredClicks": []}])

    def test_a_click_given_first_answers_the_next_alert(self):
        with RunningHost() as host:
            self.assertEqual(host.control("AnswerAlert", {"button": 2}), {"answered": "nextAlert"})
            self.assertEqual(host.execute("OmbravoVexal", "ShowAlert", ALERT), {"clickedButton": 2})

    def test_host_stopped_while_an_alert_waits_still_goes_down(self):
        host = RunningHost()
        try:
            result = {}
            thread = threading.Thread(target=execute_on_own_connection, args=(host.port, "ShowAlert", ALERT, result))
            thread.start()
            wait_for_shown_alert(host)
        finally:
            code, _, _ = host.stop()
        self.assertEqual(code, 0)
        thread.join(20)

    def test_without_anyone_to_click_the_default_button_answers(self):
        result = run_host("call", "OmbravoVexal", "ShowAlert", json.dumps(ALERT), timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(json.loads(result.stdout)["result"]["addOnCommandResponse"], {"clickedButton": 1})


class QuitTest(unittest.TestCase):
    def test_the_host_answers_and_then_quits_in_order(self):
        host = RunningHost()
        try:
            self.assertEqual(host.execute("OmbravoVexal", "QuitArchicad"), {"success": True})
            self.assertEqual(host.process.wait(timeout=20), 0)
            with self.assertRaises(OSError):
                host.request({"command": "API.IsAlive"})
            with open(host.log_path, encoding="utf-8") as file:
                log = file.read()
        finally:
            _, out, _ = host.stop()
        self.assertIn("Quitting", out)
        deleted = log.index("debug: The add-on's command objects are deleted.")
        self.assertGreater(log.index("debug: The add-on " + os.environ["OMBRAVO_ADDON_PATH"] + " is unloaded."), deleted)

    def test_a_refused_quit_answers_its_own_code_and_the_host_serves_on(self):
        with RunningHost("--refuse-quit") as host:
            self.assertEqual(host.execute("OmbravoVexal", "QuitArchicad"), failed(ERR_QUIT, "Failed to quit Archicad!"))
            self.assertEqual(host.command("API.IsAlive"), {"succeeded": True, "result": {"isAlive": True}})
            self.assertEqual(host.execute("OmbravoVexal", "GetAddOnVersion"), {"version": "1.5.8"})
            self.assertIsNone(host.process.poll())


class ProjectPreviewsTest(unittest.TestCase):
    def test_previews_folder_of_a_project_the_host_saved(self):
        with RunningHost() as host, tempfile.TemporaryDirectory() as folder:
            previews = {"folderTypes": ["ProjectPreviews"]}
            untitled = host.execute("OmbravoVexal", "GetSpecialFolders", previews)["folderPaths"][0]
            self.assertEqual(untitled["error"]["message"], "ProjectPreviews requires a saved project.")
            host.control("SaveProject", {"path": os.path.join(folder, "Harbour Lane.json")})
            found = host.execute("OmbravoVexal", "GetSpecialFolders", previews)["folderPaths"][0]
            self.assertTrue(os.path.isdir(found["path"]), found)
            self.assertTrue(found["path"].startswith(host.home + "/"), found)


class ProjectFileTest(unittest.TestCase):
    def test_cut_planes_and_navigator_are_read_back_exactly(self):
        with RunningHost() as host:
            planes = [{"pa": 0, "pb": 0, "pc": 1, "pd": -3.2}, {"pa": 0.6, "pb": 0.8, "pc": 0, "pd": 2.5}]
            self.assertEqual(host.execute("OmbravoVexal", "Set3DCutPlanes", {"cutPlanes": planes}), {"success": True})
            project = host.control("DumpProject")["project"]
            cut = project["view3D"]["cutPlanes"]
            self.assertTrue(cut["on"])
            self.assertEqual([[p["pa"], p["pb"], p["pc"], p["pd"]] for p in cut["planes"]], [[0, 0, 1, -3.2], [0.6, 0.8, 0, 2.5]])
            self.assertGreater(len(project["navigator"]["items"]), 0)
            host.control("LoadProject", {"project": project})
            self.assertEqual(host.control("DumpProject")["project"], project)
            self.assertEqual(host.log("undo")[-1], {"title": "Set3DCutPlanesCommand", "result": 0})

    def test_cut_planes_refused_change_nothing(self):
        with RunningHost("--no-input-check") as host:
            before = host.control("DumpProject")["project"]["view3D"]["cutPlanes"]
            cases = [({"cutPlanes": {"pa": 1}}, ERR_BADPARS, "Invalid parameter: cutPlanes."),
                     ({"cutPlanes": [{"pa": 1}, 3]}, ERR_BADPARS, "Invalid parameter: cutPlanes."),
                     ({"cutPlanes": []}, ERR_BADPARS, "Failed to set 3D cut planes.")]
            for parameters, code, message in cases:
                with self.subTest(parameters=parameters):
                    self.assertEqual(host.execute("OmbravoVexal", "Set3DCutPlanes", parameters), failed(code, message))
            host.control("FailOperation", {"operation": "Host3DCutPlanesSet", "code": ERR_REFUSED})
            self.assertEqual(host.execute("OmbravoVexal", "Set3DCutPlanes", {"cutPlanes": [{"pa": 1, "pb": 0, "pc": 0}]}),
                             failed(ERR_REFUSED, "Failed to set 3D cut planes."))
            self.assertEqual(host.control("DumpProject")["project"]["view3D"]["cutPlanes"], before)
            # A plane without "pd" cuts through the origin.
            self.assertEqual(host.execute("OmbravoVexal", "Set3DCutPlanes", {"cutPlanes": [{"pa": 1, "pb": 0, "pc": 0}]}), {"success": True})
            cut = host.control("DumpProject")["project"]["view3D"]["cutPlanes"]
            self.assertEqual((cut["on"], [[p["pa"], p["pb"], p["pc"], p["pd"]] for p in cut["planes"]]), (True, [[1, 0, 0, 0]]))


if __name__ == "__main__":
    unittest.main()
