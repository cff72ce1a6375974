/*
 * Starts a program as an independent child process and reports the outcome in the shell's answer
 * codes. ShellExecuteW converts the texts to UTF-8, lets SpawnSettings prepare the child's
 * surroundings, spawns it and hands the process id to Reap. Reap gives each child a waiting
 * thread; if no thread can be made, the id goes to a shared list that the next call to
 * ShellExecuteW works through first.
 */
#include "Shell/ShellExecute.hpp"

#include "GSRoot/UniString.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <new>
#include <thread>

extern char** environ;

namespace {

std::intptr_t FailureOf(int error)
{
    switch (error) {
        case ENOENT: return Shell::kFileNotFound;
        case ENOTDIR: return Shell::kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR: return Shell::kAccessDenied;
        case ENOMEM: return Shell::kOutOfMemory;
        case ENOEXEC: return Shell::kNoAssociation;
        default: return Shell::kOutOfResources;
    }
}

// Children whose reaper thread could not be started; reaped at the next start.
std::mutex unreapedLock;
// Touched only while unreapedLock is held.
std::vector<pid_t> unreaped;

void ReapFinishedStragglers()
{
    std::lock_guard<std::mutex> guard(unreapedLock);
    std::erase_if(unreaped, [](pid_t pid) {
        int status = 0;
        // With WNOHANG waitpid answers 0 while the child still runs, so only those stay listed.
        // The process id means it was reaped just now, and -1 that there is nothing to wait for.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// The caller never waits; one detached thread per child collects its exit so that it leaves
// no zombie behind.
void Reap(pid_t pid)
{
    try {
        std::thread([pid] {
            int status = 0;
            // A signal can interrupt the wait before the child has ended, so EINTR means wait
            // again.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // Adding to the list can itself run out of memory. Nothing may escape from here, because
        // the child is already running and the caller must still answer kStarted.
        try {
            std::lock_guard<std::mutex> guard(unreapedLock);
            unreaped.push_back(pid);
        } catch (...) {
            // Left as a zombie until the host ends: nothing else can be done without waiting.
        }
    }
}

// Owns the two posix_spawn objects. The flags record which of them were initialised, so the
// destructor releases exactly those, even when Make stopped halfway. Copying is disabled because
// two owners would destroy the same objects twice.
struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    bool actionsMade = false;
    bool attributesMade = false;

    SpawnSettings() = default;
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings()
    {
        if (actionsMade)
            posix_spawn_file_actions_destroy(&actions);
        if (attributesMade)
            posix_spawnattr_destroy(&attributes);
    }

    // Answers 0 or the error number of the first step that failed. The file actions run in the
    // child in the order they are added here.
    int Make(const std::string* directory)
    {
        if (int error = posix_spawn_file_actions_init(&actions); error != 0)
            return error;
        actionsMade = true;
        if (int error = posix_spawnattr_init(&attributes); error != 0)
            return error;
        attributesMade = true;
        // Only standard input is replaced; standard output and error remain shared with the
        // caller.
        if (int error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0); error != 0)
            return error;
        // Sockets, logs and pipes of the caller stay with the caller.
        if (int error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1); error != 0)
            return error;
        if (directory != nullptr)
            if (int error = posix_spawn_file_actions_addchdir_np(&actions, directory->c_str()); error != 0)
                return error;
        sigset_t noSignals;
        sigset_t allSignals;
        sigemptyset(&noSignals);
        sigfillset(&allSignals);
        // An empty mask unblocks every signal in the child, which would otherwise inherit the mask
        // of the calling thread.
        if (int error = posix_spawnattr_setsigmask(&attributes, &noSignals); error != 0)
            return error;
        if (int error = posix_spawnattr_setsigdefault(&attributes, &allSignals); error != 0)
            return error;
        // The mask and the default set above take effect only through their flags here.
        return posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
};

}  // namespace

std::intptr_t ShellExecuteW(void* /*ownerWindow*/, const char16_t* verb, const char16_t* file, const char16_t* parameters,
                            const char16_t* directory, Int32 /*showCommand*/) noexcept
{
    // The conversions and vectors below can throw, and an exception leaving a noexcept function
    // would end the host.
    try {
        ReapFinishedStragglers();
        if (verb != nullptr && std::u16string_view(verb) != u"open")
            return Shell::kNoAssociation;
        if (file == nullptr || *file == u'\0')
            return Shell::kFileNotFound;

        std::vector<std::string> arguments{GS::Utf16ToUtf8(file)};
        if (parameters != nullptr)
            for (const std::u16string& argument : Shell::SplitParameters(parameters))
                arguments.push_back(GS::Utf16ToUtf8(argument));
        // argv points into the strings of arguments, so it is filled only after that vector has
        // stopped growing; a reallocation would leave the pointers dangling.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const std::string workingFolder = directory != nullptr ? GS::Utf16ToUtf8(directory) : std::string();

        SpawnSettings settings;
        if (const int error = settings.Make(directory != nullptr ? &workingFolder : nullptr); error != 0)
            return FailureOf(error);
        pid_t child = 0;
        // posix_spawn does not search PATH, so file must be a path. It returns the error number
        // instead of setting errno.
        if (const int error = posix_spawn(&child, arguments[0].c_str(), &settings.actions, &settings.attributes, argv.data(), environ);
            error != 0)
            return FailureOf(error);
        Reap(child);
        return Shell::kStarted;
    } catch (const std::bad_alloc&) {
        return Shell::kOutOfMemory;
    } catch (...) {
        return Shell::kOutOfResources;
    }
}
