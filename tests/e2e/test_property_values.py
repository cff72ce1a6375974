"""Property values of elements and attributes over HTTP: values of every kind written as texts and
read back, the texts of user-undefined values, the answers to items that do not apply or are
malformed, repeated pairs, and the host's failures of reads, writes and the undo step."""
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, ERR_REFUSED, failed
from owncommands import OwnCommandTestCase

SUCCESS = {"success": True}
ERR_BADPROPERTY = -2130312908  # 0x81060134
ZONE = "21901303-E8C2-5489-AFA5-DCE439E445AB"  # classified Living
WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"  # not classified Living
OTHER_WALL = "3F52472F-96CC-51CE-9511-67612B485B5E"
ATTRIBUTE = "CB00DD7B-82FD-5AEE-B216-CBAEBCEF33ED"
LIVING = "5F0C1A20-0000-4000-8000-000000000012"
FIRE_RATING = "7B000000-0000-4000-8000-000000000001"
WINTER_SUNLIGHT = "7B000000-0000-4000-8000-000000000031"  # expression-based
SOLAR_ACCESS = "7B000000-0000-4000-8000-000000000034"  # user-undefined by default
UNKNOWN = "7B000000-0000-4000-8000-0000000000FF"


def error(code, message):
    return {"error": {"code": code, "message": message}}


def value(text):
    return {"propertyValue": {"value": text}}


def ids(member, *guids):
    return [{member: {"guid": guid}} for guid in guids]


# (data type, extra members of the definition, text written, text read back)
CASES = [
    ("number", {}, "1 234.5", "1234.5"),
    ("integer", {}, "+42", "42"),
    ("length", {}, "2.5 m", "2.5 m"),
    ("area", {}, "12m2", "12 m²"),
    ("angle", {}, "30°15'", "30.25°"),
    ("angle", {}, "N 45° E", "45°"),
    ("angle", {}, "100G", "90°"),
    ("boolean", {}, "false", "False"),
    ("string", {}, "REI 90", "REI 90"),
    ("singleEnum", {"possibleEnumValues": [{"enumValue": {"displayValue": "Low"}}, {"enumValue": {"displayValue": "High"}}]},
     "High", "High"),
    ("multiEnum", {"possibleEnumValues": [{"enumValue": {"displayValue": "Quiet"}}, {"enumValue": {"displayValue": "Loud"}}]},
     "Quiet;Loud", "Quiet; Loud"),
    ("integerList", {}, "3; -4", "3; -4"),
    ("stringList", {}, "a;b", "a; b"),
    ("angleList", {}, "90°;45°", "90°; 45°"),
]


