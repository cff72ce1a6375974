// The general attribute commands run in-process against the sample project: the overwrite rule
// of the Create commands, the Get commands' "fields" filter, listing and deleting, and what
// each family reads and writes. The project is read back from the host's model; every handle
// and definitions record a command obtains is given back.

#include "AttributeCommandsSupport.hpp"

#include <algorithm>
#include <string>

namespace HostTests {
namespace {

// The overwrite rule, with layers as the family.

TEST_F(AttributeCommandsTest, ExistingNameWithoutOverwriteRefusesOnlyThatItem)
{
    // A copy rather than a reference, because the flags have to be compared with their value from
    // before the command ran.
    const HostModel::Attribute roofsBefore = Existing(API_LayerID, "Roofs");
    // Roofs is asked for as hidden, so an overwrite applied by mistake could show in the flags.
    // Trees is new and follows the refused item, which shows that the refusal does not end the
    // list.
    const Json answer = Run("CreateLayers", {{"layerDataArray", {{{"name", "Roofs"}, {"isHidden", true}}, {{"name", "Trees"}}}}});
    ASSERT_EQ(answer["attributeIds"].size(), 2u) << answer.dump();
    EXPECT_EQ(answer["attributeIds"][0], Error(kAlreadyExists, "Already exists."));
    const HostModel::Attribute& trees = Existing(API_LayerID, "Trees");
    EXPECT_EQ(answer["attributeIds"][1], RefOf(trees.record.header.guid));
    EXPECT_EQ(Existing(API_LayerID, "Roofs").record.header.flags, roofsBefore.record.header.flags) << "the existing layer is not touched";
    // One refused and one created item must give two releases, so the early way out for an
    // existing name has to release its definitions too.
    EXPECT_EQ(Calls("HostAttributeDefsDispose").size(), 2u) << "each item's definitions are released, whatever its outcome";
}

// The overwrite rule across the families, the ten with a Create command: each case on a fresh
// sample project, read back from the host's model.
TEST_F(AttributeCommandsTest, CreateOrOverwriteFindsByIndexThenIdentifierThenName)
{
    // The command and list names build the request, while the type is used to look the result up
    // in the host's model. The two attribute names must differ and must exist in the sample,
    // because the cases point an identifier at the first and an index at the second.
    struct Family {
        const char* command;
        const char* list;
        API_AttrTypeID type;
        const char* first;   // two attributes of the sample project
        const char* second;
        Json members;  // what an item of the family needs besides its name
    };
    // References that name no attribute are enough here: a composite item has to carry these
    // members, but the test looks only at how the attribute is found, not at its skins.
    const Json nothing = RefOf(APINULLGuid);
    const Json skins = {{{"type", "Core"}, {"buildingMaterialId", nothing}, {"framePen", 1}, {"thickness", 0.2}}};
    const Json separators = Json::array({{{"lineTypeId", nothing}, {"linePen", 1}}, {{"lineTypeId", nothing}, {"linePen", 1}}});
    // Most rows need only a name. Layer combinations also carry a layer list, which may be empty,
    // and composites carry one skin with a separator on either side.
    const Family families[] = {
        {"CreateLayers", "layerDataArray", API_LayerID, "Roofs", "Slabs", Json::object()},
        {"CreateLayerCombinations", "layerCombinationDataArray", API_LayerCombID, "All Visible", "Solar Study - Site", {{"layers", Json::array()}}},
        {"CreateLines", "lineDataArray", API_LinetypeID, "Dashed", "Site Boundary", Json::object()},
        {"CreateSurfaces", "surfaceDataArray", API_MaterialID, "Brick", "Glass", Json::object()},
        {"CreateBuildingMaterials", "buildingMaterialDataArray", API_BuildingMaterialID, "Brick - Facade", "Roof - Tiled", Json::object()},
        {"CreateZoneCategories", "zoneCategoryDataArray", API_ZoneCatID, "Communal", "Circulation", Json::object()},
        {"CreateMEPSystems", "mepSystemDataArray", API_MEPSystemID, "Supply Air", "Cable Tray", Json::object()},
        {"CreateFills", "fillDataArray", API_FilltypeID, "Brick Hatch", "Gravel", Json::object()},
        {"CreateComposites", "compositeDataArray", API_CompWallID, "Exterior Wall - Brick on Concrete", "Floor Slab",
         {{"skins", skins}, {"separators", separators}}},
        {"CreatePenTables", "penTableDataArray", API_PenTableID, "Layout Pens", "Shadow Study Pens", Json::object()},
    };
    // Compared further down as text with what GuidText gives, so its spelling, upper-case letters
    // included, has to match that form.
    const std::string freeGuid = "0E0E0E0E-1111-4222-8333-444455556666";
    // The two Modifies outcomes tell which attribute was hit, and that is how the search order is
    // proved when an item points at both.
    enum class Outcome { Created, CreatedWithGivenGuid, Refused, ModifiesFirst, ModifiesSecond };
    // The flags choose which ways of addressing an attribute go into the item. The name "first" is
    // a placeholder, since the real name differs from family to family.
    struct Case {
        const char* what;
        const char* name;  // "first": the first attribute's name
        bool overwrite;
        bool firstGuid;
        bool secondIndex;
        bool unknownGuid;
        Outcome outcome;
    };
    // The cases in the middle send contradicting hints on purpose. With overwrite, the first
    // attribute's identifier and the second's index arrive together, and the second is changed, so
    // the index is looked at before the identifier. The same pair without overwrite creates a new
    // attribute, because only the name counts then.
    const Case cases[] = {
        {"a new name", "Made Here", false, false, false, false, Outcome::Created},
        {"an existing name without overwrite", "first", false, false, false, false, Outcome::Refused},
        {"without overwrite, identifier and index are ignored", "Made Here", false, true, true, false, Outcome::Created},
        {"overwrite by identifier: that attribute takes the name", "Renamed", true, true, false, false, Outcome::ModifiesFirst},
        {"overwrite by index given as text", "Renamed", true, false, true, false, Outcome::ModifiesSecond},
        {"the index wins over the identifier", "Renamed", true, true, true, false, Outcome::ModifiesSecond},
        {"overwrite by name", "first", true, false, false, false, Outcome::ModifiesFirst},
        {"an unknown identifier and a new name: created with that identifier", "Made Here", true, false, false, true,
         Outcome::CreatedWithGivenGuid},
    };
    // Serialized once and used twice: to rebuild the project for every case, and as the expected
    // state after a refusal.
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    for (const Family& family : families) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(family.command) + ": " + c.what);
            // Parsed again for each case, since the project is moved into the host and the case
            // may change it. Without this, "Made Here" from one case would already exist in the
            // next.
            HostModel::Project fresh;
            std::string error;
            ASSERT_TRUE(HostModel::ProjectFromJson(sample, fresh, error)) << error;
            host->ReplaceProject(std::move(fresh));
            // Copies, because the command may rename an attribute or add one to the project, and
            // the checks need the identifiers, indices and names from before.
            const HostModel::Attribute first = Existing(family.type, family.first);
            const HostModel::Attribute second = Existing(family.type, family.second);
            const std::size_t countBefore = host->project.attributes.OfType(family.type).size();

