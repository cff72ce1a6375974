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
                                    GS::ObjectStateValue parameterValue, GS::ObjectState& response)
{
    API_AddOnCommand* command = host.registries.FindCommand(commandNamespace, commandName);
    if (command == nullptr) {
        if (!host.registries.HasNamespace(commandNamespace))
            return FailedAnswer(APIERR_NOTFOUND, "No add-on serves the command namespace \"" + commandNamespace + "\".");
        return FailedAnswer(APIERR_NOTFOUND, "The namespace \"" + commandNamespace + "\" has no command \"" + commandName + "\".");
    }

    // The schema judges the parameters as the command receives them, so both come from one tree.
    if (host.options.checkInput && host.schemas.ChecksInput(*command)) {
        if (const auto problem = host.schemas.CheckInput(*command, parameterValue))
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
                                           commandName->get_ref<const std::string&>(),
                                           JSON::ToObjectStateValue(*commandParameters), response))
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
    if (name.rfind("Host.", 0) == 0) {
        reply.answer = HandleControlCommand(host, name, *parameters);
        return;
    }
    ApiCommand(host, name, *parameters, reply);
}

// The member when it is of that kind; kNone when it is left out or of another kind.
std::size_t MemberOfKind(const HostModel::PlainJsonValues& request, std::size_t object, std::string_view name,
                         HostModel::PlainJsonValues::Entry::Kind kind)
{
    const std::size_t member = request.Member(object, name);
    return member != HostModel::PlainJsonValues::kNone && request.At(member).kind == kind ? member
                                                                                           : HostModel::PlainJsonValues::kNone;
}

// Whether the member is an object, or left out or null (kNone then), as ObjectMemberOrEmpty takes it.
bool ObjectOrLeftOut(const HostModel::PlainJsonValues& request, std::size_t parent, std::string_view name, std::size_t& object)
{
    using Kind = HostModel::PlainJsonValues::Entry::Kind;
    object = request.Member(parent, name);
    if (object == HostModel::PlainJsonValues::kNone || request.At(object).kind == Kind::Null) {
        object = HostModel::PlainJsonValues::kNone;
        return true;
    }
    return request.At(object).kind == Kind::Object;
}

// The requests clients send most, well formed, answered from the request text as it lies, without
// the library's document: "API.IsAlive" and "API.ExecuteAddOnCommand", whose parameters become the
// command's tree at once. False for any other request; HandleRequest answers that one (and says
// what is wrong with it).
bool AnswerCommonRequest(Host& host, const HostModel::PlainJsonValues& request, Reply& reply)
{
    using Kind = HostModel::PlainJsonValues::Entry::Kind;
    constexpr std::size_t kNone = HostModel::PlainJsonValues::kNone;
    constexpr std::size_t kTop = HostModel::PlainJsonValues::kTop;
    const std::size_t command = MemberOfKind(request, kTop, "command", Kind::Text);
    std::size_t parameters = kNone;
    if (command == kNone || !ObjectOrLeftOut(request, kTop, "parameters", parameters))
        return false;
    const std::string_view name = request.At(command).text;
    if (name == "API.IsAlive") {
        reply.fixedText = kIsAliveText;
        return true;
    }
    if (name != "API.ExecuteAddOnCommand" || parameters == kNone)
        return false;
    const std::size_t commandId = MemberOfKind(request, parameters, "addOnCommandId", Kind::Object);
    if (commandId == kNone)
        return false;
    const std::size_t commandNamespace = MemberOfKind(request, commandId, "commandNamespace", Kind::Text);
    const std::size_t commandName = MemberOfKind(request, commandId, "commandName", Kind::Text);
    std::size_t commandParameters = kNone;
    if (commandNamespace == kNone || commandName == kNone ||
        !ObjectOrLeftOut(request, parameters, "addOnCommandParameters", commandParameters))
        return false;
    GS::ObjectState response;
    if (auto failure = RunAddOnCommand(host, std::string(request.At(commandNamespace).text), std::string(request.At(commandName).text),
                                       commandParameters != kNone ? request.ToObjectStateValue(commandParameters)
                                                                  : GS::ObjectStateValue(GS::ObjectState()),
                                       response))
        reply.answer = std::move(*failure);
    else
        reply.commandResponse = std::move(response);
    return true;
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

std::string AnswerText(const Json& answer)
{
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ExecuteAddOnCommand(Host& host, const std::string& commandNamespace, const std::string& commandName,
                         const Json& parameters)
{
    GS::ObjectState response;
    if (auto failure = RunAddOnCommand(host, commandNamespace, commandName, JSON::ToObjectStateValue(parameters), response))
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
        HostModel::PlainJsonValues requestValues;
        if (requestValues.Read(body, JSON::kMaxNestingDepth)) {
            if (!AnswerCommonRequest(host, requestValues, reply)) {
                // The quick reader takes this text into the document too.
                HostModel::ReadPlainJsonText(body, JSON::kMaxNestingDepth, request);
                HandleRequest(host, request, reply);
            }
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
            std::string text;
            // Room for most answers at once, rather than growing step by step.
            text.reserve(1024);
            text += kCommandResponseOpening;
            JSON::AppendCompactText(*reply.commandResponse, text);
            text += "}}";
            return text;
        }
    } catch (const std::exception& exception) {
        reply.answer = FailedAnswer(APIERR_GENERAL, std::string("The request could not be handled: ") + exception.what());
    }
    return AnswerText(reply.answer);
}

}  // namespace DevHost
