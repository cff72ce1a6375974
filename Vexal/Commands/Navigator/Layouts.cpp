// Building the Layout Book: layouts on master layouts (a master named but not found is made
// first) and subsets. Both call the host item by item without an undo step; a failing item
// answers its error and does not stop the others.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include "HostOperations.hpp"
#include "Records/LayoutBook.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/LayoutDatabases.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StructureReaders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include <utility>

namespace {

// The master layout of an item, or the error that ends the item: the navigator item when one
// is named, else the master layout of the name, made when the project has none of it.
GS::Optional<GS::ObjectState> FindOrCreateMasterLayout(const GS::ObjectState& item, API_DatabaseInfo& master)
{
    // The navigator item wins over the name. If it cannot be read the item ends with that error,
    // and no master is looked up or made by name instead.
    if (GS::ObjectState masterItem; GetOptionalObject(item, "masterNavigatorItemId", masterItem)) {
        const API_Guid guid = GetGuidFromObjectState(masterItem);
        API_NavigatorItem navigatorItem;
        ZeroFill(navigatorItem);
        if (const GSErrCode err = HostNavigatorItemGet(&guid, &navigatorItem); err != NoError)
            return CreateErrorResponse(err, "Failed to get master layout from masterNavigatorItemId.");
        master = navigatorItem.db;
        return std::nullopt;
    }
    GS::UniString name;
    item.Get("masterLayoutName", name);
    // An existing master of the name is reused, so several items can name the same master without
    // each making its own.
    if (const GS::Optional<API_DatabaseInfo> found = FindMasterLayoutDatabaseByName(name); found.has_value()) {
        master = *found;
        return std::nullopt;
    }
    // Reached only when no master was found. It keeps a request that names no master at all from
    // creating a master layout without a name.
    if (name.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, "Either masterLayoutName or masterNavigatorItemId must be provided.");
    API_DatabaseInfo created;
    ZeroFill(created);
    // The type tells the host to make a master layout; together with the name it is all that is
    // set here, the rest stays zero.
    created.typeID = APIWind_MasterLayoutID;
    GetStringFieldAsUniCharBuffer256(item, "masterLayoutName", created.name);
    // A master made here stays in the project even if creating the layout fails afterwards, since
    // nothing takes it back.
    if (const GSErrCode err = HostDatabaseCreate(&created, nullptr, 0); err != NoError)
        return CreateErrorResponse(err, "Failed to create master layout.");
    // Copied only after the call, because CreateLayout needs the databaseUnId, which was still
    // zero before the host filled it in.
    master = created;
    return std::nullopt;
}

// A new layout takes its master's size, margins and whether the master shows below it.
void InheritMasterSettings(const API_DatabaseInfo& master, API_LayoutInfo& settings)
{
    API_LayoutInfo masterSettings;
    ZeroFill(masterSettings);
    const ScopeExitAction releaseCustomData([&masterSettings] { DeleteLayoutCustomData(masterSettings.customData); });
    // A failed read is not reported: settings stays as CreateLayout prepared it, with zero sizes
    // and margins, and only layoutParameters can still fill them.
    if (HostLayoutSettingsGet(&masterSettings, &master.databaseUnId) != NoError)
        return;
    // Field by field and not as a whole structure: the layout name is already set and would be
    // overwritten, and a copied customData pointer would dangle once the guard releases the
    // master's table on return.
    settings.sizeX = masterSettings.sizeX;
    settings.sizeY = masterSettings.sizeY;
    settings.leftMargin = masterSettings.leftMargin;
    settings.topMargin = masterSettings.topMargin;
    settings.rightMargin = masterSettings.rightMargin;
    settings.bottomMargin = masterSettings.bottomMargin;
    settings.showMasterBelow = masterSettings.showMasterBelow;
}

// Every member of "layoutParameters" that is there overrides its field.
void ApplyLayoutParameters(const GS::ObjectState& item, API_LayoutInfo& settings)
{
    GS::ObjectState parameters;
    // Without the object the layout keeps exactly what it took from its master.
    if (!GetOptionalObject(item, "layoutParameters", parameters))
        return;
    // Runs after InheritMasterSettings, so the request has the last word. With a master of 420 by
    // 297 and only horizontalSize 594 given, the layout is created with 594 by 297. Unlike in
    // SetLayoutSettings, a size is accepted here for an ordinary layout.
    GetOptionalDouble(parameters, "horizontalSize", settings.sizeX);
    GetOptionalDouble(parameters, "verticalSize", settings.sizeY);
    GetOptionalDouble(parameters, "leftMargin", settings.leftMargin);
    GetOptionalDouble(parameters, "topMargin", settings.topMargin);
    GetOptionalDouble(parameters, "rightMargin", settings.rightMargin);
    GetOptionalDouble(parameters, "bottomMargin", settings.bottomMargin);
    GetStringFieldAsCharBuffer256(parameters, "customLayoutNumber", settings.customLayoutNumber);
    parameters.Get("customLayoutNumbering", settings.customLayoutNumbering);
    parameters.Get("doNotIncludeInNumbering", settings.doNotIncludeInNumbering);
    parameters.Get("displayMasterLayoutBelow", settings.showMasterBelow);
}

// One item ends at its first error: a master that cannot be found or made leaves no layout.
GS::ObjectState CreateLayout(const GS::ObjectState& item)
{
    // Both the settings to inherit and the host call that creates the layout need the master's
    // databaseUnId, so the master is settled before anything else.
    API_DatabaseInfo master;
    ZeroFill(master);
    if (GS::Optional<GS::ObjectState> refusal = FindOrCreateMasterLayout(item, master); refusal.has_value())
        return std::move(*refusal);

    API_LayoutInfo settings;
    // Leaves customData null. No step here gives it a table, so this structure needs no release
    // guard, unlike the ones the host fills.
    ZeroFill(settings);
    GetStringFieldAsUniCharBuffer256(item, "layoutName", settings.layoutName);
    // The order matters: inheriting after the parameters were applied would overwrite the
    // requested sizes and margins with the master's.
    InheritMasterSettings(master, settings);
    ApplyLayoutParameters(item, settings);
    const API_Guid parent = GetGuidFromField(item, "parentNavigatorItemId");

    // Must be taken before the layout is created. Taken later, the list would already hold the new
    // layout and the comparison would find nothing new.
    const GS::Array<API_Guid> layoutsBefore = ListLayoutDatabaseIds();
    // A parent that is left out and one with a null identifier are treated alike: both become a
    // null pointer, and Archicad chooses the place. CreateLayoutSubset tells the two apart.
    if (const GSErrCode err = HostLayoutCreate(&settings, &master.databaseUnId, parent == APINULLGuid ? nullptr : &parent);
        err != NoError)
        return CreateErrorResponse(err, "Failed to create layout.");
    // The host does not answer the new layout: it is the one the list did not hold before, or
    // else the one of its name.
    GS::Optional<API_Guid> layout = FindNewLayoutDatabaseId(layoutsBefore);
    // The fallback searches for the name as it stands in the settings buffer, which is the text
    // the host was given.
    if (!layout.has_value())
        layout = FindLayoutDatabaseByName(GS::UniString(settings.layoutName));
    // This error does not mean that nothing was made: the layout exists, and repeating the request
    // would ask for a second one.
    if (!layout.has_value())
        return CreateErrorResponse(APIERR_GENERAL, "Layout created but could not resolve its database id.");
    return CreateIdObjectState("databaseId", *layout);
}

// One row pairs the text a request uses with the host's value. A new style needs a row in
// kNumberingStyles and an entry in the enum of CreateLayoutSubset's input schema.
struct NumberingStyleName {
    const char* name;
    API_NumberingStyle style;
};

// "noID" is the host's 8; any other text, "Undefined" among them, is undefined.
constexpr NumberingStyleName kNumberingStyles[] = {
    {"abc", API_NS_abc}, {"ABC", API_NS_ABC}, {"1", API_NS_1}, {"01", API_NS_01}, {"001", API_NS_001}, {"0001", API_NS_0001}, {"noID", API_NS_noID},
};

API_NumberingStyle GetNumberingStyleFromName(const GS::UniString& name)
{
    // Compares the whole text and its case, which keeps "abc" apart from "ABC" and "1" from "01".
    // For "01" the first three rows do not match and the fourth gives API_NS_01.
    for (const NumberingStyleName& entry : kNumberingStyles)
        if (name == entry.name)
            return entry.style;
    return API_NS_Undefined;
}

// Starts from the host's defaults; only what the item names changes. "includeToIDSequence" is
// taken and left to the host's default.
GS::ObjectState CreateLayoutSubset(const GS::ObjectState& item)
{
    API_SubSet subset;
    ZeroFill(subset);
    // The defaults have to be read before any member is applied, as reading them later would
    // overwrite the request. Without them the item ends and no subset is made.
    if (const GSErrCode err = HostLayoutSubsetDefaultsGet(&subset); err != NoError)
        return CreateErrorResponse(err, "Failed to get subset defaults.");
    GetStringFieldAsUniCharBuffer128(item, "name", subset.name);
    // Giving a prefix switches its use on, so a request need not send the flag as well.
    if (GetStringFieldAsUniCharBuffer128(item, "ownPrefix", subset.ownPrefix))
        subset.addOwnPrefix = true;
    // Comes after the implied switch, so an explicit flag wins: ownPrefix "A" with addOwnPrefix
    // false stores the prefix but leaves it switched off.
    item.Get("addOwnPrefix", subset.addOwnPrefix);
    // The same pattern as for the prefix: a custom number implies customNumbering, and an explicit
    // customNumbering read afterwards overrides it.
    if (GetStringFieldAsUniCharBuffer128(item, "customNumber", subset.customNumber))
        subset.customNumbering = true;
    item.Get("customNumbering", subset.customNumbering);
    // A missing style keeps the host's default, whereas a text that is not in the table replaces
    // that default with API_NS_Undefined.
    if (GS::UniString style; item.Get("numberingStyle", style))
        subset.numberingStyle = GetNumberingStyleFromName(style);
    item.Get("startAt", subset.startAt);
    item.Get("continueNumbering", subset.continueNumbering);
    item.Get("useUpperPrefix", subset.useUpperPrefix);
    // A member that is there names the parent even when its identifier is null.
    GS::ObjectState parentItem;
    const bool hasParent = GetOptionalObject(item, "parentNavigatorItemId", parentItem);
    // Without a parent member parentItem is empty and this value goes unused, because the host is
    // then passed a null pointer.
    const API_Guid parent = GetGuidFromObjectState(parentItem);
    if (const GSErrCode err = HostLayoutSubsetCreate(&subset, hasParent ? &parent : nullptr); err != NoError)
        return CreateErrorResponse(err, "Failed to create subset.");
    return CreateSuccessfulExecutionResult();
}

}  // namespace

