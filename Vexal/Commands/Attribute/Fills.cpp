// Fills of the group "Attribute Commands": the hatch patterns with their motif (line items and
// their dash-gap lengths, symbol lines, arcs and hotspots), kept in the fill's extended
// definitions.

#include "Vexal/Commands/AttributeCommands.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace {

// Kinds and their names, used in both directions. The pairs are searched and not indexed, so their
// order does not have to follow the host's numbers.
constexpr std::pair<API_FillSubtype, const char*> kFillSubTypes[] = {
    {APIFill_Vector, "Vector"},
    {APIFill_Symbol, "Symbol"},
    {APIFill_Solid, "Solid"},
    {APIFill_Empty, "Empty"},
    {APIFill_LinearGradient, "LinearGradient"},
    {APIFill_RadialGradient, "RadialGradient"},
    {APIFill_Image, "Image"},
};

// Exact comparison with a fixed fallback: Solid is found, while solid matches nothing and becomes
// a Vector fill, as the input schema says of any other text.
API_FillSubtype GetFillSubTypeFromName(const GS::UniString& name)
{
    for (const auto& [subType, text] : kFillSubTypes)
        if (name == GS::UniString(text))
            return subType;
    return APIFill_Vector;
}

// A kind without a row is named Vector, the same fallback as in the other direction, so the answer
// has a name for every fill.
GS::UniString GetFillSubTypeName(API_FillSubtype subType)
{
    for (const auto& [number, text] : kFillSubTypes)
        if (number == subType)
            return GS::UniString(text);
    return GS::UniString("Vector");
}

// Switches kept as single bits of the fill's header flags. Requests and answers treat each as a
// separate true or false member.
constexpr std::pair<const char*, Int32> kFillFlags[] = {
    {"scaleWithPlan", APIFill_ScaleWithPlan},
    {"useForWalls", APIFill_ForWalls},
    {"useForDraft", APIFill_ForDraft},
    {"useForCover", APIFill_ForCover},
};

// Kept apart from the flags above because these bits belong to the texture's 16-bit status field.
constexpr std::pair<const char*, Int16> kFillTextureMirrors[] = {
    {"mirrorX", APITxtr_MirrorX},
    {"mirrorY", APITxtr_MirrorY},
};

