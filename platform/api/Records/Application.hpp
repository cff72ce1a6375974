#pragma once

// Records of the host application itself: its special folders.

#include "ApiTypes.hpp"

// The host's special folders, by the ids HostSpecialFolderGet takes.
enum API_SpecialFolderID : Int32 {
    APISpecFolder_ApplicationPrefs = 1,  // this host version's preferences
    APISpecFolder_GraphisoftPrefs = 2,   // the preferences every host version shares
    APISpecFolder_GraphisoftHome = 3,
    APISpecFolder_Cache = 4,
    APISpecFolder_Data = 5,
    APISpecFolder_UserDocuments = 6,
    APISpecFolder_Temporary = 7,
    APISpecFolder_Application = 8,  // where the host program lies
    APISpecFolder_Defaults = 9,
    APISpecFolder_WebObjects = 10,
    APISpecFolder_Templates = 11,
    APISpecFolder_Help = 12,
    APISpecFolder_EmbeddedProjectLibrary = 13,
    APISpecFolder_EmbeddedProjectLibraryHotlink = 14,
};
