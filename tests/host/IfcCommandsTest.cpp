// The IFC identifier, type and property commands run in-process on a project whose elements have
// IFC identities and properties of every kind. Every build answers the same members; the builds
// from Archicad 28 on go through the object-style accessor (GlobalIds in IFC's 22-character form,
// preview and local properties one after the other), the Archicad 27 build through the classic
// operations (identifiers as GUID texts, each property once, bounds without their set point).

#include "HostTestSupport.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace HostTests {
namespace {

// Runs the commands in a development host and compares their JSON answers, mostly as a whole. The
// fixture writes the sample project as JSON, adds IFC data for the door, two walls and a slab,
// reads it back into the host and keeps the elements' guids by name in ids, from which the tests
// build both requests and expected entries. Refused lookups are injected through the host's faults
// and have to stay within the entry they hit. The two plain tests at the end use no host and check
// the identifier text and the project file's reader directly.
constexpr bool kObjectAccessor = OMBRAVO_HOST_VERSION >= 28;
constexpr GSErrCode kBadParameters = APIERR_BADPARS;

const char* kExternalId = "0E0E0E0E-1111-2222-3333-444444444444";  // W-0-E and W-0-N were imported from one object
const char* kOwnGlobalId = "12345678-9ABC-DEF0-1234-56789ABCDEF0";  // W-0-E's own

// The round trip of identifiers compares this text with upper-case GUIDs without braces, so it has
// to come out in exactly that form.
std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// An IFC identifier as the build answers and reads it.
std::string IdText(const char* guid)
{
    // The classic build gets the text back unchanged, so a constant passed here must be spelled
    // just as the command answers it, in upper case with hyphens.
    return kObjectAccessor ? HostModel::IfcGlobalIdText(APIGuidFromString(guid)) : std::string(guid);
}

// Json is the ordered kind, whose comparison also looks at the order of members: "code" has to
// stand before "message", and the message must match to the letter.
Json ErrorItem(GSErrCode code, const char* message)
{
    return {{"error", {{"code", code}, {"message", message}}}};
}

// The value is itself a Json, so a number, a text or null can be passed; null makes a property
// that is there but has no value, which the commands answer as an empty text.
Json Value(const char* valueType, const char* primitive, Json value)
{
    return {{"valueType", valueType}, {"primitive", primitive}, {"value", value}};
}

// The name of the last member depends on the kind: a single value stands under "nominalValue", the
// other kinds under "values". The stored flag decides whether the property is listed a second time
// among the local ones from Archicad 28 on.
Json Property(const char* name, const char* kind, bool stored, const char* member, Json values)
{
    return {{"propertySet", "Pset_DoorCommon"}, {"name", name}, {"description", ""}, {"kind", kind}, {"stored", stored}, {member, values}};
}

// The door's properties: one of each kind and shape, as the project file has them.
Json DoorProperties()
{
    const auto label = [](const char* text) { return Value("IfcLabel", "text", text); };
    const auto integer = [](Int64 number) { return Value("IfcInteger", "integer", number); };
    // The order counts: kDoorTexts lists the same eight in the same order, and the project file
    // test changes "Sizes" and "Span" by their positions 1 and 2. A property put in front would
    // shift both.
    return Json::array({
        Property("Reference", "single", true, "nominalValue", Value("IfcIdentifier", "text", nullptr)),
        Property("Sizes", "list", false, "values", {integer(1), integer(2), integer(3)}),
        Property("Span", "bounded", true, "values", {{"lowerBound", integer(1)}, {"upperBound", integer(5)}, {"setPoint", integer(3)}}),
        Property("Upper", "bounded", false, "values", {{"upperBound", Value("IfcReal", "real", 2.5)}}),
        Property("NoBounds", "bounded", false, "values", Json::object()),
        Property("Operation", "enumerated", false, "values", {label(""), label("Swing")}),
        Property("Ratings", "table", true, "values", {{"defining", {label("a"), label("b")}}, {"defined", {integer(1), integer(2)}}}),
        Property("Uneven", "table", false, "values", {{"defining", {label("a"), label("b")}}, {"defined", {integer(1)}}}),
    });
}

// Each door property's text: (name, kept on the element, text from Archicad 28 on, Archicad 27 text).
struct DoorPropertyText {
    const char* name;
    bool stored;
    const char* text;
    const char* classicText;
};
// Span has the bounds 1 and 5 and the set point 3, giving "1 ... 5; 3", or "1 ... 5" in the
// classic build. A missing lower bound leaves its side empty, an empty label is dropped from the
// list, and Uneven, with two defining values but one defined, gives no text. Three of the eight
// are stored: Reference, Span and Ratings.
const DoorPropertyText kDoorTexts[] = {
    {"Reference", true, "", ""},          {"Sizes", false, "1; 2; 3", "1; 2; 3"},   {"Span", true, "1 ... 5; 3", "1 ... 5"},
    {"Upper", false, " ... 2.5", " ... 2.5"}, {"NoBounds", false, "", ""},           {"Operation", false, "Swing", "Swing"},
    {"Ratings", true, "a: 1; b: 2", "a: 1; b: 2"}, {"Uneven", false, "", ""},
};

// The host's input check is off, so that items the schemas would refuse reach the commands.
class IfcCommandsTest : public HostTest {
protected:
    // Set in the constructor because the base SetUp already creates the host from these options.
    IfcCommandsTest() { options.checkInput = false; }

    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
        // The changes are made on the JSON form and read back, so the test project passes through
        // the same reader as a project file.
        Json project = HostModel::ProjectToJson(HostModel::SampleProject());
        for (Json& element : project["elements"]) {
            // An element without an elementId is filed under the empty name, and of two with the
            // same name the later one wins; tests can only use names that occur once.
            ids[element.value("elementId", std::string())] = element["guid"].get<std::string>();
            // The sample's text stands on a layout; this one is drawn in the model.
            if (element["type"] == "Text") {
                // Without its database entry the text counts as an element of the model, so the
                // commands find it and must then cope with an element that has no IFC object.
                element.erase("database");
                ids["TEXT"] = element["guid"].get<std::string>();
            }
        }
        project["ifc"]["elementProperties"].push_back({{"element", ids["D-0-ENTRY"]}, {"properties", DoorProperties()}});
        // Replaces whatever identities the sample has instead of adding to them. Only these three
        // elements differ from the default, so W-0-S, for one, has a GlobalId made from its own
        // guid.
        project["ifc"]["elementIdentities"] = {
            {{"element", ids["W-0-E"]}, {"globalId", kOwnGlobalId}, {"externalId", kExternalId}},
            {{"element", ids["W-0-N"]}, {"externalId", kExternalId}},
            {{"element", ids["SL-0"]}, {"ifcType", "IfcCovering"}, {"typeObjectIfcType", ""}},
        };
        HostModel::Project model;
        std::string error;
        ASSERT_TRUE(HostModel::ProjectFromJson(project, model, error)) << error;
        // The project goes in before the record of undo steps is emptied, so that TearDown judges
        // the test's own commands alone.
        host->ReplaceProject(std::move(model));
        host->logs.UndoSteps(true);
    }

