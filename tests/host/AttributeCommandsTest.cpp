// The general attribute commands run in-process against the sample project: the overwrite rule
// of the Create commands, the Get commands' "fields" filter, listing and deleting, and what
// each family reads and writes. The project is read back from the host's model; every handle
// and definitions record a command obtains is given back.

#include "HostTestSupport.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <algorithm>
#include <string>

namespace HostTests {
namespace {

constexpr GSErrCode kAlreadyExists = APIERR_ATTREXIST;
constexpr GSErrCode kBadParameters = APIERR_BADPARS;
constexpr GSErrCode kNotFound = APIERR_NOTFOUND;
constexpr GSErrCode kInjected = static_cast<GSErrCode>(0x81060123);

std::string GuidText(const API_Guid& guid)
{
    return APIGuidToString(guid).ToUtf8();
}

Json Error(GSErrCode code, const std::string& message)
{
    return {{"error", {{"code", code}, {"message", message}}}};
}

class AttributeCommandsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
        handlesBefore = BMGetLiveHandleCount();
        host->logs.Calls(true);
    }

    void TearDown() override
    {
        EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore) << "every handle of the definitions is given back";
        HostTest::TearDown();
    }

    Json Run(const std::string& name, const Json& parameters) { return Execute("OmbravoVexal", name, parameters); }

    const HostModel::Attribute* Named(API_AttrTypeID type, const std::string& name) { return host->project.attributes.FindByName(type, name); }

    const HostModel::Attribute& Existing(API_AttrTypeID type, const std::string& name)
    {
        static const HostModel::Attribute none{};
        const HostModel::Attribute* attribute = Named(type, name);
        EXPECT_NE(attribute, nullptr) << name;
        return attribute != nullptr ? *attribute : none;
    }

    Json Ref(API_AttrTypeID type, const std::string& name) { return RefOf(Existing(type, name).record.header.guid); }
    static Json RefOf(const API_Guid& guid) { return {{"attributeId", {{"guid", GuidText(guid)}}}}; }

    // Adds an attribute the project file does not keep yet (fills, operation profiles).
    const HostModel::Attribute& AddToProject(API_AttrTypeID type, const std::string& name)
    {
        HostModel::Attribute attribute;
        ZeroFill(attribute.record);
        attribute.record.header.typeID = type;
        attribute.name = name;
        return host->project.attributes.Add(std::move(attribute));
    }

    // The first item's entry of a Get command's answer.
    Json GetOne(const std::string& command, const std::string& list, const Json& reference, const Json& fields = nullptr)
    {
        Json parameters = {{"attributeIds", Json::array({reference})}};
        if (!fields.is_null())
            parameters["fields"] = fields;
        const Json answer = Run(command, parameters);
        EXPECT_EQ(answer[list].size(), 1u) << answer.dump();
        return answer[list].empty() ? Json() : answer[list][0];
    }

    // Creates one attribute and answers it from the model.
    const HostModel::Attribute& CreateOne(const std::string& command, const std::string& list, API_AttrTypeID type, const Json& item,
                                          bool overwrite = false)
    {
        const Json answer = Run(command, {{list, Json::array({item})}, {"overwriteExisting", overwrite}});
        EXPECT_TRUE(answer["attributeIds"].at(0).contains("attributeId")) << answer.dump();
        return Existing(type, item["name"].get<std::string>());
    }

    Int64 handlesBefore = 0;
};

class AttributeCommandsUncheckedTest : public AttributeCommandsTest {
protected:
    AttributeCommandsUncheckedTest() { options.checkInput = false; }
};

// The overwrite rule, with layers as the family.

TEST_F(AttributeCommandsTest, ExistingNameWithoutOverwriteRefusesOnlyThatItem)
{
    const HostModel::Attribute roofsBefore = Existing(API_LayerID, "Roofs");
    const Json answer = Run("CreateLayers", {{"layerDataArray", {{{"name", "Roofs"}, {"isHidden", true}}, {{"name", "Trees"}}}}});
    ASSERT_EQ(answer["attributeIds"].size(), 2u) << answer.dump();
    EXPECT_EQ(answer["attributeIds"][0], Error(kAlreadyExists, "Already exists."));
    const HostModel::Attribute& trees = Existing(API_LayerID, "Trees");
    EXPECT_EQ(answer["attributeIds"][1], RefOf(trees.record.header.guid));
    EXPECT_EQ(Existing(API_LayerID, "Roofs").record.header.flags, roofsBefore.record.header.flags) << "the existing layer is not touched";
    EXPECT_EQ(Calls("HostAttributeDefsDispose").size(), 2u) << "each item's definitions are released, whatever its outcome";
}

