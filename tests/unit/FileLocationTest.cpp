// IO::Location, relative locations, files opened for reading, and the file system's queries,
// folder trees and copies.

#include "IO/File.hpp"
#include "IO/Location.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Locations are built from text, changed name by name and turned back into text for comparison,
// with tables whose rows differ between Windows and other platforms. The tests that need a disk
// share a fixture, which gives each of them a fresh folder holding file.txt with the single letter
// x and removes it afterwards. Where a call must fail, the tests look at its error code and often
// also at what it has to leave alone: the location, the answer variable or the file at the target.
std::string DisplayText(const IO::Location& location)
{
    // Not empty at the start, so a call that answers NoError without writing the text is noticed.
    GS::UniString text("unset");
    EXPECT_EQ(location.ToDisplayText(&text), NoError);
    return text.ToUtf8();
}

// The percent rows hold text that a printf-style format would alter, and it must come out as it
// went in. Off Windows a backslash is an ordinary character of a name, so /back\slash stays as
// given.
TEST(LocationTest, SpellingsOfOnePlaceAreNormalised)
{
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
#ifdef _WIN32
        // Either slash separates; the backslash is written. Drive roots and the two backslashes
        // of a server path stay.
        {"C:/opt/ombravo/", "C:\\opt\\ombravo"},
        {"C:\\opt\\\\ombravo//\\AddOn.apx", "C:\\opt\\ombravo\\AddOn.apx"},
        {"C:\\", "C:\\"},
        {"C:/", "C:\\"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"relative/folder/", "relative\\folder"},
        {"\\a%sb\\100%\\x", "\\a%sb\\100%\\x"},
#else
        {"/opt/ombravo/", "/opt/ombravo"},
        {"/opt//ombravo///AddOn.apx", "/opt/ombravo/AddOn.apx"},
        {"/", "/"},
        {"///", "/"},
        {"relative/folder/", "relative/folder"},
        {"/a%sb/100%/x", "/a%sb/100%/x"},
        {"/back\\slash", "/back\\slash"},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayText(IO::Location(c.given)), c.expected) << c.given;
    // Two spellings of one place compare equal, since the doubled and the trailing slash are gone
    // from both sides.
    EXPECT_EQ(IO::Location("/a//b/"), IO::Location("/a/b"));
}

// Taking the name from /AddOn.apx leaves the root, not an empty text. A root and a lone name have
// nothing before them to fall back to, so they answer ErrNoLastName and keep their text.
TEST(LocationTest, RemovingTheLastNameStopsAtTheRoot)
{
    const struct {
        const char* given;
        GSErrCode result;
        const char* expected;
    } cases[] = {
#ifdef _WIN32
        {"C:\\opt\\ombravo\\AddOn.apx", NoError, "C:\\opt\\ombravo"},
        {"C:\\AddOn.apx", NoError, "C:\\"},
        {"C:\\", IO::ErrNoLastName, "C:\\"},
        {"\\AddOn.apx", NoError, "\\"},
        {"folder\\AddOn.apx", NoError, "folder"},
        {"AddOn.apx", IO::ErrNoLastName, "AddOn.apx"},
#else
        {"/opt/ombravo/AddOn.apx", NoError, "/opt/ombravo"},
        {"/AddOn.apx", NoError, "/"},
        {"folder/AddOn.apx", NoError, "folder"},
        {"/", IO::ErrNoLastName, "/"},
        {"AddOn.apx", IO::ErrNoLastName, "AddOn.apx"},
#endif
    };
    for (const auto& c : cases) {
        IO::Location location(c.given);
        EXPECT_EQ(location.DeleteLastLocalName(), c.result) << c.given;
        EXPECT_EQ(DisplayText(location), c.expected) << c.given;
    }
    // An empty location gets a different error from a root: it names no place at all.
    IO::Location empty;
    EXPECT_EQ(empty.DeleteLastLocalName(), IO::ErrParam);
}

