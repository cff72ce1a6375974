// Host operations of how views show the model: the stored settings of View Map views, the model
// view option sets, and the zoom of the current database's window.

#include "Host.hpp"
#include "model/ElementBodies.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// What a window shows when it has no zoom of its own and its database has no elements.
constexpr API_Box kEmptyDrawingBox{0.0, 0.0, 10.0, 10.0};

// The View Map view the record names; null for an unknown item (code NOTFOUND) or one that is
// no view (a container or an item of another map: BADPARS).
const HostModel::NavigatorItem* ViewItem(const API_NavigatorItem* item, GSErrCode& err)
{
    err = APIERR_BADPARS;
    if (item == nullptr)
        return nullptr;
    const HostModel::NavigatorItem* found = TheHost().project.navigator.Find(item->guid);
    if (found == nullptr) {
        err = APIERR_NOTFOUND;
        return nullptr;
    }
    if (found->map != API_PublicViewMap || HostModel::IsNavigatorContainer(found->type))
        return nullptr;
    err = NoError;
    return found;
}

bool IsUsableBox(const API_Box& box)
{
    return std::isfinite(box.xMin) && std::isfinite(box.yMin) && std::isfinite(box.xMax) && std::isfinite(box.yMax) &&
           box.xMin < box.xMax && box.yMin < box.yMax;
}

void Include(std::optional<API_Box>& box, const API_Box3D& part)
{
    if (!box) {
        box = API_Box{part.xMin, part.yMin, part.xMax, part.yMax};
        return;
    }
    box->xMin = std::min(box->xMin, part.xMin);
    box->yMin = std::min(box->yMin, part.yMin);
    box->xMax = std::max(box->xMax, part.xMax);
    box->yMax = std::max(box->yMax, part.yMax);
}

// The box round the plan boxes of the current database's own elements; none without any.
std::optional<API_Box> CurrentExtent()
{
    const HostModel::Project& project = TheHost().project;
    const API_Guid database = project.CurrentElementDatabase();
    std::optional<API_Box> extent;
    for (const HostModel::Element& element : project.elements.All())
        if (element.database == database)
            if (const std::optional<API_Box3D> box = HostModel::ModelBoxOfElement(project, element))
                Include(extent, *box);
    return extent;
}

HostModel::WindowZoom CurrentZoom()
{
    const HostModel::ViewOptions& options = TheHost().project.viewOptions;
    if (const auto found = options.windowZooms.find(TheHost().project.currentDatabase); found != options.windowZooms.end())
        return found->second;
    HostModel::WindowZoom zoom;
    zoom.box = CurrentExtent().value_or(kEmptyDrawingBox);
    zoom.matrix = HostModel::IdentityTranmat();
    return zoom;
}

bool HasWindow()
{
    return TheHost().project.FindDatabase(TheHost().project.currentDatabase) != nullptr;
}

}  // namespace

GSErrCode HostNavigatorViewSettingsGet(API_Token, const API_NavigatorItem* item, API_NavigatorView* view)
{
    GSErrCode err = NoError;
    if (view == nullptr || ViewItem(item, err) == nullptr)
        return view == nullptr ? APIERR_BADPARS : err;
    const HostModel::ModelView* saved = TheHost().project.viewOptions.FindView(item->guid);
    *view = saved != nullptr ? saved->settings : HostModel::DefaultViewSettings();
    return NoError;
}

// A view without a saved view entry gets one, named after its item.
GSErrCode HostNavigatorViewSettingsSet(API_Token, const API_NavigatorItem* item, const API_NavigatorView* view)
{
    GSErrCode err = NoError;
    const HostModel::NavigatorItem* found = view != nullptr ? ViewItem(item, err) : nullptr;
    if (found == nullptr)
        return view == nullptr ? APIERR_BADPARS : err;
    HostModel::ViewOptions& options = TheHost().project.viewOptions;
    if (view->renovationFilterGuid != APINULLGuid && options.FindRenovationFilter(view->renovationFilterGuid) == nullptr)
        return APIERR_BADPARS;
    HostModel::ModelView* saved = options.FindView(found->guid);
    if (saved == nullptr) {
        HostModel::ModelView added;
        added.navigatorItem = found->guid;
        added.name = found->name;
        saved = &options.modelViews.emplace_back(std::move(added));
    }
    saved->settings = *view;
    return NoError;
}

