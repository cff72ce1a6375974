// "CreateSections" and "CreateInteriorElevations" in-process: whatever becomes of an item, the
// element's memo, the marker's memo and the parameter list attached to the marker go back to
// the host kit.

#include "HostTestSupport.hpp"

#include "GSRoot/MemoryHandles.hpp"

namespace HostTests {
namespace {

Json Point(double x, double y)
{
    return {{"x", x}, {"y", y}};
}

class ViewpointCommandsTest : public HostTest {
protected:
    // GoogleTest constructs the fixture before calling SetUp, so the option is already in place
    // when the base class sets up.
    ViewpointCommandsTest() { options.checkInput = false; }

    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
    }

    Json Vexal(const std::string& name, const Json& parameters) { return Execute("OmbravoVexal", name, parameters); }
};

TEST_F(ViewpointCommandsTest, EveryPathGivesTheMemosAndParametersBack)
{
    const Json section = {{"startCoordinate", Point(0, 0)}, {"endCoordinate", Point(4, 0)}, {"name", "S"}};
    const Json elevation = {{"nodeCoordinates", Json::array({Point(0, 0), Point(3, 0), Point(3, 2)})}, {"name", "IE"}};
    // Differs from the elevation that succeeds in the depth alone, so a refusal can come from
    // nothing else.
    Json lookingBack = elevation;
    lookingBack["depth"] = -1;
    struct Path {
        const char* what;
        const char* command;
        const char* list;
        Json item;
        // Empty when no host operation is made to fail; the item can still be refused for its own
        // values.
        std::optional<HostOpId> failing;
        bool created;
    };
    // Mixes successes, items refused for their input, such as a section from (0, 0) to (0, 0), and
    // host operations failing at different steps, since each way out has its own releases to make.
    const Path paths[] = {
        {"a section", "CreateSections", "sectionsData", section, std::nullopt, true},
        {"points too close", "CreateSections", "sectionsData", {{"startCoordinate", Point(0, 0)}, {"endCoordinate", Point(0, 0)}}, std::nullopt, false},
        {"refused defaults", "CreateSections", "sectionsData", section, HostOpId::HostElementDefaultsGetWithSubElements, false},
        {"refused section", "CreateSections", "sectionsData", section, HostOpId::HostElementCreateWithSubElements, false},
        {"an interior elevation", "CreateInteriorElevations", "interiorElevationsData", elevation, std::nullopt, true},
        {"a repeated point", "CreateInteriorElevations", "interiorElevationsData",
         {{"nodeCoordinates", Json::array({Point(0, 0), Point(3, 0), Point(3, 0)})}}, std::nullopt, false},
        {"refused parameters", "CreateInteriorElevations", "interiorElevationsData", elevation, HostOpId::HostLibraryPartParametersGet, false},
        {"refused interior elevation", "CreateInteriorElevations", "interiorElevationsData", elevation,
         HostOpId::HostElementCreateWithSubElements, false},
        {"a depth the host refuses", "CreateInteriorElevations", "interiorElevationsData", lookingBack,
         std::nullopt, false},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        // Counted anew for each path, so a leak is reported under the path that caused it and does
        // not spoil the next.
        const Int64 handles = BMGetLiveHandleCount();
        const Int64 pointers = BMGetLivePtrCount();
        const std::size_t elements = host->project.elements.Size();
        if (path.failing)
            host->faults.Fail(*path.failing, APIERR_GENERAL, 0, 1);
        const Json answer = Vexal(path.command, {{path.list, Json::array({path.item})}});
        // Cleared at once, so that a fault the command never reached cannot carry over to the next
        // path.
        host->faults.Clear();
        // A refused item still gets its entry in the answer. The assertion guards the indexing
        // that follows.
        ASSERT_EQ(answer["elements"].size(), 1u) << answer.dump();
        EXPECT_EQ(answer["elements"][0].contains("elementId"), path.created) << answer.dump();
        // A refusal must leave no half-made element in the project.
        EXPECT_EQ(host->project.elements.Size(), elements + (path.created ? 1 : 0));
        // Equality catches a missing release as well as one too many.
        EXPECT_EQ(BMGetLiveHandleCount(), handles);
        EXPECT_EQ(BMGetLivePtrCount(), pointers);
    }
}

}  // namespace
}  // namespace HostTests
