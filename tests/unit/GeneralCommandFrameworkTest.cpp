// The general command set's frame: the command table, the command base as every written class
// answers it, the common schema definitions resource, the result builders and registration.

#include "AddOnWithHost.hpp"

#include "JSONConversion/JSONConversion.hpp"
#include "RS/Resources.hpp"
#include "Vexal/Framework/CommandCatalog.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/SchemaDefinitions.hpp"
#include "Vexal/Registration/AllCommandClasses.hpp"
#include "Vexal/Registration/RegisterCatalogedCommand.hpp"
#include "Vexal/Registration/RegisterGeneralCommands.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

namespace {

// One row of the command table as data. Group and position count from 1, so the sixth command of
// the second group is {2, 6}. The tests compare these rows with the released table and use them to
// create commands.
struct TableRow {
    int group;
    int position;
    std::string name;
    std::string version;
    // True when the table's definitions argument is spelled Common, which means the command hands
    // out the common schema definitions document.
    bool common;
    std::string description;
    // Makes the row's command object; empty for a row without a class (NoRowIsPending fails then).
    std::function<std::unique_ptr<CommandBase>()> make;
};

// Turns a row's tag type into a factory. GeneralCommandClass maps the tag to the command class,
// and void stands for a row without one. In that case the returned std::function is empty, so
// callers must test it before they call it.
template <typename Row>
std::function<std::unique_ptr<CommandBase>()> MakerOf()
{
    using Command = typename GeneralCommandClass<Row>::type;
    // This has to be decided at compile time: in a template the branch not taken is not
    // instantiated, so "new Command()" is never formed for void, where it would not compile.
    if constexpr (std::is_void_v<Command>)
        return {};
    else
        return [] { return std::unique_ptr<CommandBase>(new Command()); };
}

// Gives the whole table in the order of GeneralCommands.def. The vector is a function-local
// static, so repeated calls return the same object. The searches below rely on that, because they
// take begin() and end() from separate calls.
const std::vector<TableRow>& Rows()
{
    // The .def file is included with both macros defined for this one use: a group line expands to
    // nothing and a command line to one brace-initialised row. The #undef lines afterwards let
    // Groups() include the same file with other meanings. The definitions argument is turned into
    // text and compared, so a spelling other than Common counts as none.
    static const std::vector<TableRow> rows = {
#define GENERAL_COMMAND_GROUP(number, name)
#define GENERAL_COMMAND(group, position, name, version, definitions, description) \
    {group, position, #name, version, std::string(#definitions) == "Common", description, MakerOf<GeneralCommandRows::name>()},
#include "Vexal/Registration/GeneralCommands.def"
#undef GENERAL_COMMAND
#undef GENERAL_COMMAND_GROUP
    };
    return rows;
}

// A group heading of the table. The number is expected to be its index in Groups() plus one, which
// the comparison with the released table checks.
struct TableGroup {
    int number;
    std::string name;
};

const std::vector<TableGroup>& Groups()
{
    // The same .def file with the roles reversed: group lines yield the elements and command lines
    // expand to nothing.
    static const std::vector<TableGroup> groups = {
#define GENERAL_COMMAND_GROUP(number, name) {number, name},
#define GENERAL_COMMAND(group, position, name, version, definitions, description)
#include "Vexal/Registration/GeneralCommands.def"
#undef GENERAL_COMMAND
#undef GENERAL_COMMAND_GROUP
    };
    return groups;
}

// The released command table, kept apart from GeneralCommands.def so that an edit of one cannot
// part the two unnoticed: each group's name, then its commands in order with their version and
// definitions setting.
constexpr const char* kReleasedTable = R"(
Application Commands
    GetAddOnVersion 0.1.0 none
    GetArchicadLocation 0.1.0 none
    QuitArchicad 0.1.0 none
    GetCurrentWindowType 1.0.7 common
    ChangeWindow 1.3.1 common
    GetUserGSID 1.5.6 none
    ShowAlert 1.5.6 none
    GetSpecialFolders 1.5.6 common
Project Commands
    GetProjectInfo 0.1.0 none
    GetProjectInfoFields 0.1.2 none
    SetProjectInfoField 0.1.2 none
    CreateProjectInfoFields 1.5.2 common
    DeleteProjectInfoFields 1.5.4 common
    GetStories 1.1.5 none
    SetStories 1.1.5 common
    GetHotlinks 0.1.0 common
    OpenProject 1.0.7 common
    CloseProject 1.3.1 none
    SaveProject 1.3.1 none
    GetCalculationUnits 1.4.0 common
    GetGeoLocation 1.1.6 common
    SetGeoLocation 1.2.9 common
    PrintView 1.3.1 common
    RebuildView 1.5.0 common
Element Commands
    GetSelectedElements 0.1.0 common
    GetElementsByType 1.0.7 common
    GetAllElements 1.0.7 common
    ChangeSelectionOfElements 1.0.7 common
    FilterElements 1.0.7 common
    GetDetailsOfElements 1.5.7 common
    SetDetailsOfElements 1.0.7 common
    Get3DBoundingBoxes 1.1.2 common
    GetSubelementsOfHierarchicalElements 1.0.6 common
    GetConnectedElements 1.1.4 common
    GetSectionElements 1.5.8 common
    GetRelationsOfElements 1.5.7 common
    GetZoneBoundaries 1.2.3 common
    UpdateZones 1.5.4 common
    GetCollisions 1.2.2 common
    HighlightElements 1.0.3 common
    MoveElements 1.0.2 common
    RotateElements 1.5.3 common
    DeleteElements 1.2.1 common
    LockElements 1.5.2 common
    UnlockElements 1.5.2 common
    GetGDLParametersOfElements 1.5.7 common
    SetGDLParametersOfElements 1.5.7 common
    CreateColumns 1.0.3 common
    CreateWalls 1.4.0 common
    CreateBeams 1.4.0 common
    CreateStairs 1.5.0 common
    CreateSlabs 1.0.3 common
    CreateWindows 1.4.0 common
    CreateDoors 1.4.0 common
    CreateOpenings 1.4.0 common
    CreateMorphs 1.4.0 common
    CreateRoofs 1.4.0 common
    CreateAssociativeDimensions 1.4.0 common
    CreateAssociativeDimensionsOnSection 1.4.0 common
    CreateWallThicknessDimensions 1.4.0 common
    GetDimensionData 1.5.0 common
    CreateZones 1.1.8 common
    CreatePolylines 1.1.5 common
    CreateLineElements 1.5.6 common
    CreateArcs 1.5.6 common
    CreateCircles 1.5.6 common
    CreateHotspots 1.5.6 common
    CreateHatches 1.5.6 common
    CreateSplines 1.5.6 common
    CreateObjects 1.5.7 common
    CreateLamps 1.5.7 common
    CreateMeshes 1.1.9 common
    CreateLabels 1.2.5 common
    CreateTexts 1.5.0 common
    ModifyWalls 1.4.0 common
    ModifyBeams 1.4.0 common
    ModifySlabs 1.4.0 common
    ModifyColumns 1.4.0 common
    ModifyWindows 1.4.0 common
    ModifyDoors 1.4.0 common
    ModifyMorphs 1.4.0 common
    ModifyRoofs 1.4.0 common
    ModifyMeshes 1.5.4 common
    ModifyObjects 1.5.7 common
    ModifyLamps 1.5.7 common
    GetElementPreviewImage 1.2.7 common
    GetRoomImage 1.2.7 common
    SetElementNotificationClient 1.2.8 none
    RemoveElementNotificationClient 1.2.8 none
Element grouping Commands
    CreateGroups 1.4.0 common
    GetGroupsOfElements 1.5.6 common
    GetElementsOfGroups 1.5.6 common
    GetSuspendGroupsMode 1.5.6 common
    SetSuspendGroupsMode 1.5.6 common
Favorites Commands
    GetFavoritesByType 1.2.2 common
    GetFavoritePreviewImage 1.2.7 common
    ApplyFavoritesToElementDefaults 1.1.2 common
    CreateFavoritesFromElements 1.1.2 common
    ImportFavorites 1.5.0 common
    ExportFavorites 1.5.0 common
    ApplyFavoritesToElements 1.5.4 common
    UpdateFavoritesFromElements 1.5.4 common
    RenameFavorites 1.5.4 common
    DeleteFavorites 1.5.4 common
Property Commands
    GetAllProperties 1.1.3 common
    GetPropertyValuesOfElements 1.0.6 common
    SetPropertyValuesOfElements 1.0.6 common
    GetPropertyValuesOfAttributes 1.1.8 common
    SetPropertyValuesOfAttributes 1.1.8 common
    CreatePropertyGroups 1.0.7 common
    DeletePropertyGroups 1.0.9 common
    CreatePropertyDefinitions 1.0.9 common
    DeletePropertyDefinitions 1.0.9 common
    UpdatePropertyDefinitions 1.5.4 common
Classification Commands
    GetClassificationsOfElements 1.0.7 common
    SetClassificationsOfElements 1.0.7 common
    CreateClassificationSystems 1.5.0 common
    CreateClassificationItems 1.5.0 common
    DeleteClassificationSystems 1.5.2 common
    DeleteClassificationItems 1.5.2 common
Attribute Commands
    GetAttributesByType 1.1.3 common
    DeleteAttributes 1.5.4 common
    CreateLayers 1.0.3 common
    CreateLayerCombinations 1.2.4 common
    CreateLines 1.5.4 common
    CreateFills 1.5.4 common
    CreateZoneCategories 1.5.4 common
    CreateMEPSystems 1.5.4 common
    CreatePenTables 1.5.4 common
    CreateProfiles 1.5.4 common
    CreateBuildingMaterials 1.0.1 common
    CreateComposites 1.0.2 common
    CreateSurfaces 1.2.2 common
    GetBuildingMaterialPhysicalProperties 0.1.3 common
    GetLayerCombinations 1.2.4 common
    GetLines 1.5.4 common
    GetFills 1.5.4 common
    GetZoneCategories 1.5.4 common
    GetMEPSystems 1.5.4 common
    GetPenTables 1.5.4 common
    GetProfiles 1.5.4 common
    GetComposites 1.5.4 common
    GetSurfaces 1.5.4 common
    GetLayers 1.5.4 common
    GetBuildingMaterials 1.5.4 common
IFC Commands
    IFCFileOperation 1.2.6 common
    GetElementsByIFCIds 1.5.1 common
    GetIFCIdsOfElements 1.5.1 common
    GetIFCTypeOfElements 1.5.1 common
    GetIFCPropertiesOfElements 1.5.1 common
Library Commands
    GetLibraries 1.0.1 none
    ReloadLibraries 1.0.0 common
    AddFilesToEmbeddedLibrary 1.2.2 common
    GetAvailableLibraryParts 1.5.0 common
Teamwork Commands
    TeamworkSend 0.1.0 none
    TeamworkReceive 0.1.0 none
    ReserveElements 1.1.4 common
    ReleaseElements 1.1.4 common
Navigator Commands
    PublishPublisherSet 0.1.0 common
    UpdateDrawings 1.1.4 common
    GetDatabaseIdFromNavigatorItemId 1.1.4 common
    CreateDetails 1.4.0 common
    CreateWorksheets 1.4.0 common
    CreateLayout 1.4.0 common
    CreateLayoutSubset 1.4.0 common
    CreateDrawings 1.4.0 common
    ChangeDrawingLink 1.5.7 common
    GetLayoutSettings 1.1.7 common
    SetLayoutSettings 1.1.7 common
    GetLayoutCustomScheme 1.1.7 common
    GetModelViewOptions 1.1.4 common
    GetViewSettings 1.1.4 common
    SetViewSettings 1.1.4 common
    GetView2DTransformations 1.1.7 common
    SetViewRotation 1.1.7 common
    CloneProjectMapItemToViewMap 1.1.7 common
    CreateViewsInViewMap 1.1.7 common
    CreateViewMapFolder 1.1.7 common
    Set3DCutPlanes 1.3.1 none
    FitInWindow 1.3.1 common
    CreateSections 1.5.0 common
    CreateInteriorElevations 1.5.8 common
    MoveNavigatorItem 1.1.7 common
    RenameNavigatorItem 1.1.7 common
    DeleteNavigatorItems 1.1.7 common
    GetNavigatorItemTree 1.1.7 common
Issue Management Commands
    CreateIssue 1.0.2 common
    DeleteIssue 1.0.2 common
    GetIssues 1.0.2 common
    AddCommentToIssue 1.0.6 common
    GetCommentsFromIssue 1.0.6 common
    AttachElementsToIssue 1.0.6 common
    DetachElementsFromIssue 1.0.6 common
    GetElementsAttachedToIssue 1.0.6 common
    ExportIssuesToBCF 1.0.6 common
    ImportIssuesFromBCF 1.0.6 common
Revision Management Commands
    GetRevisionIssues 1.1.9 common
    GetRevisionChanges 1.1.9 common
    GetDocumentRevisions 1.1.9 common
    GetCurrentRevisionChangesOfLayouts 1.1.9 common
    GetRevisionChangesOfElements 1.1.9 common
Design Options Commands
    GetDesignOptions 1.2.9 common
    GetDesignOptionSets 1.2.9 common
    GetDesignOptionCombinations 1.2.9 common
    GetElementsOfDesignOptions 1.5.1 common
    GetDesignOptionForElements 1.5.1 common
    CreateDesignOptionSets 1.5.1 common
    CreateDesignOptions 1.5.1 common
    CreateDesignOptionCombinations 1.5.1 common
    SetActiveDesignOptionsInCombinations 1.5.1 common
    MoveElementsToDesignOptions 1.5.1 common
    MoveDesignOptionsToAnotherSet 1.5.1 common
Keynote Commands
    GetKeynoteTree 1.5.6 common
    GetKeynoteAutoTexts 1.5.6 common
    CreateKeynoteFolders 1.5.6 common
    CreateKeynoteItems 1.5.6 common
    ModifyKeynoteFolders 1.5.6 common
    ModifyKeynoteItems 1.5.6 common
    DeleteKeynoteFolders 1.5.6 common
    DeleteKeynoteItems 1.5.6 common
    CreateKeynoteLabels 1.5.6 common
MEP Commands
    GetMEPElements 1.5.6 common
    GetMEPRoutingElements 1.5.6 common
    GetMEPPorts 1.5.6 common
    GetMEPDistributionSystems 1.5.6 common
    CreateMEPRoutingElements 1.5.6 common
    CreateMEPElements 1.5.6 common
    ModifyMEPRoutingElements 1.5.6 common
    ConnectMEPElements 1.5.6 common
    GetMEPPreferenceTables 1.5.7 none
Solid Element Operation Commands
    CreateSolidElementLinks 1.5.4 common
    RemoveSolidElementLinks 1.5.4 common
    GetSolidElementLinks 1.5.4 common
)";

// One command line of kReleasedTable, with the heading it stands under. The definitions member
// keeps the word as written, "common" or "none".
struct ReleasedRow {
    std::string group;
    std::string name;
    std::string version;
    std::string definitions;
};

// Reads kReleasedTable by its indentation: a line that starts without a space is a heading and
// applies to the indented lines after it, until the next heading. New commands must therefore stay
// indented, or they would be read as groups.
std::vector<ReleasedRow> ReleasedRows()
{
    std::vector<ReleasedRow> rows;
    std::istringstream lines(kReleasedTable);
    std::string line;
    std::string group;
    while (std::getline(lines, line)) {
        // The raw string begins with a line break, so the first line read is empty. Without this
        // check it would pass for a heading, because its first character is not a space.
        if (line.empty())
            continue;
        if (line[0] != ' ') {
            group = line;
            continue;
        }
        ReleasedRow row{group, {}, {}, {}};
        // Extraction skips the leading spaces and splits at white space, so "    GetStories 1.1.5
        // none" gives the name, "1.1.5" and "none". If a word is left out, the last field stays
        // empty and the comparison with the table fails.
        std::istringstream(line) >> row.name >> row.version >> row.definitions;
        rows.push_back(row);
    }
    return rows;
}

// "1.5.8" as {1, 5, 8}, so that "1.5.10" comes after it.
std::vector<int> VersionNumbers(const std::string& version)
{
    // Vectors compare element by element, so {1, 5, 8} is less than {1, 5, 10}, although as text
    // "1.5.10" comes before "1.5.8". A part that does not begin with a number makes std::stoi
    // throw, which fails the calling test.
    std::vector<int> numbers;
    std::istringstream parts(version);
    std::string part;
    while (std::getline(parts, part, '.'))
        numbers.push_back(std::stoi(part));
    return numbers;
}

bool IsAscii(const std::string& text)
{
    // The cast matters where char is signed: there the byte 0xC3 has the value -61 and would pass
    // as less than 0x80 without it.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the line endings as they are on disk, which the byte-for-byte comparison
    // of the definitions document needs. A file that cannot be opened yields an empty string, and
    // parsing that as JSON then throws.
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Walks a JSON value depth first and appends the text of each "$ref" it meets. The vector is not
// cleared first, so the caller passes an empty one.
void CollectReferences(const nlohmann::json& value, std::vector<std::string>& references)
{
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            // Only a string under "$ref" is a reference. If the key holds an object or array, as
            // when a schema describes a property of that name, the walk goes on into it.
            if (key == "$ref" && member.is_string())
                references.push_back(member.get<std::string>());
            else
                CollectReferences(member, references);
        }
    } else if (value.is_array()) {
        for (const auto& item : value)
            CollectReferences(item, references);
    }
}

