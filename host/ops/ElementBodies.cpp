// Host operations of elements in 3D: their boxes, where their bodies stand in the current 3D
// model, and the collisions between them.

#include "Host.hpp"
#include "model/ElementBodies.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/WindowModel.hpp"

namespace HostImplementation {

using DevHost::TheHost;

GSErrCode HostElement3DBoundingBoxGet(API_Token, const API_Elem_Head* head, API_Box3D* box)
{
    if (head == nullptr || box == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::Element* element = project.elements.Find(head->guid);
    if (element == nullptr)
        return APIERR_NOTFOUND;
    const std::optional<API_Box3D> found = HostModel::ModelBoxOfElement(project, *element);
    if (!found.has_value())
        return APIERR_GENERAL;  // an element without a solid has no 3D box
    *box = *found;
    return NoError;
}

// The bodies of the model that 3D component reads use; the 3D window's model is built for it
// when there is none yet or elements changed since it was built. An element the model leaves out (hidden by the 3D filter or its
// layer) answers an empty range.
GSErrCode HostElement3DInfoGet(API_Token, const API_Elem_Head* head, API_ElemInfo3D* info)
{
    if (head == nullptr || info == nullptr)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    if (host.project.elements.Find(head->guid) == nullptr)
        return APIERR_NOTFOUND;
    if (host.readModel == nullptr && (host.windowModel == nullptr || host.windowModelOutdated)) {
        BuildWindowModel(host);
        host.BuildRequestedWindowModel();
    }
    const HostModel::Model3D& model = host.readModel != nullptr ? *host.readModel : *host.windowModel;
    ZeroFill(*info);
    info->fbody = 0;
    info->lbody = -1;
    for (std::size_t i = 0; i < model.bodies.size(); ++i) {
        if (model.bodies[i].head.guid != head->guid)
            continue;
        const Int32 number = static_cast<Int32>(i + 1);
        if (info->lbody < info->fbody)
            info->fbody = number;
        info->lbody = number;
    }
    return NoError;
}

GSErrCode HostCollisionsDetect(API_Token, const GS::Array<API_Guid>* group1, const GS::Array<API_Guid>* group2,
                               GS::Array<std::pair<API_CollisionElem, API_CollisionElem>>* collisions,
                               const API_CollisionDetectionSettings* settings)
{
    if (group1 == nullptr || group2 == nullptr || collisions == nullptr || settings == nullptr)
        return APIERR_BADPARS;
    std::vector<std::pair<API_CollisionElem, API_CollisionElem>> pairs;
    if (!HostModel::DetectCollisions(TheHost().project, group1->AsStdVector(), group2->AsStdVector(), *settings, pairs))
        return APIERR_NOTFOUND;
    *collisions = GS::Array<std::pair<API_CollisionElem, API_CollisionElem>>(std::move(pairs));
    return NoError;
}

}  // namespace HostImplementation
