// What the application commands stand on: folders of the file kit, hashes of locations, the
// alert of the dialog kit, and the search for a project's previews folder.

#include "AddOnWithHost.hpp"
#include "HostOperations.hpp"

#include "DG/Alert.hpp"
#include "IO/Folder.hpp"
#include "IO/NativeFiles.hpp"
#include "TestPlatform.hpp"
#include "Vexal/Commands/ApplicationCommands.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder below the temporary folder, removed afterwards.
class ScratchFolder {
public:
    // The process id keeps test programs running at the same time apart, and the counter keeps
    // several folders within one process apart.
    ScratchFolder() : path_(fs::temp_directory_path() / ("ombravo-app-test-" + std::to_string(getpid()) + "-" + std::to_string(counter_++)))
    {
        // A process id can come round again, so a folder left by an earlier run that never reached
        // its destructor is cleared first. Without this its old entries would show up in the
        // listings.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }
    IO::Location Location() const { return IO::Location(path_.string()); }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

// Makes a one-byte file. The stream is a temporary, so it is flushed and closed before the
// function returns. The parent folder has to exist already, because a stream creates no folders.
void Touch(const fs::path& file)
{
    std::ofstream(file) << "x";
}

TEST(FolderTest, EntriesComeInNameOrderAndSayWhetherTheyAreFolders)
{
    ScratchFolder scratch;
    // The folders are made in the reverse of the expected order, so a listing in order of creation
    // would fail the comparison.
    fs::create_directories(scratch.Path() / "b-folder");
    fs::create_directories(scratch.Path() / "A-folder");
    Touch(scratch.Path() / "c-file");
#ifdef _WIN32
    // (the Windows build's standard library makes no symbolic links, so the link is left out)
    const std::vector<std::pair<std::string, bool>> expected{{"A-folder", true}, {"b-folder", true}, {"c-file", false}};
#else
    // The link leads to a folder and is expected to be reported as one, so the walk has to judge
    // the target and not the link itself.
    fs::create_directory_symlink(scratch.Path() / "b-folder", scratch.Path() / "0-link");
    const std::vector<std::pair<std::string, bool>> expected{{"0-link", true}, {"A-folder", true}, {"b-folder", true}, {"c-file", false}};
#endif

    const IO::Folder folder(scratch.Location());
    ASSERT_EQ(folder.GetStatus(), NoError);
    std::vector<std::pair<std::string, bool>> entries;
    // Answering true asks for the next entry. The pairs are collected in the order of the visits,
    // so the one comparison below checks names, kinds and order together.
    ASSERT_EQ(folder.Enumerate([&entries](const IO::Name& name, bool isFolder) {
        entries.emplace_back(name.ToString().ToUtf8(), isFolder);
        return true;
    }),
              NoError);
    EXPECT_EQ(entries, expected);

    // A visitor that answers false stops the walk.
    int visited = 0;
    // The first visit makes the count 1 and answers true, the second makes it 2 and answers false.
    // The folder holds at least three entries, so a count of 2 shows that the walk really ended
    // early.
    folder.Enumerate([&visited](const IO::Name&, bool) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);

    // The return value says whether the question could be asked, and the flag carries the answer:
    // a missing name is NoError with false. A name that climbs out of the folder is refused as a
    // bad parameter, even though its last part matches an existing file.
    bool contains = false;
    EXPECT_EQ(folder.Contains(IO::Name("c-file"), &contains), NoError);
    EXPECT_TRUE(contains);
    EXPECT_EQ(folder.Contains(IO::Name("missing"), &contains), NoError);
    EXPECT_FALSE(contains);
    EXPECT_EQ(folder.Contains(IO::Name("../c-file"), &contains), IO::ErrParam);
}

TEST(FolderTest, WhatIsNoFolderCannotBeOpened)
{
    ScratchFolder scratch;
    Touch(scratch.Path() / "file");
    // An empty location is a bad parameter, while a missing path and a path to a plain file both
    // give ErrNotFolder, so callers cannot tell those two apart by the code.
    EXPECT_EQ(IO::Folder(IO::Location()).GetStatus(), IO::ErrParam);
    EXPECT_EQ(IO::Folder(IO::Location((scratch.Path() / "missing").string())).GetStatus(), IO::ErrNotFolder);
    EXPECT_EQ(IO::Folder(IO::Location((scratch.Path() / "file").string())).GetStatus(), IO::ErrNotFolder);
    // Enumerating a folder that did not open gives back the same error as its status, and the
    // visitor is not called even once.
    bool called = false;
    EXPECT_EQ(IO::Folder(IO::Location((scratch.Path() / "file").string())).Enumerate([&called](const IO::Name&, bool) {
        called = true;
        return true;
    }),
              IO::ErrNotFolder);
    EXPECT_FALSE(called);
}

TEST(SpecialLocationTest, ApplicationFileIsTheRunningProgram)
{
    IO::Location location;
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFile, &location), NoError);
    EXPECT_EQ(location, IO::Location(IO::Utf8PathText(TestSupport::RunningProgramFile())));
    EXPECT_EQ(IO::fileSystem.GetSpecialLocation(static_cast<IO::FileSystem::SpecialLocation>(2), &location), IO::ErrParam);
}

