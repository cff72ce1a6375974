// The group "Classification Commands": classification systems and items created and deleted,
// and the classifications of elements read and set.

#include "Vexal/Commands/ClassificationCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <cstdio>
#include <functional>

namespace {

// The list member; an empty list when it is missing or not a list of objects.
GS::Array<GS::ObjectState> ListMember(const GS::ObjectState& parameters, const char* name)
{
    GS::Array<GS::ObjectState> list;
    // Clearing makes the outcome of a failed read the same whatever Get left in the list, so
    // callers need to test for an empty list and nothing more.
    if (!parameters.Get(name, list))
        list.Clear();
    return list;
}

// The result of Get is dropped, so a caller cannot tell a missing member from an empty text.
// Members whose absence must be reported are read with Get directly, as the handlers below do for
// their identifiers.
GS::UniString TextMember(const GS::ObjectState& object, const char* name)
{
    GS::UniString text;
    object.Get(name, text);
    return text;
}

// Gives a missing member the form of an execution result with the host's bad-parameter code. The
// reading command uses CreateErrorResponse instead, since its list holds identifiers and not
// execution results.
GS::ObjectState MissingParameter(const char* message)
{
    return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString(message));
}

// Runs the handler on every entry, in order, inside one undo step titled with the command's class
// name, and answers {"executionResults"}: one result per entry. When the host does not run the
// step, or rolls it back, none of the changes is made: every entry then answers the host's code,
// so that no entry reports a change the project does not have.
GS::ObjectState RunEntriesInUndoStep(const char* className, const GS::Array<GS::ObjectState>& entries,
                                     const std::function<GS::ObjectState(const GS::ObjectState&)>& handle)
{
    // Kept outside the body so that the results outlive the undo step and can still be replaced
    // once its outcome is known.
    GS::Array<GS::ObjectState> results;
    const GS::UniString title(className);
    // Captures the locals by reference, so the body may run only while this function is active; it
    // must not be stored for later.
    const API_UndoableCommandBody body = [&]() -> GSErrCode {
        // A refused entry does not end the loop: its failure is recorded as its result and the
        // next entry is still handled.
        for (const GS::ObjectState& entry : entries)
            results.Push(handle(entry));
        // Returned even when some entries were refused, because an error here would make the host
        // undo the whole step. With three entries of which the second is refused, the changes of
        // the first and third stay and the answer reads success, failure, success.
        return NoError;
    };
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError) {
        // The body may already have pushed results before the step failed. Without this, three
        // handled entries would be answered by six results, the first three reporting changes that
        // were rolled back.
        results.Clear();
        for (USize i = 0; i < entries.GetSize(); ++i)
            results.Push(CreateFailedExecutionResult(err, GS::UniString("Failed to run the command in an undo step")));
    }
    // A request without entries also passes through the undo step and, when that succeeds, is
    // answered with no results in the list.
    return GS::ObjectState("executionResults", results);
}

// "YYYY-MM-DD" as the host's date word; a part the text does not give is 0.
UInt32 ReadClassificationDate(const GS::UniString& text)
{
    // The zeros matter because sscanf leaves the variables it does not reach untouched:
    // "2024-05-17" gives 2024, 5 and 17, while "2024-05" gives 2024 and 5 with the day still 0.
    unsigned int year = 0;
    unsigned int month = 0;
    unsigned int day = 0;
    // The count of parts read does not matter: what is not read stays 0.
    static_cast<void>(std::sscanf(text.ToUtf8().c_str(), "%4u-%2u-%2u", &year, &month, &day));
    return API_MakeClassificationDate(year, month, day);
}

// Creates one item from its details ("id", "name", "description") under parent (null: at the
// top of the system), before nextSibling (null: as the last child).
GSErrCode CreateClassificationItem(const GS::ObjectState& details, const API_Guid& system, const API_Guid& parent,
                                   const API_Guid& nextSibling, API_Guid& created)
{
    // The item takes pointers to these texts, not copies, so they are named locals that live until
    // the host call below has returned. Passing the address of a temporary would leave the
    // pointers dangling.
    const GS::UniString id = TextMember(details, "id");
    const GS::UniString name = TextMember(details, "name");
    const GS::UniString description = TextMember(details, "description");
    API_ClassificationItem item;
    // Has to come before the pointers are assigned, which it would otherwise wipe out. Fields not
    // set below reach the host as zero.
    ZeroFill(item);
    item.id = &id;
    item.name = &name;
    item.description = &description;
    const GSErrCode err = HostClassificationItemCreate(&item, &system, &parent, &nextSibling);
    // The host writes the new item's guid into the structure. It is copied out whether or not the
    // creation succeeded, so callers look at the returned code before using created.
    created = item.guid;
    return err;
}

