// The design option changes from Archicad 29 on: sets, options and combinations made, the active
// options of combinations set, elements moved into options or back to the main model, options
// moved into other sets. Each request reads its list and the look-up lists it needs once, then
// changes everything in one undo step and answers one entry per item in input order; a failing
// item does not stop the others. The look-up lists show the project as it was before the
// request: what an earlier item of the same request made is not in them.

#include "Vexal/Commands/DesignOptions/CommandBodies.hpp"

#if OMBRAVO_HOST_VERSION >= 29

#include "Vexal/Commands/DesignOptions/DesignOptionLibrary.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include <functional>
#include <optional>

using namespace DesignOptionCommands;

namespace {

// What tells the six commands apart in the frame they share.
struct ChangeCommand {
    // Handed to RunItemsInUndoStep as the title of the step that holds the whole request, so one
    // title covers all its items together.
    const char* undoTitle;
    // Serves both as the name under which the request's list is read and as the name quoted when
    // that fails: kMoveElements then answers "Invalid or missing 'elementDesignOptionPairs'
    // parameter."
    const char* listMember;
    // The member that holds the entries. A request refused before the undo step answers a single
    // error object without this member, so its absence means that no item was tried.
    const char* answerMember;
    // The message of a failed opening step (and of a failed look-up, unless stated there).
    const char* openingFailure;
    // The message of an item the library refuses, and of every item when the host refuses the
    // undo step.
    const char* itemFailure;
    // Entries are execution results; otherwise identifier objects or error objects.
    bool answersExecutionResults;
};

// The form has to match the command's other entries: kCreateSets has the flag true and gets a
// failed execution result, kCreateOptions has it false and gets an error object beside its
// identifier objects. The item checks in the bodies call the matching builder directly, so
// changing a command's flag means changing those calls as well.
GS::ObjectState ItemFailure(const ChangeCommand& command, GSErrCode code, const GS::UniString& message)
{
    return command.answersExecutionResults ? CreateFailedExecutionResult(code, message) : CreateErrorResponse(code, message);
}

// Keeps only the code from the library's error and puts the command's fixed text in place of the
// library's own.
GS::ObjectState ItemFailure(const ChangeCommand& command, const ACAPI::Error& error)
{
    return ItemFailure(command, error.kind, command.itemFailure);
}

// The answer of the opening step or the request's list, when either fails; none when both are
// fine. The list member must be a list of items of the kind given.
template <typename Item>
GS::Optional<GS::ObjectState> OpenRequest(const ChangeCommand& command, const GS::ObjectState& parameters,
                                          std::optional<DO::DesignOptionManager>& manager, GS::Array<Item>& items)
{
    // The manager comes before the list, so a request with both a failed opening and a missing
    // list answers the opening failure.
    ACAPI::Result<DO::DesignOptionManager> opened = OpenDesignOptionManager();
    if (opened.IsErr())
        return CreateLibraryErrorResponse(opened.UnwrapErr(), command.openingFailure);
    // The caller's optional starts empty because a manager exists only once this step has
    // succeeded. The bodies may therefore use it only after this function has answered none.
    manager.emplace(std::move(opened.Unwrap()));
    if (!parameters.Get(command.listMember, items))
        return CreateErrorResponse(APIERR_BADPARS, GS::UniString("Invalid or missing '") + command.listMember + "' parameter.");
    return {};
}

// One undo step in which change answers each item; when the host refuses the step, every item
// answers the host's code.
template <typename Item>
GS::ObjectState ChangeEachItem(const ChangeCommand& command, const GS::Array<Item>& items, const std::function<GS::ObjectState(const Item&)>& change)
{
    GS::Array<GS::ObjectState> entries;
    // Entry i answers item i only because the loop pushes exactly one entry per item, in list
    // order. For that reason change has to return a failure as its entry and not leave the loop.
    // The item count goes along so that a refused step can still answer each item: three items
    // then give three failures with the host's code.
    RunItemsInUndoStep(
        command.undoTitle, items.GetSize(), entries,
        [&] {
            for (const Item& item : items)
                entries.Push(change(item));
        },
        [&command](UIndex, GSErrCode code) { return ItemFailure(command, code, command.itemFailure); });
    return GS::ObjectState(command.answerMember, entries);
}

// The initialisers go by position: undo title, list member, answer member, opening failure, item
// failure, flag. The first five are all plain texts, so two swapped ones still compile and show
// only in the undo title or the answers.
const ChangeCommand kCreateSets{"Create Design Option Sets", "designOptionSets", "executionResults", "Unable to create design option sets.",
                                "Failed to create design option set.", true};
const ChangeCommand kCreateOptions{"Create Design Options", "designOptions", "designOptionIdsOrErrors", "Unable to create design options.",
                                   "Failed to create design option.", false};
const ChangeCommand kCreateCombinations{"Create Design Option Combinations", "designOptionCombinations", "designOptionCombinationIdsOrErrors",
                                        "Unable to create design option combinations.", "Unable to create design option combination.", false};
// The item failure text is also used by CreateDesignOptionCombinations when its second step is
// refused, so rewording it changes both commands. The opening failure speaks of combinations only,
// as the listing of options has its own text in the body.
const ChangeCommand kSetActiveOptions{"Set Active Design Options In Combinations", "activeDesignOptionsInCombinations", "executionResults",
                                      "Unable to list design option combinations.", "Failed to set active design options in combination.", true};
const ChangeCommand kMoveElements{"Move Elements to Design Options", "elementDesignOptionPairs", "executionResults",
                                  "Unable to modify design options.", "Failed to move element to design option.", true};
const ChangeCommand kMoveOptions{"Move Design Options to Another Set", "designOptionAndSetPairs", "executionResults",
                                 "Unable to modify design options.", "Failed to move design option.", true};

}  // namespace