TEST(ProjectLocationHashTest, UserNameJoinsThePathsHashWithWrapAround)
{
    IO::Location local("/projects/Harbour Lane.pln");
    // Without a user name the project hash is the plain hash of the location.
    EXPECT_EQ(HashProjectLocation(local), local.GenerateHashValue());

    IO::Location shared("/bimserver/projects/Harbour Lane");
    // The copy is taken before either user name is set, so the two locations differ in the user
    // alone.
    IO::Location sharedByAnother = shared;
    shared.SetUserName(GS::UniString("ana"));
    sharedByAnother.SetUserName(GS::UniString("ben"));
    // The location's own hash leaves the user out; the project's depends on the user.
    EXPECT_EQ(shared.GenerateHashValue(), sharedByAnother.GenerateHashValue());
    EXPECT_NE(HashProjectLocation(shared), HashProjectLocation(sharedByAnother));
    // The expected value is worked out in 64 bits and then cut to the low 32, which equals 32-bit
    // arithmetic that wraps around. With a path hash of 100000 and a name hash of 5 the sum is
    // 6559900005, and cutting it leaves 2264932709.
    const UInt64 wide = static_cast<UInt64>(shared.GenerateHashValue()) * 65599u + GS::UniString("ana").GenerateHashValue();
    EXPECT_EQ(HashProjectLocation(shared), static_cast<UInt32>(wide));
}

TEST(ProjectLocationHashTest, FolderNameIsTheHashAsAnUnsignedNumber)
{
    // The two large values have the top bit set. Printed as signed 32-bit numbers they would come
    // out as -2147483648 and -1, and the folder would not be found under such a name.
    const std::pair<UInt32, const char*> cases[] = {{0u, "0"}, {2147483648u, "2147483648"}, {4294967295u, "4294967295"}};
    for (const auto& [hash, name] : cases)
        EXPECT_EQ(GetProjectPreviewsFolderName(hash).ToUtf8(), name);
}

TEST(ApplicationNameTablesTest, WindowTypeNamesBothWays)
{
    const std::pair<const char*, Int32> types[] = {
        {"FloorPlan", 1},   {"Section", 2},          {"Details", 3},      {"3DModel", 4},     {"Layout", 5},
        {"Drawing", 6},     {"CustomText", 7},       {"CustomDraw", 8},   {"MasterLayout", 9}, {"Elevation", 10},
        {"InteriorElevation", 11}, {"Worksheet", 12}, {"Report", 13},     {"3DDocument", 14}, {"External3D", 15},
        {"Movie3D", 16},    {"MovieRendering", 17},  {"Rendering", 18},   {"ModelCompare", 19}, {"Interactive Schedule", 4096},
    };
    // Each pair is checked in both directions, so a name and its number cannot drift apart in one
    // of the two lookups.
    for (const auto& [name, number] : types) {
        EXPECT_EQ(GetWindowTypeFromName(GS::UniString(name)), number) << name;
        EXPECT_EQ(GetWindowTypeName(number).ToUtf8(), name) << number;
    }
    // Names compare exactly; the schema's "Unknown" names no window.
    for (const char* name : {"Unknown", "floorPlan", "InteractiveSchedule", "FloorPlan ", ""})
        EXPECT_EQ(GetWindowTypeFromName(GS::UniString(name)), 0) << name;
    // These numbers lie just outside the known ones: 0 and 20 around the run from 1 to 19, 4095
    // and 4097 around the lone 4096.
    for (Int32 number : {0, 20, 4095, 4097, -1})
        EXPECT_EQ(GetWindowTypeName(number).ToUtf8(), "Unknown") << number;
}

