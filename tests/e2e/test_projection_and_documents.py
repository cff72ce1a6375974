"""The 3D view and sun, 3D Documents and the 3D filter over HTTP: what each command answers and
what the project holds afterwards, read back through "Host.DumpProject"."""
import math
import unittest

from owncommands import ERR_BADPARS, ERR_INJECTED, ERR_NOTFOUND, OwnCommandTestCase


def document_settings(project, guid):
    return next(d for d in project["documents3D"]["documents"] if d["database"] == guid)


class ProjectionTest(OwnCommandTestCase):
    def test_perspective_view_answers_its_azimuth_and_sun_only(self):
        answer = self.run_own("GetProjection")
        projection = self.sample["view3D"]["projection"]
        self.assertTrue(projection["isPerspective"])
        sun = projection["sun"]
        self.assertEqual(answer, {
            "success": True, "isPerspective": True, "azimuth": projection["azimuth"],
            "sun": {"azimuth": sun["azimuth"], "altitude": sun["altitude"], "givenByDate": sun["computeFromDate"] == 1,
                    "year": sun["year"], "month": sun["month"], "day": sun["day"], "hour": sun["hour"],
                    "minute": sun["minute"], "second": sun["second"], "summerTime": sun["summerTime"]}})

    def test_set_projection_makes_the_window_parallel_and_keeps_its_sun(self):
        before = self.sample["view3D"]["projection"]["sun"]
        answer = self.run_own("SetProjection", {"viewAzimuth": 90, "viewAltitude": 45, "sun": {"hour": 9}})
        self.assertEqual(list(answer), ["success", "transformation"])
        h = math.sqrt(0.5)
        for got, want in zip(answer["transformation"]["tmx"], [0, 1, 0, 0, -h, 0, h, 0, h, 0, h, 0]):
            self.assertAlmostEqual(got, want)

        projection = self.project()["view3D"]["projection"]
        self.assertFalse(projection["isPerspective"])
        self.assertEqual(projection["azimuth"], 0.0)
        self.assertEqual(projection["projectionMode"], 15)
        self.assertEqual(projection["transformation"], answer["transformation"]["tmx"])
        self.assertEqual(projection["sun"], {**before, "hour": 9, "computeFromDate": 1})
        self.assertNotIn("viewCone", projection, "no perspective parameter survives the switch")

        read = self.run_own("GetProjection")
        self.assertEqual(list(read), ["success", "isPerspective", "azimuth", "projectionMode", "transformation",
                                      "inverseTransformation", "sun"])
        self.assertEqual(read["inverseTransformation"]["tmx"], projection["inverseTransformation"])
        self.assertEqual(read["sun"]["hour"], 9)

    def test_host_azimuth_keeps_the_sign_of_its_remainder(self):
        for bearing, azimuth in ((500, -50), (-300, 30), (0, 90)):
            with self.subTest(bearing=bearing):
                self.run_own("SetProjection", {"viewAzimuth": bearing, "viewAltitude": 20})
                self.assertEqual(self.run_own("GetProjection")["azimuth"], azimuth)

    def test_sun_date_fields_keep_their_low_16_bits(self):
        self.run_own("SetProjection", {"viewAzimuth": 10, "viewAltitude": 30,
                                       "sun": {"year": 65536 + 2030, "month": 65536 * 3 + 12, "day": 5, "summerTime": True}})
        sun = self.project()["view3D"]["projection"]["sun"]
        self.assertEqual((sun["year"], sun["month"], sun["day"], sun["summerTime"]), (2030, 12, 5, True))

    def test_failures_leave_the_projection_as_it_was(self):
        cases = [
            ("Host3DProjectionGet", {"sun": {"hour": 8}}, "Failed to read the 3D projection settings before changing them.", ERR_INJECTED),
            ("Host3DProjectionSet", {}, "Failed to change the 3D projection settings.", ERR_INJECTED),
            # The host works the sun out of its date, so it refuses a date that does not exist.
            (None, {"sun": {"month": 2, "day": 30}}, "Failed to change the 3D projection settings.", ERR_BADPARS),
        ]
        for operation, extra, message, code in cases:
            with self.subTest(message=message, operation=operation):
                if operation:
                    self.inject(operation)
                answer = self.run_own("SetProjection", {"viewAzimuth": 45, "viewAltitude": 30, **extra})
                self.assertError(answer, message, code)
                self.assertEqual(self.project()["view3D"], self.sample["view3D"])
        self.inject("Host3DProjectionGet")
        self.assertError(self.run_own("GetProjection"), "Failed to read the 3D projection settings.", ERR_INJECTED)

    def test_both_angles_are_needed(self):
        for parameters in ({"viewAzimuth": 45}, {"viewAltitude": 30}, {"viewAzimuth": "north", "viewAltitude": 30}):
            with self.subTest(parameters=parameters):
                refused = self.host.command("API.ExecuteAddOnCommand", {
                    "addOnCommandId": {"commandNamespace": "Ombravo", "commandName": "SetProjection"},
                    "addOnCommandParameters": parameters})
                self.assertFalse(refused["succeeded"], "the host checks the input schema first")
                self.assertError(self.run_unchecked("SetProjection", parameters),
                                 "viewAzimuth and viewAltitude are both required, in degrees.", ERR_BADPARS)
        self.assertNotIn("Host3DProjectionGet", self.calls(self.unchecked))


