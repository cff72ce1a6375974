/*
 * Turns the members of a request into the values, attributes and memos that the host's elements
 * are made from. Names go through small tables and points through checked readers, which report a
 * fault by a false result and mostly a message. BuildPolygonMemo takes rings as ReadContours
 * delivers them and adds the closing points and the index tables. BuildTextMemo stores the text
 * first, then lays one paragraph with one run over it. The memo builders allocate straight into
 * the caller's memo, so after a failure it may be partly filled and still has to be disposed.
 */
#include "Src/SiteDrawing/SiteDrawingReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"

#include <array>
#include <cstring>
#include <new>

namespace Ombravo {

namespace {

struct NamedCode {
    const char16_t* name;
    Int32 code;
};

// The codes count the nine anchors row by row from the top left: row times 3 plus column.
// RightMiddle is row 1, column 2, so 5.
constexpr NamedCode kAnchors[] = {
    {u"LeftTop", 0},     {u"LeftMiddle", 3},   {u"LeftBottom", 6},  {u"MiddleTop", 1},   {u"MiddleMiddle", 4},
    {u"MiddleBottom", 7}, {u"RightTop", 2},    {u"RightMiddle", 5}, {u"RightBottom", 8},
};

constexpr NamedCode kJustifications[] = {{u"Left", 0}, {u"Center", 1}, {u"Right", 2}, {u"Full", 3}};

constexpr NamedCode kDeterminations[] = {{u"drafting", 0}, {u"cut", 1}, {u"cover", 2}};

// The host's picture storage formats.
constexpr NamedCode kImageFormats[] = {{u"jpeg", 4}, {u"jpg", 4}, {u"png", 5}, {u"tiff", 3}, {u"tif", 3}, {u"gif", 2}, {u"bmp", 1}};

// The table's length is part of the parameter type, so a longer table needs no other change. The
// code is left untouched when no name matches.
template <std::size_t N>
bool Lookup(const NamedCode (&table)[N], const GS::UniString& name, Int32& code)
{
    for (const NamedCode& entry : table) {
        if (name.ToU16String() == entry.name) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

// A character's position in this string is its six-bit value, so the order must not change.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::array<UInt8, 256> Base64Table()
{
    std::array<UInt8, 256> table;
    // 255 marks a byte outside the alphabet. It cannot clash with a real value, since those end at
    // 63.
    table.fill(255);
    for (UInt8 value = 0; value < 64; ++value)
        table[static_cast<UInt8>(kBase64Alphabet[value])] = value;
    return table;
}

template <typename T>
T** AllocateClearedHandle(std::size_t count)
{
    // The count is in elements, not bytes. The memory comes back zeroed, and BuildPolygonMemo
    // depends on that for the slots at index 0, which it never writes.
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<GSSize>(count * sizeof(T)), ALLOCATE_CLEAR, 0));
}

}  // namespace

bool ParseAnchor(const GS::UniString& name, Int32& code)
{
    return Lookup(kAnchors, name, code);
}

bool ParseJustification(const GS::UniString& name, Int32& code)
{
    return Lookup(kJustifications, name, code);
}

bool ParseImageFormat(const GS::UniString& word, Int32& format)
{
    return Lookup(kImageFormats, word, format);
}

bool ParseDetermination(const GS::ObjectState& item, Int16& category, GS::UniString& message)
{
    GS::UniString word;
    // An empty message is how the caller tells an absent member from a wrong one, so nothing is
    // written to it here.
    if (!item.Get("determination", word))
        return false;
    Int32 code = 0;
    if (!Lookup(kDeterminations, word, code)) {
        message = "determination takes 'drafting', 'cut' or 'cover'.";
        return false;
    }
    category = static_cast<Int16>(code);
    return true;
}

bool ReadContours(const GS::ObjectState& item, GS::Array<GS::Array<API_Coord>>& rings, GS::UniString& message)
{
    // Rings from an earlier call are dropped first. After a failure the list can hold the contours
    // read before the faulty one, so it is usable only when the answer is true.
    rings.Clear();
    GS::Array<GS::ObjectState> contours;
    if (!item.Get("contours", contours) || contours.IsEmpty()) {
        message = "Every fill needs a 'contours' list, the outer contour first.";
        return false;
    }
    for (const GS::ObjectState& contour : contours) {
        GS::Array<GS::ObjectState> points;
        if (!contour.Get("points", points)) {
            message = "Each contour needs a 'points' list.";
            return false;
        }
        // BuildPolygonMemo relies on this check, as it takes the first point of every ring without
        // testing for an empty one.
        if (points.GetSize() < 3) {
            message = "A contour needs at least three points.";
            return false;
        }
        GS::Array<API_Coord> ring;
        ring.EnsureCapacity(points.GetSize());
        for (const GS::ObjectState& point : points) {
            API_Coord coord{0.0, 0.0};
            if (!point.Get("x", coord.x) || !point.Get("y", coord.y)) {
                message = "Each point needs an x and a y.";
                return false;
            }
            ring.Push(coord);
        }
        rings.Push(std::move(ring));
    }
    return true;
}

bool ReadMeshOutline(const GS::ObjectState& parameters, GS::Array<API_Coord3D>& points, GS::UniString& message)
{
    points.Clear();
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get("outline", items) || items.GetSize() < 3) {
        message = "A mesh needs an 'outline' of at least three points.";
        return false;
    }
    for (const GS::ObjectState& item : items) {
        API_Coord3D point{0.0, 0.0, 0.0};
        if (!ReadPoint3D(item, point)) {
            message = "Each outline point needs an x, a y and a z.";
            return false;
        }
        points.Push(point);
    }
    return true;
}

