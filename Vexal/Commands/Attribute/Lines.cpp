// Line types of the group "Attribute Commands": solid, dashed (dash and gap lengths) and symbol
// lines (a period of drawn items).

#include "Vexal/Commands/AttributeCommands.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Translates line types between JSON and host records. For creation, FillAttributeFromParameters
// takes one array item, sets the scale flags, takes over the stored items of an overwritten line
// type, then lets the requested kind decide which item array is read. Items live in handles of
// API_AttributeDef while their number lives in nItems of the line record, so both have to change
// together. For reading, Execute gives GetAttributesOfType a lambda that writes the wanted fields
// and fetches the handles only for dashes or drawn items. Values missing from the name tables fall
// back to "Solid" or "Line".
constexpr std::pair<API_LtypTypeID, const char*> kLineKinds[] = {
    {APILine_SolidLine, "Solid"},
    {APILine_DashedLine, "Dashed"},
    {APILine_SymbolLine, "Symbol"},
};

// Searched in both directions, by name when items are created and by number when they are listed,
// so one entry serves both. The "itemType" enum in the input schema of CreateLines repeats these
// nine names as plain text and has to be extended together with this table.
constexpr std::pair<API_LtypItemID, const char*> kLineItemTypes[] = {
    {APILine_SeparatorItemType, "Separator"},   {APILine_CenterDotItemType, "CenterDot"},
    {APILine_CenterLineItemType, "CenterLine"}, {APILine_DotItemType, "Dot"},
    {APILine_RightAngleItemType, "RightAngle"}, {APILine_ParallelItemType, "Parallel"},
    {APILine_LineItemType, "Line"},             {APILine_CircItemType, "Circle"},
    {APILine_ArcItemType, "Arc"},
};

// Serves the listing only. FillAttributeFromParameters compares the kind names itself, so a new
// entry in kLineKinds also needs a branch there before such a line can be created.
GS::UniString GetLineKindName(API_LtypTypeID kind)
{
    for (const auto& [number, name] : kLineKinds)
        if (number == kind)
            return GS::UniString(name);
    return GS::UniString("Solid");
}

// The comparison is exact, including case: "Circle" gives APILine_CircItemType, while "circle" or
// an empty name matches no entry and ends as a plain line item.
API_LtypItemID GetLineItemTypeFromName(const GS::UniString& name)
{
    for (const auto& [number, text] : kLineItemTypes)
        if (name == GS::UniString(text))
            return number;
    return APILine_LineItemType;
}

// The fallback matches the one in GetLineItemTypeFromName. An item number outside the table is
// therefore listed as "Line", and sending that listing back stores it as APILine_LineItemType.
GS::UniString GetLineItemTypeName(API_LtypItemID itemType)
{
    for (const auto& [number, name] : kLineItemTypes)
        if (number == itemType)
            return GS::UniString(name);
    return GS::UniString("Line");
}

// Replaces the whole dash list instead of merging into it. Two input objects, {dash 2, gap 1} and
// {dash 0.5, gap 1}, give a handle with two entries in input order and nItems 2.
void ReadDashItems(const GS::Array<GS::ObjectState>& dashes, API_LinetypeType& line, API_AttributeDef& definitions)
{
    // An empty array allocates nothing and goes straight to the count, which becomes 0; a handle
    // already in definitions stays there.
    if (!dashes.IsEmpty()) {
        if (!ReplaceWithNewHandle(definitions.dashItems, dashes.GetSize(), sizeof(API_DashItems)))
            return;
        // The pointer is taken only after the replacement, because the handle then refers to a new
        // block. It must not be kept across another replacement of the same handle.
        auto* items = reinterpret_cast<API_DashItems*>(*definitions.dashItems);
        for (UIndex i = 0; i < dashes.GetSize(); ++i) {
            dashes[i].Get("dash", items[i].dash);
            dashes[i].Get("gap", items[i].gap);
        }
    }
    // Set last, after the entries are filled in. When no new block could be made, the method has
    // already returned and nItems is unchanged.
    line.nItems = static_cast<Int32>(dashes.GetSize());
}

// Reads a nested {"x", "y"} object. When the member is absent, the coordinate is not touched,
// which lets ReadLineItems call this for both ends of every item, although the schema requires
// only "itemType".
void ReadCoordinateMember(const GS::ObjectState& object, const GS::String& member, API_Coord& coordinate)
{
    GS::ObjectState position;
    if (!object.Get(member, position))
        return;
    position.Get("x", coordinate.x);
    position.Get("y", coordinate.y);
}

