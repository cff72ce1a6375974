"""A test case for own commands over HTTP: one host per class (and one without the host's input
check, for the add-on's own request checks), the sample project loaded afresh before each test."""
import unittest

from hostharness import RunningHost

ERR_GENERAL = -2130313215  # 0x81060001
ERR_NOTFOUND = -2130313115  # 0x81060065
ERR_BADPARS = -2130313112  # 0x81060068
ERR_INJECTED = -2130312000  # a code no host operation answers by itself


class OwnCommandTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        cls.unchecked = RunningHost("--no-input-check")
        cls.sample = cls.host.control("DumpProject")["project"]

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()
        cls.unchecked.stop()

    def setUp(self):
        self.load(self.sample)

    def tearDown(self):
        # Every answer kept to its command's own schema: the host notes a breach in its report.
        for host in (self.host, self.unchecked):
            self.assertEqual(host.log("report"), [])

    def load(self, project):
        for host in (self.host, self.unchecked):
            host.control("LoadProject", {"project": project})
            for log in ("calls", "undo", "report"):
                host.log(log, clear=True)

    def run_own(self, name, parameters=None, host=None):
        return (host or self.host).execute("Ombravo", name, parameters if parameters is not None else {})

    def run_unchecked(self, name, parameters=None):
        return self.run_own(name, parameters, self.unchecked)

    def inject(self, operation, code=ERR_INJECTED, skip=0, times=1, host=None):
        (host or self.host).control("FailOperation", {"operation": operation, "code": code, "skip": skip, "times": times})

    def project(self, host=None):
        return (host or self.host).control("DumpProject")["project"]

    def calls(self, host=None):
        return (host or self.host).log("calls")

    def assertError(self, answer, message, code):
        self.assertEqual(answer, {"success": False, "error": {"message": message, "code": code}})

    def database_named(self, project, name):
        return next(d for d in project["databases"] if d["name"] == name)

    def database_of_type(self, project, kind):
        return next(d for d in project["databases"] if d["type"] == kind)
