// Adding to the View Map: clones of Project Map views, views of their own and folders. None of
// them opens an undo step; a failing view does not stop the others.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include "HostOperations.hpp"
#include "Records/Navigator.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include "GSRoot/Array.hpp"

#include <optional>
#include <string>

namespace {

// The root of the View Map's set; the null identifier when it cannot be read.
API_Guid ViewMapRoot()
{
    API_NavigatorSet set;
    ZeroFill(set);
    // The map and the index are the inputs of the read: index 0 asks for the first set of the View
    // Map.
    set.mapId = API_PublicViewMap;
    Int32 setIndex = 0;
    return HostNavigatorSetGet(&set, &setIndex) == NoError ? set.rootGuid : APINULLGuid;
}

// Clones the view's source under its parent (the View Map root without one); the item's error,
// or none with the clone's identifier in created.
std::optional<GS::ObjectState> CloneView(const GS::ObjectState& view, API_Guid& created)
{
    GS::ObjectState sourceId;
    // An absent identifier and an unreadable one get separate messages: this check covers the
    // first, the null test below the second.
    if (!GetOptionalObject(view, "navigatorItemId", sourceId))
        return CreateErrorResponse(APIERR_BADPARS, "navigatorItemId is missing.");
    const API_Guid source = GetGuidFromObjectState(sourceId);
    if (source == APINULLGuid)
        return CreateErrorResponse(APIERR_BADPARS, "navigatorItemId is corrupt or missing.");
    // An absent parent and one that cannot be read both come back null here, so both fall back to
    // the root instead of failing the item. CreateViewMapFolder differs: it passes a given parent
    // on unchanged.
    API_Guid parent = GetGuidFromField(view, "parentNavigatorItemId");
    if (parent == APINULLGuid)
        parent = ViewMapRoot();
    // When the root could not be read either, the parent is still null at this point and the
    // host's answer decides the outcome. The new item's identifier arrives through created, which
    // the callers use only when no error is returned.
    if (const GSErrCode err = HostNavigatorItemCloneToViewMap(&source, &parent, &created); err != NoError)
        return CreateErrorResponse(err, "Failed to clone navigator item to view map.");
    return std::nullopt;
}

// Has the signature AnswerEachView expects: one view in, one answer out, which is either the
// clone's identifier or an error object.
GS::ObjectState CloneViewEntry(const GS::ObjectState& view)
{
    API_Guid created = APINULLGuid;
    if (std::optional<GS::ObjectState> error = CloneView(view, created))
        return *error;
    return CreateIdObjectState("navigatorItemId", created);
}

// A clone made independent of its source, renamed when the view has a name. A clone that cannot
// be read back or changed stays in the View Map as a clone.
GS::ObjectState CreateViewEntry(const GS::ObjectState& view)
{
    // The first stage is the same as for a plain clone, with the same parent fallback and the same
    // errors. If it fails, nothing has been made and there is nothing to read back.
    API_Guid created = APINULLGuid;
    if (std::optional<GS::ObjectState> error = CloneView(view, created))
        return *error;
    // The clone's full record is read before it is edited, because the change call below takes a
    // whole record. Starting from a blank one would send zeros for everything not set here.
    API_NavigatorItem item;
    ZeroFill(item);
    if (const GSErrCode err = HostNavigatorItemGet(&created, &item); err != NoError)
        return CreateErrorResponse(err, "Failed to read created navigator item.");
    // The map is set explicitly after the read, so the change is addressed to the View Map
    // whatever the record held.
    item.mapId = API_PublicViewMap;
    item.isIndependent = true;
    // An empty name counts as no name: the record keeps the name it was read with, and customName
    // stays as it was.
    if (GS::UniString name; view.Get("name", name) && !name.IsEmpty()) {
        GetStringFieldAsUniCharBuffer256(view, "name", item.uName);
        // The flag goes with the text: it marks the name as given by the user and not derived, and
        // is set only when a name was written.
        item.customName = true;
    }
    // Answering the view as made while it is still a clone would mislead the caller.
    if (const GSErrCode err = HostNavigatorItemChange(&item); err != NoError)
        return CreateErrorResponse(err, "Failed to change created navigator item.");
    return CreateIdObjectState("navigatorItemId", created);
}

// Shared body of both list commands, which differ only in the function passed in. Each view gives
// exactly one entry, in input order, and an error takes the place of its view. With three views of
// which the second fails, the list holds an identifier, an error and an identifier, so callers can
// match entries by position.
GS::ObjectState AnswerEachView(const GS::ObjectState& parameters, GS::ObjectState (*answerView)(const GS::ObjectState&))
{
    GS::Array<GS::ObjectState> answers;
    // The views are handled one after another and each is finished before the next starts. Views
    // already made stay when a later one fails.
    for (const GS::ObjectState& view : GetObjectListFromField(parameters, "viewsData"))
        answers.Push(answerView(view));
    GS::ObjectState answer;
    answer.Add("navigatorItems", answers);
    return answer;
}

// Both list commands document their answer with this schema, because AnswerEachView builds the
// same shape for both. A change to the member name there has to be made here as well.
GS::UniString NavigatorItemsSchema()
{
    return OneRequiredMemberSchema("navigatorItems", ListSchema("NavigatorItemIdOrError", "One result per input view."));
}

}  // namespace

// ---- CloneProjectMapItemToViewMap

