#pragma once

// Undoable scopes of the host's object-style interfaces: a change runs as one titled undo step of
// the host (HostUndoableCommandRun), which keeps it when the change succeeds and takes it back
// when it fails.

#include "ACAPI/Result.hpp"
#include "HostOperations.hpp"

#include <optional>
#include <utility>

namespace ACAPI {

// Runs body (answering Result<void>) as one undo step titled undoString. Answers body's error,
// or the host's when it refused the step.
template <typename Body>
Result<void> CallUndoableModifier(const GS::UniString& undoString, Body&& body)
{
    std::optional<Error> failure;
    const API_UndoableCommandBody step = [&body, &failure]() -> GSErrCode {
        Result<void> result = std::forward<Body>(body)();
        if (result.IsOk())
            return NoError;
        failure = result.UnwrapErr();
        return failure->kind != NoError ? failure->kind : APIERR_GENERAL;
    };
    const GSErrCode err = HostUndoableCommandRun(&undoString, &step);
    if (failure.has_value())
        return Result<void>::Err(*failure);
    return ResultOfCode(err, "The undo step was refused.");
}

// Runs change on a Modifier of the object, then the modifier's finishing call, as one undo step
// titled undoString; answers what finishing (or the step) answered.
template <typename Object, typename Change>
Result<void> ExecuteUndoableScope(const GS::UniString& undoString, const Object& object, Change&& change)
{
    return CallUndoableModifier(undoString, [&object, &change]() -> Result<void> {
        typename Object::Modifier modifier(object);
        std::forward<Change>(change)(modifier);
        return modifier.FinishModification();
    });
}

}  // namespace ACAPI