    void TearDown() override
    {
        // Has to come before the base TearDown, which destroys the host and its logs. It applies
        // to every test of this fixture, so a command that changes the project does not belong
        // here.
        EXPECT_TRUE(host->logs.UndoSteps(false).empty()) << "reading opens no undo step";
        HostTest::TearDown();
    }

    // Errors of single entries come back inside the answer; the test fails here only when the host
    // refuses the call as a whole.
    Json Run(const std::string& name, const Json& parameters) { return Execute("OmbravoVexal", name, parameters); }

    // "NONE" makes an entry without elementId, and a name that is not in ids is passed on as the
    // guid itself. That lets kMissingElement through, but a misspelled element name also reaches
    // the command as a guid text.
    Json Elements(std::initializer_list<const char*> names)
    {
        Json list = Json::array();
        for (const char* name : names)
            list.push_back(std::string(name) == "NONE" ? Json::object() : Json{{"elementId", {{"guid", ids.count(name) ? ids[name] : name}}}});
        return {{"elements", list}};
    }

    // Unlike Elements, this adds an empty guid to ids for an unknown name, so it is meant for
    // known elements only.
    Json Entry(const char* name) { return {{"elementId", {{"guid", ids[name]}}}}; }

    // Lets the first skip calls of the operation pass and then refuses the given number of them;
    // by default just the very next call fails.
    void FailNext(HostOpId operation, Int32 skip = 0, Int32 times = 1) { host->faults.Fail(operation, kRefused, skip, times); }

