// Host operations of the 3D window's cutting planes.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cstring>

namespace HostImplementation {

using DevHost::TheHost;

GSErrCode Host3DCutPlanesGet(API_Token, API_3DCutPlanesInfo* cutPlanes)
{
    if (cutPlanes == nullptr)
        return APIERR_BADPARS;
    const HostModel::CutPlanes3D& kept = TheHost().project.view3D.cutPlanes;
    // Cleared first so that shapes is null when the early return for no planes is taken.
    ZeroFill(*cutPlanes);
    cutPlanes->isCutPlanes = kept.on;
    cutPlanes->nCutPlanes = static_cast<Int16>(kept.planes.size());
    if (kept.planes.empty())
        return NoError;
    const GSSize bytes = static_cast<GSSize>(kept.planes.size() * sizeof(API_3DCutShapeType));
    GSHandle shapes = BMAllocateHandle(bytes, ALLOCATE_CLEAR, 0);
    if (shapes == nullptr) {
        // The count was already filled in; clearing again keeps the caller from seeing planes
        // counted without a handle to them.
        ZeroFill(*cutPlanes);
        return APIERR_MEMFULL;
    }
    std::memcpy(*shapes, kept.planes.data(), static_cast<std::size_t>(bytes));
    // The handle holds a copy and the host keeps no pointer to it, so releasing it falls to the
    // caller.
    cutPlanes->shapes = reinterpret_cast<API_3DCutShapeType**>(shapes);
    return NoError;
}

// The planes replace the window's; the handle must hold at least the count's records.
GSErrCode Host3DCutPlanesSet(API_Token, const API_3DCutPlanesInfo* cutPlanes)
{
    if (cutPlanes == nullptr || cutPlanes->nCutPlanes < 0)
        return APIERR_BADPARS;
    const std::size_t count = static_cast<std::size_t>(cutPlanes->nCutPlanes);
    // Built aside and moved in at the end, so a refused call leaves the window's planes as they
    // were.
    HostModel::CutPlanes3D replacement;
    replacement.on = cutPlanes->isCutPlanes;
    // A count of 0 needs no handle: it empties the planes and still takes the on state.
    if (count > 0) {
        if (cutPlanes->shapes == nullptr)
            return APIERR_BADPARS;
        const GSSize bytes = BMGetHandleSize(reinterpret_cast<GSConstHandle>(cutPlanes->shapes));
        // The negative size is ruled out before the cast, which would make it huge. For a count of
        // 3, a handle of two records is refused, while one of five passes and its first three are
        // copied.
        if (bytes < 0 || static_cast<std::size_t>(bytes) < count * sizeof(API_3DCutShapeType))
            return APIERR_BADPARS;
        replacement.planes.assign(*cutPlanes->shapes, *cutPlanes->shapes + count);
    }
    TheHost().project.view3D.cutPlanes = std::move(replacement);
    return NoError;
}

}  // namespace HostImplementation