            // Starts from a copy of the family's members, so that an identifier or index set for
            // one case does not reach the next.
            Json item = family.members;
            const std::string name = std::string(c.name) == "first" ? family.first : c.name;
            item["name"] = name;
            if (c.firstGuid)
                item["attributeId"] = {{"guid", GuidText(first.record.header.guid)}};
            // No case sets both identifier flags; if one did, this assignment would replace the
            // first attribute's identifier.
            if (c.unknownGuid)
                item["attributeId"] = {{"guid", freeGuid}};
            // The index travels as text, for example "2" and not 2.
            if (c.secondIndex)
                item["index"] = std::to_string(second.record.header.index);
            const Json entry = CreateEntry(family.command, family.list, item, c.overwrite);

            const std::size_t countAfter = host->project.attributes.OfType(family.type).size();
            // Looked up by the name that was sent, so in the Modifies cases it finds the target
            // under its new name. It may be null, hence the assertions before it is used.
            const HostModel::Attribute* named = Named(family.type, name);
            switch (c.outcome) {
                case Outcome::Refused:
                    // Composites answer a refusal with their own code and text, unlike the other
                    // families in the table.
                    EXPECT_EQ(entry, family.type == API_CompWallID ? Error(-7003, "Composite already exists.") : Error(kAlreadyExists, "Already exists."));
                    // Comparing the whole attribute list catches more than a count would: a
                    // changed member or a change in another family would also show.
                    EXPECT_EQ(HostModel::ProjectToJson(host->project)["attributes"], sample["attributes"]) << "nothing changes";
                    break;
                case Outcome::Created:
                case Outcome::CreatedWithGivenGuid:
                    ASSERT_NE(named, nullptr) << entry.dump();
                    EXPECT_EQ(countAfter, countBefore + 1);
                    EXPECT_EQ(entry, RefOf(named->record.header.guid));
                    // The new attribute has to be the last of its type. An index sent without
                    // overwrite therefore does not decide where it lands.
                    EXPECT_EQ(named->record.header.index, host->project.attributes.OfType(family.type).back()->record.header.index)
                        << "the next free index";
                    // Only an overwrite request with an unknown identifier hands that identifier
                    // to the new attribute. In the plain case the item may carry the first
                    // attribute's identifier, and the new one must not share it.
                    if (c.outcome == Outcome::CreatedWithGivenGuid)
                        EXPECT_EQ(GuidText(named->record.header.guid), freeGuid);
                    else
                        EXPECT_NE(named->record.header.guid, first.record.header.guid);
                    break;
                case Outcome::ModifiesFirst:
                case Outcome::ModifiesSecond: {
                    // Target is the attribute that should change and other the one that should
                    // not. Both are the copies from before the command, so they still hold the old
                    // names.
                    const HostModel::Attribute& target = c.outcome == Outcome::ModifiesFirst ? first : second;
                    const HostModel::Attribute& other = c.outcome == Outcome::ModifiesFirst ? second : first;
                    ASSERT_NE(named, nullptr) << entry.dump();
                    // An unchanged count tells a modification from a deletion missed or a second
                    // attribute made under the new name.
                    EXPECT_EQ(countAfter, countBefore);
                    EXPECT_EQ(entry, RefOf(target.record.header.guid)) << "the overwritten attribute keeps its identifier";
                    EXPECT_EQ(named->record.header.guid, target.record.header.guid);
                    EXPECT_EQ(named->record.header.index, target.record.header.index);
                    // Found by identifier and compared with its old name. In the case where index
                    // and identifier disagree, this shows that the attribute named by the
                    // identifier was left alone.
                    EXPECT_EQ(host->project.attributes.FindByGuid(other.record.header.guid)->name, other.name);
                    break;
                }
            }
        }
    }
}

// Covers both paths of the Create command in one request: a refused create, a refused modify, and
// a later item that must still succeed.
TEST_F(AttributeCommandsTest, HostRefusalsAnswerTheirEntryWithTheHostsCode)
{
    // The last two numbers say how many calls pass first and how many fail after that. With 0 and
    // 1 the first create fails and the second, for Hedges, goes through.
    host->faults.Fail(HostOpId::HostAttributeCreate, kInjected, 0, 1);
    host->faults.Fail(HostOpId::HostAttributeModify, kInjected, 0, 1);
    // Trees is new and takes the failing create. Roofs exists and overwriting is on, so it takes
    // the failing modify. Hedges is new and meets a create that works again.
    const Json answer = Run("CreateLayers", {{"layerDataArray", {{{"name", "Trees"}}, {{"name", "Roofs"}}, {{"name", "Hedges"}}}},
                                             {"overwriteExisting", true}});
    ASSERT_EQ(answer["attributeIds"].size(), 3u);
    EXPECT_EQ(answer["attributeIds"][0], Error(kInjected, "Failed to create."));
    EXPECT_EQ(answer["attributeIds"][1], Error(kInjected, "Failed to modify."));
    EXPECT_EQ(answer["attributeIds"][2], RefOf(Existing(API_LayerID, "Hedges").record.header.guid)) << "a failing item stops nothing";
    // The refused create must not leave a half-made layer behind in the project.
    EXPECT_EQ(Named(API_LayerID, "Trees"), nullptr);
}

// Uses parameters of the wrong shape to pin down two levels of tolerance: a list that cannot be
// read counts as empty, while a single unreadable item keeps its place with an error.
TEST_F(AttributeCommandsUncheckedTest, EmptyOrMissingItemListsAnswerAnEmptyList)
{
    // An empty list, no list at all and a number in place of the list must all give the same
    // answer, with no error at the top level.
    for (const Json& parameters : {Json{{"layerDataArray", Json::array()}}, Json::object(), Json{{"layerDataArray", 5}}})
        EXPECT_EQ(Run("CreateLayers", parameters), Json({{"attributeIds", Json::array()}})) << parameters.dump();
    // The number 7 stands where an item object should be. It keeps its entry because callers match
    // answers to items by position: entry 0 belongs to the 7 and entry 1 to Trees.
    const Json answer = Run("CreateLayers", {{"layerDataArray", {7, {{"name", "Trees"}}}}});
    ASSERT_EQ(answer["attributeIds"].size(), 2u) << "an item that is no object still has its entry";
    EXPECT_EQ(answer["attributeIds"][0], Error(kBadParameters, "Failed to create."));
}

// Listing and deleting.

TEST_F(AttributeCommandsTest, GetAttributesByTypeListsEveryAttributeOfTheType)
{
    const Json layers = Run("GetAttributesByType", {{"attributeType", "Layer"}});
    const auto expected = host->project.attributes.OfType(API_LayerID);
    // Asserted and not merely expected, because the loop below reads as many answer entries as the
    // model has layers.
    ASSERT_EQ(layers["attributes"].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const API_Attr_Head& header = expected[i]->record.header;
        // Compares the entire entry, so an extra member would fail the test just as a wrong value
        // would.
        EXPECT_EQ(layers["attributes"][i], Json({{"attributeId", {{"guid", GuidText(header.guid)}}}, {"index", header.index}, {"name", expected[i]->name}}));
    }
    // Surfaces come with a texture location each, which the command deletes (a leak shows in the
    // sanitizer build).
    EXPECT_EQ(Run("GetAttributesByType", {{"attributeType", "Surface"}})["attributes"].size(), host->project.attributes.OfType(API_MaterialID).size());

    // Operation profiles have no command of their own, but they are listed, in index order.
    HostModel::Attribute late;
    // The record is cleared before its fields are filled, so that what is not set here holds zero
    // and not leftover memory.
    ZeroFill(late.record);
    late.record.header.typeID = API_OperationProfileID;
    // Index 7 leaves a gap after the existing profiles 1 and 2. Weekend, added afterwards, is
    // expected at 8, one past the highest index, and not in the gap at 3.
    late.record.header.index = 7;
    late.name = "Night Shift";
    host->project.attributes.Add(late);
    AddToProject(API_OperationProfileID, "Weekend");
    const Json profiles = Run("GetAttributesByType", {{"attributeType", "OperationProfile"}});
    std::vector<std::pair<Int32, std::string>> listed;
    for (const Json& profile : profiles["attributes"])
        listed.emplace_back(profile["index"].get<Int32>(), profile["name"].get<std::string>());
    EXPECT_EQ(listed, (std::vector<std::pair<Int32, std::string>>{{1, "Residential"}, {2, "Office Hours"}, {7, "Night Shift"}, {8, "Weekend"}}));

    // One failure, on the next listing only. The answer must be an error object without an
    // "attributes" list, so that a caller can tell a failed listing from a project with nothing to
    // list.
    host->faults.Fail(HostOpId::HostAttributeList, kInjected, 0, 1);
    EXPECT_EQ(Run("GetAttributesByType", {{"attributeType", "Layer"}}), Error(kInjected, "Failed to retrieve attributes."))
        << "a listing the host could not make is no empty list";
}

