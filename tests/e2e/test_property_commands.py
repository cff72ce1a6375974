"""Property groups and definitions over HTTP: the sample's definitions listed, a custom group with
a definition of every data type and each kind of default value made and read back through the
commands and the project dump, expressions changed, definitions and groups deleted with what they
held, the answers to malformed items (with the host's input check off), and the host's refusals."""
import copy
import unittest

from hostharness import ERR_BADPARS, ERR_GENERAL, ERR_NOTFOUND, ERR_REFUSED, failed
from owncommands import OwnCommandTestCase

SUCCESS = {"success": True}
NULL_GUID = "00000000-0000-0000-0000-000000000000"
UNKNOWN = "7B000000-0000-4000-8000-0000000000FF"
FIRE_RATING = "7B000000-0000-4000-8000-000000000001"
WINTER_SUNLIGHT = "7B000000-0000-4000-8000-000000000031"
ELEMENT_ID = "7B000000-0000-4000-8000-000000000011"
GENERAL_GROUP = "7A000000-0000-4000-8000-000000000001"
FIRE_SAFETY_GROUP = "7A000000-0000-4000-8000-000000000003"
WALLS = "5F0C1A20-0000-4000-8000-000000000002"
LIVING = "5F0C1A20-0000-4000-8000-000000000012"


def error(code, message):
    return {"error": {"code": code, "message": message}}


def normal(type_word, value):
    return {"basicDefaultValue": {"type": type_word, "status": "normal", "value": value}}


def definition(name, type_word, group=None, **members):
    details = {"name": name, "description": "About " + name, "type": type_word, "isEditable": True, "availability": [],
               "group": group if group is not None else {"name": "Acoustics"}}
    details.update(members)
    return {"propertyDefinition": details}


def enum_values(*values):
    """Possible values: a text, or (text, non-localized text)."""
    listed = []
    for value in values:
        display, non_localized = value if isinstance(value, tuple) else (value, None)
        entry = {"displayValue": display}
        if non_localized is not None:
            entry["nonLocalizedValue"] = non_localized
        listed.append({"enumValue": entry})
    return listed


