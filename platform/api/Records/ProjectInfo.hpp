#pragma once

// Records of the open project's identity and of its named texts (autotexts).

#include "ApiTypes.hpp"

namespace GS {
class UniString;
}
namespace IO {
class Location;
}

// What the host says of the open project. The four objects are made by the host for the
// caller, who deletes each one that is present once it has read them; a null pointer means the
// project has no such thing.
struct API_ProjectInfo {
    bool isUntitled;  // never saved
    bool isTeamwork;  // shared through the teamwork server
    IO::Location* location;          // the project file
    IO::Location* teamworkLocation;  // the shared project on the server
    GS::UniString* projectPath;
    GS::UniString* projectName;
};

// Kinds of autotexts the host lists; each row of a list is {display name, key, value}.
inline constexpr Int32 APIAutoText_ProjectInfo = 7;
