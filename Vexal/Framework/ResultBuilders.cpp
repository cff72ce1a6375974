#include "Vexal/Framework/ResultBuilders.hpp"

GS::ObjectState CreateErrorResponse(GSErrCode code, const GS::UniString& message)
{
    // Messages of the general family go out in the host's default character code.
    const std::string text = message.ToCStr(CC_Default);
    return GS::ObjectState("error", GS::ObjectState("code", code, "message", GS::UniString(text.c_str(), CC_Default)));
}

GS::ObjectState CreateFailedExecutionResult(GSErrCode code, const GS::UniString& message)
{
    GS::ObjectState result = CreateErrorResponse(code, message);
    result.Add("success", false);
    return result;
}

GS::ObjectState CreateSuccessfulExecutionResult()
{
    return GS::ObjectState("success", true);
}

GS::ObjectState CreateIdObjectState(const GS::String& name, const API_Guid& guid)
{
    return GS::ObjectState(name, GS::ObjectState("guid", APIGuidToString(guid)));
}
