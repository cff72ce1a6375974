// The words of the property commands, the signs the add-on lends the host's value parser, and the
// display text of element property values (what the add-on writes itself and what it leaves to
// the host).

#include "AddOnWithHost.hpp"

#include "Vexal/Properties/PropertyConversionUtils.hpp"
#include "Vexal/Properties/PropertyValueFormat.hpp"
#include "Vexal/Properties/PropertyValueTypes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Gives a std::string, so that comparing it with a char literal compares the characters and a
// failure prints them.
std::string Text(const GS::UniString& text)
{
    return text.ToUtf8();
}

TEST(PropertyWordTablesTest, EveryHostValueHasItsWordAndValuesOutsideHaveNone)
{
    struct Case {
        GS::UniString (*name)(Int32);
        std::vector<const char*> words;  // the words of 0, 1, 2, ...
    };
    // A word's place in its row is the host's number for it, so the order matters: "List" stands
    // third and must be the name of 2. A word put in the middle would shift those that follow.
    const Case cases[] = {
        {GetPropertyDefinitionTypeName, {"StaticBuiltIn", "DynamicBuiltIn", "Custom"}},
        {GetPropertyCollectionTypeName, {"Undefined", "Single", "List", "SingleChoiceEnumeration", "MultipleChoiceEnumeration"}},
        {GetPropertyValueTypeName, {"Undefined", "Integer", "Real", "String", "Boolean", "Guid"}},
        {GetPropertyMeasureTypeName, {"Undefined", "Default", "Length", "Area", "Volume", "Angle"}},
    };
    for (const Case& c : cases) {
        for (std::size_t value = 0; value < c.words.size(); ++value)
            EXPECT_EQ(Text(c.name(static_cast<Int32>(value))), c.words[value]) << c.words[0] << " table, value " << value;
        // The first value past the table (a measure type 6, a definition kind 3) and a negative one.
        EXPECT_EQ(Text(c.name(static_cast<Int32>(c.words.size()))), "") << c.words[0] << " table";
        // Outside the table the answer is an empty text, not "Unknown" as with the unit names of
        // the project commands.
        EXPECT_EQ(Text(c.name(-1)), "") << c.words[0] << " table";
    }
}

TEST(PropertyValueTypeTableTest, EachWordNamesItsCollectionValueAndMeasureTypes)
{
    // Short names for constants that recur, so that each row reads as word, collection, value and
    // measure.
    constexpr auto Single = API_PropertySingleCollectionType;
    constexpr auto List = API_PropertyListCollectionType;
    constexpr auto Real = API_PropertyRealValueType;
    constexpr auto Default = API_PropertyDefaultMeasureType;
    struct Case {
        const char* word;
        PropertyDataType type;
    };
    // Five words share Single and Real and differ only in the measure: number, length, area,
    // volume and angle. The two enum words carry a string value type although a chosen value is
    // stored as a guid key. There is a word for a single guid but none for a list of them.
    const Case cases[] = {
        {"number", {Single, Real, Default}},
        {"integer", {Single, API_PropertyIntegerValueType, Default}},
        {"string", {Single, API_PropertyStringValueType, Default}},
        {"boolean", {Single, API_PropertyBooleanValueType, Default}},
        {"guid", {Single, API_PropertyGuidValueType, Default}},
        {"length", {Single, Real, API_PropertyLengthMeasureType}},
        {"area", {Single, Real, API_PropertyAreaMeasureType}},
        {"volume", {Single, Real, API_PropertyVolumeMeasureType}},
        {"angle", {Single, Real, API_PropertyAngleMeasureType}},
        {"singleEnum", {API_PropertySingleChoiceEnumerationCollectionType, API_PropertyStringValueType, Default}},
        {"multiEnum", {API_PropertyMultipleChoiceEnumerationCollectionType, API_PropertyStringValueType, Default}},
        {"numberList", {List, Real, Default}},
        {"integerList", {List, API_PropertyIntegerValueType, Default}},
        {"stringList", {List, API_PropertyStringValueType, Default}},
        {"booleanList", {List, API_PropertyBooleanValueType, Default}},
        {"lengthList", {List, Real, API_PropertyLengthMeasureType}},
        {"areaList", {List, Real, API_PropertyAreaMeasureType}},
        {"volumeList", {List, Real, API_PropertyVolumeMeasureType}},
        {"angleList", {List, Real, API_PropertyAngleMeasureType}},
    };
    // Ties the table to the rows: a word added to it without a row here fails, which looking up
    // the known words alone would miss.
    EXPECT_EQ(PropertyValueTypeTable.Entries().GetSize(), std::size(cases));
    for (const Case& c : cases) {
        const std::optional<PropertyDataType> found = PropertyValueTypeTable.Find(GS::UniString(c.word));
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(found.has_value()) << c.word;
        EXPECT_EQ(found->collectionType, c.type.collectionType) << c.word;
        EXPECT_EQ(found->valueType, c.type.valueType) << c.word;
        EXPECT_EQ(found->measureType, c.type.measureType) << c.word;
    }
    // Words are compared exactly.
    for (const char* unknown : {"Number", "LENGTH", "singleenum", "number ", "", "Guid"})
        EXPECT_FALSE(PropertyValueTypeTable.Find(GS::UniString(unknown)).has_value()) << '"' << unknown << '"';
}