GS::ObjectState DesignOptionCommands::CreateDesignOptionSets(const GS::ObjectState& parameters)
{
    std::optional<DO::DesignOptionManager> manager;
    GS::Array<GS::UniString> names;
    if (GS::Optional<GS::ObjectState> refused = OpenRequest(kCreateSets, parameters, manager, names))
        return std::move(*refused);
    // The item type is written out because it cannot be deduced from a lambda passed for a
    // std::function parameter. With the type named, the lambda converts.
    return ChangeEachItem<GS::UniString>(kCreateSets, names, [&](const GS::UniString& name) {
        // The set made is not passed on: a success says only that it exists. CreateDesignOptions
        // finds its owner set by name, so an identifier is not needed there.
        const ACAPI::Result<DO::DesignOptionSet> created = manager->CreateDesignOptionSet(std::nullopt, name);
        return created.IsOk() ? CreateSuccessfulExecutionResult() : ItemFailure(kCreateSets, created.UnwrapErr());
    });
}

GS::ObjectState DesignOptionCommands::CreateDesignOptions(const GS::ObjectState& parameters)
{
    std::optional<DO::DesignOptionManager> manager;
    GS::Array<GS::ObjectState> items;
    if (GS::Optional<GS::ObjectState> refused = OpenRequest(kCreateOptions, parameters, manager, items))
        return std::move(*refused);
    // Read before the undo step starts, so a failed listing gives one error for the whole request
    // and nothing has been changed.
    const ACAPI::Result<std::vector<DO::DesignOptionSet>> sets = manager->GetDesignOptionSets();
    if (sets.IsErr())
        return CreateLibraryErrorResponse(sets.UnwrapErr(), kCreateOptions.openingFailure);
    return ChangeEachItem<GS::ObjectState>(kCreateOptions, items, [&](const GS::ObjectState& item) {
        GS::UniString texts[3];
        const char* const members[3] = {"name", "id", "ownerSetName"};
        // Stops at the first member that cannot be read, in the order of the array: an item with
        // "name" and "ownerSetName" but no "id" answers "Missing 'id' parameter". The positions
        // matter further down, where texts[2] finds the owner and texts[0] and texts[1] go to the
        // library as name and id.
        for (int i = 0; i < 3; ++i)
            if (!item.Get(members[i], texts[i]))
                return CreateErrorResponse(APIERR_BADPARS, GS::UniString("Missing '") + members[i] + "' parameter");
        // The text has to match exactly. If two sets carry the same name, the first one listed
        // becomes the owner.
        const DO::DesignOptionSet* owner = FindDesignOptionSetByName(sets.Unwrap(), texts[2]);
        if (owner == nullptr)
            return CreateErrorResponse(APIERR_BADPARS, "Not found design option set with the given 'ownerSetName'");
        const ACAPI::Result<DO::DesignOption> created = manager->CreateDesignOption(*owner, std::nullopt, texts[0], texts[1]);
        if (created.IsErr())
            return ItemFailure(kCreateOptions, created.UnwrapErr());
        return CreateIdObjectState("designOptionId", created.Unwrap().GetGuid());
    });
}

