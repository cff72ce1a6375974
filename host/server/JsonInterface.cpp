#include "server/JsonInterface.hpp"

#include "JSONConversion/JSONConversion.hpp"
#include "JSONConversion/NlohmannBridge.hpp"
#include "model/JsonText.hpp"
#include "server/ControlInterface.hpp"

namespace DevHost {

namespace {

constexpr Int32 kBuildNumber = 3000;

std::string CommandTitle(const std::string& commandNamespace, const std::string& commandName)
{
    return commandNamespace + "." + commandName;
}

Json ApiCommand(Host& host, const std::string& name, const Json& parameters)
{
    if (name == "API.IsAlive")
        return SucceededAnswer({{"isAlive", true}});
    if (name == "API.GetProductInfo")
        return SucceededAnswer({{"version", HostMajorVersion()}, {"buildNumber", kBuildNumber}, {"languageCode", "INT"}});
    if (name == "API.ExecuteAddOnCommand") {
        const auto commandId = parameters.find("addOnCommandId");
        if (commandId == parameters.end() || !commandId->is_object())
            return FailedAnswer(APIERR_BADPARS, "\"parameters\" needs the object \"addOnCommandId\".");
        const auto commandNamespace = commandId->find("commandNamespace");
        const auto commandName = commandId->find("commandName");
        if (commandNamespace == commandId->end() || !commandNamespace->is_string() || commandName == commandId->end() ||
            !commandName->is_string())
            return FailedAnswer(APIERR_BADPARS, "\"addOnCommandId\" needs the texts \"commandNamespace\" and \"commandName\".");
        Json commandParameters = Json::object();
        if (const auto given = parameters.find("addOnCommandParameters"); given != parameters.end() && !given->is_null()) {
            if (!given->is_object())
                return FailedAnswer(APIERR_BADPARS, "\"addOnCommandParameters\" must be an object.");
            commandParameters = *given;
        }
        return ExecuteAddOnCommand(host, commandNamespace->get<std::string>(), commandName->get<std::string>(),
                                   commandParameters);
    }
    return FailedAnswer(APIERR_NOTFOUND, "Unknown command \"" + name + "\".");
}

}  // namespace

Json SucceededAnswer(Json result)
{
    Json answer = Json::object();
    answer["succeeded"] = true;
    answer["result"] = std::move(result);
    return answer;
}

Json FailedAnswer(GSErrCode code, const std::string& message)
{
    Json answer = Json::object();
    answer["succeeded"] = false;
    answer["error"] = {{"code", code}, {"message", message}};
    return answer;
}

Json ExecuteAddOnCommand(Host& host, const std::string& commandNamespace, const std::string& commandName,
                         const Json& parameters)
{
    API_AddOnCommand* command = host.registries.FindCommand(commandNamespace, commandName);
    if (command == nullptr) {
        if (!host.registries.HasNamespace(commandNamespace))
            return FailedAnswer(APIERR_NOTFOUND, "No add-on serves the command namespace \"" + commandNamespace + "\".");
        return FailedAnswer(APIERR_NOTFOUND, "The namespace \"" + commandNamespace + "\" has no command \"" + commandName + "\".");
    }
    const std::string title = CommandTitle(commandNamespace, commandName);

    if (host.options.checkInput) {
        if (const auto problem = host.schemas.CheckInput(*command, JSON::ToPlainJson(JSON::ToObjectStateValue(parameters))))
            return FailedAnswer(APIERR_BADPARS, "The parameters of " + title + " do not match its input schema: " + *problem);
    }

    GS::ObjectState parameterTree;
    JSON::ToObjectState(parameters, parameterTree);
    GS::ObjectState response;
    try {
        GS::ProcessControl processControl;
        response = command->Execute(parameterTree, processControl);
    } catch (...) {
        // No exception may cross the boundary; one that does is the add-on's fault, not the caller's.
        return FailedAnswer(APIERR_GENERAL, "The add-on command " + title + " failed with an exception.");
    }

    if (host.schemas.ChecksResponse(*command)) {
        if (host.schemas.CheckResponse(*command, JSON::ToPlainJson(response)).has_value())
            command->ReportSchemaViolation(response);
    }
    return SucceededAnswer({{"addOnCommandResponse", JSON::ToJson(response)}});
}

Json HandleRequest(Host& host, const Json& request)
{
    if (!request.is_object())
        return FailedAnswer(APIERR_BADPARS, "The request must be a JSON object.");
    const auto command = request.find("command");
    if (command == request.end())
        return FailedAnswer(APIERR_BADPARS, "The request has no \"command\".");
    if (!command->is_string())
        return FailedAnswer(APIERR_BADPARS, "\"command\" must be a text.");
    Json parameters = Json::object();
    if (const auto given = request.find("parameters"); given != request.end() && !given->is_null()) {
        if (!given->is_object())
            return FailedAnswer(APIERR_BADPARS, "\"parameters\" must be an object.");
        parameters = *given;
    }
    const std::string name = command->get<std::string>();
    if (name.rfind("Host.", 0) == 0 && host.options.control)
        return HandleControlCommand(host, name, parameters);
    return ApiCommand(host, name, parameters);
}

std::string HandleRequestText(Host& host, std::string_view body)
{
    Json answer;
    try {
        if (JSON::ExceedsNestingDepth(body, JSON::kMaxNestingDepth)) {
            answer = FailedAnswer(APIERR_BADPARS, "The request nests deeper than " + std::to_string(JSON::kMaxNestingDepth) + " levels.");
        } else {
            Json request;
            std::string reason;
            if (!HostModel::ParseJsonText(body, request, reason))
                answer = FailedAnswer(APIERR_BADPARS, "The request " + reason + ".");
            else
                answer = HandleRequest(host, request);
        }
    } catch (const std::exception& exception) {
        answer = FailedAnswer(APIERR_GENERAL, std::string("The request could not be handled: ") + exception.what());
    }
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace DevHost