TEST(GeneralCommandTableTest, HoldsEveryCommandOfEveryGroupInOrder)
{
    // The expected number of commands per group, in group order. The sizes add up to the 233 rows
    // checked below, so adding a command means changing both numbers.
    const std::vector<int> groupSizes = {8, 16, 65, 5, 10, 10, 6, 25, 5, 4, 4, 28, 10, 5, 11, 9, 9, 3};
    std::vector<int> sizes;
    std::set<std::string> names;
    int withoutCommon = 0;
    for (const TableRow& row : Rows()) {
        // A row with a higher group number opens exactly one new counter. If the table went from
        // group 2 straight to group 4, there would be three counters and the next check would fail
        // with 4 against 3. A row that falls back to an earlier group fails there too.
        if (row.group > static_cast<int>(sizes.size()))
            sizes.push_back(0);
        ASSERT_EQ(row.group, static_cast<int>(sizes.size())) << row.name;
        // The counter is raised before it is compared, so positions must run 1, 2, 3 without gaps
        // within a group, and the counter ends as the group's size.
        EXPECT_EQ(row.position, ++sizes.back()) << row.name;
        // The insertion reports false for a name already in the set, so duplicates are found
        // across all groups and not just within one.
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " is listed twice";
        EXPECT_FALSE(row.description.empty()) << row.name;
        withoutCommon += row.common ? 0 : 1;
    }
    EXPECT_EQ(sizes, groupSizes);
    EXPECT_EQ(Rows().size(), 233u);
    EXPECT_EQ(withoutCommon, 18);
    // Versions are compared as text here, which agrees with their numeric order as long as every
    // part has a single digit, as in the released table.
    EXPECT_EQ(std::max_element(Rows().begin(), Rows().end(), [](const auto& a, const auto& b) { return a.version < b.version; })->version,
              "1.5.8");
}

