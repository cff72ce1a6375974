#pragma once

// The answer shapes of the general commands: the error object, the two execution results and
// the identifier object.

#include "ApiTypes.hpp"
#include "GSRoot/ObjectState.hpp"

// {"error": {"code", "message"}}
GS::ObjectState CreateErrorResponse(GSErrCode code, const GS::UniString& message);
// {"error": {"code", "message"}, "success": false}
GS::ObjectState CreateFailedExecutionResult(GSErrCode code, const GS::UniString& message);
// {"success": true}
GS::ObjectState CreateSuccessfulExecutionResult();
// {name: {"guid": text}}; the null identifier is written as its text too.
GS::ObjectState CreateIdObjectState(const GS::String& name, const API_Guid& guid);
