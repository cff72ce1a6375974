// The group "Project Commands": opening, closing and saving the project, and its hotlinks.

#include "Vexal/Commands/ProjectCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"

#include <cstdio>
#include <set>

namespace {

// Opens, closes and saves the host's project and lists its hotlinks. Opening, closing and saving
// turn the host's error code into an execution result, whose documented shape is the schema text
// held here. Opening checks the path and its extension before the host is called. The hotlink
// listing takes a root and a table of child ids for each of two kinds of hotlink and descends
// recursively, sharing one set of written nodes between both kinds. Each Execute works on local
// data, so nothing is carried from one call to the next.
constexpr const char* kExecutionResultSchema = R"({
    "$ref": "#/ExecutionResult"
})";

// The project file kind of an extension ("pln" or "pla", in any case); 0 for any other.
Int32 ProjectFileKindOf(const GS::UniString& extension)
{
    if (extension.Compare(GS::UniString("pln"), GS::UniString::CaseInsensitive) == GS::UniString::CompareResult::Equal)
        return APIFType_PlanFile;
    if (extension.Compare(GS::UniString("pla"), GS::UniString::CaseInsensitive) == GS::UniString::CompareResult::Equal)
        return APIFType_ArchiveFile;
    return 0;
}

// The display text of the node's hotlinked file, when it has one.
GS::Optional<GS::UniString> GetHotlinkLocation(const API_Guid& guid)
{
    API_HotlinkNode node;
    // The zeroing has to come before the guid is set, or it would wipe it. It also leaves the
    // owned pointers null, so the release below has nothing to free when the host fills nothing
    // in.
    ZeroFill(node);
    node.guid = guid;
    // Registered before the host call, so that the early return and the normal one both free what
    // the host allocated. The location and the name are C++ objects and go through delete, while
    // userData is a memory block and goes through BMKillPtr.
    const ScopeExitAction releaseNode([&node]() {
        delete node.sourceLocation;
        delete node.name;
        BMKillPtr(&node.userData);
        node.sourceLocation = nullptr;
        node.name = nullptr;
    });
    // The returned code is not looked at: what counts is whether sourceLocation is still null
    // afterwards, which gives an empty result.
    HostHotlinkNodeGet(&node);
    GS::UniString text;
    if (node.sourceLocation == nullptr || node.sourceLocation->ToDisplayText(&text) != NoError)
        return {};
    return text;
}

using HotlinkTree = GS::HashTable<API_Guid, GS::Array<API_Guid>>;

// The node and, nested, the nodes below it. Each node is written once, so a tree that leads
// back to a node already written cannot run away; "children" is written only when a child is.
GS::ObjectState HotlinkNodeToObjectState(const API_Guid& guid, const HotlinkTree& tree, std::set<API_Guid>& written)
{
    // The node is marked before its children are visited. With A above B and B leading back to A,
    // marking it afterwards would let the two call each other without end.
    written.insert(guid);
    GS::ObjectState node;
    if (const auto location = GetHotlinkLocation(guid))
        node.Add("location", *location);
    GS::Array<GS::ObjectState> children;
    // The set is asked again just before each descent, because an earlier sibling may have written
    // the child meanwhile. With A holding B and C, and B holding C, C is nested under B and then
    // skipped under A.
    if (const GS::Array<API_Guid>* childGuids = tree.GetPtr(guid))
        for (const API_Guid& child : *childGuids)
            if (written.count(child) == 0)
                children.Push(HotlinkNodeToObjectState(child, tree, written));
    if (!children.IsEmpty())
        node.Add("children", children);
    return node;
}

}  // namespace

GetHotlinksCommand::GetHotlinksCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetHotlinksCommand::GetCommandName() const
{
    return "GetHotlinks";
}

GS::Optional<GS::UniString> GetHotlinksCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "hotlinks": {
            "$ref": "#/Hotlinks"
        }
    },
    "additionalProperties": false,
    "required": [
        "hotlinks"
    ]
})");
}