// Compares the two tables by index, so a command that moves, even within its group, shows up as a
// mismatch in each row it displaces.
TEST(GeneralCommandTableTest, EqualsTheReleasedTableRowForRow)
{
    const std::vector<ReleasedRow> released = ReleasedRows();
    // Must stop the test on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(released.size(), Rows().size());
    for (std::size_t i = 0; i < released.size(); ++i) {
        const TableRow& row = Rows()[i];
        SCOPED_TRACE(row.name);
        // Both bounds are asserted before the group number, less one, is used as an index into
        // Groups().
        ASSERT_GE(row.group, 1);
        ASSERT_LE(row.group, static_cast<int>(Groups().size()));
        EXPECT_EQ(Groups()[row.group - 1].number, row.group);
        EXPECT_EQ(Groups()[row.group - 1].name, released[i].group);
        EXPECT_EQ(row.name, released[i].name);
        EXPECT_EQ(row.version, released[i].version);
        EXPECT_EQ(row.common ? "common" : "none", released[i].definitions);
    }
}

TEST(GeneralCommandTableTest, TextsAndPlacesThatClientsKnow)
{
    for (const TableGroup& group : Groups())
        EXPECT_TRUE(IsAscii(group.name)) << group.name;
    for (const TableRow& row : Rows()) {
        EXPECT_TRUE(IsAscii(row.description)) << row.name;
        const std::vector<int> version = VersionNumbers(row.version);
        EXPECT_EQ(version.size(), 3u) << row.name;
        // Building the text again from its numbers catches spellings that parse but are not
        // canonical: "1.05.8" would come back as "1.5.8" and differ.
        EXPECT_EQ(row.version, std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]))
            << row.name;
    }
    // These descriptions are compared character for character, so changing one of them in the
    // table needs the same change here.
    const struct {
        const char* name;
        const char* description;
    } quoted[] = {
        {"GetAddOnVersion", "Retrieves the version of the Vexal Additional JSON Commands Add-On."},
        {"GetUserGSID", "Get the current registered User-GSID and OrganizationsID. Requires Archicad 27 or later."},
        {"GetStories", "Retrieves information about the story sructure of the currently loaded project."},
        {"GetAllElements", "Returns the identifier of all elements on the plan. Use the optional filter parameter for filtering."},
        {"HighlightElements",
         "Highlights the elements given in the elements array. In case of empty elements array removes all previously set highlights."},
        {"LockElements", "Locks the given elements. Manual lock, not teamwork!"},
        {"GetDesignOptions", "Retrieves information about existing design options. Available from Archicad 29."},
        {"CreateKeynoteFolders",
         "Creates keynote folders under the given parent folders (or under the root folder). Available from Archicad 28."},
    };
    for (const auto& [name, description] : quoted) {
        const auto row = std::find_if(Rows().begin(), Rows().end(), [&](const TableRow& r) { return r.name == name; });
        ASSERT_NE(row, Rows().end()) << name;
        EXPECT_EQ(row->description, description) << name;
    }
    // Fixed group and position pairs. Inserting a command before one of these in its group shifts
    // its position and fails the check.
    const struct {
        const char* name;
        int group;
        int position;
    } places[] = {
        {"GetElementsByType", 3, 2}, {"GetAllElements", 3, 3}, {"SetElementNotificationClient", 3, 64},
        {"RemoveElementNotificationClient", 3, 65}, {"Set3DCutPlanes", 12, 21},
    };
    for (const auto& [name, group, position] : places) {
        const auto row = std::find_if(Rows().begin(), Rows().end(), [&](const TableRow& r) { return r.name == name; });
        ASSERT_NE(row, Rows().end()) << name;
        EXPECT_EQ(std::make_pair(row->group, row->position), std::make_pair(group, position)) << name;
    }
    // Group numbers start at 1 and the vector at 0, so index 2 is group 3 and index 11 is group
    // 12, the two groups used in the places above.
    EXPECT_EQ(Groups()[2].name, "Element Commands");
    EXPECT_EQ(Groups()[11].name, "Navigator Commands");
}

