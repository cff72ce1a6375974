// Host operations of undo steps.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The project as it is but for its elements, which record what an undo step changes of them.
HostModel::Project AllButElements(HostModel::Project& project)
{
    HostModel::ElementStore elements = std::move(project.elements);
    try {
        HostModel::Project copy = project;
        project.elements = std::move(elements);
        return copy;
    } catch (...) {
        project.elements = std::move(elements);
        throw;
    }
}

// Puts the project back as it was before the step: its elements from what they recorded, the
// rest from the copy. Whether it counts as modified is as it was before the step.
void TakeBack(DevHost::Host& host, HostModel::Project before, bool wasOpen)
{
    host.project.elements.RollBack();
    before.elements = std::move(host.project.elements);
    host.project = std::move(before);
    host.projectOpen = wasOpen;
    host.DropViews();
}

}  // namespace

// The body runs at once, on the caller's thread, as one undo step. When it answers nonzero, or
// throws, the project goes back to what it was before the step. The elements, by far the largest
// part of a project, record what the step changes of them, so that a step costs what it changes;
// the rest of the project is copied.
GSErrCode HostUndoableCommandRun(API_Token, const GS::UniString* title, const API_UndoableCommandBody* body)
{
    DevHost::Host& host = TheHost();
    if (title == nullptr || body == nullptr || !*body)
        return APIERR_BADPARS;
    if (host.undoStepOpen)
        return APIERR_REFUSEDCMD;  // steps do not nest
    HostModel::Project before = AllButElements(host.project);
    const bool wasOpen = host.projectOpen;
    host.project.elements.BeginRecording();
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
        TakeBack(host, std::move(before), wasOpen);
    else if (host.project.elements.EndRecording())
        host.ElementsChanged();
    host.logs.Undo(title->ToUtf8(), result);
    return result;
}

}  // namespace HostImplementation
