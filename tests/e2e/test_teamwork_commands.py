"""Teamwork commands of the general set over HTTP: reservations on a shared project, with the
user who holds what could not be reserved, releases, sends and receives as the project dump
counts them, and the host's refusal of a project that is not shared (the sample)."""
import copy
import unittest

from hostharness import ERR_NOTFOUND, RunningHost

ERR_REFUSED = -2130313013  # 0x810600CB
SUCCESS = {"success": True}
ME, BEN, CHO = 1, 2, 3


def failed(code, message):
    return {"error": {"code": code, "message": message}, "success": False}


def items(*guids):
    return [{"elementId": {"guid": g}} for g in guids]


class TeamworkCommandsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        cls.sample = cls.host.control("DumpProject")["project"]
        cls.ids = {e["elementId"]: e["guid"] for e in cls.sample["elements"] if e.get("elementId")}
        cls.shared = copy.deepcopy(cls.sample)
        cls.shared["teamwork"] = {
            "shared": True, "serverLocation": "teamwork://server/Harbour Lane", "localUserId": ME,
            "users": [{"id": ME, "name": "Ana Reyes"}, {"id": BEN, "name": "Ben Ito"}, {"id": CHO, "name": "Cho Min"}],
            "reservations": [{"element": cls.ids["W-0-N"], "userId": BEN}, {"element": cls.ids["W-0-E"], "userId": CHO}],
            "incoming": [{"element": cls.ids["W-0-N"], "userId": 0}, {"element": cls.ids["SL-0"], "userId": CHO}]}

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def run_command(self, name, parameters=None):
        return self.host.execute("OmbravoVexal", name, parameters)

    def teamwork(self):
        return self.host.control("DumpProject")["project"]["teamwork"]

    def holders(self):
        return {r["element"]: r["userId"] for r in self.teamwork()["reservations"]}

    def test_reserving_names_the_user_who_holds_an_element_and_reserves_the_rest(self):
        self.host.control("LoadProject", {"project": self.shared})
        north, east, south = self.ids["W-0-N"], self.ids["W-0-E"], self.ids["W-0-S"]
        answer = self.run_command("ReserveElements", {"elements": items(north, south)})
        self.assertEqual(answer, {"executionResult": SUCCESS, "conflicts": [
            {"elementId": {"guid": north}, "user": {"userId": BEN, "userName": "Ben Ito"}}]})
        self.assertEqual(self.holders(), {north: BEN, east: CHO, south: ME})

        # Free elements, and what this user holds already: no conflicts at all.
        self.assertEqual(self.run_command("ReserveElements", {"elements": items(south, self.ids["W-0-W"])}), {"executionResult": SUCCESS})
        # An element the project does not have: the host reserves nothing.
        self.assertEqual(self.run_command("ReserveElements", {"elements": items(self.ids["SL-0"], "00000000-0000-0000-0000-00000000000F")}),
                         {"executionResult": failed(ERR_NOTFOUND, "Failed to reserve elements.")})
        self.assertNotIn(self.ids["SL-0"], self.holders())

    def test_releasing_gives_back_only_what_this_user_holds(self):
        self.host.control("LoadProject", {"project": self.shared})
        north, south = self.ids["W-0-N"], self.ids["W-0-S"]
        self.run_command("ReserveElements", {"elements": items(south)})
        self.assertEqual(self.run_command("ReleaseElements", {"elements": items(south, north)}), SUCCESS)
        self.assertEqual(self.holders(), {north: BEN, self.ids["W-0-E"]: CHO})

    def test_send_and_receive_are_counted_by_the_server(self):
        self.host.control("LoadProject", {"project": self.shared})
        self.assertEqual(self.run_command("TeamworkSend"), SUCCESS)
        self.assertEqual(self.run_command("TeamworkSend"), SUCCESS)
        self.assertEqual(self.run_command("TeamworkReceive"), SUCCESS)
        teamwork = self.teamwork()
        self.assertEqual(teamwork["sentComments"], ["", ""], "every send has the empty comment")
        self.assertEqual(teamwork["changesReceived"], 2)
        self.assertEqual(teamwork["incoming"], [])
        # Ben gave the north wall back; Cho took the slab.
        self.assertEqual(self.holders(), {self.ids["W-0-E"]: CHO, self.ids["SL-0"]: CHO})
        self.assertEqual(self.run_command("TeamworkReceive"), SUCCESS)
        self.assertEqual(self.teamwork()["changesReceived"], 2, "nothing more to receive")

    def test_a_project_that_is_not_shared_is_refused_by_the_host(self):
        self.host.control("LoadProject", {"project": self.sample})
        self.assertFalse(self.teamwork()["shared"])
        wall = items(self.ids["W-0-S"])
        self.assertEqual(self.run_command("TeamworkSend"), failed(ERR_REFUSED, "Failed to send changes."))
        self.assertEqual(self.run_command("TeamworkReceive"), failed(ERR_REFUSED, "Failed to receive changes."))
        self.assertEqual(self.run_command("ReserveElements", {"elements": wall}),
                         {"executionResult": failed(ERR_REFUSED, "Failed to reserve elements.")})
        self.assertEqual(self.run_command("ReleaseElements", {"elements": wall}), failed(ERR_REFUSED, "Failed to release elements."))
        self.assertEqual(self.teamwork()["reservations"], [])


if __name__ == "__main__":
    unittest.main()
