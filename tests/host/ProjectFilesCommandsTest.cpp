// Opening, closing and saving projects, the hotlink tree, and IFC file operations through the
// host's IFC add-on: the add-on's checks of paths and words, the records it hands over, and that
// its commands keep serving whatever project the host has open.

#include "ProjectCommandsSupport.hpp"
#include "TestPlatform.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace HostTests {
namespace {

namespace fs = std::filesystem;

class ProjectFilesCommandsTest : public ProjectCommandsTest {
protected:
    void SetUp() override
    {
        ProjectCommandsTest::SetUp();
        folder = fs::temp_directory_path() / ("ombravo-project-files-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        fs::remove_all(folder);
        ProjectCommandsTest::TearDown();
    }

    // A project file of the sample under the name, with the project's name changed.
    std::string WriteProject(const std::string& fileName, const std::string& projectName)
    {
        HostModel::Project project = HostModel::SampleProject();
        project.name = projectName;
        const std::string path = (folder / fileName).string();
        std::string error;
        EXPECT_TRUE(HostModel::SaveProjectFile(project, path, error)) << error;
        return path;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }

    Json Open(const std::string& path) { return Run("OpenProject", {{"projectFilePath", path}}); }

    fs::path folder;
};

TEST_F(ProjectFilesCommandsTest, OnlyPlanFilesAndArchivesOpenWhateverTheCaseOfTheExtension)
{
    const std::string badExtension = "projectFilePath parameter is invalid, the extension must be pln or pla";
    const struct {
        std::string name;
        Json answer;
    } cases[] = {
        {"Harbour.pln", kSucceeded},
        {"Harbour.PLA", kSucceeded},
        {"Harbour.v2.Pln", kSucceeded},
        {"Harbour.pln.bak", FailedResult(APIERR_BADPARS, badExtension)},
        {"Harbour.plnx", FailedResult(APIERR_BADPARS, badExtension)},
        {"Harbour", FailedResult(APIERR_BADPARS, badExtension)},
        {".pln", FailedResult(APIERR_BADPARS, badExtension)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteProject(c.name, "Opened " + c.name);
        EXPECT_EQ(Open(path), c.answer);
        if (c.answer == kSucceeded) {
            // The host opens an archive only as an archive: the kind matched the extension.
            EXPECT_EQ(host->project.name, "Opened " + c.name);
            EXPECT_EQ(host->projectPath, path);
        }
    }
}

TEST_F(ProjectFilesCommandsTest, OpenRefusesWhatIsNoFileName)
{
    EXPECT_EQ(Run("OpenProject", Json::object()), FailedResult(APIERR_BADPARS, "projectFilePath parameter is missing"));
    for (const char* path : {"", "/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Open(path), FailedResult(APIERR_BADPARS, "projectFilePath parameter is invalid"));
    }
    EXPECT_TRUE(Calls("HostProjectOpen").empty());
}

TEST_F(ProjectFilesCommandsTest, AProjectThatCannotBeOpenedLeavesTheOpenOneAsItIs)
{
    std::ofstream((folder / "broken.pln").string()) << "{ not a project";
    const struct {
        std::string path;
        GSErrCode code;
    } cases[] = {{(folder / "missing.pln").string(), APIERR_NOTFOUND}, {(folder / "broken.pln").string(), APIERR_GENERAL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Open(c.path), FailedResult(c.code, "Failed to open the given project"));
        EXPECT_EQ(host->project.name, "Harbour Lane Apartments");
        EXPECT_FALSE(host->projectPath.has_value());
    }
}

TEST_F(ProjectFilesCommandsTest, CommandsServeTheProjectOpenedAfterThem)
{
    const std::string path = WriteProject("Pier.pln", "Pier Street Offices");
    ASSERT_EQ(Open(path), kSucceeded);
    EXPECT_EQ(Run("GetProjectInfo"), Json({{"isUntitled", false},
                                           {"isTeamwork", false},
                                           {"projectLocation", path},
                                           {"projectPath", path},
                                           {"projectName", "Pier Street Offices"}}));

    // A change saved in place is in the file, which stays a project file the host reads.
    ASSERT_EQ(Run("SetProjectInfoField", {{"projectInfoId", "PROJECT_NUMBER"}, {"projectInfoValue", "PS-7"}}), Json::object());
    ASSERT_EQ(Run("SaveProject"), kSucceeded);
    HostModel::Project saved;
    std::string error;
    ASSERT_TRUE(HostModel::LoadProjectFile(path, saved, error)) << error;
    EXPECT_EQ(saved.settings.FindField("PROJECT_NUMBER")->value, "PS-7");
    EXPECT_EQ(saved.name, "Pier Street Offices");

    // Closing leaves an untitled project, which the commands serve just as well.
    EXPECT_EQ(Run("CloseProject"), kSucceeded);
    EXPECT_EQ(Run("GetProjectInfo"), Json({{"isUntitled", true}, {"isTeamwork", false}}));
    EXPECT_EQ(Run("GetStories")["stories"].size(), 1u);
    EXPECT_EQ(Run("GetHotlinks"), Json({{"hotlinks", Json::array()}}));
}

TEST_F(ProjectFilesCommandsTest, CloseAlwaysReportsThatThereWasNoProjectToClose)
{
    for (GSErrCode code : {kInjected, APIERR_GENERAL}) {
        Fail(HostOpId::HostProjectClose, code);
        EXPECT_EQ(Run("CloseProject"),
                  FailedResult(static_cast<GSErrCode>(0x8106038C), "Failed to close the project. There might be none currently open."));
    }
    EXPECT_EQ(host->project.name, "Harbour Lane Apartments");
}

TEST_F(ProjectFilesCommandsTest, SaveRefusalsGiveTheCodeInDecimalAndInHexadecimal)
{
    // The untitled sample has no file to save to.
    EXPECT_EQ(Run("SaveProject"), FailedResult(APIERR_REFUSEDCMD, "Failed to save the project: Archicad error -2130313013 (0x810600CB)."));
    host->projectPath = (folder / "Harbour.pln").string();
    Fail(HostOpId::HostProjectSave, APIERR_GENERAL);
    EXPECT_EQ(Run("SaveProject"), FailedResult(APIERR_GENERAL, "Failed to save the project: Archicad error -2130313215 (0x81060001)."));
    Fail(HostOpId::HostProjectSave, 42);
    EXPECT_EQ(Run("SaveProject"), FailedResult(42, "Failed to save the project: Archicad error 42 (0x0000002A)."));
    EXPECT_FALSE(fs::exists(folder / "Harbour.pln"));
    EXPECT_EQ(Run("SaveProject"), kSucceeded);
    EXPECT_TRUE(fs::exists(folder / "Harbour.pln"));
}

TEST_F(ProjectFilesCommandsTest, HotlinksAreNestedBelowTheirKindsRootsWithWhatEachNodeHas)
{
    // The sample: a module with a nested module, a module without a file, an external drawing.
    EXPECT_EQ(Run("GetHotlinks"),
              Json({{"hotlinks",
                     {{{"location", TestSupport::NativeSpelling("/projects/harbour-lane/site/Neighbours.mod")},
                       {"children", {{{"location", TestSupport::NativeSpelling("/projects/harbour-lane/site/Terraces.mod")}}}}},
                      Json::object(),
                      {{"location", TestSupport::NativeSpelling("/projects/harbour-lane/survey/Survey.dwg")}}}}}));

    LoadChangedSample([](Json& project) { project.erase("hotlinks"); });
    EXPECT_EQ(Run("GetHotlinks"), Json({{"hotlinks", Json::array()}}));
}

TEST_F(ProjectFilesCommandsTest, AKindTheHostCannotListIsLeftOut)
{
    Fail(HostOpId::HostHotlinkRootNodeGet);  // the modules
    EXPECT_EQ(Run("GetHotlinks"), Json({{"hotlinks", {{{"location", TestSupport::NativeSpelling("/projects/harbour-lane/survey/Survey.dwg")}}}}}));
    Fail(HostOpId::HostHotlinkNodeTreeGet, kInjected, 1);  // the external drawings
    EXPECT_EQ(Run("GetHotlinks")["hotlinks"].size(), 2u);
    // A node the host cannot read is written without its location.
    Fail(HostOpId::HostHotlinkNodeGet);
    EXPECT_EQ(Run("GetHotlinks")["hotlinks"][0],
              Json({{"children", {{{"location", TestSupport::NativeSpelling("/projects/harbour-lane/site/Terraces.mod")}}}}}));
}

class IfcFileOperationTest : public ProjectFilesCommandsTest {
protected:
    Json Operation(const Json& parameters) { return Run("IFCFileOperation", parameters); }
};

TEST_F(IfcFileOperationTest, WordsAreCheckedExactlyAndInOrder)
{
    const std::string path = (folder / "model.ifc").string();
    const struct {
        Json parameters;
        const char* message;
    } cases[] = {
        {{{"method", "save"}}, "ifcFilePath parameter is missing"},
        {{{"ifcFilePath", path}}, "method parameter is missing"},
        {{{"method", "Open"}, {"ifcFilePath", path}}, "method parameter is invalid"},
        {{{"method", "export"}, {"ifcFilePath", path}, {"fileType", "IFC"}}, "method parameter is invalid"},
        {{{"method", "save"}, {"ifcFilePath", path}, {"fileType", "IFC"}}, "fileType parameter is invalid"},
        {{{"method", "save"}, {"ifcFilePath", path}, {"fileType", "ifcXML"}}, "fileType parameter is invalid"},
        {{{"method", "save"}, {"ifcFilePath", ""}}, "ifcFilePath parameter is invalid"},
        {{{"method", "save"}, {"ifcFilePath", "/"}}, "ifcFilePath parameter is invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters.dump());
        EXPECT_EQ(Operation(c.parameters), FailedResult(APIERR_BADPARS, c.message));
    }
    EXPECT_TRUE(Calls("HostAddOnCommandCall").empty());
}

TEST_F(IfcFileOperationTest, TheIfcAddOnGetsTheMethodTheFileTypeAndThePath)
{
    const std::string path = (folder / "model.ifczip").string();
    const struct {
        Json parameters;
        Int16 method;
        Int16 fileType;
    } cases[] = {
        {{{"method", "save"}, {"ifcFilePath", path}}, 4, 1},
        {{{"method", "open"}, {"ifcFilePath", path}, {"fileType", "ifcxml"}}, 1, 2},
        {{{"method", "merge"}, {"ifcFilePath", path}, {"fileType", "ifczip"}}, 2, 3},
        {{{"method", "save"}, {"ifcFilePath", path}, {"fileType", "ifcxmlzip"}}, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters.dump());
        EXPECT_EQ(Operation(c.parameters), kSucceeded);
        ASSERT_FALSE(host->ifcFileOperations.empty());
        const DevHost::IfcFileOperationCall& call = host->ifcFileOperations.back();
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.fileType, c.fileType);
        EXPECT_EQ(call.fileFormat, 35);
        EXPECT_EQ(call.options, 1);
        EXPECT_EQ(call.path, path);
        EXPECT_EQ(call.fileName, "model.ifczip");
    }
    EXPECT_NE(ReadFile(path).find("Ombravo development host IFC"), std::string::npos);
}

TEST_F(IfcFileOperationTest, ARefusalOfTheIfcAddOnIsPassedOn)
{
    EXPECT_EQ(Operation({{"method", "open"}, {"ifcFilePath", (folder / "missing.ifc").string()}}),
              FailedResult(APIERR_NOTFOUND, "Failed to execute the IFC operation"));
    EXPECT_EQ(Operation({{"method", "save"}, {"ifcFilePath", (folder / "no-folder" / "model.ifc").string()}}),
              FailedResult(IO::ErrIO, "Failed to execute the IFC operation"));
    Fail(HostOpId::HostAddOnCommandCall);
    EXPECT_EQ(Operation({{"method", "save"}, {"ifcFilePath", (folder / "model.ifc").string()}}),
              FailedResult(kInjected, "Failed to execute the IFC operation"));
    EXPECT_FALSE(fs::exists(folder / "model.ifc"));
}

}  // namespace
}  // namespace HostTests
