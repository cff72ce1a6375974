// The group "Favorites Commands", second half: favorites made and refreshed from elements,
// renamed and deleted, and the project's favorites written to and read from files.

#include "Vexal/Commands/FavoritesCommands.hpp"
#include "Vexal/Commands/Favorite/FavoriteRecords.hpp"
#include "Vexal/Commands/Favorite/FavoriteSchemas.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "IO/Location.hpp"

namespace {

// The memo parts a favorite takes from an element: all but bits 30, 62 and 63.
constexpr UInt64 kFavoriteMemoMask = 0x3FFFFFFFBFFFFFFFULL;
// The host stopped an import at a name that was taken.
constexpr GSErrCode kFavoriteImportConflict = static_cast<GSErrCode>(0x810600E4);

// Decides whether the record's optional folder is present. Creating uses WithFolder and updating
// WithoutFolder; StoreFavoriteFromElement later tests the folder itself and not this value.
enum class FavoritePart { WithFolder, WithoutFolder };

// One record serves every item of a request; the parts the host fills are present. Category
// values and sub-elements stay empty: they are not taken from the element.
void PrepareFavoriteRecord(FavoriteRecord& favorite, FavoritePart folder)
{
    // FillFavoriteFromElement dereferences the properties, classifications and memo without
    // testing them, so they have to be present before the first item is handled.
    PrepareFavoriteParts(favorite);
    // Present but empty, which is not the same as absent in an optional part. Nothing later in the
    // creating and updating path adds to it.
    favorite.subElements.emplace();
    if (folder == FavoritePart::WithFolder)
        favorite.folder.emplace();
}

// A property worth keeping in a favorite: set on the element, editable, and not the default.
bool KeepsProperty(const API_Property& property)
{
    // All three conditions must hold. An editable property whose value is only the default is
    // dropped, and so is a value set on the element that cannot be edited.
    return property.status == API_Property_HasValue && property.definition.canValueBeEditable && !property.isDefault;
}

// The element's record, classifications, editable property values and memo in the record;
// nothing on success, else the failed result of the first host refusal. The memo read here is
// the caller's to dispose, whatever the answer.
GS::Optional<GS::ObjectState> FillFavoriteFromElement(const API_Guid& guid, FavoriteRecord& favorite)
{
    // Each item starts from empty lists, whatever the previous item left in them.
    favorite.properties->Clear();
    favorite.classifications->Clear();
    // The record still holds the previous item's element. It has to be cleared before the
    // identifier is written, as clearing afterwards would wipe the identifier the host needs to
    // find the element.
    ZeroFill(favorite.element);
    favorite.element.header.guid = guid;
    // The host reads the identifier from the header and fills the same structure. This goes first,
    // so an unknown element is reported as "Failed to find element" and not as a failure of one of
    // the later reads.
    if (const GSErrCode err = HostElementGet(&favorite.element, 0); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to find element");
    // The "&*" turns the optional part into a plain pointer to the list inside it, which the host
    // fills in place.
    if (const GSErrCode err = HostElementClassificationList(&guid, &*favorite.classifications); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to get the classifications of the element");
    // Values can be read only for known definitions, hence two calls. All definitions are asked
    // for, and the selection is made afterwards by KeepsProperty, since it depends on the values
    // too.
    GS::Array<API_PropertyDefinition> definitions;
    if (const GSErrCode err = HostElementPropertyDefinitionsGet(&guid, API_PropertyDefinitionFilter_All, &definitions); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to get the properties of the element");
    GS::Array<API_Property> read;
    // Read into a local list first, so that only the properties that pass the test reach the
    // favorite. If ten are read and three pass, the record gets three.
    if (const GSErrCode err = HostElementPropertyValuesGet(&guid, &definitions, &read); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to get the property values of the element");
    for (const API_Property& property : read)
        if (KeepsProperty(property))
            favorite.properties->Push(property);
    // The memo is reused across items too, and the one before was disposed at the end of its own
    // item. Clearing it keeps remains of that out of this read.
    ZeroFill(*favorite.memo);
    // Last of the reads, so no memo is fetched for an element that already failed an earlier step.
    if (const GSErrCode err = HostElementMemoGet(&guid, &*favorite.memo, kFavoriteMemoMask); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to get details of the element");
    // An empty optional means success here; a value would be the failed result to hand to the
    // caller.
    return {};
}

// One item of the creating or updating command: the record filled from the item's element, then
// handed to store (the host's create or change), whose refusal fails the item with failure.
GS::ObjectState StoreFavoriteFromElement(const GS::ObjectState& item, FavoriteRecord& favorite, const char* failure,
                                         const std::function<GSErrCode(FavoriteRecord&)>& store)
{
    // The record is shared by all items, so the name is emptied first. Without this, an item
    // lacking "favorite" would store under the name of the item before it.
    favorite.name = GS::UniString();
    static_cast<void>(item.Get("favorite", favorite.name));
    // Only the creating command has a folder in its record. It is cleared for the same reason as
    // the name: after an item with folder ["Walls"], an item without "folder" must get an empty
    // path and not "Walls".
    if (favorite.folder.has_value()) {
        favorite.folder->Clear();
        static_cast<void>(item.Get("folder", *favorite.folder));
    }
    const API_Guid guid = GetElementGuidFromObjectState(item);
    // Set up before the memo is read, so that it is released on each way out of this function. It
    // runs only on leaving, after store has returned, so the host can still use the memo while it
    // makes or changes the favorite.
    ScopeExitAction releaseMemo([&favorite] { HostElementMemoDispose(&*favorite.memo); });
    // A failed read ends the item before store is called, so no favorite is made or changed from a
    // half filled record.
    if (GS::Optional<GS::ObjectState> failed = FillFavoriteFromElement(guid, favorite); failed.has_value())
        return *failed;
    // The text comes from the command and the code from the host, which lets creating and updating
    // share this function and still report differently.
    if (const GSErrCode err = store(favorite); err != NoError)
        return CreateFailedExecutionResult(err, failure);
    return CreateSuccessfulExecutionResult();
}

// The common body of the creating and updating commands, which differ only in the undo title, the
// folder, the failure text and the host call behind store.
GS::ObjectState StoreFavoritesFromElements(const GS::ObjectState& parameters, const GS::UniString& undoTitle, FavoritePart folder,
                                           const char* failure, const std::function<GSErrCode(FavoriteRecord&)>& store)
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "favoritesFromElements");
    // One record lives through the whole request, and its parts are prepared only once. This works
    // because StoreFavoriteFromElement resets name and folder, and FillFavoriteFromElement the
    // rest, for every item.
    FavoriteRecord favorite;
    PrepareFavoriteRecord(favorite, folder);
    return ExecuteModifyWithResults(undoTitle, items.GetSize(), [&](GS::Array<GS::ObjectState>& results) {
        // A failed item yields its failed result and the loop goes on, so the results keep the
        // order of the items.
        for (const GS::ObjectState& item : items)
            results.Push(StoreFavoriteFromElement(item, favorite, failure, store));
    });
}

// "path" as a location; nothing (and answer set to the error) when it is missing or empty.
GS::Optional<IO::Location> ReadFavoritesPath(const GS::ObjectState& parameters, GS::ObjectState& answer)
{
    GS::UniString path;
    // A missing path, one that is not a string and an empty one are treated alike, so no location
    // is ever built from an empty text.
    if (!parameters.Get("path", path) || path.IsEmpty()) {
        answer = CreateErrorResponse(APIERR_BADPARS, "path is required");
        return {};
    }
    // The text is taken as it is. Whether the place exists, and whether it is a file or a folder,
    // is left to the host call that receives the location.
    return IO::Location(path);
}

// Turns the request's word into the number HostFavoritesImport takes. The numbers don't follow the
// order in the schema's list, where "Overwrite" stands before "Append" but gives 2 against 3.
Int32 ParseFavoriteConflictPolicy(const GS::UniString& policy)
{
    if (policy == "Error")
        return 0;
    if (policy == "Skip")
        return 1;
    if (policy == "Append")
        return 3;
    // The comparisons are exact, so "append" in lower case also ends here and overwrites. Any word
    // added to the schema's list needs its own branch above, or it silently means 2.
    return 2;  // "Overwrite", and any other word
}

// Describes an object without members, which is what a successful export returns.
const char* const kEmptyAnswerSchema = R"({
    "type": "object",
    "properties": {},
    "additionalProperties": false
})";

}  // namespace

// Builds the list schema shared by the creating and updating commands. Both texts are pasted in
// unescaped, so itemDescription must not contain a double quote or backslash.
GS::UniString ElementFavoriteListSchema(const char* itemDescription, const char* moreMembers)
{
    // The first piece is made a GS::UniString so that "+" joins strings; two bare literals or
    // character pointers cannot be added. The text in moreMembers lands directly after the closing
    // brace of "favorite", so it must be empty or begin with a comma.
    return GS::UniString(R"({
            "type": "array",
            "items": {
                "type": "object",
                "description": ")") + itemDescription + R"(",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "favorite": {
                        "type": "string"
                    })" + moreMembers + R"(
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "favorite"
                ]
            }
        })";
}

