// Property values of elements and attributes in process: the conversion object every parse of a
// request is lent, and the host's whole-element reads and writes of property values.

#include "HostTestSupport.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/PropertyParseLog.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace HostTests {
namespace {

// Exercises property values in two ways: through the add-on's commands, which take values as text
// and parse them, and through the host's own operations, which take and return whole records. The
// fixture loads the add-on and wraps both ways in short helpers. Which definitions an element has
// depends on its classification, so the tests pair a zone classified Living with a wall that is
// not, and use one definition for each side. Writes through the host's operation need an open undo
// step, which the last test opens by hand.
constexpr const char* kZone = "21901303-E8C2-5489-AFA5-DCE439E445AB";  // classified Living
constexpr const char* kWall = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3";  // not classified Living
constexpr const char* kOtherWall = "3F52472F-96CC-51CE-9511-67612B485B5E";
constexpr const char* kAttribute = "CB00DD7B-82FD-5AEE-B216-CBAEBCEF33ED";
constexpr const char* kFireRating = "7B000000-0000-4000-8000-000000000001";         // string, not for Living
constexpr const char* kSummerSunlight = "7B000000-0000-4000-8000-000000000032";     // real, Living only
constexpr const char* kDaylightFactors = "7B000000-0000-4000-8000-000000000033";    // real, Living only
constexpr const char* kElementGuid = "7B000000-0000-4000-8000-000000000012";        // built in, not editable
// Also used as the identifier of an element that does not exist.
constexpr const char* kUnknownDefinition = "7B000000-0000-4000-8000-0000000000FF";

const Json kSuccess = {{"success", true}};

// Builds one entry of a set request. `ownerMember` is "elementId" or "attributeId", and the value
// is text even for a real property, so the add-on has to parse it.
Json Item(const char* ownerMember, const char* owner, const char* property, const char* text)
{
    return {{ownerMember, {{"guid", owner}}}, {"propertyId", {{"guid", property}}}, {"propertyValue", {{"value", text}}}};
}

class PropertyValuesCommandsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
    }

    Json Run(const std::string& name, const Json& parameters) { return Execute("OmbravoVexal", name, parameters); }

    // The element's records of the definitions, as the add-on reads them.
    std::vector<API_Property> Records(const char* element, const std::vector<const char*>& definitions)
    {
        // Calls the host's operation directly, without a command in between, so what it returns is
        // the stored state and not an answer the add-on has put together.
        const API_Guid owner = APIGuidFromString(element);
        GS::Array<API_Guid> guids;
        for (const char* definition : definitions)
            guids.Push(APIGuidFromString(definition));
        GS::Array<API_Property> records;
        // `ASSERT_EQ` cannot be used in a function that returns a value. After a failure the
        // callers' `.at(0)` throws if no record came back.
        EXPECT_EQ(HostImplementation::HostElementPropertyValuesGetByGuid(host->Token(), &owner, &guids, &records), NoError);
        return std::vector<API_Property>(records.begin(), records.end());
    }

    // Hands back the error code unchecked, because the callers test refusals as well as successes.
    GSErrCode SetValues(const char* element, const std::vector<API_Property>& properties)
    {
        const API_Guid owner = APIGuidFromString(element);
        GS::Array<API_Property> records;
        for (const API_Property& property : properties)
            records.Push(property);
        return HostImplementation::HostElementPropertyValuesSet(host->Token(), &owner, &records);
    }

    std::vector<std::string> DefinitionNames(const char* element, API_PropertyDefinitionFilter filter)
    {
        const API_Guid owner = APIGuidFromString(element);
        GS::Array<API_PropertyDefinition> definitions;
        EXPECT_EQ(HostImplementation::HostElementPropertyDefinitionsGet(host->Token(), &owner, filter, &definitions), NoError);
        std::vector<std::string> names;
        for (const API_PropertyDefinition& definition : definitions)
            names.push_back(definition.name.ToCStr());
        return names;
    }
};

