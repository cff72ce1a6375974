/*
 * Serves the IFC file command: RunFileOperation copies the parameter record out of the handle,
 * CheckRecord notes its fields in a call entry and finds the first wrong one, and Save, Open or
 * Merge then works on the host's project. The entry goes into host.ifcFileOperations with its
 * result, whether the record was taken or refused. OwnAddOnCommands publishes the command with
 * RunFileOperation as its entry point.
 */
#include "app/IfcAddOn.hpp"

#include "Host.hpp"
#include "model/IfcFiles.hpp"

#include "IO/Location.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace DevHost {

namespace {

using Json = nlohmann::ordered_json;

// What the file command takes: the IFC file format, the one option it knows, and its methods.
constexpr Int32 kIfcFileFormat = 35;
constexpr Int16 kOptions = 1;
constexpr Int16 kOpen = 1;
constexpr Int16 kMerge = 2;
constexpr Int16 kSave = 4;

// The null pointer for an unknown type doubles as CheckRecord's test of the field.
const char* FileTypeName(Int16 fileType)
{
    switch (fileType) {
        case 1: return "ifc";
        case 2: return "ifcxml";
        case 3: return "ifczip";
        case 4: return "ifcxmlzip";
        default: return nullptr;
    }
}

// Reads the record as it lies in the handle and says what is wrong with it, field by field in
// the order of the record.
std::string CheckRecord(const API_IFCFileOperationPars& pars, const unsigned char* bytes, IfcFileOperationCall& call)
{
    // The fields are noted before the first check, so that a refused call still shows everything
    // it passed.
    call.fileType = pars.fileType;
    call.method = pars.method;
    call.fileFormat = pars.fileFormat;
    if (pars.file != nullptr)
        call.path = pars.file->ToNativePath();
    call.reservedIsNull = pars.reserved == nullptr;
    if (pars.fileName != nullptr)
        call.fileName = pars.fileName->ToString().ToUtf8();
    call.options = pars.options;
    // The tail begins right after options: 32 + 2 = 34, which leaves 78 of the 112 bytes to test.
    constexpr std::size_t kRest = offsetof(API_IFCFileOperationPars, options) + sizeof(Int16);
    call.restIsZero = std::all_of(bytes + kRest, bytes + sizeof(API_IFCFileOperationPars), [](unsigned char b) { return b == 0; });

    if (FileTypeName(pars.fileType) == nullptr)
        return "The file type is none of 1 to 4.";
    if (pars.method != kOpen && pars.method != kMerge && pars.method != kSave)
        return "The method is none of 1, 2 and 4.";
    if (pars.fileFormat != kIfcFileFormat)
        return "The file format is not 35.";
    if (pars.file == nullptr || pars.file->IsEmpty())
        return "The record names no file.";
    if (!call.reservedIsNull)
        return "The field at offset 16 is not zero.";
    IO::Name lastName;
    // The order matters: the pointer is tested before it is used, and lastName is compared only
    // once it has been filled. A path ending in house.ifc needs the file name house.ifc.
    if (pars.fileName == nullptr || pars.file->GetLastLocalName(&lastName) != NoError ||
        lastName.ToString() != pars.fileName->ToString())
        return "The file name is not the last name of the file's path.";
    if (pars.options != kOptions)
        return "The field at offset 32 is not 1.";
    if (!call.restIsZero)
        return "The record is not zero from offset 34 on.";
    return {};
}

GSErrCode Save(Host& host, const std::string& path, Int16 fileType)
{
    if (!host.projectOpen)
        return APIERR_NOPLAN;
    HostModel::IfcFileOptions options;
    // CheckRecord has already limited the type to 1 to 4, so the null pointer for other values
    // cannot arrive here.
    options.fileType = FileTypeName(fileType);
    return HostModel::WriteIfcFile(path, HostModel::IfcFileOf(host.project, options));
}

// An IFC file opens as a new untitled project; one that does not make a project leaves the
// open one as it is.
GSErrCode Open(Host& host, const std::string& path)
{
    if (host.undoStepOpen)
        return APIERR_REFUSEDCMD;  // an undo step cannot take the project it runs in away
    Json file;
    if (const GSErrCode err = HostModel::ReadIfcFile(path, file); err != NoError)
        return err;
    // Filled apart from host.project, which is replaced only after the whole conversion has
    // succeeded.
    HostModel::Project project;
    std::string error;
    if (!HostModel::ProjectFromIfcFile(file, project, error)) {
        host.logs.Debug("The IFC file " + path + " cannot be opened: " + error);
        return APIERR_GENERAL;
    }
    host.ReplaceProject(std::move(project));
    // Otherwise the path of the former project would stay attached to the new one.
    host.projectPath.reset();
    return NoError;
}

GSErrCode Merge(Host& host, const std::string& path)
{
    if (!host.projectOpen)
        return APIERR_NOPLAN;
    Json file;
    if (const GSErrCode err = HostModel::ReadIfcFile(path, file); err != NoError)
        return err;
    std::string error;
    // Unlike Open, this hands over the open project itself, and host.projectPath stays as it was.
    if (!HostModel::MergeIfcFile(file, host.project, error)) {
        host.logs.Debug("The IFC file " + path + " cannot be merged: " + error);
        return APIERR_GENERAL;
    }
    return NoError;
}

GSErrCode RunFileOperation(Host& host, GSHandle parameters)
{
    IfcFileOperationCall call;
    call.recordSize = BMGetHandleSize(parameters);
    API_IFCFileOperationPars pars{};
    // Compared before the copy, because memcpy would read past the end of a shorter handle.
    if (call.recordSize != static_cast<Int64>(sizeof pars)) {
        call.refusal = "The record is not 112 bytes long.";
    } else {
        std::memcpy(&pars, *parameters, sizeof pars);
        call.refusal = CheckRecord(pars, reinterpret_cast<const unsigned char*>(*parameters), call);
    }
    if (!call.refusal.empty()) {
        call.result = APIERR_BADPARS;
    } else {
        // Only 1, 2 and 4 pass CheckRecord, so the default case is a merge (2). The path has a
        // value here, since a null file pointer was refused.
        switch (pars.method) {
            case kSave: call.result = Save(host, *call.path, pars.fileType); break;
            case kOpen: call.result = Open(host, *call.path); break;
            default: call.result = Merge(host, *call.path); break;
        }
    }
    // Added after the operation, so that the entry carries its result.
    host.ifcFileOperations.push_back(call);
    return call.result;
}

}  // namespace

const std::vector<OwnAddOnCommand>& OwnAddOnCommands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<OwnAddOnCommand> commands = {
        {kIfcAddOnModule, kIfcFileOperationCommand, kIfcFileOperationVersion, RunFileOperation},
    };
    return commands;
}

}  // namespace DevHost