// Creates the items in list order, each as the last child of parent, each followed by the tree
// of its "children". The first refusal, at any depth, ends the whole tree; items created before
// it stay.
GSErrCode CreateClassificationItemTree(const GS::Array<GS::ObjectState>& items, const API_Guid& system, const API_Guid& parent)
{
    // Goes depth first, each parent before its children: for A with children A1 and A2, followed
    // by B, the order is A, A1, A2, B. A child cannot come earlier, because it needs the guid the
    // host gives its parent.
    for (const GS::ObjectState& details : items) {
        API_Guid created;
        ZeroFill(created);
        // The null sibling appends the item, which is what makes the order in the project follow
        // the order in the request.
        if (const GSErrCode err = CreateClassificationItem(details, system, parent, APINULLGuid, created); err != NoError)
            return err;
        // A missing or malformed "children" reads as an empty list, so such an item is treated as
        // a leaf and not as an error.
        const GS::Array<GS::ObjectState> children = ListMember(details, "children");
        if (!children.IsEmpty()) {
            // The code travels up unchanged through each level of the recursion, so the entry's
            // result carries the host's reason for the refused item, though not which item it was.
            if (const GSErrCode err = CreateClassificationItemTree(children, system, created); err != NoError)
                return err;
        }
    }
    return NoError;
}