TEST_F(PropertyValuesCommandsTest, EveryParseOfARequestIsLentTheRequestsOneConversionObject)
{
    // A reference to the host's own log, so clearing it drops what earlier work has left there and
    // the count below covers this request alone.
    std::vector<const API_PropertyConversionUtilsInterface*>& lent = HostImplementation::ConversionUtilsLent();
    lent.clear();
    // Four entries for three elements, with "x" as a text that is no real number. The last entry
    // must still succeed after that one is rejected.
    const Json elements = Run("SetPropertyValuesOfElements",
                              {{"elementPropertyValues",
                                {Item("elementId", kZone, kSummerSunlight, "4.5"), Item("elementId", kWall, kFireRating, "A"),
                                 Item("elementId", kZone, kDaylightFactors, "x"), Item("elementId", kOtherWall, kFireRating, "B")}}});
    ASSERT_EQ(elements["executionResults"].size(), 4u);
    EXPECT_EQ(elements["executionResults"][0], kSuccess);
    EXPECT_EQ(elements["executionResults"][3], kSuccess);
    // A rejected text is parsed with the same object as the others.
    ASSERT_EQ(lent.size(), 4u);
    for (const API_PropertyConversionUtilsInterface* utils : lent)
        EXPECT_EQ(utils, lent.front());
    // Four null pointers would also be equal to each other.
    EXPECT_NE(lent.front(), nullptr);

    lent.clear();
    // The attribute takes both definitions, though no single element here has the two of them: the
    // limit by classification does not apply to it.
    const Json attributes = Run("SetPropertyValuesOfAttributes", {{"attributePropertyValues",
                                                                   {Item("attributeId", kAttribute, kFireRating, "C"),
                                                                    Item("attributeId", kAttribute, kSummerSunlight, "2")}}});
    EXPECT_EQ(attributes["executionResults"], Json::array({kSuccess, kSuccess}));
    ASSERT_EQ(lent.size(), 2u);
    // Compared only within this request; the object of the request before may be another one.
    EXPECT_EQ(lent[0], lent[1]);
}

// The operations that read and write an element's property values as a whole, for favourites.
TEST_F(PropertyValuesCommandsTest, AnElementsDefinitionsAreThoseAvailableForItByTheFilter)
{
    const std::vector<std::string> zone = DefinitionNames(kZone, API_PropertyDefinitionFilter_All);
    const std::vector<std::string> wall = DefinitionNames(kWall, API_PropertyDefinitionFilter_All);
    const auto holds = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Each definition is looked for on both elements, so a filter that lets everything or nothing
    // through would fail.
    EXPECT_TRUE(holds(zone, "Summer Sunlight Hours"));
    EXPECT_FALSE(holds(wall, "Summer Sunlight Hours"));
    EXPECT_TRUE(holds(wall, "Fire Rating"));
    EXPECT_FALSE(holds(zone, "Fire Rating"));

    const std::vector<std::string> builtIn = DefinitionNames(kZone, API_PropertyDefinitionFilter_BuiltIn);
    const std::vector<std::string> userDefined = DefinitionNames(kZone, API_PropertyDefinitionFilter_UserDefined);
    EXPECT_TRUE(holds(builtIn, "Element ID"));
    EXPECT_FALSE(holds(builtIn, "Summer Sunlight Hours"));
    EXPECT_TRUE(holds(userDefined, "Summer Sunlight Hours"));
    EXPECT_FALSE(holds(userDefined, "Element ID"));
    // The two narrower filters together must give as many definitions as the full one, so none is
    // left out or listed twice.
    EXPECT_EQ(builtIn.size() + userDefined.size(), zone.size());

    const API_Guid zoneGuid = APIGuidFromString(kZone);
    const API_Guid unknownElement = APIGuidFromString(kUnknownDefinition);
    GS::Array<API_PropertyDefinition> definitions;
    // The number 3 is no filter the operation accepts, and it has to be refused rather than
    // treated as one of the others.
    EXPECT_EQ(HostImplementation::HostElementPropertyDefinitionsGet(host->Token(), &zoneGuid, static_cast<API_PropertyDefinitionFilter>(3),
                                                                    &definitions),
              APIERR_BADPARS);
    EXPECT_EQ(HostImplementation::HostElementPropertyDefinitionsGet(host->Token(), &unknownElement, API_PropertyDefinitionFilter_All,
                                                                    &definitions),
              APIERR_BADPARS);
}

