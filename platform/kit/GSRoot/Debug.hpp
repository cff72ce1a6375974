#pragma once

// The kit's debug output. Add-ons write with DBPrintf; the host decides where it goes.

#include <functional>
#include <string>

void DBPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace GS {
// Installs the receiver of debug output (the host's debug log); empty to drop it.
void SetDebugOutputHandler(std::function<void(const std::string&)> handler);
}
