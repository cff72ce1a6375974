// "CreateOpenings" from Archicad 29 on: each opening through the host's object-style opening
// interface, its outline's origin at the base point.

#include "Vexal/Commands/ElementCommands.hpp"

#if OMBRAVO_HOST_VERSION >= 29

#include "ACAPI/OpeningDefault.hpp"
#include "HostOperations.hpp"
#include "Vexal/ElementNotifications/ElementNotificationService.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

namespace {

GS::ObjectState InterfaceError(const ACAPI::Error& error)
{
    return CreateErrorResponse(error.kind, error.text);
}

GS::ObjectState CreateOpening(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    API_Guid ownerGuid = APINULLGuid;
    API_Coord3D base{};
    double width = 0.0;
    double height = 0.0;
    if (GS::Optional<GS::ObjectState> failure = ReadOpeningItem(item, ownerGuid, base, width, height))
        return std::move(*failure);

    API_Guid addOnGuid = APINULLGuid;
    static_cast<void>(HostAddOnGuidGet(&addOnGuid));
    const ACAPI::Result<ACAPI::Element::OpeningDefault> defaults = ACAPI::Element::OpeningDefault::Create(addOnGuid);
    if (defaults.IsErr())
        return InterfaceError(defaults.UnwrapErr());
    const Geometry::CustomPolygon2D outline({{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}});
    const ACAPI::UniqueID owner(ownerGuid, addOnGuid);
    // The outline already rises by the opening's height from its origin, so the origin goes at
    // the base point itself.
    const ACAPI::Result<ACAPI::UniqueID> placed = defaults.Unwrap().PlacePolygonal(owner, base, outline);
    if (placed.IsErr())
        return InterfaceError(placed.UnwrapErr());
    const API_Guid guid = placed.Unwrap().GetGuid();
    API_Elem_Head head;
    if (GetElementHeaderByGuid(guid, head))
        NotificationNewElement(head);
    return CreateIdObjectState("elementId", guid);
}

}  // namespace

GS::ObjectState CreateOpeningsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ExecuteBatchCommand(parameters, "openingsData", BatchKind::Create, "Create Openings", BatchStories::None, CreateOpening);
}

#endif