// An unknown type word fails the whole answer when listing, but only its own entry when deleting,
// where other items could still be carried out.
TEST_F(AttributeCommandsUncheckedTest, UnknownAttributeTypesAreRefused)
{
    // Type words are matched with their letter case: "Layer" works in the test above, "layer" does
    // not.
    EXPECT_EQ(Run("GetAttributesByType", {{"attributeType", "layer"}}), Error(kBadParameters, "Invalid attributeType 'layer'."));
    // A missing type is read as an empty text, which is why the message shows nothing between the
    // quotes.
    EXPECT_EQ(Run("GetAttributesByType", Json::object()), Error(kBadParameters, "Invalid attributeType ''."));
    const Json answer = Run("DeleteAttributes", {{"attributesToDelete", {{{"attributeType", "Wall"}, {"attributeId", Ref(API_LayerID, "Roofs")}}}}});
    EXPECT_EQ(answer["executionResults"][0], Json({{"error", {{"code", kBadParameters}, {"message", "Invalid attributeType 'Wall'."}}}, {"success", false}}));
    EXPECT_NE(Named(API_LayerID, "Roofs"), nullptr);
}

// Mixes a success, a host refusal and two identifiers that cannot be found, and checks that the
// four results come back in the order of the items.
TEST_F(AttributeCommandsTest, DeleteAttributesAnswersEveryItemInOrder)
{
    const HostModel::Attribute& roofs = Existing(API_LayerID, "Roofs");
    // Index and identifier are taken out before the command runs, because the reference to the
    // layer must not be used once the layer has been deleted.
    const API_AttributeIndex roofsIndex = roofs.record.header.index;
    const Json roofsRef = RefOf(roofs.record.header.guid);
    const Json brickRef = Ref(API_MaterialID, "Brick");
    // Lets one delete pass and fails the one after it. The first item removes Roofs and the
    // second, the surface Brick, meets the failure.
    host->faults.Fail(HostOpId::HostAttributeDelete, kInjected, 1, 1);
    // The third item looks for Brick's identifier among the layers and finds nothing. The fourth
    // asks for Roofs again, which the first item has already removed, so the same request that
    // succeeded at the start now reports that it was not found.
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
    // Layer combinations refer to layers by index, so a state left behind would point at a layer
    // that is gone, or at whatever layer takes that index later.
    for (const HostModel::Attribute* combination : host->project.attributes.OfType(API_LayerCombID))
        for (const HostModel::LayerState& state : combination->layerStates)
            EXPECT_NE(state.layer, roofsIndex) << "a deleted layer leaves the layer combinations";
}

// Deletes the host refuses have to come back as an ordinary failed entry with the host's code,
// leaving the project as it was.
TEST_F(AttributeCommandsTest, TheHostKeepsWhatItCannotDoWithout)
{
    // Removed directly in the model, not through the command, to bring the systems down to
    // Domestic Water alone. Otherwise the first case below would simply succeed.
    host->project.attributes.Remove(API_MEPSystemID, Existing(API_MEPSystemID, "Supply Air").record.header.index);
    host->project.attributes.Remove(API_MEPSystemID, Existing(API_MEPSystemID, "Cable Tray").record.header.index);
    const std::pair<const char*, Json> kept[] = {
        {"the last attribute of its type", {{"attributeType", "MEPSystem"}, {"attributeId", Ref(API_MEPSystemID, "Domestic Water")}}},
        {"the host's own layer", {{"attributeType", "Layer"}, {"attributeId", Ref(API_LayerID, "Archicad Layer")}}},
        {"the solid fill", {{"attributeType", "Fill"}, {"attributeId", Ref(API_FilltypeID, "Solid Fill")}}},
        {"the empty fill", {{"attributeType", "Fill"}, {"attributeId", Ref(API_FilltypeID, "Empty Fill")}}},
        {"the model's pen table", {{"attributeType", "PenTable"}, {"attributeId", Ref(API_PenTableID, "Model Pens")}}},
        {"the layouts' pen table", {{"attributeType", "PenTable"}, {"attributeId", Ref(API_PenTableID, "Layout Pens")}}},
    };
    // Taken after the two removals above, so the comparison at the end covers only the refused
    // deletes.
    const Json before = HostModel::ProjectToJson(host->project)["attributes"];
    for (const auto& [what, item] : kept) {
        SCOPED_TRACE(what);
        const Json answer = Run("DeleteAttributes", {{"attributesToDelete", {item}}});
        EXPECT_EQ(answer["executionResults"][0],
                  Json({{"error", {{"code", APIERR_REFUSEDCMD}, {"message", "Failed to delete."}}}, {"success", false}}));
    }
    EXPECT_EQ(HostModel::ProjectToJson(host->project)["attributes"], before);
    // Counts one debug text per refused delete, six for the six cases. Nothing else in this test
    // may write debug text before this point, or the count is off.
    EXPECT_EQ(host->logs.DebugTexts(false).size(), std::size(kept)) << "the host says why it keeps each";
    // The counter-example: a pen table used by neither the model nor the layouts can be deleted,
    // so the two refusals above come from the use of those tables and not from their type.
    const Json answer = Run("DeleteAttributes", {{"attributesToDelete", {{{"attributeType", "PenTable"}, {"attributeId", Ref(API_PenTableID, "Shadow Study Pens")}}}}});
    EXPECT_EQ(answer["executionResults"][0], Json({{"success", true}}));
}

// The identifier sits two levels down in a delete item: attributeId holds an object that has an
// attributeId of its own, and the guid is inside that one.
TEST_F(AttributeCommandsUncheckedTest, DeleteAttributesNeedsTheNestedIdentifier)
{
    const HostModel::Attribute& roofs = Existing(API_LayerID, "Roofs");
    // Holds a real layer's guid, but one level too high. The failure is thus due to the shape
    // alone.
    const Json singleLevel = {{"guid", GuidText(roofs.record.header.guid)}};
    const Json answer = Run("DeleteAttributes", {{"attributesToDelete", {{{"attributeType", "Layer"}, {"attributeId", singleLevel}}}}});
    EXPECT_EQ(answer["executionResults"][0]["error"]["message"], "Attribute not found.");
    EXPECT_NE(Named(API_LayerID, "Roofs"), nullptr);
    // Without a list there is nothing to delete, and the answer is an empty result list, not an
    // error.
    EXPECT_EQ(Run("DeleteAttributes", Json::object()), Json({{"executionResults", Json::array()}}));
}

