#include "server/JsonInterface.hpp"

#include "JSONConversion/JSONConversion.hpp"
#include "JSONConversion/NlohmannBridge.hpp"
#include "model/JsonText.hpp"
#include "server/ControlInterface.hpp"

#include <optional>

namespace DevHost {

namespace {

constexpr Int32 kBuildNumber = 3000;

std::string CommandTitle(const std::string& commandNamespace, const std::string& commandName)
{
    return commandNamespace + "." + commandName;
}

// An answer as it is built: a document, a fixed text, or a command's answer tree that is written
// out as text once, inside the succeeded answer, without a document of it in between.
struct Reply {
    Json answer;
    std::optional<GS::ObjectState> commandResponse;
    const char* fixedText = nullptr;
};

// The object member of that name, in place; an empty object when it is left out or null;
// nothing, and the failure in the reply, when it is of another kind.
const Json* ObjectMemberOrEmpty(const Json& parent, const char* name, Reply& reply)
{
    static const Json none = Json::object();
    const auto given = parent.find(name);
    if (given == parent.end() || given->is_null())
        return &none;
    if (!given->is_object()) {
        std::string message = "\"";
        message.append(name).append("\" must be an object.");
        reply.answer = FailedAnswer(APIERR_BADPARS, message);
        return nullptr;
    }
    return &*given;
}

constexpr const char* kIsAliveText = R"({"succeeded":true,"result":{"isAlive":true}})";
constexpr const char* kCommandResponseOpening = R"({"succeeded":true,"result":{"addOnCommandResponse":)";

// Runs the command; a failure answer, or nothing and the command's answer in response.
std::optional<Json> RunAddOnCommand(Host& host, const std::string& commandNamespace, const std::string& commandName,
                                    const Json& parameters, GS::ObjectState& response)
{
    API_AddOnCommand* command = host.registries.FindCommand(commandNamespace, commandName);
    if (command == nullptr) {
        if (!host.registries.HasNamespace(commandNamespace))
            return FailedAnswer(APIERR_NOTFOUND, "No add-on serves the command namespace \"" + commandNamespace + "\".");
        return FailedAnswer(APIERR_NOTFOUND, "The namespace \"" + commandNamespace + "\" has no command \"" + commandName + "\".");
    }

    // The schema judges the parameters as the command receives them, so both come from one tree.
    GS::ObjectStateValue parameterValue = JSON::ToObjectStateValue(parameters);
    if (host.options.checkInput && host.schemas.ChecksInput(*command)) {
        if (const auto problem = host.schemas.CheckInput(*command, JSON::ToPlainJson(parameterValue)))
            return FailedAnswer(APIERR_BADPARS, "The parameters of " + CommandTitle(commandNamespace, commandName) +
                                                    " do not match its input schema: " + *problem);
    }

    const GS::ObjectState parameterTree = std::move(parameterValue.GetObject());
    try {
        GS::ProcessControl processControl;
        response = command->Execute(parameterTree, processControl);
    } catch (...) {
        // No exception may cross the boundary; one that does is the add-on's fault, not the caller's.
        return FailedAnswer(APIERR_GENERAL, "The add-on command " + CommandTitle(commandNamespace, commandName) +
                                                " failed with an exception.");
    }

    if (!host.schemas.ResponseMatches(*command, response))
        command->ReportSchemaViolation(response);
    return std::nullopt;
}

void ApiCommand(Host& host, const std::string& name, const Json& parameters, Reply& reply)
{
    if (name == "API.IsAlive") {
        reply.fixedText = kIsAliveText;
        return;
    }
    if (name == "API.GetProductInfo") {
        reply.answer = SucceededAnswer({{"version", HostMajorVersion()}, {"buildNumber", kBuildNumber}, {"languageCode", "INT"}});
        return;
    }
    if (name == "API.ExecuteAddOnCommand") {
        const auto commandId = parameters.find("addOnCommandId");
        if (commandId == parameters.end() || !commandId->is_object()) {
            reply.answer = FailedAnswer(APIERR_BADPARS, "\"parameters\" needs the object \"addOnCommandId\".");
            return;
        }
        const auto commandNamespace = commandId->find("commandNamespace");
        const auto commandName = commandId->find("commandName");
        if (commandNamespace == commandId->end() || !commandNamespace->is_string() || commandName == commandId->end() ||
            !commandName->is_string()) {
            reply.answer = FailedAnswer(APIERR_BADPARS, "\"addOnCommandId\" needs the texts \"commandNamespace\" and \"commandName\".");
            return;
        }
        const Json* commandParameters = ObjectMemberOrEmpty(parameters, "addOnCommandParameters", reply);
        if (commandParameters == nullptr)
            return;
        GS::ObjectState response;
        if (auto failure = RunAddOnCommand(host, commandNamespace->get_ref<const std::string&>(),
                                           commandName->get_ref<const std::string&>(), *commandParameters, response))
            reply.answer = std::move(*failure);
        else
            reply.commandResponse = std::move(response);
        return;
    }
    reply.answer = FailedAnswer(APIERR_NOTFOUND, "Unknown command \"" + name + "\".");
}

void HandleRequest(Host& host, const Json& request, Reply& reply)
{
    if (!request.is_object()) {
        reply.answer = FailedAnswer(APIERR_BADPARS, "The request must be a JSON object.");
        return;
    }
    const auto command = request.find("command");
    if (command == request.end()) {
        reply.answer = FailedAnswer(APIERR_BADPARS, "The request has no \"command\".");
        return;
    }
    if (!command->is_string()) {
        reply.answer = FailedAnswer(APIERR_BADPARS, "\"command\" must be a text.");
        return;
    }
    const Json* parameters = ObjectMemberOrEmpty(request, "parameters", reply);
    if (parameters == nullptr)
        return;
    const std::string& name = command->get_ref<const std::string&>();
    if (name.rfind("Host.", 0) == 0 && host.options.control) {
        reply.answer = HandleControlCommand(host, name, *parameters);
        return;
    }
    ApiCommand(host, name, *parameters, reply);
}

Json ToAnswer(Reply& reply)
{
    if (reply.fixedText != nullptr)
        return Json::parse(reply.fixedText);
    if (reply.commandResponse.has_value())
        return SucceededAnswer({{"addOnCommandResponse", JSON::ToJson(*reply.commandResponse)}});
    return std::move(reply.answer);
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
    GS::ObjectState response;
    if (auto failure = RunAddOnCommand(host, commandNamespace, commandName, parameters, response))
        return std::move(*failure);
    return SucceededAnswer({{"addOnCommandResponse", JSON::ToJson(response)}});
}

Json HandleRequest(Host& host, const Json& request)
{
    Reply reply;
    HandleRequest(host, request, reply);
    return ToAnswer(reply);
}

std::string HandleRequestText(Host& host, std::string_view body)
{
    Reply reply;
    try {
        // Text the quick reader takes nests no deeper than the limit; any other goes the long way.
        Json request;
        if (HostModel::ReadPlainJsonText(body, JSON::kMaxNestingDepth, request)) {
            HandleRequest(host, request, reply);
        } else if (JSON::ExceedsNestingDepth(body, JSON::kMaxNestingDepth)) {
            reply.answer = FailedAnswer(APIERR_BADPARS, "The request nests deeper than " + std::to_string(JSON::kMaxNestingDepth) + " levels.");
        } else {
            std::string reason;
            if (!HostModel::ParseJsonText(body, request, reason))
                reply.answer = FailedAnswer(APIERR_BADPARS, "The request " + reason + ".");
            else
                HandleRequest(host, request, reply);
        }
        if (reply.fixedText != nullptr)
            return reply.fixedText;
        if (reply.commandResponse.has_value()) {
            std::string text = kCommandResponseOpening;
            JSON::AppendCompactText(*reply.commandResponse, text);
            text += "}}";
            return text;
        }
    } catch (const std::exception& exception) {
        reply.answer = FailedAnswer(APIERR_GENERAL, std::string("The request could not be handled: ") + exception.what());
    }
    return reply.answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace DevHost
