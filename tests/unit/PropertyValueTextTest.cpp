// The host's display texts of property values and its parse of texts, with the signs the add-on
// lends: what the host writes reads back as the same value for every value type, the other
// notations a user writes read as they mean, and what cannot be read is refused untouched.

#include "AddOnWithHost.hpp"

#include "HostOperations.hpp"
#include "Vexal/Properties/PropertyConversionUtils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// PropertyOf lists both keys in each definition. They are spelled in upper-case hex because the
// guid case of the round trip compares the host's text with this literal character by character.
constexpr const char* kStair = "7C000000-0000-4000-8000-000000000011";
constexpr const char* kApartment = "7C000000-0000-4000-8000-000000000012";

// Every member starts zero or empty and only the type tag is set. The helpers below fill the one
// member that the tag selects, and SameVariant reads that member alone.
API_Variant Variant(API_VariantType type)
{
    API_Variant variant{};
    variant.type = type;
    return variant;
}
API_Variant Integer(Int32 value)
{
    API_Variant variant = Variant(API_PropertyIntegerValueType);
    variant.intValue = value;
    return variant;
}
API_Variant Real(double value)
{
    API_Variant variant = Variant(API_PropertyRealValueType);
    variant.doubleValue = value;
    return variant;
}
API_Variant Boolean(bool value)
{
    API_Variant variant = Variant(API_PropertyBooleanValueType);
    variant.boolValue = value;
    return variant;
}
API_Variant Text(const char* value)
{
    API_Variant variant = Variant(API_PropertyStringValueType);
    // Decoded as UTF-8 because some literals carry signs outside ASCII, such as the degree sign
    // after "24".
    variant.uniStringValue = GS::UniString(value, CC_UTF8);
    return variant;
}
// A chosen value is stored as the guid of its entry, not as its display text. So the choice cases
// build their values with this, although kChoice and kChoices declare a string value type.
API_Variant Key(const char* guid)
{
    API_Variant variant = Variant(API_PropertyGuidValueType);
    variant.guidValue = APIGuidFromString(guid);
    return variant;
}

// The three definition fields that decide how a value is written and read; PropertyOf copies them
// into a definition. The measure may be left out, as integers, texts and the like have none of
// their own.
struct Type {
    API_PropertyCollectionType collection;
    API_VariantType value;
    API_PropertyMeasureType measure = API_PropertyDefaultMeasureType;
};

constexpr Type kInteger{API_PropertySingleCollectionType, API_PropertyIntegerValueType};
constexpr Type kNumber{API_PropertySingleCollectionType, API_PropertyRealValueType};
constexpr Type kLength{API_PropertySingleCollectionType, API_PropertyRealValueType, API_PropertyLengthMeasureType};
constexpr Type kArea{API_PropertySingleCollectionType, API_PropertyRealValueType, API_PropertyAreaMeasureType};
constexpr Type kVolume{API_PropertySingleCollectionType, API_PropertyRealValueType, API_PropertyVolumeMeasureType};
constexpr Type kAngle{API_PropertySingleCollectionType, API_PropertyRealValueType, API_PropertyAngleMeasureType};
constexpr Type kBoolean{API_PropertySingleCollectionType, API_PropertyBooleanValueType};
constexpr Type kString{API_PropertySingleCollectionType, API_PropertyStringValueType};
constexpr Type kGuid{API_PropertySingleCollectionType, API_PropertyGuidValueType};
constexpr Type kChoice{API_PropertySingleChoiceEnumerationCollectionType, API_PropertyStringValueType};
constexpr Type kChoices{API_PropertyMultipleChoiceEnumerationCollectionType, API_PropertyStringValueType};

// Works on its own copy, so the constant passed in stays single; the value and measure types carry
// over to the list's items.
Type ListOf(Type single)
{
    single.collection = API_PropertyListCollectionType;
    return single;
}