GSErrCode HostModelViewOptionsCountGet(API_Token, Int32* count)
{
    if (count == nullptr)
        return APIERR_BADPARS;
    *count = static_cast<Int32>(TheHost().project.viewOptions.modelViewOptionSets.size());
    return NoError;
}

GSErrCode HostModelViewOptionsGet(API_Token, API_ModelViewOptionsType* options, GS::UniString* name)
{
    if (options == nullptr || name == nullptr)
        return APIERR_BADPARS;
    const std::vector<std::string>& sets = TheHost().project.viewOptions.modelViewOptionSets;
    if (options->index < 1 || static_cast<std::size_t>(options->index) > sets.size())
        return APIERR_BADPARS;
    *name = GS::UniString(sets[static_cast<std::size_t>(options->index - 1)].c_str(), CC_UTF8);
    return NoError;
}

GSErrCode HostWindowZoomGet(API_Token, API_Box* box, API_Tranmat* matrix)
{
    if (box == nullptr && matrix == nullptr)
        return APIERR_BADPARS;
    if (!HasWindow())
        return APIERR_NOPLAN;
    const HostModel::WindowZoom zoom = CurrentZoom();
    if (box != nullptr)
        *box = zoom.box;
    if (matrix != nullptr)
        *matrix = zoom.matrix;
    return NoError;
}

// No box fits the window to its database's elements; no matrix keeps the window's own.
GSErrCode HostWindowZoomSet(API_Token, const API_Box* box, const API_Tranmat* matrix, Int32 /*flags*/)
{
    if (!HasWindow())
        return APIERR_NOPLAN;
    if (box != nullptr && !IsUsableBox(*box))
        return APIERR_BADPARS;
    if (matrix != nullptr && !std::all_of(std::begin(matrix->tmx), std::end(matrix->tmx), [](double cell) { return std::isfinite(cell); }))
        return APIERR_BADPARS;
    HostModel::WindowZoom zoom = CurrentZoom();
    zoom.box = box != nullptr ? *box : CurrentExtent().value_or(kEmptyDrawingBox);
    if (matrix != nullptr)
        zoom.matrix = *matrix;
    TheHost().project.viewOptions.windowZooms[TheHost().project.currentDatabase] = zoom;
    return NoError;
}

// Every element must be reachable from the current database; the window shows the box round
// those that have a body.
GSErrCode HostWindowZoomToElements(API_Token, const GS::Array<API_Guid>* elements)
{
    if (elements == nullptr || elements->IsEmpty())
        return APIERR_BADPARS;
    if (!HasWindow())
        return APIERR_NOPLAN;
    HostModel::Project& project = TheHost().project;
    std::optional<API_Box> shown;
    for (const API_Guid& guid : *elements) {
        const HostModel::Element* element = guid != APINULLGuid ? project.FindElementInCurrentDatabase(guid) : nullptr;
        if (element == nullptr)
            return APIERR_BADPARS;
        if (const std::optional<API_Box3D> box = HostModel::ModelBoxOfElement(project, *element))
            Include(shown, *box);
    }
    if (!shown)
        return APIERR_GENERAL;
    HostModel::WindowZoom zoom = CurrentZoom();
    zoom.box = *shown;
    project.viewOptions.windowZooms[project.currentDatabase] = zoom;
    return NoError;
}

GSErrCode HostDatabaseExtentGet(API_Token, API_Box* extent)
{
    if (extent == nullptr)
        return APIERR_BADPARS;
    if (!HasWindow())
        return APIERR_NOPLAN;
    *extent = CurrentExtent().value_or(API_Box{0.0, 0.0, 0.0, 0.0});
    return NoError;
}

}  // namespace HostImplementation
