#pragma once

// The host application's own add-ons that serve commands to other add-ons (HostAddOnCommandCall):
// here the IFC add-on, as a stand-in, with its file command ('IFCI', version 1). The file command
// takes its 112-byte parameter record in a memory handle, checks it field by field, and saves the
// open project as an IFC file, opens an IFC file as a new untitled project, or merges one into the
// open project, through the project's IFC files (model/IfcFiles).

#include "ApiTypes.hpp"
#include "GSRoot/MemoryHandles.hpp"
#include "Records/ProjectFiles.hpp"

#include <optional>
#include <string>
#include <vector>

namespace DevHost {

class Host;

// One call of the IFC add-on's file command, as it received the record.
struct IfcFileOperationCall {
    Int64 recordSize = 0;
    Int16 fileType = 0;                   // offset 0
    Int16 method = 0;                     // offset 2
    Int32 fileFormat = 0;                 // offset 4
    std::optional<std::string> path;      // offset 8, the location's path; nothing for a null pointer
    bool reservedIsNull = true;           // offset 16
    std::optional<std::string> fileName;  // offset 24; nothing for a null pointer
    Int16 options = 0;                    // offset 32
    bool restIsZero = true;               // offsets 34 to 111
    std::string refusal;                  // why the record was not taken; empty when it was
    GSErrCode result = NoError;
};

struct OwnAddOnCommand {
    API_ModulID module;
    GSType command;
    Int32 version;
    GSErrCode (*run)(Host& host, GSHandle parameters);
};

// The commands of the host's own add-ons, by module identifier and command code.
const std::vector<OwnAddOnCommand>& OwnAddOnCommands();

}  // namespace DevHost
