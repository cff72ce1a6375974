/*
 * Turns host element records into nested GS::ObjectState members: library part identity, object
 * and lamp settings, and curtain wall segment, frame and panel details. Plain fields are copied
 * from the record, while library parts, attribute identifiers and memos are asked of the host on
 * the way. The longest path is the panel outline: from the panel to its owner's segments and
 * frames, then the segment's grid, then the frames lying on outline edges, and last a chain of
 * those frames joined at their 3D ends. A host refusal shows up as empty, zero or null values, not
 * as an error, so the callers get a usable object either way.
 */
#include "Vexal/Framework/ElementDetailWriters.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygons.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/Guid.hpp"
#include "IO/Location.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

GS::ObjectState IdObject(const API_Guid& guid)
{
    return GS::ObjectState("guid", APIGuidToString(guid));
}

// One "{...}" part at text; false when it is not there or longer than the bounded copy holds.
bool ReadBracedGuid(const char*& text, API_Guid& guid)
{
    // The scan covers 60 bytes from the opening brace, so the closing one sits at offset 59 at the
    // latest and at most 58 characters are copied. The zeroed 60-byte buffer therefore keeps a
    // terminator. A 36-character identifier has its closing brace at offset 37.
    constexpr std::size_t kLongestPart = 59;
    if (*text != '{')
        return false;
    const char* close = static_cast<const char*>(std::memchr(text, '}', kLongestPart + 1));
    if (close == nullptr)
        return false;
    char part[kLongestPart + 1] = {};
    std::memcpy(part, text + 1, static_cast<std::size_t>(close - text - 1));
    GS::Guid parsed;
    if (!parsed.ConvertFromString(part))
        return false;
    // Both in-out arguments change only once the part has parsed. The text pointer then stands
    // just past the closing brace, where ParseGuidPair expects the hyphen.
    guid = GSGuid2APIGuid(parsed);
    text = close + 1;
    return true;
}

// The document name and the first identifiers of the library part's own and parent identifier
// pairs; false when the host cannot read the part.
bool ReadLibraryPartIdentity(API_AttributeIndex libraryPartIndex, GS::UniString& name, API_Guid& parent, API_Guid& own)
{
    API_LibPart part;
    ZeroFill(part);
    part.index = libraryPartIndex;
    const GSErrCode err = HostLibraryPartGet(&part);
    // Freed before the error test so that both outcomes release it. The zero fill above makes this
    // a harmless delete of null when the call set no location.
    delete part.location;
    if (err != NoError)
        return false;
    // The name fields are fixed buffers; the copy stops at the terminator or the buffer's end.
    std::size_t length = 0;
    while (length < std::size(part.docu_UName) && part.docu_UName[length] != 0)
        ++length;
    name = GS::UniString(std::u16string(part.docu_UName, part.docu_UName + length));
    // ParseGuidPair takes plain C text, so the last byte of each fixed buffer is made a terminator
    // in case the text fills it completely.
    part.ownUNID[sizeof part.ownUNID - 1] = '\0';
    part.parentUNID[sizeof part.parentUNID - 1] = '\0';
    // Text without the pair form gives a null identifier here, yet the function still returns
    // true, because the part itself was read.
    own = ParseGuidPair(part.ownUNID).first;
    parent = ParseGuidPair(part.parentUNID).first;
    return true;
}

// The library part parameter "ZZYZX" (the object's height) among the element's parameters; 0
// when it has none or the host cannot give them.
double ReadObjectHeightParameter(const API_Guid& element)
{
    API_ElementMemo memo;
    ZeroFill(memo);
    // Set up before the read, so the return after a refused read disposes the memo as well; the
    // zero fill makes sure it then sees cleared fields, not stray ones.
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    if (HostElementMemoGet(&element, &memo, APIMemoMask_AddPars) != NoError)
        return 0.0;
    for (USize i = 0; i < MemoEntryCount(memo.params); ++i) {
        const API_AddParType& parameter = (*memo.params)[i];
        // The name is a fixed buffer: compare within it, the terminator included.
        if (std::strncmp(parameter.name, "ZZYZX", sizeof parameter.name) == 0)
            return parameter.typeMod == 0 && parameter.typeID != APIParT_CString ? parameter.value.real : 0.0;
    }
    return 0.0;
}

}  // namespace

