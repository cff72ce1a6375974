// Host operations of the 3D window's model and its filter.

#include "Host.hpp"
#include "model/ElementBodies.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/Model3DReads.hpp"

#include <algorithm>

namespace HostImplementation {

using DevHost::TheHost;

GSErrCode Host3DFilterGet(API_Token, API_3DFilter* filter)
{
    if (filter == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    HostModel::FillFilter(project.hiddenIn3D, project.view3D.storyRange, *filter);
    return NoError;
}

// A story range that shows no story at all is refused.
GSErrCode Host3DFilterSet(API_Token, const API_3DFilter* filter, UInt8 /*flags*/)
{
    if (filter == nullptr || (!filter->allStories && filter->firstStory > filter->lastStory))
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    HostModel::TakeFilter(*filter, project.hiddenIn3D, project.view3D.storyRange);
    return NoError;
}

GSErrCode Host3DWindowModelGet(API_Token, API_3DModel* model)
{
    if (model == nullptr)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    *model = nullptr;
    if (host.windowModel == nullptr)
        return NoError;  // the 3D window has no model until it has been shown
    // Handles of models the host no longer uses go stale here, so that exports do not pile up
    // old models.
    std::vector<std::shared_ptr<const HostModel::Model3D>> kept;
    for (const auto& handedOut : host.modelsHandedOut)
        if (handedOut == host.readModel && handedOut != host.windowModel)
            kept.push_back(handedOut);
    kept.push_back(host.windowModel);
    host.modelsHandedOut = std::move(kept);
    *model = reinterpret_cast<API_3DModel>(host.windowModel.get());
    return NoError;
}

GSErrCode Host3DModelSwitch(API_Token, API_3DModel model, API_3DModel* previous)
{
    DevHost::Host& host = TheHost();
    std::shared_ptr<const HostModel::Model3D> next;
    for (const auto& handedOut : host.modelsHandedOut)
        if (reinterpret_cast<API_3DModel>(handedOut.get()) == model)
            next = handedOut;
    if (model != nullptr && next == nullptr)
        return APIERR_BADPARS;
    if (previous != nullptr) {
        *previous = reinterpret_cast<API_3DModel>(host.readModel.get());
        if (host.readModel != nullptr &&
            std::find(host.modelsHandedOut.begin(), host.modelsHandedOut.end(), host.readModel) == host.modelsHandedOut.end())
            host.modelsHandedOut.push_back(host.readModel);
    }
    host.readModel = next;
    host.bodyAtHand = {};
    return NoError;
}

namespace {

// Asks the processor to fetch the start of a list (up to 1 KB) into its cache.
template <typename List>
void PrefetchList(const List& list)
{
    constexpr std::size_t kLine = 64;
    constexpr std::size_t kMost = 1024;
    const char* first = reinterpret_cast<const char*>(list.data());
    const std::size_t bytes = std::min(kMost, list.size() * sizeof(list[0]));
    for (std::size_t at = 0; at < bytes; at += kLine)
        __builtin_prefetch(first + at);
}

}  // namespace

GSErrCode Host3DComponentCountGet(API_Token token, API_3DTypeID kind, Int32* count)
{
    return WithHost::Host3DComponentCountGet(TheHost(), token, kind, count);
}

GSErrCode Read3DComponent(DevHost::Host& host, API_Component3D* component)
{
    const HostModel::Model3D* model = ReadModel(host);
    if (component == nullptr)
        return APIERR_BADPARS;
    if (model == nullptr)
        return APIERR_GENERAL;
    const Int32 index = component->header.index;
    switch (component->header.typeID) {
        case API_BodyID: {
            if (index < 1 || static_cast<std::size_t>(index) > model->bodies.size())
                return APIERR_BADPARS;
            const HostModel::Body3D& read = model->bodies[static_cast<std::size_t>(index - 1)];
            host.bodyAtHand = HostModel::BodyAtHand(read);
            // A reader goes on to the body's polygons, polygon edges, edges and vertices: they
            // are fetched at once instead of one cache miss after the other.
            PrefetchList(read.polygons);
            PrefetchList(read.pedges);
            PrefetchList(read.edges);
            PrefetchList(read.vertices);
            API_BodyType& out = component->body;
            out.nVert = static_cast<Int32>(read.vertices.size() - 1);
            out.nEdge = static_cast<Int32>(read.edges.size() - 1);
            out.nPgon = static_cast<Int32>(read.polygons.size() - 1);
            out.status = 0;
            out.elemHead = read.head;
            std::copy(read.matrix.begin(), read.matrix.end(), out.tranmat);
            const API_Box3D& box = model->LocalBoxOfBody(static_cast<std::size_t>(index - 1));
            out.xmin = static_cast<float>(box.xMin);
            out.ymin = static_cast<float>(box.yMin);
            out.zmin = static_cast<float>(box.zMin);
            out.xmax = static_cast<float>(box.xMax);
            out.ymax = static_cast<float>(box.yMax);
            out.zmax = static_cast<float>(box.zMax);
            return NoError;
        }
        case API_UmatID: {
            const HostModel::Material3D* material = model->FindMaterial(index);
            if (material == nullptr)
                return APIERR_BADPARS;
            component->umat.transpPc = material->transparency;
            component->umat.surfaceRGB = material->colour;
            component->umat.surfaceIndex = material->surfaceIndex;
            return NoError;
        }
        // An entry of a body: answered unless there is no body at hand or it has no such entry.
        default: return ReadEntryOfBodyAtHand(host.bodyAtHand, *component) ? NoError : APIERR_BADPARS;
    }
}

GSErrCode Host3DComponentGet(API_Token token, API_Component3D* component)
{
    return WithHost::Host3DComponentGet(TheHost(), token, component);
}

}  // namespace HostImplementation