// ---- CreateFavoritesFromElements

CreateFavoritesFromElementsCommand::CreateFavoritesFromElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateFavoritesFromElementsCommand::GetCommandName() const
{
    return "CreateFavoritesFromElements";
}

GS::Optional<GS::UniString> CreateFavoritesFromElementsCommand::GetInputSchema() const
{
    // The added text starts with the comma that separates "folder" from "favorite". "folder" is
    // not in the list of required members, so leaving it out is allowed.
    return OneRequiredMemberSchema("favoritesFromElements", ElementFavoriteListSchema("The identifier of the element and the name of the new favorite.", R"(,
                    "folder": {
                        "type": "array",
                        "description": "Optional folder hierarchy in the Favorites palette to place the new favorite under. Empty/omitted = root.",
                        "items": {
                            "type": "string"
                        }
                    })"));
}

GS::Optional<GS::UniString> CreateFavoritesFromElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState CreateFavoritesFromElementsCommand::Execute(const GS::ObjectState& parameters,
                                                            GS::ProcessControl& /*processControl*/) const
{
    // With the folder present in the record, each item's "folder" is read and reaches the host
    // along with the name.
    return StoreFavoritesFromElements(parameters, "CreateFavoritesFromElements", FavoritePart::WithFolder,
                                      "Failed to create the favorite",
                                      [](FavoriteRecord& favorite) { return HostFavoriteCreate(&favorite); });
}

// ---- UpdateFavoritesFromElements

UpdateFavoritesFromElementsCommand::UpdateFavoritesFromElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String UpdateFavoritesFromElementsCommand::GetCommandName() const
{
    return "UpdateFavoritesFromElements";
}

GS::Optional<GS::UniString> UpdateFavoritesFromElementsCommand::GetInputSchema() const
{
    // No further members are given, and additional ones are forbidden by the shared schema, so a
    // "folder" is not part of this command's input.
    return OneRequiredMemberSchema("favoritesFromElements",
                                   ElementFavoriteListSchema("The identifier of the element and the name of the existing Favorite to update from it."));
}

GS::Optional<GS::UniString> UpdateFavoritesFromElementsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState UpdateFavoritesFromElementsCommand::Execute(const GS::ObjectState& parameters,
                                                            GS::ProcessControl& /*processControl*/) const
{
    // Without a folder in the record, StoreFavoriteFromElement skips reading it. The name must be
    // that of an existing favorite here, since the host call changes one and doesn't create it.
    return StoreFavoritesFromElements(parameters, "UpdateFavoritesFromElements", FavoritePart::WithoutFolder,
                                      "Failed to update the favorite",
                                      [](FavoriteRecord& favorite) { return HostFavoriteChange(&favorite, nullptr, 0); });
}

// ---- RenameFavorites

RenameFavoritesCommand::RenameFavoritesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String RenameFavoritesCommand::GetCommandName() const
{
    return "RenameFavorites";
}

GS::Optional<GS::UniString> RenameFavoritesCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "renames": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "oldName": {
                        "type": "string"
                    },
                    "newName": {
                        "type": "string"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "oldName",
                    "newName"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "renames"
    ]
})");
}