    // Differs from the codes the commands answer for missing or unknown elements, so finding it in
    // an entry shows that the host's own error was passed on.
    static constexpr GSErrCode kRefused = APIERR_REFUSEDCMD;
    std::map<std::string, std::string> ids;
};

// A well-formed guid that no element has: it must get past the reading of elementId and fail only
// in the search for the element.
const char* kMissingElement = "00000000-0000-0000-0000-00000000000F";

// The element identifiers of each entry, as sets: the order inside one entry is the host's.
std::vector<std::pair<std::string, std::set<std::string>>> Found(const Json& answer)
{
    // The outer list is a vector, not a map, because the order of the requested identifiers and
    // their repetitions are part of what is compared.
    std::vector<std::pair<std::string, std::set<std::string>>> found;
    for (const Json& entry : answer["elementsByIFCIds"]) {
        std::set<std::string> elements;
        for (const Json& element : entry["elements"])
            elements.insert(element["elementId"]["guid"].get<std::string>());
        // A set swallows repeated elements, so its size is compared with the list's to notice an
        // element that was answered twice.
        EXPECT_EQ(elements.size(), entry["elements"].size()) << "no element twice";
        found.emplace_back(entry["ifcId"].get<std::string>(), elements);
    }
    return found;
}

TEST_F(IfcCommandsTest, ElementsAreFoundByTheirOwnOrTheirExternalIdentifier)
{
    // An empty request is no error and answers an empty list.
    EXPECT_EQ(Run("GetElementsByIFCIds", {{"ifcIds", Json::array()}}), Json({{"elementsByIFCIds", Json::array()}}));

    const std::string external = IdText(kExternalId);
    const std::string own = IdText(kOwnGlobalId);
    // W-0-S has no identity entry, so its GlobalId follows from its guid.
    const std::string wall = IdText(ids["W-0-S"].c_str());
    const std::string replaced = IdText(ids["W-0-E"].c_str());  // W-0-E has a GlobalId of its own instead
    const std::string text = IdText(ids["TEXT"].c_str());       // drafting has no IFC object
    // Seven identifiers go in and seven entries must come out, including the repeated one, the two
    // that match nothing and the text that cannot be read. An unreadable identifier is echoed with
    // an empty list, not with an error.
    const Json answer = Run("GetElementsByIFCIds", {{"ifcIds", {external, own, wall, wall, replaced, text, "not an identifier"}}});
    using Entry = std::pair<std::string, std::set<std::string>>;
    // The external identifier finds both walls that share it, while W-0-E's own GlobalId finds
    // W-0-E alone.
    EXPECT_EQ(Found(answer), (std::vector<Entry>{{external, {ids["W-0-E"], ids["W-0-N"]}},
                                                 {own, {ids["W-0-E"]}},
                                                 {wall, {ids["W-0-S"]}},
                                                 {wall, {ids["W-0-S"]}},
                                                 {replaced, {}},
                                                 {text, {}},
                                                 {"not an identifier", {}}}));
    EXPECT_EQ(answer["elementsByIFCIds"][2], answer["elementsByIFCIds"][3]);
}