class DocumentFrom3DTest(OwnCommandTestCase):
    def create(self, **parameters):
        return self.run_own("CreateDocumentFrom3D", {"name": "Shadows 21 June", **parameters})

    def test_new_document_takes_the_view_sun_shadows_and_fills_asked_for(self):
        answer = self.create(referenceId="D-01", viewAzimuth=135, viewAltitude=30, sun={"hour": 15, "minute": 30},
                             sunShadows=True, shadowFill={"fillIndex": 4, "fillPen": 7, "backgroundPen": 0, "contourPen": 9},
                             uncutSurfaces={"fill": True, "fillType": "penColor", "pen": 12})
        self.assertEqual(list(answer), ["success", "effects3D", "shadowFill", "fillUncutSurfaces", "uncutSurfaces",
                                        "isPerspective", "databaseId", "sunShadows"])
        self.assertEqual(answer["shadowFill"], {"fillIndex": 4, "fillPen": 7, "backgroundPen": 0, "contourPen": 9})
        self.assertEqual(answer["uncutSurfaces"], {"fill": True, "fillType": "penColor", "pen": 12})
        self.assertFalse(answer["isPerspective"])
        self.assertTrue(answer["sunShadows"])

        project = self.project()
        database = self.database_named(project, "Shadows 21 June")
        self.assertEqual((database["guid"], database["type"], database["referenceId"]),
                         (answer["databaseId"]["guid"], "Document3D", "D-01"))
        settings = document_settings(project, database["guid"])
        self.assertEqual(settings["effects"], answer["effects3D"])
        self.assertEqual(settings["fills"]["shadowFillIndex"], 4)
        projection = settings["projection"]
        self.assertFalse(projection["isPerspective"])
        self.assertEqual((projection["azimuth"], projection["projectionMode"]), (315.0, 15))
        self.assertEqual((projection["sun"]["hour"], projection["sun"]["minute"]), (15, 30))
        self.assertEqual(project["documents3D"]["defaults"], self.sample["documents3D"]["defaults"])
        self.assertEqual(project["view3D"], self.sample["view3D"], "the 3D window keeps its own view")
        self.assertEqual(settings["storyRange"], self.sample["view3D"]["storyRange"])

    def test_defaults_are_switched_only_by_the_members_that_need_them(self):
        # (extra members, defaults switched, document's settings written after creation)
        cases = [({}, False, False), ({"sunShadows": False}, True, False), ({"shadowContours": True}, False, False),
                 ({"shadowFill": {"fillPen": 2}}, True, True), ({"fillUncutSurfaces": False}, True, True),
                 ({"uncutSurfaces": {"pen": 3}}, True, True), ({"viewAzimuth": 10}, False, False),
                 ({"viewAzimuth": 10, "viewAltitude": 10}, False, True), ({"sun": {"day": 2}}, False, True)]
        for extra, switched, written in cases:
            with self.subTest(extra=extra):
                self.host.log("calls", clear=True)
                self.assertTrue(self.create(**extra)["success"])
                calls = self.calls()
                self.assertEqual(calls.count("Host3DDocumentDefaultsGet"), 1 if switched else 0)
                self.assertEqual(calls.count("Host3DDocumentDefaultsSet"), 2 if switched else 0, "switched, then put back")
                self.assertEqual(self.project()["documents3D"]["defaults"], self.sample["documents3D"]["defaults"])
                self.assertEqual("Host3DDocumentSettingsSet" in calls, written)

    def test_sun_shadows_off_and_the_uncut_fill_object_winning(self):
        answer = self.create(sunShadows=False, fillUncutSurfaces=True, uncutSurfaces={"fill": False})
        self.assertFalse(answer["sunShadows"])
        self.assertFalse(answer["fillUncutSurfaces"])
        self.assertEqual(answer["effects3D"] & 0x2, 0, "no sun shadows")

    def test_failures_say_whether_a_document_was_made(self):
        cases = [
            ("Host3DDocumentDefaultsGet", 0, "Could not read the 3D Document defaults to set the sun shadows.", False),
            ("Host3DDocumentDefaultsSet", 0, "Could not set the 3D Document defaults for the sun shadows.", False),
            ("HostDatabaseCreate", 0, "Failed to create the 3D Document.", False),
            ("Host3DDocumentSettingsGet", 0, "The 3D Document was created but its settings could not be read.", True),
            ("Host3DDocumentSettingsSet", 0, "The 3D Document was created but its projection could not be set.", True),
        ]
        for operation, skip, message, made in cases:
            with self.subTest(operation=operation):
                self.setUp()
                self.inject(operation, skip=skip)
                answer = self.create(sunShadows=True, viewAzimuth=10, viewAltitude=20)
                self.assertError(answer, message, ERR_INJECTED)
                project = self.project()
                self.assertEqual(len(project["databases"]), len(self.sample["databases"]) + (1 if made else 0))
                self.assertEqual(project["documents3D"]["defaults"], self.sample["documents3D"]["defaults"])
        self.assertError(self.run_unchecked("CreateDocumentFrom3D", {"name": ""}), "A 3D Document needs a name.", ERR_BADPARS)

    def test_set_document_changes_only_what_is_given_and_answers_the_document(self):
        made = self.create()
        guid = made["databaseId"]["guid"]
        self.host.log("calls", clear=True)
        unchanged = self.run_own("SetDocumentFrom3D", {"databaseId": {"guid": guid}})
        self.assertIn("Host3DDocumentSettingsSet", self.calls(), "written back even when nothing was given")
        self.assertEqual(unchanged, {k: v for k, v in made.items() if k != "databaseId"})
        before = document_settings(self.project(), guid)

        answer = self.run_own("SetDocumentFrom3D", {"databaseId": {"guid": guid.lower()}, "viewAzimuth": 200, "viewAltitude": 35,
                                                   "effects3D": 65536 + 5, "shadowFill": {"contourPen": 22},
                                                   "fillUncutSurfaces": False})
        self.assertEqual((answer["effects3D"], answer["shadowFill"]["contourPen"], answer["fillUncutSurfaces"]), (5, 22, False))
        after = document_settings(self.project(), guid)
        self.assertEqual(after["projection"]["azimuth"], 250.0)
        self.assertEqual(after["projection"]["sun"], before["projection"]["sun"])
        self.assertEqual(after["fills"]["shadowFillPen"], before["fills"]["shadowFillPen"])

    def test_set_document_failures(self):
        guid = self.create()["databaseId"]["guid"]
        self.assertError(self.run_own("SetDocumentFrom3D", {"databaseId": {}}), "databaseId needs a guid.", ERR_BADPARS)
        self.assertError(self.run_own("SetDocumentFrom3D", {"databaseId": {"guid": self.sample["databases"][0]["guid"]}}),
                         "Failed to read the 3D Document's settings.", ERR_NOTFOUND)
        before = self.project()
        self.inject("Host3DDocumentSettingsSet")
        self.assertError(self.run_own("SetDocumentFrom3D", {"databaseId": {"guid": guid}, "effects3D": 0}),
                         "Failed to change the 3D Document's settings.", ERR_INJECTED)
        self.assertEqual(self.project(), before)


