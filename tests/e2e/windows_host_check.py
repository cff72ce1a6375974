"""The Windows host under wine serves a Linux client over 127.0.0.1 as the Linux host does: the
product info, the place and the model file of the sample project, byte for byte.

Environment: OMBRAVO_HOST_PROGRAM (the Linux host of the variant), OMBRAVO_WINDOWS_HOST_PROGRAM
(ombravo-host.exe of the same variant), OMBRAVO_WINE (the wine program), OMBRAVO_HOST_VERSION.
"""
import os
import tempfile
import unittest

from hostharness import HOST_VERSION, RunningHost
from modelfile import read_model_file

WINDOWS_HOST = os.environ.get("OMBRAVO_WINDOWS_HOST_PROGRAM", "")
WINE = os.environ.get("OMBRAVO_WINE", "wine")


def windows_path(path):
    """A Linux path as a program under wine spells it: the Linux file system is drive Z:."""
    return "Z:" + path.replace("/", "\\")


class WindowsHostTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="ombravo-windows-host-")
        cls.linux = RunningHost(control=False)
        cls.windows = RunningHost(control=False, program=WINDOWS_HOST, launcher=(WINE,), host_path=windows_path)

    @classmethod
    def tearDownClass(cls):
        cls.windows.stop()
        cls.linux.stop()
        cls.folder.cleanup()

    def test_product_info_is_the_variants(self):
        answer = self.windows.command("API.GetProductInfo")
        self.assertEqual(answer, {"succeeded": True,
                                  "result": {"version": HOST_VERSION, "buildNumber": 3000, "languageCode": "INT"}})
        self.assertEqual(answer, self.linux.command("API.GetProductInfo"))

    def test_place_is_the_sample_projects(self):
        place = self.windows.execute("Ombravo", "GetPlace")
        self.assertTrue(place["success"], place)
        self.assertEqual(place, self.linux.execute("Ombravo", "GetPlace"))

    def test_model_file_is_byte_identical(self):
        for transparency in (False, True):
            with self.subTest(transparency=transparency):
                linux_file = os.path.join(self.folder.name, f"linux-{transparency}.bin")
                windows_file = os.path.join(self.folder.name, f"windows-{transparency}.bin")
                linux = self.linux.execute("Ombravo", "ExportModel", {"path": linux_file, "transparency": transparency})
                windows = self.windows.execute("Ombravo", "ExportModel",
                                               {"path": windows_path(windows_file), "transparency": transparency})
                self.assertTrue(windows["success"], windows)
                # The answers differ only in the path, which each names as it was given.
                self.assertEqual(windows.pop("path"), windows_path(windows_file))
                linux.pop("path")
                self.assertEqual(windows, linux)
                with open(linux_file, "rb") as f:
                    linux_bytes = f.read()
                with open(windows_file, "rb") as f:
                    windows_bytes = f.read()
                self.assertGreater(len(read_model_file(windows_file).elements), 0)
                self.assertEqual(windows_bytes, linux_bytes)
                # Written again over the file it wrote: the old file is replaced.
                again = self.windows.execute("Ombravo", "ExportModel",
                                             {"path": windows_path(windows_file), "transparency": transparency})
                again.pop("path")
                self.assertEqual(again, windows)
                with open(windows_file, "rb") as f:
                    self.assertEqual(f.read(), linux_bytes)
                self.assertEqual([name for name in os.listdir(self.folder.name) if name.endswith(".tmp")], [],
                                 "no temporary file is left beside it")


if __name__ == "__main__":
    unittest.main()