// Counterpart of ReadDashItems for symbol lines, with the same order: new block, entries, then
// count. An empty array likewise only sets the count to 0.
void ReadLineItems(const GS::Array<GS::ObjectState>& drawn, API_LinetypeType& line, API_AttributeDef& definitions)
{
    if (!drawn.IsEmpty()) {
        if (!ReplaceWithNewHandle(definitions.lineItems, drawn.GetSize(), sizeof(API_LineItems)))
            return;
        auto* items = reinterpret_cast<API_LineItems*>(*definitions.lineItems);
        for (UIndex i = 0; i < drawn.GetSize(); ++i) {
            const GS::ObjectState& source = drawn[i];
            API_LineItems& target = items[i];
            // Declared inside the loop so that each item starts with an empty name and cannot
            // inherit the type of the item before it.
            GS::UniString itemType;
            source.Get("itemType", itemType);
            target.itemType = GetLineItemTypeFromName(itemType);
            // The numbers are read whatever the item type is; a "Dot" that carries a radius gets
            // it stored too. Angles are copied without conversion, so they stay in the radians
            // that the schema asks for.
            source.Get("centerOffset", target.centerOffset);
            source.Get("length", target.length);
            source.Get("radius", target.radius);
            source.Get("beginAngle", target.begAngle);
            source.Get("endAngle", target.endAngle);
            ReadCoordinateMember(source, "begPos", target.begPosition);
            ReadCoordinateMember(source, "endPos", target.endPosition);
        }
    }
    line.nItems = static_cast<Int32>(drawn.GetSize());
}

}  // namespace

// The last argument names the array of the request. It has to match the property and the
// "required" entry in GetInputSchema, which spell "lineDataArray" out again.
CreateLinesCommand::CreateLinesCommand() : CreateAttributesCommandBase("CreateLines", API_LinetypeID, "lineDataArray") {}

GS::Optional<GS::UniString> CreateLinesCommand::GetInputSchema() const
{
    // Only "name" is required, so an item may change a single property of an overwritten line
    // type. The enum texts have to stay equal to the names compared in FillAttributeFromParameters
    // and listed in kLineItemTypes.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "lineDataArray": {
            "type": "array",
            "description": "Array of data to create new Lines.",
            "items": {
                "type": "object",
                "description": "Data to create a Line.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Line to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Line to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Line with the given name will be overwritten."
                    },
                    "scaleWithPlan": {
                        "type": "boolean",
                        "description": "Whether the line type scales with the plan; otherwise its scale is fixed."
                    },
                    "defineScale": {
                        "type": "number",
                        "description": "The scale at which the line type is defined."
                    },
                    "lineType": {
                        "type": "string",
                        "description": "The kind of the line type.",
                        "enum": [
                            "Solid",
                            "Dashed",
                            "Symbol"
                        ]
                    },
                    "period": {
                        "type": "number",
                        "description": "The length of one period of a dashed or symbol line type."
                    },
                    "height": {
                        "type": "number",
                        "description": "The height of a symbol line type."
                    },
                    "dashItems": {
                        "type": "array",
                        "description": "The dashes of a dashed line type.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "dash": {
                                    "type": "number",
                                    "description": "The length of the dash."
                                },
                                "gap": {
                                    "type": "number",
                                    "description": "The length of the gap after the dash."
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "dash",
                                "gap"
                            ]
                        }
                    },
                    "lineItems": {
                        "type": "array",
                        "description": "The drawing items of a symbol line type.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "itemType": {
                                    "type": "string",
                                    "description": "The type of the item.",
                                    "enum": [
                                        "Separator",
                                        "CenterDot",
                                        "CenterLine",
                                        "Dot",
                                        "RightAngle",
                                        "Parallel",
                                        "Line",
                                        "Circle",
                                        "Arc"
                                    ]
                                },
                                "centerOffset": {
                                    "type": "number",
                                    "description": "The offset from the center line."
                                },
                                "length": {
                                    "type": "number",
                                    "description": "The length of the item."
                                },
                                "begPos": {
                                    "$ref": "#/Coordinate2D"
                                },
                                "endPos": {
                                    "$ref": "#/Coordinate2D"
                                },
                                "radius": {
                                    "type": "number",
                                    "description": "The radius."
                                },
                                "beginAngle": {
                                    "type": "number",
                                    "description": "The begin angle, in radians from the vertical axis."
                                },
                                "endAngle": {
                                    "type": "number",
                                    "description": "The end angle, in radians from the vertical axis."
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "itemType"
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
            "description": "Overwrite the Line if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "lineDataArray"
    ]
})");
}

