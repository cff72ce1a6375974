// Pen tables of the group "Attribute Commands". A pen table always holds 255 pens: those of a
// source table (or of the table being overwritten), completed with default pens, then changed
// where the request lists pens.

#include "Vexal/Commands/AttributeCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/AttributeReferences.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace {

// A stored table is padded up to this size in CreatePenTables, and ApplyPenChanges accepts indices
// up to it. The two uses belong together: the padding is what makes every accepted index a valid
// array position.
constexpr Int32 kPensInATable = 255;

// Pairs a JSON member with the flag it stands for in the record. Both commands loop over this
// table, so reading and reporting cannot drift apart; the input schemas name the members
// separately and have to be kept in step by hand.
constexpr std::pair<const char*, bool API_PenTableType::*> kActiveFlags[] = {
    {"isActiveForModel", &API_PenTableType::inUseForModel},
    {"isActiveForLayout", &API_PenTableType::inUseForLayout},
};

// Black, 0.1 wide, no description.
API_Pen DefaultPen(Int16 index)
{
    // Clearing the whole struct first is what gives the black colour and the empty description, so
    // just the index and the width need a value of their own.
    API_Pen pen;
    ZeroFill(pen);
    pen.index = index;
    pen.width = 0.1;
    return pen;
}

// The project's first pen table (0 for none), listed once for a whole request and remembered in
// firstTable: the tables a request makes come after it, so it stays the first. Listing every
// table for each item made a request of n tables cost n * n.
API_AttributeIndex FirstPenTable(std::optional<API_AttributeIndex>& firstTable)
{
    // A remembered 0 is looked up again. In a project without pen tables the first item finds
    // none, but once it has stored its table the next item can start from that one. A nonzero
    // index is kept for the rest of the request.
    if (!firstTable.has_value() || *firstTable == 0) {
        GS::Array<API_Attribute> tables;
        HostAttributeList(API_PenTableID, &tables);
        // An empty list gives 0, which passes through ChooseSourceTable as "no source" and leads
        // to a table of default pens.
        firstTable = tables.IsEmpty() ? 0 : tables[0].header.index;
    }
    return *firstTable;
}

// The pen table whose pens a new or overwritten table starts from: the item's source, else the
// overwritten table, else the project's first pen table (0 for none). False when the item names
// a source that is no pen table.
bool ChooseSourceTable(const GS::ObjectState& item, bool exists, const API_Attribute& attribute, std::optional<API_AttributeIndex>& firstTable,
                       API_AttributeIndex& source)
{
    source = 0;
    GS::ObjectState reference;
    // A named source decides alone. If the reference cannot be resolved the result is false, and
    // there is no falling back to the overwritten or the first table.
    if (item.Get("sourceAttributeId", reference))
        return GetAttributeIndexFromObjectState(reference, API_PenTableID, source);
    // An overwritten table is its own source, so the pens the request does not list keep their
    // present values.
    if (exists) {
        source = attribute.header.index;
        return true;
    }
    source = FirstPenTable(firstTable);
    return true;
}

// Lays the request's changes over pens that are already there. The caller must have padded the
// array to 255 entries before, because positions are checked against the constant and not against
// the array's size. Changes run in the order given, so where two entries set the same member of
// the same pen, the later one wins.
void ApplyPenChanges(const GS::Array<GS::ObjectState>& changes, GS::Array<API_Pen>& pens)
{
    for (const GS::ObjectState& change : changes) {
        Int32 index = 0;
        change.Get("index", index);
        // A change without an index still has 0 here and is skipped in the same way as an index of
        // 256.
        if (index < 1 || index > kPensInATable)
            continue;
        // Pens are addressed by position: index 1 is element 0 and index 255 is element 254. The
        // index stored inside the pen is neither consulted nor changed.
        API_Pen& pen = pens[static_cast<UIndex>(index - 1)];
        // The readers write straight into the stored pen and nothing is reset first, so a change
        // such as index 5 with width 0.25 sets the width on top of the starting pen.
        GetColorFromField(change, "color", pen.rgb);
        change.Get("width", pen.width);
        GetStringFieldAsCharBuffer128(change, "description", pen.description);
    }
}