TEST_F(IfcCommandsTest, IdentifiersAndTypesOfElementsInInputOrder)
{
    // A missing and an unknown element share the same code, so only the message tells them apart.
    const Json missing = ErrorItem(kBadParameters, "elementId is missing");
    const Json unknown = ErrorItem(kBadParameters, "The given element was not found");
    const Json noObject = ErrorItem(APIERR_NOTFOUND, kObjectAccessor ? "Failed to get IFC accessor for the element"
                                                                    : "Failed to get IFC identifiers for the element");
    // Adds the members in the order in which the command writes them, since the comparison depends
    // on it.
    const auto idsOf = [&](const char* name, const std::string& ifcId, const std::string& externalId) {
        Json entry = Entry(name);
        entry["ifcId"] = ifcId;
        entry["externalIFCId"] = externalId;
        return entry;
    };
    // Not imported: the accessor has no external GlobalId, the classic operation the null GUID.
    const std::string none = kObjectAccessor ? "" : "00000000-0000-0000-0000-000000000000";
    // The faulty entries stand between good ones, so an entry that was dropped or moved would show
    // up as a mismatch in the entries after it.
    EXPECT_EQ(Run("GetIFCIdsOfElements", Elements({"W-0-S", "NONE", "W-0-E", kMissingElement, "TEXT", "W-0-N"})),
              Json({{"elementIFCIds",
                     {idsOf("W-0-S", IdText(ids["W-0-S"].c_str()), none), missing, idsOf("W-0-E", IdText(kOwnGlobalId), IdText(kExternalId)),
                      unknown, noObject, idsOf("W-0-N", IdText(ids["W-0-N"].c_str()), IdText(kExternalId))}}}));

    const auto typeOf = [&](const char* name, const char* type, const char* typeObject) {
        Json entry = Entry(name);
        entry["ifcType"] = type;
        entry["typeObjectIFCType"] = typeObject;
        return entry;
    };
    // Both builds answer the text with an error here, whereas for properties the classic build
    // answers an empty list.
    const Json noTypeObject = ErrorItem(APIERR_NOTFOUND, kObjectAccessor ? "Failed to get IFC accessor for the element"
                                                                        : "Failed to get IFC type for the element");
    // SL-0 shows that its identity overrides both types: IfcCovering replaces the type of the
    // slab, and the empty text stays empty instead of becoming a derived type name.
    EXPECT_EQ(Run("GetIFCTypeOfElements", Elements({"W-0-S", "D-0-ENTRY", "SL-0", "Z-0.01", "RF-01", "TEXT", "NONE", kMissingElement})),
              Json({{"elementIFCTypes",
                     {typeOf("W-0-S", "IfcWall", "IfcWallType"), typeOf("D-0-ENTRY", "IfcDoor", "IfcDoorType"),
                      typeOf("SL-0", "IfcCovering", ""), typeOf("Z-0.01", "IfcSpace", "IfcSpaceType"), typeOf("RF-01", "IfcRoof", "IfcRoofType"),
                      noTypeObject, missing, unknown}}}));
}

TEST_F(IfcCommandsTest, PropertiesOfEveryKindAsText)
{
    const Json answer = Run("GetIFCPropertiesOfElements", Elements({"D-0-ENTRY", "W-0-N", "NONE", kMissingElement, "TEXT"}));
    // Stops the test before the indexed accesses below, which need all five entries.
    ASSERT_EQ(answer["elementIFCProperties"].size(), 5u) << answer.dump();
    const auto property = [](const char* set, const char* name, const char* value) {
        return Json{{"propertySetName", set}, {"name", name}, {"value", value}};
    };
    Json door = Entry("D-0-ENTRY");
    door["ifcProperties"] = Json::array();
    // The first eight entries have the same names in both builds; only the text of Span differs.
    for (const DoorPropertyText& p : kDoorTexts)
        door["ifcProperties"].push_back(property("Pset_DoorCommon", p.name, kObjectAccessor ? p.text : p.classicText));
    if (kObjectAccessor) {
        // The local properties follow the preview ones: those kept on the element come twice.
        for (const DoorPropertyText& p : kDoorTexts)
            if (p.stored)
                door["ifcProperties"].push_back(property("Pset_DoorCommon", p.name, p.text));
    }
    EXPECT_EQ(answer["elementIFCProperties"][0], door);
    // An element with an IFC object but without properties answers an empty list, not an error.
    Json bare = Entry("W-0-N");
    bare["ifcProperties"] = Json::array();
    EXPECT_EQ(answer["elementIFCProperties"][1], bare);
    EXPECT_EQ(answer["elementIFCProperties"][2], ErrorItem(kBadParameters, "elementId is missing"));
    EXPECT_EQ(answer["elementIFCProperties"][3], ErrorItem(kBadParameters, "The given element was not found"));
    // Drafting has no IFC object; the classic operation answers it no properties.
    Json text = Entry("TEXT");
    text["ifcProperties"] = Json::array();
    EXPECT_EQ(answer["elementIFCProperties"][4],
              kObjectAccessor ? ErrorItem(APIERR_NOTFOUND, "Failed to get IFC accessor for the element") : text);

    // The sample wall: logicals, booleans, reals and texts, and a property of the export only.
    const Json wall = Run("GetIFCPropertiesOfElements", Elements({"W-0-S"}))["elementIFCProperties"][0]["ifcProperties"];
    // Name and value are joined so that one comparison covers the texts, their order and their
    // repetitions.
    std::vector<std::string> texts;
    for (const Json& p : wall)
        texts.push_back(p["name"].get<std::string>() + "=" + p["value"].get<std::string>());
    std::vector<std::string> expected = {"IsExternal=True", "FireRating=REI 60", "ThermalTransmittance=0.28", "LoadBearing=True",
                                         "Orientation=South"};
    // Orientation is not among the local properties and so is not repeated: five texts become
    // nine, not ten.
    if (kObjectAccessor)
        expected.insert(expected.end(), {"IsExternal=True", "FireRating=REI 60", "ThermalTransmittance=0.28", "LoadBearing=True"});
    EXPECT_EQ(texts, expected);
}