GS::ObjectState DesignOptionCommands::CreateDesignOptionCombinations(const GS::ObjectState& parameters)
{
    std::optional<DO::DesignOptionManager> manager;
    GS::Array<GS::ObjectState> items;
    if (GS::Optional<GS::ObjectState> refused = OpenRequest(kCreateCombinations, parameters, manager, items))
        return std::move(*refused);
    const ACAPI::Result<std::vector<DO::DesignOption>> options = manager->GetAllDesignOptions();
    if (options.IsErr())
        return CreateLibraryErrorResponse(options.UnwrapErr(), kCreateCombinations.openingFailure);
    // The lookup keeps pointers into the list held by options and copies nothing, so options has
    // to outlive it and stay unchanged while the items run.
    const DesignOptionLookup lookup(options.Unwrap());
    return ChangeEachItem<GS::ObjectState>(kCreateCombinations, items, [&](const GS::ObjectState& item) {
        GS::UniString name;
        if (!item.Get("name", name))
            return CreateErrorResponse(APIERR_BADPARS, "Missing 'name' parameter");
        GS::Array<GS::ObjectState> entries;
        if (!item.Get("activeDesignOptions", entries))
            return CreateErrorResponse(APIERR_BADPARS, "Missing 'activeDesignOptions' parameter");
        // The options are resolved before the combination is made, so an item that names an
        // unknown option is refused without leaving a new combination behind.
        std::vector<DO::DesignOption> active;
        if (GS::Optional<GS::UniString> notFound = ResolveActiveDesignOptions(entries, lookup, active))
            return CreateErrorResponse(APIERR_BADPARS, *notFound);
        // Making a combination takes two library calls, first the name and then the active
        // options. A refusal of the second answers the text of kSetActiveOptions, which tells the
        // caller which of the two failed.
        const ACAPI::Result<DO::DesignOptionCombination> created = manager->CreateDesignOptionCombination(name);
        if (created.IsErr())
            return ItemFailure(kCreateCombinations, created.UnwrapErr());
        // A refusal of its active options keeps the combination made.
        if (const ACAPI::Result<void> set = manager->SetActiveOptionsInCombination(created.Unwrap(), active); set.IsErr())
            return CreateLibraryErrorResponse(set.UnwrapErr(), kSetActiveOptions.itemFailure);
        return CreateIdObjectState("designOptionCombinationId", created.Unwrap().GetGuid());
    });
}

GS::ObjectState DesignOptionCommands::SetActiveDesignOptionsInCombinations(const GS::ObjectState& parameters)
{
    std::optional<DO::DesignOptionManager> manager;
    GS::Array<GS::ObjectState> items;
    if (GS::Optional<GS::ObjectState> refused = OpenRequest(kSetActiveOptions, parameters, manager, items))
        return std::move(*refused);
    // Combinations and options are both listed before any item is tried, and each listing has its
    // own failure text, so the answer shows which one was refused.
    const ACAPI::Result<std::vector<DO::DesignOptionCombination>> combinations = manager->GetDesignOptionCombinations();
    if (combinations.IsErr())
        return CreateLibraryErrorResponse(combinations.UnwrapErr(), kSetActiveOptions.openingFailure);
    const ACAPI::Result<std::vector<DO::DesignOption>> options = manager->GetAllDesignOptions();
    if (options.IsErr())
        return CreateLibraryErrorResponse(options.UnwrapErr(), "Unable to list design options.");
    const DesignOptionLookup lookup(options.Unwrap());
    return ChangeEachItem<GS::ObjectState>(kSetActiveOptions, items, [&](const GS::ObjectState& item) {
        const API_Guid guid = GetGuidFromField(item, "designOptionCombinationId");
        if (guid == APINULLGuid)
            return CreateFailedExecutionResult(APIERR_NOTFOUND, "Missing or invalid 'designOptionCombinationId' parameter");
        const DO::DesignOptionCombination* combination = nullptr;
        // The walk goes through the whole list, and the null check keeps the first match from
        // being replaced by a later one. The pointer refers into combinations, which lives until
        // the body returns.
        for (const DO::DesignOptionCombination& listed : combinations.Unwrap())
            if (combination == nullptr && listed.GetGuid() == guid)
                combination = &listed;
        if (combination == nullptr)
            return CreateFailedExecutionResult(APIERR_NOTFOUND, "Not found design option combination with the given 'designOptionCombinationId' parameter");
        GS::Array<GS::ObjectState> entries;
        if (!item.Get("activeDesignOptions", entries))
            return CreateFailedExecutionResult(APIERR_BADPARS, "Missing or invalid 'activeDesignOptions' parameter");
        // An empty "activeDesignOptions" list passes the checks and reaches the library as an
        // empty vector. A null identifier shortens the list without a failure: option A, null,
        // option B leaves only A.
        std::vector<DO::DesignOption> active;
        if (GS::Optional<GS::UniString> notFound = ResolveActiveDesignOptions(entries, lookup, active))
            return CreateFailedExecutionResult(APIERR_BADPARS, *notFound);
        if (const ACAPI::Result<void> set = manager->SetActiveOptionsInCombination(*combination, active); set.IsErr())
            return ItemFailure(kSetActiveOptions, set.UnwrapErr());
        return CreateSuccessfulExecutionResult();
    });
}

