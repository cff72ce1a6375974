#pragma once

// The host's JSON interface: one request document in, one answer document out. Commands run on
// the host's main thread; the request's text is read and the answer's written on the thread the
// request arrived on.

#include "Host.hpp"
#include "server/MainThread.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace DevHost {

using Json = nlohmann::ordered_json;

// {"succeeded": true, "result": ...}
Json SucceededAnswer(Json result);
// {"succeeded": false, "error": {"code": ..., "message": ...}}
Json FailedAnswer(GSErrCode code, const std::string& message);

// The request text as a document, or the answer it gets without reaching the host (malformed
// JSON, nesting too deep). Needs no host state; never throws.
struct ParsedRequest {
    Json request;
    std::optional<Json> answer;
};
ParsedRequest ParseRequestText(std::string_view body);
// The answer of a parsed request; never throws.
Json AnswerRequest(Host& host, const Json& request);
// The answer's text; never throws.
std::string AnswerText(const Json& answer);

// Parses the request text and answers, all on the calling thread; never throws.
std::string HandleRequestText(Host& host, std::string_view body);
// The same, with only the answering on the main thread: the text is parsed and the answer written
// on the calling thread. A command that asked the host to quit stops the main thread after its
// answer.
std::string HandleRequestTextOnMainThread(Host& host, std::string_view body, MainThreadQueue& mainThread);
Json HandleRequest(Host& host, const Json& request);

// Runs one add-on command as "API.ExecuteAddOnCommand" does.
Json ExecuteAddOnCommand(Host& host, const std::string& commandNamespace, const std::string& commandName,
                         const Json& parameters);

}  // namespace DevHost