class PropertyCommandsTest(OwnCommandTestCase):
    def vexal(self, name, parameters=None, host=None):
        return (host or self.host).execute("OmbravoVexal", name, parameters)

    def properties(self, host=None):
        return (host or self.host).control("DumpProject")["project"]["properties"]

    def dumped_definition(self, guid, host=None):
        return next((d for d in self.properties(host)["definitions"] if d["guid"] == guid), None)

    def listed(self, host=None):
        return self.vexal("GetAllProperties", host=host)["properties"]

    def make_group(self, name="Acoustics", host=None):
        answer = self.vexal("CreatePropertyGroups", {"propertyGroups": [{"propertyGroup": {"name": name, "description": "Sound"}}]}, host)
        return answer["propertyGroupIds"][0]["propertyGroupId"]["guid"]

    def create(self, items, host=None):
        return self.vexal("CreatePropertyDefinitions", {"propertyDefinitions": items}, host)["propertyIds"]

    def created_guid(self, item, host=None):
        answer = self.create([item], host)
        self.assertIn("propertyId", answer[0], answer)
        return answer[0]["propertyId"]["guid"]

    def test_the_samples_definitions_are_listed_group_by_group(self):
        listed = self.listed()
        self.assertEqual([(p["propertyGroupName"], p["propertyName"]) for p in listed][:5], [
            ("General", "Element ID"), ("General", "Element GUID"), ("General", "Renovation Status"),
            ("General", "Library Part Parameter"), ("Dimensions", "Height")])
        self.assertEqual(len(listed), len(self.sample["properties"]["definitions"]))
        by_name = {p["propertyName"]: p for p in listed}
        self.assertEqual(by_name["Element ID"], {
            "propertyId": {"guid": ELEMENT_ID}, "propertyType": "StaticBuiltIn", "propertyGroupName": "General",
            "propertyName": "Element ID", "propertyCollectionType": "Single", "propertyValueType": "String",
            "propertyMeasureType": "Default", "propertyIsEditable": True, "isExpressionBased": False})
        self.assertEqual(by_name["Winter Sunlight Hours"]["expressions"], ["{Property:Solar Study/Summer Sunlight Hours} / 2"])
        self.assertTrue(by_name["Winter Sunlight Hours"]["isExpressionBased"])
        # Every word of the four tables occurs among the sample's definitions.
        words = {member: {p[member] for p in listed} for member in
                 ("propertyType", "propertyCollectionType", "propertyValueType", "propertyMeasureType")}
        self.assertEqual(words, {
            "propertyType": {"StaticBuiltIn", "DynamicBuiltIn", "Custom"},
            "propertyCollectionType": {"Undefined", "Single", "List", "SingleChoiceEnumeration", "MultipleChoiceEnumeration"},
            "propertyValueType": {"Undefined", "Integer", "Real", "String", "Boolean", "Guid"},
            "propertyMeasureType": {"Undefined", "Default", "Length", "Area", "Volume", "Angle"}})
        self.assertEqual(self.host.log("undo"), [], "listing opens no undo step")

    def test_groups_without_definitions_list_nothing(self):
        project = copy.deepcopy(self.sample)
        project["properties"] = {"groups": [{"guid": GENERAL_GROUP, "kind": "BuiltIn", "name": "General"}], "definitions": []}
        # Values of the definitions go with them, the favorites' too.
        for favorite in project["favorites"]:
            favorite.pop("properties", None)
        self.host.control("LoadProject", {"project": project})
        self.assertEqual(self.vexal("GetAllProperties"), {"properties": []})

    def test_a_definition_of_every_type_with_each_kind_of_default_reads_back(self):
        group = self.make_group()
        self.assertEqual(self.properties()["groups"][-1], {"guid": group, "kind": "Custom", "name": "Acoustics", "description": "Sound"})
        # (type word, extra members of the definition, the default value the project keeps)
        cases = [
            ("number", {}, {"status": "null"}),
            ("integer", {"defaultValue": normal("integer", 7)}, {"value": 7}),
            ("string", {"defaultValue": {"expressions": ["{Property:General/Element ID}", "x"]}}, {"status": "null"}),
            ("boolean", {"defaultValue": {"basicDefaultValue": {"type": "boolean", "status": "userUndefined"}}},
             {"status": "userUndefined"}),
            ("length", {"defaultValue": normal("length", 2.5)}, {"value": 2.5}),
            ("area", {"defaultValue": normal("area", 12)}, {"value": 12.0}),
            ("volume", {"defaultValue": normal("volume", 3.5)}, {"value": 3.5}),
            ("angle", {"defaultValue": normal("angle", 1.25)}, {"value": 1.25}),
            ("numberList", {"defaultValue": normal("numberList", [1, 2.5])}, {"value": [1.0, 2.5]}),
            ("integerList", {"defaultValue": normal("integerList", [3, -4])}, {"value": [3, -4]}),
            ("stringList", {"defaultValue": normal("stringList", ["low", "high"])}, {"value": ["low", "high"]}),
            ("booleanList", {"defaultValue": normal("booleanList", [True, False])}, {"value": [True, False]}),
            ("lengthList", {"defaultValue": normal("lengthList", [0.3])}, {"value": [0.3]}),
            ("areaList", {"defaultValue": normal("areaList", [])}, {"value": []}),
            ("volumeList", {"defaultValue": {"basicDefaultValue": {"type": "volumeList", "status": "notAvailable"}}}, {"status": "null"}),
            ("angleList", {"defaultValue": normal("angleList", [0.5, 1])}, {"value": [0.5, 1.0]}),
            ("singleEnum", {"possibleEnumValues": enum_values("Low", ("High", "high")),
                            "defaultValue": normal("singleEnum", {"type": "displayValue", "displayValue": "High"})}, "High"),
            ("multiEnum", {"possibleEnumValues": enum_values(("Quiet", "quiet"), ("Loud", "loud")),
                           "defaultValue": normal("multiEnum", [{"enumValueId": {"type": "nonLocalizedValue", "nonLocalizedValue": "loud"}},
                                                                {"enumValueId": {"type": "displayValue", "displayValue": "Quiet"}}])},
             ["Loud", "Quiet"]),
        ]
        # By the group's name, by its identifier; editable or not; available for some items.
        items = [definition("P " + word, word, group={"propertyGroupId": {"guid": group}} if i % 2 else None, isEditable=i % 3 == 0,
                            availability=[{"classificationItemId": {"guid": WALLS}}, {"classificationItemId": {"guid": LIVING}}] if i == 1 else [],
                            **extra)
                 for i, (word, extra, _) in enumerate(cases)]
        answer = self.create(items)
        self.assertTrue(all("propertyId" in entry for entry in answer), answer)
        self.assertEqual(self.host.log("undo"), [{"title": "CreatePropertyGroups", "result": 0}, {"title": "CreatePropertyDefinitions", "result": 0}])

        types = {word: (p["propertyCollectionType"], p["propertyValueType"], p["propertyMeasureType"]) for word, p in
                 zip((c[0] for c in cases), (p for p in self.listed() if p["propertyGroupName"] == "Acoustics"))}
        self.assertEqual(types["lengthList"], ("List", "Real", "Length"))
        self.assertEqual(types["singleEnum"], ("SingleChoiceEnumeration", "String", "Default"))
        self.assertEqual(types["angle"], ("Single", "Real", "Angle"))
        self.assertEqual(len(types), len(cases))
        listed = {p["propertyName"]: p for p in self.listed()}
        self.assertEqual(listed["P string"]["expressions"], ["{Property:General/Element ID}", "x"])
        self.assertNotIn("expressions", listed["P number"])

        for i, ((word, extra, kept), entry) in enumerate(zip(cases, answer)):
            with self.subTest(type=word):
                dumped = self.dumped_definition(entry["propertyId"]["guid"])
                self.assertEqual((dumped["kind"], dumped["group"], dumped["name"], dumped["description"], dumped["editable"]),
                                 ("Custom", group, "P " + word, "About P " + word, i % 3 == 0))
                self.assertEqual((dumped["collectionType"], dumped["valueType"], dumped["measureType"]), types[word])
                self.assertEqual(dumped["availability"], [WALLS, LIVING] if i == 1 else [])
                if isinstance(kept, dict):
                    self.assertEqual(dumped["defaultValue"], kept)
                else:
                    keys = {v["displayValue"]: v["key"] for v in dumped["enumValues"]}
                    chosen = [keys[k] for k in kept] if isinstance(kept, list) else keys[kept]
                    self.assertEqual(dumped["defaultValue"], {"value": chosen})
        string = self.dumped_definition(answer[2]["propertyId"]["guid"])
        self.assertEqual(string["expressions"], ["{Property:General/Element ID}", "x"])
        # New keys for every value; only a value given one has a non-localized text.
        single = self.dumped_definition(answer[16]["propertyId"]["guid"])["enumValues"]
        self.assertEqual([sorted(v) for v in single], [["displayValue", "key"], ["displayValue", "key", "nonLocalizedValue"]])
        self.assertNotEqual(single[0]["key"], single[1]["key"])

    def test_expressions_change_only_on_expression_based_definitions(self):
        self.make_group()
        plain = self.created_guid(definition("Plain", "number", defaultValue=normal("number", 2)))
        before = self.dumped_definition(plain)
        answer = self.vexal("UpdatePropertyDefinitions", {"propertyDefinitions": [
            {"propertyId": {"guid": WINTER_SUNLIGHT}, "expressions": ["1 + 1", "2"]},
            {"propertyId": {"guid": plain}, "expressions": ["3"]},
            {"propertyId": {"guid": UNKNOWN}, "expressions": ["4"]}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, failed(ERR_BADPARS, "property is not expression-based"),
                                                       failed(ERR_BADPARS, "property not found")]})
        self.assertEqual(self.dumped_definition(WINTER_SUNLIGHT)["expressions"], ["1 + 1", "2"])
        self.assertEqual(self.dumped_definition(plain), before)
        self.assertEqual(self.host.log("undo")[-1], {"title": "UpdatePropertyDefinitions", "result": 0})

    def test_definitions_and_groups_go_with_what_they_held(self):
        group = self.make_group()
        first = self.created_guid(definition("First", "string"))
        second = self.created_guid(definition("Second", "integer"))
        answer = self.vexal("DeletePropertyDefinitions", {"propertyIds": [
            {"propertyId": {"guid": first}}, {"propertyId": {"guid": UNKNOWN}}, {"propertyId": {"guid": ELEMENT_ID}}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, failed(ERR_NOTFOUND, "failed to delete property"),
                                                       failed(ERR_BADPARS, "failed to delete property")]})
        self.assertIsNone(self.dumped_definition(first))
        # The fire safety group takes its definitions and the values elements and attributes held of them.
        answer = self.vexal("DeletePropertyGroups", {"propertyGroupIds": [
            {"propertyGroupId": {"guid": group}}, {"propertyGroupId": {"guid": FIRE_SAFETY_GROUP}},
            {"propertyGroupId": {"guid": group}}, {"propertyGroupId": {"guid": GENERAL_GROUP}}]})
        self.assertEqual(answer, {"executionResults": [SUCCESS, SUCCESS, failed(ERR_NOTFOUND, "failed to delete property group"),
                                                       failed(ERR_BADPARS, "failed to delete property group")]})
        properties = self.properties()
        self.assertNotIn(second, [d["guid"] for d in properties["definitions"]])
        self.assertEqual([g["name"] for g in properties["groups"]], ["General", "Dimensions", "Solar Study"])
        held = [v["definition"] for owners in ("elements", "attributes") for o in properties[owners] for v in o["values"]]
        self.assertNotIn(FIRE_RATING, held)
        self.assertTrue(held, "the values of other definitions stay")
        self.assertNotIn("Fire Safety", {p["propertyGroupName"] for p in self.listed()})
        self.assertEqual([e["title"] for e in self.host.log("undo")][-2:], ["DeletePropertyDefinitions", "DeletePropertyGroups"])

    def test_the_input_check_keeps_guid_out_of_the_data_types(self):
        self.make_group()
        answer = self.host.command("API.ExecuteAddOnCommand", {
            "addOnCommandId": {"commandNamespace": "OmbravoVexal", "commandName": "CreatePropertyDefinitions"},
            "addOnCommandParameters": {"propertyDefinitions": [definition("Id", "guid")]}})
        self.assertFalse(answer["succeeded"])
        # Without the check the add-on's own table takes it.
        self.make_group(host=self.unchecked)
        guid = self.created_guid(definition("Id", "guid"), host=self.unchecked)
        dumped = self.dumped_definition(guid, host=self.unchecked)
        self.assertEqual((dumped["collectionType"], dumped["valueType"], dumped["measureType"]), ("Single", "Guid", "Default"))

    def test_malformed_items_are_answered_each_with_its_message(self):
        host = self.unchecked
        self.make_group(host=host)
        bare = definition("Bad", "multiEnum", possibleEnumValues=enum_values("Quiet", "Loud"))["propertyDefinition"]

        def with_default(default, word="multiEnum"):
            details = dict(bare, type=word)
            details["defaultValue"] = default
            return {"propertyDefinition": details}

        def enum_default(*ids):
            return with_default(normal("multiEnum", list(ids)))

        quiet = {"enumValueId": {"type": "displayValue", "displayValue": "Quiet"}}
        cases = [
            ({}, "property is missing"),
            ({"propertyDefinition": {"name": "Bad", "type": "string"}}, "group is missing"),
            ({"propertyDefinition": dict(bare, group={})}, "both group/name and group/propertyGroupId are missing or invalid"),
            ({"propertyDefinition": dict(bare, group={"name": "No such group"})}, "both group/name and group/propertyGroupId are missing or invalid"),
            ({"propertyDefinition": dict(bare, group={"name": ""})}, "both group/name and group/propertyGroupId are missing or invalid"),
            ({"propertyDefinition": dict(bare, name="")}, "name is missing or empty"),
            ({"propertyDefinition": {k: v for k, v in bare.items() if k != "type"}}, "type is missing or empty"),
            ({"propertyDefinition": dict(bare, type="Number")}, "invalid type 'Number'"),
            ({"propertyDefinition": dict(bare, type="%s%d%T")}, "invalid type '%s%d%T'"),
            (with_default({"expressions": []}), "both defaultValue/basicDefaultValue and defaultValue/expressions are missing or empty"),
            (with_default({"basicDefaultValue": {"type": "multiEnum", "value": []}}), "defaultValue/basicDefaultValue/status is missing or empty"),
            (with_default({"basicDefaultValue": {"status": "normal", "value": 1}}), "defaultValue/basicDefaultValue/type is missing or empty"),
            (with_default(normal("%n", 1)), "invalid type '%n'"),
            (with_default({"basicDefaultValue": {"type": "singleEnum", "status": "normal"}}, "singleEnum"),
             "defaultValue/basicDefaultValue/value is missing"),
            (with_default(normal("singleEnum", {"displayValue": "Quiet"}), "singleEnum"), "defaultValue/basicDefaultValue/value/type is missing or empty"),
            (enum_default(), "defaultValue/basicDefaultValue/value is missing or empty"),
            (with_default(normal("multiEnum", "Quiet")), "defaultValue/basicDefaultValue/value is missing or empty"),
            (enum_default(quiet, {}), "defaultValue/basicDefaultValue/value[1]/enumValueId is missing or empty"),
            (enum_default(quiet, 3), "defaultValue/basicDefaultValue/value[1]/enumValueId is missing or empty"),
            (enum_default({"enumValueId": {"displayValue": "Quiet"}}), "defaultValue/basicDefaultValue/value[0]/enumValueId/type is missing or empty"),
            (enum_default(quiet, quiet, {"enumValueId": {"type": "displayValue", "displayValue": "Silent %d"}}),
             "defaultValue/basicDefaultValue/value[2]/enumValueId/displayValue is missing or invalid"),
            (enum_default({"enumValueId": {"type": "nonLocalizedValue", "nonLocalizedValue": "Quiet"}}),
             "defaultValue/basicDefaultValue/value[0]/enumValueId/nonLocalizedValue is missing or invalid"),
            (enum_default({"enumValueId": {"type": "%s%T", "%s%T": "Nothing"}}),
             "defaultValue/basicDefaultValue/value[0]/enumValueId/%s%T is missing or invalid"),
        ]
        answer = self.create([item for item, _ in cases], host=host)
        self.assertEqual(answer, [error(ERR_BADPARS, message) for _, message in cases])
        self.assertEqual([p["propertyName"] for p in self.listed(host) if p["propertyGroupName"] == "Acoustics"], [])

        # The other commands' items, and lists that are missing.
        self.assertEqual(self.vexal("CreatePropertyGroups", {"propertyGroups": [{}, {"propertyGroup": {"name": ""}}]}, host),
                         {"propertyGroupIds": [error(ERR_BADPARS, "propertyGroup is missing"), error(ERR_BADPARS, "name is missing or empty")]})
        self.assertEqual(self.vexal("DeletePropertyGroups", {"propertyGroupIds": [{}]}, host),
                         {"executionResults": [failed(ERR_BADPARS, "propertyGroupId is missing")]})
        self.assertEqual(self.vexal("DeletePropertyDefinitions", {"propertyIds": [{}]}, host),
                         {"executionResults": [failed(ERR_BADPARS, "propertyId is missing")]})
        self.assertEqual(self.vexal("UpdatePropertyDefinitions", {"propertyDefinitions": [{}]}, host),
                         {"executionResults": [failed(ERR_BADPARS, "propertyId is missing")]})
        for command, member in (("CreatePropertyGroups", "propertyGroupIds"), ("CreatePropertyDefinitions", "propertyIds"),
                                ("DeletePropertyGroups", "executionResults"), ("UpdatePropertyDefinitions", "executionResults")):
            self.assertEqual(self.vexal(command, {}, host), {member: []}, command)

    def test_stated_leniencies_of_the_definitions(self):
        host = self.unchecked
        first = self.make_group("Twice", host)
        second = self.make_group("Twice", host)
        other = self.make_group("Other", host)
        # A name that two groups have picks the first listed; an identifier wins over a name.
        by_name = self.created_guid(definition("By name", "string", group={"name": "Twice"}), host)
        by_id = self.created_guid(definition("By id", "string", group={"name": "Twice", "propertyGroupId": {"guid": other}}), host)
        self.assertEqual(self.dumped_definition(by_name, host)["group"], first)
        self.assertEqual(self.dumped_definition(by_id, host)["group"], other)
        self.assertNotEqual(first, second)
        # A single choice that names no value is made with the null key; a "length" default of a
        # list definition is given as one number, which the host does not keep for a list.
        choice = self.created_guid(definition("Choice", "singleEnum", group={"name": "Other"}, possibleEnumValues=enum_values("A"),
                                              defaultValue=normal("singleEnum", {"type": "displayValue", "displayValue": "B"})), host)
        self.assertEqual(self.dumped_definition(choice, host)["defaultValue"], {"value": NULL_GUID})
        lengths = self.created_guid(definition("Lengths", "lengthList", group={"name": "Other"}, defaultValue=normal("length", 2.5)), host)
        self.assertEqual(self.dumped_definition(lengths, host)["defaultValue"], {"value": []})

    def test_unreadable_expressions_are_refused_before_anything_is_written(self):
        host = self.unchecked
        before = self.dumped_definition(WINTER_SUNLIGHT, host)
        answer = self.vexal("UpdatePropertyDefinitions", {"propertyDefinitions": [
            {"propertyId": {"guid": WINTER_SUNLIGHT}, "expressions": "1 + 1"},
            {"propertyId": {"guid": WINTER_SUNLIGHT}},
            {"propertyId": {"guid": WINTER_SUNLIGHT}, "expressions": ["1", 2]},
            {"propertyId": {"guid": WINTER_SUNLIGHT}, "expressions": []}]}, host)
        self.assertEqual(answer, {"executionResults": [failed(ERR_BADPARS, "expressions is missing or invalid")] * 3 +
                                  [failed(ERR_BADPARS, "failed to update property definition")]})
        self.assertEqual(self.dumped_definition(WINTER_SUNLIGHT, host), before)

    def test_the_hosts_refusals_reach_the_answers(self):
        fail = self.host.control
        fail("FailOperation", {"operation": "HostPropertyGroupList", "code": ERR_GENERAL})
        self.assertEqual(self.vexal("GetAllProperties"), error(ERR_GENERAL, "failed to list the property groups"))
        fail("FailOperation", {"operation": "HostPropertyGroupDefinitionsGet", "code": ERR_GENERAL, "skip": 1})
        self.assertEqual(self.vexal("GetAllProperties"), error(ERR_GENERAL, "failed to list the property definitions of the group 'Dimensions'"))

        self.make_group()
        # A group list that fails leaves a group name unresolved; an identifier needs no list.
        fail("FailOperation", {"operation": "HostPropertyGroupList", "code": ERR_GENERAL})
        group = self.properties()["groups"][-1]["guid"]
        answer = self.create([definition("A", "string"), definition("B", "string", group={"propertyGroupId": {"guid": group}})])
        self.assertEqual(answer[0], error(ERR_BADPARS, "both group/name and group/propertyGroupId are missing or invalid"))
        self.assertIn("propertyId", answer[1])

        fail("FailOperation", {"operation": "HostPropertyDefinitionCreate", "code": ERR_GENERAL, "skip": 1})
        answer = self.create([definition("C", "string"), definition("D", "string"), definition("E", "string")])
        self.assertEqual(answer[1], error(ERR_GENERAL, "failed to create the property"))
        self.assertEqual([p["propertyName"] for p in self.listed() if p["propertyGroupName"] == "Acoustics"], ["B", "C", "E"])

        # A refused undo step makes nothing and answers every item with the host's code.
        before = self.properties()
        refusals = [
            ("CreatePropertyGroups", {"propertyGroups": [{"propertyGroup": {"name": "X"}}] * 2},
             {"propertyGroupIds": [error(ERR_REFUSED, "failed to create the property group")] * 2}),
            ("CreatePropertyDefinitions", {"propertyDefinitions": [definition("F", "string")]},
             {"propertyIds": [error(ERR_REFUSED, "failed to create the property")]}),
            ("DeletePropertyGroups", {"propertyGroupIds": [{"propertyGroupId": {"guid": group}}]},
             {"executionResults": [failed(ERR_REFUSED, "failed to delete property group")]}),
            ("DeletePropertyDefinitions", {"propertyIds": [{"propertyId": {"guid": FIRE_RATING}}] * 3},
             {"executionResults": [failed(ERR_REFUSED, "failed to delete property")] * 3}),
            ("UpdatePropertyDefinitions", {"propertyDefinitions": [{"propertyId": {"guid": WINTER_SUNLIGHT}, "expressions": ["1"]}]},
             {"executionResults": [failed(ERR_REFUSED, "failed to update property definition")]}),
        ]
        for command, parameters, expected in refusals:
            with self.subTest(command=command):
                fail("FailOperation", {"operation": "HostUndoableCommandRun", "code": ERR_REFUSED})
                self.assertEqual(self.vexal(command, parameters), expected)
        self.assertEqual(self.properties(), before)


if __name__ == "__main__":
    unittest.main()