// Works in two stages, the system and then its items, because the items need the system's guid. A
// refusal in the second stage makes the entry a failure, yet the system stays, since
// RunEntriesInUndoStep does not undo the step for one failed entry.
GS::ObjectState CreateClassificationSystem(const GS::ObjectState& entry)
{
    GS::ObjectState details;
    if (!entry.Get("classificationSystem", details))
        return MissingParameter("Failed to get classification system details");
    // As with an item's texts, the structure below points into these locals, so they must outlive
    // the host call. Absent members are not refused here.
    const GS::UniString name = TextMember(details, "name");
    const GS::UniString description = TextMember(details, "description");
    const GS::UniString source = TextMember(details, "source");
    const GS::UniString version = TextMember(details, "version");
    API_ClassificationSystem system;
    ZeroFill(system);
    system.name = &name;
    system.description = &description;
    system.source = &source;
    system.editionVersion = &version;
    // With no date in the details, year, month and day all stay 0 and the date word is built from
    // those.
    system.editionDate = ReadClassificationDate(TextMember(details, "date"));
    if (const GSErrCode err = HostClassificationSystemCreate(&system); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to create classification system"));
    // The items are read from the entry, where they stand beside "classificationSystem", and not
    // from inside the system's details.
    const GS::Array<GS::ObjectState> items = ListMember(entry, "classificationItems");
    if (!items.IsEmpty()) {
        // The null parent puts the first level of the list at the top of the new system; deeper
        // levels get their parent's guid during the recursion.
        if (const GSErrCode err = CreateClassificationItemTree(items, system.guid, APINULLGuid); err != NoError)
            return CreateFailedExecutionResult(err, GS::UniString("Failed to create items into classification system"));
    }
    // Carries no guid, so a caller that needs the identifiers of what was created has to ask for
    // them separately.
    return CreateSuccessfulExecutionResult();
}

// Checks both required objects before the first host call, so an incomplete entry is refused
// without anything having been created for it.
GS::ObjectState CreateClassificationItemEntry(const GS::ObjectState& entry)
{
    GS::ObjectState details;
    if (!entry.Get("classificationItemDetails", details))
        return MissingParameter("Failed to get classification item details");
    GS::ObjectState systemId;
    if (!entry.Get("classificationSystemId", systemId))
        return MissingParameter("classificationSystemId is missing");
    API_Guid created;
    ZeroFill(created);
    const API_Guid system = GetGuidFromObjectState(systemId);
    // Parent and next sibling are members of the entry, not of the details, and place this one
    // item only. A null guid is meaningful for both: top of the system, and last among its
    // siblings.
    const GSErrCode err = CreateClassificationItem(details, system, GetGuidFromField(entry, "parentClassificationItemId"),
                                                   GetGuidFromField(entry, "nextClassificationItemId"), created);
    if (err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to create classification item"));
    // A refused child is reported, as a system's refused item is: the item and the children made
    // before the refusal stay.
    const GS::Array<GS::ObjectState> children = ListMember(details, "children");
    // The children hang under the guid just received, in the same system, and are appended in list
    // order. To create a whole branch in one request, nest it here, because a later entry cannot
    // know the guid of an item made by an earlier one.
    if (!children.IsEmpty()) {
        if (const GSErrCode childErr = CreateClassificationItemTree(children, system, created); childErr != NoError)
            return CreateFailedExecutionResult(childErr, GS::UniString("Failed to create children of classification item"));
    }
    return CreateSuccessfulExecutionResult();
}

GS::ObjectState DeleteClassificationSystem(const GS::ObjectState& entry)
{
    GS::ObjectState systemId;
    if (!entry.Get("classificationSystemId", systemId))
        return MissingParameter("classificationSystemId is missing");
    // Held in a named constant because the host call takes its address.
    const API_Guid system = GetGuidFromObjectState(systemId);
    if (const GSErrCode err = HostClassificationSystemDelete(&system); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("failed to delete classification system"));
    return CreateSuccessfulExecutionResult();
}

GS::ObjectState DeleteClassificationItem(const GS::ObjectState& entry)
{
    GS::ObjectState itemId;
    if (!entry.Get("classificationItemId", itemId))
        return MissingParameter("classificationItemId is missing");
    const API_Guid item = GetGuidFromObjectState(itemId);
    // The host alone decides whether the item can be deleted; its code is passed on in this
    // entry's result and the remaining entries are still handled.
    if (const GSErrCode err = HostClassificationItemDelete(&item); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("failed to delete classification item"));
    return CreateSuccessfulExecutionResult();
}

// With an item: classify the element with it (the item's own system is the one that changes).
// With only a system: remove the element's item of that system.
GS::ObjectState SetClassificationOfElement(const GS::ObjectState& entry)
{
    GS::ObjectState elementId;
    if (!entry.Get("elementId", elementId))
        return MissingParameter("elementId is missing");
    GS::ObjectState classificationId;
    if (!entry.Get("classificationId", classificationId))
        return MissingParameter("classificationId is missing");
    const API_Guid element = GetGuidFromObjectState(elementId);
    GS::ObjectState itemId;
    // The item is looked for first, so when both identifiers are given the item wins and
    // "classificationSystemId" is ignored.
    if (classificationId.Get("classificationItemId", itemId)) {
        const API_Guid item = GetGuidFromObjectState(itemId);
        if (const GSErrCode err = HostElementClassificationSet(&element, &item); err != NoError)
            return CreateFailedExecutionResult(err, GS::UniString("Failed to set classification item for element"));
        return CreateSuccessfulExecutionResult();
    }
    // Reached only without an item identifier; from here on the request means removal, and the
    // system is the one thing that says what to remove.
    GS::ObjectState systemId;
    if (!classificationId.Get("classificationSystemId", systemId))
        return MissingParameter("classificationSystemId is missing");
    const API_Guid system = GetGuidFromObjectState(systemId);
    API_Guid current;
    ZeroFill(current);
    // The host removes by item and not by system, so the element's current item in that system has
    // to be looked up first. A failed lookup ends the entry before anything is changed.
    if (const GSErrCode err = HostElementClassificationGet(&element, &system, &current); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to get classification item for element"));
    if (const GSErrCode err = HostElementClassificationRemove(&element, &current); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to remove classification item for element"));
    return CreateSuccessfulExecutionResult();
}

// {"classificationIds": [...]}: per system, its identifier with the element's item, or an error.
GS::ObjectState ClassificationsOfElement(const API_Guid& element, const GS::Array<GS::ObjectState>& systems)
{
    GS::ObjectState answer;
    // Yields a function that appends to the list inside answer, so it is to be used only while
    // answer exists.
    const auto addClassification = answer.AddList<GS::ObjectState>("classificationIds");
    // Each system adds exactly one entry, identifiers or error, so the position in the answer
    // tells which requested system it belongs to. With three systems and a failing second, entries
    // one and three still line up.
    for (const GS::ObjectState& systemEntry : systems) {
        GS::ObjectState systemId;
        if (!systemEntry.Get("classificationSystemId", systemId)) {
            addClassification(CreateErrorResponse(APIERR_BADPARS, GS::UniString("classificationSystemId is missing")));
            continue;
        }
        const API_Guid system = GetGuidFromObjectState(systemId);
        API_Guid item;
        ZeroFill(item);
        if (const GSErrCode err = HostElementClassificationGet(&element, &system, &item); err != NoError) {
            addClassification(CreateErrorResponse(err, GS::UniString("Failed to get classification item")));
            continue;
        }
        // The two identifier objects side by side, system first.
        GS::ObjectState classification = CreateIdObjectState("classificationSystemId", system);
        const GS::ObjectState itemId = CreateIdObjectState("classificationItemId", item);
        for (const auto& [name, value] : itemId.GetMembers())
            classification.Add(name, value);
        addClassification(classification);
    }
    return answer;
}

}  // namespace

// The schemas below refer to shared definitions such as "#/Elements" that they do not contain
// themselves, which is why the command declares that it uses the common schema.
GetClassificationsOfElementsCommand::GetClassificationsOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetClassificationsOfElementsCommand::GetCommandName() const
{
    return "GetClassificationsOfElements";
}

GS::Optional<GS::UniString> GetClassificationsOfElementsCommand::GetInputSchema() const
{
    // Written out because it has two members, while OneMemberSchema, used by the commands below,
    // describes one. The member names must match those read in Execute.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elements": {
            "$ref": "#/Elements"
        },
        "classificationSystemIds": {
            "$ref": "#/ClassificationSystemIds"
        }
    },
    "additionalProperties": false,
    "required": [
        "elements",
        "classificationSystemIds"
    ]
})");
}