// The set's version is the highest of the table, and the version command answers it.
TEST_F(AddOnWithHostTest, HighestTableVersionIsTheAnswerOfGetAddOnVersion)
{
    // Compares by number and not by text, so the result stays right once a part reaches two
    // digits.
    const TableRow& highest = *std::max_element(Rows().begin(), Rows().end(), [](const TableRow& a, const TableRow& b) {
        return VersionNumbers(a.version) < VersionNumbers(b.version);
    });
    EXPECT_EQ(highest.version, "1.5.8");
    GS::ProcessControl processControl;
    // Runs the command directly with empty parameters, without registering it. Its own row says
    // 0.1.0, the version of that single command, while its answer is the version of the whole set,
    // 1.5.8.
    const GS::ObjectState answer = GetAddOnVersionCommand().Execute(GS::ObjectState(), processControl);
    // If the answer has no "version" member, value() gives an empty string, so the check fails
    // with a readable difference and not with an exception.
    EXPECT_EQ(nlohmann::json::parse(JSON::SerializeObjectState(answer)).value("version", ""), highest.version);
}

// The two classes that do not follow the rule "command name + Command, derived from CommandBase".
static_assert(std::is_base_of_v<GetElementsByTypeCommand, GetAllElementsCommand>);
// GetAllElementsCommand derives from GetElementsByTypeCommand, so the two are easily confused in
// the mapping. Each of the two rows must still lead to its own class.
static_assert(!std::is_same_v<GeneralCommandClass<GeneralCommandRows::GetElementsByType>::type,
                              GeneralCommandClass<GeneralCommandRows::GetAllElements>::type>);
