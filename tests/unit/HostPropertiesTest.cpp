// The development host's properties beside tool defaults and favourites: their values travel in
// the property record with their whole definitions, are checked against those definitions, and go
// when their definition goes, so that the project file keeps reading back.

#include "AddOnWithHost.hpp"

#include "HostOperations.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Definitions of the sample project.
constexpr const char* kFireRating = "7B000000-0000-4000-8000-000000000001";       // custom text, default ""
constexpr const char* kSunlightHours = "7B000000-0000-4000-8000-000000000032";    // custom real, default 6.5
constexpr const char* kWinterSunlight = "7B000000-0000-4000-8000-000000000031";   // computed
constexpr const char* kFireSafetyGroup = "7A000000-0000-4000-8000-000000000003";  // holds the fire rating
// No definition has this identifier. Depending on the call, it is answered with a status, an empty
// result or APIERR_NOTFOUND.
constexpr const char* kUnknown = "7B000000-0000-4000-8000-0000000000FF";

// The helpers for tool defaults address the wall tool, so what SetDefaults stores is what
// ReadDefaults and WallToolEntry see. Setting defaults works without an undo step, while creating
// or deleting groups and definitions needs one.
class HostPropertiesTest : public AddOnWithHostTest {
protected:
    // The type is all that tells the host which tool's defaults are meant; the rest of the record
    // stays zero.
    static API_Element WallTool()
    {
        API_Element wall;
        ZeroFill(wall);
        wall.header.typeID = API_WallID;
        return wall;
    }

    // The answer has one entry for each definition asked for, in the order asked, including
    // unknown ones. That is why the tests can index the result by position.
    GS::Array<API_Property> ReadDefaults(std::initializer_list<const char*> definitions)
    {
        GS::Array<API_Guid> asked;
        for (const char* definition : definitions)
            asked.Push(APIGuidFromString(definition));
        GS::Array<API_Property> properties;
        const API_Element wall = WallTool();
        EXPECT_EQ(HostDefaultsPropertyValuesGet(&wall, &asked, &properties), NoError);
        return properties;
    }

    // Passes the code on unchecked, because some tests expect the host to refuse the list.
    GSErrCode SetDefaults(const GS::Array<API_Property>& properties)
    {
        const API_Element wall = WallTool();
        return HostDefaultsPropertyValuesSet(&wall, &properties);
    }

    // Hands back the code of the work itself, so refusals inside an undo step can be told from the
    // refusal outside one.
    GSErrCode InUndoStep(const std::function<GSErrCode()>& work)
    {
        const GS::UniString title("Test step");
        const API_UndoableCommandBody body = work;
        return HostUndoableCommandRun(&title, &body);
    }

    // Goes through the JSON of the whole project and so shows what the file would hold, not what
    // the host answers. Without a wall entry it returns a null value, for which contains() is
    // false; a check that no properties are left passes in that case too.
    Json WallToolEntry()
    {
        const Json project = HostModel::ProjectToJson(host->project);
        // The project is const here, so the key has to be present: const access to a JSON object
        // does not create a missing one.
        for (const Json& entry : project["toolDefaults"])
            if (entry["type"] == "Wall")
                return entry;
        return Json();
    }
};

