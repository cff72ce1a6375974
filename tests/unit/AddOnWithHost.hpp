#pragma once

// For the add-on's pieces that call the host: the add-on's code linked into this test program
// talks to an in-process development host through the host's real function table, without
// loading a library. Each test gets a fresh host with the sample project.

#include "Host.hpp"
#include "HostInterface.hpp"

#include <gtest/gtest.h>

#include <memory>

class AddOnWithHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<DevHost::Host>(DevHost::HostOptions{});
        host->logs.RecordCalls(true);
        table_ = DevHost::BuildHostFunctionTable({});
        HostInterface::AdoptHostFunctionTable(table_.data());
        HostInterface::SetAddOnToken(host->Token());
    }

    void TearDown() override
    {
        HostInterface::SetAddOnToken(nullptr);
        // Later tests of pure pieces must not reach a host that is gone.
        const std::vector<HostFunction> empty(HostInterface::HostFunctionTableSize(), nullptr);
        HostInterface::AdoptHostFunctionTable(empty.data());
        host.reset();
    }

    // How often the add-on called a host operation.
    std::size_t CallsOf(const std::string& operation)
    {
        std::size_t count = 0;
        for (const std::string& call : host->logs.Calls(false))
            count += call == operation ? 1 : 0;
        return count;
    }

    std::unique_ptr<DevHost::Host> host;

private:
    std::vector<HostFunction> table_;
};
