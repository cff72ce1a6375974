// "GetSpecialFolders": the paths of the host's special folders and of the folder in which the
// host keeps the open project's previews.

#include "Vexal/Commands/ApplicationCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "IO/Folder.hpp"

#include <string>
#include <utility>

namespace {

// Maps the wire names to the host's folder ids. "ProjectPreviews" is missing on purpose: it has no
// id, and its path has to be searched for, so Execute handles that name before it looks here. A
// new row also needs its name in the "#/SpecialFolderType" definition that the input schema refers
// to.
constexpr std::pair<const char*, API_SpecialFolderID> kSpecialFolders[] = {
    {"ApplicationPrefs", APISpecFolder_ApplicationPrefs},
    {"GraphisoftPrefs", APISpecFolder_GraphisoftPrefs},
    {"GraphisoftHome", APISpecFolder_GraphisoftHome},
    {"Cache", APISpecFolder_Cache},
    {"Data", APISpecFolder_Data},
    {"UserDocuments", APISpecFolder_UserDocuments},
    {"Temporary", APISpecFolder_Temporary},
    {"Application", APISpecFolder_Application},
    {"Defaults", APISpecFolder_Defaults},
    {"WebObjects", APISpecFolder_WebObjects},
    {"Templates", APISpecFolder_Templates},
    {"Help", APISpecFolder_Help},
    {"EmbeddedProjectLibrary", APISpecFolder_EmbeddedProjectLibrary},
    {"EmbeddedProjectLibraryHotlink", APISpecFolder_EmbeddedProjectLibraryHotlink},
};

// Stands for every reason why the project has no usable location, a failed project query included;
// the host's own code is not passed on in that case.
constexpr GSErrCode kNotSaved = APIERR_REFUSEDCMD;

// Builds the successful form of an entry, the same for ordinary special folders and for the
// previews folder, so a client reads "path" in both cases.
GS::ObjectState PathEntry(const IO::Location& folder)
{
    GS::UniString text;
    folder.ToDisplayText(&text);
    return GS::ObjectState("path", text);
}

// The names up to the first item that is no text.
GS::Array<GS::UniString> ReadFolderTypes(const GS::ObjectState& parameters)
{
    GS::Array<GS::UniString> names;
    const GS::ObjectStateValue* list = parameters.GetValue("folderTypes");
    // A missing list, or a value that is no array, counts as an empty request and not as an error.
    if (list == nullptr || list->GetType() != GS::ObjectStateValue::Type::Array)
        return names;
    for (const GS::ObjectStateValue& item : list->GetItems()) {
        GS::UniString name;
        // Ends the whole list, not just this item: ["Cache", 5, "Help"] yields only "Cache", and
        // the answer then has one entry.
        if (!item.Read(name))
            break;
        names.Push(name);
    }
    return names;
}

// Finds the project's location, local or teamwork, and derives the previews folder from it. The
// entry is built before the scope ends, so the location is still alive while it is used.
GS::ObjectState ProjectPreviewsEntry()
{
    API_ProjectInfo info;
    // The pointers must start as null: the clean-up below deletes them even if the host failed
    // before setting them, and deleting null does nothing.
    ZeroFill(info);
    const GSErrCode err = HostProjectInfoGet(&info);
    // The record's objects are ours whatever the host answered.
    const ScopeExitAction releaseInfo([&info] {
        delete info.location;
        delete info.teamworkLocation;
        delete info.projectPath;
        delete info.projectName;
    });
    // Only borrowed from info, which releases it on return; it must not be kept or deleted here.
    const IO::Location* projectLocation = info.isTeamwork ? info.teamworkLocation : info.location;
    // The null test has to come before IsEmpty, which is called through the pointer.
    if (err != NoError || info.isUntitled || projectLocation == nullptr || projectLocation->IsEmpty())
        return CreateErrorResponse(kNotSaved, GS::UniString("ProjectPreviews requires a saved project."));
    const IO::Location folder = GetProjectPreviewsFolder(*projectLocation);
    // An empty location covers several cases: no readable preferences folder, no subfolder holding
    // the project's folder, or a path that could not be built.
    if (folder.IsEmpty())
        return CreateErrorResponse(APIERR_GENERAL, GS::UniString("Failed to find the previews folder of the current project."));
    return PathEntry(folder);
}

GS::ObjectState SpecialFolderEntry(const GS::UniString& name, API_SpecialFolderID folderId)
{
    IO::Location folder;
    if (const GSErrCode err = HostSpecialFolderGet(folderId, &folder); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to get the path of the special folder: ") + name);
    return PathEntry(folder);
}

}  // namespace

// Compares whole names in table order and returns an empty optional when none fits, which Execute
// turns into an "Invalid folder type" entry.
GS::Optional<API_SpecialFolderID> GetSpecialFolderTypeFromName(const GS::UniString& name)
{
    for (const auto& [text, id] : kSpecialFolders)
        if (name == GS::UniString(text))
            return id;
    return std::nullopt;
}

// The result has to equal the number the host used when it named the folder; with any other
// formula the search would find nothing. With a location hash of 2 and a user name hash of 5 it is
// 2 * 65599 + 5 = 131203.
UInt32 HashProjectLocation(const IO::Location& projectLocation)
{
    UInt32 hash = projectLocation.GenerateHashValue();
    GS::UniString userName;
    // Without a user name the location's hash stays as it is; it is not multiplied either. The
    // arithmetic is unsigned, so a large product wraps around instead of being undefined.
    if (projectLocation.GetUserName(&userName) == NoError && !userName.IsEmpty())
        hash = hash * 65599u + userName.GenerateHashValue();
    return hash;
}

// Plain decimal digits without padding: 131203 becomes "131203". The value must stay unsigned, as
// a hash from 2147483648 up would otherwise get a minus sign.
GS::UniString GetProjectPreviewsFolderName(UInt32 locationHash)
{
    return GS::UniString(std::to_string(locationHash).c_str());
}

// Searches exactly one level down, because the name of the subfolder in between is not known. With
// the name "131203" and subfolders A and B, it looks for A/131203, then B/131203, and returns the
// full path of the first hit.
IO::Location GetProjectPreviewsFolder(const IO::Location& projectLocation)
{
    const IO::Name name(GetProjectPreviewsFolderName(HashProjectLocation(projectLocation)));
    IO::Location base;
    // A base the host does not give stays empty, and opening it fails below.
    HostSpecialFolderGet(APISpecFolder_ApplicationPrefs, &base);
    const IO::Folder baseFolder(base);
    if (baseFolder.GetStatus() != NoError)
        return IO::Location();
    IO::Location found;
    // The callback returns true to go on to the next entry and false to stop.
    baseFolder.Enumerate([&](const IO::Name& entry, bool isFolder) {
        if (!isFolder)
            return true;
        // A fresh copy for each entry, since AppendToLocal changes the location itself; reusing
        // one would chain the entries together.
        IO::Location candidate = base;
        if (candidate.AppendToLocal(entry) != NoError)
            return true;
        bool contains = false;
        // A subfolder that cannot be examined is passed over, so it does not end the search.
        if (IO::Folder(candidate).Contains(name, &contains) == NoError && contains) {
            found = candidate;
            return false;
        }
        return true;
    });
    // Until this point found is only the containing subfolder; the project's folder name is
    // appended here. The empty test comes first so that nothing is appended when there was no hit.
    if (found.IsEmpty() || found.AppendToLocal(name) != NoError)
        return IO::Location();
    return found;
}

GetSpecialFoldersCommand::GetSpecialFoldersCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetSpecialFoldersCommand::GetCommandName() const
{
    return "GetSpecialFolders";
}

GS::Optional<GS::UniString> GetSpecialFoldersCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "folderTypes": {
            "type": "array",
            "description": "The special folders asked for, in the order of the answer.",
            "items": {
                "$ref": "#/SpecialFolderType"
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "folderTypes"
    ]
})");
}

GS::Optional<GS::UniString> GetSpecialFoldersCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "folderPaths": {
            "$ref": "#/SpecialFolderPathsOrErrors"
        }
    },
    "additionalProperties": false,
    "required": [
        "folderPaths"
    ]
})");
}

GS::ObjectState GetSpecialFoldersCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Each name gets its own entry, so a bad one does not hide the others.
    GS::ObjectState answer;
    const auto addEntry = answer.AddList<GS::ObjectState>("folderPaths");
    // Entries follow the order of the request, and a name given twice is answered twice, so a
    // client can match answers to names by position.
    for (const GS::UniString& name : ReadFolderTypes(parameters)) {
        if (name == GS::UniString("ProjectPreviews"))
            addEntry(ProjectPreviewsEntry());
        else if (const auto folderId = GetSpecialFolderTypeFromName(name))
            addEntry(SpecialFolderEntry(name, *folderId));
        else
            addEntry(CreateErrorResponse(APIERR_BADPARS, GS::UniString("Invalid folder type: ") + name));
    }
    return answer;
}