TEST_F(HostPropertiesTest, ToolDefaultsGiveAndTakeValuesWithTheirDefinitions)
{
    // One definition of each kind: a custom one with a default, an unknown one and a computed one.
    // The checks by index below follow this order.
    GS::Array<API_Property> read = ReadDefaults({kFireRating, kUnknown, kWinterSunlight});
    ASSERT_EQ(read.GetSize(), 3u);
    // Not set yet: the definition's default, marked as such, with the whole definition.
    EXPECT_EQ(read[0].definition.name.ToUtf8(), "Fire Rating");
    EXPECT_EQ(read[0].definition.groupGuid, APIGuidFromString(kFireSafetyGroup));
    EXPECT_EQ(read[0].definition.availability.GetSize(), 4u);
    EXPECT_TRUE(read[0].isDefault);
    EXPECT_EQ(read[0].status, API_Property_HasValue);
    EXPECT_EQ(read[0].value.variantStatus, API_VariantStatusNormal);
    EXPECT_EQ(read[0].value.singleVariant.type, API_PropertyStringValueType);
    // An unknown definition does not fail the whole read; its entry is marked as not available and
    // the others are still filled.
    EXPECT_EQ(read[1].status, API_Property_NotAvailable);
    EXPECT_TRUE(read[1].isDefault);
    EXPECT_EQ(read[2].status, API_Property_NotEvaluated);

    // Starts from a record that was read, since a value is handed back together with its
    // definition.
    API_Property rating = read[0];
    rating.value.singleVariant.uniStringValue = GS::UniString("EI 30");
    // Without this the new text would be ignored, because an entry marked as default removes the
    // stored value, as the last step of this test shows.
    rating.isDefault = false;
    ASSERT_EQ(SetDefaults({rating}), NoError);
    read = ReadDefaults({kFireRating});
    EXPECT_FALSE(read[0].isDefault);
    EXPECT_EQ(read[0].value.singleVariant.uniStringValue.ToUtf8(), "EI 30");
    // The file keeps only the identifier of the definition and the value; the name, the group and
    // the availability belong to the definition.
    EXPECT_EQ(WallToolEntry()["properties"], Json::parse(R"([{"definition": "7B000000-0000-4000-8000-000000000001", "value": "EI 30"}])"));

    // Marked as the default: what was set goes.
    rating.isDefault = true;
    // The record still carries "EI 30", so this also shows that the mark counts and not the text
    // beside it.
    ASSERT_EQ(SetDefaults({rating}), NoError);
    EXPECT_TRUE(ReadDefaults({kFireRating})[0].isDefault);
    // The key goes altogether once the last value is gone, instead of staying with an empty list.
    EXPECT_FALSE(WallToolEntry().contains("properties"));
}

TEST_F(HostPropertiesTest, ToolDefaultsTakeNothingOfAListWithAValueThatDoesNotFit)
{
    // A valid change, placed first in both lists below. A call that applied entries one after the
    // other would have stored it before reaching the bad one.
    API_Property hours = ReadDefaults({kSunlightHours})[0];
    hours.value.singleVariant.doubleValue = 8.0;
    hours.isDefault = false;
    API_Property rating = ReadDefaults({kFireRating})[0];
    rating.isDefault = false;
    // The fire rating is a text, so an integer type does not fit its definition.
    rating.value.singleVariant.type = API_PropertyIntegerValueType;
    EXPECT_EQ(SetDefaults({hours, rating}), APIERR_BADPARS);
    // Keeps the valid value of the first entry and changes only the identifier, so that the
    // unknown definition is the sole reason for the failure.
    API_Property unknown = hours;
    unknown.definition.guid = APIGuidFromString(kUnknown);
    EXPECT_EQ(SetDefaults({hours, unknown}), APIERR_NOTFOUND);
    // Checked after both refused calls: the hours are still the default and not 8.0, so neither
    // call stored part of its list.
    EXPECT_TRUE(ReadDefaults({kSunlightHours})[0].isDefault);
}

TEST_F(HostPropertiesTest, AFavouriteHandsOutItsValuesWithTheirDefinitions)
{
    // A favourite with values is made by editing the project's JSON and reading it back. The new
    // list replaces the favourites the project had.
    Json document = HostModel::ProjectToJson(host->project);
    document["favorites"] = Json::parse(R"([{"name": "Rated wall", "element": {"type": "Wall", "floorInd": 0, "layer": 1},
        "properties": [{"definition": "7B000000-0000-4000-8000-000000000001", "value": "EI 90"},
                       {"definition": "7B000000-0000-4000-8000-000000000032", "status": "userUndefined"}]}])");
    std::string error;
    // Reads straight into the host's project, which makes the favourite visible to the host call
    // below.
    ASSERT_TRUE(HostModel::ProjectFromJson(document, host->project, error)) << error;

    FavoriteRecord favorite;
    favorite.name = GS::UniString("Rated wall");
    ZeroFill(favorite.element);
    // This is the only optional part filled in, since the test looks at no other; it must hold a
    // list before it is dereferenced below.
    favorite.properties.emplace();
    ASSERT_EQ(HostFavoriteGet(&favorite), NoError);
    ASSERT_EQ(favorite.properties->GetSize(), 2u);
    const API_Property& rating = (*favorite.properties)[0];
    EXPECT_EQ(rating.definition.name.ToUtf8(), "Fire Rating");
    EXPECT_EQ(rating.status, API_Property_HasValue);
    EXPECT_FALSE(rating.isDefault);
    EXPECT_EQ(rating.value.singleVariant.uniStringValue.ToUtf8(), "EI 90");
    const API_Property& hours = (*favorite.properties)[1];
    // The favourite's entry in the file gives no type, so the real type must have come from the
    // definition.
    EXPECT_EQ(hours.definition.valueType, API_PropertyRealValueType);
    // An entry stored as "userUndefined" has no value; that state arrives in the variant status.
    EXPECT_EQ(hours.value.variantStatus, API_VariantStatusUserUndefined);
}