// A property of the type holding the values: one for a single value or choice, the list otherwise.
API_Property PropertyOf(Type type, const std::vector<API_Variant>& values)
{
    API_Property property{};
    API_PropertyDefinition& definition = property.definition;
    definition.definitionType = API_PropertyCustomDefinitionType;
    definition.collectionType = type.collection;
    definition.valueType = type.value;
    definition.measureType = type.measure;
    // Each definition gets both choices, whatever its type, so kChoice and kChoices need no set-up
    // of their own. These pairs are what links "Apartment" in a text to the key kApartment.
    for (const auto& [key, display] : {std::pair{kStair, "Stair"}, std::pair{kApartment, "Apartment"}}) {
        API_SingleEnumerationVariant& value = definition.possibleEnumValues.PushNew();
        value.keyVariant = Key(key);
        value.displayVariant = Text(display);
    }
    property.status = API_Property_HasValue;
    property.value.variantStatus = API_VariantStatusNormal;
    property.value.singleVariant = Variant(type.value);
    // The single branch takes the first value, so callers must pass at least one for such a type.
    // For a list or a multiple choice an empty vector is fine and leaves the list empty.
    const bool single = type.collection == API_PropertySingleCollectionType || type.collection == API_PropertySingleChoiceEnumerationCollectionType;
    if (single)
        property.value.singleVariant = values.front();
    else
        for (const API_Variant& value : values)
            property.value.listVariant.Push(value);
    return property;
}

// Types must agree first, then only the member for that type counts. Reals are compared with ==,
// so a text that drops a digit fails: 1/3 needs all of "0.3333333333333333" to come back equal.
// Two undefined variants are equal, having no content to compare.
bool SameVariant(const API_Variant& a, const API_Variant& b)
{
    if (a.type != b.type)
        return false;
    switch (a.type) {
        case API_PropertyIntegerValueType: return a.intValue == b.intValue;
        case API_PropertyRealValueType: return a.doubleValue == b.doubleValue;
        case API_PropertyStringValueType: return a.uniStringValue == b.uniStringValue;
        case API_PropertyBooleanValueType: return a.boolValue == b.boolValue;
        case API_PropertyGuidValueType: return a.guidValue == b.guidValue;
        case API_PropertyUndefinedValueType: return true;
    }
    return false;
}

// The value the parse gave, in the member the definition's collection type names.
std::vector<API_Variant> ValuesOf(const API_Property& property)
{
    const API_PropertyCollectionType collection = property.definition.collectionType;
    // Must stay in step with the same test in PropertyOf. A single type gives exactly one item, so
    // the callers' size checks hold for single choices too.
    if (collection == API_PropertySingleCollectionType || collection == API_PropertySingleChoiceEnumerationCollectionType)
        return {property.value.singleVariant};
    std::vector<API_Variant> values;
    for (const API_Variant& value : property.value.listVariant)
        values.push_back(value);
    return values;
}

// Calls the host's formatter and parser directly, without the add-on's FormatPropertyValue in
// between, so the texts seen here are the host's own.
class PropertyValueTextTest : public AddOnWithHostTest {
protected:
    std::string Format(const API_Property& property)
    {
        GS::UniString text;
        // A failure here does not stop the test; the text is returned as it is and the caller's
        // comparison still runs.
        EXPECT_EQ(HostPropertyValueToString(&property, &text), NoError);
        return text.ToUtf8();
    }

    // The parse of the text into an empty value of the property's type.
    GSErrCode Parse(const std::string& text, API_Property& property)
    {
        const GS::UniString given(text.c_str(), CC_UTF8);
        // The error code goes back unchecked, because some tests expect success and others
        // APIERR_BADPARS.
        return HostPropertyValueFromString(&given, &utils, &property);
    }

    // The signs lent to the host. One object serves all parses of a test, so it outlives each call
    // that is given its address.
    PropertyConversionUtils utils;
};