TEST(LocationTest, AppendTakesOneValidNameOnly)
{
#ifdef _WIN32
    // Tests below build their expected texts from these three. The backslash name is refused only
    // here, where the backslash separates names.
    const std::string folderText = "C:\\opt\\ombravo", rootText = "C:\\", separator = "\\";
    const char* badNames[] = {"", ".", "..", "a/b", "a\\b"};
#else
    const std::string folderText = "/opt/ombravo", rootText = "/", separator = "/";
    const char* badNames[] = {"", ".", "..", "a/b"};
#endif
    IO::Location folder(folderText);
    EXPECT_EQ(folder.AppendToLocal(IO::Name("Ombravo.exe")), NoError);
    EXPECT_EQ(DisplayText(folder), folderText + separator + "Ombravo.exe");
    IO::Name last;
    EXPECT_EQ(folder.GetLastLocalName(&last), NoError);
    EXPECT_EQ(last.ToString().ToUtf8(), "Ombravo.exe");

    // A root's text already ends in its separator, so none is put in between: / and tmp give /tmp,
    // not //tmp.
    IO::Location root(rootText);
    EXPECT_EQ(root.GetLastLocalName(&last), IO::ErrNoLastName);
    EXPECT_EQ(root.AppendToLocal(IO::Name("tmp")), NoError);
    EXPECT_EQ(DisplayText(root), rootText + "tmp");

    // Each bad name meets a fresh location, so one wrongly accepted cannot spoil the cases after
    // it.
    for (const char* bad : badNames) {
        IO::Location location(folderText);
        EXPECT_EQ(location.AppendToLocal(IO::Name(bad)), IO::ErrParam) << bad;
        EXPECT_EQ(DisplayText(location), folderText) << bad;
    }
    // Appending to an empty location would turn it into a relative one. It is refused instead and
    // stays empty.
    IO::Location empty;
    EXPECT_EQ(empty.AppendToLocal(IO::Name("x")), IO::ErrParam);
    EXPECT_TRUE(empty.IsEmpty());
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random number keeps test processes running side by side out of each other's folders.
        // create_directory answers false for a folder that is already there, so a clash ends the
        // set-up and the test body does not run.
        folder = std::filesystem::temp_directory_path() / ("ombravo-io-" + std::to_string(std::random_device()()));
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        // The stream is a temporary, closed at the end of this statement, so the letter is on disk
        // before a test reads it.
        std::ofstream(folder / "file.txt") << "x";
    }
    // Links made by a test are removed as links; remove_all does not follow them.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Whether Contains answers NoError, and then what it found.
    std::pair<GSErrCode, bool> Contains(const std::filesystem::path& path)
    {
        bool result = false;
        const GSErrCode err = IO::fileSystem.Contains(IO::Location(path.string()), &result);
        return {err, result};
    }

    std::filesystem::path folder;
};

TEST_F(FileSystemTest, ContainsTellsPresentFromMissingFromUnanswerable)
{
    EXPECT_EQ(Contains(folder / "file.txt"), std::make_pair(NoError, true));
    EXPECT_EQ(Contains(folder), std::make_pair(NoError, true)) << "a folder is there too";
    EXPECT_EQ(Contains(folder / "missing.txt"), std::make_pair(NoError, false));
    EXPECT_EQ(Contains(folder / "file.txt" / "below"), std::make_pair(NoError, false)) << "a file on the way";
#ifndef _WIN32
    // (wine answers a name too long as a missing file, so this is asked on Linux only)
    EXPECT_EQ(Contains(folder / std::string(5000, 'n')).first, IO::ErrIO) << "a name too long cannot be asked about";
#endif

    // Set to true because a missing file would give false: a call that wrote its answer before
    // failing would show.
    bool result = true;
    EXPECT_EQ(IO::fileSystem.Contains(IO::Location(), &result), IO::ErrParam);
    EXPECT_TRUE(result) << "untouched on failure";
}

// Only a whole name of one or two dots is refused, so ..x and x.. pass as ordinary names. An empty
// name is refused wherever it stands, which rules out a leading, a doubled and a trailing slash.
TEST(RelativeLocationTest, OnlyNamesBelowTheFolderAreTaken)
{
    const struct {
        const char* text;
        const char* appended;  // to "/base"; null: refused
    } cases[] = {
        {"x.gsm", "/base/x.gsm"},
        {"a/b/x.gsm", "/base/a/b/x.gsm"},
        {"..x/x..", "/base/..x/x.."},
        {"", nullptr},
        {"/x.gsm", nullptr},
        {"../x.gsm", nullptr},
        {"a/../../x.gsm", nullptr},
        {"a/./x.gsm", nullptr},
        {"a//x.gsm", nullptr},
        {"a/", nullptr},
#ifdef _WIN32
        {"C:x.gsm", nullptr},
        {"a\\..\\x.gsm", nullptr},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const IO::RelativeLocation relative{GS::UniString(c.text)};
        // Refusal is compared only as anything but NoError; the exact status is left open here.
        EXPECT_EQ(relative.GetStatus() == NoError, c.appended != nullptr);
#ifndef _WIN32
        // Left out on Windows because the expected texts are written with forward slashes.
        IO::Location base("/base");
        EXPECT_EQ(base.AppendToLocal(relative), c.appended != nullptr ? NoError : IO::ErrParam);
        EXPECT_EQ(DisplayText(base), c.appended != nullptr ? c.appended : "/base") << "a refused one leaves the location as it was";
#endif
    }
}