// A definition that goes takes its values with it from the tool defaults, the favourites and the
// owners, so that the project written afterwards reads back.
TEST_F(HostPropertiesTest, ADeletedDefinitionOrGroupLeavesNoValueBehind)
{
    // Taken before any tool default is set, so reading this document again later also drops the
    // wall tool's value.
    Json document = HostModel::ProjectToJson(host->project);
    document["favorites"] = Json::parse(R"([{"name": "Rated wall", "element": {"type": "Wall", "floorInd": 0, "layer": 1},
        "properties": [{"definition": "7B000000-0000-4000-8000-000000000001", "value": "EI 90"}]}])");
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(document, host->project, error)) << error;
    API_Property rating = ReadDefaults({kFireRating})[0];
    // Marked as its own value although the text is still the default one; otherwise nothing would
    // be stored for the deletion to remove.
    rating.isDefault = false;
    ASSERT_EQ(SetDefaults({rating}), NoError);

    // The first pass deletes the definition alone, the second the group that holds it. Both must
    // leave the same result, so they share the checks.
    for (const bool wholeGroup : {false, true}) {
        SCOPED_TRACE(wholeGroup ? "the group" : "the definition");
        // Brings back the definition that the first pass deleted. The wall tool's value is not in
        // the document and has to be set again after this.
        ASSERT_TRUE(HostModel::ProjectFromJson(document, host->project, error)) << error;
        ASSERT_EQ(SetDefaults({rating}), NoError);
        const API_Guid definition = APIGuidFromString(kFireRating);
        const API_Guid group = APIGuidFromString(kFireSafetyGroup);
        ASSERT_EQ(InUndoStep([&] { return wholeGroup ? HostPropertyGroupDelete(&group) : HostPropertyDefinitionDelete(&definition); }),
                  NoError);
        const Json written = HostModel::ProjectToJson(host->project);
        EXPECT_FALSE(WallToolEntry().contains("properties"));
        EXPECT_FALSE(written["favorites"][0].contains("properties"));
        // Elements and attributes are stored as separate lists of owners, and the sample has fire
        // ratings in both, such as "REI 60" on a wall and "REI 120" on a material.
        for (const char* owners : {"elements", "attributes"})
            for (const Json& owner : written["properties"][owners])
                for (const Json& value : owner["values"])
                    EXPECT_NE(value["definition"], kFireRating) << owners;
        // A separate project, so that nothing already in the host can help the written document to
        // read.
        HostModel::Project reread;
        EXPECT_TRUE(HostModel::ProjectFromJson(written, reread, error)) << error;
    }
}

