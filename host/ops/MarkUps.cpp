// Host operations of issues (markups): creation and deletion, comments, and the elements
// attached to an issue under a kind.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <algorithm>
#include <chrono>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Whole seconds since the epoch of the system clock, with the fraction cut off. Two changes within
// the same second therefore carry the same time, so these times cannot settle their order.
Int64 Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The issue a change names; the code to answer when there is none or no step is open.
GSErrCode ChangeableMarkUp(const API_Guid* guid, HostModel::MarkUp*& markUp)
{
    // The undo step is tested before the lookup, so without an open step even an unknown GUID is
    // answered with APIERR_REFUSEDCMD. The pointer leads into the project's store and is meant for
    // use within the same operation.
    DevHost::Host& host = TheHost();
    if (guid == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    markUp = host.project.markUps.Find(*guid);
    return markUp != nullptr ? NoError : APIERR_NOTFOUND;
}

// A range test, which relies on creation being the lowest and modification the highest of the
// kinds, with no foreign value between them.
bool IsKind(API_MarkUpComponentTypeID kind)
{
    return kind >= APIMarkUpComponent_Creation && kind <= APIMarkUpComponent_Modification;
}

// Converts a stored issue to the record callers see, turning UTF-8 strings into UniString.
// Comments and attachments are not part of it; they have their own queries.
API_MarkUpType RecordOf(const HostModel::MarkUp& markUp)
{
    API_MarkUpType record{};
    record.guid = markUp.guid;
    record.name = GS::UniString(markUp.name.c_str(), CC_UTF8);
    record.parentGuid = markUp.parent;
    record.creaTime = markUp.creaTime;
    record.modiTime = markUp.modiTime;
    record.tagText = GS::UniString(markUp.tagText.c_str(), CC_UTF8);
    record.tagTextElemGuid = markUp.tagTextElement;
    record.isTagTextElemVisible = markUp.tagTextElementVisible;
    return record;
}

}  // namespace