TEST_F(PropertyValueTextTest, WhatTheHostWritesReadsBackAsTheSameValue)
{
    const double pi = std::numbers::pi;
    struct Case {
        Type type;
        std::vector<API_Variant> values;
        // Null where the exact text is not pinned and just the round trip counts.
        const char* text;  // the display text
    };
    // A single string keeps its semicolon ("Brick; facade"), while in a list "; " parts the items.
    // 2147483647 is the largest Int32. The angle just under a full turn and the negative one must
    // come back as they are, not rounded to 360 degrees or moved into the range from zero.
    const Case cases[] = {
        {kInteger, {Integer(-5)}, "-5"},
        {kInteger, {Integer(2147483647)}, "2147483647"},
        {kNumber, {Real(0.28)}, "0.28"},
        {kNumber, {Real(-3)}, "-3"},
        {kNumber, {Real(1e21)}, "1e+21"},
        {kNumber, {Real(1.0 / 3.0)}, "0.3333333333333333"},
        {kLength, {Real(2.5)}, "2.5 m"},
        {kArea, {Real(12.75)}, "12.75 m\u00B2"},
        {kVolume, {Real(0.001)}, "0.001 m\u00B3"},
        {kAngle, {Real(pi / 2)}, "90\u00B0"},
        {kAngle, {Real(pi / 8)}, "22.5\u00B0"},
        {kAngle, {Real(1.0)}, nullptr},
        {kAngle, {Real(2 * pi - 1e-9)}, nullptr},
        {kAngle, {Real(-0.25)}, nullptr},
        {kBoolean, {Boolean(true)}, "True"},
        {kBoolean, {Boolean(false)}, "False"},
        {kString, {Text("Brick; facade, 24\u00B0")}, "Brick; facade, 24\u00B0"},
        {kString, {Text("")}, ""},
        {kGuid, {Key(kStair)}, kStair},
        {kChoice, {Key(kApartment)}, "Apartment"},
        {ListOf(kInteger), {Integer(3), Integer(-4), Integer(0)}, "3; -4; 0"},
        {ListOf(kNumber), {Real(1.5), Real(2)}, "1.5; 2"},
        {ListOf(kLength), {Real(0.3), Real(12)}, "0.3 m; 12 m"},
        {ListOf(kArea), {Real(7)}, "7 m\u00B2"},
        {ListOf(kVolume), {Real(2), Real(3)}, "2 m\u00B3; 3 m\u00B3"},
        {ListOf(kAngle), {Real(pi), Real(pi / 4)}, "180\u00B0; 45\u00B0"},
        {ListOf(kBoolean), {Boolean(true), Boolean(false)}, "True; False"},
        {ListOf(kString), {Text("North"), Text("South west")}, "North; South west"},
        {ListOf(kGuid), {Key(kStair), Key(kApartment)}, nullptr},
        {ListOf(kString), {}, ""},
        {kChoices, {Key(kStair), Key(kApartment)}, "Stair; Apartment"},
        {kChoices, {}, ""},
    };
    for (const Case& c : cases) {
        const API_Property written = PropertyOf(c.type, c.values);
        const std::string text = Format(written);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text);
        }
        // The text does not say its type, so the parse needs the same definition as the written
        // property. An empty case gets one placeholder item, which the next line throws away with
        // the rest of the value.
        API_Property read = PropertyOf(c.type, c.values.empty() ? std::vector<API_Variant>{Variant(c.type.value)} : c.values);
        read.value = API_PropertyValue{};
        // Set so that the check after the parse can see it cleared: a value that was read from a
        // text is no longer the default.
        read.isDefault = true;
        ASSERT_EQ(Parse(text, read), NoError) << text;
        EXPECT_EQ(read.value.variantStatus, API_VariantStatusNormal) << text;
        EXPECT_FALSE(read.isDefault) << text;
        const std::vector<API_Variant> values = ValuesOf(read);
        // Fatal, since the loop below indexes both vectors by this size.
        ASSERT_EQ(values.size(), c.values.size()) << text;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(SameVariant(values[i], c.values[i])) << text << ", item " << i;
    }
}

