#pragma once

// The host's JSON interface: one request document in, one answer document out. Runs on the
// host's main thread.

#include "Host.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace DevHost {

using Json = nlohmann::ordered_json;

// {"succeeded": true, "result": ...}
Json SucceededAnswer(Json result);
// {"succeeded": false, "error": {"code": ..., "message": ...}}
Json FailedAnswer(GSErrCode code, const std::string& message);
// The compact text of an answer. Texts from outside (paths, names) may hold bytes that are no
// UTF-8; those are written as U+FFFD rather than thrown.
std::string AnswerText(const Json& answer);

// Parses the request text and answers; never throws.
std::string HandleRequestText(Host& host, std::string_view body);
Json HandleRequest(Host& host, const Json& request);

// Runs one add-on command as "API.ExecuteAddOnCommand" does.
Json ExecuteAddOnCommand(Host& host, const std::string& commandNamespace, const std::string& commandName,
                         const Json& parameters);

}  // namespace DevHost