bool ReadPoint3D(const GS::ObjectState& point, API_Coord3D& out)
{
    // Reading stops at the first missing number, so out may already hold a new x or y when the
    // answer is false.
    return point.Get("x", out.x) && point.Get("y", out.y) && point.Get("z", out.z);
}

bool ReadBoxField(const GS::ObjectState& item, const char* member, API_Box& box)
{
    GS::ObjectState object;
    // The numbers are gathered in a local box, so the caller's box keeps all its old values unless
    // all four were read.
    API_Box read{0.0, 0.0, 0.0, 0.0};
    if (!item.Get(member, object) || !object.Get("xMin", read.xMin) || !object.Get("yMin", read.yMin) ||
        !object.Get("xMax", read.xMax) || !object.Get("yMax", read.yMax))
        return false;
    box = read;
    return true;
}

bool DecodeBase64(const GS::UniString& text, GS::Array<char>& bytes)
{
    // Built on the first call and shared by later ones.
    static const std::array<UInt8, 256> table = Base64Table();
    const std::string input = text.ToCStr(CC_Default);
    bytes.Clear();
    // Four characters carry three bytes, and the extra group covers a remainder: 10 characters
    // reserve 9 bytes. It is an upper bound, as skipped characters are counted too.
    bytes.EnsureCapacity(static_cast<USize>((input.size() / 4 + 1) * 3));
    UInt32 accumulator = 0;
    Int32 bitCount = 0;
    for (const char c : input) {
        if (c == '=' || c == ' ' || c == '\n' || c == '\r')
            continue;
        const UInt8 value = table[static_cast<UInt8>(c)];
        if (value == 255)
            return false;
        // Each character appends six bits, and a byte is taken from the top as soon as eight are
        // waiting. For "TWFu", T is 19 and W is 22, which makes 1238 in 12 bits; shifted right by
        // 4 that is 77, the letter M, with 4 bits left over. No more than 12 bits ever wait, so
        // what the shift pushes out of the 32 bits has already been written.
        accumulator = (accumulator << 6) | value;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.Push(static_cast<char>((accumulator >> bitCount) & 0xFF));
        }
    }
    // Left-over bits are dropped: "QQ==" holds 12 bits, gives the byte 65 and leaves 4 unused.
    return !bytes.IsEmpty();
}

char** CopyImageIntoHandle(const GS::Array<char>& bytes)
{
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(bytes.GetSize()), 0, 0);
    // An empty image skips the copy, as there may be no data pointer to read from.
    if (handle != nullptr && !bytes.IsEmpty())
        std::memcpy(*handle, bytes.AsStdVector().data(), bytes.GetSize());
    return handle;
}

bool FindOrCreateSurface(const GS::UniString& name, const API_RGBColor* colour, API_AttributeIndex& index, GS::UniString& message)
{
    API_Attr_Head header;
    ZeroFill(header);
    header.typeID = API_MaterialID;
    GS::UniString searchName;
    SetAttributeHeaderName(name, header, searchName);
    // A surface that already has this name is used as it stands, and the colour asked for is not
    // applied to it. Any error code from the search leads on to the creation.
    if (HostAttributeSearch(&header) == NoError) {
        index = header.index;
        return true;
    }

    API_Attribute surface;
    ZeroFill(surface);
    surface.header.typeID = API_MaterialID;
    GS::UniString newName;
    SetAttributeHeaderName(name, surface.header, newName);
    API_MaterialType& material = surface.material;
    material.mtype = 0;
    material.ambientPc = 70;
    material.diffusePc = 85;
    material.specularPc = 5;
    material.transpPc = 0;
    material.shine = 5;
    material.transpAtt = 0;
    material.emissionAtt = 0;
    material.surfaceRGB = colour != nullptr ? *colour : API_RGBColor{0.8, 0.8, 0.8};
    material.specularRGB = API_RGBColor{1.0, 1.0, 1.0};
    material.emissionRGB = API_RGBColor{0.0, 0.0, 0.0};
    if (HostAttributeCreate(&surface, nullptr) == NoError) {
        // The index is taken from the record that was passed to the host, so it is read only after
        // the creation has succeeded.
        index = surface.header.index;
        return true;
    }
    message = "Archicad would not make the surface '" + name + "'.";
    return false;
}

