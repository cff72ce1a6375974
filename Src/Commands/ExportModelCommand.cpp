#include "Src/Commands/ExportModelCommand.hpp"

#include "HostOperations.hpp"
#include "Src/ModelExport/BodyTriangulation.hpp"
#include "Src/ModelExport/ModelFile.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>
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

const char* IfcClassName(const API_Elem_Head& header)
{
    switch (header.typeID) {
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

class LayerNames {
public:
    const GS::UniString& Of(API_AttributeIndex index)
    {
        if (const auto found = names_.find(index); found != names_.end())
            return found->second;
        API_Attribute attribute;
        ZeroFill(attribute);
        attribute.header.typeID = API_LayerID;
        attribute.header.index = index;
        GS::UniString name;
        if (HostAttributeGet(&attribute) == NoError)
            name = GS::UniString(attribute.header.name, CC_Default);
        return names_[index] = name;
    }

private:
    std::map<API_AttributeIndex, GS::UniString> names_;
};

GS::UniString ZoneName(const API_Guid& guid, const API_Elem_Head& header)
{
    if (header.typeID != API_ZoneID)
        return {};
    API_Element element;
    ZeroFill(element);
    element.header.guid = guid;
    if (HostElementGet(&element, 0) != NoError)
        return {};
    return GS::UniString(element.zone.roomName);
}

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
    // The element table: one entry per element GUID, found through a hashed index while the
    // bodies are read, put in GUID order (the file's) once they all are.
    struct ElementEntry {
        API_Guid guid;
        API_Elem_Head header;
        ModelElementRecord record;
    };
    std::vector<ElementEntry> entries;
    std::unordered_map<API_Guid, std::size_t> entryOfGuid;
    std::optional<MaterialTransparencyCache> materials;
    if (transparency)
        materials.emplace();
    ModelExportCounters counters;
    TriangulationBuffers buffers;

    for (Int32 body = 1; body <= bodyCount; ++body) {
        API_Component3D component;
        ZeroFill(component);
        component.header.typeID = API_BodyID;
        component.header.index = body;
        if (Host3DComponentGet(&component) != NoError)
            continue;
        const API_Elem_Head header = component.body.elemHead;
        if (header.guid == APINULLGuid)
            continue;
        const auto [found, added] = entryOfGuid.try_emplace(header.guid, entries.size());
        if (added)
            entries.push_back(ElementEntry{header.guid, header, {}});
        ElementEntry& entry = entries[found->second];
        entry.header = header;
        TriangulateBody(body, entry.record.triangles, counters, materials.has_value() ? &*materials : nullptr,
                        IsGlassType(header.typeID), buffers);
    }
    std::unordered_map<API_Guid, std::size_t>().swap(entryOfGuid);
    std::vector<std::size_t> fileOrder(entries.size());
    for (std::size_t i = 0; i < fileOrder.size(); ++i)
        fileOrder[i] = i;
    std::sort(fileOrder.begin(), fileOrder.end(),
              [&](std::size_t a, std::size_t b) { return ModelGuidLess{}(entries[a].guid, entries[b].guid); });

    API_PlaceInfo place;
    ZeroFill(place);
    if (HostProjectPlaceGet(&place) != NoError)
        ZeroFill(place);  // an unreadable place is written as a zeroed one, whose north becomes 270

    LayerNames layerNames;
    std::size_t reservedBytes = 48;
    for (const std::size_t i : fileOrder) {
        ElementEntry& entry = entries[i];
        ModelElementRecord& record = entry.record;
        const API_Elem_Head& header = entry.header;
        record.layerName = layerNames.Of(header.layer);
        record.ifcClassName = GS::UniString(IfcClassName(header));
        HostElementIdTextGet(&entry.guid, &record.elementId);
        record.zoneName = ZoneName(entry.guid, header);
        if (const auto storey = storeyNames.find(header.floorInd); storey != storeyNames.end())
            record.storeyName = storey->second;
        reservedBytes += ModelElementRecordBound(record, transparency);
    }

    // Each element's lists go as soon as they are in the file, so that the export holds the
    // triangles about once.
    ModelFileBuilder builder;
    builder.Start(transparency, ModelPlaceFromHost(place), entries.size(), reservedBytes);
    for (const std::size_t i : fileOrder) {
        builder.Append(entries[i].guid, entries[i].record);
        entries[i].record.triangles = ElementTriangles{};
    }
    std::vector<ElementEntry>().swap(entries);
    std::vector<std::uint8_t> bytes;
    ModelFileSummary summary;
    const GSErrCode built = builder.Finish(bytes, &summary);
    session.HandBackPreviousModel();
    if (built != NoError)
        return MakeErrorResult(GS::UniString(kWriteMessage), built);
    if (WriteModelFileBytes(path, bytes) != NoError)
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