// Applies one item on top of what the attribute already holds, so members that are absent from the
// item do not reset the record. Handles put into definitions outlive this call and are left to the
// caller. An error is returned only when the definitions of an existing line type cannot be
// fetched.
GSErrCode CreateLinesCommand::FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& definitions) const
{
    API_LinetypeType& line = attribute.linetype;
    bool scaleWithPlan = false;
    if (item.Get("scaleWithPlan", scaleWithPlan)) {
        // Both bits are cleared before one is set, because the two modes exclude each other. For a
        // line with APILine_FixScale and a request of true, setting the new bit alone would leave
        // both on; clearing first leaves just APILine_ScaleWithPlan. Other flag bits survive, and
        // without "scaleWithPlan" in the item nothing changes here.
        line.head.flags &= ~(APILine_FixScale | APILine_ScaleWithPlan);
        line.head.flags |= scaleWithPlan ? APILine_ScaleWithPlan : APILine_FixScale;
    }
    item.Get("defineScale", line.defineScale);

    // An overwritten line type keeps its items unless the item gives new ones; one whose items
    // cannot be read is left as it is.
    if (line.head.index > 0) {
        // Zeroed before the guard and the host call, so that its handles are null and can be
        // released even if the call fails and this method returns early.
        API_AttributeDef existing;
        ZeroFill(existing);
        const ScopeExitAction releaseExisting = ReleaseDefinitionsOnExit(existing);
        if (const GSErrCode err = HostAttributeDefsGet(API_LinetypeID, line.head.index, &existing); err != NoError)
            return err;
        // The swap hands the fetched handles to the caller's definitions and puts the caller's
        // former ones into existing, where the guard releases them. A plain copy would leave both
        // structures holding the same handles, and the guard would free memory still in use. This
        // has to come before the new items are read, since otherwise the stored items would
        // displace them.
        std::swap(definitions.dashItems, existing.dashItems);
        std::swap(definitions.lineItems, existing.lineItems);
    }

    GS::UniString kind;
    // "lineType" is the switch for everything below. Without it, "period", "height", "dashItems"
    // and "lineItems" are not looked at, and the kind and items stay as they were.
    if (!item.Get("lineType", kind))
        return NoError;
    // Saved before line.type is overwritten, because the branches below need the former kind to
    // know what nItems was counting.
    const API_LtypTypeID kindBefore = line.type;
    if (kind == GS::UniString("Dashed")) {
        line.type = APILine_DashedLine;
        item.Get("period", line.period);
        GS::Array<GS::ObjectState> dashes;
        // Three cases follow. A given array replaces the dashes and their count. Without an array,
        // a line that was already dashed keeps its nItems. A line of another kind gets its count
        // from the handle: if a symbol line with nItems 5 becomes dashed, 5 counted drawn items
        // and says nothing about dashes. That is why INT32_MAX is passed as the limit there, where
        // the listing passes nItems.
        if (item.Get("dashItems", dashes))
            ReadDashItems(dashes, line, definitions);
        else if (kindBefore != APILine_DashedLine)
            // The count described the items of the other kind: it now counts the dashes kept.
            line.nItems = static_cast<Int32>(CountOfItems<API_DashItems>(definitions.dashItems, INT32_MAX));
    } else if (kind == GS::UniString("Symbol")) {
        // Mirrors the dashed branch with the other handle, and additionally reads "height", which
        // the listing also writes for symbol lines only.
        line.type = APILine_SymbolLine;
        item.Get("period", line.period);
        item.Get("height", line.height);
        GS::Array<GS::ObjectState> drawn;
        if (item.Get("lineItems", drawn))
            ReadLineItems(drawn, line, definitions);
        else if (kindBefore != APILine_SymbolLine)
            line.nItems = static_cast<Int32>(CountOfItems<API_LineItems>(definitions.lineItems, INT32_MAX));
    } else {
        // Reached by "Solid" and by any other name that is neither "Dashed" nor "Symbol". Period,
        // height and item arrays in the request are not read for it.
        line.type = APILine_SolidLine;
    }
    return NoError;
}