GSErrCode ReadFillAttributes(const GS::ObjectState& item, API_Element& element, GS::UniString& message)
{
    // The record must be a fill's, because everything below is written into the hatch member of
    // the element. Members already written stay in it when a later one turns out to be invalid.
    API_HatchType& hatch = element.hatch;
    ReadAttributeIndexField(item, "layerIndex", hatch.head.layer);
    ReadShortField(item, "floorIndex", hatch.head.floorInd);
    ReadShortField(item, "contourPen", hatch.contPen);
    ReadShortField(item, "fillPen", hatch.fillPen);
    ReadShortField(item, "backgroundPen", hatch.fillBGPen);
    ReadAttributeIndexField(item, "fillIndex", hatch.fillInd);
    ReadAttributeIndexField(item, "lineTypeIndex", hatch.ltypeInd);
    ReadAttributeIndexField(item, "buildingMaterialIndex", hatch.buildingMaterial);
    item.Get("penWeight", hatch.penWeight);
    item.Get("showArea", hatch.showArea);

    // Read in this order, so that the first invalid member decides the message.
    GS::UniString why;
    // The readers below answer false both for an absent member and for an invalid one; a text in
    // why is what marks the second. The function returns at the first such text, so why is still
    // empty when the next reader gets it.
    auto invalid = [&message, &why]() {
        message = why;
        return APIERR_BADPARS;
    };
    Int16 category = 0;
    if (ParseDetermination(item, category, why))
        hatch.fillCategory = category;
    else if (!why.IsEmpty())
        return invalid();

    constexpr Int16 kOwnBackgroundColour = 0x1;
    constexpr Int16 kOwnForegroundColour = 0x2;
    API_RGBColor colour{0.0, 0.0, 0.0};
    if (ReadColorField(item, "foregroundColour", colour, why)) {
        hatch.foregroundRGB = colour;
        // The flag is added with OR so that the other bits survive: with both colours given, the
        // two flags make 0x3. The cast is there because the operator widens its operands to int.
        hatch.hatchFlags = static_cast<Int16>(hatch.hatchFlags | kOwnForegroundColour);
    } else if (!why.IsEmpty()) {
        return invalid();
    }
    if (ReadColorField(item, "backgroundColour", colour, why)) {
        hatch.backgroundRGB = colour;
        hatch.hatchFlags = static_cast<Int16>(hatch.hatchFlags | kOwnBackgroundColour);
    } else if (!why.IsEmpty()) {
        return invalid();
    }
    return NoError;
}

GSErrCode BuildPolygonMemo(const GS::Array<GS::Array<API_Coord>>& rings, API_Element& element, API_ElementMemo& memo)
{
    // Points into the element itself, so the counts land in the fill or slab record. Another
    // element type is refused before anything is allocated.
    API_Polygon* counts = nullptr;
    switch (element.header.typeID) {
        case API_HatchID: counts = &element.hatch.poly; break;
        case API_SlabID: counts = &element.slab.poly; break;
        default: return APIERR_BADPARS;
    }
    // Each ring takes one place more than its points, for the closing point. A square with a
    // triangular hole gives 5 + 4 = 9 coordinates and 2 sub-polygons.
    std::size_t coordCount = 0;
    for (const GS::Array<API_Coord>& ring : rings)
        coordCount += ring.GetSize() + 1;
    counts->nCoords = static_cast<Int32>(coordCount);
    counts->nSubPolys = static_cast<Int32>(rings.GetSize());
    counts->nArcs = 0;

    // Both arrays are counted from 1, with index 0 left at zero, hence one more element than the
    // counts say: 10 coordinates and 3 ends for the square with the hole.
    memo.coords = AllocateClearedHandle<API_Coord>(coordCount + 1);
    memo.pends = AllocateClearedHandle<Int32>(rings.GetSize() + 1);
    if (memo.coords == nullptr || memo.pends == nullptr)
        return APIERR_MEMFULL;
    API_Coord* coords = *memo.coords;
    Int32* ends = *memo.pends;
    Int32 next = 1;
    for (UIndex k = 0; k < rings.GetSize(); ++k) {
        const GS::Array<API_Coord>& ring = rings[k];
        for (const API_Coord& point : ring)
            coords[next++] = point;
        coords[next] = ring.GetFirst();
        // The end of a ring is the index of its closing point. The square fills 1 to 4 and closes
        // at 5, the triangle fills 6 to 8 and closes at 9, so the ends are 0, 5, 9.
        ends[k + 1] = next++;
    }
    return NoError;
}

