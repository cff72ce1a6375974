/*
 * Finds the study application in the folder of the add-on file and starts it through the Windows
 * shell. The path is built and checked for existence first, so a missing file gets a report that
 * says what to copy.
 */
#include "Src/Launcher/StudyAppLauncher.hpp"

#include "HostOperations.hpp"
#include "Shell/ShellExecute.hpp"
#include "Vexal/Framework/HostReport.hpp"

#include <optional>

bool GetAddOnFolder(IO::Location& folder)
{
    IO::Location ownFile;
    if (HostOwnLocationGet(&ownFile) != NoError)
        return false;
    folder = ownFile;
    // By now folder holds the path of the file itself, so its content is the folder only when the
    // answer is true.
    return folder.DeleteLastLocalName() == NoError;
}

void LaunchStudyApp(const GS::UniString& studyWord)
{
    IO::Location studyApp;
    if (!GetAddOnFolder(studyApp)) {
        Ombravo::WriteReportText("Ombravo: could not work out where the add-on is installed.", true);
        return;
    }
    if (studyApp.AppendToLocal(IO::Name(kStudyAppFileName)) != NoError)
        studyApp = IO::Location();

    GS::UniString path;
    studyApp.ToDisplayText(&path);
    bool present = false;
    if (studyApp.IsEmpty() || IO::fileSystem.Contains(studyApp, &present) != NoError || !present) {
        Ombravo::WriteReportText("Ombravo: " + path + " is not there. Copy " + kStudyAppFileName +
                                     " into the same folder as the add-on.",
                                 true);
        return;
    }

    // No word, no parameters at all: not even an empty parameter text.
    std::optional<GS::UniString> parameters;
    if (!studyWord.IsEmpty())
        parameters = "--study " + studyWord;
    // The texts behind both pointers are locals that live until the call returns.
    const std::intptr_t result = ShellExecuteW(nullptr, u"open", path.ToUStr(), parameters ? parameters->ToUStr() : nullptr,
                                               nullptr, Shell::kShowNormal);
    // ShellExecuteW answers a value above 32 on success; 32 and below are error codes.
    if (result <= 32)
        Ombravo::WriteReportText("Ombravo: Windows refused to start " + path, true);
}
