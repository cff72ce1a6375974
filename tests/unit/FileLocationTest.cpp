// IO::Location and the file system's "contains" query.

#include "IO/Location.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

std::string DisplayText(const IO::Location& location)
{
    GS::UniString text("unset");
    EXPECT_EQ(location.ToDisplayText(&text), NoError);
    return text.ToUtf8();
}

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
    EXPECT_EQ(IO::Location("/a//b/"), IO::Location("/a/b"));
}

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
    IO::Location empty;
    EXPECT_EQ(empty.DeleteLastLocalName(), IO::ErrParam);
}

TEST(LocationTest, AppendTakesOneValidNameOnly)
{
#ifdef _WIN32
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

    IO::Location root(rootText);
    EXPECT_EQ(root.GetLastLocalName(&last), IO::ErrNoLastName);
    EXPECT_EQ(root.AppendToLocal(IO::Name("tmp")), NoError);
    EXPECT_EQ(DisplayText(root), rootText + "tmp");

    for (const char* bad : badNames) {
        IO::Location location(folderText);
        EXPECT_EQ(location.AppendToLocal(IO::Name(bad)), IO::ErrParam) << bad;
        EXPECT_EQ(DisplayText(location), folderText) << bad;
    }
    IO::Location empty;
    EXPECT_EQ(empty.AppendToLocal(IO::Name("x")), IO::ErrParam);
    EXPECT_TRUE(empty.IsEmpty());
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("ombravo-io-" + std::to_string(std::random_device()()));
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        std::ofstream(folder / "file.txt") << "x";
    }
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

    bool result = true;
    EXPECT_EQ(IO::fileSystem.Contains(IO::Location(), &result), IO::ErrParam);
    EXPECT_TRUE(result) << "untouched on failure";
}

}  // namespace