GSErrCode BuildTextMemo(const GS::UniString& text, API_Element& element, API_ElementMemo& memo)
{
    return BuildTextMemo(text, element.text, memo);
}

GSErrCode ReplaceMemoText(const GS::UniString& text, API_ElementMemo& memo)
{
    try {
        // Deleting a null pointer does nothing, so a zeroed memo is fine here. The pointer is
        // cleared before the allocation; if that throws, the memo would otherwise keep a dangling
        // pointer and its disposal would free the text twice.
        delete memo.textContent;
        memo.textContent = nullptr;
        memo.textContent = new GS::UniString(text);
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
    return NoError;
}

API_RunType RunInRecordStyle(const API_TextType& record, Int32 from, Int32 range)
{
    API_RunType run;
    // Fields that are not copied from the record below stay zero.
    ZeroFill(run);
    run.from = from;
    run.range = range;
    run.pen = record.pen;
    run.faceBits = record.faceBits;
    run.font = record.font;
    run.effectBits = record.effectsBits;
    run.size = record.size;
    return run;
}

GSErrCode BuildTextMemo(const GS::UniString& text, API_TextType& record, API_ElementMemo& memo)
{
    if (const GSErrCode err = ReplaceMemoText(text, memo); err != NoError)
        return err;
    // Lengths and positions are counted in UTF-16 units, so a character outside the basic plane
    // counts as two.
    const std::u16string& units = text.ToU16String();
    const Int32 length = static_cast<Int32>(units.size());
    // An empty text still has one line, and a line break at the end opens another: "AB\n" counts
    // as 2.
    Int32 lineCount = 1;
    for (const char16_t unit : units)
        lineCount += unit == u'\n' ? 1 : 0;
    record.nLine = lineCount;

    memo.paragraphs = AllocateClearedHandle<API_ParagraphType>(1);
    if (memo.paragraphs == nullptr)
        return APIERR_MEMFULL;
    API_ParagraphType& paragraph = (*memo.paragraphs)[0];
    paragraph.from = 0;
    paragraph.range = length;
    // The inner handles are stored in the paragraph before they are checked, so that one that did
    // succeed stays reachable through the memo if another fails.
    paragraph.tab = AllocateClearedHandle<API_TabType>(1);
    paragraph.run = AllocateClearedHandle<API_RunType>(1);
    paragraph.eolPos = AllocateClearedHandle<Int32>(static_cast<std::size_t>(lineCount));
    if (paragraph.tab == nullptr || paragraph.run == nullptr || paragraph.eolPos == nullptr)
        return APIERR_MEMFULL;

    (*paragraph.run)[0] = RunInRecordStyle(record, 0, length);

    Int32* endsOfLines = *paragraph.eolPos;
    std::size_t position = 0;
    for (Int32 line = 0; line < lineCount; ++line) {
        // Later lines start one past the line break that ended the previous one. The loop runs
        // once per counted line, so from never passes the end of the text, and the last line finds
        // no break and ends at the text's size.
        const std::size_t from = line == 0 ? 0 : position + 1;
        const std::size_t found = units.find(u'\n', from);
        const std::size_t end = found == std::u16string::npos ? units.size() : found;
        // The distance from the previous line's end to this one, less one. "AB\nCDE" ends its
        // lines at 2 and 6, which gives 2 - 0 - 1 = 1 and 6 - 2 - 1 = 3. An empty first line would
        // give -1 and is stored as 0. The signed type keeps the subtraction from wrapping.
        const Int64 entry = static_cast<Int64>(end) - static_cast<Int64>(position) - 1;
        endsOfLines[line] = entry < 0 ? 0 : static_cast<Int32>(entry);
        position = end;
    }
    // Set last, so the record announces paragraphs only when the memo really holds complete ones.
    record.paragraphsInMemo = true;
    return NoError;
}

}  // namespace Ombravo