// "%02X" of each byte, the first pattern line first.
GS::UniString BytesToHexString(const UInt8 (&bytes)[8])
{
    // Each byte gives exactly two characters, leading zero included, so the text has 16 characters
    // and HexStringToBytes can read it back. Bytes 0x0F and 0xA0 start it with 0FA0.
    std::string text;
    for (const UInt8 byte : bytes) {
        // Room for two digits and the terminating zero that snprintf writes.
        char pair[3] = {};
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return GS::UniString(text.c_str(), CC_UTF8);
}

// Consecutive character pairs, each read as base 16 the way strtoul reads it, for as long as a
// whole pair remains and at most eight; bytes after the last whole pair keep their value.
void HexStringToBytes(const GS::UniString& text, UInt8 (&bytes)[8])
{
    const std::string characters = text.ToCStr(CC_Default);
    // The second condition asks for both characters of the pair to exist. For the text FF0, byte 0
    // becomes 255, the lone 0 is not used, and bytes 1 to 7 stay as they were. Characters beyond
    // the sixteenth are ignored.
    for (std::size_t i = 0; i < std::size(bytes) && (i + 1) * 2 <= characters.size(); ++i) {
        // The pair is copied and terminated because strtoul would otherwise read on into the
        // following digits. A pair that starts with no hexadecimal digit gives 0, and 1G gives 1.
        const char pair[3] = {characters[i * 2], characters[i * 2 + 1], '\0'};
        bytes[i] = static_cast<UInt8>(std::strtoul(pair, nullptr, 16));
    }
}

// Reads a point only if the member is present. Otherwise the target keeps its value, which is what
// lets an overwrite leave a point out; the result tells the two cases apart.
bool GetCoordinateField(const GS::ObjectState& object, const GS::String& member, API_Coord& coordinate)
{
    GS::ObjectState position;
    if (!object.Get(member, position))
        return false;
    coordinate = Get2DCoordinateFromObjectState(position);
    return true;
}

// Changes only the texture values that are given, so an overwrite can turn or resize a texture
// without naming it again.
void ReadFillTexture(const GS::ObjectState& texture, API_Texture& target)
{
    GetStringFieldAsUniCharBuffer256(texture, "name", target.texName);
    texture.Get("rotationAngle", target.rotAng);
    texture.Get("xSize", target.xSize);
    texture.Get("ySize", target.ySize);
    // An absent mirror member leaves its bit alone, while an explicit false clears it. The other
    // bits of the status are kept in both cases, and the cast brings the int result of the bit
    // operation back to 16 bits.
    for (const auto& [member, bit] : kFillTextureMirrors) {
        bool on = false;
        if (texture.Get(member, on))
            target.status = static_cast<Int16>(on ? (target.status | bit) : (target.status & ~bit));
    }
}

// Views a handle's data as an array of items. The handle must not be null, and the pointer is good
// only while the handle is neither resized nor released, so take it after the handle has been
// made.
template <typename Item>
Item* ItemsOf(GSHandle handle)
{
    return reinterpret_cast<Item*>(*handle);
}

// The read-only form. A plain handle would select the overload above, so the readers below cast to
// GSConstHandle to get this one.
template <typename Item>
const Item* ItemsOf(GSConstHandle handle)
{
    return reinterpret_cast<const Item*>(*handle);
}

// The line items with their lengths: all lengths of all items in one list, item after item.
void ReadFillLineItems(const GS::Array<GS::ObjectState>& items, API_FillType& fill, API_AttributeDefExt& definitions)
{
    // The count is set before the early return, so an empty list makes it 0. The array already in
    // the definitions is then left in place, with the count saying that none of it is used.
    fill.linNumb = static_cast<Int32>(items.GetSize());
    if (items.IsEmpty() || !ReplaceWithNewHandle(definitions.fill_lineItems, items.GetSize(), sizeof(API_FillLine)))
        return;
    // The first pass collects the lengths and their total, because all of them share one array
    // whose size must be known before it is made. The second pass fills the items.
    GS::Array<GS::Array<double>> lengths;
    USize totalLengths = 0;
    for (const GS::ObjectState& item : items) {
        // The reference is used only before the next PushNew, which may move the outer array's
        // elements.
        GS::Array<double>& itemLengths = lengths.PushNew();
        // An item without lineLengths keeps an empty list here. It adds nothing to the total and
        // later gets a part count of 0.
        item.Get("lineLengths", itemLengths);
        totalLengths += itemLengths.GetSize();
    }
    // Without any lengths there is nothing to make an array for, so the copying below is skipped.
    const bool lengthsKept = totalLengths > 0 && ReplaceWithNewHandle(definitions.fill_lineLength, totalLengths, sizeof(double));
    API_FillLine* lines = ItemsOf<API_FillLine>(definitions.fill_lineItems);
    // Running start in the shared array. Items with 2, 0 and 4 lengths start at 0, 2 and 2, and
    // the position ends at 6, the total from the first pass.
    Int32 position = 0;
    for (UIndex i = 0; i < items.GetSize(); ++i) {
        const GS::ObjectState& item = items[i];
        API_FillLine& line = lines[i];
        item.Get("frequency", line.lFreq);
        item.Get("direction", line.lDir);
        item.Get("offsetLine", line.lOffsetLine);
        GetCoordinateField(item, "offset", line.lOffset);
        // Count and start together are how an item finds its lengths again; AddFillLineItems reads
        // exactly this range.
        line.lPartNumb = static_cast<UInt16>(lengths[i].GetSize());
        line.lPartOffs = position;
        if (lengthsKept)
            std::copy(lengths[i].begin(), lengths[i].end(), ItemsOf<double>(definitions.fill_lineLength) + position);
        // Must come after the start is stored and the copy is done, as both use the position where
        // this item begins.
        position += static_cast<Int32>(lengths[i].GetSize());
    }
}

// Writes to the same count as the line items do. If a request gives both lists, this one runs
// later and wins for the moment; FillFillFromParameters settles the count afterwards.
void ReadFillSymbolLines(const GS::Array<GS::ObjectState>& items, API_FillType& fill, API_AttributeDefExt& definitions)
{
    fill.linNumb = static_cast<Int32>(items.GetSize());
    if (items.IsEmpty() || !ReplaceWithNewHandle(definitions.sfill_Lines, items.GetSize(), sizeof(API_SFill_Line)))
        return;
    API_SFill_Line* lines = ItemsOf<API_SFill_Line>(definitions.sfill_Lines);
    for (UIndex i = 0; i < items.GetSize(); ++i) {
        GetCoordinateField(items[i], "begin", lines[i].begC);
        GetCoordinateField(items[i], "end", lines[i].endC);
    }
}

// Arcs have a count of their own, so they do not disturb the lines. An empty list sets it to 0
// without making a new array.
void ReadFillSymbolArcs(const GS::Array<GS::ObjectState>& items, API_FillType& fill, API_AttributeDefExt& definitions)
{
    fill.arcNumb = static_cast<Int32>(items.GetSize());
    if (items.IsEmpty() || !ReplaceWithNewHandle(definitions.sfill_Arcs, items.GetSize(), sizeof(API_SFill_Arc)))
        return;
    API_SFill_Arc* arcs = ItemsOf<API_SFill_Arc>(definitions.sfill_Arcs);
    for (UIndex i = 0; i < items.GetSize(); ++i) {
        GetCoordinateField(items[i], "begin", arcs[i].begC);
        GetCoordinateField(items[i], "origin", arcs[i].origC);
        items[i].Get("angle", arcs[i].angle);
    }
}

// Each element of this list is itself a point, not an object with a named point, so it is
// converted directly and without a test for presence.
void ReadFillHotspots(const GS::Array<GS::ObjectState>& items, API_FillType& fill, API_AttributeDefExt& definitions)
{
    fill.hotNumb = static_cast<Int32>(items.GetSize());
    if (items.IsEmpty() || !ReplaceWithNewHandle(definitions.sfill_HotSpots, items.GetSize(), sizeof(API_Coord)))
        return;
    API_Coord* hotspots = ItemsOf<API_Coord>(definitions.sfill_HotSpots);
    for (UIndex i = 0; i < items.GetSize(); ++i)
        hotspots[i] = Get2DCoordinateFromObjectState(items[i]);
}

// Writes what the item gives into the fill and its motif, in the fixed order.
void FillFillFromParameters(const GS::ObjectState& item, API_FillType& fill, API_AttributeDefExt& definitions)
{
    // Kind and line count are saved before anything is written, because the kind may change just
    // below and the list readers overwrite the count. The settling step at the end needs both old
    // values.
    const API_FillSubtype kindBefore = fill.subType;
    const Int32 countBefore = fill.linNumb;
    GS::UniString subType;
    // Without a subType the fill keeps its kind, so an overwrite need not repeat it.
    if (item.Get("subType", subType))
        fill.subType = GetFillSubTypeFromName(subType);
    // Only the flags named in the item change. Here on is declared inside the loop, so no value is
    // carried from one flag to the next.
    for (const auto& [member, bit] : kFillFlags) {
        bool on = false;
        if (item.Get(member, on))
            fill.head.flags = on ? (fill.head.flags | bit) : (fill.head.flags & ~bit);
    }
    item.Get("horizontalSpacing", fill.hXSpac);
    item.Get("verticalSpacing", fill.hYSpac);
    item.Get("angle", fill.hAngle);
    item.Get("percent", fill.percent);
    GS::UniString pattern;
    // The text is decoded on top of the present pattern, so a short text changes just the first
    // bytes.
    if (item.Get("bitPattern", pattern))
        HexStringToBytes(pattern, fill.bitPat);
    GetCoordinateField(item, "gradientStart", fill.c1);
    GetCoordinateField(item, "gradientEnd", fill.c2);
    GS::ObjectState texture;
    if (item.Get("texture", texture))
        ReadFillTexture(texture, fill.texture);

    GS::Array<GS::ObjectState> lineItems;
    // Presence is kept apart from the size, since an absent list and an empty one mean different
    // things: the first leaves the motif alone, the second sets its count to 0.
    const bool lineItemsGiven = item.Get("lineItems", lineItems);
    if (lineItemsGiven)
        ReadFillLineItems(lineItems, fill, definitions);
    GS::Array<GS::ObjectState> symbolLines;
    const bool symbolLinesGiven = item.Get("symbolLines", symbolLines);
    if (symbolLinesGiven)
        ReadFillSymbolLines(symbolLines, fill, definitions);
    GS::Array<GS::ObjectState> symbolArcs;
    // No presence flag is needed here or for the hotspots, because each has its own count that no
    // other list writes to.
    if (item.Get("symbolArcs", symbolArcs))
        ReadFillSymbolArcs(symbolArcs, fill, definitions);
    GS::Array<GS::ObjectState> hotspots;
    if (item.Get("symbolHotspots", hotspots))
        ReadFillHotspots(hotspots, fill, definitions);

    // Line items and symbol lines share one count: it counts the list of the kind the fill ends
    // up with, not the one given last nor the one of the kind it had.
    const auto countOfKind = [&](API_FillSubtype kind, bool listGiven, Int32 listSize, GSConstHandle handle, Int64 itemSize) {
        // A kind that the fill does not end up with must not touch the count, so the two calls
        // below cannot overwrite each other.
        if (fill.subType != kind)
            return;
        // A Vector fill given 2 line items and 5 symbol lines has a count of 5 after the readers,
        // and this sets it back to 2.
        if (listGiven)
            fill.linNumb = listSize;
        else if (kindBefore == kind)
            fill.linNumb = countBefore;
        else
            fill.linNumb = static_cast<Int32>(static_cast<Int64>(BMGetHandleSize(handle)) / itemSize);
    };
    // Runs after all lists are read, because it needs their final handles and sizes. At most one
    // of the two calls acts; for a kind such as Solid neither does.
    countOfKind(APIFill_Vector, lineItemsGiven, static_cast<Int32>(lineItems.GetSize()), definitions.fill_lineItems, sizeof(API_FillLine));
    countOfKind(APIFill_Symbol, symbolLinesGiven, static_cast<Int32>(symbolLines.GetSize()), definitions.sfill_Lines, sizeof(API_SFill_Line));
}

// Uses the member names that ReadFillTexture reads, so a texture can be read and sent back. Both
// mirror members are present even when false.
GS::ObjectState CreateFillTextureObjectState(const API_Texture& texture)
{
    GS::ObjectState object("name", GetUniCharBufferText(texture.texName), "rotationAngle", texture.rotAng, "xSize", texture.xSize, "ySize",
                           texture.ySize);
    for (const auto& [member, bit] : kFillTextureMirrors)
        object.Add(member, (texture.status & bit) != 0);
    return object;
}

// Rebuilds the nested form of the request from the two flat arrays: the items, and the shared
// lengths that each item points into by start and count.
void AddFillLineItems(const API_FillType& fill, const API_AttributeDefExt& definitions, GS::ObjectState& entry)
{
    if (definitions.fill_lineItems == nullptr)
        return;
    // The cast picks the read-only overload of ItemsOf.
    const API_FillLine* lines = ItemsOf<API_FillLine>(static_cast<GSConstHandle>(definitions.fill_lineItems));
    // The items hold only their own part counts, so there is no stored total to pass. INT32_MAX
    // takes that place and leaves the handle to set the limit.
    const USize lengthCount = definitions.fill_lineLength != nullptr ? CountOfItems<double>(definitions.fill_lineLength, INT32_MAX) : 0;
    const auto addLine = entry.AddList<GS::ObjectState>("lineItems");
    for (USize i = 0, count = CountOfItems<API_FillLine>(definitions.fill_lineItems, fill.linNumb); i < count; ++i) {
        const API_FillLine& line = lines[i];
        GS::ObjectState object("frequency", line.lFreq, "direction", line.lDir, "offsetLine", line.lOffsetLine, "offset",
                               Create2DCoordinateObjectState(line.lOffset));
        // An item without lengths is answered without the member, the same way the request may
        // leave it out.
        if (line.lPartNumb > 0 && definitions.fill_lineLength != nullptr) {
            const double* lengths = ItemsOf<double>(static_cast<GSConstHandle>(definitions.fill_lineLength));
            GS::Array<double> itemLengths;
            // Start and count come from the record, so each position is also held against the real
            // number of lengths. With start 4, count 4 and 6 lengths, only positions 4 and 5 are
            // read. The 64-bit sum cannot overflow where a 32-bit one could, and negative
            // positions are skipped.
            for (Int64 position = line.lPartOffs; position < static_cast<Int64>(line.lPartOffs) + line.lPartNumb && position < static_cast<Int64>(lengthCount); ++position)
                if (position >= 0)
                    itemLengths.Push(lengths[position]);
            object.Add("lineLengths", itemLengths);
        }
        addLine(object);
    }
}

// Adds the three symbol lists independently: each needs to be wanted and to have an array, and is
// otherwise left out. The caller fetches the definitions beforehand and calls this for Symbol
// fills only.
void AddFillSymbolParts(const API_FillType& fill, const API_AttributeDefExt& definitions, const AttributeFieldFilter& fields, GS::ObjectState& entry)
{
    if (fields.Wants("symbolLines") && definitions.sfill_Lines != nullptr) {
        const API_SFill_Line* lines = ItemsOf<API_SFill_Line>(static_cast<GSConstHandle>(definitions.sfill_Lines));
        const auto addLine = entry.AddList<GS::ObjectState>("symbolLines");
        // The shared line count is right here because the fill is of the Symbol kind.
        for (USize i = 0, count = CountOfItems<API_SFill_Line>(definitions.sfill_Lines, fill.linNumb); i < count; ++i)
            addLine(GS::ObjectState("begin", Create2DCoordinateObjectState(lines[i].begC), "end", Create2DCoordinateObjectState(lines[i].endC)));
    }
    if (fields.Wants("symbolArcs") && definitions.sfill_Arcs != nullptr) {
        const API_SFill_Arc* arcs = ItemsOf<API_SFill_Arc>(static_cast<GSConstHandle>(definitions.sfill_Arcs));
        const auto addArc = entry.AddList<GS::ObjectState>("symbolArcs");
        // An arc is given by its start, its centre and the angle it turns through, so no end point
        // is stored or answered.
        for (USize i = 0, count = CountOfItems<API_SFill_Arc>(definitions.sfill_Arcs, fill.arcNumb); i < count; ++i)
            addArc(GS::ObjectState("begin", Create2DCoordinateObjectState(arcs[i].begC), "origin", Create2DCoordinateObjectState(arcs[i].origC),
                                   "angle", arcs[i].angle));
    }
    // Answered as bare points, the form in which ReadFillHotspots expects them.
    if (fields.Wants("symbolHotspots") && definitions.sfill_HotSpots != nullptr) {
        const API_Coord* hotspots = ItemsOf<API_Coord>(static_cast<GSConstHandle>(definitions.sfill_HotSpots));
        const auto addHotspot = entry.AddList<GS::ObjectState>("symbolHotspots");
        for (USize i = 0, count = CountOfItems<API_Coord>(definitions.sfill_HotSpots, fill.hotNumb); i < count; ++i)
            addHotspot(Create2DCoordinateObjectState(hotspots[i]));
    }
}

}  // namespace

