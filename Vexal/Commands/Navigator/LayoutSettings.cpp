// The settings of layouts and master layouts, with the values of the Layout Book's custom info
// fields, and the fields' definitions. None opens an undo step; each item of a list answers one
// entry, ends at its first error and does not stop the others. Every custom data table a read
// hands out or a write is given is released on every path.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include "HostOperations.hpp"
#include "Records/LayoutBook.hpp"
#include "Records/Navigator.hpp"
#include "Vexal/Framework/AttributeCommandBase.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/LayoutDatabases.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StructureReaders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include <cstring>
#include <utility>

namespace {

using CustomSchemeTable = GS::HashTable<GS::UniString, GS::UniString>;

// A field of the host's default character code, up to its terminator or its end.
GS::UniString DefaultCodeText(const char (&buffer)[256])
{
    // memchr stops at the end of the array, so a text that fills the buffer without a terminator
    // is not read past it. "A-01" has its zero at index 4 and gives length 4; a buffer with no
    // zero gives the full 256. The parameter is a reference to an array, which keeps sizeof at 256
    // instead of the size of a pointer.
    const void* end = std::memchr(buffer, 0, sizeof buffer);
    const USize length = end == nullptr ? USize(sizeof buffer) : USize(static_cast<const char*>(end) - buffer);
    return GS::UniString(buffer, length, CC_Default);
}

// The scheme maps key text to field name, so the identifier is turned into text first; that one
// text serves both as the answer's key and for the lookup.
GS::ObjectState CustomDataEntry(const API_Guid& key, const GS::UniString& value, const CustomSchemeTable& scheme)
{
    const GS::UniString keyText = APIGuidToString(key);
    GS::ObjectState entry;
    entry.Add("customSchemeKey", keyText);
    entry.Add("customSchemeValue", value);
    // A value may belong to a key the scheme does not hold. The name is then left out and the key
    // alone tells the field; the response schema does not require customSchemeName.
    if (GS::UniString name; scheme.Get(keyText, &name) && !name.IsEmpty())
        entry.Add("customSchemeName", name);
    return entry;
}

// Copies the host's settings into an answer of its own, so the caller can release customData once
// this returns. The member names must match the response schema, which allows no others.
GS::ObjectState LayoutSettingsEntry(const API_LayoutInfo& settings, const CustomSchemeTable& scheme)
{
    GS::ObjectState entry;
    entry.Add("layoutName", GetUniCharBufferText(settings.layoutName));
    entry.Add("horizontalSize", settings.sizeX);
    entry.Add("verticalSize", settings.sizeY);
    entry.Add("leftMargin", settings.leftMargin);
    entry.Add("topMargin", settings.topMargin);
    entry.Add("rightMargin", settings.rightMargin);
    entry.Add("bottomMargin", settings.bottomMargin);
    entry.Add("customLayoutNumber", DefaultCodeText(settings.customLayoutNumber));
    entry.Add("customLayoutNumbering", settings.customLayoutNumbering);
    entry.Add("doNotIncludeInNumbering", settings.doNotIncludeInNumbering);
    // This setting has two names in the commands: displayMasterLayoutBelow here and in
    // CreateLayout's layoutParameters, showMasterBelow in SetLayoutSettings. Each name is fixed by
    // the schema that lists it.
    entry.Add("displayMasterLayoutBelow", settings.showMasterBelow);
    // The pointer is tested before the content, since it can be null. With no table or an empty
    // one the member is left out instead of being answered as an empty list.
    if (settings.customData != nullptr && !settings.customData->IsEmpty()) {
        GS::Array<GS::ObjectState> fields;
        for (const auto& [key, value] : *settings.customData)
            fields.Push(CustomDataEntry(key, value, scheme));
        entry.Add("customData", fields);
    }
    return entry;
}

// Resolves the item to a database, reads that database's settings and turns them into an answer.
// An error comes back as an ordinary entry, so the caller can push either result into the same
// list.
GS::ObjectState GetLayoutSettings(const GS::ObjectState& item, const CustomSchemeTable& scheme)
{
    API_DatabaseInfo database;
    ZeroFill(database);
    // The navigator item is tried first and wins when both identifiers are given. If it cannot be
    // read the item fails there; databaseId is not used as a second attempt.
    if (GS::ObjectState navigatorItemId; GetOptionalObject(item, "navigatorItemId", navigatorItemId)) {
        const API_Guid guid = GetGuidFromObjectState(navigatorItemId);
        API_NavigatorItem navigatorItem;
        ZeroFill(navigatorItem);
        if (const GSErrCode err = HostNavigatorItemGet(&guid, &navigatorItem); err != NoError)
            return CreateErrorResponse(err, "Failed to get navigator item from navigatorItemId.");
        database = navigatorItem.db;
    } else if (GS::ObjectState databaseId; GetOptionalObject(item, "databaseId", databaseId)) {
        database = GetDatabaseInfoFromId(GetGuidFromObjectState(databaseId));
    } else {
        return CreateErrorResponse(APIERR_BADPARS, "Missing databaseId or navigatorItemId.");
    }

    API_LayoutInfo settings;
    // Must come before the guard and the read: if the read fails, the guard then finds a null
    // customData and not an indeterminate pointer.
    ZeroFill(settings);
    // The guard captures settings by reference, so it releases the table the host puts there
    // later, not the pointer as it is now. It is declared after settings and therefore runs while
    // settings still exists.
    const ScopeExitAction releaseCustomData([&settings] { DeleteLayoutCustomData(settings.customData); });
    if (const GSErrCode err = HostLayoutSettingsGet(&settings, &database.databaseUnId); err != NoError)
        return CreateErrorResponse(err, "Failed to get layout settings.");
    // The answer is built before the guard runs, because locals are destroyed after the return
    // value has been made; the custom data is still there while it is being copied.
    return LayoutSettingsEntry(settings, scheme);
}

// Filled by FindLayoutTarget and used by SetLayoutSettings: database is what the host reads and
// writes, while isMasterLayout decides whether a change of size is accepted.
struct LayoutTarget {
    API_Guid database{};
    bool isMasterLayout = false;
};

// The layout an item names, or the failed result that ends the item.
GS::Optional<GS::ObjectState> FindLayoutTarget(const GS::ObjectState& item, LayoutTarget& target)
{
    // As in GetLayoutSettings, the navigator item comes before the database, and a failure to read
    // it ends the item even when layoutDatabaseId is there too.
    if (GS::ObjectState navigatorItemId; GetOptionalObject(item, "layoutNavigatorItemId", navigatorItemId)) {
        const API_Guid guid = GetGuidFromObjectState(navigatorItemId);
        API_NavigatorItem navigatorItem;
        ZeroFill(navigatorItem);
        if (const GSErrCode err = HostNavigatorItemGet(&guid, &navigatorItem); err != NoError)
            return CreateFailedExecutionResult(err, "Failed to get navigator item from layoutNavigatorItemId.");
        target.database = navigatorItem.db.databaseUnId;
        // The navigator item carries its own type, so no further lookup is needed to tell a master
        // layout from an ordinary one.
        target.isMasterLayout = navigatorItem.itemType == API_MasterLayoutNavItem;
        return std::nullopt;
    }
    if (GS::ObjectState databaseId; GetOptionalObject(item, "layoutDatabaseId", databaseId)) {
        target.database = GetDatabaseInfoFromId(GetGuidFromObjectState(databaseId)).databaseUnId;
        // A database identifier does not show which kind of layout it belongs to, so the kind is
        // looked up separately. Without this the flag would stay false and every size change by
        // database would be refused.
        target.isMasterLayout = IsMasterLayoutDatabase(target.database);
        return std::nullopt;
    }
    return CreateFailedExecutionResult(APIERR_BADPARS, "Missing layoutDatabaseId or layoutNavigatorItemId.");
}

// Lays the request over settings that were already read from the host, so a member left out keeps
// its current value. An item with only leftMargin 10 changes that one field and sends the rest
// back as read. customData is not handled here, because it replaces the table as a whole and can
// fail.
void ApplyLayoutSettings(const GS::ObjectState& item, API_LayoutInfo& settings)
{
    GetStringFieldAsUniCharBuffer256(item, "layoutName", settings.layoutName);
    GetOptionalDouble(item, "horizontalSize", settings.sizeX);
    GetOptionalDouble(item, "verticalSize", settings.sizeY);
    GetOptionalDouble(item, "leftMargin", settings.leftMargin);
    GetOptionalDouble(item, "topMargin", settings.topMargin);
    GetOptionalDouble(item, "rightMargin", settings.rightMargin);
    GetOptionalDouble(item, "bottomMargin", settings.bottomMargin);
    GetStringFieldAsCharBuffer256(item, "customLayoutNumber", settings.customLayoutNumber);
    item.Get("customLayoutNumbering", settings.customLayoutNumbering);
    item.Get("doNotIncludeInNumbering", settings.doNotIncludeInNumbering);
    item.Get("showMasterBelow", settings.showMasterBelow);
}

// The custom data a request gives, which replaces all of the layout's: each entry names its
// field by key text or, failing that, by the field's name in the scheme; an entry that names
// no field or has no value is dropped. A key that is no GUID text, or a name that cannot be
// looked up because the scheme is unreadable, refuses the item, so that nothing is stored under
// a field the request did not mean.
GS::Optional<GS::ObjectState> BuildRequestedCustomData(const GS::Array<GS::ObjectState>& entries, API_LayoutCustomData& customData)
{
    // The error is kept and not acted on at once: a request that names its fields by key does not
    // need the scheme and still works when the scheme cannot be read.
    GSErrCode schemeError = NoError;
    CustomSchemeTable keysByName;
    // Turns the scheme round, from key text to name into name to key text. The table holds one key
    // for each name, so of two fields that share a name only one can be reached by it; the key
    // reaches either.
    for (const auto& [keyText, name] : ReadLayoutCustomScheme(&schemeError))
        keysByName.Put(name, keyText);

    for (const GS::ObjectState& entry : entries) {
        GS::UniString keyText;
        // The name is looked at only when there is no customSchemeKey. A key that is given but
        // empty does not fall back to the name; the entry is dropped below.
        if (!entry.Get("customSchemeKey", keyText)) {
            if (GS::UniString name; entry.Get("customSchemeName", name)) {
                if (schemeError != NoError)
                    return CreateFailedExecutionResult(schemeError, "Failed to get layout custom scheme.");
                // A name the scheme does not hold leaves keyText empty, which the next test treats
                // as an entry that names no field.
                keysByName.Get(name, &keyText);
            }
        }
        GS::UniString value;
        // This comes before the key is parsed, so an entry with a malformed key but no value is
        // dropped and does not refuse the item.
        if (keyText.IsEmpty() || !entry.Get("customSchemeValue", value))
            continue;
        GS::Guid key;
        // A refusal here can come after earlier entries were put into the table. That does no harm
        // to the layout, since the caller returns before it writes anything.
        if (!key.ConvertFromString(keyText))
            return CreateFailedExecutionResult(APIERR_BADPARS, "Invalid customSchemeKey: " + keyText);
        // The host's table is keyed by API_Guid, hence the conversion. It holds one value for each
        // key, so a field listed twice does not end up with two values.
        customData.Put(GSGuid2APIGuid(key), value);
    }
    return std::nullopt;
}

// Works as read, change, write: finds the layout, reads all its settings, lays the request over
// them and writes them back in one host call. Every refusal before that call leaves the layout as
// it was, even when other members of the item were valid.
GS::ObjectState SetLayoutSettings(const GS::ObjectState& item)
{
    LayoutTarget target;
    // An empty optional means go on; a value is the finished answer for this item.
    if (GS::Optional<GS::ObjectState> refusal = FindLayoutTarget(item, target); refusal.has_value())
        return std::move(*refusal);
    // The mere presence of a size member counts, not its value: an ordinary layout is refused even
    // when the request repeats its present size. The test needs isMasterLayout and so has to
    // follow FindLayoutTarget.
    if ((item.Contains("horizontalSize") || item.Contains("verticalSize")) && !target.isMasterLayout)
        return CreateFailedExecutionResult(APIERR_NOTOFFERED, "Size can only be changed on master layouts.");

    API_LayoutInfo settings;
    ZeroFill(settings);
    const ScopeExitAction releaseCustomData([&settings] { DeleteLayoutCustomData(settings.customData); });
    // The write takes the whole structure, so the current settings must be read first. Starting
    // from the zeroed structure would write zero sizes, zero margins and an empty name for
    // whatever the request leaves out.
    if (const GSErrCode err = HostLayoutSettingsGet(&settings, &target.database); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to read current layout settings.");
    ApplyLayoutSettings(item, settings);

    // Presence and type are tested on the value itself, because a list alone could not tell an
    // absent member from an empty array. An absent customData keeps the table just read; an empty
    // array goes on with a new empty table and so clears the fields.
    if (const GS::ObjectStateValue* customData = item.GetValue("customData");
        customData != nullptr && customData->GetType() == GS::ObjectStateValue::Type::Array) {
        // The table from the read is released before its pointer is overwritten; after the next
        // line nothing would refer to it any more and it would leak.
        DeleteLayoutCustomData(settings.customData);
        settings.customData = NewLayoutCustomData();
        // Stops before the table is dereferenced below. The layout has not been written yet and
        // keeps its old values.
        if (settings.customData == nullptr)
            return CreateFailedExecutionResult(APIERR_MEMFULL, "Failed to change layout settings.");
        // The new table is filled in place through the reference, and the host then receives it as
        // part of settings.
        if (GS::Optional<GS::ObjectState> refusal = BuildRequestedCustomData(GetObjectListFromField(item, "customData"), *settings.customData);
            refusal.has_value())
            return std::move(*refusal);
    }

    if (const GSErrCode err = HostLayoutSettingsSet(&settings, &target.database); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to change layout settings.");
    DeleteLayoutCustomData(settings.customData);

    bool requestedMasterBelow = false;
    // Without a boolean showMasterBelow there is nothing to verify, so the second read from the
    // host is saved.
    if (!item.Get("showMasterBelow", requestedMasterBelow))
        return CreateSuccessfulExecutionResult();
    // The write has been taken; an unreadable read-back cannot say otherwise.
    API_LayoutInfo readBack;
    ZeroFill(readBack);
    // The read-back brings a custom data table of its own, apart from the one in settings, and so
    // needs its own guard.
    const ScopeExitAction releaseReadBack([&readBack] { DeleteLayoutCustomData(readBack.customData); });
    // The host can accept the write and still leave this flag as it was, which only a comparison
    // shows. If true was asked for and false is read back, the item answers an error, though its
    // other settings have already been written and are not taken back.
    if (HostLayoutSettingsGet(&readBack, &target.database) != NoError || readBack.showMasterBelow == requestedMasterBelow)
        return CreateSuccessfulExecutionResult();
    return CreateFailedExecutionResult(APIERR_NOTOFFERED, "showMasterBelow cannot be changed for this layout type via the API.");
}

}  // namespace

// ---- GetLayoutSettings

GetLayoutSettingsCommand::GetLayoutSettingsCommand() : CommandBase(kUsesCommonSchema) {}

GetLayoutSettingsCommand::~GetLayoutSettingsCommand() = default;

GS::String GetLayoutSettingsCommand::GetCommandName() const
{
    return "GetLayoutSettings";
}

GS::ObjectState GetLayoutSettingsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> items;
    // A missing list fails the whole call with one refusal, unlike a bad item, which fails its own
    // entry.
    if (GS::ObjectState refusal; !ReadRequiredArray(parameters, "layoutDatabaseIds", items, refusal))
        return refusal;
    // Read once for all items. The error is not asked for, so an unreadable scheme does not fail
    // the call; it can only cost the answers their field names.
    const CustomSchemeTable scheme = ReadLayoutCustomScheme();
    GS::Array<GS::ObjectState> entries;
    // Errors are pushed like settings, so entry n of the answer belongs to item n of the request.
    for (const GS::ObjectState& item : items)
        entries.Push(GetLayoutSettings(item, scheme));
    GS::ObjectState answer;
    answer.Add("layoutSettings", entries);
    return answer;
}

// Neither identifier is required by the schema, so an empty item passes it; GetLayoutSettings
// answers such an item with APIERR_BADPARS.
GS::Optional<GS::UniString> GetLayoutSettingsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "layoutDatabaseIds": {
            "type": "array",
            "description": "The layouts or master layouts, each by database or by navigator item.",
            "items": {
                "type": "object",
                "properties": {
                    "databaseId": {"$ref": "#/DatabaseId"},
                    "navigatorItemId": {"$ref": "#/NavigatorItemId", "description": "Takes precedence over databaseId."}
                },
                "additionalProperties": false
            }
        }
    },
    "additionalProperties": false,
    "required": ["layoutDatabaseIds"]
})");
}

