/*
 * Runs the item list of a request through a callback and gathers the answers under a fixed member
 * name. ExecuteBatchCommand reads the list first, wraps the item callback in a BatchBody and hands
 * it to the create or modify runner; both pass it to RunItemsInUndoStep with a results array that
 * the body fills by reference. AnswerEachItem does the same work without an undo step. The
 * optional readers at the end take single members from one item.
 */
#include "Vexal/Framework/BatchExecution.hpp"

#include "HostOperations.hpp"
#include "Vexal/ElementNotifications/ElementNotificationService.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

namespace {

GS::UniString RefusedStepMessage(const GS::UniString& undoTitle)
{
    return GS::UniString("The host refused the undo step '") + undoTitle + "'.";
}

GS::ObjectState BuildListResponse(const char* member, const GS::Array<GS::ObjectState>& results)
{
    GS::ObjectState answer;
    answer.Add(member, results);
    return answer;
}

}  // namespace

// Entries are pushed while the list is still being checked. For [{}, {}, 5] the two objects are
// already in items when the error text is returned, so a caller must not use items after a
// failure. On success the new entries follow whatever items held before.
GS::UniString ReadRequiredArrayField(const GS::ObjectState& parameters, const char* member, GS::Array<GS::ObjectState>& items)
{
    const GS::UniString missing = GS::UniString("Missing required array field '") + member + "'.";
    const GS::ObjectStateValue* list = parameters.GetValue(member);
    if (list == nullptr || list->GetType() != GS::ObjectStateValue::Type::Array)
        return missing;
    for (const GS::ObjectStateValue& entry : list->GetItems()) {
        if (entry.GetType() != GS::ObjectStateValue::Type::Object)
            return missing;
        items.Push(entry.GetObject());
    }
    return {};
}

bool ReadRequiredArray(const GS::ObjectState& parameters, const char* member, GS::Array<GS::ObjectState>& items, GS::ObjectState& answer)
{
    const GS::UniString error = ReadRequiredArrayField(parameters, member, items);
    // The empty text is the success signal, and answer then stays as the caller left it.
    if (error.IsEmpty())
        return true;
    answer = CreateErrorResponse(APIERR_BADPARS, error);
    return false;
}

GS::ObjectState AnswerEachItem(const GS::ObjectState& parameters, const char* listMember, const char* answerMember,
                               const std::function<GS::ObjectState(const GS::ObjectState& item)>& answerItem)
{
    GS::Array<GS::ObjectState> items;
    // On failure refusal is already the complete response, and answerItem has not run for a single
    // item.
    if (GS::ObjectState refusal; !ReadRequiredArray(parameters, listMember, items, refusal))
        return refusal;
    GS::Array<GS::ObjectState> answers;
    for (const GS::ObjectState& item : items)
        answers.Push(answerItem(item));
    return BuildListResponse(answerMember, answers);
}

GS::ObjectState BuildElementsResponse(const GS::Array<GS::ObjectState>& results)
{
    return BuildListResponse("elements", results);
}

GS::ObjectState BuildExecutionResultsResponse(const GS::Array<GS::ObjectState>& results)
{
    return BuildListResponse("executionResults", results);
}

// The body must append exactly itemCount entries, otherwise a refused step and a completed one
// would answer lists of different lengths.
GS::ObjectState ExecuteCreateWithElements(const GS::UniString& undoTitle, USize itemCount, const BatchBody& body)
{
    GS::Array<GS::ObjectState> results;
    // Begin and End are paired by hand around the step, so code added between them must not return
    // early, or the batch would stay open.
    NotificationBatchBegin();
    RunItemsInUndoStep(undoTitle, itemCount, results, [&] { body(results); },
                       [&](UIndex, GSErrCode code) { return CreateErrorResponse(code, RefusedStepMessage(undoTitle)); });
    NotificationBatchEnd();
    return BuildElementsResponse(results);
}

GS::ObjectState ExecuteModifyWithResults(const GS::UniString& undoTitle, USize itemCount, const BatchBody& body)
{
    GS::Array<GS::ObjectState> results;
    // A refusal takes the form of a failed execution result here, where the create runner uses an
    // error object, so it matches the list it is put into.
    RunItemsInUndoStep(undoTitle, itemCount, results, [&] { body(results); },
                       [&](UIndex, GSErrCode code) { return CreateFailedExecutionResult(code, RefusedStepMessage(undoTitle)); });
    return BuildExecutionResultsResponse(results);
}

GS::ObjectState ExecuteBatchCommand(const GS::ObjectState& parameters, const char* arrayMember, BatchKind kind,
                                    const GS::UniString& undoTitle, BatchStories stories, const BatchItemBody& itemBody)
{
    GS::Array<GS::ObjectState> items;
    if (GS::ObjectState refusal; !ReadRequiredArray(parameters, arrayMember, items, refusal))
        return refusal;
    // Built before the undo step opens and lent to each call as const, so an item callback does
    // not see story changes made by earlier items. With BatchStories::None the map is empty, and a
    // callback that looks up stories needs Bound.
    const StoryMap storyMap = stories == BatchStories::Bound ? BuildStoryMap() : StoryMap{};
    // The lambda borrows items, storyMap and itemBody by reference, which holds because the runner
    // is called before this function returns. One Push per item keeps the entry count equal to the
    // items.GetSize() passed below.
    const BatchBody body = [&](GS::Array<GS::ObjectState>& results) {
        for (const GS::ObjectState& item : items)
            results.Push(itemBody(item, storyMap));
    };
    return kind == BatchKind::Create ? ExecuteCreateWithElements(undoTitle, items.GetSize(), body)
                                     : ExecuteModifyWithResults(undoTitle, items.GetSize(), body);
}

// A member of another type, such as a number, gives the same false as an absent one, so a caller
// cannot tell the two apart.
bool GetOptionalObject(const GS::ObjectState& item, const char* member, GS::ObjectState& value)
{
    const GS::ObjectStateValue* found = item.GetValue(member);
    if (found == nullptr || found->GetType() != GS::ObjectStateValue::Type::Object)
        return false;
    value = found->GetObject();
    return true;
}

// True means only that the member was an object. An empty object also gives true, and value
// becomes whatever Get2DCoordinateFromObjectState makes of it.
bool GetOptionalCoordinate2D(const GS::ObjectState& item, const char* member, API_Coord& value)
{
    GS::ObjectState object;
    if (!GetOptionalObject(item, member, object))
        return false;
    value = Get2DCoordinateFromObjectState(object);
    return true;
}

bool GetOptionalCoordinate3D(const GS::ObjectState& item, const char* member, API_Coord3D& value)
{
    GS::ObjectState object;
    if (!GetOptionalObject(item, member, object))
        return false;
    value = Get3DCoordinateFromObjectState(object);
    return true;
}