// Here the row's name and the class name differ: the row says Set and the class says Add. The
// mapping has to name the class explicitly, since it does not follow from the row's name.
static_assert(std::is_same_v<GeneralCommandClass<GeneralCommandRows::SetElementNotificationClient>::type, AddElementNotificationClientCommand>);

TEST(GeneralCommandTableTest, NoRowIsPending)
{
    // Collects the names first and compares the list with an empty one, so a failure prints all
    // rows without a class at once.
    std::vector<std::string> pending;
    for (const TableRow& row : Rows())
        if (!row.make)
            pending.push_back(row.name);
    EXPECT_EQ(pending, std::vector<std::string>()) << "rows without a class";
}

// Creates each command through its row and checks the answers the whole family shares, then those
// that depend on the row: the name, the definitions document and the references in its schemas.
TEST(GeneralCommandTableTest, EveryWrittenClassAnswersAsTheFamilyAndItsRowSay)
{
    const nlohmann::json definitions = nlohmann::json::parse(ReadFile(OMBRAVO_SCHEMA_DEFINITIONS_PATH));
    for (const TableRow& row : Rows()) {
        // Calling an empty std::function would throw. Such rows are reported by NoRowIsPending, so
        // they are passed over here.
        if (!row.make)
            continue;
        SCOPED_TRACE(row.name);
        const std::unique_ptr<CommandBase> command = row.make();
        const std::string expectedName = row.name;
        EXPECT_EQ(command->GetCommandName().ToStdString(), expectedName);
        EXPECT_EQ(command->GetCommandNamespace().ToStdString(), "OmbravoVexal");
        EXPECT_EQ(command->GetExecutionMode(), 1);
        EXPECT_FALSE(command->ShowsProcessWindow());
        // The commands describe their response only through GetDocumentedResponseSchema; the
        // checked variant has to stay empty for all of them.
        EXPECT_FALSE(command->GetCheckedResponseSchema().has_value());
        // Links the table's definitions setting to the class: a document must be present exactly
        // when the row says Common.
        EXPECT_EQ(command->GetDefinitionsDocument().has_value(), row.common);
        if (row.common && command->GetDefinitionsDocument().has_value()) {
            EXPECT_TRUE(*command->GetDefinitionsDocument() == GetCommonSchemaDefinitions()) << "the whole common document";
        }
        // Both schemas are optional. One that is present must be valid JSON, because parse()
        // throws otherwise and fails the test.
        for (const auto& schema : {command->GetInputSchema(), command->GetDocumentedResponseSchema()}) {
            if (!schema.has_value())
                continue;
            const nlohmann::json parsed = nlohmann::json::parse(schema->ToUtf8());
            std::vector<std::string> references;
            CollectReferences(parsed, references);
            for (const std::string& reference : references) {
                // Searching backwards from position 0 can only match at the very start, so this
                // tests for the prefix "#/".
                ASSERT_EQ(reference.rfind("#/", 0), 0u) << reference;
                // Dropping two characters turns "#/Elements" into "Elements", which must be a
                // top-level key of the definitions document. A deeper path such as
                // "#/Elements/items" would be looked up as one key and fail.
                EXPECT_TRUE(definitions.contains(reference.substr(2))) << reference << " names no definition";
            }
        }
        // A command without the definitions document gives its caller nothing to resolve a
        // reference against, so its input schema must not contain one.
        if (!row.common && command->GetInputSchema().has_value()) {
            EXPECT_EQ(command->GetInputSchema()->ToUtf8().find("$ref"), std::string::npos) << "its input schema stands alone";
        }
    }
}