GS::Optional<GS::UniString> RenameFavoritesCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState RenameFavoritesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "renames");
    // The renames run in list order, each on the outcome of those before. If both succeed, A to B
    // followed by B to C leaves the first favorite named C; in the opposite order the two would
    // end up as C and B.
    return ExecuteModifyWithResults("RenameFavorites", items.GetSize(), [&](GS::Array<GS::ObjectState>& results) {
        for (const GS::ObjectState& item : items) {
            // Both names are declared inside the loop, so a missing member gives an empty name and
            // never one left from the previous item. Empty names are not filtered here; the host
            // decides on them.
            GS::UniString oldName;
            GS::UniString newName;
            static_cast<void>(item.Get("oldName", oldName));
            static_cast<void>(item.Get("newName", newName));
            const GSErrCode err = HostFavoriteRename(&oldName, &newName);
            // A refused rename is recorded and the following ones are still tried.
            results.Push(err == NoError ? CreateSuccessfulExecutionResult() : CreateFailedExecutionResult(err, "Failed to rename favorite"));
        }
    });
}

// ---- DeleteFavorites

DeleteFavoritesCommand::DeleteFavoritesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteFavoritesCommand::GetCommandName() const
{
    return "DeleteFavorites";
}

GS::Optional<GS::UniString> DeleteFavoritesCommand::GetInputSchema() const
{
    return OneMemberSchema("favorites", "Favorites");
}

