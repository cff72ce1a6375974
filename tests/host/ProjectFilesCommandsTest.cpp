// Opening, closing and saving projects, the hotlink tree, and IFC file operations through the
// host's IFC add-on: the add-on's checks of paths and words, the records it hands over, and that
// its commands keep serving whatever project the host has open.

#include "ProjectCommandsSupport.hpp"
#include "TestPlatform.hpp"

#include "ops/HostOperationImplementations.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace HostTests {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder on disk, on top of the host that ProjectCommandsTest provides.
// The tests write real project files into it with WriteProject, send their paths through the
// add-on with Open, and then compare both the command's answer and the state of host.
class ProjectFilesCommandsTest : public ProjectCommandsTest {
protected:
    // The base fixture is set up before the folder and torn down after it, so the folder exists
    // only while the base fixture does.
    void SetUp() override
    {
        ProjectCommandsTest::SetUp();
        // The process id keeps test processes that run at the same time apart, and the test's name
        // keeps the tests of one process apart.
        folder = fs::temp_directory_path() / ("ombravo-project-files-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left over from an earlier run would upset the tests that check for an empty
        // folder or count its entries. Removing a folder that does not exist is no error.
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
        // Each call starts from a fresh sample, so the project open in the host is not touched and
        // only the name tells the written files apart.
        HostModel::Project project = HostModel::SampleProject();
        project.name = projectName;
        const std::string path = (folder / fileName).string();
        std::string error;
        // A function that returns a value cannot use ASSERT_TRUE, which returns without one. A
        // failed save is therefore reported here, and the test goes on with the path.
        EXPECT_TRUE(HostModel::SaveProjectFile(project, path, error)) << error;
        return path;
    }

    // Reads the bytes as they are, without translating line ends. A file that cannot be opened
    // gives an empty string, so a search for expected content in it fails.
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

// Only what follows the last dot counts, in upper or lower case: "Harbour.v2.Pln" opens, while
// "Harbour.pln.bak" does not. A name that is nothing but ".pln" is refused like one without an
// extension.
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
        // A readable project is written under the refused names too, so a refusal can come only
        // from the name. Each project is named after its case, so one left open by an earlier case
        // cannot pass for the one just opened.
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
    // A parameter that is absent and one that names no file have different messages under the same
    // code.
    EXPECT_EQ(Run("OpenProject", Json::object()), FailedResult(APIERR_BADPARS, "projectFilePath parameter is missing"));
    // The name before a zero character is a project file that must not be opened in its place.
    const std::string beforeZero = WriteProject("Harbour.pln", "Harbour");
    // The zero character is added as a string of length one, because appending it as a C string
    // would add nothing.
    for (const std::string& path : {std::string(), std::string("/"), beforeZero + std::string(1, '\0') + "/Other.pln"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Open(path), FailedResult(APIERR_BADPARS, "projectFilePath parameter is invalid"));
    }
    // The add-on refuses these paths itself, before the host is asked to open anything.
    EXPECT_TRUE(Calls("HostProjectOpen").empty());
}

TEST_F(ProjectFilesCommandsTest, AProjectThatCannotBeOpenedLeavesTheOpenOneAsItIs)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host tries to read it.
    std::ofstream((folder / "broken.pln").string()) << "{ not a project";
    const struct {
        std::string path;
        GSErrCode code;
    } cases[] = {{(folder / "missing.pln").string(), APIERR_NOTFOUND}, {(folder / "broken.pln").string(), APIERR_GENERAL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The message is the same for both files. Only the code tells a file that is not there
        // from one that is no project.
        EXPECT_EQ(Open(c.path), FailedResult(c.code, "Failed to open the given project"));
        EXPECT_EQ(host->project.name, "Harbour Lane Apartments");
        // The sample was never saved, so a path here would mean that the failed open had already
        // replaced part of the host's state.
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
    // The command gets no path: it writes to the file that Open made the project's own.
    ASSERT_EQ(Run("SaveProject"), kSucceeded);
    HostModel::Project saved;
    std::string error;
    // The file is loaded into a separate project, so the checks below see what reached the disk
    // and not what the host still holds in memory.
    ASSERT_TRUE(HostModel::LoadProjectFile(path, saved, error)) << error;
    EXPECT_EQ(saved.settings.FindField("PROJECT_NUMBER")->value, "PS-7");
    EXPECT_EQ(saved.name, "Pier Street Offices");

    // After closing no project is open: the commands say so, and a second close finds none.
    EXPECT_EQ(Run("CloseProject"), kSucceeded);
    EXPECT_FALSE(host->projectOpen);
    EXPECT_EQ(Run("GetProjectInfo"), ErrorObject(APIERR_NOPLAN, "Failed to retrieve project information. Check the opened project!"));
    EXPECT_EQ(Run("GetStories"), ErrorObject(APIERR_NOPLAN, "Failed to retrive stories info."));
    // This command answers an empty list where the others give an error, in line with its leaving
    // out any hotlink kind that the host cannot list.
    EXPECT_EQ(Run("GetHotlinks"), Json({{"hotlinks", Json::array()}}));
    EXPECT_EQ(Run("SaveProject"), FailedResult(APIERR_NOPLAN, "Failed to save the project: Archicad error -2130313213 (0x81060003)."));
    // The literal is too large for a signed 32-bit code, so it is cast. 0x8106038C stands for the
    // negative number -2130312308.
    EXPECT_EQ(Run("CloseProject"),
              FailedResult(static_cast<GSErrCode>(0x8106038C), "Failed to close the project. There might be none currently open."));

    // Opening serves the opened project again.
    ASSERT_EQ(Open(path), kSucceeded);
    // The stories are asked for again because the same command has just answered with an error. A
    // state kept from the closed project would show here.
    EXPECT_EQ(Run("GetStories")["stories"].size(), 5u);
    EXPECT_EQ(Run("GetProjectInfo")["projectName"], "Pier Street Offices");
}

TEST_F(ProjectFilesCommandsTest, CloseAlwaysReportsThatThereWasNoProjectToClose)
{
    // The host's own code is not passed on: two different failures both end in the same fixed code
    // and message.
    for (GSErrCode code : {kInjected, APIERR_GENERAL}) {
        Fail(HostOpId::HostProjectClose, code);
        EXPECT_EQ(Run("CloseProject"),
                  FailedResult(static_cast<GSErrCode>(0x8106038C), "Failed to close the project. There might be none currently open."));
    }
    // The refused close left the project in the host, although the answer speaks of none being
    // open.
    EXPECT_EQ(host->project.name, "Harbour Lane Apartments");
}

// The message writes one 32-bit code twice, first as a signed number and then as its bits. For
// 0x810600CB that is 2164654283 - 4294967296 = -2130313013.
TEST_F(ProjectFilesCommandsTest, SaveRefusalsGiveTheCodeInDecimalAndInHexadecimal)
{
    // The untitled sample has no file to save to.
    EXPECT_EQ(Run("SaveProject"), FailedResult(APIERR_REFUSEDCMD, "Failed to save the project: Archicad error -2130313013 (0x810600CB)."));
    // With a path set, the project no longer counts as untitled, so the next refusals come from
    // the injected failures. No file is made at this point.
    host->projectPath = (folder / "Harbour.pln").string();
    Fail(HostOpId::HostProjectSave, APIERR_GENERAL);
    EXPECT_EQ(Run("SaveProject"), FailedResult(APIERR_GENERAL, "Failed to save the project: Archicad error -2130313215 (0x81060001)."));
    // A small positive code shows the padding: 42 is 2A in hexadecimal and is filled up to eight
    // digits.
    Fail(HostOpId::HostProjectSave, 42);
    EXPECT_EQ(Run("SaveProject"), FailedResult(42, "Failed to save the project: Archicad error 42 (0x0000002A)."));
    // Neither refused save has written anything, which must be checked before the save below
    // creates the file.
    EXPECT_FALSE(fs::exists(folder / "Harbour.pln"));
    // An injected failure is used up by one call, so the same command now reaches the disk.
    EXPECT_EQ(Run("SaveProject"), kSucceeded);
    EXPECT_TRUE(fs::exists(folder / "Harbour.pln"));
}

// A save writes the file the way every file is written: through a link, which stays, keeping the
// file's permission bits, and without a temporary file left beside it.
TEST_F(ProjectFilesCommandsTest, SavingWritesThroughALinkAndKeepsTheFilesMode)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build's standard library makes no symbolic links, and Windows files have no POSIX permission bits.";
#else
    const std::string real = WriteProject("Harbour.pln", "Before");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask of 022. A save
    // that replaced the file without copying its mode would be noticed.
    fs::permissions(real, fs::perms(0640), fs::perm_options::replace);
    // The target is a bare name, which the system resolves against the folder of the link and not
    // against the working directory.
    fs::create_symlink("Harbour.pln", folder / "Linked.pln");
    ASSERT_EQ(Open((folder / "Linked.pln").string()), kSucceeded);
    // The name is changed directly in the host's model, so only a save that really writes can
    // bring it into the file.
    host->project.name = "After";
    EXPECT_EQ(Run("SaveProject"), kSucceeded);
    EXPECT_TRUE(fs::is_symlink(folder / "Linked.pln"));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::mask, fs::perms(0640));
    HostModel::Project saved;
    std::string error;
    // The real file is read and not the link. Had the save replaced the link by a file of its own,
    // this one would still say "Before".
    ASSERT_TRUE(HostModel::LoadProjectFile(real, saved, error)) << error;
    EXPECT_EQ(saved.name, "After");
    // The two entries are the project file and the link. A temporary file left behind would make
    // three.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
#endif
}