GS::ObjectState GetHotlinksCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState response;
    // The schema requires "hotlinks", so the list is added ahead of the lookups, either of which
    // may be skipped.
    const auto addHotlink = response.AddList<GS::ObjectState>("hotlinks");
    // Declared outside the loop, so a node written among the modules is not written again among
    // the XRefs.
    std::set<API_Guid> written;
    for (const Int32 kind : {APIHotlink_Module, APIHotlink_XRef}) {
        API_Guid root = APINULLGuid;
        // A kind without a root or a tree is passed over rather than failing the command, so the
        // other kind is still listed.
        if (HostHotlinkRootNodeGet(kind, &root) != NoError)
            continue;
        HotlinkTree tree;
        if (HostHotlinkNodeTreeGet(&root, &tree) != NoError)
            continue;
        // The root gets no entry of its own: its children become the top level of the list.
        // Marking it keeps a branch that leads back to it from writing it after all.
        written.insert(root);
        if (const GS::Array<API_Guid>* children = tree.GetPtr(root))
            for (const API_Guid& child : *children)
                if (written.count(child) == 0)
                    addHotlink(HotlinkNodeToObjectState(child, tree, written));
    }
    return response;
}

OpenProjectCommand::OpenProjectCommand() : CommandBase(kUsesCommonSchema) {}

GS::String OpenProjectCommand::GetCommandName() const
{
    return "OpenProject";
}

GS::Optional<GS::UniString> OpenProjectCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "projectFilePath": {
            "type": "string",
            "description": "The target project file to open."
        }
    },
    "additionalProperties": false,
    "required": [
        "projectFilePath"
    ]
})");
}

GS::Optional<GS::UniString> OpenProjectCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(kExecutionResultSchema);
}

GS::ObjectState OpenProjectCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString path;
    if (!parameters.Get("projectFilePath", path))
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("projectFilePath parameter is missing"));

    const IO::Location location(path);
    IO::Name lastName;
    // A zero character would end the file's name early and open some other file.
    if (path.Contains(u'\0') || location.GetLastLocalName(&lastName) != NoError)
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("projectFilePath parameter is invalid"));
    // "House.PLN" has the extension "PLN" and gives APIFType_PlanFile. "House.ifc" matches neither
    // kind, gives 0 and is refused before the host is asked to open anything.
    const Int32 fileKind = ProjectFileKindOf(lastName.GetExtension());
    if (fileKind == 0)
        return CreateFailedExecutionResult(APIERR_BADPARS,
                                           GS::UniString("projectFilePath parameter is invalid, the extension must be pln or pla"));

    API_FileOpenPars open;
    // Gives every field not assigned below a defined value of zero.
    ZeroFill(open);
    open.fileTypeID = fileKind;
    open.openReadOnly = false;
    open.useFileLibrary = true;
    // The host receives a pointer to the local location, which therefore has to stay alive until
    // HostProjectOpen returns.
    open.file = &location;
    if (const GSErrCode err = HostProjectOpen(&open); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to open the given project"));
    return CreateSuccessfulExecutionResult();
}

CloseProjectCommand::CloseProjectCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String CloseProjectCommand::GetCommandName() const
{
    return "CloseProject";
}

GS::Optional<GS::UniString> CloseProjectCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(kExecutionResultSchema);
}

GS::ObjectState CloseProjectCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    // Whatever the host answers, a refused close means there is no project to close.
    constexpr GSErrCode kNoOpenProject = static_cast<GSErrCode>(0x8106038C);
    if (HostProjectClose() != NoError)
        return CreateFailedExecutionResult(kNoOpenProject,
                                           GS::UniString("Failed to close the project. There might be none currently open."));
    return CreateSuccessfulExecutionResult();
}

SaveProjectCommand::SaveProjectCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String SaveProjectCommand::GetCommandName() const
{
    return "SaveProject";
}

GS::Optional<GS::UniString> SaveProjectCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(kExecutionResultSchema);
}

GS::ObjectState SaveProjectCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    const GSErrCode err = HostProjectSave();
    if (err == NoError)
        return CreateSuccessfulExecutionResult();
    // The fixed text, a number of up to 11 characters and 8 hexadecimal digits come to 68
    // characters and the closing zero, so 96 bytes hold any 32-bit code. The code is given in both
    // forms: -2130312308, for example, is also shown as 0x8106038C. A longer text needs this size
    // checked again.
    char message[96];
    std::snprintf(message, sizeof message, "Failed to save the project: Archicad error %d (0x%08X).", static_cast<int>(err),
                  static_cast<unsigned int>(static_cast<UInt32>(err)));
    return CreateFailedExecutionResult(err, GS::UniString(message, CC_UTF8));
}