GSErrCode HostMarkUpCreate(API_Token, API_MarkUpType* markUp)
{
    DevHost::Host& host = TheHost();
    if (markUp == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    // The null GUID as parent makes an issue without a parent; any other parent must already
    // exist, so parents have to be created before their children.
    if (markUp->parentGuid != APINULLGuid && host.project.markUps.Find(markUp->parentGuid) == nullptr)
        return APIERR_NOTFOUND;
    HostModel::MarkUp made;
    // The identifier and both times are set here, whatever the caller's record holds. The record
    // is overwritten afterwards, which is how the caller learns the new GUID.
    made.guid = GSGuid2APIGuid(GS::Guid::Generate());
    made.name = markUp->name.ToUtf8();
    made.parent = markUp->parentGuid;
    made.creaTime = made.modiTime = Now();
    made.tagText = markUp->tagText.ToUtf8();
    made.tagTextElement = markUp->tagTextElemGuid;
    made.tagTextElementVisible = markUp->isTagTextElemVisible;
    *markUp = RecordOf(made);
    // Has to come after the record is filled in, because the move takes the strings out of the
    // local issue.
    host.project.markUps.Add(std::move(made));
    return NoError;
}

// With acceptAllElements the proposals are carried out: the elements attached as
// deleted go (as HostElementsDelete takes them, all or nothing), those attached as created or
// modified stay as they are. Without it the issue goes and every element stays.
GSErrCode HostMarkUpDelete(API_Token token, const API_Guid* markUp, bool acceptAllElements)
{
    HostModel::MarkUp* found = nullptr;
    if (const GSErrCode err = ChangeableMarkUp(markUp, found); err != NoError)
        return err;
    HostModel::Project& project = TheHost().project;
    if (acceptAllElements) {
        GS::Array<API_Guid> deleted;
        for (const HostModel::MarkUpAttachment& attachment : found->attachments)
            if (attachment.kind == APIMarkUpComponent_Deletion && project.elements.Contains(attachment.element))
                deleted.Push(attachment.element);
        // The issue is removed only after its elements could be deleted. If that fails, its code
        // is returned and the issue stays with its attachments.
        if (!deleted.IsEmpty())
            if (const GSErrCode err = HostElementsDelete(token, &deleted); err != NoError)
                return err;
    }
    project.markUps.Remove(*markUp);
    return NoError;
}

// The null GUID asks for all issues; any other GUID gives those it is attached to, under whichever
// kind. An element without issues, or an unknown one, gives an empty list and NoError.
GSErrCode HostMarkUpList(API_Token, const API_Guid* element, GS::Array<API_MarkUpType>* markUps)
{
    if (element == nullptr || markUps == nullptr)
        return APIERR_BADPARS;
    markUps->Clear();
    for (const HostModel::MarkUp& markUp : TheHost().project.markUps.All())
        if (*element == APINULLGuid || std::any_of(markUp.attachments.begin(), markUp.attachments.end(),
                                                   [&](const HostModel::MarkUpAttachment& a) { return a.element == *element; }))
            markUps->Push(RecordOf(markUp));
    return NoError;
}

GSErrCode HostMarkUpCommentAdd(API_Token, const API_Guid* markUp, const API_MarkUpCommentType* comment)
{
    HostModel::MarkUp* found = nullptr;
    if (comment == nullptr)
        return APIERR_BADPARS;
    if (const GSErrCode err = ChangeableMarkUp(markUp, found); err != NoError)
        return err;
    // Added in place at the end, so comments stay in the order they were made, which is also the
    // order HostMarkUpCommentsGet gives them in. The GUID is generated here and not reported back
    // to the caller.
    HostModel::MarkUpComment& added = found->comments.emplace_back();
    added.guid = GSGuid2APIGuid(GS::Guid::Generate());
    added.author = comment->author.ToUtf8();
    added.text = comment->text.ToUtf8();
    added.status = comment->status;
    // The clock is read once, so the comment's creation time and the issue's modification time are
    // equal.
    added.creaTime = found->modiTime = Now();
    return NoError;
}

GSErrCode HostMarkUpCommentsGet(API_Token, const API_Guid* markUp, GS::Array<API_MarkUpCommentType>* comments)
{
    if (markUp == nullptr || comments == nullptr)
        return APIERR_BADPARS;
    const HostModel::MarkUp* found = TheHost().project.markUps.Find(*markUp);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    // Cleared only after the issue is found, so a wrong GUID leaves the caller's list alone.
    // Reading needs no undo step.
    comments->Clear();
    for (const HostModel::MarkUpComment& comment : found->comments) {
        API_MarkUpCommentType& record = comments->PushNew();
        record.guid = comment.guid;
        record.author = GS::UniString(comment.author.c_str(), CC_UTF8);
        record.text = GS::UniString(comment.text.c_str(), CC_UTF8);
        record.status = comment.status;
        record.creaTime = comment.creaTime;
    }
    return NoError;
}

// All or nothing: every element must be one of the project.
GSErrCode HostMarkUpElementsAttach(API_Token, const API_Guid* markUp, const GS::Array<API_Guid>* elements, API_MarkUpComponentTypeID kind,
                                   Int32 /*reserved*/)
{
    HostModel::MarkUp* found = nullptr;
    if (elements == nullptr || !IsKind(kind))
        return APIERR_BADPARS;
    if (const GSErrCode err = ChangeableMarkUp(markUp, found); err != NoError)
        return err;
    const HostModel::ElementStore& store = TheHost().project.elements;
    // Checked for the whole list before the first attachment is made; this is what makes the
    // operation all or nothing.
    if (!std::all_of(elements->begin(), elements->end(), [&](const API_Guid& guid) { return store.Contains(guid); }))
        return APIERR_NOTFOUND;
    for (const API_Guid& guid : *elements) {
        // An element is attached to an issue at most once. Attaching it as created and later as
        // deleted leaves one attachment with the kind deleted, and a GUID listed twice finds the
        // attachment its first occurrence made.
        auto kept = std::find_if(found->attachments.begin(), found->attachments.end(),
                                 [&](const HostModel::MarkUpAttachment& a) { return a.element == guid; });
        if (kept != found->attachments.end())
            kept->kind = kind;
        else
            found->attachments.push_back(HostModel::MarkUpAttachment{guid, kind});
    }
    // The time is renewed even if the list was empty or every element already had this kind.
    found->modiTime = Now();
    return NoError;
}

// All or nothing: every element must be attached to the issue.
GSErrCode HostMarkUpElementsDetach(API_Token, const API_Guid* markUp, const GS::Array<API_Guid>* elements)
{
    HostModel::MarkUp* found = nullptr;
    if (elements == nullptr)
        return APIERR_BADPARS;
    if (const GSErrCode err = ChangeableMarkUp(markUp, found); err != NoError)
        return err;
    auto attached = [&](const API_Guid& guid) {
        return std::any_of(found->attachments.begin(), found->attachments.end(),
                           [&](const HostModel::MarkUpAttachment& a) { return a.element == guid; });
    };
    // Must come before the removal. With A attached and B not, detaching A and B gives
    // APIERR_NOTFOUND and A stays attached. An element that has left the project can still be
    // detached, since only the attachments are consulted.
    if (!std::all_of(elements->begin(), elements->end(), attached))
        return APIERR_NOTFOUND;
    // Detaching does not ask for the kind. A GUID given twice does no harm, because the
    // attachments are gone through once and each is compared with the list.
    std::erase_if(found->attachments, [&](const HostModel::MarkUpAttachment& a) {
        return std::find(elements->begin(), elements->end(), a.element) != elements->end();
    });
    found->modiTime = Now();
    return NoError;
}

GSErrCode HostMarkUpAttachedElementsGet(API_Token, const API_Guid* markUp, API_MarkUpComponentTypeID kind, GS::Array<API_Guid>* elements)
{
    if (markUp == nullptr || elements == nullptr || !IsKind(kind))
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::MarkUp* found = project.markUps.Find(*markUp);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    elements->Clear();
    // Elements that are no longer in the project are left out of the answer, but their attachments
    // stay stored, so this list can be shorter than what the issue holds.
    for (const HostModel::MarkUpAttachment& attachment : found->attachments)
        if (attachment.kind == kind && project.elements.Contains(attachment.element))
            elements->Push(attachment.element);
    return NoError;
}

}  // namespace HostImplementation
