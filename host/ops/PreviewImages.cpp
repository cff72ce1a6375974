// Host operations that draw pictures for add-ons: element and favourite previews and room images.

#include "Host.hpp"
#include "model/PreviewImages.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// A picture of no area, or with a side above the host's limit, is refused before any pixel is
// allocated.
bool DrawableSize(const NewDisplay::NativeImage& image)
{
    return image.GetWidth() > 0 && image.GetHeight() > 0 && image.GetWidth() <= HostModel::kMaxPictureSide &&
           image.GetHeight() <= HostModel::kMaxPictureSide;
}

}  // namespace

GSErrCode HostElementPreviewImageGet(API_Token, const API_Guid* element, API_ElemPreviewPars* pars)
{
    if (element == nullptr || pars == nullptr || pars->image == nullptr)
        return APIERR_BADPARS;
    // The drawing the picture is rendered from goes to the caller whatever comes of it.
    pars->drawing = BMAllocateHandle(sizeof(API_PreviewViewKind), ALLOCATE_CLEAR, 0);
    if (pars->drawing == nullptr)
        return APIERR_MEMFULL;
    *reinterpret_cast<API_PreviewViewKind*>(*pars->drawing) = pars->viewKind;
    if (pars->viewKind != APIPreview_2D && pars->viewKind != APIPreview_3D && pars->viewKind != APIPreview_Section)
        return APIERR_BADPARS;
    if (!DrawableSize(*pars->image))
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::Element* found = project.elements.Find(*element);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    return HostModel::DrawElementPreview(project, *found, pars->viewKind, *pars->image) ? NoError : APIERR_GENERAL;
}

GSErrCode HostZoneImageGet(API_Token, API_RoomImagePars* pars)
{
    if (pars == nullptr || pars->image == nullptr || !DrawableSize(*pars->image))
        return APIERR_BADPARS;
    const HostModel::Element* zone = TheHost().project.elements.Find(pars->zoneGuid);
    if (zone == nullptr || zone->record.header.typeID != API_ZoneID)
        return APIERR_NOTFOUND;
    return HostModel::DrawRoomImage(*zone, *pars, *pars->image) ? NoError : APIERR_GENERAL;
}

// The favourite's element drawn as an element's preview is.
GSErrCode HostFavoritePreviewImageGet(API_Token, const GS::UniString* name, API_PreviewViewKind kind, NewDisplay::NativeImage* image)
{
    if (name == nullptr || image == nullptr)
        return APIERR_BADPARS;
    if (kind != APIPreview_2D && kind != APIPreview_3D && kind != APIPreview_Section)
        return APIERR_BADPARS;
    if (!DrawableSize(*image))
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::Favorite* favorite = project.favorites.Find(name->ToUtf8());
    if (favorite == nullptr)
        return APIERR_NOTFOUND;
    return HostModel::DrawElementPreview(project, favorite->element, kind, *image) ? NoError : APIERR_GENERAL;
}

}  // namespace HostImplementation