// The view options point at the applied combination by index, so deleting it could leave a project
// that refers to something missing.
TEST_F(AttributeCommandsTest, DeletingTheAppliedLayerCombinationKeepsTheProjectLoadable)
{
    const HostModel::Attribute& combination = Existing(API_LayerCombID, "Solar Study - Building");
    // Set in the model so that the combination about to be deleted is the applied one.
    host->project.viewOptions.activeLayerCombination = combination.record.header.index;
    const Json answer = Run("DeleteAttributes", {{"attributesToDelete", {{{"attributeType", "LayerCombination"}, {"attributeId", RefOf(combination.record.header.guid)}}}}});
    EXPECT_EQ(answer["executionResults"][0], Json({{"success", true}}));
    HostModel::Project reread;
    std::string error;
    // Writing the project out and reading it back is the check: the read reports an error when it
    // cannot accept what it is given.
    EXPECT_TRUE(HostModel::ProjectFromJson(HostModel::ProjectToJson(host->project), reread, error)) << error;
}

// The Get commands' frame and "fields".

TEST_F(AttributeCommandsTest, FieldsChooseTheOptionalMembers)
{
    const Json roofs = Ref(API_LayerID, "Roofs");
    // Returns the member names in the order the entry holds them. The comparisons below depend on
    // the Json type keeping insertion order; with sorted keys the expected lists would not match.
    const auto keys = [](const Json& entry) {
        std::vector<std::string> names;
        for (const auto& [key, value] : entry.items())
            names.push_back(key);
        return names;
    };
    using Names = std::vector<std::string>;
    const Names all = {"attributeId", "index", "name", "isHidden", "isLocked", "isWireframe", "intersectionGroupNr"};
    // No filter and an empty filter are different requests: without "fields" all four optional
    // members come, with an empty list none do.
    EXPECT_EQ(keys(GetOne("GetLayers", "layers", roofs)), all);
    EXPECT_EQ(keys(GetOne("GetLayers", "layers", roofs, Json::array())), Names({"attributeId", "index", "name"}));
    // A name given twice yields its member once.
    EXPECT_EQ(keys(GetOne("GetLayers", "layers", roofs, {"isLocked", "isLocked"})), Names({"attributeId", "index", "name", "isLocked"}));
    // The request names the group number before the hidden switch, and the answer turns them
    // round, because the order follows the command and not the request.
    EXPECT_EQ(keys(GetOne("GetLayers", "layers", roofs, {"intersectionGroupNr", "isHidden"})),
              Names({"attributeId", "index", "name", "isHidden", "intersectionGroupNr"}))
        << "members keep their fixed order";
}

// The sizes tell how the filter was understood: three members are fixed and four optional, so 7
// means no filter and 3 means a filter that matched nothing.
TEST_F(AttributeCommandsUncheckedTest, FieldsThatAreNotTextsAreNoFilterAndUnknownNamesAreIgnored)
{
    const Json roofs = Ref(API_LayerID, "Roofs");
    EXPECT_EQ(GetOne("GetLayers", "layers", roofs, {5}).size(), 7u);
    // One entry that is no text switches the whole filter off. Were only the 5 skipped, the result
    // would be four members: the three fixed ones and isHidden.
    EXPECT_EQ(GetOne("GetLayers", "layers", roofs, {"isHidden", 5}).size(), 7u);
    // Names are matched with their letter case, so "IsHidden" is as unknown as "colour". They are
    // still texts, so the filter stays on and lets nothing through.
    EXPECT_EQ(GetOne("GetLayers", "layers", roofs, {"IsHidden", "colour"}).size(), 3u);
    EXPECT_EQ(Run("GetLayers", Json::object()), Json({{"layers", Json::array()}}));
}

// The good reference stands between two bad ones, so the test shows that entries stay in position
// on either side of a failure.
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
    // Find gives a pointer that can be written through, which Existing does not. It may be used
    // after the command because overwriting changes the layer in place and adds none.
    HostModel::Attribute* roofs = host->project.attributes.Find(API_LayerID, Existing(API_LayerID, "Roofs").record.header.index);
    // Both switches start on, so that the one the item turns off can be told from the one it does
    // not mention.
    roofs->record.header.flags = APILay_Hidden | APILay_Locked;
    // Names the hidden switch and the group number only. The lock must therefore still be on in
    // the answer below, while hidden has gone from true to false.
    CreateOne("CreateLayers", "layerDataArray", API_LayerID, {{"name", "Roofs"}, {"isHidden", false}, {"intersectionGroupNr", 4}}, true);
    EXPECT_EQ(GetOne("GetLayers", "layers", Ref(API_LayerID, "Roofs")),
              Json({{"attributeId", Ref(API_LayerID, "Roofs")["attributeId"]}, {"index", roofs->record.header.index}, {"name", "Roofs"},
                    {"isHidden", false}, {"isLocked", true}, {"isWireframe", false}, {"intersectionGroupNr", 4}}));
}

// The request lists a single layer, yet the combination must get a state for the others as well,
// filled with defaults.
TEST_F(AttributeCommandsTest, ANewLayerCombinationHoldsEveryLayer)
{
    const Json roofs = Ref(API_LayerID, "Roofs");
    // Hidden and wireframe on, locked off, group 3: every one of the four reads differently from a
    // swapped or ignored member, and the same object serves as the expected answer at the end.
    const Json layer = {{"attributeId", roofs["attributeId"]}, {"isHidden", true}, {"isLocked", false}, {"isWireframe", true}, {"intersectionGroupNr", 3}};
    const HostModel::Attribute& combination =
        CreateOne("CreateLayerCombinations", "layerCombinationDataArray", API_LayerCombID, {{"name", "Roofs Only"}, {"layers", {layer}}});
    const auto layers = host->project.attributes.OfType(API_LayerID);
    ASSERT_EQ(combination.layerStates.size(), layers.size());
    EXPECT_EQ(combination.record.layerComb.layerCount, static_cast<Int32>(layers.size()));
    for (const HostModel::LayerState& state : combination.layerStates) {
        const bool isRoofs = state.layer == Existing(API_LayerID, "Roofs").record.header.index;
        // The listed layer gets exactly the two bits it asked for. The rest get no flags and
        // intersection group 1, which is the default a layer has when nobody names it.
        EXPECT_EQ(state.flags, isRoofs ? (APILay_Hidden | APILay_ForceToWire) : 0) << state.layer;
        EXPECT_EQ(state.intersectionGroup, isRoofs ? 3 : 1) << state.layer;
    }

    const Json answer = Run("GetLayerCombinations", {{"attributes", {RefOf(combination.record.header.guid)}}});
    // The details lie in an object of their own inside the entry, and the index is called
    // "attributeIndex" there, not "index" as in the other Get commands.
    const Json& details = answer["layerCombinations"][0]["layerCombination"];
    EXPECT_EQ(details["attributeIndex"], combination.record.header.index);
    EXPECT_EQ(details["name"], "Roofs Only");
    ASSERT_EQ(details["layers"].size(), layers.size());
    // Expects the default state for the first layer of the project, which holds only while Roofs
    // is not that layer.
    EXPECT_EQ(details["layers"][0], Json({{"attributeId", {{"guid", GuidText(layers[0]->record.header.guid)}}}, {"isHidden", false},
                                          {"isLocked", false}, {"isWireframe", false}, {"intersectionGroupNr", 1}}));
    const auto roofsEntry = std::find_if(details["layers"].begin(), details["layers"].end(), [&](const Json& l) { return l["attributeId"] == roofs["attributeId"]; });
    // Must stop the test if the layer is missing, since the next check reads through the iterator.
    ASSERT_NE(roofsEntry, details["layers"].end());
    EXPECT_EQ(*roofsEntry, layer);
}

