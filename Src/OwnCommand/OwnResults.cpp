/*
 * Builds a fresh answer per call; an error's message and code sit one level below the success
 * flag.
 */
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

GS::ObjectState MakeErrorResult(const GS::UniString& message, GSErrCode code)
{
    return GS::ObjectState("success", false, "error", GS::ObjectState("message", message, "code", code));
}

GS::ObjectState MakeSuccessResult()
{
    return GS::ObjectState("success", true);
}

}  // namespace Ombravo
