// IFC property values as the IFC commands write them: the object-style accessor's typed values
// (every build from Archicad 28 on) and the classic host record (the Archicad 27 build).

#include "Vexal/Ifc/IfcValueText.hpp"

#include "GSRoot/ValueToString.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using IFCAPI::IfcLogical;
using IFCAPI::Value;

std::string Text(const GS::UniString& text)
{
    return text.ToUtf8();
}

// The text goes in even when it is empty, so Label("") is a value that holds an empty text while
// Value() holds nothing; the rows below expect the same empty result from both.
Value Label(const char* text)
{
    return Value(Value::Any(GS::UniString(text)));
}
Value Integer(Int64 number)
{
    // in_place_type names the held type outright, so the number is kept as Int64 and no converting
    // constructor gets to choose between the integer, the real and the truth value.
    return Value(Value::Any(std::in_place_type<Int64>, number));
}
Value Real(double number)
{
    return Value(Value::Any(std::in_place_type<double>, number));
}
Value Boolean(bool value)
{
    return Value(Value::Any(std::in_place_type<bool>, value));
}
// Takes a raw number and not a named constant, so that a row can also ask for one beyond the three
// known values; Logical(3) has to give an empty text.
Value Logical(Int32 number)
{
    return Value(Value::Any(static_cast<IfcLogical>(number)));
}

// The set name and property name are fixed because the rows compare the value's text alone. typed
// is a copy of the row's content, so moving it on leaves the row untouched.
IFCAPI::Property PropertyOf(IFCAPI::Property::Typed typed)
{
    return IFCAPI::Property(GS::UniString("Pset"), GS::UniString("Name"), std::move(typed));
}