GS::Optional<GS::UniString> GetClassificationsOfElementsCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementClassifications": {
            "$ref": "#/ElementClassificationsOrErrors",
            "description": "The list of element classification item identifiers. Order of the ids are the same as in the input. Non-existing elements or non-existing classification systems are represented by error objects."
        }
    },
    "additionalProperties": false,
    "required": [
        "elementClassifications"
    ]
})");
}

// Only reads, so it opens no undo step. Each element is checked against the full list of systems:
// two elements and three systems give two lists of three entries.
GS::ObjectState GetClassificationsOfElementsCommand::Execute(const GS::ObjectState& parameters,
                                                             GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> elements = ListMember(parameters, "elements");
    const GS::Array<GS::ObjectState> systems = ListMember(parameters, "classificationSystemIds");
    GS::ObjectState response;
    const auto addElement = response.AddList<GS::ObjectState>("elementClassifications");
    for (const GS::ObjectState& entry : elements) {
        GS::ObjectState elementId;
        if (!entry.Get("elementId", elementId)) {
            // The error takes the place of the element's whole "classificationIds" object, which
            // keeps the answer aligned with the requested elements.
            addElement(CreateErrorResponse(APIERR_BADPARS, GS::UniString("elementId is missing")));
            continue;
        }
        addElement(ClassificationsOfElement(GetGuidFromObjectState(elementId), systems));
    }
    return response;
}

SetClassificationsOfElementsCommand::SetClassificationsOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String SetClassificationsOfElementsCommand::GetCommandName() const
{
    return "SetClassificationsOfElements";
}

GS::Optional<GS::UniString> SetClassificationsOfElementsCommand::GetInputSchema() const
{
    // The first argument is the member's name, which must equal the one Execute hands to
    // ListMember; the second names its type in the common schema.
    return OneMemberSchema("elementClassifications", "ElementClassifications");
}