TEST(CommonSchemaDefinitionsTest, IsExactlyTheDocumentAndReadOnce)
{
    std::string expected = ReadFile(OMBRAVO_SCHEMA_DEFINITIONS_PATH);
    std::string withCrLf;
    // The resource is expected with CR LF line ends while the file is read with LF alone, so a
    // carriage return is put before each line feed: "{\n" becomes "{\r\n". A file stored with CR
    // LF would get a second carriage return and fail the comparison.
    for (char c : expected) {
        if (c == '\n')
            withCrLf += '\r';
        withCrLf += c;
    }
    const GS::UniString& first = GetCommonSchemaDefinitions();
    // The count is taken after the first call and compared with itself later, not with a fixed
    // number, because another test in the same process may already have loaded resources.
    const Int64 loadsAfterFirst = RSGetLoadCount();
    const GS::UniString& second = GetCommonSchemaDefinitions();
    EXPECT_EQ(RSGetLoadCount(), loadsAfterFirst) << "the resource is read once";
    // Equal addresses show that both calls return the same stored string, so callers can hold the
    // reference without a copy being made per call.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.ToUtf8(), withCrLf) << "no length field, no terminator";
    // The ordered type keeps the members in document order, so begin() is the first definition in
    // the text. The plain json type would sort the keys.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(first.ToUtf8());
    EXPECT_EQ(parsed.size(), 335u);
    EXPECT_EQ(parsed.begin().key(), "Elements");
}

TEST(ResultBuildersTest, ShapesAndMemberOrder)
{
    struct Case {
        GS::ObjectState built;
        const char* json;
    };
    // The code 0x81060068 is 2164654184 unsigned. Read as a signed 32-bit number it is that less
    // 4294967296, which is -2130313112, the value expected in the JSON. The id cases show that a
    // GUID is written in upper case whatever case it was read in, and that the null GUID is
    // written out and not omitted.
    const Case cases[] = {
        {CreateErrorResponse(static_cast<GSErrCode>(0x81060068), GS::UniString("x")), R"({"error":{"code":-2130313112,"message":"x"}})"},
        {CreateFailedExecutionResult(static_cast<GSErrCode>(0x81060068), GS::UniString("x")),
         R"({"error":{"code":-2130313112,"message":"x"},"success":false})"},
        {CreateSuccessfulExecutionResult(), R"({"success":true})"},
        {CreateIdObjectState("attributeId", APIGuidFromString("d5d16dd4-093f-4674-895d-410d634d8c7e")),
         R"({"attributeId":{"guid":"D5D16DD4-093F-4674-895D-410D634D8C7E"}})"},
        {CreateIdObjectState("elementId", APINULLGuid), R"({"elementId":{"guid":"00000000-0000-0000-0000-000000000000"}})"},
    };
    // The results are compared as text and not as parsed JSON, so the order of the members counts
    // as well: "error" has to come before "success".
    for (const Case& c : cases)
        EXPECT_EQ(JSON::SerializeObjectState(c.built), c.json);
}

// Fixture for tests that register commands. CommandCatalog is global and registration adds to it,
// so it is emptied before and after each test; otherwise the group and entry counts would include
// those of an earlier test.
class RegistrationTest : public AddOnWithHostTest {
protected:
    void SetUp() override
    {
        AddOnWithHostTest::SetUp();
        CommandCatalog.clear();
    }
    void TearDown() override
    {
        // The clean-up mirrors SetUp: the catalogue is emptied while the base fixture is still in
        // place, and the base is torn down last.
        CommandCatalog.clear();
        AddOnWithHostTest::TearDown();
    }

    // The names of the rows that have a class, in table order. This is the order in which
    // installation and catalogue are expected to list them.
    std::vector<std::string> WrittenNames()
    {
        std::vector<std::string> names;
        for (const TableRow& row : Rows())
            if (row.make)
                names.push_back(row.name);
        return names;
    }
};

