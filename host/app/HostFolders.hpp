#pragma once

// The host application's own folders (preferences, cache, documents, ...), all below its home
// folder but the folder the program lies in. A host given no home makes a temporary one on first
// use and removes it when it goes, so in-process hosts leave nothing behind.

#include "GSRoot/Definitions.hpp"

#include <optional>
#include <string>

namespace DevHost {

class Host;

class HostFolders {
public:
    explicit HostFolders(std::string homeFolder);
    ~HostFolders();
    HostFolders(const HostFolders&) = delete;
    HostFolders& operator=(const HostFolders&) = delete;

    static bool IsSpecialFolder(Int32 folderId);
    // The special folder of that id (API_SpecialFolderID), made when missing; nothing, with the
    // reason, for an unknown id or a folder that cannot be made.
    std::optional<std::string> SpecialFolder(Int32 folderId, std::string& error);

private:
    std::optional<std::string> Home(std::string& error);

    std::string home_;
    bool temporary_;
};

// Where the host keeps the previews of the project at that location (the user name is the one
// a shared project's location carries): a folder named after the location's hash inside the
// preferences folder's "Project Previews".
std::string ProjectPreviewsFolderName(UInt32 locationHash);

// The host writes the open project's previews when it saves the project: this makes their
// folder. Nothing for an untitled project.
void KeepProjectPreviews(Host& host);

}  // namespace DevHost
