// Host operations of zones: the update of every zone and the zone boundary query.

#include "Host.hpp"
#include "model/ZoneBoundaries.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <string>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

const char* YesNo(bool flag)
{
    return flag ? "true" : "false";
}

}  // namespace

// Inside an undo step only; the debug log says which update ran.
GSErrCode HostZonesUpdateCall(API_Token, GSType operation, const API_ZoneUpdatePars* pars, Int32 /*reserved1*/, Int32 /*reserved2*/)
{
    if (operation != APIZone_UpdateAll || pars == nullptr)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::UpdateZones(host.project, *pars);
    host.logs.Debug(std::string("Zones updated: keepStampPosition ") + YesNo(pars->keepStampPosition) + ", undoTopTrim " +
                    YesNo(pars->undoTopTrim) + ", undoBottomTrim " + YesNo(pars->undoBottomTrim));
    return NoError;
}

// The boundaries are worked out from the project whenever they are asked for, so the update
// has only to honour the user's wish to stop.
GSErrCode HostZoneBoundaryQueryUpdate(API_Token, const API_Guid* addOnGuid, GS::ProcessControl* processControl)
{
    if (addOnGuid == nullptr || processControl == nullptr)
        return APIERR_BADPARS;
    return processControl->IsCanceled() ? APIERR_REFUSEDCMD : NoError;
}

GSErrCode HostZoneBoundariesGet(API_Token, const API_Guid* addOnGuid, const API_Guid* zone, GS::Array<API_ZoneBoundaryRecord>* boundaries)
{
    if (addOnGuid == nullptr || zone == nullptr || boundaries == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::Element* element = project.elements.Find(*zone);
    if (element == nullptr || element->record.header.typeID != API_ZoneID)
        return APIERR_NOTFOUND;
    *boundaries = GS::Array<API_ZoneBoundaryRecord>(HostModel::ZoneBoundariesOf(project, *element));
    return NoError;
}

}  // namespace HostImplementation
