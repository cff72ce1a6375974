// Starting a program through the shell stand-in: parameter splitting, failure codes, the
// started program's arguments and surroundings, and its reaping.

#include "GSRoot/UniString.hpp"
#include "Shell/ShellExecute.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ShellParametersTest, SplitAsTheStartedProgramsRuntimeDoes)
{
    const struct {
        std::u16string text;
        std::vector<std::u16string> expected;
    } cases[] = {
        {u"--study views", {u"--study", u"views"}},
        {u"", {}},
        {u"  \t ", {}},
        {u"  a\t b  ", {u"a", u"b"}},
        {u"\"two words\" x", {u"two words", u"x"}},
        {u"a\"b c\"d", {u"ab cd"}},
        {u"\"\"", {u""}},
        {u"C:\\path\\to", {u"C:\\path\\to"}},
        {u"\\\"quoted\\\"", {u"\"quoted\""}},
        {u"\"end\\\\\" next", {u"end\\", u"next"}},
        {u"\\\\\\\"x", {u"\\\"x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shell::SplitParameters(c.text), c.expected) << GS::Utf16ToUtf8(c.text);
}

class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("ombravo-shell-" + std::to_string(std::random_device()()));
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        record = folder / "record.txt";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // A started program may still hold its file for a moment on Windows.
        for (int attempt = 0; attempt < 50 && std::filesystem::remove_all(folder, ignored) == static_cast<std::uintmax_t>(-1); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // A program that writes its arguments, one a line, and what it runs with to record.txt.
    std::filesystem::path WriteRecorder(const std::string& name)
    {
        const std::filesystem::path program = folder / name;
#ifdef _WIN32
        // A Windows program that writes the record beside itself.
        std::filesystem::copy_file(OMBRAVO_SHELL_PROBE_PATH, program);
        return program;
#endif
        std::ofstream(program) << "#!/bin/sh\n"
                                  "{ for a in \"$@\"; do echo \"arg:$a\"; done\n"
                                  "  echo \"cwd:$(pwd)\"; echo \"stdin:$(readlink /proc/self/fd/0)\"\n"
                                  "  echo \"fds:$(ls /proc/self/fd | wc -l)\"; echo \"session:$(cut -d' ' -f6 /proc/self/stat)\"\n"
                                  "} > \"" + (record.string() + ".part") + "\"\n"
                                  "mv \"" + record.string() + ".part\" \"" + record.string() + "\"\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    // The record's lines; none when it did not come. It comes whole (it is renamed into place, and
    // it always has a "cwd:" line), but under wine it may not open yet for a moment after the rename.
    std::vector<std::string> WaitForRecord()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::string> lines;
        for (;;) {
            std::ifstream file(record);
            for (std::string line; std::getline(file, line);)
                lines.push_back(line);
            if (!lines.empty() || std::chrono::steady_clock::now() >= deadline)
                return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static std::intptr_t Start(const std::filesystem::path& program, const char16_t* parameters, const char16_t* verb = u"open",
                               const char16_t* directory = nullptr)
    {
        const std::u16string file = GS::Utf8ToUtf16(program.string());
        return ShellExecuteW(nullptr, verb, file.c_str(), parameters, directory, Shell::kShowNormal);
    }

    std::filesystem::path folder;
    std::filesystem::path record;
};

TEST_F(ShellExecuteTest, StartedProgramGetsItsArgumentsAndNothingOfTheCaller)
{
    const auto program = WriteRecorder("Ombravo.exe");
    EXPECT_GT(Start(program, u"--study views"), 32);
    const std::vector<std::string> lines = WaitForRecord();
#ifdef _WIN32
    ASSERT_GE(lines.size(), 3u);
#else
    ASSERT_GE(lines.size(), 6u);
#endif
    EXPECT_EQ(lines[0], "arg:--study");
    EXPECT_EQ(lines[1], "arg:views");
    EXPECT_EQ(lines[2], "cwd:" + std::filesystem::current_path().string());
#ifndef _WIN32
    EXPECT_EQ(lines[3], "stdin:/dev/null");
    // 0 to 2, and the one ls opens to list them.
    EXPECT_EQ(lines[4], "fds:4");
    EXPECT_NE(lines[5], "session:" + std::to_string(getsid(0))) << "the program runs in a session of its own";
#endif
}

TEST_F(ShellExecuteTest, NullParametersGiveNoArgumentsAndADirectoryIsTheWorkingFolder)
{
    const auto program = WriteRecorder("Ombravo.exe");
    const std::u16string directory = GS::Utf8ToUtf16(folder.string());
    EXPECT_GT(Start(program, nullptr, nullptr, directory.c_str()), 32) << "no verb means open";
    const std::vector<std::string> lines = WaitForRecord();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "cwd:" + folder.string());
}

TEST_F(ShellExecuteTest, FailuresAnswer32OrLess)
{
    const auto recorder = WriteRecorder("Ombravo.exe");
    std::ofstream(folder / "plain.txt") << "not a program";
    std::ofstream(folder / "garbage.bin") << "\x01\x02\x03 not a program";
    std::filesystem::permissions(folder / "garbage.bin", std::filesystem::perms::owner_all);
    const struct {
        std::filesystem::path program;
        const char16_t* verb;
        std::intptr_t expected;
    } cases[] = {
        {folder / "missing.exe", u"open", Shell::kFileNotFound},
#ifdef _WIN32
        // Windows opens a text file or a folder with the program that shows it: no failure.
        {folder / "garbage.bin", u"open", Shell::kNoAssociation},
#else
        {folder / "plain.txt" / "below", u"open", Shell::kPathNotFound},
        {folder / "plain.txt", u"open", Shell::kAccessDenied},
        {folder, u"open", Shell::kAccessDenied},
        {folder / "garbage.bin", u"open", Shell::kNoAssociation},
        {recorder, u"edit", Shell::kNoAssociation},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(Start(c.program, nullptr, c.verb), c.expected) << c.program;
    EXPECT_EQ(ShellExecuteW(nullptr, u"open", nullptr, nullptr, nullptr, Shell::kShowNormal), Shell::kFileNotFound);
    EXPECT_EQ(ShellExecuteW(nullptr, u"open", u"", nullptr, nullptr, Shell::kShowNormal), Shell::kFileNotFound);
    EXPECT_FALSE(std::filesystem::exists(record)) << "the recorder was only asked with another verb";
}

#ifndef _WIN32
// Children of this process that have ended but were not waited for.
int Zombies()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process of another test may end between the listing and the read: it is no child.
        std::string text;
        try {
            std::ifstream stat(entry.path() / "stat");
            text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            continue;
        }
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        count += state == 'Z' && parent == getpid();
    }
    return count;
}

#endif

TEST_F(ShellExecuteTest, EndedProgramsAreReapedWithoutTheCallerWaiting)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no ended child processes to reap: the shell returns no process handle.";
#else
    std::ofstream(folder / "quick") << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(folder / "quick", std::filesystem::perms::owner_all);
    for (int i = 0; i < 5; ++i)
        ASSERT_GT(Start(folder / "quick", nullptr), 32);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Zombies() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A program still running has no zombie yet; ended ones must all be gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Zombies(), 0);
#endif
}

}  // namespace