std::pair<API_Guid, API_Guid> ParseGuidPair(const char* text)
{
    if (text == nullptr)
        return {APINULLGuid, APINULLGuid};
    while (*text == ' ' || *text == '\t')
        ++text;
    API_Guid first = APINULLGuid;
    API_Guid second = APINULLGuid;
    // The order of the three tests matters: the first call moves text past its closing brace,
    // *text is then the joining character, and ++text steps over it for the second call. A bad
    // second part discards a good first one, so the pair is never half filled. Anything after the
    // second brace is not looked at.
    if (!ReadBracedGuid(text, first) || *text != '-' || !ReadBracedGuid(++text, second))
        return {APINULLGuid, APINULLGuid};
    return {first, second};
}

void AddLibPartDetails(GS::ObjectState& details, API_AttributeIndex libraryPartIndex, const API_Guid& owner, API_ElemTypeID ownerType)
{
    GS::UniString name;
    API_Guid parent = APINULLGuid;
    API_Guid own = APINULLGuid;
    // The result can be ignored because a failed read leaves its outputs untouched: the empty name
    // and null identifiers set above are then what gets written.
    ReadLibraryPartIdentity(libraryPartIndex, name, parent, own);
    GS::ObjectState libPart;
    libPart.Add("name", name);
    libPart.Add("parentUnID", IdObject(parent));
    libPart.Add("ownUnID", IdObject(own));
    details.Add("libPart", libPart);
    if (owner == APINULLGuid)
        return;
    details.Add("ownerElementId", IdObject(owner));
    API_ElemTypeID type = ownerType;
    // API_ZombieElemID means the caller does not know the type, so the owner's header is asked for
    // it. If the host refuses, the type stays as it is and its name is still written.
    if (type == API_ZombieElemID) {
        API_Elem_Head head;
        ZeroFill(head);
        head.guid = owner;
        if (HostElementHeaderGet(&head) == NoError)
            type = head.typeID;
    }
    details.Add("ownerElementType", GetElementTypeName(type));
}

void AddObjectLampDetails(GS::ObjectState& details, const API_Element& element, const StoryMap& stories)
{
    const API_ObjectType& object = element.object;
    // No owner type is at hand here, so AddLibPartDetails is made to ask the host for it.
    AddLibPartDetails(details, object.libInd, object.owner, API_ZombieElemID);
    // x and y are copied, but z is worked out from the floor index, the level and the caller's
    // story map.
    details.Add("origin", Create3DCoordinateObjectState(
                              {object.pos.x, object.pos.y, GetElevationFromStory(object.head.floorInd, object.level, stories)}));
    // The third value is not in the record: it costs a memo read for each object and is 0 when the
    // parameter cannot be used.
    details.Add("dimensions", Create3DCoordinateObjectState({object.xRatio, object.yRatio, ReadObjectHeightParameter(object.head.guid)}));
    details.Add("angle", object.angle);
    details.Add("pen", static_cast<Int32>(object.pen));
    // Index 0 counts as no attribute, and the member is then left out instead of carrying a null
    // identifier. The surface and the section fill below follow the same rule.
    if (object.ltypeInd != 0)
        details.Add("lineTypeId", IdObject(GetAttributeGuidFromIndex(API_LinetypeID, object.ltypeInd)));
    if (object.mat != 0)
        details.Add("surfaceId", IdObject(GetAttributeGuidFromIndex(API_MaterialID, object.mat)));
    if (object.sectFill != 0)
        details.Add("sectionFillId", IdObject(GetAttributeGuidFromIndex(API_FilltypeID, object.sectFill)));
    details.Add("sectionFillPen", static_cast<Int32>(object.sectFillPen));
    details.Add("sectionFillBackgroundPen", static_cast<Int32>(object.sectBGPen));
    details.Add("sectionContourPen", static_cast<Int32>(object.sectContPen));
    details.Add("useObjectPens", object.useObjPens);
    details.Add("useObjectLineTypes", object.useObjLtypes);
    details.Add("useObjectMaterials", object.useObjMaterials);
    details.Add("useObjectSectionAttributes", object.useObjSectAttrs);
    details.Add("reflected", object.reflected);
    details.Add("useFixSize", object.useXYFixSize);
    details.Add("fixPoint", object.fixPoint);
    details.Add("offset", Create2DCoordinateObjectState(object.offset));
    details.Add("useFixedAngle", object.useFixedAngle);
    details.Add("isAutoOnStoryVisibility", object.isAutoOnStoryVisibility);
    // Lamps share the object record, so the light fields are read from it too, but an object that
    // is not a lamp gets neither member.
    if (element.header.typeID == API_LampID) {
        GS::ObjectState color;
        color.Add("red", object.lightColor.f_red);
        color.Add("green", object.lightColor.f_green);
        color.Add("blue", object.lightColor.f_blue);
        details.Add("lightColor", color);
        details.Add("lightIsOn", object.lightIsOn);
    }
    GS::ObjectState visibility;
    visibility.Add("showOnHome", object.visibility.showOnHome);
    visibility.Add("showAllAbove", object.visibility.showAllAbove);
    visibility.Add("showAllBelow", object.visibility.showAllBelow);
    visibility.Add("showRelAbove", static_cast<Int32>(object.visibility.showRelAbove));
    visibility.Add("showRelBelow", static_cast<Int32>(object.visibility.showRelBelow));
    details.Add("visibility", visibility);
    GS::ObjectState linkToSettings;
    linkToSettings.Add("homeStoryDifference", static_cast<Int32>(object.homeStoryDifference));
    linkToSettings.Add("newCreationMode", object.newCreationMode);
    details.Add("linkToSettings", linkToSettings);
}