TEST(PropertyConversionUtilsTest, TheHostReadsTheSignsThroughTheInterface)
{
    const PropertyConversionUtils utils;
    // The signs are read through the interface type, as by a host that knows nothing of the
    // add-on's class.
    const API_PropertyConversionUtilsInterface* lent = &utils;
    struct Case {
        const char* slot;
        // A pointer to a member of the interface, so one loop can call each getter on the same
        // object.
        const GS::UniString& (API_PropertyConversionUtilsInterface::*sign)() const;
        std::u16string text;
    };
    // West is a small "w" while the other directions are capitals. The host's parser follows what
    // is lent: it reads "N 30° w" as 120 degrees and refuses "N 30° W". The degree sign and its
    // variant are the same character.
    const Case cases[] = {
        {"degree", &API_PropertyConversionUtilsInterface::GetDegreeSign, u"\u00B0"},
        {"degree variant", &API_PropertyConversionUtilsInterface::GetDegreeSignVariant, u"\u00B0"},
        {"minute", &API_PropertyConversionUtilsInterface::GetMinuteSign, u"'"},
        {"second", &API_PropertyConversionUtilsInterface::GetSecondSign, u"\""},
        {"gradian", &API_PropertyConversionUtilsInterface::GetGradianSign, u"G"},
        {"radian", &API_PropertyConversionUtilsInterface::GetRadianSign, u"R"},
        {"north", &API_PropertyConversionUtilsInterface::GetNorthSign, u"N"},
        {"south", &API_PropertyConversionUtilsInterface::GetSouthSign, u"S"},
        {"east", &API_PropertyConversionUtilsInterface::GetEastSign, u"E"},
        {"west", &API_PropertyConversionUtilsInterface::GetWestSign, u"w"},
    };
    for (const Case& c : cases)
        EXPECT_EQ((lent->*c.sign)().ToU16String(), c.text) << c.slot;
    // With this separator and the next, the host reads "-1 000.25" as -1000.25 and refuses "1,5".
    EXPECT_EQ(lent->GetDecimalSeparator(), u'.');
    EXPECT_EQ(lent->GetDigitGroupSeparator().ToU16String(), u" ");
    EXPECT_EQ(lent->GetOption1(), 0);
    EXPECT_EQ(lent->GetOption2(), 0);
    EXPECT_EQ(lent->GetOption3(), 0);
    EXPECT_EQ(lent->GetOption4(), 0);
    // The same answers for the object's whole life, the texts by reference.
    EXPECT_EQ(&lent->GetWestSign(), &lent->GetWestSign());
    // Compares addresses, not texts: both getters return one and the same string object.
    EXPECT_EQ(&lent->GetDegreeSign(), &lent->GetDegreeSignVariant());
}

// Builds a property that has a normal value of the given type, with its content zero or empty. The
// false boolean case relies on this and sets nothing more. For an enumeration the caller must add
// the possible values and replace the variant by a guid key.
API_Property PropertyOf(API_PropertyCollectionType collection, API_VariantType valueType,
                        API_PropertyMeasureType measure = API_PropertyDefaultMeasureType)
{
    API_Property property{};
    property.definition.definitionType = API_PropertyCustomDefinitionType;
    property.definition.collectionType = collection;
    property.definition.valueType = valueType;
    property.definition.measureType = measure;
    property.status = API_Property_HasValue;
    property.value.variantStatus = API_VariantStatusNormal;
    property.value.singleVariant.type = valueType;
    return property;
}

// One entry of an enumeration: the guid is what a property stores, the display text is what gets
// written for it. Callers that need the key alone pass an empty text and take keyVariant.
API_SingleEnumerationVariant EnumValue(const char* key, const char* display)
{
    API_SingleEnumerationVariant value{};
    value.keyVariant.type = API_PropertyGuidValueType;
    value.keyVariant.guidValue = APIGuidFromString(key);
    value.displayVariant.type = API_PropertyStringValueType;
    value.displayVariant.uniStringValue = GS::UniString(display);
    return value;
}

// kStair is also the expected text of the GUID case, so its upper-case spelling must match what
// the host writes.
constexpr const char* kStair = "7C000000-0000-4000-8000-000000000011";
constexpr const char* kPlant = "7C000000-0000-4000-8000-000000000013";

using PropertyValueFormatTest = AddOnWithHostTest;

