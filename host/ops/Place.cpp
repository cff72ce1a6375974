// Host operations of the project's place.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

GSErrCode HostProjectPlaceGet(API_Token, API_PlaceInfo* place)
{
    if (place == nullptr)
        return APIERR_BADPARS;
    *place = DevHost::TheHost().project.place;
    return NoError;
}

}  // namespace HostImplementation
