#pragma once

// What the development host asks of the operating system beyond the host kit: its own folder,
// new folders, its command line and broken connections. One implementation per
// platform (HostPlatform.Posix.cpp, HostPlatform.Windows.cpp); paths are UTF-8.

#include <optional>
#include <string>
#include <vector>

namespace DevHost {

// The folder of the running program; "." when the system does not tell.
std::string ProgramFolder();

// A new empty folder inside `parent` whose name starts with `prefix` and is not taken yet.
std::optional<std::string> MakeUniqueFolder(const std::string& parent, const std::string& prefix);

// The program's arguments as UTF-8 texts (argv[0] first).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// A client that hangs up while its answer is being sent must not end the host.
void IgnoreBrokenConnections();

}  // namespace DevHost