// Three layers show the three possible sources of a state in an overwritten combination: the item,
// the combination as it was, and the default.
TEST_F(AttributeCommandsTest, AnOverwrittenCombinationRebuildsListedLayersAndKeepsTheOthers)
{
    const API_Guid combination = Existing(API_LayerCombID, "Solar Study - Building").record.header.guid;
    HostModel::Attribute* kept = host->project.attributes.Find(API_LayerCombID, Existing(API_LayerCombID, "Solar Study - Building").record.header.index);
    const API_AttributeIndex roofs = Existing(API_LayerID, "Roofs").record.header.index;
    const API_AttributeIndex slabs = Existing(API_LayerID, "Slabs").record.header.index;
    // Locked with group 5 differs from the default of no flags and group 1, so a state that was
    // kept can be told from one that was reset.
    for (HostModel::LayerState& state : kept->layerStates)
        if (state.layer == roofs || state.layer == slabs)
            state = {state.layer, APILay_Locked, 5};
    // (Adding a layer moves the project's attributes: kept is not used after this.)
    const API_AttributeIndex trees = CreateOne("CreateLayers", "layerDataArray", API_LayerID, {{"name", "Trees"}}).record.header.index;

    // Asks for hidden in group 1. The old lock and group 5 of Roofs must both be gone afterwards,
    // with nothing merged from the earlier state.
    const Json listed = {{"attributeId", Ref(API_LayerID, "Roofs")["attributeId"]}, {"isHidden", true}, {"isLocked", false},
                         {"isWireframe", false}, {"intersectionGroupNr", 1}};
    const Json answer = Run("CreateLayerCombinations", {{"layerCombinationDataArray", {{{"name", "Solar Study - Building"}, {"layers", {listed}}}}},
                                                        {"overwriteExisting", true}});
    EXPECT_EQ(answer["attributeIds"][0], RefOf(combination));
    // Finds the combination again on each call, since the command may have moved or replaced it. A
    // layer without a state gives a pair of -1, which none of the expected values equals, so a
    // missing state fails clearly.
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

// There are two places to fail, with a message each: finding the combination, and reading its
// layer states.
TEST_F(AttributeCommandsTest, LayerCombinationReadFailuresAnswerTheirEntries)
{
    const Json combination = Ref(API_LayerCombID, "All Visible");
    host->faults.Fail(HostOpId::HostAttributeDefsGet, kInjected, 0, 1);
    // Roofs is no layer combination and fails before any definitions are read, so the injected
    // failure is still waiting for the second entry. The third asks for the same combination again
    // and succeeds.
    const Json answer = Run("GetLayerCombinations", {{"attributes", {Ref(API_LayerID, "Roofs"), combination, combination}}});
    EXPECT_EQ(answer["layerCombinations"][0], Error(kNotFound, "Failed to retrieve layer combination attribute."));
    EXPECT_EQ(answer["layerCombinations"][1], Error(kInjected, "Failed to retrieve details of layer combination attribute."));
    EXPECT_TRUE(answer["layerCombinations"][2].contains("layerCombination"));
}

// The same attribute answers with two different names, depending on whether a command reads the
// full name or the short 8-bit one.
TEST_F(AttributeCommandsTest, EightBitNamesAreCutWhereTheFullNameIsNot)
{
    // 300 letters and one accented character of two bytes make 302 bytes, well past the 255 that
    // the short name holds. The accented character lies beyond the cut, so it cannot be split by
    // it.
    const std::string longName = std::string(300, 'a') + "\xC3\xA9";
    CreateOne("CreateLayerCombinations", "layerCombinationDataArray", API_LayerCombID, {{"name", longName}, {"layers", Json::array()}});
    const Json reference = RefOf(Existing(API_LayerCombID, longName).record.header.guid);
    EXPECT_EQ(Run("GetLayerCombinations", {{"attributes", {reference}}})["layerCombinations"][0]["layerCombination"]["name"], longName);
    // Takes the last entry, as the combination just made is the newest of its type.
    const Json listed = Run("GetAttributesByType", {{"attributeType", "LayerCombination"}})["attributes"].back();
    EXPECT_EQ(listed["name"], std::string(255, 'a')) << "the 8-bit name holds 255 bytes";
}

// Line types.

TEST_F(AttributeCommandsTest, LineTypesReadBackAsTheyWereMade)
{
    // Nearly every number is different, so two members exchanged on the way in or out would show
    // in the comparison.
    const Json symbolItem = {{"itemType", "Arc"}, {"centerOffset", 0.5}, {"length", 2.0}, {"begPos", {{"x", 1.0}, {"y", 2.0}}},
                             {"endPos", {{"x", 3.0}, {"y", 4.0}}}, {"radius", 0.25}, {"beginAngle", 0.1}, {"endAngle", 1.2}};
    // One line of each kind. The second symbol item gives nothing but its type, to show the
    // defaults, and the solid line is given a period that it has no use for.
    const Json answer = Run("CreateLines", {{"lineDataArray",
                                             {{{"name", "Fence"}, {"scaleWithPlan", false}, {"defineScale", 50.0}, {"lineType", "Symbol"},
                                               {"period", 3.0}, {"height", 0.5}, {"lineItems", {symbolItem, {{"itemType", "Dot"}}}}},
                                              {{"name", "Hidden"}, {"scaleWithPlan", true}, {"lineType", "Dashed"}, {"period", 1.5},
                                               {"dashItems", {{{"dash", 1.0}, {"gap", 0.5}}}}},
                                              {{"name", "Plain"}, {"lineType", "Solid"}, {"period", 9.0}}}}});
    ASSERT_EQ(answer["attributeIds"].size(), 3u);
    const HostModel::Attribute& fence = Existing(API_LinetypeID, "Fence");
    // Masks both scale bits and compares with one of them, so the test also fails if the two are
    // set together.
    EXPECT_EQ(fence.record.header.flags & (APILine_FixScale | APILine_ScaleWithPlan), APILine_FixScale) << "false sets the fixed scale";
    const Json lines = Run("GetLines", {{"attributeIds", answer["attributeIds"]}})["lines"];
    const Json dot = {{"itemType", "Dot"}, {"centerOffset", 0.0}, {"length", 0.0}, {"begPos", {{"x", 0.0}, {"y", 0.0}}},
                      {"endPos", {{"x", 0.0}, {"y", 0.0}}}, {"radius", 0.0}, {"beginAngle", 0.0}, {"endAngle", 0.0}};
    // Identifier and index are given by the host, so they are taken out of a copy before the rest
    // is compared as a whole.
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
    // Four members: the three fixed ones and lineType. The period and height were asked for by
    // name, but a solid line has neither.
    EXPECT_EQ(GetOne("GetLines", "lines", answer["attributeIds"][2], {"period", "height", "lineType"}).size(), 4u);
}

// A missing list and an empty list mean different things when overwriting: the first leaves the
// dashes alone, the second removes them.
TEST_F(AttributeCommandsTest, OverwritingADashedLineKeepsItsDashesUnlessNewOnesAreGiven)
{
    const Json dashed = Ref(API_LinetypeID, "Dashed");
    const Json before = GetOne("GetLines", "lines", dashed);
    ASSERT_EQ(before["dashItems"].size(), 2u);
    // Also leaves out lineType, so the line has to stay dashed for its dashes to be answered
    // again.
    CreateOne("CreateLines", "lineDataArray", API_LinetypeID, {{"name", "Dashed"}, {"scaleWithPlan", false}}, true);
    const Json kept = GetOne("GetLines", "lines", dashed);
    EXPECT_EQ(kept["dashItems"], before["dashItems"]);
    EXPECT_EQ(kept["scaleWithPlan"], false);
    EXPECT_EQ(Existing(API_LinetypeID, "Dashed").record.linetype.nItems, 2);

    // With an empty list given, the stored count must go from 2 to 0 together with the list. A
    // count left at 2 would claim items that are gone.
    CreateOne("CreateLines", "lineDataArray", API_LinetypeID, {{"name", "Dashed"}, {"lineType", "Dashed"}, {"dashItems", Json::array()}}, true);
    EXPECT_EQ(Existing(API_LinetypeID, "Dashed").record.linetype.nItems, 0);
    EXPECT_EQ(GetOne("GetLines", "lines", dashed)["dashItems"], Json::array());
}

// The item count counts the list of the line's final kind: a line switched to another kind
// without a new list counts the items that kind's list keeps.
TEST_F(AttributeCommandsTest, SwitchingALineKindWithoutNewItemsCountsWhatTheKindKeeps)
{
    // The order of the cases matters, as they share one project. Site Boundary is first made
    // dashed, with no dashes to count, and then turned back into a symbol line, where its 2 symbol
    // items must still be there and be counted.
    const std::pair<Json, std::pair<const char*, Int32>> cases[] = {
        {{{"name", "Dashed"}, {"lineType", "Symbol"}}, {"lineItems", 0}},
        {{{"name", "Site Boundary"}, {"lineType", "Dashed"}, {"period", 0.5}}, {"dashItems", 0}},
        {{{"name", "Site Boundary"}, {"lineType", "Symbol"}}, {"lineItems", 2}},
    };
    for (const auto& [item, expected] : cases) {
        SCOPED_TRACE(item.dump());
        const auto& [list, count] = expected;
        const HostModel::Attribute& line = CreateOne("CreateLines", "lineDataArray", API_LinetypeID, item, true);
        EXPECT_EQ(line.record.linetype.nItems, count);
        // Compares what the Get command answers with the stored count, since a wrong count would
        // otherwise go unnoticed until the line is read.
        EXPECT_EQ(GetOne("GetLines", "lines", Ref(API_LinetypeID, item["name"].get<std::string>()))[list].size(), static_cast<std::size_t>(count));
    }
    EXPECT_EQ(Existing(API_LinetypeID, "Dashed").dashItems.size(), 2u) << "the dashes stay with the line, for a switch back";
}

// Sets the stored count apart from the real length of the list, to show that the smaller of the
// two decides how many items are answered.
TEST_F(AttributeCommandsTest, ItemsAreLimitedToWhatTheDefinitionsHoldAndReadOnlyWhenWanted)
{
    HostModel::Attribute* dashed = host->project.attributes.Find(API_LinetypeID, Existing(API_LinetypeID, "Dashed").record.header.index);
    // The record claims 5 dashes where the list has 2, so reading by the count alone would run
    // past the end of the list.
    dashed->record.linetype.nItems = 5;
    EXPECT_EQ(GetOne("GetLines", "lines", Ref(API_LinetypeID, "Dashed"))["dashItems"].size(), 2u);
    dashed->record.linetype.nItems = 1;
    EXPECT_EQ(GetOne("GetLines", "lines", Ref(API_LinetypeID, "Dashed"))["dashItems"].size(), 1u);

    // Clears the recorded calls, because the two reads above fetched definitions and would spoil
    // the check for none.
    host->logs.Calls(true);
    // Asks for the symbol items of a dashed line, and not for its dashes. Nothing in this request
    // needs the definitions, so they must not be fetched.
    GetOne("GetLines", "lines", Ref(API_LinetypeID, "Dashed"), {"lineType", "lineItems"});
    EXPECT_TRUE(Calls("HostAttributeDefsGet").empty()) << "a dashed line's symbol items are never read";
    // Placed after the request that fetches nothing, so the failure meets the full read below.
    host->faults.Fail(HostOpId::HostAttributeDefsGet, kInjected, 0, 1);
    const Json withoutItems = GetOne("GetLines", "lines", Ref(API_LinetypeID, "Dashed"));
    EXPECT_EQ(withoutItems["lineType"], "Dashed");
    EXPECT_FALSE(withoutItems.contains("dashItems")) << "unreadable items are left out, not reported";
}

// Words that are not known do not fail the item; they turn into a default kind. Letter case
// counts, so "dashed" becomes a solid line.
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
    // 49.9 gives 49 and -1.5 gives -1, which rules out both rounding and rounding down. A million
    // either way ends at 32767 or -32768, the limits of a signed 16-bit number, and does not wrap
    // round.
    const std::pair<double, Int32> cases[] = {{49.9, 49}, {-1.5, -1}, {100.0, 100}, {1.0e6, 32767}, {-1.0e6, -32768}};
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        // The first pass creates the surface and the later ones overwrite it, so the cut is tested
        // on both ways in.
        CreateOne("CreateSurfaces", "surfaceDataArray", API_MaterialID, {{"name", "Render"}, {"ambientReflection", given}, {"shine", given}}, true);
        const Json surface = GetOne("GetSurfaces", "surfaces", Ref(API_MaterialID, "Render"), {"ambientReflection", "shine"});
        EXPECT_EQ(surface["ambientReflection"], stored);
        EXPECT_EQ(surface["shine"], stored);
    }
}

