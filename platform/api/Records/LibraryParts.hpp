#pragma once

// Library parts of the host's loaded libraries: their records, read by library index (from 1)
// or searched by name, and the parameters of a part and of the elements placed from it.

#include "ApiTypes.hpp"
#include "Records/Elements.hpp"

#include "GSRoot/MemoryHandles.hpp"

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

// The parameter types, by the host's numbers.
enum API_AddParID : Int32 {
    APIParT_Integer = 1,
    APIParT_Length = 2,
    APIParT_Angle = 3,
    APIParT_RealNum = 4,
    APIParT_LightSw = 5,
    APIParT_ColRGB = 6,
    APIParT_Intens = 7,
    APIParT_LineTyp = 8,
    APIParT_Mater = 9,
    APIParT_FillPat = 10,
    APIParT_PenCol = 11,
    APIParT_CString = 12,
    APIParT_Boolean = 13,
    APIParT_Separator = 14,
    APIParT_Title = 15,
    APIParT_BMat = 16,
    APIParT_Profile = 17,
    APIParT_Dictionary = 18,
};

// The bits of a parameter's flag byte.
inline constexpr unsigned char APIParFlg_Child = 0x01;
inline constexpr unsigned char APIParFlg_BoldName = 0x02;
inline constexpr unsigned char APIParFlg_Fixed = 0x04;
inline constexpr unsigned char APIParFlg_Unique = 0x08;
inline constexpr unsigned char APIParFlg_SHidden = 0x10;  // hidden from the script
inline constexpr unsigned char APIParFlg_Open = 0x20;
inline constexpr unsigned char APIParFlg_Disabled = 0x40;
inline constexpr unsigned char APIParFlg_Hidden = 0x80;

// The longest text a text parameter holds, in UTF-16 units.
inline constexpr Int32 API_ParameterTextLength = 512;

// One parameter of a list. A simple parameter holds its value in real or uStr; an array one
// (typeMod 2) holds a handle of its items in row order, dimension 1 outer: doubles, or for text
// parameters the texts one after the other, each terminated. The item descriptions, when there
// are any, are texts in the same form.
struct API_AddParType {
    API_AddParID typeID;
    Int16 index;
    char name[32];
    GS::uchar_t uDescname[256];
    GS::uchar_t valueDescription[256];
    Int32 typeMod;
    unsigned char flags;
    Int32 dim1;
    Int32 dim2;
    union {
        double real;
        GS::uchar_t uStr[API_ParameterTextLength + 1];
        GSHandle array;
    } value;
    GSHandle arrayDescriptions;
};

// What a parameter session is opened for: the element, and the library part (-1: the element's).
struct API_ParamOwnerType {
    Int32 libInd;
    API_ElemTypeID typeID;
    API_Guid guid;
};

// The session's current list, with the sizes A and B it gives the element. The list is the
// caller's, released through HostParameterListDispose.
struct API_GetParamsType {
    double a;
    double b;
    API_AddParType** params;
};

// One change in a session: the parameter by name, the item (1-based, 0 for a simple value) and
// the new number or text.
struct API_ChangeParamType {
    char name[32];
    Int32 ind1;
    Int32 ind2;
    double realValue;
    const GS::uchar_t* uStrValue;
};

// The kinds of numeric value list entries.
inline constexpr Int32 APIVLVal_LowerBound = 0x01;
inline constexpr Int32 APIVLVal_LowerEqual = 0x02;
inline constexpr Int32 APIVLVal_UpperBound = 0x04;
inline constexpr Int32 APIVLVal_UpperEqual = 0x08;
inline constexpr Int32 APIVLVal_Step = 0x10;

struct API_ParamValueEntry {
    Int32 flags;
    double value;
    double lowerLimit;
    double upperLimit;
    double stepBeg;
    double stepVal;
    GS::uchar_t description[256];
};

// The value list of the parameter of that index: the caller's handles, released with the kit.
struct API_GetParamValuesType {
    Int32 index;
    bool locked;
    bool canCustom;
    Int32 nVals;
    GS::uchar_t** strValues;  // the texts one after the other, each terminated
    API_ParamValueEntry** realValues;
};

// The loaded libraries of the project.
enum API_LibraryTypeID : Int32 {
    API_Undefined = 0,
    API_LocalLibrary = 1,
    API_UrlLibrary = 2,
    API_BuiltInLibrary = 3,
    API_EmbeddedLibrary = 4,
    API_OtherObject = 5,
    API_UrlOtherObject = 6,
    API_ServerLibrary = 7,
};

// One loaded library. Its location is a path text (UTF-8); the web library URL comes first and
// the teamwork server URL second, each empty where the kind has none.
struct API_LibraryInfo {
    char location[1024];
    GS::uchar_t name[256];
    API_LibraryTypeID libraryType;
    bool available;
    bool readOnly;
    GS::uchar_t urlWebLibrary[512];
    GS::uchar_t twServerUrl[512];
};
