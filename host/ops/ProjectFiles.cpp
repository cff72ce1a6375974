// Host operations of project files and hotlinks, printing, and the command of the host's IFC
// add-on that other add-ons call, served here by the host's own stand-in for that add-on.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"
#include "IO/NativeFiles.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

namespace HostImplementation {

using DevHost::TheHost;
using Json = nlohmann::ordered_json;

namespace {

// What the host shows after a project is closed: an untitled project from its template (the
// sample's attributes, tool settings and place), with a floor plan, a 3D window and one story.
HostModel::Project UntitledProject()
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    Json blank = Json::object();
    blank["name"] = "Untitled";
    blank["place"] = sample["place"];
    Json databases = Json::array();
    for (const Json& database : sample["databases"])
        if (database["type"] == "FloorPlan" || database["type"] == "3DModel")
            databases.push_back(database);
    blank["databases"] = databases;
    blank["stories"] = Json::array({{{"index", 0}, {"name", "Ground Floor"}, {"level", 0.0}, {"height", 3.0}}});
    blank["attributes"] = sample["attributes"];
    blank["toolDefaults"] = sample["toolDefaults"];
    blank["calculationUnits"] = sample["calculationUnits"];
    HostModel::Project project;
    std::string error;
    if (!HostModel::ProjectFromJson(blank, project, error))
        project = HostModel::SampleProject();  // the template always reads; the tests make sure
    return project;
}

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

const std::vector<HostModel::HotlinkNode>* HotlinksOfRoot(const API_Guid& root)
{
    const HostModel::Hotlinks& hotlinks = TheHost().project.settings.hotlinks;
    if (root == HostModel::kModuleHotlinkRoot)
        return &hotlinks.modules;
    if (root == HostModel::kXRefHotlinkRoot)
        return &hotlinks.xrefs;
    return nullptr;
}

void AddSubtree(const API_Guid& parent, const std::vector<HostModel::HotlinkNode>& children,
                GS::HashTable<API_Guid, GS::Array<API_Guid>>& tree)
{
    if (children.empty())
        return;
    GS::Array<API_Guid> guids;
    for (const HostModel::HotlinkNode& child : children)
        guids.Push(child.guid);
    tree.Put(parent, guids);
    for (const HostModel::HotlinkNode& child : children)
        AddSubtree(child.guid, child.children, tree);
}

const char* IfcFileTypeName(Int16 fileType)
{
    switch (fileType) {
        case 1: return "ifc";
        case 2: return "ifcxml";
        case 3: return "ifczip";
        case 4: return "ifcxmlzip";
        default: return nullptr;
    }
}

// The stand-in IFC add-on writes the host's own small IFC format: the building's elements.
Json IfcDocumentOf(const HostModel::Project& project, Int16 fileType)
{
    Json elements = Json::array();
    for (const HostModel::Element& element : project.elements.All())
        if (element.database == APINULLGuid)
            elements.push_back({{"guid", GuidText(element.record.header.guid)},
                                {"type", HostModel::ElementTypeName(element.record.header.typeID)},
                                {"elementId", element.elementId}});
    return {{"format", "Ombravo development host IFC"}, {"version", 1}, {"fileType", IfcFileTypeName(fileType)},
            {"project", project.name}, {"elements", elements}};
}

// Written beside the target and renamed over it, so a failed save leaves no half file.
GSErrCode WriteIfcDocument(const std::string& path, const Json& document)
{
    const std::string temporary = path + ".saving-" + std::to_string(getpid());
    {
        std::ofstream file(IO::NativePath(temporary), std::ios::binary | std::ios::trunc);
        if (!file)
            return IO::ErrIO;
        file << document.dump(2) << '\n';
        file.flush();
        if (!file) {
            IO::RemoveNativeFile(temporary);
            return IO::ErrIO;
        }
    }
    if (!IO::ReplaceNativeFile(temporary, path)) {
        IO::RemoveNativeFile(temporary);
        return IO::ErrIO;
    }
    return NoError;
}

// Opening and merging read the file; the stand-in builds no model from it, so the open
// project stays as it is.
GSErrCode ReadIfcDocument(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(IO::NativePath(path), error))
        return APIERR_NOTFOUND;
    std::ifstream file(IO::NativePath(path), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    if (!file)
        return IO::ErrIO;
    const Json document = Json::parse(content.str(), nullptr, false);
    if (!document.is_object() || document.value("format", "") != "Ombravo development host IFC")
        return APIERR_BADPARS;
    return NoError;
}

GSErrCode RunIfcFileOperation(const API_IFCFileOperationPars& pars, DevHost::IfcFileOperationCall& call)
{
    if (pars.fileFormat != APIFType_IfcFile || pars.options != 1 || IfcFileTypeName(pars.fileType) == nullptr ||
        pars.file == nullptr || pars.file->IsEmpty() || pars.fileName == nullptr)
        return APIERR_BADPARS;
    call.path = pars.file->ToNativePath();
    call.fileName = pars.fileName->ToString().ToUtf8();
    IO::Name lastName;
    if (pars.file->GetLastLocalName(&lastName) != NoError || lastName.ToString() != pars.fileName->ToString())
        return APIERR_BADPARS;
    switch (pars.method) {
        case 1:
        case 2: return ReadIfcDocument(call.path);
        case 4: return WriteIfcDocument(call.path, IfcDocumentOf(TheHost().project, pars.fileType));
        default: return APIERR_BADPARS;
    }
}

}  // namespace

