#pragma once

// The user signed in to the host application (not a part of any project). The development
// host starts signed in as a developer of no organization; "Host.SetUser" changes that.

#include <optional>
#include <string>
#include <vector>

namespace DevHost {

struct UserIdentity {
    // Nothing while nobody is signed in.
    std::optional<std::string> userId = std::string("5D1C7E2A-4B8F-4C3D-9E6A-0F2B8D4C6A19");
    // Nothing while the host does not know them.
    std::optional<std::vector<std::string>> organizationIds = std::vector<std::string>();
};

}  // namespace DevHost
