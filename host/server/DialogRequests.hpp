#pragma once

// What the user does to a modal dialog reaches it while the main thread waits in that dialog:
// the control commands "Host.AnswerAlert" and "Host.GetAlerts" are answered on the thread the
// request arrived on, every other request waits its turn on the main thread.

#include "Host.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace DevHost {

// The answer to a request for a modal dialog, or nothing for any other request.
std::optional<std::string> HandleDialogRequest(Host& host, std::string_view body);

}  // namespace DevHost
