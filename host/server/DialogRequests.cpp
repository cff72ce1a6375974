/*
 * Picks the two alert commands out of the raw request texts, with the cheap tests before the JSON
 * parse, and gives every other request back unanswered.
 */
#include "server/DialogRequests.hpp"

#include "server/JsonInterface.hpp"

#include "JSONConversion/JSONConversion.hpp"
#include "JSONConversion/NlohmannBridge.hpp"

namespace DevHost {

namespace {

// A dialog request is small; a large body is not read twice.
constexpr std::size_t kMaxDialogRequestBytes = 4096;

bool IsDialogCommand(const std::string& name)
{
    return name == "Host.AnswerAlert" || name == "Host.GetAlerts";
}

}  // namespace

std::optional<std::string> HandleDialogRequest(Host& host, std::string_view body)
{
    // Finding "Host." only lets a body through to the parse; the "command" member decides.
    if (!host.options.control || body.size() > kMaxDialogRequestBytes || body.find("Host.") == std::string_view::npos)
        return std::nullopt;
    if (JSON::ExceedsNestingDepth(body, JSON::kMaxNestingDepth))
        return std::nullopt;
    // Parsing without exceptions turns malformed text into a discarded value, which is no object
    // and so is left unanswered here.
    const Json request = Json::parse(body.begin(), body.end(), nullptr, false);
    if (!request.is_object())
        return std::nullopt;
    const auto command = request.find("command");
    if (command == request.end() || !command->is_string() || !IsDialogCommand(command->get<std::string>()))
        return std::nullopt;
    return HandleRequestText(host, body);
}

}  // namespace DevHost