TEST_F(FileSystemTest, FilesOpenForReadingOnlyWhereAFileIs)
{
    // The constructor cannot return an error, so the outcome of opening is asked of the object
    // afterwards.
    EXPECT_EQ(IO::File(IO::Location((folder / "file.txt").string()), IO::File::ReadMode).GetStatus(), NoError);
    EXPECT_EQ(IO::File(IO::Location((folder / "missing.txt").string()), IO::File::ReadMode).GetStatus(), IO::ErrNotFile);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.txt")) << "opening creates nothing";
    EXPECT_EQ(IO::File(IO::Location(folder.string()), IO::File::ReadMode).GetStatus(), IO::ErrNotFile) << "a folder is no file";
    EXPECT_EQ(IO::File(IO::Location(), IO::File::ReadMode).GetStatus(), IO::ErrParam);
}

TEST_F(FileSystemTest, InsideFollowsTheLinksOfWhatExists)
{
    const std::filesystem::path library = folder / "library";
    const std::filesystem::path outside = folder / "outside";
    std::filesystem::create_directories(library / "sub");
    std::filesystem::create_directories(outside);
#ifndef _WIN32
    // One link leads from the library to a folder beside it, the other to a folder within it, so
    // their texts look alike while their answers differ.
    std::filesystem::create_directory_symlink(outside, library / "out");
    std::filesystem::create_directory_symlink(library / "sub", library / "in");
#endif
    // The library is not inside itself. The path libraryx/x begins with the library's own text, so
    // comparing plain text without regard to where names end would wrongly take it. A path counts
    // as inside even when its last folders are not there yet, as with sub/new/x.gsm.
    const struct {
        std::filesystem::path path;
        bool inside;
    } cases[] = {
        {library / "x.gsm", true},          {library / "sub" / "new" / "x.gsm", true}, {library, false},
        {folder / "libraryx" / "x", false}, {outside / "x.gsm", false},
#ifndef _WIN32
        {library / "out" / "x.gsm", false}, {library / "out", false},                  {library / "in" / "x.gsm", true},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Starts as the opposite of the expected answer, so a call that never writes it fails the
        // case.
        bool inside = !c.inside;
        EXPECT_EQ(IO::fileSystem.IsInside(IO::Location(library.string()), IO::Location(c.path.string()), &inside), NoError);
        EXPECT_EQ(inside, c.inside);
    }
    // The first location is the folder, the second the path asked about. A folder that is not
    // there gives an error instead of a plain no.
    bool inside = false;
    EXPECT_EQ(IO::fileSystem.IsInside(IO::Location((folder / "none").string()), IO::Location(library.string()), &inside), IO::ErrIO);
}

TEST_F(FileSystemTest, FolderTreesAndCopiesThatKeepWhatIsThere)
{
    const std::filesystem::path tree = folder / "a" / "b" / "c";
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(IO::Location(tree.string())), NoError);
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(IO::Location(tree.string())), NoError) << "a tree that is there";
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(IO::Location((folder / "file.txt" / "below").string())), IO::ErrIO);

    const IO::Location source((folder / "file.txt").string());
    EXPECT_EQ(IO::fileSystem.Copy(source, IO::Location((tree / "copy.txt").string())), NoError);
    std::ifstream copied(tree / "copy.txt");
    // The empty braces make the end-of-stream iterator, so the whole file is read and anything
    // beyond the x would show.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "x");

    // Its content differs from the source's, so an overwritten target would read x instead of
    // kept.
    std::ofstream(folder / "kept.txt") << "kept";
    EXPECT_EQ(IO::fileSystem.Copy(source, IO::Location((folder / "kept.txt").string())), IO::ErrExists);
    std::ifstream kept(folder / "kept.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
#ifndef _WIN32
    // A link is not followed to the file it names, nor written through when it names none.
    std::filesystem::create_symlink(folder / "nowhere.txt", folder / "link.txt");
    // The link's target does not exist. An existence check that follows links would find nothing
    // here, and the copy would then create nowhere.txt through the link.
    EXPECT_EQ(IO::fileSystem.Copy(source, IO::Location((folder / "link.txt").string())), IO::ErrExists);
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere.txt"));
#endif
    EXPECT_EQ(IO::fileSystem.Copy(IO::Location((folder / "missing.txt").string()), IO::Location((folder / "new.txt").string())), IO::ErrIO);
    // A copy that fails for want of a source must not leave an empty target behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
}

}  // namespace