class FilterTest(OwnCommandTestCase):
    def test_window_story_range_is_written_and_read_back(self):
        answer = self.run_own("Set3DFilter", {"allStories": False, "firstStory": 1, "lastStory": 65536 + 2})
        self.assertEqual(answer, {"success": True, "allStories": False, "firstStory": 1, "lastStory": 2, "trimToStoryRange": False})
        project = self.project()
        self.assertEqual(project["view3D"]["storyRange"], {"allStories": False, "firstStory": 1, "lastStory": 2,
                                                           "trimToStoryRange": False})
        self.assertEqual(project["hiddenIn3D"], self.sample["hiddenIn3D"], "the element types shown are carried unchanged")

    def test_no_members_rewrite_the_window_filter_unchanged(self):
        answer = self.run_own("Set3DFilter")
        range_ = self.sample["view3D"]["storyRange"]
        self.assertEqual(answer, {"success": True, **range_})
        self.assertIn("Host3DFilterSet", self.calls())
        self.assertEqual(self.project(), self.sample)

    def test_a_document_keeps_its_own_range(self):
        guid = self.run_own("CreateDocumentFrom3D", {"name": "Levels 1-2"})["databaseId"]["guid"]
        answer = self.run_own("Set3DFilter", {"databaseId": {"guid": guid}, "allStories": False, "firstStory": 1, "lastStory": 2,
                                              "trimToStoryRange": True})
        self.assertEqual(answer, {"success": True, "allStories": False, "firstStory": 1, "lastStory": 2, "trimToStoryRange": True})
        self.run_own("Set3DFilter", {"allStories": False, "firstStory": 3, "lastStory": 4})
        project = self.project()
        self.assertEqual(document_settings(project, guid)["storyRange"]["firstStory"], 1)
        self.assertEqual(project["view3D"]["storyRange"]["firstStory"], 3)

    def test_failures(self):
        guid = self.run_own("CreateDocumentFrom3D", {"name": "Doc"})["databaseId"]["guid"]
        document = {"databaseId": {"guid": guid}}
        cases = [
            ("Host3DFilterGet", 0, {}, "Failed to read the 3D filter settings."),
            ("Host3DFilterSet", 0, {}, "Failed to write the 3D filter settings."),
            ("Host3DFilterGet", 1, {}, "The 3D filter was written but could not be read back."),
            ("Host3DDocumentSettingsGet", 0, document, "Failed to read the 3D Document's settings."),
            ("Host3DDocumentSettingsSet", 0, document, "Failed to write the 3D Document's filter."),
            ("Host3DDocumentSettingsGet", 1, document, "The 3D filter was written but could not be read back."),
        ]
        for operation, skip, target, message in cases:
            with self.subTest(operation=operation, skip=skip):
                self.inject(operation, skip=skip)
                self.assertError(self.run_own("Set3DFilter", {**target, "lastStory": 3}), message, ERR_INJECTED)
        self.assertError(self.run_own("Set3DFilter", {"allStories": False, "firstStory": 3, "lastStory": 1}),
                         "Failed to write the 3D filter settings.", ERR_BADPARS)
        self.assertError(self.run_own("Set3DFilter", {"databaseId": {"id": guid}}), "databaseId needs a guid.", ERR_BADPARS)


if __name__ == "__main__":
    unittest.main()