// No member of an entry is required, because an entry holds either the settings or an error. A
// member added to LayoutSettingsEntry must be added here too, since additionalProperties is false.
GS::Optional<GS::UniString> GetLayoutSettingsCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "layoutSettings": {
            "type": "array",
            "description": "One entry per input item: the layout's settings or an error.",
            "items": {
                "type": "object",
                "properties": {
                    "layoutName": {"type": "string"},
                    "horizontalSize": {"type": "number"},
                    "verticalSize": {"type": "number"},
                    "leftMargin": {"type": "number"},
                    "topMargin": {"type": "number"},
                    "rightMargin": {"type": "number"},
                    "bottomMargin": {"type": "number"},
                    "customLayoutNumber": {"type": "string"},
                    "customLayoutNumbering": {"type": "boolean"},
                    "doNotIncludeInNumbering": {"type": "boolean"},
                    "displayMasterLayoutBelow": {"type": "boolean"},
                    "customData": {
                        "type": "array",
                        "description": "The values of the Layout Info Panel custom fields; only when the layout has any.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "customSchemeKey": {"type": "string"},
                                "customSchemeName": {"type": "string"},
                                "customSchemeValue": {"type": "string"}
                            },
                            "additionalProperties": false,
                            "required": ["customSchemeKey", "customSchemeValue"]
                        }
                    },
                    "error": {"$ref": "#/Error"}
                },
                "additionalProperties": false
            }
        }
    },
    "additionalProperties": false,
    "required": ["layoutSettings"]
})");
}