GS::ObjectState DesignOptionCommands::MoveElementsToDesignOptions(const GS::ObjectState& parameters)
{
    std::optional<DO::DesignOptionManager> manager;
    GS::Array<GS::ObjectState> items;
    if (GS::Optional<GS::ObjectState> refused = OpenRequest(kMoveElements, parameters, manager, items))
        return std::move(*refused);
    const ACAPI::Result<std::vector<DO::DesignOption>> options = manager->GetAllDesignOptions();
    if (options.IsErr())
        return CreateLibraryErrorResponse(options.UnwrapErr(), kMoveElements.openingFailure);
    const DesignOptionLookup lookup(options.Unwrap());
    return ChangeEachItem<GS::ObjectState>(kMoveElements, items, [&](const GS::ObjectState& item) {
        const API_Guid element = GetElementGuidFromObjectState(item);
        if (element == APINULLGuid)
            return CreateFailedExecutionResult(APIERR_BADPARS, "Missing or invalid 'elementId' parameter");
        // The null identifier moves the element back to the main model.
        std::optional<DO::DesignOption> target;
        // Only a null identifier leaves target empty. An identifier that is not null but names no
        // listed option is refused, so a mistyped one does not send the element to the main model.
        if (const API_Guid guid = GetGuidFromField(item, "designOptionId"); guid != APINULLGuid) {
            const DO::DesignOption* option = lookup.Find(guid);
            if (option == nullptr)
                return CreateFailedExecutionResult(APIERR_NOTFOUND, "Not found design option with the given 'designOptionId' parameter");
            // The option is copied because the library call takes an optional value, while the
            // lookup gives only a pointer into the list.
            target = *option;
        }
        // Whether the element exists is the library's to say.
        if (const ACAPI::Result<void> moved = manager->RelinkElementToDesignOption(element, target); moved.IsErr())
            return ItemFailure(kMoveElements, moved.UnwrapErr());
        return CreateSuccessfulExecutionResult();
    });
}

GS::ObjectState DesignOptionCommands::MoveDesignOptionsToAnotherSet(const GS::ObjectState& parameters)
{
    std::optional<DO::DesignOptionManager> manager;
    GS::Array<GS::ObjectState> items;
    if (GS::Optional<GS::ObjectState> refused = OpenRequest(kMoveOptions, parameters, manager, items))
        return std::move(*refused);
    const ACAPI::Result<std::vector<DO::DesignOption>> options = manager->GetAllDesignOptions();
    if (options.IsErr())
        return CreateLibraryErrorResponse(options.UnwrapErr(), kMoveOptions.openingFailure);
    // The options get a map by identifier, while the sets are searched by name for each item. Both
    // lists have to stay alive until the last item is done, since the move receives objects inside
    // them.
    const DesignOptionLookup lookup(options.Unwrap());
    const ACAPI::Result<std::vector<DO::DesignOptionSet>> sets = manager->GetDesignOptionSets();
    if (sets.IsErr())
        return CreateLibraryErrorResponse(sets.UnwrapErr(), kMoveOptions.openingFailure);
    return ChangeEachItem<GS::ObjectState>(kMoveOptions, items, [&](const GS::ObjectState& item) {
        // The library moves only an existing option: an item without one never reaches it.
        const API_Guid guid = GetGuidFromField(item, "designOptionId");
        if (guid == APINULLGuid)
            return CreateFailedExecutionResult(APIERR_BADPARS, "Missing or invalid 'designOptionId' parameter");
        // Two items that name the same option both get the object read before the undo step. The
        // second item does not see a fresh reading after the first move.
        const DO::DesignOption* option = lookup.Find(guid);
        if (option == nullptr)
            return CreateFailedExecutionResult(APIERR_NOTFOUND, "Not found design option with the given 'designOptionId' parameter");
        GS::UniString setName;
        if (!item.Get("setName", setName))
            return CreateFailedExecutionResult(APIERR_NOTFOUND, "Missing or invalid 'setName' parameter");
        // An unknown set answers APIERR_BADNAME and an unknown option APIERR_NOTFOUND, so the code
        // tells these two failed look-ups apart.
        const DO::DesignOptionSet* set = FindDesignOptionSetByName(sets.Unwrap(), setName);
        if (set == nullptr)
            return CreateFailedExecutionResult(APIERR_BADNAME, "Not found design option set with the given 'setName'");
        if (const ACAPI::Result<void> moved = manager->MoveDesignOptionToOtherSet(*option, *set); moved.IsErr())
            return ItemFailure(kMoveOptions, moved.UnwrapErr());
        return CreateSuccessfulExecutionResult();
    });
}

#endif