// Follows one surface through creation, reading and overwriting, with a fill given by identifier
// and a texture that sets only some of its switches.
TEST_F(AttributeCommandsTest, SurfacesReadBackAsTheyWereMade)
{
    const API_Guid hatch = AddToProject(API_FilltypeID, "Hatch").record.header.guid;
    // A surface stores its fill as an index while the command takes an identifier, so both forms
    // are needed for the checks.
    const API_AttributeIndex hatchIndex = host->project.attributes.FindByGuid(hatch)->record.header.index;
    const Json texture = {{"name", "Timber-Oak"}, {"rotationAngle", 0.5}, {"xSize", 2.0}, {"ySize", 1.0}, {"FillRectangle", true},
                          {"mirrorY", true}, {"alphaChannelChangesDiffuseColor", true}, {"useAlphaChannel", false}};
    const Json item = {{"name", "Oak"}, {"materialType", "Plastic"}, {"diffuseReflection", 80}, {"surfaceColor", {{"red", 0.5}, {"green", 0.25}, {"blue", 0.0}}},
                       {"fillId", RefOf(hatch)}, {"texture", texture}};
    const HostModel::Attribute& oak = CreateOne("CreateSurfaces", "surfaceDataArray", API_MaterialID, item);
    // An exact comparison, so no further bit may be set. The link bit comes with the texture
    // itself, as no member of the item asks for it.
    EXPECT_EQ(oak.record.material.texture.status, APITxtr_LinkMat | APITxtr_FillRectNatur | APITxtr_MirrorY | APITxtr_DiffusePattern);
    const Json surface = GetOne("GetSurfaces", "surfaces", RefOf(oak.record.header.guid), {"materialType", "diffuseReflection", "surfaceColor", "fillId", "texture"});
    EXPECT_EQ(surface["materialType"], "Plastic");
    EXPECT_EQ(surface["diffuseReflection"], 80);
    EXPECT_EQ(surface["surfaceColor"], item["surfaceColor"]);
    EXPECT_EQ(surface["fillId"], RefOf(hatch));
    // All texture switches are answered, also those the item left out, which read as false.
    EXPECT_EQ(surface["texture"], Json({{"name", "Timber-Oak"}, {"rotationAngle", 0.5}, {"xSize", 2.0}, {"ySize", 1.0}, {"FillRectangle", true},
                                        {"FitPicture", false}, {"mirrorX", false}, {"mirrorY", true}, {"useAlphaChannel", false},
                                        {"alphaChannelChangesTransparency", false}, {"alphaChannelChangesSurfaceColor", false},
                                        {"alphaChannelChangesAmbientColor", false}, {"alphaChannelChangesSpecularColor", false},
                                        {"alphaChannelChangesDiffuseColor", true}}));

    // Overwriting cannot clear a texture bit; a fill that resolves to nothing leaves the fill.
    CreateOne("CreateSurfaces", "surfaceDataArray", API_MaterialID,
              {{"name", "Oak"}, {"texture", {{"name", "Timber-Ash"}, {"mirrorY", false}}}, {"fillId", Ref(API_LayerID, "Roofs")}}, true);
    // Looked up again, to see the surface as it is after the overwrite.
    const HostModel::Attribute& overwritten = Existing(API_MaterialID, "Oak");
    EXPECT_NE(overwritten.record.material.texture.status & APITxtr_MirrorY, 0);
    // The item named a layer as its fill. That identifier resolves to no fill, so the index of
    // Hatch must still be in place and not have been replaced by zero.
    EXPECT_EQ(overwritten.record.material.ifill, hatchIndex);
}