// Every rule by which a property's value becomes one text, one case a row: the primitives of one
// value, lists and enumerations joined with "; " (no separator while nothing is written yet, so
// leading empty items leave no trace and a later empty item leaves two separators in a row),
// bounds with their set point, and tables row by row.
TEST(IfcValueTextTest, EveryValueBecomesOneText)
{
    using namespace IFCAPI;
    // what appears only in the failure message; text is the exact UTF-8 result, with separators
    // and trailing blanks.
    struct Case {
        const char* what;
        Property::Typed typed;
        const char* text;
    };
    const auto single = [](Value value) { return PropertySingleValue(std::move(value)); };
    // Builds the items of a list, an enumeration or a table column; an empty text stays an item of
    // its own, which the separator rows depend on.
    const auto labels = [](std::initializer_list<const char*> texts) {
        std::vector<Value> values;
        for (const char* text : texts)
            values.push_back(Label(text));
        return values;
    };
    // The separator depends on what is already written, not on the item's place. With a, empty, c
    // the text grows from "a" to "a; " to "a; ; c"; with two empty items first, nothing is written
    // until c and the result is "c; d". A set point follows the same way: after the bounds it
    // gives "1 ... 5; 3", alone it is "20.5". One bound is enough to bring the " ... ", and a
    // table with two defining values but one defined value gives no text at all, not its one
    // matching row.
    const Case cases[] = {
        {"true", single(Boolean(true)), "True"},
        {"false", single(Boolean(false)), "False"},
        {"logical 0", single(Logical(0)), "True"},
        {"logical 1", single(Logical(1)), "Unknown"},
        {"logical 2", single(Logical(2)), "False"},
        {"logical of another number", single(Logical(3)), ""},
        {"integer", single(Integer(-42)), "-42"},
        {"largest integer", single(Integer(std::numeric_limits<Int64>::max())), "9223372036854775807"},
        {"real", single(Real(0.28)), "0.28"},
        {"whole real", single(Real(3.0)), "3"},
        {"large real", single(Real(1e21)), "1e+21"},
        {"text holding the separator", single(Label("a; b")), "a; b"},
        {"empty text", single(Label("")), ""},
        {"no content", single(Value()), ""},
        {"list of three texts", PropertyListValue(labels({"x", "y", "z"})), "x; y; z"},
        {"list of numbers", PropertyListValue({Integer(1), Integer(2), Integer(3)}), "1; 2; 3"},
        {"list with an empty first item", PropertyListValue(labels({"", "y"})), "y"},
        {"list with two empty first items", PropertyListValue(labels({"", "", "c", "d"})), "c; d"},
        {"list with an empty middle item", PropertyListValue(labels({"a", "", "c"})), "a; ; c"},
        {"list with an empty last item", PropertyListValue(labels({"a", ""})), "a; "},
        {"list of values without content", PropertyListValue({Value(), Label("b"), Value()}), "b; "},
        {"empty list", PropertyListValue({}), ""},
        {"enumerated", PropertyEnumeratedValue({Label("North"), Logical(1)}), "North; Unknown"},
        {"enumerated with an empty first item", PropertyEnumeratedValue(labels({"", "Swing"})), "Swing"},
        {"bounds", PropertyBoundedValue(Integer(1), Integer(5), Value()), "1 ... 5"},
        {"bounds and set point", PropertyBoundedValue(Integer(1), Integer(5), Integer(3)), "1 ... 5; 3"},
        {"set point only", PropertyBoundedValue(Value(), Value(), Real(20.5)), "20.5"},
        {"upper bound only", PropertyBoundedValue(Value(), Integer(5), Value()), " ... 5"},
        {"lower bound only", PropertyBoundedValue(Integer(1), Value(), Value()), "1 ... "},
        {"upper bound and set point", PropertyBoundedValue(Value(), Real(26.0), Boolean(true)), " ... 26; True"},
        {"no bounds at all", PropertyBoundedValue(Value(), Value(), Value()), ""},
        {"table", PropertyTableValue(labels({"a", "b"}), {Integer(1), Integer(2)}), "a: 1; b: 2"},
        {"table with an empty defining value", PropertyTableValue(labels({"", "b"}), {Integer(1), Integer(2)}), ": 1; b: 2"},
        {"table with columns of different lengths", PropertyTableValue(labels({"a", "b"}), {Integer(1)}), ""},
        {"empty table", PropertyTableValue({}, {}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(IfcPropertyValueToString(PropertyOf(c.typed))), c.text) << c.what;
}

TEST(IfcValueTextTest, NumbersAreTheKitsAndATooSmallBufferIsRefused)
{
    // Four characters hold three digits and the closing zero, so 123 just fits and 1234, which
    // would need five, does not.
    GS::uchar_t buffer[4];
    // Non-zero bytes go in first, so a closing zero found after the digits must have been written
    // by the call itself.
    std::memset(buffer, 0x55, sizeof buffer);
    EXPECT_EQ(GS::valuetostr(Int64(123), buffer, 4), NoError);
    EXPECT_EQ(GS::UniString(buffer), GS::UniString("123"));
    EXPECT_NE(GS::valuetostr(Int64(1234), buffer, 4), NoError);
    // The buffer still held "123" from the call before, so a zero in front shows that a refused
    // call empties the text and does not leave the old one standing.
    EXPECT_EQ(buffer[0], 0) << "nothing half written";
    // With a size of 0 there is no room even for the closing zero, so the real number has to be
    // refused as well.
    EXPECT_NE(GS::valuetostr(0.5, buffer, 0), NoError);
    EXPECT_EQ(Text(DoubleToString(-0.125)), "-0.125");
    // The smallest Int64 has no positive counterpart in its type, so a conversion that simply
    // negated it first would overflow here.
    EXPECT_EQ(Text(IntegerToString(std::numeric_limits<Int64>::min())), "-9223372036854775808");
}

// ---- the classic record of the Archicad 27 build

void SetText(API_UniCharBuffer256& buffer, const char16_t* text)
{
    // Clearing comes first because the copy below brings no closing zero. buffer is a reference,
    // so sizeof gives the size of the whole buffer and not of a pointer.
    std::memset(buffer, 0, sizeof buffer);
    // length counts char16_t units, hence the multiplication: "North" copies 10 bytes. The text
    // has to be shorter than the buffer, so that at least one cleared unit stays behind as its
    // end.
    std::memcpy(buffer, text, std::char_traits<char16_t>::length(text) * sizeof(char16_t));
}

API_IFCPropertyValue RecordLabel(const char16_t* text)
{
    API_IFCPropertyValue value;
    // Clears the fields this builder does not set, absent among them, so that no leftover value
    // can mark the label as missing.
    ZeroFill(value);
    SetText(value.valueType, u"IfcLabel");
    value.primitiveType = API_IFCPropertyStringValue;
    SetText(value.stringValue, text);
    return value;
}

// Leaves valueType empty and the rows still expect the digits, so the text must not depend on the
// name of the IFC type being there.
API_IFCPropertyValue RecordInteger(Int64 number)
{
    API_IFCPropertyValue value;
    ZeroFill(value);
    value.primitiveType = API_IFCPropertyIntegerValue;
    value.intValue = number;
    return value;
}

API_IFCPropertyValue RecordLogical(Int32 number)
{
    API_IFCPropertyValue value;
    ZeroFill(value);
    value.primitiveType = API_IFCPropertyLogicalValue;
    value.logicalValue = number;
    return value;
}

API_IFCPropertyValue RecordAbsent()
{
    // The 9 is there to be noticed: if the absent flag were ignored, the expected empty text would
    // become "9".
    API_IFCPropertyValue value = RecordInteger(9);
    value.absent = true;
    return value;
}

// The record is large; tests keep one on the heap.
std::unique_ptr<API_IFCProperty> RecordOf(API_IFCPropertyKind kind)
{
    auto property = std::make_unique<API_IFCProperty>();
    // Has to come before kind is set, because it clears the whole record, kind and counts
    // included.
    ZeroFill(*property);
    property->kind = kind;
    return property;
}

TEST(IfcRecordValueTextTest, EveryKindOfTheClassicRecord)
{
    struct Case {
        const char* what;
        std::function<void(API_IFCProperty&)> fill;
        const char* text;
    };
    // The record's logicals run 0 Unknown, 1 False, 2 True, whereas the typed values above run 0
    // True, 1 Unknown, 2 False, so a raw number must not be carried from one form to the other.
    const Case cases[] = {
        {"logical 0", [](API_IFCProperty& p) { p.nominalValue = RecordLogical(0); }, "Unknown"},
        {"logical 1", [](API_IFCProperty& p) { p.nominalValue = RecordLogical(1); }, "False"},
        {"logical 2", [](API_IFCProperty& p) { p.nominalValue = RecordLogical(2); }, "True"},
        {"logical of another number", [](API_IFCProperty& p) { p.nominalValue = RecordLogical(5); }, ""},
        {"absent value", [](API_IFCProperty& p) { p.nominalValue = RecordAbsent(); }, ""},
        {"list of integers",
         [](API_IFCProperty& p) {
             p.kind = API_IFCPropertyListValueKind;
             p.valueCount = 3;
             p.values[0] = RecordInteger(1);
             p.values[1] = RecordInteger(2);
             p.values[2] = RecordInteger(3);
         },
         "1; 2; 3"},
        {"enumeration",
         [](API_IFCProperty& p) {
             p.kind = API_IFCPropertyEnumeratedValueKind;
             p.valueCount = 2;
             p.values[0] = RecordLabel(u"");
             p.values[1] = RecordLabel(u"North");
         },
         "North"},
        {"bounds, the set point not shown",
         [](API_IFCProperty& p) {
             p.kind = API_IFCPropertyBoundedValueKind;
             p.lowerBoundValue = RecordInteger(1);
             p.upperBoundValue = RecordInteger(5);
             // Set although it must not appear: the classic text ends with the upper bound, where
             // the typed value would add "; 3".
             p.setPointValue = RecordInteger(3);
         },
         "1 ... 5"},
        {"bounds both absent",
         [](API_IFCProperty& p) {
             p.kind = API_IFCPropertyBoundedValueKind;
             p.lowerBoundValue = RecordAbsent();
             p.upperBoundValue = RecordAbsent();
             // With both bounds absent the result is empty and not "3", so a set point does not
             // show on its own either.
             p.setPointValue = RecordInteger(3);
         },
         ""},
        {"table",
         [](API_IFCProperty& p) {
             p.kind = API_IFCPropertyTableValueKind;
             // Both columns need the same count, since row i pairs values[i] with
             // definedValues[i].
             p.valueCount = p.definedValueCount = 2;
             p.values[0] = RecordLabel(u"a");
             p.values[1] = RecordLabel(u"b");
             p.definedValues[0] = RecordInteger(1);
             p.definedValues[1] = RecordInteger(2);
         },
         "a: 1; b: 2"},
        {"table with columns of different lengths",
         [](API_IFCProperty& p) {
             p.kind = API_IFCPropertyTableValueKind;
             p.valueCount = 2;
             p.definedValueCount = 1;
         },
         ""},
        {"a kind the record does not name is read as a table",
         [](API_IFCProperty& p) {
             // The content is laid out as a table so that the fallback shows itself as "k: v"; a
             // reading as a list would give only "k".
             p.kind = static_cast<API_IFCPropertyKind>(9);
             p.valueCount = p.definedValueCount = 1;
             p.values[0] = RecordLabel(u"k");
             p.definedValues[0] = RecordLabel(u"v");
         },
         "k: v"},
        {"counts out of range read no further than the record",
         [](API_IFCProperty& p) {
             p.kind = API_IFCPropertyListValueKind;
             // Reading has to stop at API_IFCPropertyMaxValues however large the count is; the
             // expected text has 16 numbers, which is that limit.
             p.valueCount = 1000;
             for (Int32 i = 0; i < API_IFCPropertyMaxValues; ++i)
                 p.values[i] = RecordInteger(i % 2);
         },
         "0; 1; 0; 1; 0; 1; 0; 1; 0; 1; 0; 1; 0; 1; 0; 1"},
        {"a negative count is no value",
         [](API_IFCProperty& p) {
             p.kind = API_IFCPropertyListValueKind;
             p.valueCount = -1;
         },
         ""},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps the counts and values of one row out of the next. It
        // starts as a single value, so rows that only set nominalValue need not name a kind.
        const auto property = RecordOf(API_IFCPropertySingleValueKind);
        c.fill(*property);
        EXPECT_EQ(Text(IfcPropertyValueText(*property)), c.text) << c.what;
    }
}

// The accessor reads the same record into typed values: its logicals count the other way round,
// and what the record leaves out has no content.
TEST(IfcRecordValueTextTest, TheAccessorReadsTheRecordIntoTypedValues)
{
    auto property = RecordOf(API_IFCPropertyBoundedValueKind);
    SetText(property->propertySetName, u"Pset_SpaceThermalDesign");
    SetText(property->propertyName, u"CoolingDryBulb");
    property->lowerBoundValue = RecordAbsent();
    property->upperBoundValue = RecordInteger(26);
    // Logical 2 is True in the record; taken over as a bare number it would read as False in a
    // typed value, so the "True" expected below proves the translation.
    property->setPointValue = RecordLogical(2);
    const IFCAPI::Property read = IFCAPI::Property::FromRecord(*property);
    EXPECT_EQ(Text(read.GetPropertySetName()), "Pset_SpaceThermalDesign");
    EXPECT_EQ(Text(read.GetName()), "CoolingDryBulb");
    // The absent lower bound leaves nothing before the " ... ". This text and the classic one
    // below differ only in the set point.
    EXPECT_EQ(Text(IfcPropertyValueToString(read)), " ... 26; True");
    EXPECT_EQ(Text(IfcPropertyValueText(*property)), " ... 26");
}

}  // namespace