CreateFillsCommand::CreateFillsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateFillsCommand::GetCommandName() const
{
    return "CreateFills";
}

GS::Optional<GS::UniString> CreateFillsCommand::GetInputSchema() const
{
    // Only the name is required, since what an item omits keeps its present value on an overwrite.
    // The subType has no fixed list of values, which fits the fallback to Vector. Lists for other
    // kinds than the fill's own are accepted as well.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "fillDataArray": {
            "type": "array",
            "description": "Array of data to create new Fills.",
            "items": {
                "type": "object",
                "description": "Data to create a Fill.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Fill to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Fill to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Fill with the given name will be overwritten."
                    },
                    "subType": {
                        "type": "string",
                        "description": "The kind of the fill: Vector, Solid, Empty, Symbol, LinearGradient, RadialGradient or Image; any other text makes a Vector fill."
                    },
                    "scaleWithPlan": {
                        "type": "boolean",
                        "description": "Whether the fill is scaled with the plan."
                    },
                    "useForWalls": {
                        "type": "boolean",
                        "description": "Whether the fill can be used as cut fill."
                    },
                    "useForDraft": {
                        "type": "boolean",
                        "description": "Whether the fill can be used for drafting."
                    },
                    "useForCover": {
                        "type": "boolean",
                        "description": "Whether the fill can be used as cover fill."
                    },
                    "horizontalSpacing": {
                        "type": "number",
                        "description": "The horizontal spacing of the motif."
                    },
                    "verticalSpacing": {
                        "type": "number",
                        "description": "The vertical spacing of the motif."
                    },
                    "angle": {
                        "type": "number",
                        "description": "The angle of the motif in radians."
                    },
                    "bitPattern": {
                        "type": "string",
                        "description": "The bit pattern: 16 hexadecimal characters, two per pattern line, the first line first."
                    },
                    "gradientStart": {
                        "$ref": "#/Coordinate2D",
                        "description": "The start point of a gradient fill."
                    },
                    "gradientEnd": {
                        "$ref": "#/Coordinate2D",
                        "description": "The end point of a gradient fill."
                    },
                    "percent": {
                        "type": "number",
                        "description": "The translucency, from 0 to 1."
                    },
                    "texture": {
                        "$ref": "#/Texture",
                        "description": "The texture of an image fill; name, rotationAngle, xSize, ySize, mirrorX and mirrorY are used."
                    },
                    "lineItems": {
                        "type": "array",
                        "description": "The lines of a vector fill's motif.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "frequency": {
                                    "type": "number",
                                    "description": "The distance of the parallel lines."
                                },
                                "direction": {
                                    "type": "number",
                                    "description": "The direction of the lines in radians."
                                },
                                "offsetLine": {
                                    "type": "number",
                                    "description": "The shift of each line along its direction."
                                },
                                "offset": {
                                    "$ref": "#/Coordinate2D",
                                    "description": "The start point of the first line."
                                },
                                "lineLengths": {
                                    "type": "array",
                                    "description": "The dash and gap lengths of the line, in pairs.",
                                    "items": {
                                        "type": "number"
                                    }
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "frequency",
                                "direction",
                                "offsetLine",
                                "offset"
                            ]
                        }
                    },
                    "symbolLines": {
                        "type": "array",
                        "description": "The lines of a symbol fill's motif.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "begin": {
                                    "$ref": "#/Coordinate2D"
                                },
                                "end": {
                                    "$ref": "#/Coordinate2D"
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "begin",
                                "end"
                            ]
                        }
                    },
                    "symbolArcs": {
                        "type": "array",
                        "description": "The arcs of a symbol fill's motif.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "begin": {
                                    "$ref": "#/Coordinate2D"
                                },
                                "origin": {
                                    "$ref": "#/Coordinate2D"
                                },
                                "angle": {
                                    "type": "number",
                                    "description": "The angle of the arc in radians, counter-clockwise."
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "begin",
                                "origin",
                                "angle"
                            ]
                        }
                    },
                    "symbolHotspots": {
                        "type": "array",
                        "description": "The hotspots of a symbol fill's motif.",
                        "items": {
                            "$ref": "#/Coordinate2D"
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
            "description": "Overwrite the Fill if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "fillDataArray"
    ]
})");
}