// Degrees are coarser than radians for some angles: every angle still reads back exactly, nearly
// all of them from a text in degrees.
TEST_F(PropertyValueTextTest, EveryAngleReadsBackExactly)
{
    int inRadians = 0;
    // Runs from -7 to about 7.003 radians, a little more than a full turn (6.283) each way, in a
    // step that is not round in degrees.
    for (int i = 0; i < 4000; ++i) {
        const double angle = -7.0 + i * 0.0035017;
        const std::string text = Format(PropertyOf(kAngle, {Real(angle)}));
        // A text in radians ends with the lent radian sign "R"; one in degrees does not.
        inRadians += text.ends_with("R") ? 1 : 0;
        API_Property read = PropertyOf(kAngle, {Real(0)});
        ASSERT_EQ(Parse(text, read), NoError) << text;
        // Exact equality of doubles, with no tolerance: a difference in the last bit fails and
        // ends the test at the first such angle.
        ASSERT_EQ(read.value.singleVariant.doubleValue, angle) << text;
    }
    // All but a few are written in degrees.
    EXPECT_LT(inRadians, 8) << "written in radians";
}

TEST_F(PropertyValueTextTest, StatusesHaveTextsOfTheirOwnAndAPropertyWithoutAValueHasNone)
{
    // The stored 1 m stays in place while the statuses change, so the texts show that the status
    // wins over the value.
    API_Property property = PropertyOf(kLength, {Real(1)});
    property.value.variantStatus = API_VariantStatusUserUndefined;
    // The host writes the bare word; the add-on's FormatPropertyValue writes "<Undefined>" for the
    // same status and does not ask the host.
    EXPECT_EQ(Format(property), "Undefined");
    property.value.variantStatus = API_VariantStatusNull;
    EXPECT_EQ(Format(property), "");
    GS::UniString text;
    // The variant status is still Null, which has just given an empty text with success. The
    // refusal therefore comes from the property's own status, and it is an error, not an empty
    // text.
    for (const API_PropertyStatus status : {API_Property_NotAvailable, API_Property_NotEvaluated}) {
        property.status = status;
        EXPECT_EQ(HostPropertyValueToString(&property, &text), APIERR_BADPARS);
    }
    // Here the status does say there is a value, but a definition of undefined type gives no way
    // to write it.
    API_Property undefinedType = PropertyOf({API_PropertyUndefinedCollectionType, API_PropertyUndefinedValueType}, {Variant(API_PropertyUndefinedValueType)});
    EXPECT_EQ(HostPropertyValueToString(&undefinedType, &text), APIERR_BADPARS);
}

