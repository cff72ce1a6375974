// Host operations of add-on objects: named content kept in the project and saved with it.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cstring>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

std::string ContentOf(GSConstHandle content)
{
    if (content == nullptr)
        return {};
    return std::string(*content, static_cast<std::size_t>(BMGetHandleSize(content)));
}

}  // namespace

GSErrCode HostAddOnObjectFind(API_Token, const GS::UniString* name, API_Guid* guid)
{
    if (name == nullptr || guid == nullptr)
        return APIERR_BADPARS;
    *guid = APINULLGuid;
    const HostModel::AddOnObject* found = TheHost().project.addOnObjects.FindByName(name->ToUtf8());
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *guid = found->guid;
    return NoError;
}

// Inside an undo step only, as every change of the project. A null content makes an empty object.
GSErrCode HostAddOnObjectCreate(API_Token, const GS::UniString* name, GSConstHandle content, API_Guid* guid)
{
    DevHost::Host& host = TheHost();
    if (name == nullptr || guid == nullptr || name->IsEmpty())
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    if (host.project.addOnObjects.FindByName(name->ToUtf8()) != nullptr)
        return APIERR_NAMEALREADYUSED;
    HostModel::AddOnObject object{GSGuid2APIGuid(GS::Guid::Generate()), name->ToUtf8(), ContentOf(content)};
    *guid = host.project.addOnObjects.Add(std::move(object)).guid;
    return NoError;
}

GSErrCode HostAddOnObjectModify(API_Token, const API_Guid* guid, const GS::UniString* name, GSConstHandle content)
{
    DevHost::Host& host = TheHost();
    if (guid == nullptr || (name != nullptr && name->IsEmpty()))
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::AddOnObject* object = host.project.addOnObjects.Find(*guid);
    if (object == nullptr)
        return APIERR_NOTFOUND;
    if (name != nullptr) {
        const HostModel::AddOnObject* other = host.project.addOnObjects.FindByName(name->ToUtf8());
        if (other != nullptr && other != object)
            return APIERR_NAMEALREADYUSED;
        object->name = name->ToUtf8();
    }
    object->content = ContentOf(content);
    return NoError;
}

// The content comes in a new handle of exactly its length, the caller's to release; an empty
// content is an empty handle, not a null one.
GSErrCode HostAddOnObjectGet(API_Token, const API_Guid* guid, GS::UniString* name, GSHandle* content)
{
    if (guid == nullptr || content == nullptr)
        return APIERR_BADPARS;
    *content = nullptr;
    const HostModel::AddOnObject* object = TheHost().project.addOnObjects.Find(*guid);
    if (object == nullptr)
        return APIERR_NOTFOUND;
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(object->content.size()), 0, 0);
    if (handle == nullptr)
        return APIERR_MEMFULL;
    if (!object->content.empty())
        std::memcpy(*handle, object->content.data(), object->content.size());
    if (name != nullptr)
        *name = GS::UniString(object->name.c_str(), CC_UTF8);
    *content = handle;
    return NoError;
}

// This host keeps no teamwork projects: every object is the user's to change, so a reservation
// always succeeds and finds no conflicts.
GSErrCode HostAddOnObjectReserve(API_Token, const GS::Array<API_Guid>* guids, GS::HashTable<API_Guid, Int16>* conflicts)
{
    if (guids == nullptr)
        return APIERR_BADPARS;
    for (const API_Guid& guid : *guids)
        if (TheHost().project.addOnObjects.Find(guid) == nullptr)
            return APIERR_NOTFOUND;
    if (conflicts != nullptr)
        conflicts->Clear();
    return NoError;
}

}  // namespace HostImplementation
