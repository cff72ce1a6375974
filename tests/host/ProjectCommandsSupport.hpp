#pragma once

// What the tests of the general project, IFC file and teamwork commands share: the add-on
// loaded against a fresh sample project, the host's input check off (so that the add-on's own
// checks are reached), and every handle and pointer a command obtains given back.

#include "HostTestSupport.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <string>

namespace HostTests {

inline Json ErrorObject(GSErrCode code, const std::string& message)
{
    return {{"error", {{"code", code}, {"message", message}}}};
}

inline Json FailedResult(GSErrCode code, const std::string& message)
{
    return {{"error", {{"code", code}, {"message", message}}}, {"success", false}};
}

inline const Json kSucceeded = {{"success", true}};

// Any code a refusing host may answer; commands pass it on unchanged.
constexpr GSErrCode kInjected = static_cast<GSErrCode>(0x81060123);

class ProjectCommandsTest : public HostTest {
protected:
    ProjectCommandsTest() { options.checkInput = false; }

    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
        handlesBefore = BMGetLiveHandleCount();
        pointersBefore = BMGetLivePtrCount();
        host->logs.Calls(true);
        host->logs.UndoSteps(true);
    }

    void TearDown() override
    {
        EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore) << "every handle a command obtains is given back";
        EXPECT_EQ(BMGetLivePtrCount(), pointersBefore) << "every pointer a command obtains is given back";
        HostTest::TearDown();
    }

    Json Run(const std::string& name, const Json& parameters = Json::object()) { return Execute("OmbravoVexal", name, parameters); }

    void Fail(HostOpId operation, GSErrCode code = kInjected, Int32 skip = 0) { host->faults.Fail(operation, code, skip, 1); }

    // Replaces the open project with the sample changed by the function.
    template <typename Change>
    void LoadChangedSample(Change change)
    {
        Json document = HostModel::ProjectToJson(HostModel::SampleProject());
        change(document);
        HostModel::Project project;
        std::string error;
        ASSERT_TRUE(HostModel::ProjectFromJson(document, project, error)) << error;
        host->ReplaceProject(std::move(project));
    }

    std::vector<std::string> UndoTitles()
    {
        std::vector<std::string> titles;
        for (const DevHost::UndoLogEntry& step : host->logs.UndoSteps(false))
            titles.push_back(step.title);
        return titles;
    }

    Int64 handlesBefore = 0;
    Int64 pointersBefore = 0;
};

inline std::string GuidTextOf(const API_Guid& guid)
{
    return APIGuidToString(guid).ToUtf8();
}

}  // namespace HostTests