GS::Optional<GS::UniString> CreateFillsCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeIdsResponseSchema();
}

// The shared routine walks the array, and the function given here handles one fill: load the
// present motif if there is one, apply the item on top, then store. The order matters, because the
// applying step keeps unnamed arrays and may take a count from their size.
GS::ObjectState CreateFillsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return CreateOrOverwriteExtendedAttributes(
        parameters, "fillDataArray", API_FilltypeID, CreateAttributeExistsError(),
        [](const GS::ObjectState& item, bool exists, API_Attribute& attribute, API_AttributeDefExt& definitions) {
            // What the item leaves out of the motif stays as the fill has it; a fill whose motif
            // cannot be read is left as it is.
            if (exists)
                if (const GSErrCode err = HostAttributeExtDefsGet(API_FilltypeID, attribute.header.index, &definitions); err != NoError)
                    return CreateUnreadableDefinitionsError(err);
            // For an existing fill the definitions now hold its motif, so each list the item gives
            // replaces one array and the others go back to the host as they were read.
            FillFillFromParameters(item, attribute.filltype, definitions);
            return StoreAttributeWithExtDefs(exists, attribute, definitions);
        });
}

GetFillsCommand::GetFillsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetFillsCommand::GetCommandName() const
{
    return "GetFills";
}

GS::Optional<GS::UniString> GetFillsCommand::GetInputSchema() const
{
    // These names must match the ones tested in Execute. Some apply to certain kinds only, so
    // asking for a field does not guarantee that it appears.
    return CreateGetAttributesInputSchema(
        {
            "subType", "scaleWithPlan", "useForWalls", "useForDraft", "useForCover", "horizontalSpacing", "verticalSpacing", "angle",
            "bitPattern", "gradientStart", "gradientEnd", "percent", "texture", "lineItems", "symbolLines", "symbolArcs",
            "symbolHotspots"
        },
        "Requesting only the fields you need avoids fetching lineItems and the symbol parts, which can be large.");
}