// A texture item with no switches must not turn any on, and its overlong name is shortened rather
// than refused.
TEST_F(AttributeCommandsTest, ATextureWithOnlyANameLinksItAndNothingElse)
{
    // 300 characters, of which the first 255 are expected back.
    const std::u16string longName(300, u'x');
    const HostModel::Attribute& render =
        CreateOne("CreateSurfaces", "surfaceDataArray", API_MaterialID, {{"name", "Render"}, {"texture", {{"name", GS::Utf16ToUtf8(longName)}}}});
    EXPECT_EQ(render.record.material.texture.status, APITxtr_LinkMat);
    const Json surface = GetOne("GetSurfaces", "surfaces", Ref(API_MaterialID, "Render"));
    EXPECT_EQ(surface["texture"]["name"], std::string(255, 'x')) << "a texture name keeps 255 characters";
    EXPECT_FALSE(surface.contains("fillId")) << "a surface without a vectorial fill answers none";
    EXPECT_EQ(GetOne("GetSurfaces", "surfaces", Ref(API_MaterialID, "Concrete"))["texture"]["name"], "") << "no texture: an empty name";
}

// One word that differs from a usual spelling only in being lower case, if at all, and one that is
// simply unknown get the same treatment: no error, and type 0.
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
    // The members stand in the order in which the command answers them. Since the item later
    // serves as the expected answer, moving a member here can break that comparison.
    const Json item = {{"name", "Cork"}, {"id", "BM-CRK"}, {"manufacturer", "Bark & Co"}, {"description", "Expanded cork board."},
                       {"connPriority", 50}, {"cutFillIndex", 3}, {"cutFillPen", 12}, {"cutFillBackgroundPen", 0}, {"cutSurfaceIndex", 5},
                       {"cutFillOrientation", "FitToSkin"}, {"thermalConductivity", 0.04}, {"density", 120.0}, {"heatCapacity", 1800.0},
                       {"embodiedEnergy", 4.0}, {"embodiedCarbon", -1.1}, {"showUncutLines", true}, {"collisionDetection", false}};
    const HostModel::Attribute& cork = CreateOne("CreateBuildingMaterials", "buildingMaterialDataArray", API_BuildingMaterialID, item);
    // The record stores the opposite of what the item says: collisionDetection false becomes a set
    // "do not participate" flag.
    EXPECT_TRUE(cork.record.buildingMaterial.doNotParticipateInCollisionDetection);
    // A priority of 50 is held as 101 and must come back as 50 in the answer below, so it is
    // converted both ways.
    EXPECT_EQ(cork.record.buildingMaterial.connPriority, 101) << "the host keeps the priority in its stored form";
    Json expected = item;
    expected.erase("name");
    Json answered = GetOne("GetBuildingMaterials", "buildingMaterials", RefOf(cork.record.header.guid));
    EXPECT_EQ(answered["name"], "Cork");
    // These three were not part of the expected members; name has been checked on its own just
    // above.
    for (const char* fixed : {"attributeId", "index", "name"})
        answered.erase(fixed);
    EXPECT_EQ(answered, expected) << "every member, in the fixed order";

    EXPECT_EQ(GetOne("GetBuildingMaterials", "buildingMaterials", RefOf(cork.record.header.guid), {"density"}).size(), 4u);
    // The layer in second place fails as an entry of its own, while the five physical values of
    // the first are still answered.
    const Json physical = Run("GetBuildingMaterialPhysicalProperties", {{"attributeIds", {RefOf(cork.record.header.guid), Ref(API_LayerID, "Roofs")}}});
    const Json values = {{"thermalConductivity", 0.04}, {"density", 120.0}, {"heatCapacity", 1800.0}, {"embodiedEnergy", 4.0}, {"embodiedCarbon", -1.1}};
    Json expectedPhysical = Json::object();
    expectedPhysical["properties"] = Json::array({Json({{"properties", values}}), Error(kNotFound, "Failed to retrieve attribute.")});
    EXPECT_EQ(physical, expectedPhysical);
}

// Compares all members before and after, with the density as the one permitted difference.
TEST_F(AttributeCommandsTest, OverwritingAMaterialChangesOnlyWhatTheItemNames)
{
    const Json concrete = Ref(API_BuildingMaterialID, "Concrete - Structural");
    const Json before = GetOne("GetBuildingMaterials", "buildingMaterials", concrete);
    CreateOne("CreateBuildingMaterials", "buildingMaterialDataArray", API_BuildingMaterialID, {{"name", "Concrete - Structural"}, {"density", 2500.0}}, true);
    Json expected = before;
    // Assigning to a member that is already there keeps its place, so the order still matches the
    // answer.
    expected["density"] = 2500.0;
    EXPECT_EQ(GetOne("GetBuildingMaterials", "buildingMaterials", concrete), expected);
    // Makes sure that the earlier answer held the material's real data, since two equal error
    // entries would not be worth comparing.
    EXPECT_EQ(before["id"], "BM-CON-01");
}