namespace {

// One memo read, released when the reader leaves its scope.
class MemoRead {
public:
    MemoRead(const API_Guid& guid, UInt64 mask)
    {
        // Cleared before the read so that the destructor, which also runs after a refused read,
        // does not hand stray pointers to the host.
        ZeroFill(memo_);
        result_ = HostElementMemoGet(&guid, &memo_, mask);
    }
    ~MemoRead() { HostElementMemoDispose(&memo_); }
    // A copy would hold the same handles, and both destructors would then dispose them.
    MemoRead(const MemoRead&) = delete;
    MemoRead& operator=(const MemoRead&) = delete;

    bool Ok() const { return result_ == NoError; }
    // The reference, and any pointer taken from the memo's tables, is valid only while this object
    // lives. Test Ok() before using the contents.
    const API_ElementMemo& Memo() const { return memo_; }

private:
    API_ElementMemo memo_;
    GSErrCode result_ = NoError;
};

// Taking the array by reference keeps its size of 256 known, so a name that fills the buffer
// without a terminator ends at 256 units.
GS::UniString ClassNameText(const GS::uchar_t (&name)[256])
{
    std::size_t length = 0;
    while (length < std::size(name) && name[length] != 0)
        ++length;
    return GS::UniString(std::u16string(name, name + length));
}

// Numbers outside 0 to 3, negative ones included, read as "Custom". AddPanelOutlineFrames tests
// the same number 2, "Corner", directly.
const char* FrameTypeName(Int32 type)
{
    switch (type) {
        case 0: return "Deleted";
        case 1: return "Division";
        case 2: return "Corner";
        case 3: return "Boundary";
        default: return "Custom";
    }
}

// Linear search through a host handle, which is a pointer to the pointer to the entries. The first
// match wins; the result points into the memo and must not outlive it.
template <typename Entry>
const Entry* FindById(Entry* const* handle, UInt64 id)
{
    for (USize i = 0; i < MemoEntryCount(handle); ++i)
        if ((*handle)[i].id == id)
            return &(*handle)[i];
    return nullptr;
}

// A grid line's two nodes; false when the grid lacks the line or one of its nodes.
bool GridLineEnds(const API_ElementMemo& grid, UInt64 lineId, API_Coord& begin, API_Coord& end)
{
    const API_GridMeshLine* line = FindById(grid.cWSegGridLines, lineId);
    if (line == nullptr)
        return false;
    // Both nodes are found before either output is written, so a false result leaves begin and end
    // unchanged.
    const API_GridMeshNode* first = FindById(grid.cWSegGridNodes, line->begNode);
    const API_GridMeshNode* second = FindById(grid.cWSegGridNodes, line->endNode);
    if (first == nullptr || second == nullptr)
        return false;
    begin = first->pos;
    end = second->pos;
    return true;
}

// Candidate grid items of a panel: its own, then for each of them the two lists of items that
// border it.
std::vector<UInt64> PanelCandidateItems(const std::vector<UInt64>& panelItems, const API_ElementMemo& grid)
{
    std::vector<UInt64> candidates = panelItems;
    const USize idCount = MemoEntryCount(grid.cWSegGridItemIds);
    // Appends the half-open range from begin up to, but not including, end, cut to the id table.
    // With begin -1 and end 2 it takes entries 0 and 1, and an end beyond the table stops at the
    // last entry. The lower cut also keeps the cast to unsigned valid.
    const auto appendRange = [&](Int32 begin, Int32 end) {
        for (Int32 k = std::max(begin, 0); k < end && static_cast<USize>(k) < idCount; ++k)
            candidates.push_back((*grid.cWSegGridItemIds)[k]);
    };
    // Walks panelItems and not candidates, because candidates grows in the loop and its iterators
    // could become invalid. It also keeps the spread to direct neighbours. Duplicates may remain,
    // which does not disturb the later membership test.
    for (UInt64 id : panelItems)
        if (const API_GridMeshItem* item = FindById(grid.cWSegGridItems, id)) {
            appendRange(item->firstListBegin, item->firstListEnd);
            appendRange(item->secondListBegin, item->secondListEnd);
        }
    return candidates;
}

// The frame that connects to the last point of the outline, taken from the list; none when no
// remaining frame begins or ends there.
std::optional<std::pair<API_Guid, API_Coord3D>> TakeConnectingFrame(std::vector<const API_CWFrameType*>& frames, const API_Coord3D& last)
{
    for (auto it = frames.begin(); it != frames.end(); ++it) {
        const API_CWFrameType& frame = **it;
        std::optional<API_Coord3D> other;
        // A frame may run in either direction, so both ends are tried and the opposite one becomes
        // the next outline point. With last at (2, 0, 0), a frame from (2, 3, 0) to (2, 0, 0)
        // gives (2, 3, 0).
        if (IsSame3DCoordinate(frame.begC, last))
            other = frame.endC;
        else if (IsSame3DCoordinate(frame.endC, last))
            other = frame.begC;
        if (other.has_value()) {
            const std::pair<API_Guid, API_Coord3D> taken{frame.head.guid, *other};
            // Removal stops the chain from walking back over the same frame. The iterator is
            // invalid from here on, so the loop must not continue.
            frames.erase(it);
            return taken;
        }
    }
    return std::nullopt;
}

// "polygonCoordinates" (3D) and "frames" of a panel: the frames of its segment's grid that lie
// on its outline's edges, chained end to end from the first one found.
void AddPanelOutlineFrames(GS::ObjectState& details, const API_CWPanelType& panel)
{
    GS::Array<GS::ObjectState> coordinates;
    GS::Array<GS::ObjectState> frameIds;
    // Each exit goes through this, so both members are present even when their lists are empty.
    const auto write = [&] {
        details.Add("polygonCoordinates", coordinates);
        details.Add("frames", frameIds);
    };
    API_Element curtainWall;
    ZeroFill(curtainWall);
    curtainWall.header.guid = panel.owner;
    // The element is not used further; the read just ends the work early when the owner cannot be
    // fetched.
    if (HostElementGet(&curtainWall, 0) != NoError)
        return write();
    const MemoRead parts(panel.owner, APIMemoMask_CWallSegments | APIMemoMask_CWallFrames);
    // This bounds check must stay ahead of the next read, which uses segmentIndex to pick the
    // segment.
    if (!parts.Ok() || panel.segmentIndex >= MemoEntryCount(parts.Memo().cWallSegments))
        return write();
    // The mesh is read from the segment, the grid id table from the panel itself. The found and
    // reserve lists below hold pointers into the memo of parts, so that one has to live until the
    // chain is finished.
    const MemoRead grid((*parts.Memo().cWallSegments)[panel.segmentIndex].head.guid, APIMemoMask_CWSegGridMesh);
    const MemoRead cells(panel.head.guid, APIMemoMask_CWallPanels);
    if (!grid.Ok() || !cells.Ok())
        return write();
    std::vector<UInt64> panelItems;
    // Rows are filtered by panel identifier, so entries for other panels do not add grid items.
    for (USize i = 0; i < MemoEntryCount(cells.Memo().cWallPanelGridIDTable); ++i)
        if ((*cells.Memo().cWallPanelGridIDTable)[i].panel == panel.head.guid)
            panelItems.push_back((*cells.Memo().cWallPanelGridIDTable)[i].gridItemId);
    if (panelItems.empty())
        return write();
    const std::vector<UInt64> candidates = PanelCandidateItems(panelItems, grid.Memo());
    const std::vector<PolygonData> rings = GetPolygonsFromMemoCoords(panel.head.guid);
    // Just the first ring is used. Without one the outline is empty and no frame can match an
    // edge.
    const std::vector<API_Coord> outline = rings.empty() ? std::vector<API_Coord>() : rings.front().coordinates;

    // A negative count becomes 0 before the conversion, since -1 as an unsigned number would be
    // huge.
    const USize edgeCount = panel.edgesNumber > 0 ? static_cast<USize>(panel.edgesNumber) : 0;
    std::vector<const API_CWFrameType*> found;
    std::vector<const API_CWFrameType*> reserve;
    for (USize i = 0; i < MemoEntryCount(parts.Memo().cWallFrames); ++i) {
        const API_CWFrameType& frame = (*parts.Memo().cWallFrames)[i];
        if (frame.segmentIndex == panel.segmentIndex &&
            std::find(candidates.begin(), candidates.end(), frame.gridItemId) != candidates.end()) {
            API_Coord begin{};
            API_Coord end{};
            // An edge is a pair of neighbouring outline points, matched in either direction. There
            // is no wrap from the last point to the first, so three points give the edges 0-1 and
            // 1-2, and a closing edge is tested only if the ring repeats its first point.
            if (GetFrameEndsInSegmentGrid(grid.Memo(), frame, begin, end))
                for (std::size_t n = 0; n + 1 < outline.size(); ++n)
                    if ((IsSame2DCoordinate(begin, outline[n]) && IsSame2DCoordinate(end, outline[n + 1])) ||
                        (IsSame2DCoordinate(begin, outline[n + 1]) && IsSame2DCoordinate(end, outline[n]))) {
                        found.push_back(&frame);
                        break;
                    }
            if (found.size() == edgeCount)
                break;
        } else if (frame.segmentIndex == panel.segmentIndex + 1 && frame.frameType == 2) {
            // Corner frames of the following segment are set aside without an outline test,
            // because the grid read above is that of the panel's own segment.
            reserve.push_back(&frame);
        }
    }
    // The reserve is used only while edges lack a frame. It goes behind the matched frames, so a
    // matched one, if there is one, starts the chain and is preferred where several meet at a
    // point.
    if (found.size() < edgeCount)
        found.insert(found.end(), reserve.begin(), reserve.end());
    if (!found.empty()) {
        const API_CWFrameType& first = *found.front();
        found.erase(found.begin());
        coordinates.Push(Create3DCoordinateObjectState(first.begC));
        coordinates.Push(Create3DCoordinateObjectState(first.endC));
        frameIds.Push(GS::ObjectState("elementId", IdObject(first.head.guid)));
        API_Coord3D last = first.endC;
        // The first frame gives two points and each further one adds a point, so a full chain has
        // one point more than it has edges. A panel with four edges stops at five points and four
        // frame identifiers.
        while (coordinates.GetSize() < edgeCount + 1 && !found.empty()) {
            const auto next = TakeConnectingFrame(found, last);
            // A gap ends the chain early, and the points and frames gathered so far are still
            // written.
            if (!next.has_value())
                break;
            last = next->second;
            coordinates.Push(Create3DCoordinateObjectState(last));
            frameIds.Push(GS::ObjectState("elementId", IdObject(next->first)));
        }
    }
    write();
}

}  // namespace