GS::Optional<GS::UniString> GetFillsCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeListResponseSchema("fills", "FillAttributeOrError", "A list of fills or errors.");
}

// Answers the plain values from the basic record and fetches the motif separately when needed.
// Members that have meaning for one kind only are left out for the others, even when they are
// asked for.
GS::ObjectState GetFillsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return GetAttributesOfType(parameters, API_FilltypeID, "fills", [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
        const API_FillType& fill = attribute.filltype;
        // These three decide which members apply: the bit pattern and line items to Vector, the
        // symbol lists to Symbol, and the two end points to both gradient kinds.
        const bool vector = fill.subType == APIFill_Vector;
        const bool symbol = fill.subType == APIFill_Symbol;
        const bool gradient = fill.subType == APIFill_LinearGradient || fill.subType == APIFill_RadialGradient;
        if (fields.Wants("subType"))
            entry.Add("subType", GetFillSubTypeName(fill.subType));
        // Each flag is answered as true or false whatever the kind, so a missing flag means that
        // it was not asked for.
        for (const auto& [member, bit] : kFillFlags)
            if (fields.Wants(member))
                entry.Add(member, (fill.head.flags & bit) != 0);
        const std::pair<const char*, double> numbers[] = {{"horizontalSpacing", fill.hXSpac}, {"verticalSpacing", fill.hYSpac}, {"angle", fill.hAngle}};
        for (const auto& [member, value] : numbers)
            if (fields.Wants(member))
                entry.Add(member, value);
        // The kind is tested along with the wish, so a Solid fill asked for its bitPattern gets no
        // such member, and not a row of digits without use.
        if (vector && fields.Wants("bitPattern"))
            entry.Add("bitPattern", BytesToHexString(fill.bitPat));
        if (gradient && fields.Wants("gradientStart"))
            entry.Add("gradientStart", Create2DCoordinateObjectState(fill.c1));
        if (gradient && fields.Wants("gradientEnd"))
            entry.Add("gradientEnd", Create2DCoordinateObjectState(fill.c2));
        if (fields.Wants("percent"))
            entry.Add("percent", fill.percent);
        if (fields.Wants("texture"))
            entry.Add("texture", CreateFillTextureObjectState(fill.texture));

        // The motif can be large: it is read only when a list of the fill's kind is wanted.
        const bool wantsLines = vector && fields.Wants("lineItems");
        // One wanted list is enough to fetch. AddFillSymbolParts then tests the three wishes again
        // to add only those.
        const bool wantsSymbolParts =
            symbol && (fields.Wants("symbolLines") || fields.Wants("symbolArcs") || fields.Wants("symbolHotspots"));
        // Most requests for plain values end here, before any handle is made.
        if (!wantsLines && !wantsSymbolParts)
            return;
        API_AttributeDefExt definitions;
        // Nulls the handles first, so the release action set up next finds either null or what the
        // host has put there.
        ZeroFill(definitions);
        // Covers the return on a failed fetch, the normal end and an exception while the lists are
        // built. The list readers below copy values into the entry, so nothing in it depends on
        // the released memory.
        const ScopeExitAction release = ReleaseExtDefinitionsOnExit(definitions);
        // The entry is kept with the plain values already added; the failure shows only in the
        // missing lists.
        if (HostAttributeExtDefsGet(API_FilltypeID, fill.head.index, &definitions) != NoError)
            return;
        // At most one of the two calls runs, because a fill is either Vector or Symbol. That is
        // also why both can read the same line count.
        if (wantsLines)
            AddFillLineItems(fill, definitions, entry);
        if (wantsSymbolParts)
            AddFillSymbolParts(fill, definitions, fields, entry);
    });
}
