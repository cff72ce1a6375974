/*
 * Each function stands alone and hands its work straight to a POSIX or C library call.
 */
#include "app/HostPlatform.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace DevHost {

std::optional<std::string> MakeUniqueFolder(const std::string& parent, const std::string& prefix)
{
    // mkdtemp overwrites the six X characters in place, so the same buffer holds the final path
    // afterwards.
    std::string pattern = (std::filesystem::path(parent) / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        return std::nullopt;
    return pattern;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void IgnoreBrokenConnections()
{
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace DevHost
