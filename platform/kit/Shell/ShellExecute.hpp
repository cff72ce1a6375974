#pragma once

// Starting a program the way the desktop shell does: ShellExecuteW with the "open" verb. On
// Windows this is the system's shell itself. On Linux the program is started with posix_spawn;
// the caller does not wait for it and the kit reaps it when it ends. The shell's contract holds
// on both: an answer greater than 32 means the program was started, 32 or less is one of the
// failure codes below.
//
// The reaping lives here in the kit, which stays loaded for the host's whole life, so a
// program may outlive the add-on library that started it.

#include "GSRoot/Definitions.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Shell {

// Failure answers of ShellExecuteW (all 32 or less).
inline constexpr std::intptr_t kOutOfResources = 0;  // the process could not be made
inline constexpr std::intptr_t kFileNotFound = 2;
inline constexpr std::intptr_t kPathNotFound = 3;    // a folder on the way is missing
inline constexpr std::intptr_t kAccessDenied = 5;    // not executable, or not allowed
inline constexpr std::intptr_t kOutOfMemory = 8;
inline constexpr std::intptr_t kNoAssociation = 31;  // a verb other than "open", or a file that is no program
// The answer for a started program.
inline constexpr std::intptr_t kStarted = 42;

inline constexpr Int32 kShowNormal = 1;

// Splits a parameter text into arguments as the started program's runtime does: blanks
// separate, double quotes group, a backslash escapes a double quote (2n backslashes before a
// quote give n and the quote groups; 2n + 1 give n and a literal quote); other backslashes are
// literal.
std::vector<std::u16string> SplitParameters(std::u16string_view parameters);

}  // namespace Shell

// Starts `file` with `parameters` (nullptr: no arguments at all). On Linux ownerWindow and
// showCommand have no meaning (there are no windows); directory is the working folder of the program,
// nullptr for the caller's. The program gets no standard input and none of the caller's other
// open files, runs in a session of its own and starts with default signal handling, so that it
// is independent of the caller. Never throws.
std::intptr_t ShellExecuteW(void* ownerWindow, const char16_t* verb, const char16_t* file, const char16_t* parameters,
                            const char16_t* directory, Int32 showCommand) noexcept;