// The word differs from a valid one only in its first letter, and falls back to the value 0, which
// reads as "ProjectOrigin".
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
    // Copied, because creating another category may move the attributes in the project.
    const HostModel::Attribute first = *host->project.attributes.Find(API_ZoneCatID, 1);
    // Gives a main stamp identifier without a revision identifier. The pair is incomplete, so the
    // stamp name is ignored along with it.
    const HostModel::Attribute& office = CreateOne("CreateZoneCategories", "zoneCategoryDataArray", API_ZoneCatID,
                                                   {{"name", "Office"}, {"categoryCode", "OFF"}, {"stampName", "Ignored"}, {"stampMainGuid", "11111111-2222-3333-4444-555555555555"}});
    EXPECT_EQ(office.stampParameters, first.stampParameters);
    // Without this, two empty parameter sets would be equal and the check above would prove
    // nothing.
    ASSERT_FALSE(office.stampParameters.empty());
    const Json answered = GetOne("GetZoneCategories", "zoneCategories", RefOf(office.record.header.guid));
    const Json source = GetOne("GetZoneCategories", "zoneCategories", RefOf(first.record.header.guid));
    EXPECT_EQ(answered["categoryCode"], "OFF");
    for (const char* member : {"stampName", "stampMainGuid", "stampRevGuid"})
        EXPECT_EQ(answered[member], source[member]) << member << ": a lone stamp identifier uses none of the stamp members";
}

// Stamp name and identifiers are taken together or not at all; other members of the item, such as
// the color, do not depend on them.
TEST_F(AttributeCommandsTest, ZoneCategoryStampsChangeOnlyWithBothReadableIdentifiers)
{
    const std::string main = "11111111-2222-3333-4444-555555555555";
    const std::string revision = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
    const Json communal = Ref(API_ZoneCatID, "Communal");
    const Json before = GetOne("GetZoneCategories", "zoneCategories", communal);
    // The revision cannot be read as an identifier. The stamp name "Lost" must then be dropped as
    // well, or the category would carry a new name with an old stamp.
    CreateOne("CreateZoneCategories", "zoneCategoryDataArray", API_ZoneCatID,
              {{"name", "Communal"}, {"stampName", "Lost"}, {"stampMainGuid", main}, {"stampRevGuid", "not an identifier"}}, true);
    EXPECT_EQ(GetOne("GetZoneCategories", "zoneCategories", communal), before) << "an unreadable identifier keeps the stamp";

    CreateOne("CreateZoneCategories", "zoneCategoryDataArray", API_ZoneCatID,
              {{"name", "Communal"}, {"stampName", "Room Stamp"}, {"stampMainGuid", main}, {"stampRevGuid", revision}}, true);
    const Json changed = GetOne("GetZoneCategories", "zoneCategories", communal);
    EXPECT_EQ(changed["stampName"], "Room Stamp");
    EXPECT_EQ(changed["stampMainGuid"], "11111111-2222-3333-4444-555555555555");
    // Sent in lower case and answered in upper case, so a caller cannot compare the two texts
    // letter by letter.
    EXPECT_EQ(changed["stampRevGuid"], "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
    // Taken after the stamp was changed, so it covers the color change that follows.
    const std::string parametersBefore = Existing(API_ZoneCatID, "Communal").stampParameters;
    CreateOne("CreateZoneCategories", "zoneCategoryDataArray", API_ZoneCatID,
              {{"name", "Communal"}, {"color", {{"red", 0.1}, {"green", 0.2}, {"blue", 0.3}}}}, true);
    // Builds on the answer after the stamp change, so that the new stamp has to survive an
    // overwrite that does not mention it.
    Json expected = changed;
    expected["color"] = {{"red", 0.1}, {"green", 0.2}, {"blue", 0.3}};
    EXPECT_EQ(GetOne("GetZoneCategories", "zoneCategories", communal), expected) << "code and stamp stay";
    EXPECT_EQ(Existing(API_ZoneCatID, "Communal").stampParameters, parametersBefore) << "an overwritten category keeps its stamp parameters";
}

// MEP systems: the domain is one value from Archicad 29 on, flags before.

TEST_F(AttributeCommandsTest, MEPSystemsReadBackAsTheyWereMade)
{
    const API_Guid hatch = AddToProject(API_FilltypeID, "Hatch").record.header.guid;
    // The domain is sent as a single word, while the answer gives a list, which is why the
    // expected value is replaced below.
    const Json item = {{"name", "Return Air"}, {"domain", "CableCarrier"}, {"contourPen", 4}, {"fillPen", 0}, {"fillBackgroundPen", 0},
                       {"centerLinePen", 255}, {"fillId", RefOf(hatch)}, {"centerLineTypeId", Ref(API_LinetypeID, "Dashed")}};
    const HostModel::Attribute& system = CreateOne("CreateMEPSystems", "mepSystemDataArray", API_MEPSystemID, item);
    Json expected = item;
    expected["domain"] = {"CableCarrier"};
    Json answered = GetOne("GetMEPSystems", "mepSystems", RefOf(system.record.header.guid));
    answered.erase("attributeId");
    answered.erase("index");
    EXPECT_EQ(answered, expected);

    // Asks for fillId by name and still gets none, since the system has no fill; a null reference
    // in its place would fail the comparison.
    EXPECT_EQ(GetOne("GetMEPSystems", "mepSystems", Ref(API_MEPSystemID, "Domestic Water"), {"domain", "fillId"}),
              Json({{"attributeId", Ref(API_MEPSystemID, "Domestic Water")["attributeId"]}, {"index", 2}, {"name", "Domestic Water"}, {"domain", {"Piping"}}}))
        << "a system without a fill answers no fillId";
}

// The same three requests give different answers depending on how the host stores the domain: as
// separate flags, several of which can be set, or as one value.
TEST_F(AttributeCommandsUncheckedTest, MEPSystemDomainWordsByHostVersion)
{
    const auto domainOf = [&](const std::string& name) { return GetOne("GetMEPSystems", "mepSystems", Ref(API_MEPSystemID, name), {"domain"})["domain"]; };
    CreateOne("CreateMEPSystems", "mepSystemDataArray", API_MEPSystemID, {{"name", "A"}, {"domain", "Ventilation"}});
    CreateOne("CreateMEPSystems", "mepSystemDataArray", API_MEPSystemID, {{"name", "B"}, {"domain", "Pipng"}});
    // Domestic Water is a piping system in the sample. Overwriting it with another domain shows
    // whether the new one is added to the old or takes its place.
    CreateOne("CreateMEPSystems", "mepSystemDataArray", API_MEPSystemID, {{"name", "Domestic Water"}, {"domain", "CableCarrier"}}, true);
    // An ordinary condition and not a preprocessor one, so both branches are compiled for every
    // host version and the record has to offer both the flags and the single value.
    if (OMBRAVO_HOST_VERSION <= 28) {
        EXPECT_EQ(domainOf("A"), Json({"Ventilation"}));
        EXPECT_EQ(domainOf("B"), Json::array()) << "a word that names no domain sets no flag";
        EXPECT_EQ(domainOf("Domestic Water"), Json({"Piping", "CableCarrier"})) << "an overwritten system keeps the flags it had";
        // Looks at the flags themselves, since the empty list alone would not show what was
        // stored.
        const HostModel::Attribute& b = Existing(API_MEPSystemID, "B");
        EXPECT_FALSE(b.record.mepSystem.isForVentilation || b.record.mepSystem.isForPiping || b.record.mepSystem.isForCableCarrier);
    } else {
        EXPECT_EQ(domainOf("A"), Json({"Ventilation"}));
        // A single value cannot express "no domain", so the misspelt word ends up as ventilation
        // here, where the flags above would simply stay off.
        EXPECT_EQ(domainOf("B"), Json({"Ventilation"})) << "a word that names no domain gives ventilation";
        EXPECT_EQ(domainOf("Domestic Water"), Json({"CableCarrier"}));
        EXPECT_EQ(Existing(API_MEPSystemID, "B").record.mepSystem.domain, API_MEPVentilationDomain);
    }
}

}  // namespace
}  // namespace HostTests
