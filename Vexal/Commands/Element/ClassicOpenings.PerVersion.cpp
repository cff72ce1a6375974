// "CreateOpenings" in the Archicad 27 and 28 builds: those hosts offer add-ons no object-style
// opening defaults, so each opening is an element record of the opening tool's defaults, its
// owner, placement frame and size filled in, made through the classic element interface.

#include "Vexal/Commands/ElementCommands.hpp"

#if OMBRAVO_HOST_VERSION <= 28

#include "HostOperations.hpp"
#include "Vexal/ElementNotifications/ElementNotificationService.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/StoryHelpers.hpp"

namespace {

GS::ObjectState CreateOpening(const GS::ObjectState& item, const StoryMap& stories)
{
    API_Guid owner = APINULLGuid;
    API_Coord3D base{};
    double width = 0.0;
    double height = 0.0;
    if (GS::Optional<GS::ObjectState> failure = ReadOpeningItem(item, owner, base, width, height))
        return std::move(*failure);

    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_OpeningID;
    if (const GSErrCode err = HostElementDefaultsGet(&element, nullptr); err != NoError)
        return CreateErrorResponse(err, "Failed to prepare opening defaults.");
    API_OpeningType& opening = element.opening;
    opening.owner = owner;
    // The same frame whatever the owner's direction: the profile across the model's y axis.
    opening.origin = base;
    opening.axisX = API_Coord3D{-1.0, 0.0, 0.0};
    opening.axisY = API_Coord3D{0.0, 0.0, 1.0};
    opening.axisZ = API_Coord3D{0.0, 1.0, 0.0};
    opening.width = width;
    opening.height = height;
    // Placement modes that keep an altitude place the anchor above the defaults' story.
    if (opening.verticalPlacementMode == 1 || opening.verticalPlacementMode == 2)
        opening.anchorAltitude =
            base.z - GetElevationFromStory(opening.head.floorInd, 0.0, stories) + OpeningAnchorHeight(opening.anchor, opening.height);
    if (const GSErrCode err = HostElementCreate(&element, nullptr); err != NoError)
        return CreateErrorResponse(err, "Failed to create opening.");
    NotificationNewElement(element.header);
    return CreateIdObjectState("elementId", element.header.guid);
}

}  // namespace

GS::ObjectState CreateOpeningsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ExecuteBatchCommand(parameters, "openingsData", BatchKind::Create, "Create Openings", BatchStories::Bound, CreateOpening);
}

#endif
