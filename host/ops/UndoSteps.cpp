// Host operations of undo steps.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

// The body runs at once, on the caller's thread, as one undo step. When it answers nonzero, or
// throws, the project goes back to what it was before the step.
GSErrCode HostUndoableCommandRun(API_Token, const GS::UniString* title, const API_UndoableCommandBody* body)
{
    DevHost::Host& host = TheHost();
    if (title == nullptr || body == nullptr || !*body)
        return APIERR_BADPARS;
    if (host.undoStepOpen)
        return APIERR_REFUSEDCMD;  // steps do not nest
    HostModel::Project before = host.project;
    host.undoStepOpen = true;
    GSErrCode result = APIERR_GENERAL;
    try {
        result = (*body)();
    } catch (...) {
        result = APIERR_GENERAL;
    }
    host.undoStepOpen = false;
    // A drawing capture does not outlive the step it was begun in.
    host.drawingCapture.reset();
    if (result != NoError)
        host.ReplaceProject(std::move(before));
    host.logs.Undo(title->ToUtf8(), result);
    return result;
}

}  // namespace HostImplementation
