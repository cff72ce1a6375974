/*
 * Wraps changes in the host's undoable command. RunUndoStep is the base; the other two add how a
 * refused step reaches the caller.
 */
#include "Vexal/Framework/UndoSteps.hpp"

#include "HostOperations.hpp"

GSErrCode RunUndoStep(const GS::UniString& title, const std::function<void()>& body)
{
    const API_UndoableCommandBody step = [&body]() -> GSErrCode {
        body();
        // The body's own failures stay hidden from the host, so they do not undo the step.
        return NoError;
    };
    return HostUndoableCommandRun(&title, &step);
}

GSErrCode RunOneResultUndoStep(const GS::UniString& title, const std::function<GSErrCode()>& body)
{
    // A failure until the body has answered, so that a step that never ran never answers success.
    GSErrCode result = APIERR_GENERAL;
    const GSErrCode step = RunUndoStep(title, [&] { result = body(); });
    // The host's refusal takes precedence over the body's code.
    return step != NoError ? step : result;
}

void RunItemsInUndoStep(const GS::UniString& title, USize itemCount, GS::Array<GS::ObjectState>& results,
                        const std::function<void()>& body, const std::function<GS::ObjectState(UIndex, GSErrCode)>& failure)
{
    const GSErrCode step = RunUndoStep(title, body);
    if (step == NoError)
        return;
    // Discards whatever the body had appended, so that each item has exactly one answer.
    results.Clear();
    for (UIndex i = 0; i < itemCount; ++i)
        results.Push(failure(i, step));
}
