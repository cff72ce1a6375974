// The whole-array values of GDL parameter changes: which lists make an array of which
// dimensions, item by item, for each kind of parameter.

#include "Vexal/Commands/ElementCommands.hpp"

#include "Records/LibraryParts.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// JSON literals are turned into object-state values, read as GDL arrays of a given parameter type,
// and compared by dimensions and items. ValueOf calls itself for the items of lists and the
// members of objects, so nesting is kept to any depth. ReadArray wraps the value in an entry under
// the name "value", hands it to ReadGdlArrayValue and answers nothing when that refuses. One table
// then lists values that must be read, the other values that must be refused.
GS::ObjectStateValue ValueOf(const Json& json)
{
    if (json.is_boolean())
        return GS::ObjectStateValue(json.get<bool>());
    // Asked before is_number, which is true of integers as well; the other way round, 1 would
    // arrive as a double and the integer rows would test something else.
    if (json.is_number_integer())
        return GS::ObjectStateValue(json.get<Int64>());
    if (json.is_number())
        return GS::ObjectStateValue(json.get<double>());
    if (json.is_string())
        return GS::ObjectStateValue(json.get<std::string>().c_str());
    if (json.is_array()) {
        std::vector<GS::ObjectStateValue> items;
        for (const Json& item : json)
            items.push_back(ValueOf(item));
        return GS::ObjectStateValue(std::move(items));
    }
    if (json.is_object()) {
        GS::ObjectState object;
        for (const auto& [name, member] : json.items())
            object.Add(name.c_str(), ValueOf(member));
        return GS::ObjectStateValue(object);
    }
    // What is left, such as a JSON null, becomes a default-made value.
    return GS::ObjectStateValue();
}

// The change's items in standard containers, which compare directly with the tables' vectors.
struct Read {
    Int32 dimension1;
    Int32 dimension2;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

std::optional<Read> ReadArray(Int32 typeId, const Json& value)
{
    GS::ObjectState entry;
    entry.Add("value", ValueOf(value));
    SetGDLParametersOfElementsCommand::ArrayParameterChange change;
    // After a refusal the change is not looked at, so nothing is asked of what it holds then.
    if (!ReadGdlArrayValue(entry, typeId, change))
        return std::nullopt;
    EXPECT_EQ(change.typeId, typeId);
    Read read{change.dimension1, change.dimension2, {}, {}};
    for (double number : change.numbers)
        read.numbers.push_back(number);
    for (const GS::UniString& text : change.texts)
        read.texts.push_back(text.ToUtf8());
    return read;
}

TEST(GdlArrayValueTest, ListsAndRowsGiveTheirDimensionsAndItemsRowByRow)
{
    struct Case {
        Int32 type;
        Json value;
        Int32 dimension1;
        Int32 dimension2;
        std::vector<double> numbers;
        std::vector<std::string> texts;
    };
    // A flat list of three is 3 by 1, while three rows of two are 3 by 2 with the items in the
    // order 1 to 6. Switch texts become 1 or 0, with "on" read like "On", and the title of 600
    // letters must come back uncut. Rows of two texts are spelled with Json::array because the
    // library would take a braced list of such pairs for an object.
    const std::vector<Case> cases = {
        {APIParT_Length, {1, 2.5, 3}, 3, 1, {1, 2.5, 3}, {}},
        {APIParT_RealNum, {{1, 2}, {3, 4}, {5, 6}}, 3, 2, {1, 2, 3, 4, 5, 6}, {}},
        {APIParT_Angle, Json::array({Json::array({7.5})}), 1, 1, {7.5}, {}},
        {APIParT_Integer, {{1, 2, 3}, {4, 5, 6}}, 2, 3, {1, 2, 3, 4, 5, 6}, {}},
        {APIParT_PenCol, {4, 5}, 2, 1, {4, 5}, {}},
        {APIParT_LightSw, {"On", "Off", "on"}, 3, 1, {1, 0, 1}, {}},
        {APIParT_Boolean, {{true, false}}, 1, 2, {1, 0}, {}},
        {APIParT_CString, Json::array({Json::array({"a", "b"}), Json::array({"c", "d"})}), 2, 2, {}, {"a", "b", "c", "d"}},
        {APIParT_Title, Json::array({std::string(600, 'x')}), 1, 1, {}, {std::string(600, 'x')}},
    };
    for (const Case& c : cases) {
        const std::optional<Read> read = ReadArray(c.type, c.value);
        // An assertion that ends the test, as the lines below read through the optional.
        ASSERT_TRUE(read.has_value()) << c.type << " " << c.value.dump();
        EXPECT_EQ(read->dimension1, c.dimension1) << c.value.dump();
        EXPECT_EQ(read->dimension2, c.dimension2) << c.value.dump();
        EXPECT_EQ(read->numbers, c.numbers) << c.value.dump();
        EXPECT_EQ(read->texts, c.texts) << c.value.dump();
    }
}

TEST(GdlArrayValueTest, WhatIsNoArrayIsRefused)
{
    struct Case {
        Int32 type;
        Json value;
        const char* why;
    };
    // The type decides as much as the shape does: 1 and 0 are numbers, yet no booleans. For the
    // dictionary, the separator and 99 the list itself is well formed, so the refusal must come
    // from the type.
    const std::vector<Case> cases = {
        {APIParT_Length, Json::array(), "an empty list"},
        {APIParT_Length, Json::array({Json::array()}), "a row of nothing"},
        {APIParT_Length, {{1, 2}, {3}}, "rows of different lengths"},
        {APIParT_Length, {1, {2, 3}}, "numbers beside rows"},
        {APIParT_Length, Json::array({Json::array({Json::array({1})})}), "three levels"},
        {APIParT_Length, {1, "2"}, "a text among numbers"},
        {APIParT_Length, Json::array({true}), "a boolean"},
        {APIParT_Length, Json::array({Json::object({{"x", 1}})}), "an object"},
        {APIParT_Integer, {1, 2.5}, "a real among integers"},
        {APIParT_Integer, {{1, 2}, {3}}, "integer rows of different lengths"},
        {APIParT_Integer, Json::array(), "no integers"},
        {APIParT_Boolean, {1, 0}, "numbers for booleans"},
        {APIParT_CString, {"a", 1}, "a number among texts"},
        {APIParT_LightSw, Json::array({1}), "a number for a switch"},
        {APIParT_Dictionary, Json::array({1}), "a dictionary"},
        {APIParT_Separator, Json::array({1}), "a separator"},
        {99, Json::array({1}), "an unknown type"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ReadArray(c.type, c.value).has_value()) << c.why;
}

}  // namespace