CloneProjectMapItemToViewMapCommand::CloneProjectMapItemToViewMapCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CloneProjectMapItemToViewMapCommand::GetCommandName() const
{
    return "CloneProjectMapItemToViewMap";
}

GS::Optional<GS::UniString> CloneProjectMapItemToViewMapCommand::GetInputSchema() const
{
    // Only the source identifier is required. The parent may be left out because CloneView then
    // supplies the View Map root.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "viewsData": {
            "type": "array",
            "description": "Array of views to clone from the Project Map to the View Map.",
            "items": {
                "type": "object",
                "properties": {
                    "navigatorItemId": {"$ref": "#/NavigatorItemId", "description": "Navigator item ID of the Project Map viewpoint to clone."},
                    "parentNavigatorItemId": {"$ref": "#/NavigatorItemId", "description": "Navigator item ID of the View Map folder to place the clone in. Optional; defaults to the View Map root."}
                },
                "additionalProperties": false,
                "required": ["navigatorItemId"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["viewsData"]
})");
}

GS::Optional<GS::UniString> CloneProjectMapItemToViewMapCommand::GetDocumentedResponseSchema() const
{
    return NavigatorItemsSchema();
}

GS::ObjectState CloneProjectMapItemToViewMapCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return AnswerEachView(parameters, CloneViewEntry);
}

// ---- CreateViewsInViewMap

CreateViewsInViewMapCommand::CreateViewsInViewMapCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateViewsInViewMapCommand::GetCommandName() const
{
    return "CreateViewsInViewMap";
}

GS::Optional<GS::UniString> CreateViewsInViewMapCommand::GetInputSchema() const
{
    // Differs from the clone command's schema by the optional name. The schema sets no minimum
    // length, so an empty name gets through and CreateViewEntry has to deal with it.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "viewsData": {
            "type": "array",
            "description": "Array of views to create as independent (non-clone) items in the View Map.",
            "items": {
                "type": "object",
                "properties": {
                    "navigatorItemId": {"$ref": "#/NavigatorItemId", "description": "Source navigator item whose database and settings are copied."},
                    "parentNavigatorItemId": {"$ref": "#/NavigatorItemId", "description": "View Map folder to place the new view in. Optional; defaults to View Map root."},
                    "name": {"type": "string", "description": "Name for the new view. Optional; defaults to the source item name."}
                },
                "additionalProperties": false,
                "required": ["navigatorItemId"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["viewsData"]
})");
}

GS::Optional<GS::UniString> CreateViewsInViewMapCommand::GetDocumentedResponseSchema() const
{
    return NavigatorItemsSchema();
}

GS::ObjectState CreateViewsInViewMapCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return AnswerEachView(parameters, CreateViewEntry);
}

// ---- CreateViewMapFolder

CreateViewMapFolderCommand::CreateViewMapFolderCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateViewMapFolderCommand::GetCommandName() const
{
    return "CreateViewMapFolder";
}

GS::Optional<GS::UniString> CreateViewMapFolderCommand::GetInputSchema() const
{
    // The schema demands the folder name but not that it holds any text, so Execute makes that
    // check itself.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "folderName": {"type": "string", "description": "Name of the new folder to create in the View Map."},
        "parentNavigatorItemId": {"$ref": "#/NavigatorItemId", "description": "Navigator item ID of the parent View Map folder. Optional; defaults to the View Map root."}
    },
    "additionalProperties": false,
    "required": ["folderName"]
})");
}

GS::Optional<GS::UniString> CreateViewMapFolderCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("navigatorItemId", "NavigatorItemId");
}

// Builds a folder record from scratch, with no source item to clone, and makes one host call.
// Unlike the two list commands it creates a single item, so an error is the whole answer.
GS::ObjectState CreateViewMapFolderCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The name read here serves only this check. The text that reaches the host is read again from
    // the same field, straight into the record's buffer.
    if (GS::UniString name; !parameters.Get("folderName", name) || name.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, "folderName is required and must not be empty.");
    // A given parent goes to the host as it is, the null identifier too; without one the host
    // places the folder at the root.
    GS::ObjectState parentId;
    // Tells whether a parent was given, not whether its identifier is readable. Without one,
    // parentId stays empty and the identifier made from it is not used, because the host call then
    // gets a null pointer.
    const bool hasParent = GetOptionalObject(parameters, "parentNavigatorItemId", parentId);
    const API_Guid parent = GetGuidFromObjectState(parentId);
    API_NavigatorItem folder;
    ZeroFill(folder);
    // The type makes the new item a folder and the map places it in the View Map. Every field not
    // set here stays zero from the fill above.
    folder.itemType = API_FolderNavItem;
    folder.mapId = API_PublicViewMap;
    folder.customName = true;
    GetStringFieldAsUniCharBuffer256(parameters, "folderName", folder.uName);
    // The null pointer and the null identifier mean different things in the third argument: the
    // pointer says no parent was given, while the identifier is a given parent that could not be
    // read. The error code is also written into the message.
    if (const GSErrCode err = HostNavigatorViewItemCreate(&folder, nullptr, hasParent ? &parent : nullptr, nullptr); err != NoError)
        return CreateErrorResponse(err, GS::UniString(("Failed to create View Map folder (code " + std::to_string(err) + ").").c_str(), CC_UTF8));
    // The record's identifier was zeroed above, so the one answered here is what the host wrote
    // into it on creation.
    return CreateIdObjectState("navigatorItemId", folder.guid);
}
