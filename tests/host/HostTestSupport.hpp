#pragma once

// In-process host tests: a development host in this process loads the add-on build of this
// variant through the real hand-shake; tests call its entry points and commands directly.

#include "Host.hpp"
#include "server/JsonInterface.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace HostTests {

using Json = nlohmann::ordered_json;

inline const std::string kAddOnPath = OMBRAVO_ADDON_PATH;

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<DevHost::Host>(options);
        host->logs.RecordCalls(true);
    }
    void TearDown() override { host.reset(); }

    // The whole hand-shake; the test fails at once when the add-on cannot be loaded.
    void LoadAddOn()
    {
        std::string error;
        ASSERT_TRUE(host->LoadAddOn(kAddOnPath, error)) << error;
    }

    void OpenAddOn()
    {
        std::string error;
        ASSERT_TRUE(host->OpenAddOn(kAddOnPath, error)) << error;
    }

    Json Request(const Json& request) { return DevHost::HandleRequest(*host, request); }

    // Runs an add-on command and answers its response ("addOnCommandResponse"); fails the test
    // when the host refused the call itself.
    Json Execute(const std::string& commandNamespace, const std::string& name, const Json& parameters = Json::object())
    {
        const Json answer = DevHost::ExecuteAddOnCommand(*host, commandNamespace, name, parameters);
        EXPECT_TRUE(answer.value("succeeded", false)) << answer.dump();
        return answer.contains("result") ? answer["result"]["addOnCommandResponse"] : Json();
    }

    std::vector<std::string> Calls(const std::string& operation)
    {
        std::vector<std::string> matching;
        for (const std::string& call : host->logs.Calls(false))
            if (call == operation)
                matching.push_back(call);
        return matching;
    }

    DevHost::HostOptions options;
    std::unique_ptr<DevHost::Host> host;
};

}  // namespace HostTests