// ---- SetLayoutSettings

SetLayoutSettingsCommand::SetLayoutSettingsCommand() : CommandBase(kUsesCommonSchema) {}

SetLayoutSettingsCommand::~SetLayoutSettingsCommand() = default;

GS::String SetLayoutSettingsCommand::GetCommandName() const
{
    return "SetLayoutSettings";
}

GS::ObjectState SetLayoutSettingsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // SetLayoutSettings handles one entry of layoutsData at a time, and its results are gathered
    // under executionResults.
    return AnswerEachItem(parameters, "layoutsData", "executionResults", SetLayoutSettings);
}

// Two rules are not enforced by this schema but in the code: sizes are refused for ordinary
// layouts by SetLayoutSettings, and a customData entry with neither key nor name passes here and
// is dropped by BuildRequestedCustomData.
GS::Optional<GS::UniString> SetLayoutSettingsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "layoutsData": {
            "type": "array",
            "items": {
                "type": "object",
                "description": "A layout or master layout, by database or by navigator item, and the settings to change; what is left out keeps its value.",
                "properties": {
                    "layoutDatabaseId": {"$ref": "#/DatabaseId"},
                    "layoutNavigatorItemId": {"$ref": "#/NavigatorItemId", "description": "Takes precedence over layoutDatabaseId."},
                    "layoutName": {"type": "string"},
                    "horizontalSize": {"type": "number", "description": "Master layouts only."},
                    "verticalSize": {"type": "number", "description": "Master layouts only."},
                    "leftMargin": {"type": "number"},
                    "topMargin": {"type": "number"},
                    "rightMargin": {"type": "number"},
                    "bottomMargin": {"type": "number"},
                    "customLayoutNumber": {"type": "string"},
                    "customLayoutNumbering": {"type": "boolean"},
                    "doNotIncludeInNumbering": {"type": "boolean"},
                    "showMasterBelow": {"type": "boolean"},
                    "customData": {
                        "type": "array",
                        "description": "Replaces all custom field values of the layout: fields not listed are cleared. Each field is named by key or by name.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "customSchemeKey": {"type": "string"},
                                "customSchemeName": {"type": "string"},
                                "customSchemeValue": {"type": "string"}
                            },
                            "additionalProperties": false,
                            "required": ["customSchemeValue"]
                        }
                    }
                },
                "additionalProperties": false
            }
        }
    },
    "additionalProperties": false,
    "required": ["layoutsData"]
})");
}

