// Host operations of project files (open, save in place, close) and hotlinks, and printing.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"
#include "IO/NativeFiles.hpp"

#include <cstring>
#include <filesystem>
#include <memory>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The result points into the open project's settings and is not owned by the caller; a guid that
// is neither root gives nullptr.
const std::vector<HostModel::HotlinkNode>* HotlinksOfRoot(const API_Guid& root)
{
    const HostModel::Hotlinks& hotlinks = TheHost().project.settings.hotlinks;
    if (root == HostModel::kModuleHotlinkRoot)
        return &hotlinks.modules;
    if (root == HostModel::kXRefHotlinkRoot)
        return &hotlinks.xrefs;
    return nullptr;
}

// Writes one entry per node that has children, parent before descendants. A root with A and B,
// where A holds C, gives root: A, B and A: C. Leaves get no entry, so a root without hotlinks
// leaves the table empty.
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

}  // namespace

// Checks the request, then the file, and replaces the open project once the new one has loaded
// completely.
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
    // The type asked for must agree with the name: "House.PLN" passes as a plan file, but is
    // refused as an archive.
    const char* expected = file->fileTypeID == APIFType_PlanFile ? "pln" : "pla";
    if (extension.Compare(GS::UniString(expected), GS::UniString::CaseInsensitive) != GS::UniString::CompareResult::Equal)
        return APIERR_BADPARS;
    const std::string path = file->file->ToNativePath();
    // With an error code the check does not throw on a file system error; it yields false, which
    // is reported as not found.
    std::error_code error;
    if (!std::filesystem::is_regular_file(IO::NativePath(path), error))
        return APIERR_NOTFOUND;
    // Loading goes into a separate project, so a file that cannot be read leaves the open project
    // and its path in place.
    HostModel::Project project;
    std::string why;
    if (!HostModel::LoadProjectFile(path, project, why)) {
        host.logs.Debug("The project file " + path + " cannot be opened: " + why);
        return APIERR_GENERAL;
    }
    host.ReplaceProject(std::move(project));
    // HostProjectSave writes to this path, so it has to follow the project that was just opened.
    host.projectPath = path;
    return NoError;
}

// Afterwards no project is open (a host operation that needs one answers APIERR_NOPLAN)
// until one is opened.
GSErrCode HostProjectClose(API_Token)
{
    DevHost::Host& host = TheHost();
    // The same rule as for opening: the project cannot go away under a running undo step.
    if (host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    host.CloseProject();
    return NoError;
}

// Saves in place, atomically: a failed save keeps the old file as it was.
GSErrCode HostProjectSave(API_Token)
{
    DevHost::Host& host = TheHost();
    if (!host.projectPath)
        return APIERR_REFUSEDCMD;  // an untitled project needs a file first
    std::string error;
    // The reason for a failure goes to the debug log; the caller gets just the error code.
    if (!host.SaveProject(*host.projectPath, error)) {
        host.logs.Debug(error);
        return IO::ErrIO;
    }
    // Reached after a successful save, so a failed one does not touch the previews here.
    DevHost::KeepProjectPreviews(host);
    return NoError;
}

// Gives out the two guids that HotlinksOfRoot recognises, so the result can be passed on to
// HostHotlinkNodeTreeGet. An unknown kind leaves the caller's guid unchanged.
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
    // Built apart and then moved over the caller's table, so entries from an earlier call do not
    // mix with the new ones.
    GS::HashTable<API_Guid, GS::Array<API_Guid>> result;
    AddSubtree(*root, *nodes, result);
    *tree = std::move(result);
    return NoError;
}

// The guid in the node is the input and the remaining fields set here are the output. On success
// the caller takes over the location, the name and the user data.
GSErrCode HostHotlinkNodeGet(API_Token, API_HotlinkNode* node)
{
    if (node == nullptr)
        return APIERR_BADPARS;
    const HostModel::Hotlinks& hotlinks = TheHost().project.settings.hotlinks;
    const HostModel::HotlinkNode* found = hotlinks.Find(node->guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    // Stays null when the hotlink has no source location, and the node then receives a null
    // pointer.
    std::unique_ptr<IO::Location> location;
    if (found->sourceLocation)
        location = std::make_unique<IO::Location>(*found->sourceLocation);
    auto name = std::make_unique<GS::UniString>(found->name, CC_UTF8);
    GSPtr userData = BMAllocatePtr(static_cast<GSSize>(found->userData.size()), ALLOCATE_CLEAR, 0);
    // The unique pointers free the location and the name on this return.
    if (userData == nullptr)
        return APIERR_MEMFULL;
    std::memcpy(userData, found->userData.data(), found->userData.size());
    // The node is written from here on, after the last step that can return an error, so a failed
    // call leaves it as it came in.
    node->kind = hotlinks.KindOf(node->guid);
    node->sourceLocation = location.release();
    node->name = name.release();
    node->userData = userData;
    return NoError;
}

// Nothing is drawn here: the request is queued together with the window in front at the time of
// the call. The scale must be positive and the print area 0, 1 or 2.
GSErrCode HostViewPrint(API_Token, const API_PrintPars* print)
{
    if (print == nullptr || print->scale <= 0 || print->printArea < 0 || print->printArea > 2)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    host.printJobs.push_back({*print, host.project.frontWindow});
    return NoError;
}

}  // namespace HostImplementation
