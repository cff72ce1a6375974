#pragma once

// The answers of the own commands: {"success": false, "error": {"message", "code"}} on
// failure; {"success": true} followed by the command's members on success.

#include "GSRoot/ObjectState.hpp"

namespace Ombravo {

GS::ObjectState MakeErrorResult(const GS::UniString& message, GSErrCode code);
GS::ObjectState MakeSuccessResult();

}  // namespace Ombravo