GS::Optional<GS::UniString> SetClassificationsOfElementsCommand::GetDocumentedResponseSchema() const
{
    // The member name is the one RunEntriesInUndoStep builds its answer with, so renaming it means
    // changing both places and the other writing commands' schemas.
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState SetClassificationsOfElementsCommand::Execute(const GS::ObjectState& parameters,
                                                             GS::ProcessControl& /*processControl*/) const
{
    // A missing list reads as empty, so the request is not refused here but runs as a step without
    // entries. Setting and removing can be mixed in one request, since SetClassificationOfElement
    // decides entry by entry.
    return RunEntriesInUndoStep("SetClassificationsOfElementsCommand", ListMember(parameters, "elementClassifications"),
                                SetClassificationOfElement);
}

CreateClassificationSystemsCommand::CreateClassificationSystemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateClassificationSystemsCommand::GetCommandName() const
{
    return "CreateClassificationSystems";
}

GS::Optional<GS::UniString> CreateClassificationSystemsCommand::GetInputSchema() const
{
    return OneMemberSchema("classificationSystemsWithItems", "ClassificationSystemsWithItems");
}

GS::Optional<GS::UniString> CreateClassificationSystemsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState CreateClassificationSystemsCommand::Execute(const GS::ObjectState& parameters,
                                                            GS::ProcessControl& /*processControl*/) const
{
    // All systems of the request share one undo step, so a single undo takes back every system and
    // item it created.
    return RunEntriesInUndoStep("CreateClassificationSystemsCommand", ListMember(parameters, "classificationSystemsWithItems"),
                                CreateClassificationSystem);
}

CreateClassificationItemsCommand::CreateClassificationItemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateClassificationItemsCommand::GetCommandName() const
{
    return "CreateClassificationItems";
}

GS::Optional<GS::UniString> CreateClassificationItemsCommand::GetInputSchema() const
{
    return OneMemberSchema("newClassificationItems", "NewClassificationItems");
}

GS::Optional<GS::UniString> CreateClassificationItemsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState CreateClassificationItemsCommand::Execute(const GS::ObjectState& parameters,
                                                          GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> entries = ListMember(parameters, "newClassificationItems");
    // Unlike the other writing commands, this one refuses an empty or missing list before any undo
    // step is opened, and answers a single failed result in place of the "executionResults" list.
    if (entries.IsEmpty())
        return MissingParameter("newClassificationItems is missing or invalid");
    return RunEntriesInUndoStep("CreateClassificationItemsCommand", entries, CreateClassificationItemEntry);
}

DeleteClassificationSystemsCommand::DeleteClassificationSystemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteClassificationSystemsCommand::GetCommandName() const
{
    return "DeleteClassificationSystems";
}

GS::Optional<GS::UniString> DeleteClassificationSystemsCommand::GetInputSchema() const
{
    // The same common type that GetClassificationsOfElements takes for its systems, so one list of
    // identifiers fits both commands.
    return OneMemberSchema("classificationSystemIds", "ClassificationSystemIds");
}

GS::Optional<GS::UniString> DeleteClassificationSystemsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState DeleteClassificationSystemsCommand::Execute(const GS::ObjectState& parameters,
                                                            GS::ProcessControl& /*processControl*/) const
{
    return RunEntriesInUndoStep("DeleteClassificationSystemsCommand", ListMember(parameters, "classificationSystemIds"),
                                DeleteClassificationSystem);
}

DeleteClassificationItemsCommand::DeleteClassificationItemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteClassificationItemsCommand::GetCommandName() const
{
    return "DeleteClassificationItems";
}

GS::Optional<GS::UniString> DeleteClassificationItemsCommand::GetInputSchema() const
{
    return OneMemberSchema("classificationItemIds", "ClassificationItemIds");
}

GS::Optional<GS::UniString> DeleteClassificationItemsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState DeleteClassificationItemsCommand::Execute(const GS::ObjectState& parameters,
                                                          GS::ProcessControl& /*processControl*/) const
{
    // Entries are handled in order and duplicates are not filtered out: an item listed twice is
    // handed to the host twice, and the second result is whatever the host answers then.
    return RunEntriesInUndoStep("DeleteClassificationItemsCommand", ListMember(parameters, "classificationItemIds"),
                                DeleteClassificationItem);
}
