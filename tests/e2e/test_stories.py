"""SetStories over HTTP against the sample's five stories, read back with GetStories and with the
project file: stories inserted above the top and deleted from the top with what stands on them,
renamed, a level change that moves the stories above, a height change, the level tolerance, and a
missing or empty list refused with the project unchanged."""
import unittest

from hostharness import ERR_BADPARS, ERR_REFUSED, RunningHost, SampleHostTestCase, failed

SAMPLE = [("Ground Floor", 0.0), ("Level 1", 3.2), ("Level 2", 6.2), ("Level 3", 9.2), ("Roof", 12.2)]


def settings(stories, hidden=()):
    return [{"dispOnSections": name not in hidden, "level": level, "name": name} for name, level in stories]


class SetStoriesTest(SampleHostTestCase):
    def setUp(self):
        super().setUp()
        self.host.log("calls", clear=True)

    def set_stories(self, stories):
        return self.vexal("SetStories", {"stories": stories})

    def stories(self):
        return self.vexal("GetStories")["stories"]

    def story_commands(self):
        return self.host.log("calls").count("HostStoryCommandApply")

    def elements_by_story(self, project):
        counts = {}
        for element in project["elements"]:
            if "database" not in element:
                counts[element.get("floorInd", 0)] = counts.get(element.get("floorInd", 0), 0) + 1
        return counts

    def assert_stories(self, expected):
        answer = self.stories()
        self.assertEqual([s["name"] for s in answer], [name for name, _ in expected])
        for story, (name, level) in zip(answer, expected):
            self.assertAlmostEqual(story["level"], level, places=9, msg=name)
        self.assertEqual([s["index"] for s in answer], list(range(len(expected))))

    def test_insert_and_delete_at_the_top(self):
        before = self.elements_by_story(self.sample)
        self.assertEqual(self.set_stories(settings(SAMPLE + [("Plant", 14.7), ("Parapet", 16.0)])), {"success": True})
        self.assert_stories(SAMPLE + [("Plant", 14.7), ("Parapet", 16.0)])
        self.assertEqual(self.elements_by_story(self.host.control("DumpProject")["project"]), before)

        self.assertEqual(self.set_stories(settings(SAMPLE[:2])), {"success": True})
        self.assert_stories(SAMPLE[:2])
        project = self.host.control("DumpProject")["project"]
        self.assertEqual([s["index"] for s in project["stories"]], [0, 1])
        # What stood on the deleted stories went with them; the rest stays where it was.
        self.assertEqual(self.elements_by_story(project), {i: n for i, n in before.items() if i < 2})

    def test_rename_level_height_and_show_on_sections(self):
        cases = [
            ("a rename, with a format directive kept as text", settings([("Ground %s %d", 0.0)] + SAMPLE[1:]), 1,
             [("Ground %s %d", 0.0)] + SAMPLE[1:]),
            # The ground floor rises by 0.5 and takes every story above with it; the stories
            # above then agree already.
            ("a level that moves the stories above", settings([(n, l + 0.5) for n, l in SAMPLE]), 1,
             [(n, l + 0.5) for n, l in SAMPLE]),
            # Level 1 is asked 0.4 higher, Level 2 where it was: the ground floor's height lifts
            # Level 1 and the stories above, then Level 1's height brings Level 2 back.
            ("a level and then a height", settings(SAMPLE[:1] + [("Level 1", 3.6)] + SAMPLE[2:]), 2,
             SAMPLE[:1] + [("Level 1", 3.6)] + SAMPLE[2:]),
            ("show-on-sections", settings(SAMPLE, hidden=("Roof",)), 1, SAMPLE),
            ("within the tolerance", settings(SAMPLE[:1] + [("Level 1", 3.20005)] + SAMPLE[2:]), 0, SAMPLE),
            ("just beyond the tolerance", settings(SAMPLE[:1] + [("Level 1", 3.2002)] + SAMPLE[2:]), 2,
             SAMPLE[:1] + [("Level 1", 3.2002)] + SAMPLE[2:]),
        ]
        for what, request, commands, expected in cases:
            with self.subTest(what):
                self.setUp()
                self.assertEqual(self.set_stories(request), {"success": True})
                self.assertEqual(self.story_commands(), commands)
                self.assert_stories(expected)
                shown = [s["dispOnSections"] for s in self.host.control("DumpProject")["project"]["stories"]]
                self.assertEqual(shown, [r["dispOnSections"] for r in request])
        # The topmost story has no height in the answer.
        self.assertNotIn("height", self.stories()[-1])

    def test_a_missing_or_empty_list_is_refused_and_changes_nothing(self):
        refusal = failed(ERR_BADPARS, "stories is missing or empty.")
        host = RunningHost("--no-input-check")
        try:
            for parameters in ({}, {"stories": []}, {"stories": "all"}):
                with self.subTest(parameters=parameters):
                    self.assertEqual(host.execute("OmbravoVexal", "SetStories", parameters), refusal)
            self.assertEqual(host.control("DumpProject")["project"], self.sample)
            self.assertNotIn("HostStoryCommandApply", host.log("calls"))
        finally:
            host.stop()
        # With the input check the host refuses a missing list itself.
        answer = self.host.command("API.ExecuteAddOnCommand", {
            "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": "SetStories"}, "addOnCommandParameters": {}})
        self.assertFalse(answer["succeeded"])

    def test_a_refused_story_command_ends_the_request_and_keeps_what_was_done(self):
        self.host.control("FailOperation", {"operation": "HostStoryCommandApply", "code": ERR_REFUSED, "skip": 1})
        request = settings([("G", 0.0), ("L1", 3.2)] + SAMPLE[2:])
        self.assertEqual(self.set_stories(request), failed(ERR_REFUSED, "Failed to rename story."))
        self.assertEqual([s["name"] for s in self.stories()], ["G"] + [n for n, _ in SAMPLE[1:]])


if __name__ == "__main__":
    unittest.main()