TEST_F(AttributeCommandsTest, OverwriteFindsByIdentifierThenIndexThenName)
{
    const HostModel::Attribute& slabs = Existing(API_LayerID, "Slabs");
    const API_Guid slabsGuid = slabs.record.header.guid;
    const API_AttributeIndex slabsIndex = slabs.record.header.index;
    const API_Guid roofsGuid = Existing(API_LayerID, "Roofs").record.header.guid;
    struct Case {
        const char* what;
        Json item;
        bool overwrite;
        const char* expectedName;  // the layer that ends up with the item's name
        bool isNew;
    };
    const Case cases[] = {
        {"identifier of another name: that layer takes the name", {{"name", "Floors"}, {"attributeId", {{"guid", GuidText(slabsGuid)}}}}, true, "Floors", false},
        {"index as a number", {{"name", "Floors 2"}, {"index", slabsIndex}}, true, "Floors 2", false},
        {"index as text", {{"name", "Floors 3"}, {"index", std::to_string(slabsIndex)}}, true, "Floors 3", false},
        {"by name alone", {{"name", "Roofs"}, {"isLocked", true}}, true, "Roofs", false},
        {"a name that exists nowhere is created", {{"name", "Canopies"}}, true, "Canopies", true},
        {"a negative index is ignored", {{"name", "Balconies"}, {"index", -1}}, true, "Balconies", true},
        {"without overwrite, identifier and index are ignored",
         {{"name", "Terraces"}, {"attributeId", {{"guid", GuidText(roofsGuid)}}}, {"index", slabsIndex}}, false, "Terraces", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t layersBefore = host->project.attributes.OfType(API_LayerID).size();
        const Json answer = Run("CreateLayers", {{"layerDataArray", Json::array({c.item})}, {"overwriteExisting", c.overwrite}});
        const HostModel::Attribute* named = Named(API_LayerID, c.expectedName);
        ASSERT_NE(named, nullptr) << answer.dump();
        EXPECT_EQ(answer, Json({{"attributeIds", Json::array({RefOf(named->record.header.guid)})}}));
        EXPECT_EQ(host->project.attributes.OfType(API_LayerID).size(), layersBefore + (c.isNew ? 1 : 0));
    }
    EXPECT_EQ(host->project.attributes.FindByGuid(slabsGuid)->name, "Floors 3") << "the overwritten layer keeps its identifier";
    EXPECT_EQ(host->project.attributes.FindByGuid(roofsGuid)->name, "Roofs");
    EXPECT_EQ(Existing(API_LayerID, "Roofs").record.header.flags & APILay_Locked, APILay_Locked);
}

TEST_F(AttributeCommandsTest, HostRefusalsAnswerTheirEntryWithTheHostsCode)
{
    host->faults.Fail(HostOpId::HostAttributeCreate, kInjected, 0, 1);
    host->faults.Fail(HostOpId::HostAttributeModify, kInjected, 0, 1);
    const Json answer = Run("CreateLayers", {{"layerDataArray", {{{"name", "Trees"}}, {{"name", "Roofs"}}, {{"name", "Hedges"}}}},
                                             {"overwriteExisting", true}});
    ASSERT_EQ(answer["attributeIds"].size(), 3u);
    EXPECT_EQ(answer["attributeIds"][0], Error(kInjected, "Failed to create."));
    EXPECT_EQ(answer["attributeIds"][1], Error(kInjected, "Failed to modify."));
    EXPECT_EQ(answer["attributeIds"][2], RefOf(Existing(API_LayerID, "Hedges").record.header.guid)) << "a failing item stops nothing";
    EXPECT_EQ(Named(API_LayerID, "Trees"), nullptr);
}

TEST_F(AttributeCommandsUncheckedTest, EmptyOrMissingItemListsAnswerAnEmptyList)
{
    for (const Json& parameters : {Json{{"layerDataArray", Json::array()}}, Json::object(), Json{{"layerDataArray", 5}}})
        EXPECT_EQ(Run("CreateLayers", parameters), Json({{"attributeIds", Json::array()}})) << parameters.dump();
    const Json answer = Run("CreateLayers", {{"layerDataArray", {7, {{"name", "Trees"}}}}});
    ASSERT_EQ(answer["attributeIds"].size(), 2u) << "an item that is no object still has its entry";
    EXPECT_EQ(answer["attributeIds"][0], Error(kBadParameters, "Failed to create."));
}

// Listing and deleting.

TEST_F(AttributeCommandsTest, GetAttributesByTypeListsEveryAttributeOfTheType)
{
    const Json layers = Run("GetAttributesByType", {{"attributeType", "Layer"}});
    const auto expected = host->project.attributes.OfType(API_LayerID);
    ASSERT_EQ(layers["attributes"].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const API_Attr_Head& header = expected[i]->record.header;
        EXPECT_EQ(layers["attributes"][i], Json({{"attributeId", {{"guid", GuidText(header.guid)}}}, {"index", header.index}, {"name", expected[i]->name}}));
    }
    // Surfaces come with a texture location each, which the command deletes (a leak shows in the
    // sanitizer build).
    EXPECT_EQ(Run("GetAttributesByType", {{"attributeType", "Surface"}})["attributes"].size(), host->project.attributes.OfType(API_MaterialID).size());

    const HostModel::Attribute& profile = AddToProject(API_OperationProfileID, "Office Hours");
    EXPECT_EQ(Run("GetAttributesByType", {{"attributeType", "OperationProfile"}}),
              Json({{"attributes", {{{"attributeId", {{"guid", GuidText(profile.record.header.guid)}}}, {"index", 1}, {"name", "Office Hours"}}}}}));
}

TEST_F(AttributeCommandsUncheckedTest, UnknownAttributeTypesAreRefused)
{
    EXPECT_EQ(Run("GetAttributesByType", {{"attributeType", "layer"}}), Error(kBadParameters, "Invalid attributeType 'layer'."));
    EXPECT_EQ(Run("GetAttributesByType", Json::object()), Error(kBadParameters, "Invalid attributeType ''."));
    const Json answer = Run("DeleteAttributes", {{"attributesToDelete", {{{"attributeType", "Wall"}, {"attributeId", Ref(API_LayerID, "Roofs")}}}}});
    EXPECT_EQ(answer["executionResults"][0], Json({{"error", {{"code", kBadParameters}, {"message", "Invalid attributeType 'Wall'."}}}, {"success", false}}));
    EXPECT_NE(Named(API_LayerID, "Roofs"), nullptr);
}

TEST_F(AttributeCommandsTest, DeleteAttributesAnswersEveryItemInOrder)
{
    const HostModel::Attribute& roofs = Existing(API_LayerID, "Roofs");
    const API_AttributeIndex roofsIndex = roofs.record.header.index;
    const Json roofsRef = RefOf(roofs.record.header.guid);
    const Json brickRef = Ref(API_MaterialID, "Brick");
    host->faults.Fail(HostOpId::HostAttributeDelete, kInjected, 1, 1);
    const Json answer = Run("DeleteAttributes", {{"attributesToDelete",
                                                  {{{"attributeType", "Layer"}, {"attributeId", roofsRef}},
                                                   {{"attributeType", "Surface"}, {"attributeId", brickRef}},
                                                   {{"attributeType", "Layer"}, {"attributeId", brickRef}},
                                                   {{"attributeType", "Layer"}, {"attributeId", roofsRef}}}}});
    const Json notFound = {{"error", {{"code", kNotFound}, {"message", "Attribute not found."}}}, {"success", false}};
    EXPECT_EQ(answer["executionResults"],
              Json::array({{{"success", true}},
                           {{"error", {{"code", kInjected}, {"message", "Failed to delete."}}}, {"success", false}},
                           notFound,  // a surface's identifier names no layer
                           notFound}))
        << answer.dump();
    EXPECT_EQ(Named(API_LayerID, "Roofs"), nullptr);
    EXPECT_NE(Named(API_MaterialID, "Brick"), nullptr);
    for (const HostModel::Attribute* combination : host->project.attributes.OfType(API_LayerCombID))
        for (const HostModel::LayerState& state : combination->layerStates)
            EXPECT_NE(state.layer, roofsIndex) << "a deleted layer leaves the layer combinations";
}

TEST_F(AttributeCommandsUncheckedTest, DeleteAttributesNeedsTheNestedIdentifier)
{
    const HostModel::Attribute& roofs = Existing(API_LayerID, "Roofs");
    const Json singleLevel = {{"guid", GuidText(roofs.record.header.guid)}};
    const Json answer = Run("DeleteAttributes", {{"attributesToDelete", {{{"attributeType", "Layer"}, {"attributeId", singleLevel}}}}});
    EXPECT_EQ(answer["executionResults"][0]["error"]["message"], "Attribute not found.");
    EXPECT_NE(Named(API_LayerID, "Roofs"), nullptr);
    EXPECT_EQ(Run("DeleteAttributes", Json::object()), Json({{"executionResults", Json::array()}}));
}

TEST_F(AttributeCommandsTest, DeletingTheAppliedLayerCombinationKeepsTheProjectLoadable)
{
    const HostModel::Attribute& combination = Existing(API_LayerCombID, "Solar Study - Building");
    host->project.viewOptions.activeLayerCombination = combination.record.header.index;
    const Json answer = Run("DeleteAttributes", {{"attributesToDelete", {{{"attributeType", "LayerCombination"}, {"attributeId", RefOf(combination.record.header.guid)}}}}});
    EXPECT_EQ(answer["executionResults"][0], Json({{"success", true}}));
    HostModel::Project reread;
    std::string error;
    EXPECT_TRUE(HostModel::ProjectFromJson(HostModel::ProjectToJson(host->project), reread, error)) << error;
}

// The Get commands' frame and "fields".

TEST_F(AttributeCommandsTest, FieldsChooseTheOptionalMembers)
{
    const Json roofs = Ref(API_LayerID, "Roofs");
    const auto keys = [](const Json& entry) {
        std::vector<std::string> names;
        for (const auto& [key, value] : entry.items())
            names.push_back(key);
        return names;
    };
    using Names = std::vector<std::string>;
    const Names all = {"attributeId", "index", "name", "isHidden", "isLocked", "isWireframe", "intersectionGroupNr"};
    EXPECT_EQ(keys(GetOne("GetLayers", "layers", roofs)), all);
    EXPECT_EQ(keys(GetOne("GetLayers", "layers", roofs, Json::array())), Names({"attributeId", "index", "name"}));
    EXPECT_EQ(keys(GetOne("GetLayers", "layers", roofs, {"isLocked", "isLocked"})), Names({"attributeId", "index", "name", "isLocked"}));
    EXPECT_EQ(keys(GetOne("GetLayers", "layers", roofs, {"intersectionGroupNr", "isHidden"})),
              Names({"attributeId", "index", "name", "isHidden", "intersectionGroupNr"}))
        << "members keep their fixed order";
}

TEST_F(AttributeCommandsUncheckedTest, FieldsThatAreNotTextsAreNoFilterAndUnknownNamesAreIgnored)
{
    const Json roofs = Ref(API_LayerID, "Roofs");
    EXPECT_EQ(GetOne("GetLayers", "layers", roofs, {5}).size(), 7u);
    EXPECT_EQ(GetOne("GetLayers", "layers", roofs, {"isHidden", 5}).size(), 7u);
    EXPECT_EQ(GetOne("GetLayers", "layers", roofs, {"IsHidden", "colour"}).size(), 3u);
    EXPECT_EQ(Run("GetLayers", Json::object()), Json({{"layers", Json::array()}}));
}

TEST_F(AttributeCommandsTest, AnUnknownIdentifierFailsOnlyItsEntry)
{
    const Json answer = Run("GetLayers", {{"attributeIds", {Ref(API_MaterialID, "Brick"), Ref(API_LayerID, "Roofs"), RefOf(APINULLGuid)}}});
    ASSERT_EQ(answer["layers"].size(), 3u);
    EXPECT_EQ(answer["layers"][0], Error(kNotFound, "Failed to retrieve attribute.")) << "a surface is no layer";
    EXPECT_EQ(answer["layers"][1]["name"], "Roofs");
    EXPECT_EQ(answer["layers"][2], Error(kNotFound, "Failed to retrieve attribute."));
}

// Layers and layer combinations.

TEST_F(AttributeCommandsTest, LayerSwitchesChangeOnlyWhatTheItemNames)
{
    HostModel::Attribute* roofs = host->project.attributes.Find(API_LayerID, Existing(API_LayerID, "Roofs").record.header.index);
    roofs->record.header.flags = APILay_Hidden | APILay_Locked;
    CreateOne("CreateLayers", "layerDataArray", API_LayerID, {{"name", "Roofs"}, {"isHidden", false}, {"intersectionGroupNr", 4}}, true);
    EXPECT_EQ(GetOne("GetLayers", "layers", Ref(API_LayerID, "Roofs")),
              Json({{"attributeId", Ref(API_LayerID, "Roofs")["attributeId"]}, {"index", roofs->record.header.index}, {"name", "Roofs"},
                    {"isHidden", false}, {"isLocked", true}, {"isWireframe", false}, {"intersectionGroupNr", 4}}));
}

TEST_F(AttributeCommandsTest, ANewLayerCombinationHoldsEveryLayer)
{
    const Json roofs = Ref(API_LayerID, "Roofs");
    const Json layer = {{"attributeId", roofs["attributeId"]}, {"isHidden", true}, {"isLocked", false}, {"isWireframe", true}, {"intersectionGroupNr", 3}};
    const HostModel::Attribute& combination =
        CreateOne("CreateLayerCombinations", "layerCombinationDataArray", API_LayerCombID, {{"name", "Roofs Only"}, {"layers", {layer}}});
    const auto layers = host->project.attributes.OfType(API_LayerID);
    ASSERT_EQ(combination.layerStates.size(), layers.size());
    EXPECT_EQ(combination.record.layerComb.layerCount, static_cast<Int32>(layers.size()));
    for (const HostModel::LayerState& state : combination.layerStates) {
        const bool isRoofs = state.layer == Existing(API_LayerID, "Roofs").record.header.index;
        EXPECT_EQ(state.flags, isRoofs ? (APILay_Hidden | APILay_ForceToWire) : 0) << state.layer;
        EXPECT_EQ(state.intersectionGroup, isRoofs ? 3 : 1) << state.layer;
    }

    const Json answer = Run("GetLayerCombinations", {{"attributes", {RefOf(combination.record.header.guid)}}});
    const Json& details = answer["layerCombinations"][0]["layerCombination"];
    EXPECT_EQ(details["attributeIndex"], combination.record.header.index);
    EXPECT_EQ(details["name"], "Roofs Only");
    ASSERT_EQ(details["layers"].size(), layers.size());
    EXPECT_EQ(details["layers"][0], Json({{"attributeId", {{"guid", GuidText(layers[0]->record.header.guid)}}}, {"isHidden", false},
                                          {"isLocked", false}, {"isWireframe", false}, {"intersectionGroupNr", 1}}));
    const auto roofsEntry = std::find_if(details["layers"].begin(), details["layers"].end(), [&](const Json& l) { return l["attributeId"] == roofs["attributeId"]; });
    ASSERT_NE(roofsEntry, details["layers"].end());
    EXPECT_EQ(*roofsEntry, layer);
}

TEST_F(AttributeCommandsTest, AnOverwrittenCombinationRebuildsListedLayersAndKeepsTheOthers)
{
    const API_Guid combination = Existing(API_LayerCombID, "Solar Study - Building").record.header.guid;
    HostModel::Attribute* kept = host->project.attributes.Find(API_LayerCombID, Existing(API_LayerCombID, "Solar Study - Building").record.header.index);
    const API_AttributeIndex roofs = Existing(API_LayerID, "Roofs").record.header.index;
    const API_AttributeIndex slabs = Existing(API_LayerID, "Slabs").record.header.index;
    for (HostModel::LayerState& state : kept->layerStates)
        if (state.layer == roofs || state.layer == slabs)
            state = {state.layer, APILay_Locked, 5};
    // (Adding a layer moves the project's attributes: kept is not used after this.)
    const API_AttributeIndex trees = CreateOne("CreateLayers", "layerDataArray", API_LayerID, {{"name", "Trees"}}).record.header.index;

    const Json listed = {{"attributeId", Ref(API_LayerID, "Roofs")["attributeId"]}, {"isHidden", true}, {"isLocked", false},
                         {"isWireframe", false}, {"intersectionGroupNr", 1}};
    const Json answer = Run("CreateLayerCombinations", {{"layerCombinationDataArray", {{{"name", "Solar Study - Building"}, {"layers", {listed}}}}},
                                                        {"overwriteExisting", true}});
    EXPECT_EQ(answer["attributeIds"][0], RefOf(combination));
    const auto stateOf = [&](API_AttributeIndex layer) {
        const HostModel::Attribute* now = Named(API_LayerCombID, "Solar Study - Building");
        for (const HostModel::LayerState& state : now->layerStates)
            if (state.layer == layer)
                return std::pair(state.flags, state.intersectionGroup);
        return std::pair(-1, -1);
    };
    EXPECT_EQ(stateOf(roofs), std::pair(APILay_Hidden, 1)) << "a listed layer is built from scratch: its lock goes";
    EXPECT_EQ(stateOf(slabs), std::pair(APILay_Locked, 5)) << "an unlisted layer keeps its state";
    EXPECT_EQ(stateOf(trees), std::pair(0, 1)) << "a layer made since then gets the default state";
}

TEST_F(AttributeCommandsTest, LayerCombinationReadFailuresAnswerTheirEntries)
{
    const Json combination = Ref(API_LayerCombID, "All Visible");
    host->faults.Fail(HostOpId::HostAttributeDefsGet, kInjected, 0, 1);
    const Json answer = Run("GetLayerCombinations", {{"attributes", {Ref(API_LayerID, "Roofs"), combination, combination}}});
    EXPECT_EQ(answer["layerCombinations"][0], Error(kNotFound, "Failed to retrieve layer combination attribute."));
    EXPECT_EQ(answer["layerCombinations"][1], Error(kInjected, "Failed to retrieve details of layer combination attribute."));
    EXPECT_TRUE(answer["layerCombinations"][2].contains("layerCombination"));
}

TEST_F(AttributeCommandsTest, EightBitNamesAreCutWhereTheFullNameIsNot)
{
    const std::string longName = std::string(300, 'a') + "\xC3\xA9";
    CreateOne("CreateLayerCombinations", "layerCombinationDataArray", API_LayerCombID, {{"name", longName}, {"layers", Json::array()}});
    const Json reference = RefOf(Existing(API_LayerCombID, longName).record.header.guid);
    EXPECT_EQ(Run("GetLayerCombinations", {{"attributes", {reference}}})["layerCombinations"][0]["layerCombination"]["name"], longName);
    const Json listed = Run("GetAttributesByType", {{"attributeType", "LayerCombination"}})["attributes"].back();
    EXPECT_EQ(listed["name"], std::string(255, 'a')) << "the 8-bit name holds 255 bytes";
}

// Line types.

TEST_F(AttributeCommandsTest, LineTypesReadBackAsTheyWereMade)
{
    const Json symbolItem = {{"itemType", "Arc"}, {"centerOffset", 0.5}, {"length", 2.0}, {"begPos", {{"x", 1.0}, {"y", 2.0}}},
                             {"endPos", {{"x", 3.0}, {"y", 4.0}}}, {"radius", 0.25}, {"beginAngle", 0.1}, {"endAngle", 1.2}};
    const Json answer = Run("CreateLines", {{"lineDataArray",
                                             {{{"name", "Fence"}, {"scaleWithPlan", false}, {"defineScale", 50.0}, {"lineType", "Symbol"},
                                               {"period", 3.0}, {"height", 0.5}, {"lineItems", {symbolItem, {{"itemType", "Dot"}}}}},
                                              {{"name", "Hidden"}, {"scaleWithPlan", true}, {"lineType", "Dashed"}, {"period", 1.5},
                                               {"dashItems", {{{"dash", 1.0}, {"gap", 0.5}}}}},
                                              {{"name", "Plain"}, {"lineType", "Solid"}, {"period", 9.0}}}}});
    ASSERT_EQ(answer["attributeIds"].size(), 3u);
    const HostModel::Attribute& fence = Existing(API_LinetypeID, "Fence");
    EXPECT_EQ(fence.record.header.flags & (APILine_FixScale | APILine_ScaleWithPlan), APILine_FixScale) << "false sets the fixed scale";
    const Json lines = Run("GetLines", {{"attributeIds", answer["attributeIds"]}})["lines"];
    const Json dot = {{"itemType", "Dot"}, {"centerOffset", 0.0}, {"length", 0.0}, {"begPos", {{"x", 0.0}, {"y", 0.0}}},
                      {"endPos", {{"x", 0.0}, {"y", 0.0}}}, {"radius", 0.0}, {"beginAngle", 0.0}, {"endAngle", 0.0}};
    Json fenceEntry = lines[0];
    fenceEntry.erase("attributeId");
    fenceEntry.erase("index");
    EXPECT_EQ(fenceEntry, Json({{"name", "Fence"}, {"scaleWithPlan", false}, {"defineScale", 50.0}, {"lineType", "Symbol"}, {"period", 3.0},
                                {"height", 0.5}, {"lineItems", {symbolItem, dot}}}));
    EXPECT_EQ(lines[1]["dashItems"], Json::array({{{"dash", 1.0}, {"gap", 0.5}}}));
    EXPECT_FALSE(lines[1].contains("height")) << "only symbol lines have a height";
    EXPECT_FALSE(lines[1].contains("lineItems"));
    EXPECT_FALSE(lines[2].contains("period")) << "a solid line has no period, even when fields would allow it";
    EXPECT_FALSE(lines[2].contains("dashItems"));
    EXPECT_EQ(GetOne("GetLines", "lines", answer["attributeIds"][2], {"period", "height", "lineType"}).size(), 4u);
}

TEST_F(AttributeCommandsTest, OverwritingADashedLineKeepsItsDashesUnlessNewOnesAreGiven)
{
    const Json dashed = Ref(API_LinetypeID, "Dashed");
    const Json before = GetOne("GetLines", "lines", dashed);
    ASSERT_EQ(before["dashItems"].size(), 2u);
    CreateOne("CreateLines", "lineDataArray", API_LinetypeID, {{"name", "Dashed"}, {"scaleWithPlan", false}}, true);
    const Json kept = GetOne("GetLines", "lines", dashed);
    EXPECT_EQ(kept["dashItems"], before["dashItems"]);
    EXPECT_EQ(kept["scaleWithPlan"], false);
    EXPECT_EQ(Existing(API_LinetypeID, "Dashed").record.linetype.nItems, 2);

    CreateOne("CreateLines", "lineDataArray", API_LinetypeID, {{"name", "Dashed"}, {"lineType", "Dashed"}, {"dashItems", Json::array()}}, true);
    EXPECT_EQ(Existing(API_LinetypeID, "Dashed").record.linetype.nItems, 0);
    EXPECT_EQ(GetOne("GetLines", "lines", dashed)["dashItems"], Json::array());
}

TEST_F(AttributeCommandsTest, ItemsAreLimitedToWhatTheDefinitionsHoldAndReadOnlyWhenWanted)
{
    HostModel::Attribute* dashed = host->project.attributes.Find(API_LinetypeID, Existing(API_LinetypeID, "Dashed").record.header.index);
    dashed->record.linetype.nItems = 5;
    EXPECT_EQ(GetOne("GetLines", "lines", Ref(API_LinetypeID, "Dashed"))["dashItems"].size(), 2u);
    dashed->record.linetype.nItems = 1;
    EXPECT_EQ(GetOne("GetLines", "lines", Ref(API_LinetypeID, "Dashed"))["dashItems"].size(), 1u);

    host->logs.Calls(true);
    GetOne("GetLines", "lines", Ref(API_LinetypeID, "Dashed"), {"lineType", "lineItems"});
    EXPECT_TRUE(Calls("HostAttributeDefsGet").empty()) << "a dashed line's symbol items are never read";
    host->faults.Fail(HostOpId::HostAttributeDefsGet, kInjected, 0, 1);
    const Json withoutItems = GetOne("GetLines", "lines", Ref(API_LinetypeID, "Dashed"));
    EXPECT_EQ(withoutItems["lineType"], "Dashed");
    EXPECT_FALSE(withoutItems.contains("dashItems")) << "unreadable items are left out, not reported";
}

TEST_F(AttributeCommandsUncheckedTest, UnknownLineWordsFallBack)
{
    const Json answer = Run("CreateLines", {{"lineDataArray",
                                             {{{"name", "Odd"}, {"lineType", "Symbol"}, {"lineItems", {{{"itemType", "Zigzag"}}}}},
                                              {{"name", "Odder"}, {"lineType", "dashed"}}}}});
    EXPECT_EQ(GetOne("GetLines", "lines", answer["attributeIds"][0])["lineItems"][0]["itemType"], "Line");
    EXPECT_EQ(GetOne("GetLines", "lines", answer["attributeIds"][1])["lineType"], "Solid");
}

// Surfaces.

TEST_F(AttributeCommandsTest, SurfaceValuesAreCutTowardZeroToSixteenBits)
{
    const std::pair<double, Int32> cases[] = {{49.9, 49}, {-1.5, -1}, {100.0, 100}, {1.0e6, 32767}, {-1.0e6, -32768}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        CreateOne("CreateSurfaces", "surfaceDataArray", API_MaterialID, {{"name", "Render"}, {"ambientReflection", given}, {"shine", given}}, true);
        const Json surface = GetOne("GetSurfaces", "surfaces", Ref(API_MaterialID, "Render"), {"ambientReflection", "shine"});
        EXPECT_EQ(surface["ambientReflection"], stored);
        EXPECT_EQ(surface["shine"], stored);
    }
}

TEST_F(AttributeCommandsTest, SurfacesReadBackAsTheyWereMade)
{
    const API_Guid hatch = AddToProject(API_FilltypeID, "Hatch").record.header.guid;
    const API_AttributeIndex hatchIndex = host->project.attributes.FindByGuid(hatch)->record.header.index;
    const Json texture = {{"name", "Timber-Oak"}, {"rotationAngle", 0.5}, {"xSize", 2.0}, {"ySize", 1.0}, {"FillRectangle", true},
                          {"mirrorY", true}, {"alphaChannelChangesDiffuseColor", true}, {"useAlphaChannel", false}};
    const Json item = {{"name", "Oak"}, {"materialType", "Plastic"}, {"diffuseReflection", 80}, {"surfaceColor", {{"red", 0.5}, {"green", 0.25}, {"blue", 0.0}}},
                       {"fillId", RefOf(hatch)}, {"texture", texture}};
    const HostModel::Attribute& oak = CreateOne("CreateSurfaces", "surfaceDataArray", API_MaterialID, item);
    EXPECT_EQ(oak.record.material.texture.status, APITxtr_LinkMat | APITxtr_FillRectNatur | APITxtr_MirrorY | APITxtr_DiffusePattern);
    const Json surface = GetOne("GetSurfaces", "surfaces", RefOf(oak.record.header.guid), {"materialType", "diffuseReflection", "surfaceColor", "fillId", "texture"});
    EXPECT_EQ(surface["materialType"], "Plastic");
    EXPECT_EQ(surface["diffuseReflection"], 80);
    EXPECT_EQ(surface["surfaceColor"], item["surfaceColor"]);
    EXPECT_EQ(surface["fillId"], RefOf(hatch));
    EXPECT_EQ(surface["texture"], Json({{"name", "Timber-Oak"}, {"rotationAngle", 0.5}, {"xSize", 2.0}, {"ySize", 1.0}, {"FillRectangle", true},
                                        {"FitPicture", false}, {"mirrorX", false}, {"mirrorY", true}, {"useAlphaChannel", false},
                                        {"alphaChannelChangesTransparency", false}, {"alphaChannelChangesSurfaceColor", false},
                                        {"alphaChannelChangesAmbientColor", false}, {"alphaChannelChangesSpecularColor", false},
                                        {"alphaChannelChangesDiffuseColor", true}}));

    // Overwriting cannot clear a texture bit; a fill that resolves to nothing leaves the fill.
    CreateOne("CreateSurfaces", "surfaceDataArray", API_MaterialID,
              {{"name", "Oak"}, {"texture", {{"name", "Timber-Ash"}, {"mirrorY", false}}}, {"fillId", Ref(API_LayerID, "Roofs")}}, true);
    const HostModel::Attribute& overwritten = Existing(API_MaterialID, "Oak");
    EXPECT_NE(overwritten.record.material.texture.status & APITxtr_MirrorY, 0);
    EXPECT_EQ(overwritten.record.material.ifill, hatchIndex);
}

TEST_F(AttributeCommandsTest, ATextureWithOnlyANameLinksItAndNothingElse)
{
    const std::u16string longName(300, u'x');
    const HostModel::Attribute& render =
        CreateOne("CreateSurfaces", "surfaceDataArray", API_MaterialID, {{"name", "Render"}, {"texture", {{"name", GS::Utf16ToUtf8(longName)}}}});
    EXPECT_EQ(render.record.material.texture.status, APITxtr_LinkMat);
    const Json surface = GetOne("GetSurfaces", "surfaces", Ref(API_MaterialID, "Render"));
    EXPECT_EQ(surface["texture"]["name"], std::string(255, 'x')) << "a texture name keeps 255 characters";
    EXPECT_FALSE(surface.contains("fillId")) << "a surface without a vectorial fill answers none";
    EXPECT_EQ(GetOne("GetSurfaces", "surfaces", Ref(API_MaterialID, "Concrete"))["texture"]["name"], "") << "no texture: an empty name";
}

TEST_F(AttributeCommandsUncheckedTest, AnUnknownMaterialTypeMakesAGeneralSurface)
{
    for (const char* word : {"matte", "Velvet"}) {
        const HostModel::Attribute& made = CreateOne("CreateSurfaces", "surfaceDataArray", API_MaterialID, {{"name", word}, {"materialType", word}});
        EXPECT_EQ(made.record.material.mtype, 0) << word;
    }
}

// Building materials.

TEST_F(AttributeCommandsTest, BuildingMaterialsReadBackAsTheyWereMade)
{
    const Json item = {{"name", "Cork"}, {"id", "BM-CRK"}, {"manufacturer", "Bark & Co"}, {"description", "Expanded cork board."},
                       {"connPriority", 50}, {"cutFillIndex", 3}, {"cutFillPen", 12}, {"cutFillBackgroundPen", 0}, {"cutSurfaceIndex", 5},
                       {"cutFillOrientation", "FitToSkin"}, {"thermalConductivity", 0.04}, {"density", 120.0}, {"heatCapacity", 1800.0},
                       {"embodiedEnergy", 4.0}, {"embodiedCarbon", -1.1}, {"showUncutLines", true}, {"collisionDetection", false}};
    const HostModel::Attribute& cork = CreateOne("CreateBuildingMaterials", "buildingMaterialDataArray", API_BuildingMaterialID, item);
    EXPECT_TRUE(cork.record.buildingMaterial.doNotParticipateInCollisionDetection);
    EXPECT_EQ(cork.record.buildingMaterial.connPriority, 101) << "the host keeps the priority in its stored form";
    Json expected = item;
    expected.erase("name");
    Json answered = GetOne("GetBuildingMaterials", "buildingMaterials", RefOf(cork.record.header.guid));
    EXPECT_EQ(answered["name"], "Cork");
    for (const char* fixed : {"attributeId", "index", "name"})
        answered.erase(fixed);
    EXPECT_EQ(answered, expected) << "every member, in the fixed order";

    EXPECT_EQ(GetOne("GetBuildingMaterials", "buildingMaterials", RefOf(cork.record.header.guid), {"density"}).size(), 4u);
    const Json physical = Run("GetBuildingMaterialPhysicalProperties", {{"attributeIds", {RefOf(cork.record.header.guid), Ref(API_LayerID, "Roofs")}}});
    const Json values = {{"thermalConductivity", 0.04}, {"density", 120.0}, {"heatCapacity", 1800.0}, {"embodiedEnergy", 4.0}, {"embodiedCarbon", -1.1}};
    Json expectedPhysical = Json::object();
    expectedPhysical["properties"] = Json::array({Json({{"properties", values}}), Error(kNotFound, "Failed to retrieve attribute.")});
    EXPECT_EQ(physical, expectedPhysical);
}

TEST_F(AttributeCommandsTest, OverwritingAMaterialChangesOnlyWhatTheItemNames)
{
    const Json concrete = Ref(API_BuildingMaterialID, "Concrete - Structural");
    const Json before = GetOne("GetBuildingMaterials", "buildingMaterials", concrete);
    CreateOne("CreateBuildingMaterials", "buildingMaterialDataArray", API_BuildingMaterialID, {{"name", "Concrete - Structural"}, {"density", 2500.0}}, true);
    Json expected = before;
    expected["density"] = 2500.0;
    EXPECT_EQ(GetOne("GetBuildingMaterials", "buildingMaterials", concrete), expected);
    EXPECT_EQ(before["id"], "BM-CON-01");
}

TEST_F(AttributeCommandsUncheckedTest, AnUnknownCutFillOrientationIsTheProjectOrigin)
{
    const HostModel::Attribute& made = CreateOne("CreateBuildingMaterials", "buildingMaterialDataArray", API_BuildingMaterialID,
                                                 {{"name", "Odd"}, {"cutFillOrientation", "fitToSkin"}});
    EXPECT_EQ(made.record.buildingMaterial.cutFillOrientation, 0);
    EXPECT_EQ(GetOne("GetBuildingMaterials", "buildingMaterials", RefOf(made.record.header.guid), {"cutFillOrientation"})["cutFillOrientation"],
              "ProjectOrigin");
}

// Zone categories.

TEST_F(AttributeCommandsTest, ANewZoneCategoryTakesTheFirstCategorysStamp)
{
    const HostModel::Attribute first = *host->project.attributes.Find(API_ZoneCatID, 1);
    const HostModel::Attribute& office = CreateOne("CreateZoneCategories", "zoneCategoryDataArray", API_ZoneCatID,
                                                   {{"name", "Office"}, {"categoryCode", "OFF"}, {"stampName", "Ignored"}, {"stampMainGuid", "11111111-2222-3333-4444-555555555555"}});
    EXPECT_EQ(office.stampParameters, first.stampParameters);
    ASSERT_FALSE(office.stampParameters.empty());
    const Json answered = GetOne("GetZoneCategories", "zoneCategories", RefOf(office.record.header.guid));
    const Json source = GetOne("GetZoneCategories", "zoneCategories", RefOf(first.record.header.guid));
    EXPECT_EQ(answered["categoryCode"], "OFF");
    for (const char* member : {"stampName", "stampMainGuid", "stampRevGuid"})
        EXPECT_EQ(answered[member], source[member]) << member << ": a lone stamp identifier uses none of the stamp members";
}

TEST_F(AttributeCommandsTest, ZoneCategoryStampsChangeOnlyWithBothReadableIdentifiers)
{
    const std::string main = "11111111-2222-3333-4444-555555555555";
    const std::string revision = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
    const Json communal = Ref(API_ZoneCatID, "Communal");
    const Json before = GetOne("GetZoneCategories", "zoneCategories", communal);
    CreateOne("CreateZoneCategories", "zoneCategoryDataArray", API_ZoneCatID,
              {{"name", "Communal"}, {"stampName", "Lost"}, {"stampMainGuid", main}, {"stampRevGuid", "not an identifier"}}, true);
    EXPECT_EQ(GetOne("GetZoneCategories", "zoneCategories", communal), before) << "an unreadable identifier keeps the stamp";

    CreateOne("CreateZoneCategories", "zoneCategoryDataArray", API_ZoneCatID,
              {{"name", "Communal"}, {"stampName", "Room Stamp"}, {"stampMainGuid", main}, {"stampRevGuid", revision}}, true);
    const Json changed = GetOne("GetZoneCategories", "zoneCategories", communal);
    EXPECT_EQ(changed["stampName"], "Room Stamp");
    EXPECT_EQ(changed["stampMainGuid"], "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(changed["stampRevGuid"], "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
    const std::string parametersBefore = Existing(API_ZoneCatID, "Communal").stampParameters;
    CreateOne("CreateZoneCategories", "zoneCategoryDataArray", API_ZoneCatID,
              {{"name", "Communal"}, {"color", {{"red", 0.1}, {"green", 0.2}, {"blue", 0.3}}}}, true);
    Json expected = changed;
    expected["color"] = {{"red", 0.1}, {"green", 0.2}, {"blue", 0.3}};
    EXPECT_EQ(GetOne("GetZoneCategories", "zoneCategories", communal), expected) << "code and stamp stay";
    EXPECT_EQ(Existing(API_ZoneCatID, "Communal").stampParameters, parametersBefore) << "an overwritten category keeps its stamp parameters";
}

// MEP systems: the domain is one value from Archicad 29 on, flags before.

TEST_F(AttributeCommandsTest, MEPSystemsReadBackAsTheyWereMade)
{
    const API_Guid hatch = AddToProject(API_FilltypeID, "Hatch").record.header.guid;
    const Json item = {{"name", "Return Air"}, {"domain", "CableCarrier"}, {"contourPen", 4}, {"fillPen", 0}, {"fillBackgroundPen", 0},
                       {"centerLinePen", 255}, {"fillId", RefOf(hatch)}, {"centerLineTypeId", Ref(API_LinetypeID, "Dashed")}};
    const HostModel::Attribute& system = CreateOne("CreateMEPSystems", "mepSystemDataArray", API_MEPSystemID, item);
    Json expected = item;
    expected["domain"] = {"CableCarrier"};
    Json answered = GetOne("GetMEPSystems", "mepSystems", RefOf(system.record.header.guid));
    answered.erase("attributeId");
    answered.erase("index");
    EXPECT_EQ(answered, expected);

    EXPECT_EQ(GetOne("GetMEPSystems", "mepSystems", Ref(API_MEPSystemID, "Domestic Water"), {"domain", "fillId"}),
              Json({{"attributeId", Ref(API_MEPSystemID, "Domestic Water")["attributeId"]}, {"index", 2}, {"name", "Domestic Water"}, {"domain", {"Piping"}}}))
        << "a system without a fill answers no fillId";
}

TEST_F(AttributeCommandsUncheckedTest, MEPSystemDomainWordsByHostVersion)
{
    const auto domainOf = [&](const std::string& name) { return GetOne("GetMEPSystems", "mepSystems", Ref(API_MEPSystemID, name), {"domain"})["domain"]; };
    CreateOne("CreateMEPSystems", "mepSystemDataArray", API_MEPSystemID, {{"name", "A"}, {"domain", "Ventilation"}});
    CreateOne("CreateMEPSystems", "mepSystemDataArray", API_MEPSystemID, {{"name", "B"}, {"domain", "Pipng"}});
    CreateOne("CreateMEPSystems", "mepSystemDataArray", API_MEPSystemID, {{"name", "Domestic Water"}, {"domain", "CableCarrier"}}, true);
    if (OMBRAVO_HOST_VERSION <= 28) {
        EXPECT_EQ(domainOf("A"), Json({"Ventilation"}));
        EXPECT_EQ(domainOf("B"), Json::array()) << "a word that names no domain sets no flag";
        EXPECT_EQ(domainOf("Domestic Water"), Json({"Piping", "CableCarrier"})) << "an overwritten system keeps the flags it had";
        const HostModel::Attribute& b = Existing(API_MEPSystemID, "B");
        EXPECT_FALSE(b.record.mepSystem.isForVentilation || b.record.mepSystem.isForPiping || b.record.mepSystem.isForCableCarrier);
    } else {
        EXPECT_EQ(domainOf("A"), Json({"Ventilation"}));
        EXPECT_EQ(domainOf("B"), Json({"Ventilation"})) << "a word that names no domain gives ventilation";
        EXPECT_EQ(domainOf("Domestic Water"), Json({"CableCarrier"}));
        EXPECT_EQ(Existing(API_MEPSystemID, "B").record.mepSystem.domain, API_MEPVentilationDomain);
    }
}

}  // namespace
}  // namespace HostTests