GS::Optional<GS::UniString> DeleteFavoritesCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState DeleteFavoritesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::UniString> names;
    // If the list is missing or unreadable, names stays empty, the loop runs zero times and
    // nothing is deleted. No request error is given for it.
    static_cast<void>(parameters.Get("favorites", names));
    return ExecuteModifyWithResults("DeleteFavorites", names.GetSize(), [&](GS::Array<GS::ObjectState>& results) {
        for (const GS::UniString& name : names) {
            // Each name is tried separately, so one refusal doesn't stop the others. A name listed
            // twice is handed to the host twice and gets two results, the second telling what the
            // host says once the first has run.
            const GSErrCode err = HostFavoriteDelete(&name);
            results.Push(err == NoError ? CreateSuccessfulExecutionResult() : CreateFailedExecutionResult(err, "Failed to delete favorite"));
        }
    });
}

// ---- ExportFavorites

ExportFavoritesCommand::ExportFavoritesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ExportFavoritesCommand::GetCommandName() const
{
    return "ExportFavorites";
}

GS::Optional<GS::UniString> ExportFavoritesCommand::GetInputSchema() const
{
    // The difference between a single file and a folder is described for the caller only. Execute
    // doesn't look at the extension and hands the path on unchanged.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "path": {
            "type": "string",
            "description": "Absolute path on the AC host. If extension matches the Favorite binary format (.prefs), writes a single file; otherwise treats as folder."
        },
        "names": {
            "type": "array",
            "description": "Optional subset of Favorites to export. Default: export all.",
            "items": {
                "type": "string"
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "path"
    ]
})");
}

GS::Optional<GS::UniString> ExportFavoritesCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(kEmptyAnswerSchema);
}

