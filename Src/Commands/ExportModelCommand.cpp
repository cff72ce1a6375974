#include "Src/Commands/ExportModelCommand.hpp"

#include "HostOperations.hpp"
#include "Src/ModelExport/BodyTriangulation.hpp"
#include "Src/ModelExport/ElementTriangulationWorker.hpp"
#include "Src/ModelExport/ModelFile.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

#include <algorithm>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"path": {"type": "string", "description": "Where to write the model. Overwritten if it is there."},
		"transparency": {"type": "boolean", "description": "Write each triangle's surface transparency, in percent, as format 4 -- 0 for the glass of windows, doors, skylights and curtain walls. Default false, format 3."}
	},
	"additionalProperties": false,
	"required": ["path"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the model was written."},
		"path": {"type": "string", "description": "The path the model was written to, as given."},
		"elements": {"type": "integer", "description": "Elements written."},
		"triangles": {"type": "integer", "description": "Triangles written, over all elements."},
		"bytes": {"type": "integer", "description": "The length of the file."},
		"zonesWereShown": {"type": "boolean", "description": "Whether Zones were already on in the 3D filter, or switched on for this export."},
		"transparentTriangles": {"type": "integer", "description": "Triangles written with a transparency above 0. Only with transparency asked for."},
		"polygons": {"type": "integer", "description": "Faces read from the 3D model."},
		"polygonsWithHoles": {"type": "integer", "description": "Faces with at least one hole."},
		"polygonsConcave": {"type": "integer", "description": "Faces Archicad marks concave."},
		"triangulated": {"type": "integer", "description": "Faces cut into triangles."},
		"triangulationFailed": {"type": "integer", "description": "Faces that could not be triangulated and were left out."},
		"areaMismatch": {"type": "integer", "description": "Triangulated faces whose triangles do not cover the face's area within 1 percent."},
		"error": {"type": "object", "description": "Why the model could not be written."}
	},
	"additionalProperties": false
})";

constexpr const char* kPathMessage = "ExportModel needs a 'path' to write to.";
constexpr const char* kFilterMessage =
    "Could not switch Zones on in the 3D filter, so the study would have nothing to measure. Show Zones in 'Filter Elements in "
    "3D' and run again.";
constexpr const char* kModelMessage =
    "Could not reach the 3D window's model. Open the 3D window so Archicad generates the model, then run this again.";
constexpr const char* kReadMessage = "Could not read the 3D model. Generate the 3D view and try again.";
constexpr const char* kNoGeometryMessage =
    "The 3D model holds no geometry. Open the 3D window so Archicad generates it -- and check the layers the study needs are "
    "switched on -- then run this again.";
// Below this many elements one thread exports in less processor time and memory than two, and
// hardly longer: the second thread pays for itself on larger models only.
constexpr std::size_t kElementsForATriangulatingThread = 16384;

constexpr const char* kWriteMessage = "Could not write the model file. Check the path is writable.";

bool IsGlassType(API_ElemTypeID type)
{
    switch (type) {
        case API_WindowID:
        case API_DoorID:
        case API_CurtainWallID:
        case API_CurtainWallSegmentID:
        case API_CurtainWallFrameID:
        case API_CurtainWallPanelID:
        case API_CurtainWallJunctionID:
        case API_CurtainWallAccessoryID:
        case API_SkylightID: return true;
        default: return false;
    }
}

const char* IfcClassName(API_ElemTypeID type)
{
    switch (type) {
        case API_WallID: return "IfcWall";
        case API_ColumnID: return "IfcColumn";
        case API_BeamID: return "IfcBeam";
        case API_WindowID: return "IfcWindow";
        case API_DoorID: return "IfcDoor";
        case API_SlabID: return "IfcSlab";
        case API_RoofID: return "IfcRoof";
        case API_MeshID: return "IfcGeographicElement";
        case API_ZoneID: return "IfcSpace";
        case API_CurtainWallID: return "IfcCurtainWall";
        case API_ShellID: return "IfcShell";
        default: return "IfcBuildingElementProxy";
    }
}

