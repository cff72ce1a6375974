// The project file's properties: what owners hold reads back exactly, values of owners the project
// does not have are not written back, and a file that gets a group, definition or value wrong is
// refused with the reason.

#include "HostTestSupport.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace HostTests {
namespace {

// Checks how property groups, definitions and values pass through the project file's JSON. The
// first test gives one wall a value of several kinds, adds an owner the project does not have,
// reads and writes the file, and compares the written properties with the ones put in. The second
// spoils the sample's JSON in one place per case and expects the reader's exact reason. Both find
// definitions by name with `DefinitionNamed`, so the tests need not carry their identifiers.
constexpr const char* kWall = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3";
// Stands for whatever the project lacks: an element here, a group or a definition in the refusal
// cases.
constexpr const char* kNoElement = "11111111-2222-3333-4444-555555555555";

// Returns a reference into the given document, so it is valid only as long as the list of
// definitions is not changed.
Json& DefinitionNamed(Json& project, const char* name)
{
    for (Json& definition : project["properties"]["definitions"])
        if (definition["name"] == name)
            return definition;
    // A name the sample lacks ends the test with that name instead of giving back a reference to
    // nothing.
    throw std::runtime_error(name);
}

TEST(PropertyProjectFileTest, ValuesOfEveryKindReadBackAndThoseOfNoOwnerAreNotWrittenBack)
{
    Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    // The lambda returns a copy of the identifier, not a reference into the sample that is being
    // edited.
    const auto guidOf = [&](const char* name) { return DefinitionNamed(sample, name)["guid"]; };
    // Appended as the last owner, which is what lets the expected result drop it again by
    // position. It must also come before the search below, as growing the list can move its
    // entries and leave `found` dangling.
    sample["properties"]["elements"].push_back({{"element", kNoElement}, {"values", {{{"definition", guidOf("Height")}, {"value", 1.0}}}}});
    Json* found = nullptr;
    for (Json& owner : sample["properties"]["elements"])
        if (owner["element"] == kWall)
            found = &owner;
    ASSERT_NE(found, nullptr);
    Json& wall = *found;
    // The values sit at the edges of their kinds: a letter outside ASCII, the smallest 32-bit
    // integer, an empty text within a list, and 0.1, which has no exact binary form. The integer
    // is written as a subtraction because 2147483648 does not fit an `int` before the minus sign
    // is applied. The two entries with a status carry no value.
    wall["values"] = Json::array({
        {{"definition", guidOf("Element ID")}, {"value", "W-0-S \u00e9"}},
        {{"definition", guidOf("Element GUID")}, {"value", kWall}},
        {{"definition", guidOf("Renovation Status")}, {"value", "7C000000-0000-4000-8000-000000000003"}},
        {{"definition", guidOf("Number of Openings")}, {"value", -2147483647 - 1}},
        {{"definition", guidOf("Has Openings")}, {"status", "userUndefined"}},
        {{"definition", guidOf("Connected Zone Names")}, {"value", {"Z-0.01", ""}}},
        {{"definition", guidOf("Slope Angle")}, {"value", 0.1}},
        {{"definition", guidOf("Library Part Parameter")}, {"status", "null"}},
    });
    HostModel::Project project;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(sample, project, error)) << error;
    const Json written = HostModel::ProjectToJson(project);

    Json expected = sample["properties"];
    // Takes out the owner appended above, the one entry that must not be written back.
    expected["elements"].erase(expected["elements"].size() - 1);
    // Values are written in the order of their definitions' identifiers.
    for (Json& owner : expected["elements"])
        std::sort(owner["values"].begin(), owner["values"].end(), [](const Json& a, const Json& b) { return a["definition"] < b["definition"]; });
    EXPECT_EQ(written["properties"], expected);
}

TEST(PropertyProjectFileTest, MalformedPropertiesAreRefusedWithTheReason)
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    };
    // Changes go by position, so the cases on `definitions[0]` depend on which definition the
    // sample lists first. Positions in the messages count from 1.
    const Case cases[] = {
        {"not an object", [](Json& p) { p["properties"] = Json::array(); }, "The project's \"properties\" is not an object."},
        {"groups that are no list", [](Json& p) { p["properties"]["groups"] = 1; }, "The properties' \"groups\" is not a list."},
        {"a group of an unknown kind", [](Json& p) { p["properties"]["groups"][1]["kind"] = "Dynamic"; },
         "Property group 2 is not a group with a \"guid\" of its own, a \"kind\" (\"BuiltIn\" or \"Custom\") and a \"name\"."},
        {"a group twice", [](Json& p) { p["properties"]["groups"][1]["guid"] = p["properties"]["groups"][0]["guid"]; },
         "Property group 2 is not a group with a \"guid\" of its own, a \"kind\" (\"BuiltIn\" or \"Custom\") and a \"name\"."},
        {"an unknown collection word", [](Json& p) { p["properties"]["definitions"][0]["collectionType"] = "Set"; },
         "Property definition 1 is not a definition with a \"guid\", \"group\", \"kind\", \"name\", \"collectionType\", \"valueType\" "
         "and \"measureType\"."},
        {"a group the project lacks", [](Json& p) { p["properties"]["definitions"][0]["group"] = kNoElement; },
         "Property definition 1 needs an identifier of its own and a group of the project."},
        {"no expressions for a computed default", [](Json& p) { p["properties"]["definitions"][0]["expressions"] = Json::array(); },
         "Property definition 1 has a member of the wrong kind."},
        {"a default of another type", [](Json& p) { p["properties"]["definitions"][0]["defaultValue"] = {{"value", 3}}; },
         "Property definition 1 has a default value that does not fit its definition."},
        {"an unknown status", [](Json& p) { p["properties"]["definitions"][0]["defaultValue"] = {{"status", "odd"}}; },
         "Property definition 1 has a default value that has an unknown \"status\"."},
        {"a value beside a status without one",
         [](Json& p) { p["properties"]["definitions"][0]["defaultValue"] = {{"status", "userUndefined"}, {"value", ""}}; },
         "Property definition 1 has a default value that has a \"value\" beside a status that holds none."},
        {"an owner's value of no definition", [](Json& p) { p["properties"]["elements"][0]["values"][0]["definition"] = kNoElement; },
         "The properties' \"elements\" has an entry 1 that has a value of no definition of the project."},
        {"an integer beyond 32 bits",
         [](Json& p) {
             // One more than the largest 32-bit integer, 2147483647. The definition is looked up
             // in the case's own copy of the document.
             p["properties"]["elements"][0]["values"] = {{{"definition", DefinitionNamed(p, "Number of Openings")["guid"]}, {"value", 2147483648}}};
         },
         "The properties' \"elements\" has an entry 1 that has a value that does not fit its definition."},
        {"an owner twice", [](Json& p) { p["properties"]["attributes"].push_back(p["properties"]["attributes"][0]); },
         "The properties' \"attributes\" has an entry 2 that is not {\"attribute\", \"values\"} of an owner of its own."},
    };
    for (const Case& c : cases) {
        // Two group cases expect the same message, so the trace is needed to tell which of them
        // failed.
        SCOPED_TRACE(c.what);
        Json document = sample;
        c.change(document);
        EXPECT_EQ(ProjectFileRefusal(document), c.message);
    }
}

}  // namespace
}  // namespace HostTests
