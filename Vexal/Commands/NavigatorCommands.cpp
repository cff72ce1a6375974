// The group "Navigator Commands": the navigator's items and views, and the 3D window's cutting
// planes.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <limits>
#include <new>

namespace {

// Replaces the 3D window's cutting planes with those of the request. The whole list is read into
// plain coefficient records before the undo step starts, so a malformed list is answered without
// opening one. Inside the step the host's current settings are fetched, their shapes are exchanged
// for a newly built block, and the result is handed back to the host. The new block belongs to
// this code throughout and is freed once the host call has returned.
struct CutPlane {
    double pa = 0.0;
    double pb = 0.0;
    double pc = 0.0;
    double pd = 0.0;
};

// A coefficient that is missing or no number stays 0.
CutPlane ReadCutPlane(const GS::ObjectState& item)
{
    CutPlane plane;
    item.Get("pa", plane.pa);
    item.Get("pb", plane.pb);
    item.Get("pc", plane.pc);
    item.Get("pd", plane.pd);
    return plane;
}

// The planes, or nothing when "cutPlanes" is missing, no list, or holds an item that is no
// object.
GS::Optional<GS::Array<CutPlane>> ReadCutPlanes(const GS::ObjectState& parameters)
{
    const GS::ObjectStateValue* list = parameters.GetValue("cutPlanes");
    if (list == nullptr || list->GetType() != GS::ObjectStateValue::Type::Array)
        return std::nullopt;
    GS::Array<CutPlane> planes;
    for (const GS::ObjectStateValue& item : list->GetItems()) {
        GS::ObjectState object;
        // One item that is no object rejects the whole list, and the planes read so far are
        // dropped.
        if (!item.Read(object))
            return std::nullopt;
        planes.Push(ReadCutPlane(object));
    }
    // An empty list comes back as a value, not as nothing; ReplaceCutPlanes is what refuses it.
    return planes;
}

// The undo step's body: the planes replace the host's, and cutting is on.
GSErrCode ReplaceCutPlanes(const GS::Array<CutPlane>& planes)
{
    API_3DCutPlanesInfo info;
    ZeroFill(info);
    // Starting from the host's current settings keeps every field that is not overwritten below.
    if (const GSErrCode err = Host3DCutPlanesGet(&info); err != NoError)
        return err;
    // The fetched shapes are freed here because the new block takes their place. The kill works on
    // a local copy of the handle, so the field itself has to be cleared as well.
    GSHandle previous = reinterpret_cast<GSHandle>(info.shapes);
    BMKillHandle(&previous);
    info.shapes = nullptr;

    // The count is a 16-bit field: more planes would come out as another, wrong number.
    if (planes.IsEmpty() || planes.GetSize() > static_cast<USize>(std::numeric_limits<Int16>::max()))
        return APIERR_BADPARS;
    // Cleared memory leaves any field of a shape other than the four coefficients at zero.
    GSHandle shapes = BMAllocateHandle(static_cast<GSSize>(planes.GetSize() * sizeof(API_3DCutShapeType)), ALLOCATE_CLEAR, 0);
    if (shapes == nullptr)
        return APIERR_MEMFULL;
    // Frees the block after the host call, whether that succeeds or fails. info.shapes refers to
    // the same handle and must not be freed separately.
    const ScopeExitAction releaseShapes([&shapes] { BMKillHandle(&shapes); });

    info.isCutPlanes = true;
    // The check above limits the count to 32767, so this narrowing keeps the number unchanged.
    info.nCutPlanes = static_cast<Int16>(planes.GetSize());
    info.shapes = reinterpret_cast<API_3DCutShapeType**>(shapes);
    for (UIndex i = 0; i < planes.GetSize(); ++i) {
        // The handle points to the block's pointer, so it is dereferenced once before indexing.
        API_3DCutShapeType& shape = (*info.shapes)[i];
        shape.pa = planes[i].pa;
        shape.pb = planes[i].pb;
        shape.pc = planes[i].pc;
        // With the schema's equation, the coefficients 0, 0, 1 and -3 describe the horizontal
        // plane z = 3.
        shape.pd = planes[i].pd;
    }
    return Host3DCutPlanesSet(&info);
}

}  // namespace

Set3DCutPlanesCommand::Set3DCutPlanesCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String Set3DCutPlanesCommand::GetCommandName() const
{
    return "Set3DCutPlanes";
}

// "cutPlanes" is not listed as required, so a request without it fits this schema and is refused
// in Execute instead.
GS::Optional<GS::UniString> Set3DCutPlanesCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "cutPlanes": {
            "type": "array",
            "description": "The cutting planes of the 3D window, replacing those it has.",
            "items": {
                "type": "object",
                "description": "Defines a 3D cut plane using the plane equation: pa*x + pb*y + pc*z + pd = 0",
                "properties": {
                    "pa": {
                        "type": "number",
                        "description": "Coefficient of x in the plane equation. The x coordinate of the normal vector of the plane."
                    },
                    "pb": {
                        "type": "number",
                        "description": "Coefficient of y in the plane equation. The y coordinate of the normal vector of the plane."
                    },
                    "pc": {
                        "type": "number",
                        "description": "Coefficient of z in the plane equation. The z coordinate of the normal vector of the plane."
                    },
                    "pd": {
                        "type": "number",
                        "description": "Constant term in the plane equation. The distance of the plane from the origin along the normal vector."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "pa",
                    "pb",
                    "pc",
                    "pd"
                ]
            },
            "minItems": 1
        }
    },
    "additionalProperties": false
})");
}

GS::Optional<GS::UniString> Set3DCutPlanesCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "$ref": "#/ExecutionResult"
})");
}

GS::ObjectState Set3DCutPlanesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Optional<GS::Array<CutPlane>> planes;
    // Running out of memory while the list is copied becomes an ordinary failed result instead of
    // an exception leaving the command.
    try {
        planes = ReadCutPlanes(parameters);
    } catch (const std::bad_alloc&) {
        return CreateFailedExecutionResult(APIERR_MEMFULL, GS::UniString("Failed to set 3D cut planes."));
    }
    // This must precede the undo step, whose body dereferences the optional without checking it.
    if (!planes.has_value())
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("Invalid parameter: cutPlanes."));
    const GS::UniString title("Set3DCutPlanesCommand");
    // The body refers to planes without copying them, and is itself passed by address, so both
    // must stay alive until the run call returns.
    const API_UndoableCommandBody body = [&planes]() { return ReplaceCutPlanes(*planes); };
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to set 3D cut planes."));
    return CreateSuccessfulExecutionResult();
}