// What the add-on writes itself never reaches the host; everything else is the host's text.
TEST_F(PropertyValueFormatTest, WritesUndefinedIntegersTextsBooleansAndChosenValuesItselfAndTheRestThroughTheHost)
{
    // Captured by reference in the case lambdas, so it must last until the loop below has run
    // them.
    const API_Guid stair = APIGuidFromString(kStair);
    struct Case {
        const char* what;
        // Assigns the whole property when the case runs, so the empty one passed in needs no
        // preparation.
        std::function<void(API_Property&)> make;
        const char* text;
        // Whether the host must have been asked, checked by counting its calls. The text alone
        // would not tell, as the host too writes "-5" and "True".
        bool byHost;
    };
    const auto single = [](API_VariantType type, API_PropertyMeasureType measure = API_PropertyDefaultMeasureType) {
        return PropertyOf(API_PropertySingleCollectionType, type, measure);
    };
    // The split goes by kind: a user-undefined value and single integers, booleans, texts and
    // known choices are written by the add-on, while defined reals, guids and lists go to the
    // host. So -5 alone needs no call, but the list "3; -4" needs one.
    const Case cases[] = {
        {"a user-undefined real", [&](API_Property& p) { p = single(API_PropertyRealValueType); p.value.variantStatus = API_VariantStatusUserUndefined; },
         "<Undefined>", false},
        {"a negative integer", [&](API_Property& p) { p = single(API_PropertyIntegerValueType); p.value.singleVariant.intValue = -5; }, "-5", false},
        {"a boolean", [&](API_Property& p) { p = single(API_PropertyBooleanValueType); p.value.singleVariant.boolValue = true; }, "True", false},
        {"a false boolean", [&](API_Property& p) { p = single(API_PropertyBooleanValueType); }, "False", false},
        {"a text", [&](API_Property& p) { p = single(API_PropertyStringValueType); p.value.singleVariant.uniStringValue = GS::UniString("REI 60"); },
         "REI 60", false},
        {"a chosen value",
         [&](API_Property& p) {
             p = PropertyOf(API_PropertySingleChoiceEnumerationCollectionType, API_PropertyStringValueType);
             // The chosen entry stands second, so a lookup that ignored the key and took the first
             // would give "Plant Room".
             p.definition.possibleEnumValues = {EnumValue(kPlant, "Plant Room"), EnumValue(kStair, "Stair")};
             p.value.singleVariant = EnumValue(kStair, "").keyVariant;
         },
         "Stair", false},
        {"a choice no value has",
         [&](API_Property& p) {
             p = PropertyOf(API_PropertySingleChoiceEnumerationCollectionType, API_PropertyStringValueType);
             // The stored key is not among the entries, so the add-on has no display text to write
             // and turns to the host, which answers success with an empty text.
             p.definition.possibleEnumValues = {EnumValue(kPlant, "Plant Room")};
             p.value.singleVariant = EnumValue(kStair, "").keyVariant;
         },
         "", true},
        {"a length", [&](API_Property& p) { p = single(API_PropertyRealValueType, API_PropertyLengthMeasureType); p.value.singleVariant.doubleValue = 2.5; },
         "2.5 m", true},
        {"a GUID", [&](API_Property& p) { p = single(API_PropertyGuidValueType); p.value.singleVariant.guidValue = stair; }, kStair, true},
        {"an integer list",
         [&](API_Property& p) {
             p = PropertyOf(API_PropertyListCollectionType, API_PropertyIntegerValueType);
             for (Int32 n : {3, -4}) {
                 // Appends an item and fills it in place. Each item carries a type of its own,
                 // which has to be set beside the one in the definition.
                 API_Variant& v = p.value.listVariant.PushNew();
                 v.type = API_PropertyIntegerValueType;
                 v.intValue = n;
             }
         },
         "3; -4", true},
    };
    for (const Case& c : cases) {
        API_Property property;
        c.make(property);
        // Several cases expect exactly one call, so the calls logged by the cases before must not
        // be counted again.
        host->logs.Calls(true);
        // Filled beforehand, so that a case expecting an empty text proves the output was replaced
        // and not just left alone.
        GS::UniString text("left over");
        EXPECT_EQ(FormatPropertyValue(property, text), NoError) << c.what;
        EXPECT_EQ(Text(text), c.text) << c.what;
        EXPECT_EQ(CallsOf("HostPropertyValueToString"), c.byHost ? 1u : 0u) << c.what;
    }
}

TEST_F(PropertyValueFormatTest, AnswersTheHostsRefusal)
{
    // A real with a measure, because such a value goes through the host; for a single integer the
    // add-on would not ask and the fault would not show.
    API_Property area = PropertyOf(API_PropertySingleCollectionType, API_PropertyRealValueType, API_PropertyAreaMeasureType);
    // APIERR_GENERAL differs from the APIERR_BADPARS expected further down, so one fixed error
    // code could not meet both checks.
    host->faults.Fail(HostOpId::HostPropertyValueToString, APIERR_GENERAL, 0, 1);
    GS::UniString text;
    EXPECT_EQ(FormatPropertyValue(area, text), APIERR_GENERAL);
    // A property without a value has no text.
    area.status = API_Property_NotEvaluated;
    // The same code the host gives for this status when it is asked directly.
    EXPECT_EQ(FormatPropertyValue(area, text), APIERR_BADPARS);
}

}  // namespace