TEST(ApplicationNameTablesTest, SpecialFolderNamesAndAlertKinds)
{
    const std::pair<const char*, Int32> folders[] = {
        {"ApplicationPrefs", 1}, {"GraphisoftPrefs", 2}, {"GraphisoftHome", 3}, {"Cache", 4}, {"Data", 5},
        {"UserDocuments", 6}, {"Temporary", 7}, {"Application", 8}, {"Defaults", 9}, {"WebObjects", 10},
        {"Templates", 11}, {"Help", 12}, {"EmbeddedProjectLibrary", 13}, {"EmbeddedProjectLibraryHotlink", 14},
    };
    for (const auto& [name, id] : folders) {
        const auto found = GetSpecialFolderTypeFromName(GS::UniString(name));
        // The check has to be fatal, since the next line reads the optional's value.
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(*found, id) << name;
    }
    for (const char* name : {"ProjectPreviews", "temporary", "", "Temporary "})
        EXPECT_FALSE(GetSpecialFolderTypeFromName(GS::UniString(name)).has_value()) << name;

    // An unknown kind is no error but falls back to 253, the value of "information". Case matters,
    // so "Warning" gets 253 and not 254.
    const std::pair<const char*, Int16> kinds[] = {{"information", 253}, {"warning", 254}, {"error", 255}, {"Warning", 253}, {"", 253}};
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(GetAlertKindFromName(GS::UniString(name)), kind) << name;
}

TEST(AlertKitTest, WithoutResponderTheDefaultButtonAnswers)
{
    EXPECT_EQ(DGAlert(DG::AlertWarning, "t", "m", "", "OK", "Cancel"), 1);
}

TEST(AlertKitTest, ResponderSeesTheAlertAndOnlyShownButtonsCount)
{
    std::vector<DG::AlertRequest> seen;
    // The responder captures this variable by reference, so a later assignment changes its answer
    // without registering it again.
    Int16 answer = 2;
    DG::SetAlertResponder([&](const DG::AlertRequest& alert) {
        seen.push_back(alert);
        return answer;
    });
    EXPECT_EQ(DGAlert(DG::AlertError, "Title", "Message", "More", "Yes", "No"), 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, DG::AlertError);
    EXPECT_EQ(seen[0].subMessage.ToUtf8(), "More");
    EXPECT_TRUE(seen[0].ShowsButton(2));
    EXPECT_FALSE(seen[0].ShowsButton(3));
    // A third button was never shown, so it cannot have been clicked.
    answer = 3;
    EXPECT_EQ(DGAlert(DG::AlertError, "Title", "Message", "", "Yes", "No"), 0);
    // The responder refers to local variables of this test. Left registered, it would be called by
    // a later alert after they are gone.
    DG::SetAlertResponder(nullptr);
}

class ProjectPreviewsFolderTest : public AddOnWithHostTest {
protected:
    // Asks the host for the folder, so the tests build their entries in the same place where the
    // search looks. The check is not a fatal one because those need a function that returns void.
    fs::path Preferences()
    {
        IO::Location preferences;
        EXPECT_EQ(HostSpecialFolderGet(APISpecFolder_ApplicationPrefs, &preferences), NoError);
        return preferences.ToNativePath();
    }
};

TEST_F(ProjectPreviewsFolderTest, FirstSubfolderOfThePreferencesThatHoldsTheNameIsTaken)
{
    const IO::Location project("/work/projects/Harbour Lane.pln");
    const std::string name = GetProjectPreviewsFolderName(HashProjectLocation(project)).ToUtf8();
    const fs::path preferences = Preferences();
    // No subfolder holds the name yet, and the search reports that as an empty location.
    EXPECT_TRUE(GetProjectPreviewsFolder(project).IsEmpty());

    fs::create_directories(preferences / "A Other" / "12345");
    Touch(preferences / name);  // an entry of the preferences folder itself is not looked at
    // "C Previews" is made before "B Previews", yet B is expected: the first match goes by name
    // order, not by age.
    fs::create_directories(preferences / "C Previews" / name);
    fs::create_directories(preferences / "B Previews" / name);
    EXPECT_EQ(GetProjectPreviewsFolder(project), IO::Location((preferences / "B Previews" / name).string()));

    // Another project's folder is not this one's.
    EXPECT_TRUE(GetProjectPreviewsFolder(IO::Location("/work/projects/Other.pln")).IsEmpty());
}

TEST_F(ProjectPreviewsFolderTest, NoPreferencesFolderMeansNoPreviews)
{
    // The host's error is not passed on to the caller: it ends in the same empty location as a
    // search that finds nothing.
    host->faults.Fail(HostOpId::HostSpecialFolderGet, APIERR_GENERAL, 0, 1);
    EXPECT_TRUE(GetProjectPreviewsFolder(IO::Location("/work/projects/Harbour Lane.pln")).IsEmpty());
}

}  // namespace