TEST_F(RegistrationTest, InstallsEveryWrittenClassAndCataloguesIt)
{
    EXPECT_EQ(RegisterGeneralCommands(), NoError);
    std::vector<std::string> installed;
    // The host's list is compared in its own order, so the test fails if a command is missing and
    // also if it is installed out of turn.
    for (const DevHost::CommandKey& key : host->registries.CommandOrder()) {
        EXPECT_EQ(key.commandNamespace, "OmbravoVexal");
        installed.push_back(key.name);
    }
    EXPECT_EQ(installed, WrittenNames());
    ASSERT_EQ(CommandCatalog.size(), 18u);
    EXPECT_EQ(CommandCatalog.front().name.ToUtf8(), "Application Commands");
    // Flattens the groups into one list. Together with the check above it shows that the host and
    // the catalogue hold the same commands in the same order.
    std::vector<std::string> catalogued;
    for (const CommandCatalogGroup& group : CommandCatalog)
        for (const CommandCatalogEntry& entry : group.entries)
            catalogued.push_back(entry.name.ToUtf8());
    EXPECT_EQ(catalogued, WrittenNames());
    const CommandCatalogEntry& version = CommandCatalog.front().entries.front();
    EXPECT_EQ(version.name.ToUtf8(), "GetAddOnVersion");
    EXPECT_EQ(version.version.ToUtf8(), "0.1.0");
    EXPECT_EQ(version.description.ToUtf8(), "Retrieves the version of the Vexal Additional JSON Commands Add-On.");
    // The version command takes no parameters and has no input schema. Its entry must carry that
    // as an empty optional and not as an empty string.
    EXPECT_FALSE(version.inputSchema.has_value());
    EXPECT_TRUE(version.responseSchema.has_value());
}

// Notes which of its descriptions the registration asks for, in order.
class QuestionedCommand : public CommandBase {
public:
    QuestionedCommand() : CommandBase(1) {}
    GS::String GetCommandName() const override { return Ask("name", GS::String("Questioned")); }
    GS::Optional<GS::UniString> GetInputSchema() const override { return Ask("input", GS::Optional<GS::UniString>{}); }
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override
    {
        return Ask("response", GS::Optional<GS::UniString>(GS::UniString("{}")));
    }
    GS::ObjectState Execute(const GS::ObjectState&, GS::ProcessControl&) const override { return {}; }

    // Static because registration creates the command itself, so the test has no object to ask.
    // The list outlives the command and has to be cleared before use.
    static std::vector<std::string> questions;

private:
    // Records the question and passes the answer through unchanged, so an overriding method can do
    // both in one return statement.
    template <typename Answer>
    static Answer Ask(const char* question, Answer answer)
    {
        questions.push_back(question);
        return answer;
    }
};

std::vector<std::string> QuestionedCommand::questions;

TEST_F(RegistrationTest, AsksResponseSchemaThenInputSchemaThenName)
{
    QuestionedCommand::questions.clear();
    CommandCatalogGroup group(GS::UniString("Questions"));
    EXPECT_EQ(RegisterCatalogedCommand<QuestionedCommand>(group, GS::UniString("1.0.0"), GS::UniString("Answers questions.")), NoError);
    // What the host asks while it installs the command comes after.
    const std::vector<std::string>& asked = QuestionedCommand::questions;
    // Guards the range of three elements taken from the start in the next check.
    ASSERT_GE(asked.size(), 3u);
    // Only the first three questions are fixed, since the host may ask more while it installs. The
    // order also decides what an entry can hold when a later question fails, as the memory test
    // below shows.
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 3), (std::vector<std::string>{"response", "input", "name"}));
    ASSERT_EQ(group.entries.size(), 1u);
    EXPECT_EQ(group.entries[0].name.ToUtf8(), "Questioned");
    EXPECT_FALSE(group.entries[0].inputSchema.has_value());
    EXPECT_EQ(group.entries[0].responseSchema, GS::Optional<GS::UniString>(GS::UniString("{}")));
}

// A command for which memory runs out at one chosen step of its registration.
class StarvedCommand : public CommandBase {
public:
    // The points at which registration calls into the command and can be made to fail. None lets
    // it run through.
    enum class Step { None, Construction, ResponseSchema, InputSchema, Name };

    StarvedCommand() : CommandBase(1)
    {
        // Throws before the count goes up. The destructor does not run for an object whose
        // constructor threw, so the count stays balanced.
        Starve(Step::Construction);
        ++alive;
    }
    ~StarvedCommand() override { --alive; }
    // The comma operator evaluates Starve first, so a chosen step throws before any value is
    // built. The two schema methods work the same way.
    GS::String GetCommandName() const override { return Starve(Step::Name), GS::String("Starved"); }
    GS::Optional<GS::UniString> GetInputSchema() const override
    {
        return Starve(Step::InputSchema), GS::Optional<GS::UniString>(GS::UniString("{\"type\": \"object\"}"));
    }
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override
    {
        return Starve(Step::ResponseSchema), GS::Optional<GS::UniString>(GS::UniString("{}"));
    }
    GS::ObjectState Execute(const GS::ObjectState&, GS::ProcessControl&) const override { return {}; }

    static Step starved;
    // The number of objects constructed and not yet destroyed, used to find a command that neither
    // the host nor the registration has deleted.
    static int alive;

private:
    static void Starve(Step step)
    {
        if (starved == step)
            throw std::bad_alloc();
    }
};

StarvedCommand::Step StarvedCommand::starved = StarvedCommand::Step::None;
int StarvedCommand::alive = 0;