bool GetFrameEndsInSegmentGrid(const API_ElementMemo& grid, const API_CWFrameType& frame, API_Coord& begin, API_Coord& end)
{
    const API_GridMeshItem* item = FindById(grid.cWSegGridItems, frame.gridItemId);
    API_Coord a0{}, a1{}, b0{}, b1{};
    // The null test has to come first, as the line ids are read through item. On failure begin and
    // end stay unchanged.
    if (item == nullptr || !GridLineEnds(grid, item->line1, a0, a1) || !GridLineEnds(grid, item->line2, b0, b1))
        return false;
    // When one line runs along x and the other along y, the sum is the item's width and height.
    // With A from (0, 0) to (4, 0) and B from (0, 0) to (0, 3) the span is (4, 3), so begRel (0,
    // 0.5) and endRel (1, 0.5) give the ends (0, 1.5) and (4, 1.5).
    const API_Coord span{(a1.x - a0.x) + (b1.x - b0.x), (a1.y - a0.y) + (b1.y - b0.y)};
    begin = {a0.x + frame.begRel.x * span.x, a0.y + frame.begRel.y * span.y};
    end = {a0.x + frame.endRel.x * span.x, a0.y + frame.endRel.y * span.y};
    return true;
}

GS::ObjectState CurtainWallPartDetails(const API_Element& element)
{
    GS::ObjectState details;
    // Whatever is neither a segment nor a frame is read as a panel, so callers must pass one of
    // these three types.
    switch (element.header.typeID) {
        case API_CurtainWallSegmentID: {
            const API_CWSegmentType& segment = element.cwSegment;
            details.Add("begCoordinate", Create3DCoordinateObjectState(segment.begC));
            details.Add("endCoordinate", Create3DCoordinateObjectState(segment.endC));
            details.Add("extrusionVector", Create3DCoordinateObjectState(segment.extrusion));
            details.Add("gridOrigin", Create3DCoordinateObjectState(segment.gridOrigin));
            details.Add("gridAngle", segment.gridAngle);
            // The arc members are absent, not zero, for other segment types.
            if (segment.segmentType == 2) {
                details.Add("arcOrigin", Create3DCoordinateObjectState(segment.arcOrigin));
                details.Add("isNegativeArc", segment.isNegativeArc);
            }
            break;
        }
        case API_CurtainWallFrameID: {
            const API_CWFrameType& frame = element.cwFrame;
            details.Add("begCoordinate", Create3DCoordinateObjectState(frame.begC));
            details.Add("endCoordinate", Create3DCoordinateObjectState(frame.endC));
            details.Add("orientationVector", Create3DCoordinateObjectState(frame.orientation));
            GS::ObjectState hole;
            hole.Add("d", frame.panelConnectionHoleD);
            hole.Add("w", frame.panelConnectionHoleW);
            details.Add("panelConnectionHole", hole);
            GS::ObjectState contour;
            contour.Add("a1", frame.a1);
            contour.Add("a2", frame.a2);
            contour.Add("b1", frame.b1);
            contour.Add("b2", frame.b2);
            details.Add("frameContour", contour);
            details.Add("segmentIndex", frame.segmentIndex);
            details.Add("className", ClassNameText(frame.className));
            details.Add("type", FrameTypeName(frame.frameType));
            break;
        }
        default: {
            const API_CWPanelType& panel = element.cwPanel;
            // Unlike the other two cases, which copy from the record, this one makes several host
            // reads.
            AddPanelOutlineFrames(details, panel);
            details.Add("isHidden", panel.isHidden);
            details.Add("segmentIndex", panel.segmentIndex);
            details.Add("className", ClassNameText(panel.className));
            break;
        }
    }
    return details;
}
