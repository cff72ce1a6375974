// Zones of the group "Element Commands": the update of every zone, and what the zone boundary
// command shares with every build (its schemas and the outline of a boundary).

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

// Walks the polygon's edges in order and appends points to whatever the caller's array already
// holds, since nothing clears it. With edges A-B, B-C and C-A the result is A, B, C, A, so a
// closed ring repeats its first point. A polygon with no edges succeeds and adds nothing.
bool GetZoneBoundaryOutline(const ModelerAPI::MeshBody& body, const ModelerAPI::Polygon& polygon, GS::Array<API_Coord3D>& outline)
{
    // Points are asked for in world coordinates, so the outline doesn't depend on the body's own
    // placement.
    auto append = [&body, &outline](Int32 vertexIndex) {
        ModelerAPI::Vertex vertex;
        if (!body.GetVertex(vertexIndex, vertex, ModelerAPI::CoordinateSystem::World))
            return false;
        outline.Push(API_Coord3D{vertex.x, vertex.y, vertex.z});
        return true;
    };
    const Int32 edgeCount = polygon.GetEdgeCount();
    // Declared outside the loop because the branch for index 0 still needs the edge read in the
    // previous pass.
    ModelerAPI::Edge edge;
    bool edgeRead = false;
    // Edge positions within the polygon count from 1, so the last one is edgeCount itself.
    for (Int32 i = 1; i <= edgeCount; ++i) {
        const Int32 edgeIndex = polygon.GetEdgeIndex(i);
        if (edgeIndex == 0)
            // The outline closes with the second vertex of the edge read last; before any edge
            // there is none to close with.
            return edgeRead && append(edge.GetVertexIndex2());
        if (!body.GetEdge(edgeIndex, edge))
            return false;
        edgeRead = true;
        if (!append(edge.GetVertexIndex1()))
            return false;
        // Without a 0 entry, the last pass adds the end point itself; a single edge A-B thus gives
        // A, B.
        if (i == edgeCount && !append(edge.GetVertexIndex2()))
            return false;
    }
    return true;
}

GetZoneBoundariesCommand::GetZoneBoundariesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetZoneBoundariesCommand::GetCommandName() const
{
    return "GetZoneBoundaries";
}

GS::Optional<GS::UniString> GetZoneBoundariesCommand::GetInputSchema() const
{
    // The member name has to stay the one Execute reads.
    return OneMemberSchema("zoneElementId", "ElementId");
}

GS::Optional<GS::UniString> GetZoneBoundariesCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ZoneBoundariesOrError");
}

UpdateZonesCommand::UpdateZonesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String UpdateZonesCommand::GetCommandName() const
{
    return "UpdateZones";
}

GS::Optional<GS::UniString> UpdateZonesCommand::GetInputSchema() const
{
    // No member is required, so an empty object is valid. Unknown members are ruled out, so a new
    // option must be added both here and in Execute.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "keepStampPosition": {
            "type": "boolean",
            "description": "Keep the position of the Zone Stamps. The default is true."
        },
        "undoTopTrim": {
            "type": "boolean",
            "description": "Undo the trimming of the top of the Zones. The default is false."
        },
        "undoBottomTrim": {
            "type": "boolean",
            "description": "Undo the trimming of the bottom of the Zones. The default is false."
        }
    },
    "additionalProperties": false
})");
}

GS::Optional<GS::UniString> UpdateZonesCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState UpdateZonesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // These starting values must agree with the defaults the input schema states, in the order
    // keep stamp, top trim, bottom trim.
    API_ZoneUpdatePars pars{true, false, false};
    // The results are dropped because each member is optional, and an absent one leaves its
    // starting value in place.
    static_cast<void>(parameters.Get("keepStampPosition", pars.keepStampPosition));
    static_cast<void>(parameters.Get("undoTopTrim", pars.undoTopTrim));
    static_cast<void>(parameters.Get("undoBottomTrim", pars.undoBottomTrim));
    // No zone list is passed, hence the two zeros. The lambda holds pars by reference, so pars has
    // to outlive the call.
    const GSErrCode result =
        RunOneResultUndoStep(GS::UniString("UpdateZonesCommand"), [&] { return HostZonesUpdateCall(APIZone_UpdateAll, &pars, 0, 0); });
    return result == NoError ? CreateSuccessfulExecutionResult() : CreateFailedExecutionResult(result, "Failed to update zones.");
}
