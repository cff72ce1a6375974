/*
 * Maps special folder ids to paths below one home folder and creates them on request. A lookup
 * goes from id to relative path, then to the home, which is made lazily if none was given, then to
 * the created directory. Saving previews builds on the same lookup to make a folder named by a
 * hash of the project's location.
 */
#include "app/HostFolders.hpp"

#include "Host.hpp"
#include "IO/NativeFiles.hpp"
#include "app/HostPlatform.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace DevHost {

namespace {

namespace fs = std::filesystem;

// For host version 29, "Archicad" becomes "Archicad 29", so versions sharing a home keep separate
// preferences and caches.
std::string VersionedName(const char* name)
{
    return std::string(name) + " " + std::to_string(HostMajorVersion());
}

// Below the home folder; empty for the ids that are elsewhere or unknown.
std::optional<fs::path> RelativeFolder(Int32 folderId)
{
    switch (folderId) {
        case APISpecFolder_ApplicationPrefs: return fs::path("Preferences") / VersionedName("Archicad");
        case APISpecFolder_GraphisoftPrefs: return fs::path("Preferences");
        // An empty path is still a value, unlike nullopt: it stands for the home folder itself.
        case APISpecFolder_GraphisoftHome: return fs::path();
        case APISpecFolder_Cache: return fs::path("Cache") / VersionedName("Archicad");
        case APISpecFolder_Data: return fs::path("Data");
        case APISpecFolder_UserDocuments: return fs::path("Documents");
        case APISpecFolder_Temporary: return fs::path("Temporary");
        case APISpecFolder_Defaults: return fs::path("Defaults");
        case APISpecFolder_WebObjects: return fs::path("WebObjects");
        case APISpecFolder_Templates: return fs::path("Templates");
        case APISpecFolder_Help: return fs::path("Help");
        case APISpecFolder_EmbeddedProjectLibrary: return fs::path("Temporary") / "Embedded Library";
        case APISpecFolder_EmbeddedProjectLibraryHotlink: return fs::path("Temporary") / "Embedded Library Hotlinks";
        default: return std::nullopt;
    }
}

}  // namespace

// temporary_ reads home_, not the moved-from parameter, so home_ must stay declared before it in
// the class.
HostFolders::HostFolders(std::string homeFolder) : home_(std::move(homeFolder)), temporary_(home_.empty()) {}

HostFolders::~HostFolders()
{
    // home_ is still empty if no folder was ever asked for, and then there is nothing to remove.
    // The error code overload keeps a failed removal from throwing out of the destructor.
    if (temporary_ && !home_.empty()) {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
}

std::optional<std::string> HostFolders::Home(std::string& error)
{
    if (home_.empty()) {
        std::error_code failure;
        const fs::path base = fs::temp_directory_path(failure);
        const std::optional<std::string> folder =
            MakeUniqueFolder(failure ? std::string("/tmp") : IO::Utf8PathText(base), "ombravo-host-home-");
        if (!folder) {
            error = "Cannot make a temporary home folder.";
            return std::nullopt;
        }
        // Remembered, so later calls return the same folder and the destructor knows what to
        // delete.
        home_ = *folder;
    }
    return home_;
}

bool HostFolders::IsSpecialFolder(Int32 folderId)
{
    return folderId == APISpecFolder_Application || RelativeFolder(folderId).has_value();
}

std::optional<std::string> HostFolders::SpecialFolder(Int32 folderId, std::string& error)
{
    if (folderId == APISpecFolder_Application)
        return ProgramFolder();
    // Resolved before Home() is called, so an unknown id does not create a temporary home.
    const std::optional<fs::path> relative = RelativeFolder(folderId);
    if (!relative) {
        error = "There is no special folder " + std::to_string(folderId) + ".";
        return std::nullopt;
    }
    const std::optional<std::string> home = Home(error);
    if (!home)
        return std::nullopt;
    const fs::path folder = (IO::NativePath(*home) / *relative).lexically_normal();
    std::error_code failure;
    fs::create_directories(folder, failure);
    // Creating a directory that already exists is no error; the second test makes sure that what
    // stands at the path really is a directory.
    if (failure || !fs::is_directory(folder, failure)) {
        error = "Cannot make the folder " + IO::Utf8PathText(folder) + ".";
        return std::nullopt;
    }
    std::string text = IO::Utf8PathText(folder);
    // Joining the home with an empty relative path leaves a trailing separator, as in "/home/x/",
    // which is cut here. The length test keeps a bare root "/" intact.
    if (text.size() > 1 && text.back() == static_cast<char>(fs::path::preferred_separator))
        text.pop_back();
    return text;
}

std::string ProjectPreviewsFolderName(UInt32 locationHash)
{
    return std::to_string(locationHash);
}

void KeepProjectPreviews(Host& host)
{
    API_ProjectInfo info;
    // Zeroed first so that pointers the call leaves unset are null and can be deleted harmlessly
    // by the owners below.
    ZeroFill(info);
    const GSErrCode err = HostImplementation::HostProjectInfoGet(host.Token(), &info);
    // The four pointers are owned from here on, before the error is looked at, so every return
    // below frees them.
    const std::unique_ptr<IO::Location> location(info.location);
    const std::unique_ptr<IO::Location> teamworkLocation(info.teamworkLocation);
    const std::unique_ptr<GS::UniString> projectPath(info.projectPath);
    const std::unique_ptr<GS::UniString> projectName(info.projectName);
    const IO::Location* projectLocation = info.isTeamwork ? teamworkLocation.get() : location.get();
    if (err != NoError || info.isUntitled || projectLocation == nullptr || projectLocation->IsEmpty())
        return;
    UInt32 hash = projectLocation->GenerateHashValue();
    GS::UniString userName;
    // Mixing in the user name gives two users of one shared location different folders. With a
    // location hash of 2 and a name hash of 5 the result is 2 * 65599 + 5 = 131203; larger
    // products wrap around in the unsigned type. Without a user name the location hash is used
    // alone.
    if (projectLocation->GetUserName(&userName) == NoError && !userName.IsEmpty())
        hash = hash * 65599u + userName.GenerateHashValue();
    std::string error;
    const std::optional<std::string> preferences = host.folders.SpecialFolder(APISpecFolder_ApplicationPrefs, error);
    if (!preferences) {
        // Failures here and below are only logged: the function returns nothing, so the caller
        // goes on without a previews folder.
        host.logs.Debug("The project's previews have no folder: " + error);
        return;
    }
    std::error_code failure;
    const fs::path folder = IO::NativePath(*preferences) / "Project Previews" / ProjectPreviewsFolderName(hash);
    fs::create_directories(folder, failure);
    if (failure)
        host.logs.Debug("Cannot make the project's previews folder " + IO::Utf8PathText(folder) + ": " + failure.message());
}

}  // namespace DevHost
