#pragma once

// Batches of changes in one undo step. The step's callback answers success to the host, so the
// changes of the items that succeeded stay when others fail; when the host refuses the step
// itself nothing of it stays, and a batch that answers per item answers each item with the
// host's refusal instead of an empty list.

#include "ApiTypes.hpp"
#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"

#include <functional>

// Runs the body as one undo step; answers the host's code for the step itself.
GSErrCode RunUndoStep(const GS::UniString& title, const std::function<void()>& body);

// Runs the body, whose code is the one result of a command, as one undo step; answers that code,
// or the host's when it refuses the step itself (the body then never ran).
GSErrCode RunOneResultUndoStep(const GS::UniString& title, const std::function<GSErrCode()>& body);

// Runs the body as one undo step; the body appends one answer per item to results. When the
// host refuses the step, results holds failure(index, code) for each of the itemCount items.
void RunItemsInUndoStep(const GS::UniString& title, USize itemCount, GS::Array<GS::ObjectState>& results,
                        const std::function<void()>& body, const std::function<GS::ObjectState(UIndex, GSErrCode)>& failure);
