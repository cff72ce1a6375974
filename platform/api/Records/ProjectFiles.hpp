#pragma once

// Records of opening project files, of hotlinked modules and of calling another add-on's
// command through the host.

#include "ApiTypes.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cstddef>

namespace GS {
class UniString;
}
namespace IO {
class Location;
class Name;
}

// Project file kinds the host opens.
inline constexpr Int32 APIFType_PlanFile = 1;     // "pln", a solo project
inline constexpr Int32 APIFType_ArchiveFile = 2;  // "pla", a project archive

struct API_FileOpenPars {
    Int32 fileTypeID;
    bool openReadOnly;
    bool useFileLibrary;
    const IO::Location* file;
};

// Hotlink kinds: hotlinked modules and external drawings.
inline constexpr Int32 APIHotlink_Module = 1;
inline constexpr Int32 APIHotlink_XRef = 2;

// One hotlink node, asked for by its identifier. The host fills in what the node has; the
// caller deletes the two objects and frees the pointer (BMKillPtr) that come back non-null.
struct API_HotlinkNode {
    API_Guid guid;
    Int32 kind;
    IO::Location* sourceLocation;  // the hotlinked file; null when the node has none
    GS::UniString* name;
    GSPtr userData;  // the node's own bytes, as the project keeps them
};

// An add-on of the host, as its module identifier names it.
struct API_ModulID {
    UInt32 developerID;
    UInt32 localID;
};

// The parameters of the host's IFC add-on's file command ('IFCI', version 1), handed over in a
// memory handle of exactly this size. Zero-filled; then the fields below.
struct API_IFCFileOperationPars {
    Int16 fileType;   // 1 ifc, 2 ifcxml, 3 ifczip, 4 ifcxmlzip
    Int16 method;     // 1 open, 2 merge, 4 save
    Int32 fileFormat;  // the host's file type of IFC, 35
    const IO::Location* file;  // the whole path
    const void* reserved;
    const IO::Name* fileName;  // the path's last name
    Int16 options;  // 1
    char filler[78];
};
static_assert(sizeof(API_IFCFileOperationPars) == 112);
static_assert(offsetof(API_IFCFileOperationPars, fileFormat) == 4 && offsetof(API_IFCFileOperationPars, file) == 8 &&
              offsetof(API_IFCFileOperationPars, fileName) == 24 && offsetof(API_IFCFileOperationPars, options) == 32);

inline constexpr API_ModulID kIfcAddOnModule = {0x47732F64, 0x08427FEA};
inline constexpr GSType kIfcFileOperationCommand = MakeFourCharCode("IFCI");
inline constexpr Int32 kIfcFileOperationVersion = 1;
