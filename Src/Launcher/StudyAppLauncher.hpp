#pragma once

// Starting the study application, which lies beside the add-on file.

#include "GSRoot/UniString.hpp"
#include "IO/Location.hpp"

inline constexpr const char* kStudyAppFileName = "Ombravo.exe";

// The folder of the add-on file; false when the host cannot say where the file is.
bool GetAddOnFolder(IO::Location& folder);

// Starts a new instance of the study application, plainly (empty word) or with "--study"
// and the word. Never waits for it; every failure goes to the host's report.
void LaunchStudyApp(const GS::UniString& studyWord);