// Each node carries only what it has: a node without nested ones has no "children", and the module
// without a file is an empty object that still keeps its place in the list. The roots of the kinds
// are not written.
TEST_F(ProjectFilesCommandsTest, HotlinksAreNestedBelowTheirKindsRootsWithWhatEachNodeHas)
{
    // The sample: a module with a nested module, a module without a file, an external drawing.
    EXPECT_EQ(Run("GetHotlinks"),
              Json({{"hotlinks",
                     {{{"location", TestSupport::NativeSpelling("/projects/harbour-lane/site/Neighbours.mod")},
                       {"children", {{{"location", TestSupport::NativeSpelling("/projects/harbour-lane/site/Terraces.mod")}}}}},
                      Json::object(),
                      {{"location", TestSupport::NativeSpelling("/projects/harbour-lane/survey/Survey.dwg")}}}}}));

    // A project without any hotlinks is no error and still answers with the list, only empty.
    LoadChangedSample([](Json& project) { project.erase("hotlinks"); });
    EXPECT_EQ(Run("GetHotlinks"), Json({{"hotlinks", Json::array()}}));
}

TEST_F(ProjectFilesCommandsTest, AKindTheHostCannotListIsLeftOut)
{
    // Modules are asked for first, so failing the first request for a root drops them and leaves
    // the drawing.
    Fail(HostOpId::HostHotlinkRootNodeGet);  // the modules
    EXPECT_EQ(Run("GetHotlinks"), Json({{"hotlinks", {{{"location", TestSupport::NativeSpelling("/projects/harbour-lane/survey/Survey.dwg")}}}}}));
    // The last argument lets one call pass before the failure. The tree of the modules is read,
    // that of the drawings is not, and the two top modules remain.
    Fail(HostOpId::HostHotlinkNodeTreeGet, kInjected, 1);  // the external drawings
    EXPECT_EQ(Run("GetHotlinks")["hotlinks"].size(), 2u);
    // A node the host cannot read is written without its location.
    Fail(HostOpId::HostHotlinkNodeGet);
    // Only the first node read fails, so the outer module loses its location while the nested one
    // keeps both its location and its place below it.
    EXPECT_EQ(Run("GetHotlinks")["hotlinks"][0],
              Json({{"children", {{{"location", TestSupport::NativeSpelling("/projects/harbour-lane/site/Terraces.mod")}}}}}));
}

