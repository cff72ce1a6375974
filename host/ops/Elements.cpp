// Host operations of the elements: records, headers, memos and element IDs. Records, headers
// and memos are found in the current database only.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/MemoHandles.hpp"

namespace HostImplementation {

using DevHost::TheHost;

GSErrCode HostElementGet(API_Token, API_Element* element, UInt32 /*mask*/)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.FindElementInCurrentDatabase(element->header.guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *element = found->record;
    return NoError;
}

GSErrCode HostElementHeaderGet(API_Token, API_Elem_Head* head)
{
    if (head == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.FindElementInCurrentDatabase(head->guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *head = found->record.header;
    return NoError;
}

GSErrCode HostElementMemoGet(API_Token, const API_Guid* guid, API_ElementMemo* memo, UInt64 mask)
{
    if (guid == nullptr || memo == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::Element* found = project.FindElementInCurrentDatabase(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    return HandOutMemo(found->memo, project.elements.PartRecordsOf(*guid), mask, *memo);
}

GSErrCode HostElementMemoDispose(API_Token, API_ElementMemo* memo)
{
    if (memo == nullptr)
        return APIERR_BADPARS;
    ReleaseMemoHandles(*memo);
    return NoError;
}

GSErrCode HostElementIdTextGet(API_Token, const API_Guid* guid, GS::UniString* elementId)
{
    if (guid == nullptr || elementId == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.elements.Find(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *elementId = GS::UniString(found->elementId.c_str(), CC_UTF8);
    return NoError;
}

GSErrCode HostElementIdTextSet(API_Token, const API_Guid* guid, const GS::UniString* elementId)
{
    if (guid == nullptr || elementId == nullptr)
        return APIERR_BADPARS;
    HostModel::Element* found = TheHost().project.elements.Find(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    found->elementId = elementId->ToUtf8();
    return NoError;
}

}  // namespace HostImplementation
