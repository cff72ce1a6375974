#pragma once

// The control interface: commands of the namespace "Host." for tests and demos, present only
// when the host runs with --control.

#include "Host.hpp"

#include <nlohmann/json.hpp>

namespace DevHost {

// Every "Host." request comes here; without --control it answers the unknown-command error with
// the hint where the control interface is served.
nlohmann::ordered_json HandleControlCommand(Host& host, const std::string& name, const nlohmann::ordered_json& parameters);

}  // namespace DevHost