// What the sample's owners hold: availability by the element's classification, the owner's own
// value or the definition's default, and no value for a computed one.
TEST_F(HostPropertiesTest, OwnersHoldTheirOwnValuesOrTheDefaultsOfWhatIsAvailableForThem)
{
    const HostModel::Project& project = host->project;
    const API_Guid externalWall = APIGuidFromString("AEB8D3F1-CF79-5719-9DE5-258A6324E1B3");  // classified as an external wall
    const API_Guid livingZone = APIGuidFromString("21901303-E8C2-5489-AFA5-DCE439E445AB");    // classified as living space
    const API_Guid unclassified = APIGuidFromString("21D85739-75C6-54F9-A06E-CF874E9FA1B5");
    const char* kHeight = "7B000000-0000-4000-8000-000000000021";
    const char* kElementId = "7B000000-0000-4000-8000-000000000011";
    struct Case {
        const char* what;
        API_Guid element;
        const char* definition;
        API_PropertyStatus status;
        bool isDefault;
    };
    // The mark for a default is false only where the owner has a value of its own; it is also true
    // for values that are not available or not evaluated. Built-in definitions apply even without
    // a classification, while custom ones depend on it.
    const Case cases[] = {
        {"a custom value of its own", externalWall, kFireRating, API_Property_HasValue, false},
        {"a built-in value of its own", externalWall, kHeight, API_Property_HasValue, false},
        {"a built-in default", externalWall, kElementId, API_Property_HasValue, true},
        {"a custom one for other items", externalWall, kSunlightHours, API_Property_NotAvailable, true},
        {"a custom default", livingZone, kSunlightHours, API_Property_HasValue, true},
        {"a computed one", livingZone, kWinterSunlight, API_Property_NotEvaluated, true},
        {"a custom one without classification", unclassified, kFireRating, API_Property_NotAvailable, true},
        {"a built-in one without classification", unclassified, kElementId, API_Property_HasValue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The classifications are passed in because the property store needs them to decide
        // whether a definition is available for the element.
        const std::optional<HostModel::OwnerProperty> property =
            project.properties.ElementProperty(c.element, project.classifications, APIGuidFromString(c.definition));
        // A definition that is not available still gives a result with a status. Only an unknown
        // one gives no result, as checked further down.
        ASSERT_TRUE(property.has_value());
        EXPECT_EQ(property->status, c.status);
        EXPECT_EQ(property->isDefault, c.isDefault);
    }
    // Dereferences the result without a check, so it may be used only with definitions that exist.
    const auto value = [&](const API_Guid& element, const char* definition) {
        return project.properties.ElementProperty(element, project.classifications, APIGuidFromString(definition))->value;
    };
    EXPECT_EQ(value(externalWall, kFireRating).variants.at(0).text, "REI 60");
    // 6.5 has an exact binary form, so the comparison needs no tolerance.
    EXPECT_EQ(value(livingZone, kSunlightHours).variants.at(0).real, 6.5);
    EXPECT_FALSE(project.properties.ElementProperty(externalWall, project.classifications, APIGuidFromString(kUnknown)).has_value());

    // Attributes have every definition; a value of their own until it is put back to the default.
    const API_Guid concrete = APIGuidFromString("CB00DD7B-82FD-5AEE-B216-CBAEBCEF33ED");
    HostModel::PropertyStore& store = host->project.properties;
    EXPECT_EQ(store.AttributeProperty(concrete, APIGuidFromString(kFireRating))->value.variants.at(0).text, "REI 120");
    // The same definition was not available for the external wall; for attributes no
    // classification is asked.
    EXPECT_EQ(store.AttributeProperty(concrete, APIGuidFromString(kSunlightHours))->status, API_Property_HasValue);
    // Passing no value removes the attribute's own one, after which the look-up gives the default
    // again.
    store.SetAttributeValue(concrete, APIGuidFromString(kFireRating), std::nullopt);
    EXPECT_TRUE(store.AttributeProperty(concrete, APIGuidFromString(kFireRating))->isDefault);
    // That was the only attribute value in the sample, and no empty entry stays behind for its
    // owner.
    EXPECT_TRUE(store.AttributeValues().empty());
}

TEST_F(HostPropertiesTest, ChangesOutsideAnUndoStepAndOfBuiltInsAreRefused)
{
    // Complete as a custom group with a name, so that the missing undo step is what gets it
    // refused.
    API_PropertyGroup group{};
    group.groupType = API_PropertyCustomGroupType;
    group.name = GS::UniString("Acoustics");
    EXPECT_EQ(HostPropertyGroupCreate(&group), APIERR_REFUSEDCMD);
    const API_Guid builtInGroup = APIGuidFromString("7A000000-0000-4000-8000-000000000001");
    const API_Guid builtInDefinition = APIGuidFromString("7B000000-0000-4000-8000-000000000011");
    // Inside an undo step the refusal has another code: built-ins exist but cannot be deleted, so
    // it is neither APIERR_REFUSEDCMD nor APIERR_NOTFOUND.
    EXPECT_EQ(InUndoStep([&] { return HostPropertyGroupDelete(&builtInGroup); }), APIERR_BADPARS);
    EXPECT_EQ(InUndoStep([&] { return HostPropertyDefinitionDelete(&builtInDefinition); }), APIERR_BADPARS);
    const API_Guid unknown = APIGuidFromString(kUnknown);
    EXPECT_EQ(InUndoStep([&] { return HostPropertyDefinitionDelete(&unknown); }), APIERR_NOTFOUND);
    // The count shows that neither the refused creation nor the refused deletion changed the list
    // of groups.
    EXPECT_EQ(host->project.properties.Groups().size(), 4u);
}

// Removals leave the rest in order and found, through any number of removals, additions and
// reads of the whole lists; a repeated identifier goes with all its entries, as it always did.
TEST(PropertyStoreTest, RemovalsKeepTheOrderAndTheLookupsOfWhatStays)
{
    // The last two digits are 10 + n, so n has to stay between 0 and 89 for the text to keep its
    // length. For example, guid(22) ends in 32.
    const auto guid = [](int n) { return APIGuidFromString(("7C000000-0000-4000-8000-0000000000" + std::to_string(10 + n)).c_str()); };
    const auto group = [&](int n) {
        HostModel::PropertyGroup made;
        made.guid = guid(n);
        made.name = "g" + std::to_string(n);
        return made;
    };
    // Definitions use guid(20 + n), which keeps them apart from the groups: d1 to d7 end in 31 to
    // 37, g1 to g5 in 11 to 15.
    const auto definition = [&](int n, int inGroup) {
        HostModel::PropertyDefinition made;
        made.guid = guid(20 + n);
        made.group = guid(inGroup);
        made.name = "d" + std::to_string(n);
        return made;
    };
    // Puts a space after every name, the last one too, which is why the expected texts end with a
    // space.
    const auto names = [](const auto& list) {
        std::string text;
        for (const auto& entry : list)
            text += entry.name + " ";
        return text;
    };
    HostModel::PropertyStore store;
    for (int n = 1; n <= 5; ++n)
        store.AddGroup(group(n));
    // Gives g1 the definitions d1 and d2, g2 d3, g3 d4, g4 d5 and d6, while g5 stays empty for
    // now.
    for (const auto& [n, inGroup] : {std::pair{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 4}})
        store.AddDefinition(definition(n, inGroup));

    // Removes d2 from the middle, so d3 and those after it move up and their look-ups must follow.
    EXPECT_TRUE(store.RemoveDefinition(guid(22)));
    EXPECT_FALSE(store.RemoveDefinition(guid(22)));
    EXPECT_EQ(store.FindDefinition(guid(22)), nullptr);
    ASSERT_NE(store.FindDefinition(guid(23)), nullptr);
    EXPECT_EQ(store.FindDefinition(guid(23))->name, "d3");
    ASSERT_EQ(store.DefinitionsOfGroup(guid(1)).size(), 1u);
    EXPECT_EQ(store.DefinitionsOfGroup(guid(1))[0]->name, "d1");
    EXPECT_TRUE(store.RemoveGroup(guid(2)));  // with d3
    EXPECT_FALSE(store.RemoveGroup(guid(2)));
    EXPECT_EQ(store.FindDefinition(guid(23)), nullptr);
    // An addition after removals must go to the end and be found there; d2 and d3 are gone by now,
    // so the order is d1 d4 d5 d6 d7.
    store.AddDefinition(definition(7, 5));
    EXPECT_EQ(names(store.Groups()), "g1 g3 g4 g5 ");
    EXPECT_EQ(names(store.Definitions()), "d1 d4 d5 d6 d7 ");

    // After the lists closed up, what stays is found where it now stands.
    EXPECT_TRUE(store.RemoveDefinition(guid(25)));
    ASSERT_NE(store.FindDefinition(guid(26)), nullptr);
    EXPECT_EQ(store.FindDefinition(guid(26))->name, "d6");
    EXPECT_EQ(store.FindGroup(guid(5))->name, "g5");
    EXPECT_EQ(names(store.Definitions()), "d1 d4 d6 d7 ");
    EXPECT_EQ(store.FindDefinition(guid(27))->name, "d7");

    // A second group with the identifier of g1. A look-up gives the earlier entry, and one removal
    // takes both entries and d1 with them.
    HostModel::PropertyGroup repeated = group(1);
    repeated.name = "g1 again";
    store.AddGroup(repeated);
    EXPECT_EQ(store.FindGroup(guid(1))->name, "g1");
    EXPECT_TRUE(store.RemoveGroup(guid(1)));
    EXPECT_EQ(store.FindGroup(guid(1)), nullptr);
    EXPECT_EQ(names(store.Groups()), "g3 g4 g5 ");
    EXPECT_EQ(names(store.Definitions()), "d4 d6 d7 ");
}

}  // namespace
