#pragma once

// Library parts of the host's loaded libraries: their records, read by library index (from 1)
// or searched by name, and the parameters of a part and of the elements placed from it.

#include "ApiTypes.hpp"

namespace IO {
class Location;
}

// The kinds of library parts, by the host's numbers.
enum API_LibTypeID : Int32 {
    API_ZombieLibID = 0,
    APILib_SpecID = 1,
    APILib_WindowID = 2,
    APILib_DoorID = 3,
    APILib_ObjectID = 4,
    APILib_LampID = 5,
    APILib_RoomID = 6,
    APILib_PropertyID = 7,
    APILib_PlanSignID = 8,
    APILib_LabelID = 9,
    APILib_MacroID = 10,
    APILib_PictID = 11,
    APILib_ListSchemeID = 12,
    APILib_SkylightID = 13,
    APILib_OpeningSymbolID = 14,
};

// One library part. Its own identifier text holds the part's main GUID and its revision GUID,
// each in braces, joined by a hyphen. The location is the caller's to delete.
struct API_LibPart {
    API_LibTypeID typeID;
    Int32 index;  // from 1
    GS::uchar_t docu_UName[128];  // the document name, what the library shows
    GS::uchar_t file_UName[128];  // the file name in its library
    char ownUNID[128];
    char parentUNID[128];
    IO::Location* location;
    bool isTemplate;
    bool isPlaceable;
};