// Builds one entry of the "pens" list. Its member names are the ones CreatePenTables takes for a
// pen change.
GS::ObjectState CreatePenObjectState(const API_Pen& pen)
{
    // strnlen stops at the end of the buffer. A description that fills it completely would have no
    // terminating zero, and a plain strlen would read on past the member.
    return GS::ObjectState("index", static_cast<Int32>(pen.index), "color", CreateRGBColorObjectState(pen.rgb), "width", pen.width,
                           "description",
                           GS::UniString(pen.description, static_cast<USize>(strnlen(pen.description, sizeof pen.description)), CC_Default));
}

}  // namespace

// The schema below refers to shared definitions such as #/ColorRGB and #/AttributeId, hence the
// common schema.
CreatePenTablesCommand::CreatePenTablesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreatePenTablesCommand::GetCommandName() const
{
    return "CreatePenTables";
}

GS::Optional<GS::UniString> CreatePenTablesCommand::GetInputSchema() const
{
    // Only a name per table and an index per pen are required. The range of 1 to 255 stands in a
    // description and is not a schema limit, so ApplyPenChanges has to enforce it.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "penTableDataArray": {
            "type": "array",
            "description": "Array of data to create new Pen Tables.",
            "items": {
                "type": "object",
                "description": "Data to create a Pen Table.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Pen Table to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Pen Table to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Pen Table with the given name will be overwritten."
                    },
                    "isActiveForModel": {
                        "type": "boolean",
                        "description": "Whether the pen table is active for the model. The default is false for a new table and the current value on overwrite."
                    },
                    "isActiveForLayout": {
                        "type": "boolean",
                        "description": "Whether the pen table is active for the layouts. The default is false for a new table and the current value on overwrite."
                    },
                    "sourceAttributeId": {
                        "$ref": "#/AttributeIdArrayItem",
                        "description": "The pen table whose pens are the starting point; by default the overwritten table, or the project's first pen table for a new one."
                    },
                    "pens": {
                        "type": "array",
                        "description": "The pens to change on top of the starting point.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "index": {
                                    "type": "integer",
                                    "description": "The index of the pen, from 1 to 255; pens of other indices are ignored."
                                },
                                "color": {
                                    "$ref": "#/ColorRGB"
                                },
                                "width": {
                                    "type": "number",
                                    "description": "The width of the pen in paper millimetres."
                                },
                                "description": {
                                    "type": "string",
                                    "description": "The description of the pen."
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "index"
                            ]
                        }
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name"
                ]
            }
        },
        "overwriteExisting": {
            "type": "boolean",
            "description": "Overwrite the Pen Table if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "penTableDataArray"
    ]
})");
}

GS::Optional<GS::UniString> CreatePenTablesCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeIdsResponseSchema();
}