TEST_F(RegistrationTest, MemoryThatRunsOutCountsAsAFailedInstallationAndKeepsWhatWasMade)
{
    using Step = StarvedCommand::Step;
    // What each failing step leaves behind. A schema that fails only leaves its own field empty:
    // with InputSchema starved, the response schema is already there and the name still follows,
    // so the entry exists without an input schema. Without an object or a name there is no entry
    // at all. In every failing case the result is APIERR_MEMFULL.
    const struct {
        Step starved;
        GSErrCode result;
        bool catalogued;
        bool withInputSchema;
        bool withResponseSchema;
    } cases[] = {
        {Step::None, NoError, true, true, true},
        {Step::Construction, APIERR_MEMFULL, false, false, false},
        {Step::ResponseSchema, APIERR_MEMFULL, true, true, false},
        {Step::InputSchema, APIERR_MEMFULL, true, false, true},
        {Step::Name, APIERR_MEMFULL, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.starved));
        // Starts each case with no installed commands, so the count after registration is that of
        // this case alone.
        host->registries.DeleteCommands();
        StarvedCommand::starved = c.starved;
        CommandCatalogGroup group(GS::UniString("Starved"));
        EXPECT_EQ(RegisterCatalogedCommand<StarvedCommand>(group, GS::UniString("1.0.0"), GS::UniString("Runs out.")), c.result);
        // Ends the shortage before the checks, so that no later call into the command throws.
        StarvedCommand::starved = Step::None;
        EXPECT_EQ(host->registries.CommandOrder().size(), c.result == NoError ? 1u : 0u) << "installed only when whole";
        host->registries.DeleteCommands();
        // Covers both owners: an installed command has just been deleted with the host's list, and
        // one that was not installed must already have been deleted by the registration.
        EXPECT_EQ(StarvedCommand::alive, 0) << "no object is left behind";
        ASSERT_EQ(group.entries.size(), c.catalogued ? 1u : 0u);
        if (!c.catalogued)
            continue;
        const CommandCatalogEntry& entry = group.entries[0];
        EXPECT_EQ(entry.name.ToUtf8(), "Starved");
        EXPECT_EQ(entry.version.ToUtf8(), "1.0.0");
        EXPECT_EQ(entry.description.ToUtf8(), "Runs out.");
        EXPECT_EQ(entry.inputSchema.has_value(), c.withInputSchema);
        EXPECT_EQ(entry.responseSchema.has_value(), c.withResponseSchema);
    }
}

TEST_F(RegistrationTest, RefusedInstallationsAreCombinedAndStopNothing)
{
    const std::size_t written = WrittenNames().size();
    // With a single command there would be none left to show that installation goes on after a
    // refusal.
    ASSERT_GE(written, 2u);
    // Makes the first installation fail and lets the following ones through, which is why one
    // command fewer than written is expected below.
    host->faults.Fail(HostOpId::HostCommandInstall, APIERR_BADPARS, 0, 1);
    EXPECT_EQ(RegisterGeneralCommands(), APIERR_BADPARS);
    EXPECT_EQ(host->registries.CommandOrder().size(), written - 1) << "the others are installed after the refusal";
    std::size_t catalogued = 0;
    for (const CommandCatalogGroup& group : CommandCatalog)
        catalogued += group.entries.size();
    // The catalogue and the host's list may therefore differ: an entry says that a command was
    // described, not that the host accepted it.
    EXPECT_EQ(catalogued, written) << "a refused command stays in the catalogue";
}

TEST_F(RegistrationTest, TwoDifferentRefusalsGiveTheirBitwiseOr)
{
    ASSERT_GE(WrittenNames().size(), 2u);
    // The first installation is refused with one code; a second, made to fail by a name that is
    // already taken, with another.
    host->faults.Fail(HostOpId::HostCommandInstall, APIERR_BADPARS, 0, 1);
    auto taken = WrittenNames();
    // The second command is chosen because the first is already refused by the injected fault and
    // would never reach the check for a taken name.
    const TableRow& second = *std::find_if(Rows().begin(), Rows().end(), [&](const TableRow& r) { return r.name == taken[1]; });
    // Installs the second command ahead of time, so that registering it again meets its own name.
    ASSERT_TRUE(host->registries.AddCommand(second.make()));
    // The combined code need not be one of the single codes, so callers can rely on it being
    // NoError or not, but not on finding one particular cause in it.
    EXPECT_EQ(RegisterGeneralCommands(), APIERR_BADPARS | APIERR_NAMEALREADYUSED);
}

TEST_F(RegistrationTest, HostWithoutInstallationDeletesEveryObject)
{
    // A function table of the full size with no function in it, so lookups stay within bounds and
    // find nothing to call.
    const std::vector<HostFunction> empty(HostInterface::HostFunctionTableSize(), nullptr);
    HostInterface::AdoptHostFunctionTable(empty.data());
    // All installations fail with the same code here, and combining a code with itself by bitwise
    // or leaves it unchanged.
    EXPECT_EQ(RegisterGeneralCommands(), APIERR_NOTOFFERED);
    EXPECT_TRUE(host->registries.CommandOrder().empty());
    EXPECT_EQ(CommandCatalog.size(), 18u);
    std::size_t catalogued = 0;
    for (const CommandCatalogGroup& group : CommandCatalog)
        catalogued += group.entries.size();
    // Compared with the full table, not just the rows with a class, so this also depends on no row
    // being without one.
    EXPECT_EQ(catalogued, Rows().size());
}

}  // namespace
