/*
 * Moves 3D Document settings between the host and JSON-like objects. A holder owns one settings
 * record and the memory handle in it. The two readers overwrite just the fields a request gives,
 * so a caller that reads the settings first, applies the readers and then writes keeps everything
 * else as it was. The answer is built from a fresh read through a holder of its own, which frees
 * the handle on every way out.
 */
#include "Src/Documents/DocumentSettings.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"

namespace Ombravo {

namespace {

struct UncutFillType {
    Int32 type;
    const char* name;
};

constexpr UncutFillType kUncutFillTypes[] = {
    {API3DDoc_UncutPenColor, "penColor"},
    {API3DDoc_UncutMaterialShaded, "materialShaded"},
    {API3DDoc_UncutMaterialNotShaded, "materialNotShaded"},
};

}  // namespace

DocumentSettingsHolder::DocumentSettingsHolder()
{
    // The destructor looks at cutPlanes even when no read ever happened, so the record has to
    // start with a null pointer there.
    ZeroFill(settings_);
}

DocumentSettingsHolder::~DocumentSettingsHolder()
{
    Release();
}

GSErrCode DocumentSettingsHolder::Read(const API_Guid& database)
{
    // The order matters: the fill wipes the only pointer to the previous handle, which would then
    // leak.
    Release();
    ZeroFill(settings_);
    return Host3DDocumentSettingsGet(&database, &settings_);
}

GSErrCode DocumentSettingsHolder::Write(const API_Guid& database) const
{
    return Host3DDocumentSettingsSet(&database, &settings_);
}

void DocumentSettingsHolder::Release()
{
    if (settings_.cutPlanes != nullptr) {
        GSHandle handle = reinterpret_cast<GSHandle>(settings_.cutPlanes);
        BMKillHandle(&handle);
        // The kill works on a local copy of the handle, so the field is cleared by hand. That
        // makes a second Release, such as the destructor's, do nothing.
        settings_.cutPlanes = nullptr;
    }
}

void ReadShadowFill(const GS::ObjectState& shadowFill, API_3DDocumentFills& fills)
{
    ReadAttributeIndexField(shadowFill, "fillIndex", fills.shadowFillIndex);
    ReadShortField(shadowFill, "fillPen", fills.shadowFillPen);
    ReadShortField(shadowFill, "backgroundPen", fills.shadowBackgroundPen);
    ReadShortField(shadowFill, "contourPen", fills.shadowContourPen);
}

bool ReadUncutSurfaces(const GS::ObjectState& request, API_3DDocumentFills& fills)
{
    bool given = false;
    bool fill = false;
    if (request.Get("fillUncutSurfaces", fill)) {
        fills.fillUncutSurfaces = fill;
        given = true;
    }
    GS::ObjectState uncut;
    if (request.Get("uncutSurfaces", uncut)) {
        given = true;
        if (uncut.Get("fill", fill))
            fills.fillUncutSurfaces = fill;
        GS::UniString typeName;
        if (uncut.Get("fillType", typeName)) {
            // A name that matches no entry leaves the fill type as it was and reports nothing; the
            // request still counts as given.
            for (const UncutFillType& entry : kUncutFillTypes)
                if (typeName == GS::UniString(entry.name))
                    fills.uncutSurfaceFillType = entry.type;
        }
        ReadShortField(uncut, "pen", fills.uncutSurfacePen);
    }
    return given;
}

const char* UncutFillTypeName(Int32 fillType)
{
    for (const UncutFillType& entry : kUncutFillTypes)
        if (entry.type == fillType)
            return entry.name;
    return "other";
}

void DocumentSettingsToJson(GS::ObjectState& answer, const API_Guid& database)
{
    answer.Add("success", true);
    DocumentSettingsHolder holder;
    if (holder.Read(database) != NoError)
        return;
    const API_3DDocumentSettings& settings = holder.Settings();
    const API_3DDocumentFills& fills = settings.fills;
    answer.Add("effects3D", Int32(settings.vectorialEffects));
    answer.Add("shadowFill", GS::ObjectState("fillIndex", Int32(fills.shadowFillIndex), "fillPen", Int32(fills.shadowFillPen),
                                             "backgroundPen", Int32(fills.shadowBackgroundPen), "contourPen",
                                             Int32(fills.shadowContourPen)));
    answer.Add("fillUncutSurfaces", fills.fillUncutSurfaces);
    // The fill switch is answered a second time inside this object, matching the two places where
    // a request may give it.
    answer.Add("uncutSurfaces", GS::ObjectState("fill", fills.fillUncutSurfaces, "fillType", UncutFillTypeName(fills.uncutSurfaceFillType),
                                                "pen", Int32(fills.uncutSurfacePen)));
    answer.Add("isPerspective", settings.projection.isPersp);
}

}  // namespace Ombravo