GetLinesCommand::GetLinesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetLinesCommand::GetCommandName() const
{
    return "GetLines";
}

GS::Optional<GS::UniString> GetLinesCommand::GetInputSchema() const
{
    // These names have to be the same strings that Execute tests with fields.Wants; a field added
    // there must be listed here as well for callers to know about it.
    return CreateGetAttributesInputSchema(
        {
            "scaleWithPlan", "defineScale", "lineType", "period", "height", "dashItems", "lineItems"
        },
        "Requesting only the fields you need avoids fetching dashItems/lineItems, which can be large.");
}

GS::Optional<GS::UniString> GetLinesCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeListResponseSchema("lines", "LineAttributeOrError");
}

GS::ObjectState GetLinesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The lambda fills the entry of one attribute, and its return statements end only that entry,
    // not the whole listing.
    return GetAttributesOfType(parameters, API_LinetypeID, "lines", [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
        const API_LinetypeType& line = attribute.linetype;
        // The kind limits the output as well as the filter does: asking for "height" on a dashed
        // line, or "period" on a solid one, adds no member to the entry.
        const bool dashed = line.type == APILine_DashedLine;
        const bool symbol = line.type == APILine_SymbolLine;
        if (fields.Wants("scaleWithPlan"))
            entry.Add("scaleWithPlan", (line.head.flags & APILine_ScaleWithPlan) != 0);
        if (fields.Wants("defineScale"))
            entry.Add("defineScale", line.defineScale);
        if (fields.Wants("lineType"))
            entry.Add("lineType", GetLineKindName(line.type));
        if ((dashed || symbol) && fields.Wants("period"))
            entry.Add("period", line.period);
        if (symbol && fields.Wants("height"))
            entry.Add("height", line.height);

        // The items can be many: they are read only when they are to be written.
        const bool writeDashes = dashed && fields.Wants("dashItems");
        const bool writeDrawn = symbol && fields.Wants("lineItems");
        // Leaves before any host call. For a solid line this is always the way out, whatever
        // fields were requested.
        if (!writeDashes && !writeDrawn)
            return;
        // Null handles from the start let the guard run on each way out, and let the checks below
        // tell a handle that was filled from one that was not.
        API_AttributeDef definitions;
        ZeroFill(definitions);
        const ScopeExitAction release = ReleaseDefinitionsOnExit(definitions);
        // A failed fetch costs only the items; the fields added above stay in the entry.
        if (HostAttributeDefsGet(API_LinetypeID, line.head.index, &definitions) != NoError)
            return;
        if (writeDashes && definitions.dashItems != nullptr) {
            const auto* items = reinterpret_cast<const API_DashItems*>(*definitions.dashItems);
            const auto addDash = entry.AddList<GS::ObjectState>("dashItems");
            // CountOfItems receives both the handle and nItems, so the loop relies on neither the
            // stored number nor the block size alone. The result is computed once, before the
            // first pass.
            for (USize i = 0, count = CountOfItems<API_DashItems>(definitions.dashItems, line.nItems); i < count; ++i)
                addDash(GS::ObjectState("dash", items[i].dash, "gap", items[i].gap));
        }
        if (writeDrawn && definitions.lineItems != nullptr) {
            const auto* items = reinterpret_cast<const API_LineItems*>(*definitions.lineItems);
            const auto addItem = entry.AddList<GS::ObjectState>("lineItems");
            // Every item is written with all its members, including those its type may not use,
            // under the same names that ReadLineItems reads.
            for (USize i = 0, count = CountOfItems<API_LineItems>(definitions.lineItems, line.nItems); i < count; ++i) {
                const API_LineItems& item = items[i];
                addItem(GS::ObjectState("itemType", GetLineItemTypeName(item.itemType), "centerOffset", item.centerOffset, "length",
                                        item.length, "begPos", Create2DCoordinateObjectState(item.begPosition), "endPos",
                                        Create2DCoordinateObjectState(item.endPosition), "radius", item.radius, "beginAngle", item.begAngle,
                                        "endAngle", item.endAngle));
            }
        }
    });
}
