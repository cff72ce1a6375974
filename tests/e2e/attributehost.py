"""What the attribute tests over HTTP share besides the sample host: a check that no test leaves
a handle or definitions record of the host's behind, and attribute references by name."""
from hostharness import SampleHostTestCase

NAMESPACE = "OmbravoVexal"


class AttributeHostTest(SampleHostTestCase):
    def setUp(self):
        super().setUp()
        self.host.log("undo", clear=True)
        self.live_before = self.host.control("GetLiveCounts")

    def tearDown(self):
        self.assertEqual(self.host.control("GetLiveCounts"), self.live_before, "no handle or definitions record outlives its command")

    def run_command(self, name, parameters):
        return self.vexal(name, parameters)

    def listed(self, attribute_type):
        return self.run_command("GetAttributesByType", {"attributeType": attribute_type})["attributes"]

    def reference(self, attribute_type, name):
        return {"attributeId": next(a for a in self.listed(attribute_type) if a["name"] == name)["attributeId"]}