TEST_F(IfcCommandsTest, RefusedLookUpsStayInsideTheirEntry)
{
    // Each case arms one fault, runs one command and checks its answer. The lambdas capture the
    // test's locals by reference, so a case must not outlive this test body.
    struct Case {
        const char* what;
        std::function<void()> fail;
        const char* command;
        Json parameters;
        std::function<void(const Json&)> check;
    };
    const std::string wallId = IdText(ids["W-0-S"].c_str());
    // Gives null for an entry without an error, so a successful entry can be compared with an
    // empty Json.
    const auto errorOf = [](const Json& entry) { return entry.contains("error") ? entry["error"] : Json(); };
    // An entry without a property list, such as an error, counts as 0 instead of throwing.
    const auto propertyCount = [](const Json& entry) { return entry.value("ifcProperties", Json::array()).size(); };
    std::vector<Case> cases;
    // A fault only takes effect on an operation the build really calls, so each build needs its
    // own cases. This is an ordinary if, so both branches must compile in every build.
    if (kObjectAccessor) {
        // For the shared external identifier two objects are found; the element of one is refused,
        // so one element is left. The other cases pair the entry that fails with one that must
        // still succeed where that is possible.
        cases = {
            {"a refused search leaves the list empty", [&] { FailNext(HostOpId::HostIfcObjectsByGlobalIdFind); }, "GetElementsByIFCIds",
             {{"ifcIds", {wallId, wallId}}},
             [&](const Json& a) {
                 EXPECT_EQ(a["elementsByIFCIds"][0]["elements"], Json::array());
                 // The fault is used up by the first of the two equal identifiers, so the second
                 // must find the wall again.
                 EXPECT_EQ(a["elementsByIFCIds"][1]["elements"].size(), 1u);
             }},
            {"an object without its element is left out", [&] { FailNext(HostOpId::HostIfcObjectElementGet); }, "GetElementsByIFCIds",
             {{"ifcIds", {IdText(kExternalId)}}}, [&](const Json& a) { EXPECT_EQ(a["elementsByIFCIds"][0]["elements"].size(), 1u); }},
            {"a refused object is the entry's error", [&] { FailNext(HostOpId::HostIfcElementObjectCreate); }, "GetIFCIdsOfElements",
             Elements({"W-0-S", "W-0-E"}),
             [&](const Json& a) {
                 EXPECT_EQ(a["elementIFCIds"][0], ErrorItem(kRefused, "Failed to get IFC accessor for the element"));
                 EXPECT_EQ(a["elementIFCIds"][1]["externalIFCId"], IdText(kExternalId));
             }},
            {"a refused text is empty", [&] { FailNext(HostOpId::HostIfcObjectTextGet); }, "GetIFCTypeOfElements", Elements({"W-0-S"}),
             [&](const Json& a) {
                 Json entry = Entry("W-0-S");
                 // The IFC type is read first and so takes the single refusal; the type object's
                 // text comes from a later call and is unharmed.
                 entry["ifcType"] = "";
                 entry["typeObjectIFCType"] = "IfcWallType";
                 EXPECT_EQ(a["elementIFCTypes"][0], entry);
             }},
            {"a refused preview leaves the local properties", [&] { FailNext(HostOpId::HostIfcObjectPropertiesGet); },
             "GetIFCPropertiesOfElements", Elements({"D-0-ENTRY"}), [&](const Json& a) { EXPECT_EQ(propertyCount(a["elementIFCProperties"][0]), 3u); }},
            {"both lists refused leave the entry empty", [&] { FailNext(HostOpId::HostIfcObjectPropertiesGet, 0, 2); },
             "GetIFCPropertiesOfElements", Elements({"D-0-ENTRY", "D-0-ENTRY"}),
             [&](const Json& a) {
                 // Two refusals cover the preview and the local list of the first entry. Having
                 // neither is still no error: the entry keeps its elementId and an empty list.
                 Json empty = Entry("D-0-ENTRY");
                 empty["ifcProperties"] = Json::array();
                 EXPECT_EQ(a["elementIFCProperties"][0], empty);
                 // The second entry is complete again: 8 preview properties and the 3 stored ones
                 // repeated make 11. With only the preview refused, just those 3 remain.
                 EXPECT_EQ(propertyCount(a["elementIFCProperties"][1]), 11u);
             }},
        };
    } else {
        // Here a refusal of identifiers, types or properties becomes the entry's error, while a
        // refused search still leaves an empty list.
        cases = {
            {"a refused look-up leaves the list empty", [&] { FailNext(HostOpId::HostElementsByIfcIdGet); }, "GetElementsByIFCIds",
             {{"ifcIds", {wallId, wallId}}},
             [&](const Json& a) {
                 EXPECT_EQ(a["elementsByIFCIds"][0]["elements"], Json::array());
                 EXPECT_EQ(a["elementsByIFCIds"][1]["elements"].size(), 1u);
             }},
            {"refused identifiers", [&] { FailNext(HostOpId::HostElementIfcIdsGet); }, "GetIFCIdsOfElements", Elements({"W-0-S", "W-0-S"}),
             [&](const Json& a) {
                 EXPECT_EQ(a["elementIFCIds"][0], ErrorItem(kRefused, "Failed to get IFC identifiers for the element"));
                 EXPECT_EQ(errorOf(a["elementIFCIds"][1]), Json());
             }},
            {"refused types", [&] { FailNext(HostOpId::HostElementIfcTypeGet); }, "GetIFCTypeOfElements", Elements({"W-0-S"}),
             [&](const Json& a) { EXPECT_EQ(a["elementIFCTypes"][0], ErrorItem(kRefused, "Failed to get IFC type for the element")); }},
            {"refused properties", [&] { FailNext(HostOpId::HostElementIfcPropertiesGet); }, "GetIFCPropertiesOfElements",
             Elements({"D-0-ENTRY", "D-0-ENTRY"}),
             [&](const Json& a) {
                 EXPECT_EQ(a["elementIFCProperties"][0], ErrorItem(kRefused, "Failed to get IFC properties for the element"));
                 // The classic build lists each property once, hence 8 and not 11.
                 EXPECT_EQ(propertyCount(a["elementIFCProperties"][1]), 8u);
             }},
        };
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fail();
        c.check(Run(c.command, c.parameters));
        // Removes a fault that was not used up, so it cannot strike in the next case.
        host->faults.Clear();
    }
}