TEST_F(PropertyValuesCommandsTest, ValuesOfDefinitionRecordsAnswerADefinitionTheProjectLacksAsNotAvailable)
{
    const API_Guid wall = APIGuidFromString(kWall);
    GS::Array<API_PropertyDefinition> definitions;
    // Definition records are taken from an element that has them: the fire rating from the wall,
    // the sunlight hours from the zone.
    definitions.Push(Records(kWall, {kFireRating}).at(0).definition);
    API_PropertyDefinition unknown{};
    unknown.guid = APIGuidFromString(kUnknownDefinition);
    unknown.name = "Unknown";
    definitions.Push(unknown);
    definitions.Push(Records(kZone, {kSummerSunlight}).at(0).definition);

    GS::Array<API_Property> records;
    // Definitions without a value do not make the call fail. Each gets a record at its own place,
    // so the answer is as long as the request.
    ASSERT_EQ(HostImplementation::HostElementPropertyValuesGet(host->Token(), &wall, &definitions, &records), NoError);
    ASSERT_EQ(records.GetSize(), 3u);
    EXPECT_EQ(records[0].status, API_Property_HasValue);
    EXPECT_EQ(records[0].value.singleVariant.uniStringValue, GS::UniString("REI 60"));
    EXPECT_EQ(records[1].status, API_Property_NotAvailable);
    // The project has no such definition, so the name can only come from the record passed in.
    EXPECT_EQ(records[1].definition.name, GS::UniString("Unknown"));
    // This definition does exist but is not meant for walls, and the status is the same as for an
    // unknown one.
    EXPECT_EQ(records[2].status, API_Property_NotAvailable);
}

TEST_F(PropertyValuesCommandsTest, AWholeElementWriteChecksEveryValueBeforeItSetsAny)
{
    API_Property rating = Records(kWall, {kFireRating}).at(0);
    rating.value.singleVariant.uniStringValue = "EI 30";
    // A record still marked as default would reset the element instead of storing the new text.
    rating.isDefault = false;
    API_Property builtIn = Records(kWall, {kElementGuid}).at(0);
    API_Property notForWalls = Records(kZone, {kSummerSunlight}).at(0);
    // Copied after the edits, so it differs from the valid record in its identifier only.
    API_Property unknown = rating;
    unknown.definition.guid = APIGuidFromString(kUnknownDefinition);

    EXPECT_EQ(SetValues(kWall, {rating}), APIERR_REFUSEDCMD) << "outside an undo step";
    host->undoStepOpen = true;
    struct Case {
        const char* what;
        API_Property second;
        GSErrCode expected;
    };
    // The valid record goes first and the bad one second. A write that set values as it went would
    // already have stored "EI 30" when it met the bad one; reading "REI 60" afterwards shows that
    // nothing was set.
    for (const Case& c : {Case{"not editable", builtIn, APIERR_BADPARS}, Case{"not available for the element", notForWalls, APIERR_BADPARS},
                          Case{"unknown definition", unknown, APIERR_NOTFOUND}}) {
        EXPECT_EQ(SetValues(kWall, {rating, c.second}), c.expected) << c.what;
        EXPECT_EQ(Records(kWall, {kFireRating}).at(0).value.singleVariant.uniStringValue, GS::UniString("REI 60")) << c.what;
    }
    // The same record is accepted alone, so the refusals above were due to its companion.
    EXPECT_EQ(SetValues(kWall, {rating}), NoError);
    EXPECT_EQ(Records(kWall, {kFireRating}).at(0).value.singleVariant.uniStringValue, GS::UniString("EI 30"));
    // A record marked as the default takes the element back to the definition's default.
    API_Property backToDefault = rating;
    // The record still carries "EI 30", and the flag alone decides that this text is not stored.
    backToDefault.isDefault = true;
    EXPECT_EQ(SetValues(kWall, {backToDefault}), NoError);
    EXPECT_TRUE(Records(kWall, {kFireRating}).at(0).isDefault);
    host->undoStepOpen = false;
}

}  // namespace
}  // namespace HostTests