GSErrCode HostProjectOpen(API_Token, const API_FileOpenPars* file)
{
    DevHost::Host& host = TheHost();
    if (file == nullptr || file->file == nullptr || file->file->IsEmpty())
        return APIERR_BADPARS;
    if (file->fileTypeID != APIFType_PlanFile && file->fileTypeID != APIFType_ArchiveFile)
        return APIERR_BADPARS;
    if (host.undoStepOpen)
        return APIERR_REFUSEDCMD;  // an undo step cannot take the project it runs in away
    // A plan file opens as a plan file and an archive as an archive, the extension in any case.
    IO::Name lastName;
    if (file->file->GetLastLocalName(&lastName) != NoError)
        return APIERR_BADPARS;
    const GS::UniString extension = lastName.GetExtension();
    const char* expected = file->fileTypeID == APIFType_PlanFile ? "pln" : "pla";
    if (extension.Compare(GS::UniString(expected), GS::UniString::CaseInsensitive) != GS::UniString::CompareResult::Equal)
        return APIERR_BADPARS;
    const std::string path = file->file->ToNativePath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(IO::NativePath(path), error))
        return APIERR_NOTFOUND;
    HostModel::Project project;
    std::string why;
    if (!HostModel::LoadProjectFile(path, project, why)) {
        host.logs.Debug("The project file " + path + " cannot be opened: " + why);
        return APIERR_GENERAL;
    }
    host.ReplaceProject(std::move(project));
    host.projectPath = path;
    return NoError;
}

GSErrCode HostProjectClose(API_Token)
{
    DevHost::Host& host = TheHost();
    if (host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    host.ReplaceProject(UntitledProject());
    host.projectPath.reset();
    return NoError;
}

GSErrCode HostProjectSave(API_Token)
{
    DevHost::Host& host = TheHost();
    if (!host.projectPath)
        return APIERR_REFUSEDCMD;  // an untitled project needs a file first
    std::string error;
    if (!HostModel::SaveProjectFile(host.project, *host.projectPath, error)) {
        host.logs.Debug(error);
        return IO::ErrIO;
    }
    DevHost::KeepProjectPreviews(host);
    return NoError;
}

GSErrCode HostHotlinkRootNodeGet(API_Token, Int32 kind, API_Guid* root)
{
    if (root == nullptr)
        return APIERR_BADPARS;
    switch (kind) {
        case APIHotlink_Module: *root = HostModel::kModuleHotlinkRoot; return NoError;
        case APIHotlink_XRef: *root = HostModel::kXRefHotlinkRoot; return NoError;
        default: return APIERR_BADPARS;
    }
}

GSErrCode HostHotlinkNodeTreeGet(API_Token, const API_Guid* root, GS::HashTable<API_Guid, GS::Array<API_Guid>>* tree)
{
    if (root == nullptr || tree == nullptr)
        return APIERR_BADPARS;
    const std::vector<HostModel::HotlinkNode>* nodes = HotlinksOfRoot(*root);
    if (nodes == nullptr)
        return APIERR_BADPARS;
    GS::HashTable<API_Guid, GS::Array<API_Guid>> result;
    AddSubtree(*root, *nodes, result);
    *tree = std::move(result);
    return NoError;
}

GSErrCode HostHotlinkNodeGet(API_Token, API_HotlinkNode* node)
{
    if (node == nullptr)
        return APIERR_BADPARS;
    const HostModel::Hotlinks& hotlinks = TheHost().project.settings.hotlinks;
    const HostModel::HotlinkNode* found = hotlinks.Find(node->guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    std::unique_ptr<IO::Location> location;
    if (found->sourceLocation)
        location = std::make_unique<IO::Location>(*found->sourceLocation);
    auto name = std::make_unique<GS::UniString>(found->name, CC_UTF8);
    GSPtr userData = BMAllocatePtr(static_cast<GSSize>(found->userData.size()), ALLOCATE_CLEAR, 0);
    if (userData == nullptr)
        return APIERR_MEMFULL;
    std::memcpy(userData, found->userData.data(), found->userData.size());
    node->kind = hotlinks.KindOf(node->guid);
    node->sourceLocation = location.release();
    node->name = name.release();
    node->userData = userData;
    return NoError;
}

GSErrCode HostViewPrint(API_Token, const API_PrintPars* print)
{
    if (print == nullptr || print->scale <= 0 || print->printArea < 0 || print->printArea > 2)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    host.printJobs.push_back({*print, host.project.frontWindow});
    return NoError;
}

GSErrCode HostAddOnCommandCall(API_Token, const API_ModulID* module, GSType command, Int32 commandVersion, GSHandle parameters,
                               GSPtr /*result*/, bool /*silent*/)
{
    if (module == nullptr)
        return APIERR_BADPARS;
    // The IFC add-on is the only one this host has, and its file command the only command.
    if (module->developerID != kIfcAddOnModule.developerID || module->localID != kIfcAddOnModule.localID)
        return APIERR_NOTFOUND;
    if (command != kIfcFileOperationCommand || commandVersion != kIfcFileOperationVersion || parameters == nullptr ||
        BMGetHandleSize(parameters) != static_cast<GSSize>(sizeof(API_IFCFileOperationPars)))
        return APIERR_BADPARS;
    API_IFCFileOperationPars pars;
    std::memcpy(&pars, *parameters, sizeof pars);
    DevHost::IfcFileOperationCall call;
    call.method = pars.method;
    call.fileType = pars.fileType;
    call.fileFormat = pars.fileFormat;
    call.options = pars.options;
    call.result = RunIfcFileOperation(pars, call);
    TheHost().ifcFileOperations.push_back(call);
    return call.result;
}

}  // namespace HostImplementation