GS::ObjectState CreatePenTablesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Lives for one request and is captured by reference, so its items share the lookup while the
    // next request lists the tables anew.
    std::optional<API_AttributeIndex> firstTable;
    // The lambda handles one item: flags, source, copy of the pens, padding, changes, store. The
    // early returns carry an error and leave before the store, so an item that fails there writes
    // nothing.
    return CreateOrOverwriteExtendedAttributes(
        parameters, "penTableDataArray", API_PenTableID, CreateAttributeExistsError(),
        [&firstTable](const GS::ObjectState& item, bool exists, API_Attribute& attribute, API_AttributeDefExt& definitions) {
            // The flags are read into the record as it was handed in; on overwrite a member that
            // is absent therefore leaves the table's current value.
            for (const auto& [member, field] : kActiveFlags)
                item.Get(member, attribute.penTable.*field);
            API_AttributeIndex source = 0;
            if (!ChooseSourceTable(item, exists, attribute, firstTable, source))
                return CreateErrorResponse(APIERR_NOTFOUND, GS::UniString("Source Pen Table not found."));
            GS::Array<API_Pen> pens;
            // With source 0 the array stays empty and the padding below makes pens 1 to 255 from
            // defaults.
            if (source > 0) {
                API_AttributeDefExt sourceDefinitions;
                // The struct has to be cleared before the release action is set up, because the
                // release also runs when the read fails and must not find stray pointers.
                ZeroFill(sourceDefinitions);
                const ScopeExitAction releaseSource = ReleaseExtDefinitionsOnExit(sourceDefinitions);
                const GSErrCode err = HostAttributeExtDefsGet(API_PenTableID, source, &sourceDefinitions);
                // An overwritten table whose starting pens cannot be read is left as it is,
                // rather than getting 255 default pens.
                if (err != NoError && exists)
                    return CreateUnreadableDefinitionsError(err);
                // The pens are copied, not taken over: sourceDefinitions still owns its array and
                // releases it at the end of this block. When a new table's source gives no pens,
                // the array stays empty and is padded like one without a source.
                if (err == NoError && sourceDefinitions.penTable_Items != nullptr)
                    pens = *sourceDefinitions.penTable_Items;
            }
            // The next index is the current size plus one. A source with 200 pens gets defaults
            // 201 to 255, and one that already has 255 gets none.
            while (pens.GetSize() < static_cast<USize>(kPensInATable))
                pens.Push(DefaultPen(static_cast<Int16>(pens.GetSize() + 1)));
            GS::Array<GS::ObjectState> changes;
            item.Get("pens", changes);
            // Must follow the padding, or a change to pen 240 of a shorter source would index past
            // the end.
            ApplyPenChanges(changes, pens);
            // The host structure carries the pens as a pointer to a heap array. The move empties
            // the local array, so nothing may read pens after this line.
            definitions.penTable_Items = new GS::Array<API_Pen>(std::move(pens));
            return StoreAttributeWithExtDefs(exists, attribute, definitions);
        });
}

GetPenTablesCommand::GetPenTablesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetPenTablesCommand::GetCommandName() const
{
    return "GetPenTables";
}

GS::Optional<GS::UniString> GetPenTablesCommand::GetInputSchema() const
{
    // These names are the ones Execute tests with Wants; a new field has to be added in both
    // places.
    return CreateGetAttributesInputSchema(
        {
            "isActiveForModel", "isActiveForLayout", "pens"
        },
        "Requesting only the fields you need avoids fetching the 255 pens.");
}

GS::Optional<GS::UniString> GetPenTablesCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeListResponseSchema("penTables", "PenTableAttributeOrError", "A list of pen tables or errors.");
}

GS::ObjectState GetPenTablesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return GetAttributesOfType(parameters, API_PenTableID, "penTables", [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
        for (const auto& [member, field] : kActiveFlags)
            if (fields.Wants(member))
                entry.Add(member, attribute.penTable.*field);
        // The flags come with the attribute record, but the pens need a second host call for the
        // extended definitions. A request that does not want them leaves here and saves that call.
        if (!fields.Wants("pens"))
            return;
        API_AttributeDefExt definitions;
        ZeroFill(definitions);
        const ScopeExitAction release = ReleaseExtDefinitionsOnExit(definitions);
        // If the pens cannot be read, the entry goes out with its other members and without
        // "pens", neither as an error nor with an empty list.
        if (HostAttributeExtDefsGet(API_PenTableID, attribute.header.index, &definitions) != NoError || definitions.penTable_Items == nullptr)
            return;
        const auto addPen = entry.AddList<GS::ObjectState>("pens");
        for (const API_Pen& pen : *definitions.penTable_Items)
            addPen(CreatePenObjectState(pen));
    });
}