// The host state one export changes, put back on every path once Execute got past saving the
// front window.
class ExportSession {
public:
    ExportSession()
    {
        ZeroFill(savedWindow_);
        windowSaved_ = HostCurrentWindowGet(&savedWindow_) == NoError;
    }

    ~ExportSession()
    {
        HandBackPreviousModel();
        if (zonesSwitchedOn_)
            Host3DFilterSet(&filterAsRead_, 1);
        if (windowSaved_ && savedWindow_.typeID != APIWind_3DModelID)
            HostCurrentWindowSet(&savedWindow_);
    }

    ExportSession(const ExportSession&) = delete;
    ExportSession& operator=(const ExportSession&) = delete;

    // Zones must be in the model for the study to measure them.
    GSErrCode ShowZonesIn3DFilter()
    {
        if (const GSErrCode err = Host3DFilterGet(&filterAsRead_); err != NoError)
            return err;
        bool shown = false;
        zonesWereShown_ = filterAsRead_.Get(API_ZoneID, &shown) && shown;
        API_3DFilter withZones = filterAsRead_;
        withZones.Put(API_ZoneID, true);
        const GSErrCode err = Host3DFilterSet(&withZones, 1);
        zonesSwitchedOn_ = err == NoError && !zonesWereShown_;
        return err;
    }

    bool ZonesWereShown() const { return zonesWereShown_; }

    void UseForReading(API_3DModel model)
    {
        switched_ = true;
        previousModel_ = nullptr;
        Host3DModelSwitch(model, &previousModel_);
    }

    void HandBackPreviousModel()
    {
        if (switched_ && previousModel_ != nullptr)
            Host3DModelSwitch(previousModel_, nullptr);
        switched_ = false;
    }

private:
    API_WindowInfo savedWindow_;
    bool windowSaved_ = false;
    API_3DFilter filterAsRead_;
    bool zonesWereShown_ = false;
    bool zonesSwitchedOn_ = false;
    bool switched_ = false;
    API_3DModel previousModel_ = nullptr;
};

std::map<Int16, GS::UniString> ReadStoreyNames()
{
    std::map<Int16, GS::UniString> names;
    API_StoryInfo info;
    ZeroFill(info);
    if (HostStorySettingsGet(&info, 0) != NoError)
        return names;
    if (info.data != nullptr) {
        const Int32 count = info.lastStory - info.firstStory + 1;
        for (Int32 i = 0; i < count; ++i) {
            const API_StoryType& story = (*info.data)[i];
            names[story.index] = GS::UniString(story.uName);
        }
        GSHandle handle = reinterpret_cast<GSHandle>(info.data);
        BMKillHandle(&handle);
    }
    return names;
}

// Texts that many elements share (layer names, IFC classes), made once per export and copied
// into the reused record from here, so that each element costs no new text.
template <typename Key>
class SharedTexts {
public:
    template <typename MakeText>
    const GS::UniString& Of(Key key, const MakeText& make)
    {
        if (const auto found = texts_.find(key); found != texts_.end())
            return found->second;
        return texts_[key] = make(key);
    }

private:
    std::map<Key, GS::UniString> texts_;
};

GS::UniString LayerName(API_AttributeIndex index)
{
    API_Attribute attribute;
    ZeroFill(attribute);
    attribute.header.typeID = API_LayerID;
    attribute.header.index = index;
    if (HostAttributeGet(&attribute) != NoError)
        return {};
    return GS::UniString(attribute.header.name, CC_Default);
}

GS::UniString IfcClassText(API_ElemTypeID type)
{
    return GS::UniString(IfcClassName(type));
}

GS::UniString ZoneName(const API_Guid& guid, API_ElemTypeID type)
{
    if (type != API_ZoneID)
        return {};
    API_Element element;
    ZeroFill(element);
    element.header.guid = guid;
    if (HostElementGet(&element, 0) != NoError)
        return {};
    return GS::UniString(element.zone.roomName);
}

// A body of the model and what the file needs of its element's header.
struct ElementBody {
    Int32 body = 0;
    API_ElemTypeID typeID = API_ZombieElemID;
    API_AttributeIndex layer = 0;
    Int16 floorInd = 0;
    API_Guid guid{};

