// "GetZoneBoundaries": through the host's zone boundary query from Archicad 28 on. Archicad 27
// offers no such query, so that build refuses the command once it has seen a zone named.

#include "Vexal/Commands/ElementCommands.hpp"

#include "ACAPI/ZoneBoundaryQuery.hpp"
#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

namespace {

constexpr bool kHostOffersZoneBoundaryQuery = OMBRAVO_HOST_VERSION >= 28;

// One boundary item, or nothing when its outline cannot be read from its body.
GS::Optional<GS::ObjectState> BoundaryObjectState(const ACAPI::ZoneBoundary& boundary)
{
    GS::Array<API_Coord3D> outline;
    if (!GetZoneBoundaryOutline(boundary.GetBody(), boundary.GetPolygon(), outline))
        return std::nullopt;
    GS::ObjectState item = CreateIdObjectState("connectedElementId", boundary.GetElemId());
    item.Add("isExternal", boundary.IsExternal());
    GS::ObjectState neighbour;
    static_cast<void>(CreateIdObjectState("neighbouringZoneElementId", boundary.GetNeighbouringZoneId()).Get("neighbouringZoneElementId", neighbour));
    item.Add("neighbouringZoneElementId", neighbour);
    item.Add("area", boundary.GetArea());
    item.Add("polygonOutline", outline.Transform(Create3DCoordinateObjectState));
    return item;
}

GS::ObjectState ReadZoneBoundaries(const GS::ObjectState& zoneElementId, GS::ProcessControl& processControl)
{
    API_Guid addOnGuid = APINULLGuid;
    static_cast<void>(HostAddOnGuidGet(&addOnGuid));
    const ACAPI::ZoneBoundaryQuery query(addOnGuid);
    const ACAPI::Result<void> updated = ACAPI::CallNotUndoableModifier(
        query, [&processControl](ACAPI::ZoneBoundaryQuery::Modifier& modifier) { return modifier.Update(processControl); });
    if (updated.IsErr())
        return CreateErrorResponse(updated.UnwrapErr().kind, "Failed to execute zone boundary query");

    const ACAPI::Result<GS::Array<ACAPI::ZoneBoundary>> boundaries = query.GetZoneBoundaries(GetGuidFromObjectState(zoneElementId));
    if (boundaries.IsErr())
        return CreateErrorResponse(boundaries.UnwrapErr().kind, "Failed to get zone boundary");
    GS::Array<GS::ObjectState> items;
    for (const ACAPI::ZoneBoundary& boundary : boundaries.Unwrap()) {
        GS::Optional<GS::ObjectState> item = BoundaryObjectState(boundary);
        // A polygon whose edges cannot be followed is never read past its body's lists.
        if (!item.has_value())
            return CreateErrorResponse(APIERR_GENERAL, "Failed to get zone boundary");
        items.Push(std::move(*item));
    }
    return GS::ObjectState("zoneBoundaries", items);
}

}  // namespace

GS::ObjectState GetZoneBoundariesCommand::Execute(const GS::ObjectState& parameters, [[maybe_unused]] GS::ProcessControl& processControl) const
{
    const GS::UniString missing("zoneElementId is missing");
    if constexpr (kHostOffersZoneBoundaryQuery) {
        GS::ObjectState zoneElementId;
        if (!parameters.Get("zoneElementId", zoneElementId))
            return CreateErrorResponse(APIERR_BADPARS, missing);
        return ReadZoneBoundaries(zoneElementId, processControl);
    } else {
        // Only the member's presence is looked at: whatever it holds, the host cannot answer it.
        if (!parameters.Contains("zoneElementId"))
            return CreateErrorResponse(APIERR_BADPARS, missing);
        return CreateErrorResponse(APIERR_NOTOFFERED, "This command is only supported in ArchiCAD 28 or later.");
    }
}