// Sends IFC requests through the add-on's command, with the scratch folder of the base fixture for
// the files.
class IfcFileOperationTest : public ProjectFilesCommandsTest {
protected:
    Json Operation(const Json& parameters) { return Run("IFCFileOperation", parameters); }
};

// Words must match in case as well, so "Open" and "ifcXML" are refused. The row with both "export"
// and "IFC" is answered for its method, which shows that the method is checked before the file
// type.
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
        {{{"method", "save"}, {"ifcFilePath", (folder / "sub").string() + std::string(1, '\0') + "/x.ifc"}}, "ifcFilePath parameter is invalid"},
        {{{"method", "open"}, {"ifcFilePath", path + std::string(1, '\0') + "/x.ifc"}}, "ifcFilePath parameter is invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters.dump());
        EXPECT_EQ(Operation(c.parameters), FailedResult(APIERR_BADPARS, c.message));
    }
    // None of the refused requests gets as far as the IFC add-on.
    EXPECT_TRUE(Calls("HostAddOnCommandCall").empty());
    // Had a save cut its path at the zero character, a file named "sub" would be lying here.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(IfcFileOperationTest, TheIfcAddOnGetsTheMethodTheFileTypeAndThePath)
{
    const std::string path = (folder / "model.ifczip").string();
    // The order of the rows matters: the first one saves the file that the open and the merge then
    // read. All share one path ending in ".ifczip", yet the file type goes from 1 to 4, so it
    // follows the word and not the extension.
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
        // The loop must stop here when no call was recorded, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(host->ifcFileOperations.empty());
        const DevHost::IfcFileOperationCall& call = host->ifcFileOperations.back();
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.fileType, c.fileType);
        EXPECT_EQ(call.fileFormat, 35);
        EXPECT_EQ(call.options, 1);
        EXPECT_EQ(call.path, path);
        EXPECT_EQ(call.fileName, "model.ifczip");
    }
    // The mark in the file shows that a save really wrote to the path, beyond the call being
    // recorded.
    EXPECT_NE(ReadFile(path).find("Ombravo development host IFC"), std::string::npos);
}

