// IO::Location and the file system's "contains" query.

#include "IO/Location.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        {"/opt/ombravo/", "/opt/ombravo"},
        {"/opt//ombravo///AddOn.apx", "/opt/ombravo/AddOn.apx"},
        {"/", "/"},
        {"///", "/"},
        {"relative/folder/", "relative/folder"},
        {"/a%sb/100%/x", "/a%sb/100%/x"},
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
        {"/opt/ombravo/AddOn.apx", NoError, "/opt/ombravo"},
        {"/AddOn.apx", NoError, "/"},
        {"folder/AddOn.apx", NoError, "folder"},
        {"/", IO::ErrNoLastName, "/"},
        {"AddOn.apx", IO::ErrNoLastName, "AddOn.apx"},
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
    IO::Location folder("/opt/ombravo");
    EXPECT_EQ(folder.AppendToLocal(IO::Name("Ombravo.exe")), NoError);
    EXPECT_EQ(DisplayText(folder), "/opt/ombravo/Ombravo.exe");
    IO::Name last;
    EXPECT_EQ(folder.GetLastLocalName(&last), NoError);
    EXPECT_EQ(last.ToString().ToUtf8(), "Ombravo.exe");

    IO::Location root("/");
    EXPECT_EQ(root.AppendToLocal(IO::Name("tmp")), NoError);
    EXPECT_EQ(DisplayText(root), "/tmp");

    for (const char* bad : {"", ".", "..", "a/b"}) {
        IO::Location location("/opt");
        EXPECT_EQ(location.AppendToLocal(IO::Name(bad)), IO::ErrParam) << bad;
        EXPECT_EQ(DisplayText(location), "/opt") << bad;
    }
    IO::Location empty;
    EXPECT_EQ(empty.AppendToLocal(IO::Name("x")), IO::ErrParam);
    EXPECT_TRUE(empty.IsEmpty());
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombravo-io-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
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
    EXPECT_EQ(Contains(folder / std::string(5000, 'n')).first, IO::ErrIO) << "a name too long cannot be asked about";

    bool result = true;
    EXPECT_EQ(IO::fileSystem.Contains(IO::Location(), &result), IO::ErrParam);
    EXPECT_TRUE(result) << "untouched on failure";
}

}  // namespace