class PropertyValuesTest(OwnCommandTestCase):
    def vexal(self, name, parameters=None, host=None):
        return (host or self.host).execute("OmbravoVexal", name, parameters)

    def definitions_of_every_kind(self, host=None):
        group = self.vexal("CreatePropertyGroups", {"propertyGroups": [{"propertyGroup": {"name": "Values"}}]}, host)
        group = group["propertyGroupIds"][0]["propertyGroupId"]["guid"]
        items = [{"propertyDefinition": {"name": "P%d" % i, "description": "", "type": word, "isEditable": True,
                                         "group": {"propertyGroupId": {"guid": group}},
                                         "availability": [{"classificationItemId": {"guid": LIVING}}], **extra}}
                 for i, (word, extra, _, _) in enumerate(CASES)]
        answer = self.vexal("CreatePropertyDefinitions", {"propertyDefinitions": items}, host)["propertyIds"]
        return [entry["propertyId"]["guid"] for entry in answer]

    def read_elements(self, elements, properties, host=None):
        return self.vexal("GetPropertyValuesOfElements", {"elements": ids("elementId", *elements),
                                                          "properties": ids("propertyId", *properties)}, host)["propertyValuesForElements"]

    def read_attributes(self, attributes, properties, host=None):
        return self.vexal("GetPropertyValuesOfAttributes", {"attributeIds": ids("attributeId", *attributes),
                                                            "properties": ids("propertyId", *properties)}, host)["propertyValuesForAttributes"]

    def set_elements(self, items, host=None):
        return self.vexal("SetPropertyValuesOfElements", {"elementPropertyValues": [
            {"elementId": {"guid": e}, "propertyId": {"guid": p}, "propertyValue": {"value": t}} for e, p, t in items]},
            host)["executionResults"]

    def set_attributes(self, items, host=None):
        return self.vexal("SetPropertyValuesOfAttributes", {"attributePropertyValues": [
            {"attributeId": {"guid": a}, "propertyId": {"guid": p}, "propertyValue": {"value": t}} for a, p, t in items]},
            host)["executionResults"]

    def test_values_written_as_texts_read_back_as_the_host_shows_them(self):
        guids = self.definitions_of_every_kind()
        written = [text for _, _, text, _ in CASES]
        shown = [value(text) for _, _, _, text in CASES]
        self.assertEqual(self.set_elements([(ZONE, g, t) for g, t in zip(guids, written)]), [SUCCESS] * len(CASES))
        self.assertEqual(self.read_elements([ZONE], guids), [{"propertyValues": shown}])
        self.assertEqual(self.set_attributes([(ATTRIBUTE, g, t) for g, t in zip(guids, written)]), [SUCCESS] * len(CASES))
        self.assertEqual(self.read_attributes([ATTRIBUTE], guids), [{"propertyValues": shown}])
        self.assertEqual(self.host.log("undo"), [
            {"title": "CreatePropertyGroups", "result": 0}, {"title": "CreatePropertyDefinitions", "result": 0},
            {"title": "SetPropertyValuesOfElementsCommand", "result": 0}, {"title": "SetPropertyValuesOfAttributesCommand", "result": 0}])

    def test_user_undefined_values_and_properties_that_do_not_apply(self):
        # The wall is not classified for the custom definitions; the expression is not evaluated.
        self.assertEqual(self.read_elements([WALL, ZONE], [SOLAR_ACCESS, UNKNOWN, WINTER_SUNLIGHT, FIRE_RATING]), [
            {"propertyValues": [error(ERR_BADPROPERTY, "Not available or not evaluated property"),
                                error(ERR_BADPROPERTY, "Property not found or invalid"),
                                error(ERR_BADPROPERTY, "Not available or not evaluated property"), value("REI 60")]},
            {"propertyValues": [value("True"), error(ERR_BADPROPERTY, "Property not found or invalid"),
                                error(ERR_BADPROPERTY, "Not available or not evaluated property"),
                                error(ERR_BADPROPERTY, "Not available or not evaluated property")]}])
        self.load_without_values(SOLAR_ACCESS)
        # An element shows "<Undefined>", an attribute the host's own text.
        self.assertEqual(self.read_elements([ZONE], [SOLAR_ACCESS]), [{"propertyValues": [value("<Undefined>")]}])
        self.assertEqual(self.read_attributes([ATTRIBUTE], [SOLAR_ACCESS, UNKNOWN]), [{"propertyValues": [
            value("Undefined"), error(ERR_NOTFOUND, "Failed to get property value")]}])

    def load_without_values(self, definition):
        project = self.host.control("DumpProject")["project"]
        for owners in (project["properties"]["elements"], project["properties"]["attributes"]):
            for owner in owners:
                owner["values"] = [v for v in owner["values"] if v["definition"] != definition]
        self.load(project)

    def test_items_without_identifiers_are_answered_in_their_positions(self):
        host = self.unchecked
        answer = self.vexal("GetPropertyValuesOfElements", {"elements": [{"elementId": {"guid": WALL}}, {}, {"elementId": {"guid": ZONE}}],
                                                            "properties": [{"propertyId": {"guid": FIRE_RATING}}, {}]}, host)
        missing = error(ERR_BADPARS, "The 'propertyId' field is missing")
        self.assertEqual(answer["propertyValuesForElements"], [
            {"propertyValues": [value("REI 60"), missing]}, error(ERR_BADPARS, "elementId is missing"),
            {"propertyValues": [error(ERR_BADPROPERTY, "Not available or not evaluated property"), missing]}])
        answer = self.vexal("GetPropertyValuesOfAttributes", {"attributeIds": [{}, {"attributeId": {"guid": ATTRIBUTE}}],
                                                              "properties": [{}, {"propertyId": {"guid": FIRE_RATING}}]}, host)
        self.assertEqual(answer["propertyValuesForAttributes"], [
            error(ERR_BADPARS, "attributeId is missing"),
            {"propertyValues": [error(ERR_BADPARS, "propertyId is missing"), value("REI 120")]}])

    def test_each_set_item_answers_for_itself_while_the_others_are_written(self):
        host = self.unchecked
        guids = self.definitions_of_every_kind(host)
        number, integer = guids[0], guids[1]
        item = lambda **members: {"elementId": {"guid": ZONE}, "propertyId": {"guid": integer}, **members}
        answer = self.vexal("SetPropertyValuesOfElements", {"elementPropertyValues": [
            {"elementId": {"guid": ZONE}, "propertyId": {"guid": number}, "propertyValue": {"value": "abc"}},  # rejected text
            item(propertyValue={"value": "7"}),
            item(propertyValue={"value": "8"}),  # the same pair again: the first text is written
            {"propertyId": {"guid": number}, "propertyValue": {"value": "1"}},
            {"elementId": {"guid": ZONE}, "propertyValue": {"value": "1"}},
            item(),
            item(propertyValue={}),
            {"elementId": {"guid": WALL}, "propertyId": {"guid": number}, "propertyValue": {"value": "1"}},  # not available
            {"elementId": {"guid": ZONE}, "propertyId": {"guid": UNKNOWN}, "propertyValue": {"value": "1"}},
        ]}, host)["executionResults"]
        self.assertEqual(answer, [
            failed(ERR_BADPARS, "Failed to set property value for element"), SUCCESS,
            failed(ERR_BADPARS, "propertyId is repeated for the same elementId"),
            failed(ERR_BADPARS, "elementId is missing"), failed(ERR_BADPARS, "propertyId is missing"),
            failed(ERR_BADPARS, "propertyValue is missing"), failed(ERR_BADPARS, "value is missing from propertyValue"),
            failed(ERR_BADPARS, "Failed to set property value for element"),
            failed(ERR_BADPROPERTY, "Property not found or invalid")])
        # The rejected text left the number's null default, which shows as the empty text.
        self.assertEqual(self.read_elements([ZONE], [number, integer], host), [{"propertyValues": [value(""), value("7")]}])
        answer = self.set_attributes([(ATTRIBUTE, FIRE_RATING, "A"), (ATTRIBUTE, FIRE_RATING, "B"), (ATTRIBUTE, integer, "x"),
                                      (ATTRIBUTE, number, "2")], host)
        self.assertEqual(answer, [SUCCESS, failed(ERR_BADPARS, "propertyId is repeated for the same attributeId"),
                                  failed(ERR_BADPARS, "Failed to set property value for attribute"), SUCCESS])
        self.assertEqual(self.read_attributes([ATTRIBUTE], [FIRE_RATING, number], host), [{"propertyValues": [value("A"), value("2")]}])

    def test_the_hosts_failures_stay_with_their_items(self):
        fail = self.host.control
        fail("FailOperation", {"operation": "HostElementPropertyValuesGetByGuid", "code": ERR_GENERAL, "skip": 1})
        self.assertEqual(self.read_elements([WALL, ZONE, WALL], [FIRE_RATING]), [
            {"propertyValues": [value("REI 60")]}, error(ERR_GENERAL, "Failed to get property values for element"),
            {"propertyValues": [value("REI 60")]}])

        # A failed owner read fails that owner's items only; a failed write only its own.
        fail("FailOperation", {"operation": "HostElementPropertyValuesGetByGuid", "code": ERR_GENERAL})
        self.assertEqual(self.set_elements([(WALL, FIRE_RATING, "A"), (OTHER_WALL, FIRE_RATING, "B"), (WALL, UNKNOWN, "C")]), [
            failed(ERR_GENERAL, "Failed to get property values for element"), SUCCESS,
            failed(ERR_GENERAL, "Failed to get property values for element")])
        fail("FailOperation", {"operation": "HostAttributePropertyValuesGet", "code": ERR_GENERAL})
        self.assertEqual(self.set_attributes([(ATTRIBUTE, FIRE_RATING, "A")]),
                         [failed(ERR_GENERAL, "Failed to get property values for attribute")])
        fail("FailOperation", {"operation": "HostElementPropertyValueSet", "code": ERR_GENERAL})
        self.assertEqual(self.set_elements([(WALL, FIRE_RATING, "A"), (OTHER_WALL, FIRE_RATING, "B")]), [
            failed(ERR_GENERAL, "Failed to set property value for element"), SUCCESS])
        fail("FailOperation", {"operation": "HostAttributePropertyValueSet", "code": ERR_GENERAL})
        self.assertEqual(self.set_attributes([(ATTRIBUTE, FIRE_RATING, "A")]),
                         [failed(ERR_GENERAL, "Failed to set property value for attribute")])
        self.assertEqual(self.read_elements([WALL, OTHER_WALL], [FIRE_RATING]), [
            {"propertyValues": [value("REI 60")]}, {"propertyValues": [value("B")]}])
        self.assertEqual(self.read_attributes([ATTRIBUTE], [FIRE_RATING]), [{"propertyValues": [value("REI 120")]}])

    def test_a_refused_undo_step_fails_every_accepted_item_and_keeps_nothing(self):
        before = self.host.control("DumpProject")["project"]["properties"]
        fail = self.host.control
        fail("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_REFUSED})
        self.assertEqual(self.set_elements([(WALL, FIRE_RATING, "A"), (OTHER_WALL, FIRE_RATING, "B")]), [
            failed(ERR_REFUSED, "Failed to set property value for element"), failed(ERR_REFUSED, "Failed to set property value for element")])
        fail("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_REFUSED})
        self.assertEqual(self.set_attributes([(ATTRIBUTE, FIRE_RATING, "A")]), [failed(ERR_REFUSED, "Failed to set property value for attribute")])
        self.assertEqual(self.host.control("DumpProject")["project"]["properties"], before)


if __name__ == "__main__":
    unittest.main()