// An add-on of Archicad 27 has no object-style accessor: its host lacks those operations.
TEST_F(IfcCommandsTest, EachBuildCallsOnlyTheOperationsItsHostOffers)
{
    // Drops the calls recorded so far, among them those of loading the add-on and replacing the
    // project.
    host->logs.Calls(true);
    Run("GetIFCPropertiesOfElements", Elements({"W-0-S"}));
    Run("GetElementsByIFCIds", {{"ifcIds", {IdText(kExternalId)}}});
    const std::vector<std::string> calls = host->logs.Calls(false);
    // The recorded calls are std::string, so the comparison is by content and not by pointer.
    const auto called = [&](const char* operation) { return std::find(calls.begin(), calls.end(), operation) != calls.end(); };
    // Checked in both directions: the build's own operations must have been called and the other
    // build's must not.
    EXPECT_EQ(called("HostIfcObjectPropertiesGet"), kObjectAccessor);
    EXPECT_EQ(called("HostIfcObjectsByGlobalIdFind"), kObjectAccessor);
    EXPECT_EQ(called("HostElementIfcPropertiesGet"), !kObjectAccessor);
    EXPECT_EQ(called("HostElementsByIfcIdGet"), !kObjectAccessor);
}

TEST(IfcGlobalIdTextTest, TwentyTwoCharactersOfIfcsAlphabetBothWays)
{
    // 22 digits of 6 bits hold 132 bits, 4 more than a GUID, so the first digit carries only 2
    // bits and runs from 0 to 3. That is why all ones begin with 3. In the third pair the first
    // byte AE is 174 = 2 * 64 + 46, which gives the digits 2 and k.
    const std::pair<const char*, const char*> known[] = {
        {"00000000-0000-0000-0000-000000000000", "0000000000000000000000"},
        {"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", "3$$$$$$$$$$$$$$$$$$$$$"},
        {"AEB8D3F1-CF79-5719-9DE5-258A6324E1B3", "2kkDFnptbN6Ptb9OfZ9E6p"},
        {"01234567-89AB-CDEF-0123-456789ABCDEF", "018qLdYQlDxm4ZHMU9gytl"},
    };
    for (const auto& [guid, text] : known) {
        EXPECT_EQ(HostModel::IfcGlobalIdText(APIGuidFromString(guid)), text);
        // Cleared for each pair, so a reader that writes nothing cannot pass with the previous
        // result.
        API_Guid read{};
        EXPECT_TRUE(HostModel::IfcGlobalIdFromText(text, read)) << text;
        EXPECT_EQ(GuidText(read), guid);
    }
    // Texts that are too short or too long, a first digit of 4, which would need a 129th bit, a
    // character outside the alphabet, and the hyphenated form, which is not accepted as a
    // GlobalId.
    for (const char* wrong : {"", "000000000000000000000", "00000000000000000000000", "4000000000000000000000", "000000000000000000000-",
                              "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"}) {
        API_Guid read{};
        EXPECT_FALSE(HostModel::IfcGlobalIdFromText(wrong, read)) << wrong;
    }
    API_Guid read{};
    // The length is right, so only the check of the digits can refuse it. A search of the alphabet
    // with strchr would find its terminating NUL and take it for a digit.
    std::string withNul(22, '0');
    withNul[11] = '\0';
    EXPECT_FALSE(HostModel::IfcGlobalIdFromText(withNul, read)) << "a NUL is no digit";
}