GS::ObjectState ExportFavoritesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState answer;
    // Answer is filled only when no location comes back, so the two are checked together: either a
    // usable location or a finished error.
    const GS::Optional<IO::Location> location = ReadFavoritesPath(parameters, answer);
    if (!location.has_value())
        return answer;
    GS::Array<GS::UniString> names;
    // Whether "names" could be read matters apart from what it holds. Absent gives a null pointer,
    // which asks for all favorites, while an empty list that was sent is passed on as an empty
    // list.
    const bool someNames = parameters.Get("names", names);
    if (const GSErrCode err = HostFavoritesExport(&*location, someNames ? &names : nullptr); err != NoError)
        return CreateErrorResponse(err, "ACAPI_Favorite_Export failed.");
    // Success is an empty object, as in kEmptyAnswerSchema; the caller learns of a failure by the
    // error response alone.
    return GS::ObjectState();
}

// ---- ImportFavorites

ImportFavoritesCommand::ImportFavoritesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ImportFavoritesCommand::GetCommandName() const
{
    return "ImportFavorites";
}

GS::Optional<GS::UniString> ImportFavoritesCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "path": {
            "type": "string",
            "description": "Absolute path on the AC host to a Favorites file (.prefs) or folder."
        },
        "targetFolder": {
            "type": "array",
            "description": "Folder hierarchy under which to import. Empty = root.",
            "items": {
                "type": "string"
            }
        },
        "importFolders": {
            "type": "boolean",
            "description": "If true and `path` is a folder, the folder structure is preserved."
        },
        "conflictPolicy": {
            "type": "string",
            "enum": [
                "Error",
                "Skip",
                "Overwrite",
                "Append"
            ],
            "description": "How to resolve name conflicts. Default Overwrite."
        }
    },
    "additionalProperties": false,
    "required": [
        "path"
    ]
})");
}

GS::Optional<GS::UniString> ImportFavoritesCommand::GetDocumentedResponseSchema() const
{
    // A name collision is described as a normal answer with one optional member, not as an error.
    // An empty object is therefore valid too and means that no conflict was reported.
    return OrErrorSchema(R"({
    "type": "object",
    "properties": {
        "firstConflictName": {
            "type": "string",
            "description": "Set when conflictPolicy=Error and a name collided; absent otherwise."
        }
    },
    "additionalProperties": false
})");
}

GS::ObjectState ImportFavoritesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState answer;
    const GS::Optional<IO::Location> location = ReadFavoritesPath(parameters, answer);
    if (!location.has_value())
        return answer;
    // The three optional settings start with their defaults, and the result of each read is
    // ignored, so an absent member simply leaves its default in force. For the target folder that
    // is the empty path, which the schema calls the root.
    GS::Array<GS::UniString> targetFolder;
    static_cast<void>(parameters.Get("targetFolder", targetFolder));
    bool importFolders = false;
    static_cast<void>(parameters.Get("importFolders", importFolders));
    // Preset to a word and not a number, so that the default takes the same way through
    // ParseFavoriteConflictPolicy as a word from the request and becomes 2.
    GS::UniString policy("Overwrite");
    static_cast<void>(parameters.Get("conflictPolicy", policy));
    GS::UniString firstConflictName;
    const GSErrCode err =
        HostFavoritesImport(&*location, &targetFolder, importFolders, ParseFavoriteConflictPolicy(policy), &firstConflictName);
    // This has to come before the general error test, or a conflict under the "Error" policy would
    // be reported as a failed import without the name. If the host gives this code but no name,
    // the test fails and the code is reported as an ordinary error below.
    if (err == kFavoriteImportConflict && !firstConflictName.IsEmpty())
        return GS::ObjectState("firstConflictName", firstConflictName);
    if (err != NoError)
        return CreateErrorResponse(err, "ACAPI_Favorite_Import failed.");
    // The host can also name a conflict while reporting success. The name is passed on in the same
    // member, so its presence alone doesn't tell the caller that the import was stopped.
    if (!firstConflictName.IsEmpty())
        return GS::ObjectState("firstConflictName", firstConflictName);
    return GS::ObjectState();
}
