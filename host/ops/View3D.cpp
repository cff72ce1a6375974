// Host operations of the 3D window's projection and sun, and of 3D Documents.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cstring>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Gregorian rule: 2024 is a leap year, 1900 is not because it divides by 100, and 2000 is because
// it divides by 400.
bool IsLeapYear(UInt32 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A sun the host works out from its date needs a date and a time of day that exist.
bool SunIsValid(const API_SunInfo& sun)
{
    // Any other way of setting the sun passes here, whatever its date and time fields hold.
    if (sun.computeFromDate != APISun_FromDate)
        return true;
    static constexpr UInt16 kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be in 1 to 12 before the next line uses month - 1 as an index into the
    // twelve entries of kDays.
    if (sun.month < 1 || sun.month > 12 || sun.day < 1)
        return false;
    // February 2024 gives 28 + 1 = 29 days, February 1900 stays at 28.
    const UInt16 days = static_cast<UInt16>(kDays[sun.month - 1] + (sun.month == 2 && IsLeapYear(sun.year) ? 1 : 0));
    // Hour 24 and second 60 are refused, so midnight has to be given as hour 0 of the following
    // day.
    return sun.day <= days && sun.hour <= 23 && sun.minute <= 59 && sun.second <= 59;
}

// isPersp decides which of the two suns is checked, and the other one is not read. The rest of the
// projection is accepted as it comes.
bool ProjectionIsValid(const API_3DProjectionInfo& projection)
{
    return SunIsValid(projection.isPersp ? projection.u.persp.sun : projection.u.axono.sun);
}

// The range counts both ends: 2 to 2 is one story and valid, 3 to 2 is refused. With allStories
// set, the two numbers are not compared.
bool FilterIsValid(const API_3DFilter& filter)
{
    return filter.allStories || filter.firstStory <= filter.lastStory;
}

// A null guid and an unknown one both give null, so callers that go straight to this lookup answer
// NOTFOUND for either. The pointer leads into the project itself, and the setters write through
// it.
HostModel::Document3D* DocumentOf(const API_Guid* database)
{
    return database == nullptr ? nullptr : TheHost().project.documents3D.Find(*database);
}

}  // namespace

GSErrCode Host3DProjectionGet(API_Token, API_3DProjectionInfo* projection)
{
    if (projection == nullptr)
        return APIERR_BADPARS;
    *projection = TheHost().project.view3D.projection;
    return NoError;
}

GSErrCode Host3DProjectionSet(API_Token, const API_3DProjectionInfo* projection, const API_Guid* database)
{
    // The check comes before the target is chosen, so a bad sun is refused for the window and for
    // documents alike.
    if (projection == nullptr || !ProjectionIsValid(*projection))
        return APIERR_BADPARS;
    // No database means the 3D window; otherwise the guid has to name a 3D Document.
    if (database == nullptr) {
        TheHost().project.view3D.projection = *projection;
        return NoError;
    }
    HostModel::Document3D* document = DocumentOf(database);
    if (document == nullptr)
        return APIERR_NOTFOUND;
    document->projection = *projection;
    return NoError;
}

GSErrCode Host3DDocumentDefaultsGet(API_Token, API_3DDocumentDefaults* defaults)
{
    if (defaults == nullptr)
        return APIERR_BADPARS;
    *defaults = TheHost().project.documents3D.defaults;
    return NoError;
}

GSErrCode Host3DDocumentDefaultsSet(API_Token, const API_3DDocumentDefaults* defaults)
{
    if (defaults == nullptr || !HostModel::FillsAreValid(defaults->fills))
        return APIERR_BADPARS;
    TheHost().project.documents3D.defaults = *defaults;
    return NoError;
}

// The cutting planes go out in a handle of their own, even when there are none.
GSErrCode Host3DDocumentSettingsGet(API_Token, const API_Guid* database, API_3DDocumentSettings* settings)
{
    if (settings == nullptr)
        return APIERR_BADPARS;
    const HostModel::Document3D* document = DocumentOf(database);
    if (document == nullptr)
        return APIERR_NOTFOUND;
    // The handle is allocated before the caller's record is touched, so running out of memory
    // leaves that record as it was.
    GSHandle planes = BMAllocateHandle(static_cast<GSSize>(document->cutPlanes.size() * sizeof(API_3DCutPlane)), ALLOCATE_CLEAR, 0);
    if (planes == nullptr)
        return APIERR_MEMFULL;
    // An empty vector may give a null data pointer, which memcpy must not be handed even for zero
    // bytes.
    if (!document->cutPlanes.empty())
        std::memcpy(*planes, document->cutPlanes.data(), document->cutPlanes.size() * sizeof(API_3DCutPlane));
    ZeroFill(*settings);
    settings->projection = document->projection;
    settings->fills = document->fills;
    settings->vectorialEffects = document->effects;
    HostModel::FillFilter(document->hiddenIn3D, document->storyRange, settings->filter);
    // The handle now belongs to the caller, who has to free it. It holds a copy, so changing it
    // does not change the document.
    settings->cutPlanes = reinterpret_cast<API_3DCutPlane**>(planes);
    return NoError;
}

GSErrCode Host3DDocumentSettingsSet(API_Token, const API_Guid* database, const API_3DDocumentSettings* settings)
{
    if (settings == nullptr || !ProjectionIsValid(settings->projection) || !HostModel::FillsAreValid(settings->fills) ||
        !FilterIsValid(settings->filter))
        return APIERR_BADPARS;
    HostModel::Document3D* document = DocumentOf(database);
    if (document == nullptr)
        return APIERR_NOTFOUND;
    // Starting from the document's present planes makes a null handle mean "keep them", while a
    // handle of size zero replaces them with none.
    std::vector<API_3DCutPlane> planes = document->cutPlanes;
    if (settings->cutPlanes != nullptr) {
        // The handle's size is the sole source of the plane count, so it has to be a whole
        // multiple of one plane's size: three times that size gives three planes.
        const GSSize bytes = BMGetHandleSize(reinterpret_cast<GSConstHandle>(settings->cutPlanes));
        if (bytes < 0 || bytes % static_cast<GSSize>(sizeof(API_3DCutPlane)) != 0)
            return APIERR_BADPARS;
        planes.assign(*settings->cutPlanes, *settings->cutPlanes + bytes / static_cast<GSSize>(sizeof(API_3DCutPlane)));
    }
    // No refusal follows from here on, so a call that answers an error has changed nothing in the
    // document.
    document->projection = settings->projection;
    document->fills = settings->fills;
    document->effects = settings->vectorialEffects;
    HostModel::TakeFilter(settings->filter, document->hiddenIn3D, document->storyRange);
    document->cutPlanes = std::move(planes);
    return NoError;
}

}  // namespace HostImplementation