// ---- CreateLayout

CreateLayoutCommand::CreateLayoutCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateLayoutCommand::GetCommandName() const
{
    return "CreateLayout";
}

GS::Optional<GS::UniString> CreateLayoutCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("databases", "DatabaseIdsOrErrors");
}

GS::ObjectState CreateLayoutCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // CreateLayout answers one entry of layoutsData at a time, with either a databaseId or an
    // error, gathered under databases.
    return AnswerEachItem(parameters, "layoutsData", "databases", CreateLayout);
}

// Only layoutName is required. That one of the two ways to name a master must be given is not
// enforced by the schema; FindOrCreateMasterLayout answers an item that has neither.
GS::Optional<GS::UniString> CreateLayoutCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "layoutsData": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "masterLayoutName": {"type": "string", "minLength": 1, "description": "The name of the master layout; used when masterNavigatorItemId is not given. A master layout of that name is made when there is none."},
                    "masterNavigatorItemId": {"$ref": "#/NavigatorItemId", "description": "The navigator item of the master layout; takes precedence over masterLayoutName."},
                    "layoutName": {"type": "string", "minLength": 1, "description": "The name of the new layout."},
                    "parentNavigatorItemId": {"$ref": "#/NavigatorItemId", "description": "The navigator item the layout is placed under. Left out, the layout goes where Archicad places new layouts."},
                    "layoutParameters": {
                        "type": "object",
                        "description": "Settings that override what the layout takes from its master layout.",
                        "properties": {
                            "horizontalSize": {"type": "number"},
                            "verticalSize": {"type": "number"},
                            "leftMargin": {"type": "number"},
                            "topMargin": {"type": "number"},
                            "rightMargin": {"type": "number"},
                            "bottomMargin": {"type": "number"},
                            "customLayoutNumber": {"type": "string"},
                            "customLayoutNumbering": {"type": "boolean"},
                            "doNotIncludeInNumbering": {"type": "boolean"},
                            "displayMasterLayoutBelow": {"type": "boolean"}
                        },
                        "additionalProperties": false
                    }
                },
                "additionalProperties": false,
                "required": ["layoutName"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["layoutsData"]
})");
}