// The notations a user writes besides the display forms, with the add-on's signs.
TEST_F(PropertyValueTextTest, ReadsWhatUsersWriteWithTheLentSigns)
{
    const double degree = std::numbers::pi / 180.0;
    struct Case {
        Type type;
        const char* text;
        std::vector<API_Variant> values;
    };
    // Degrees, minutes and seconds add up: 30 + 15/60 + 36/3600 = 30.26, and a leading minus
    // covers the whole, so -10°30' is -10.5. 100 gradians are 90 degrees. Bearings become angles
    // counted counter-clockwise from east: N 30° E is 90 - 30 = 60, N 30° w is 90 + 30 = 120, S
    // 45° w is 270 - 45 = 225 and S 10°30' E is 270 + 10.5 = 280.5. A number without a unit is
    // read in metres or degrees.
    const Case cases[] = {
        {kInteger, "1 234 567", {Integer(1234567)}},
        {kInteger, " +7 ", {Integer(7)}},
        {kNumber, "-1 000.25", {Real(-1000.25)}},
        {kNumber, "2.5e3", {Real(2500)}},
        {kLength, "2.5m", {Real(2.5)}},
        {kLength, "4", {Real(4)}},
        {kArea, "12 m2", {Real(12)}},
        {kVolume, "3 m3", {Real(3)}},
        {kAngle, "30", {Real(30 * degree)}},
        {kAngle, "30.5\u00B0", {Real(30.5 * degree)}},
        {kAngle, "30\u00B015'36\"", {Real(30.26 * degree)}},
        {kAngle, "-10\u00B030'", {Real(-10.5 * degree)}},
        {kAngle, "100G", {Real(std::numbers::pi / 2)}},
        {kAngle, "1.5R", {Real(1.5)}},
        {kAngle, "N 30\u00B0 E", {Real(60 * degree)}},
        {kAngle, "N 30\u00B0 w", {Real(120 * degree)}},
        {kAngle, "S 45\u00B0 w", {Real(225 * degree)}},
        {kAngle, "S 10\u00B030' E", {Real(280.5 * degree)}},
        {kBoolean, "tRUE", {Boolean(true)}},
        {kGuid, "7c000000-0000-4000-8000-000000000011", {Key(kStair)}},
        {kChoice, " Stair ", {Key(kStair)}},
        {ListOf(kInteger), "1;2 ; 3", {Integer(1), Integer(2), Integer(3)}},
        {ListOf(kString), "  ", {}},
        {kChoices, "Apartment;Stair", {Key(kApartment), Key(kStair)}},
    };
    for (const Case& c : cases) {
        // The placeholder gives single types the value PropertyOf needs. In a list it must be gone
        // after the parse, as the blank list expects no items.
        API_Property read = PropertyOf(c.type, {Variant(c.type.value)});
        ASSERT_EQ(Parse(c.text, read), NoError) << c.text;
        const std::vector<API_Variant> values = ValuesOf(read);
        ASSERT_EQ(values.size(), c.values.size()) << c.text;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Converting degrees to radians here and in the host may round differently in the last
            // bits, so reals get a small tolerance; the other types must match exactly.
            if (c.values[i].type == API_PropertyRealValueType)
                EXPECT_NEAR(values[i].doubleValue, c.values[i].doubleValue, 1e-12) << c.text;
            else
                EXPECT_TRUE(SameVariant(values[i], c.values[i])) << c.text;
        }
    }
}

TEST_F(PropertyValueTextTest, RefusesWhatItCannotReadAndLeavesThePropertyAsItWas)
{
    // 2147483648 is one more than an Int32 holds and 1e999 is beyond a double. Booleans ignore
    // case but choice names do not, so "stair" is refused though "Stair" is an entry. One bad item
    // refuses a whole list, as in "1; two". An empty text is no integer, while a list of strings
    // reads a blank one as having no items.
    const std::pair<Type, const char*> cases[] = {
        {kInteger, "1.5"},
        {kInteger, "2147483648"},
        {kInteger, "12abc"},
        {kInteger, ""},
        {kInteger, "1  234"},  // one separator between digit groups
        {kNumber, "1,5"},
        {kNumber, "nan"},
        {kNumber, "1e999"},
        {kLength, "2.5 ft"},
        {kAngle, "N 30\u00B0 W"},  // the west sign lent is "w"
        {kAngle, "N 95\u00B0 E"},
        {kAngle, "30\u00B0-15'"},
        {kAngle, "30\u00B0 north"},
        {kBoolean, "yes"},
        {kGuid, "not a guid"},
        {kChoice, "Plant Room"},
        {kChoice, "stair"},
        {ListOf(kInteger), "1; two"},
        {kChoices, "Stair; Roof"},
    };
    for (const auto& [type, text] : cases) {
        API_Property property = PropertyOf(type, {Variant(type.value)});
        // A successful parse sets the status to Normal and clears isDefault, as the round trip
        // shows. Starting from the opposite marks exposes a parse that changes them before it
        // fails.
        property.value.variantStatus = API_VariantStatusUserUndefined;
        property.isDefault = true;
        EXPECT_EQ(Parse(text, property), APIERR_BADPARS) << text;
        EXPECT_EQ(property.value.variantStatus, API_VariantStatusUserUndefined) << text;
        EXPECT_TRUE(property.isDefault) << text;
    }
}

}  // namespace
