"""IFC identifier, type and property commands of the general set over HTTP, on the sample's
elements: their IFC identifiers and types, elements found again by their own and by an external
identifier two of them share, and properties of every value kind as text. From Archicad 28 on
the add-on goes through the host's object-style accessor (IFC's 22-character GlobalIds; the
preview properties, then those kept on the element); the Archicad 27 build through the classic
operations (identifiers as GUIDs; each property once; bounds without their set point)."""
import unittest

from globalids import global_id
from hostharness import ERR_BADPARS, ERR_NOTFOUND, HOST_VERSION, RunningHost

OBJECT_ACCESSOR = HOST_VERSION >= 28
NULL_GUID = "00000000-0000-0000-0000-000000000000"
EXTERNAL = "5A1E0C3D-7B2F-4E6A-9C41-2D8F6B3A1E07"  # W-0-E and W-0-N were imported from one object
OWN_OF_EAST_WALL = "3C1F2A9E-6D4B-4E8A-9B07-52E6A1D3F480"


def id_text(guid):
    """An identifier as the build answers it."""
    return global_id(guid) if OBJECT_ACCESSOR else guid


# The sample's living room: (name, kept on the element, text, Archicad 27 text).
ZONE_PROPERTIES = [
    ("Pset_SpaceCommon", "IsExternal", True, "False", "False"),
    ("Pset_SpaceCommon", "HandicapAccessible", True, "False", "False"),
    ("Pset_SpaceCommon", "PubliclyAccessible", False, "Unknown", "Unknown"),
    ("Pset_SpaceCommon", "Reference", True, "Living; dining", "Living; dining"),
    ("Pset_SpaceThermalDesign", "CoolingDryBulb", True, "20 ... 26; 24.5", "20 ... 26"),
    ("Pset_SpaceThermalDesign", "HeatingDryBulb", False, " ... 21.5", " ... 21.5"),
    ("Pset_SpaceOccupancyRequirements", "OccupancyType", True, "Living; Dining", "Living; Dining"),
    ("Ombravo", "Windows", False, "WIN-0-S1; ; WIN-0-S2", "WIN-0-S1; ; WIN-0-S2"),
    ("Ombravo", "Orientations", False, "South", "South"),
    ("Ombravo", "SunHours", True, "21 June: 9; 21 December: 2", "21 June: 9; 21 December: 2"),
]


class IfcIdentifiersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = RunningHost()
        project = cls.host.control("DumpProject")["project"]
        cls.ids = {e["elementId"]: e["guid"] for e in project["elements"] if e.get("elementId")}

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def tearDown(self):
        self.assertEqual(self.host.log("undo", clear=True), [], "reading opens no undo step")

    def run_command(self, name, parameters):
        return self.host.execute("OmbravoVexal", name, parameters)

    def elements(self, *names):
        return {"elements": [{"elementId": {"guid": self.ids.get(n, n)}} for n in names]}

    def entry(self, name, **members):
        return {"elementId": {"guid": self.ids[name]}, **members}

    def test_identifiers_and_types_of_the_samples_elements(self):
        unknown = "00000000-0000-0000-0000-00000000000F"
        not_imported = "" if OBJECT_ACCESSOR else NULL_GUID
        answer = self.run_command("GetIFCIdsOfElements", self.elements("W-0-S", "W-0-E", unknown, "W-0-N"))
        self.assertEqual(answer, {"elementIFCIds": [
            self.entry("W-0-S", ifcId=id_text(self.ids["W-0-S"]), externalIFCId=not_imported),
            self.entry("W-0-E", ifcId=id_text(OWN_OF_EAST_WALL), externalIFCId=id_text(EXTERNAL)),
            {"error": {"code": ERR_BADPARS, "message": "The given element was not found"}},
            self.entry("W-0-N", ifcId=id_text(self.ids["W-0-N"]), externalIFCId=id_text(EXTERNAL))]})

        answer = self.run_command("GetIFCTypeOfElements", self.elements("W-0-S", "Z-0.01", "SL-BALCONY", "RF-01", "WIN-0-S1"))
        self.assertEqual(answer, {"elementIFCTypes": [
            self.entry("W-0-S", ifcType="IfcWall", typeObjectIFCType="IfcWallType"),
            self.entry("Z-0.01", ifcType="IfcSpace", typeObjectIFCType="IfcSpaceType"),
            self.entry("SL-BALCONY", ifcType="IfcCovering", typeObjectIFCType="IfcCoveringType"),
            self.entry("RF-01", ifcType="IfcRoof", typeObjectIFCType=""),  # no type object
            self.entry("WIN-0-S1", ifcType="IfcWindow", typeObjectIFCType="IfcWindowType")]})

    def test_elements_are_found_again_by_their_own_or_a_shared_external_identifier(self):
        found = self.run_command("GetElementsByIFCIds", {"ifcIds": [
            id_text(self.ids["W-0-S"]), id_text(EXTERNAL), id_text(OWN_OF_EAST_WALL), id_text(self.ids["W-0-E"]), "nothing", id_text(EXTERNAL)]})
        entries = found["elementsByIFCIds"]
        self.assertEqual([e["ifcId"] for e in entries], [id_text(self.ids["W-0-S"]), id_text(EXTERNAL), id_text(OWN_OF_EAST_WALL),
                                                        id_text(self.ids["W-0-E"]), "nothing", id_text(EXTERNAL)])
        as_set = lambda entry: {e["elementId"]["guid"] for e in entry["elements"]}
        self.assertEqual(entries[0]["elements"], [{"elementId": {"guid": self.ids["W-0-S"]}}])
        # The order inside one entry is the host's.
        self.assertEqual(len(entries[1]["elements"]), 2)
        self.assertEqual(as_set(entries[1]), {self.ids["W-0-E"], self.ids["W-0-N"]})
        self.assertEqual(as_set(entries[2]), {self.ids["W-0-E"]})
        self.assertEqual(entries[3]["elements"], [], "the east wall's GUID is not its GlobalId")
        self.assertEqual(entries[4]["elements"], [])
        self.assertEqual(as_set(entries[5]), as_set(entries[1]))
        self.assertEqual(self.run_command("GetElementsByIFCIds", {"ifcIds": []}), {"elementsByIFCIds": []})

    def test_properties_of_every_value_kind_as_text(self):
        answer = self.run_command("GetIFCPropertiesOfElements", self.elements("Z-0.01", "SL-0", "W-0-S"))
        zone, slab, wall = answer["elementIFCProperties"]
        expected = [{"propertySetName": s, "name": n, "value": text if OBJECT_ACCESSOR else classic}
                    for s, n, _, text, classic in ZONE_PROPERTIES]
        if OBJECT_ACCESSOR:
            # Those kept on the element come again after the preview: both lists as they come.
            expected += [{"propertySetName": s, "name": n, "value": text} for s, n, stored, text, _ in ZONE_PROPERTIES if stored]
        self.assertEqual(zone, self.entry("Z-0.01", ifcProperties=expected))
        self.assertEqual([p["value"] for p in slab["ifcProperties"]][:2], ["Rw 55; Ln,w 50", "4"])
        self.assertEqual([(p["name"], p["value"]) for p in wall["ifcProperties"]][:5], [
            ("IsExternal", "True"), ("FireRating", "REI 60"), ("ThermalTransmittance", "0.28"), ("LoadBearing", "True"),
            ("Orientation", "South")])


if __name__ == "__main__":
    unittest.main()