TEST_F(IfcFileOperationTest, ARefusalOfTheIfcAddOnIsPassedOn)
{
    EXPECT_EQ(Operation({{"method", "open"}, {"ifcFilePath", (folder / "missing.ifc").string()}}),
              FailedResult(APIERR_NOTFOUND, "Failed to execute the IFC operation"));
    // A missing parent folder is not created for the file; the save fails instead.
    EXPECT_EQ(Operation({{"method", "save"}, {"ifcFilePath", (folder / "no-folder" / "model.ifc").string()}}),
              FailedResult(IO::ErrIO, "Failed to execute the IFC operation"));
    // Here the call to the IFC add-on itself is refused, though the path is good, so no file may
    // appear afterwards.
    Fail(HostOpId::HostAddOnCommandCall);
    EXPECT_EQ(Operation({{"method", "save"}, {"ifcFilePath", (folder / "model.ifc").string()}}),
              FailedResult(kInjected, "Failed to execute the IFC operation"));
    EXPECT_FALSE(fs::exists(folder / "model.ifc"));
}

// Calls the host operation directly, because the command is expected to hand over only well-formed
// records and could not produce these broken ones.
TEST_F(IfcFileOperationTest, TheIfcAddOnChecksTheRecordFieldByField)
{
    const std::string path = (folder / "model.ifc").string();
    // The record keeps pointers to these objects, so they are declared outside the lambdas and
    // outlive every record that valid() returns.
    const IO::Location file(path);
    const IO::Name name("model.ifc");
    const IO::Name otherName("other.ifc");
    auto valid = [&] {
        API_IFCFileOperationPars pars;
        // Fields that are not set below must be zero, or the record would be refused for them.
        ZeroFill(pars);
        pars.fileType = 1;
        pars.method = 4;
        pars.fileFormat = 35;
        pars.file = &file;
        pars.fileName = &name;
        pars.options = 1;
        return pars;
    };
    // Hands over a copy of the record. The defaults describe the one call that is accepted, so
    // each check names only what it changes.
    auto call = [&](const API_IFCFileOperationPars& pars, GSSize size = sizeof(API_IFCFileOperationPars),
                    const API_ModulID& module = kIfcAddOnModule, Int32 version = kIfcFileOperationVersion) {
        GSHandle handle = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
        // Copies no more than the handle holds: a size of 111 takes the first 111 bytes and does
        // not write past the end.
        std::memcpy(*handle, &pars, std::min<std::size_t>(static_cast<std::size_t>(size), sizeof pars));
        const GSErrCode err = HostImplementation::HostAddOnCommandCall(host->Token(), &module, kIfcFileOperationCommand, version, handle,
                                                                       nullptr, true);
        // The handle still belongs to the caller after the call and is freed here whatever the
        // result was.
        BMKillHandle(&handle);
        return err;
    };
    // Each row spoils one field of an otherwise valid record, so the refusal can only be about
    // that field. The last row sets filler[77], at offset 34 + 77 = 111, which is the final byte
    // of the 112.
    const struct {
        const char* what;
        std::function<void(API_IFCFileOperationPars&)> change;
        const char* refusal;
    } cases[] = {
        {"file type", [](auto& p) { p.fileType = 5; }, "The file type is none of 1 to 4."},
        {"method", [](auto& p) { p.method = 3; }, "The method is none of 1, 2 and 4."},
        {"file format", [](auto& p) { p.fileFormat = 34; }, "The file format is not 35."},
        {"file", [](auto& p) { p.file = nullptr; }, "The record names no file."},
        {"offset 16", [](auto& p) { p.reserved = &p; }, "The field at offset 16 is not zero."},
        {"file name", [&](auto& p) { p.fileName = &otherName; }, "The file name is not the last name of the file's path."},
        {"options", [](auto& p) { p.options = 0; }, "The field at offset 32 is not 1."},
        {"the rest", [](auto& p) { p.filler[77] = 1; }, "The record is not zero from offset 34 on."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        API_IFCFileOperationPars pars = valid();
        c.change(pars);
        EXPECT_EQ(call(pars), APIERR_BADPARS);
        // Refused records are kept by the host too, together with the reason that is compared
        // next.
        ASSERT_FALSE(host->ifcFileOperations.empty());
        EXPECT_EQ(host->ifcFileOperations.back().refusal, c.refusal);
    }
    // One byte less than the full record is enough to be refused, even with every field in order.
    EXPECT_EQ(call(valid(), 111), APIERR_BADPARS);
    EXPECT_EQ(host->ifcFileOperations.back().refusal, "The record is not 112 bytes long.");
    EXPECT_FALSE(fs::exists(path));

    // Only the IFC add-on's file command of version 1 is there to call.
    const std::size_t calls = host->ifcFileOperations.size();
    // A module with another second id is not found at all, while a wrong version of the known
    // command counts as a bad parameter. Neither is recorded, so the count stays the same.
    EXPECT_EQ(call(valid(), sizeof(API_IFCFileOperationPars), API_ModulID{kIfcAddOnModule.developerID, 1}), APIERR_NOTFOUND);
    EXPECT_EQ(call(valid(), sizeof(API_IFCFileOperationPars), kIfcAddOnModule, 2), APIERR_BADPARS);
    EXPECT_EQ(host->ifcFileOperations.size(), calls);

    // The unchanged record goes through and writes the file, which confirms that the refusals
    // above came from the changes.
    EXPECT_EQ(call(valid()), NoError);
    EXPECT_EQ(host->ifcFileOperations.back().refusal, "");
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(IfcFileOperationTest, OpenAndMergeTakeTheBuildingOfTheFile)
{
    // The sample's building saved, opened into a new project, and merged into one that lacks
    // part of it.
    const std::string path = (folder / "Harbour.ifc").string();
    ASSERT_EQ(Operation({{"method", "save"}, {"ifcFilePath", path}}), kSucceeded);
    // This refers to the elements of the project now open, so they have to be counted before the
    // open below replaces it.
    const auto& all = host->project.elements.All();
    // Drafting and what lies in layouts and other views stay out.
    const auto building = static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const HostModel::Element& e) {
        const API_ElemTypeID type = e.record.header.typeID;
        return e.database == APINULLGuid && type != API_TextID && type != API_DrawingID && type != API_HatchID && type != API_PictureID;
    }));
    // Guards the comparison below, which would prove little if the sample held hardly any building
    // elements.
    ASSERT_GT(building, 50u);
    ASSERT_EQ(Operation({{"method", "open"}, {"ifcFilePath", path}}), kSucceeded);
    // The opened building is a new, untitled project: the IFC file does not become the file it is
    // saved to.
    EXPECT_FALSE(host->projectPath.has_value());
    EXPECT_EQ(host->project.stories.size(), 5u);
    const auto& listed = host->project.elements.All();
    const std::vector<HostModel::Element> opened(listed.begin(), listed.end());
    EXPECT_EQ(opened.size(), building);

    LoadChangedSample([](Json& project) {
        Json& elements = project["elements"];
        elements.erase(std::remove_if(elements.begin(), elements.end(), [](const Json& e) { return e["type"] == "Zone"; }), elements.end());
    });
    // The sample is loaded again without its zones, so the merge has something to bring back.
    const std::size_t withoutZones = host->project.elements.All().size();
    ASSERT_EQ(Operation({{"method", "merge"}, {"ifcFilePath", path}}), kSucceeded);
    EXPECT_GT(host->project.elements.All().size(), withoutZones);
    // A merge adds elements but leaves the identity of the open project alone.
    EXPECT_EQ(host->project.name, "Harbour Lane Apartments");

    // A file whose stories the project lacks cannot be merged, and nothing is.
    LoadChangedSample([](Json& project) {
        Json& stories = project["stories"];
        // Only the first story stays. Elements, navigator items and the 3D view's range refer to
        // stories by index, so whatever points above story 0 is removed or narrowed below too. An
        // entry without an index counts as story 0 and stays.
        stories.erase(stories.begin() + 1, stories.end());
        Json& elements = project["elements"];
        elements.erase(std::remove_if(elements.begin(), elements.end(), [](const Json& e) { return e.value("floorInd", 0) > 0; }),
                       elements.end());
        Json& items = project["navigator"]["items"];
        items.erase(std::remove_if(items.begin(), items.end(), [](const Json& i) { return i.value("storyIndex", 0) > 0; }), items.end());
        project["view3D"]["storyRange"] = {{"firstStory", 0}, {"lastStory", 0}, {"allStories", true}, {"trimToStoryRange", false}};
    });
    // The whole project is kept as JSON, so that a merge which changed only a part before failing
    // is noticed wherever it did so.
    const Json before = HostModel::ProjectToJson(host->project);
    EXPECT_EQ(Operation({{"method", "merge"}, {"ifcFilePath", path}}), FailedResult(APIERR_GENERAL, "Failed to execute the IFC operation"));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both projects in full on a
    // mismatch.
    EXPECT_TRUE(HostModel::ProjectToJson(host->project) == before);
}

}  // namespace
}  // namespace HostTests