    explicit ElementBody(Int32 index, const API_Elem_Head& header)
        : body(index), typeID(header.typeID), layer(header.layer), floorInd(header.floorInd), guid(header.guid)
    {
    }
};

// A body's element GUID as a key that sorts as the file orders elements (GS::Guid's order: its
// bytes in text order), then the body's place among the bodies read, which is model order.
// Small, so that sorting many of them stays in the cache.
struct FileOrderKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t body = 0;

    FileOrderKey(const API_Guid& guid, std::uint32_t bodyPosition) : body(bodyPosition)
    {
        const GS::Guid key = APIGuid2GSGuid(guid);
        high = (std::uint64_t{key.data1} << 32) | (std::uint64_t{key.data2} << 16) | key.data3;
        for (const UInt8 byte : key.data4)
            low = (low << 8) | byte;
    }

    bool SameElement(const FileOrderKey& other) const { return high == other.high && low == other.low; }
    bool operator<(const FileOrderKey& other) const
    {
        if (high != other.high)
            return high < other.high;
        if (low != other.low)
            return low < other.low;
        return body < other.body;
    }
};

}  // namespace

GS::String ExportModelCommand::GetCommandName() const
{
    return GS::String("ExportModel");
}

GS::Optional<GS::UniString> ExportModelCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> ExportModelCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

bool ExportModelCommand::ShowsProcessWindow() const
{
    return true;
}