GS::Optional<GS::UniString> SetLayoutSettingsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

// ---- GetLayoutCustomScheme

GetLayoutCustomSchemeCommand::GetLayoutCustomSchemeCommand() : CommandBase(kUsesCommonSchema) {}

GetLayoutCustomSchemeCommand::~GetLayoutCustomSchemeCommand() = default;

GS::String GetLayoutCustomSchemeCommand::GetCommandName() const
{
    return "GetLayoutCustomScheme";
}

GS::Optional<GS::UniString> GetLayoutCustomSchemeCommand::GetInputSchema() const
{
    // The command takes no parameters, and Execute ignores whatever it is given.
    return {};
}

// An unreadable scheme answers the empty list.
GS::ObjectState GetLayoutCustomSchemeCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> fields;
    API_LayoutBookCustomScheme scheme;
    if (HostLayoutBookCustomSchemeGet(&scheme) == NoError) {
        // Walks the host's own container and not the hash table of ReadLayoutCustomScheme, because
        // the response schema promises the fields in their order and a hash table does not keep
        // one.
        for (const auto& [key, name] : scheme.customFieldNames) {
            GS::ObjectState field;
            // The same text form as in the answers of GetLayoutSettings, so keys from both
            // commands can be compared and passed on as customSchemeKey to SetLayoutSettings.
            field.Add("customSchemeKey", APIGuidToString(key));
            field.Add("customSchemeName", name);
            fields.Push(std::move(field));
        }
    }
    GS::ObjectState answer;
    // Added even when the list is empty, since the response schema requires the member.
    answer.Add("customScheme", fields);
    return answer;
}

GS::Optional<GS::UniString> GetLayoutCustomSchemeCommand::GetDocumentedResponseSchema() const
{
    // The text describes the list alone; the member's name is passed beside it and must be the one
    // Execute adds.
    return OneRequiredMemberSchema("customScheme", R"({
    "type": "array",
    "description": "The Layout Info Panel custom fields of Book Settings, in their order.",
    "items": {
        "type": "object",
        "properties": {
            "customSchemeKey": {"type": "string"},
            "customSchemeName": {"type": "string"}
        },
        "additionalProperties": false,
        "required": ["customSchemeKey", "customSchemeName"]
    }
})");
}