TEST(IfcProjectFileTest, IdentitiesAndValuesOfEveryKindReadBackExactly)
{
    Json document = HostModel::ProjectToJson(HostModel::SampleProject());
    const std::string wall = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3";
    // There is no fixture and no map of names here, so the elements are given by their guids. The
    // entry is appended last, which the cases below rely on when they use back().
    document["ifc"]["elementProperties"].push_back({{"element", "BE237B44-4550-5A24-9566-F26B946B679E"}, {"properties", DoorProperties()}});
    document["ifc"]["elementIdentities"] = {{{"element", wall}, {"externalId", kExternalId}, {"typeObjectIfcType", ""}}};
    HostModel::Project project;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(document, project, error)) << error;
    // Only the IFC part is compared, and the order of its members counts as well.
    EXPECT_EQ(HostModel::ProjectToJson(project)["ifc"], document["ifc"]);

    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        std::string message;
    };
    // The door's entry is the last of the project's.
    const std::string door = "IFC properties entry " + std::to_string(document["ifc"]["elementProperties"].size());
    // Messages count from 1 where the JSON counts from 0: properties[1] is "property 2" and
    // values[0] is "value 1". The last case shows that the project file takes identifiers as GUID
    // texts and refuses the 22-character form.
    const Case cases[] = {
        {"seventeen values",
         [](Json& ifc) { ifc["elementProperties"].back()["properties"][1]["values"] = Json(std::vector<Json>(17, Value("IfcInteger", "integer", 1))); },
         door + ", property 2 has more than 16 values."},
        {"a list value without its value",
         [](Json& ifc) { ifc["elementProperties"].back()["properties"][1]["values"][0].erase("value"); },
         door + ", property 2 has value 1, which needs \"valueType\" and \"value\"."},
        {"a bound of the wrong primitive",
         [](Json& ifc) { ifc["elementProperties"].back()["properties"][2]["values"]["setPoint"]["value"] = "three"; },
         door + ", property 3 has a \"setPoint\", which does not hold a integer value."},
        {"an identity repeating an element",
         [&](Json& ifc) { ifc["elementIdentities"].push_back({{"element", wall}}); },
         "IFC identity 2 repeats the element of another."},
        {"an identity with an unreadable identifier",
         [&](Json& ifc) { ifc["elementIdentities"][0]["globalId"] = "2kkDFnptbN6Ptb9OfZ9E6p"; },
         "IFC identity 1 needs an \"element\" identifier, may have the identifiers \"globalId\" and \"externalId\" and the texts "
         "\"ifcType\" and \"typeObjectIfcType\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy, so that exactly one mistake is in the document and the
        // message can only be about that one.
        Json changed = document;
        c.change(changed["ifc"]);
        HostModel::Project reread;
        EXPECT_FALSE(HostModel::ProjectFromJson(changed, reread, error));
        // The error text is shared by all cases; a refusal that left it unwritten would show the
        // message of the case before and fail here.
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
}  // namespace HostTests