GS::ObjectState ExportModelCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString path;
    if (!parameters.Get("path", path) || path.IsEmpty())
        return MakeErrorResult(GS::UniString(kPathMessage), APIERR_BADPARS);
    bool transparency = false;
    parameters.Get("transparency", transparency);

    ExportSession session;
    if (const GSErrCode err = session.ShowZonesIn3DFilter(); err != NoError)
        return MakeErrorResult(GS::UniString(kFilterMessage), err);

    // Bring the 3D window to the front so that the host builds its model; the read below says
    // whether that worked.
    API_WindowInfo window3D;
    ZeroFill(window3D);
    window3D.typeID = APIWind_3DModelID;
    HostCurrentWindowSet(&window3D);
    HostViewRebuild(true);

    API_3DModel model = nullptr;
    if (Host3DWindowModelGet(&model) != NoError || model == nullptr)
        return MakeErrorResult(GS::UniString(kModelMessage), APIERR_GENERAL);
    session.UseForReading(model);

    Int32 bodyCount = 0;
    if (const GSErrCode err = Host3DComponentCountGet(API_BodyID, &bodyCount); err != NoError)
        return MakeErrorResult(GS::UniString(kReadMessage), err);
    if (bodyCount == 0)
        return MakeErrorResult(GS::UniString(kNoGeometryMessage), APIERR_GENERAL);

    const std::map<Int16, GS::UniString> storeyNames = ReadStoreyNames();
    // Every body's element first. The file lists elements in GUID order, but the bodies are read
    // in model order, where the host keeps them one after the other: element by element as its
    // first body comes, each read and handed on to be made into triangles and put in its place in
    // the file, so the export holds no more than the few elements in flight beside the file.
    std::vector<ElementBody> bodies;
    bodies.reserve(static_cast<std::size_t>(bodyCount));
    for (Int32 body = 1; body <= bodyCount; ++body) {
        API_Component3D component;
        ZeroFill(component);
        component.header.typeID = API_BodyID;
        component.header.index = body;
        if (Host3DComponentGet(&component) != NoError || component.body.elemHead.guid == APINULLGuid)
            continue;
        bodies.emplace_back(body, component.body.elemHead);
    }
    // The bodies in file order, and each body's element by its place in the file.
    std::vector<FileOrderKey> fileOrder;
    fileOrder.reserve(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i)
        fileOrder.emplace_back(bodies[i].guid, static_cast<std::uint32_t>(i));
    std::sort(fileOrder.begin(), fileOrder.end());
    std::vector<std::uint32_t> elementStarts;  // per element, its first body in fileOrder
    std::vector<std::uint32_t> elementOfBody(bodies.size());
    for (std::size_t i = 0; i < fileOrder.size(); ++i) {
        if (i == 0 || !fileOrder[i].SameElement(fileOrder[i - 1]))
            elementStarts.push_back(static_cast<std::uint32_t>(i));
        elementOfBody[fileOrder[i].body] = static_cast<std::uint32_t>(elementStarts.size() - 1);
    }
    const std::size_t elementCount = elementStarts.size();
    elementStarts.push_back(static_cast<std::uint32_t>(fileOrder.size()));

    API_PlaceInfo place;
    ZeroFill(place);
    if (HostProjectPlaceGet(&place) != NoError)
        ZeroFill(place);  // an unreadable place is written as a zeroed one, whose north becomes 270

    std::optional<MaterialTransparencyCache> materials;
    if (transparency)
        materials.emplace();
    ModelExportCounters counters;
    GSErrCode built = NoError;
    ModelFileBuilder builder;
    builder.Start(transparency, ModelPlaceFromHost(place), elementCount);
    try {
        // This thread reads (the host answers on it only); the worker triangulates and places
        // what was read before, on a thread of its own once the model is large enough to gain
        // from one. Stopped and joined on every way out of this block.
        ElementTriangulationWorker worker(builder, {.ownThread = elementCount >= kElementsForATriangulatingThread});
        BodyReadingBuffers buffers;
        SharedTexts<API_AttributeIndex> layerNames;
        SharedTexts<API_ElemTypeID> ifcClasses;
        std::vector<bool> read(elementCount, false);
        for (const std::uint32_t elementIndex : elementOfBody) {
            if (read[elementIndex])
                continue;
            read[elementIndex] = true;
            ReadElement& element = worker.NextElement();
            const std::uint32_t first = elementStarts[elementIndex];
            const std::uint32_t end = elementStarts[elementIndex + 1];
            for (std::uint32_t i = first; i < end; ++i) {
                const ElementBody& body = bodies[fileOrder[i].body];
                ReadBodyFaces(body.body, element.faces, counters, materials.has_value() ? &*materials : nullptr,
                              IsGlassType(body.typeID), buffers);
            }
            // The element's header as its last body in the model gives it; the texts are the
            // element's own copies, as the worker writes them.
            const ElementBody& header = bodies[fileOrder[end - 1].body];
            element.position = elementIndex;
            element.guid = header.guid;
            ModelElementRecord& record = element.record;
            record.layerName = layerNames.Of(header.layer, LayerName);
            record.ifcClassName = ifcClasses.Of(header.typeID, IfcClassText);
            record.elementId.Clear();
            HostElementIdTextGet(&header.guid, &record.elementId);
            record.zoneName = ZoneName(header.guid, header.typeID);
            const auto storey = storeyNames.find(header.floorInd);
            if (storey != storeyNames.end())
                record.storeyName = storey->second;
            else
                record.storeyName.Clear();
            worker.ElementRead();
        }
        built = worker.Finish(counters);
    } catch (const std::bad_alloc&) {
        built = APIERR_MEMFULL;
    } catch (const std::length_error&) {
        built = APIERR_MEMFULL;
    }
    std::vector<ElementBody>().swap(bodies);
    ModelFileChunks file;
    ModelFileSummary summary;
    if (built == NoError)
        built = builder.Finish(file, &summary);
    session.HandBackPreviousModel();
    if (built != NoError)
        return MakeErrorResult(GS::UniString(kWriteMessage), built);
    if (WriteModelFileBytes(path, file) != NoError)
        return MakeErrorResult(GS::UniString(kWriteMessage), kModelFileWriteError);

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("path", path);
    answer.Add("elements", summary.elements);
    answer.Add("triangles", summary.triangles);
    answer.Add("bytes", summary.bytes);
    answer.Add("zonesWereShown", session.ZonesWereShown());
    if (transparency)
        answer.Add("transparentTriangles", summary.transparentTriangles);
    answer.Add("polygons", counters.polygons);
    answer.Add("polygonsWithHoles", counters.polygonsWithHoles);
    answer.Add("polygonsConcave", counters.polygonsConcave);
    answer.Add("triangulated", counters.triangulated);
    answer.Add("triangulationFailed", counters.triangulationFailed);
    answer.Add("areaMismatch", counters.areaMismatch);
    return answer;
}

}  // namespace Ombravo