// ---- CreateLayoutSubset

CreateLayoutSubsetCommand::CreateLayoutSubsetCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateLayoutSubsetCommand::GetCommandName() const
{
    return "CreateLayoutSubset";
}

GS::Optional<GS::UniString> CreateLayoutSubsetCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema("navigatorItems", ListSchema("NavigatorItemIdOrError", "One result per input item."));
}

GS::ObjectState CreateLayoutSubsetCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Each entry of subsetsData goes through CreateLayoutSubset on its own, and the results are
    // gathered under navigatorItems.
    return AnswerEachItem(parameters, "subsetsData", "navigatorItems", CreateLayoutSubset);
}

// The numberingStyle enum lists the seven texts of kNumberingStyles and "Undefined", so the two
// must change together. includeToIDSequence has to stay listed for requests that send it to pass,
// since additionalProperties is false.
GS::Optional<GS::UniString> CreateLayoutSubsetCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "subsetsData": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "name": {"type": "string", "minLength": 1},
                    "parentNavigatorItemId": {"$ref": "#/NavigatorItemId"},
                    "ownPrefix": {"type": "string"},
                    "customNumber": {"type": "string"},
                    "numberingStyle": {"type": "string", "enum": ["Undefined", "abc", "ABC", "1", "01", "001", "0001", "noID"]},
                    "startAt": {"type": "integer"},
                    "continueNumbering": {"type": "boolean"},
                    "useUpperPrefix": {"type": "boolean"},
                    "includeToIDSequence": {"type": "boolean"},
                    "customNumbering": {"type": "boolean"},
                    "addOwnPrefix": {"type": "boolean"}
                },
                "additionalProperties": false,
                "required": ["name"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["subsetsData"]
})");
}
