#pragma once

// The answers of the own commands: {"success": false, "error": {"message", "code"}} on
// failure; {"success": true} followed by the command's members on success.

#include "GSRoot/ObjectState.hpp"

namespace Ombravo {

GS::ObjectState MakeErrorResult(const GS::UniString& message, GSErrCode code);
GS::ObjectState MakeSuccessResult();
// {"success": true} and the members given as name/value pairs, in one go.
template <typename... Members>
GS::ObjectState MakeSuccessResult(const GS::String& name, Members&&... members)
{
    return GS::ObjectState("success", true, name, std::forward<Members>(members)...);
}

}  // namespace Ombravo
