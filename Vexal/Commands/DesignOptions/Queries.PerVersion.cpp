// The design option queries from Archicad 29 on: the design options, the sets with their options,
// the combinations with their active options, the elements of design options and the design
// option of elements. They change nothing, so they open no undo step.

#include "Vexal/Commands/DesignOptions/CommandBodies.hpp"

#if OMBRAVO_HOST_VERSION >= 29

#include "Vexal/Commands/DesignOptions/DesignOptionLibrary.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <variant>

using namespace DesignOptionCommands;

namespace {

// The failure text shared by GetDesignOptions and both element queries, so a caller reads the same
// sentence whichever step failed. The set and combination queries pass their own texts.
const char* const kRetrieveOptionsFailure = "Unable to retrieve design options.";

// The answer {member: the entry of each value} of a list query, or, when the opening step or a query
// fails, only the error object with the command's message. entry may query further, and its
// failure answers the same way.
template <typename Value, typename Entry>
GS::ObjectState AnswerListQuery(const char* member, const GS::UniString& failure,
                                ACAPI::Result<std::vector<Value>> (DO::DesignOptionManager::*query)() const, Entry&& entry)
{
    // The manager is kept for the whole call, because both the query and each entry callback run
    // on it.
    const ACAPI::Result<DO::DesignOptionManager> manager = OpenDesignOptionManager();
    if (manager.IsErr())
        return CreateLibraryErrorResponse(manager.UnwrapErr(), failure);
    // The query arrives as a pointer to a const member function, from which Value is deduced. That
    // lets one body serve options, sets and combinations.
    const ACAPI::Result<std::vector<Value>> values = (manager.Unwrap().*query)();
    if (values.IsErr())
        return CreateLibraryErrorResponse(values.UnwrapErr(), failure);
    GS::Array<GS::ObjectState> entries;
    for (const Value& value : values.Unwrap()) {
        // The callback also gets the manager, since a set or a combination needs a second query
        // for its options. The first failure ends the loop and drops the entries already made: if
        // the second of three sets fails, the third is not queried and the answer holds no list.
        ACAPI::Result<GS::ObjectState> made = entry(manager.Unwrap(), value);
        if (made.IsErr())
            return CreateLibraryErrorResponse(made.UnwrapErr(), failure);
        entries.Push(std::move(made.Unwrap()));
    }
    // When the query finds nothing, the member is still written with an empty array, as the
    // response schema requires it.
    return GS::ObjectState(member, entries);
}

// {idMember: {"guid"}, "name", optionsMember: [{"designOptionId"}, ...]} of a set or a combination,
// or the error of the query of its options.
template <typename Value>
ACAPI::Result<GS::ObjectState> NamedEntryWithOptions(const char* idMember, const Value& value, const char* optionsMember,
                                                     const ACAPI::Result<std::vector<DO::DesignOption>>& options)
{
    // The caller has already run the option query while building the argument, so its failure is
    // checked here before any part of the entry is written.
    if (options.IsErr())
        return ACAPI::Result<GS::ObjectState>::Err(options.UnwrapErr());
    GS::ObjectState entry = CreateIdObjectState(idMember, value.GetGuid());
    entry.Add("name", value.GetName());
    entry.Add(optionsMember, CreateDesignOptionIdList(options.Unwrap()));
    return ACAPI::Result<GS::ObjectState>::Ok(std::move(entry));
}

// The entry of one element: its type word and, for an option, the option's details; an error
// object when the library cannot say where the element belongs.
GS::ObjectState DesignOptionOfElement(const DO::DesignOptionManager& manager, const API_Guid& element)
{
    // The id goes in first so that an entry for an element that does not exist still tells which
    // element it is about.
    GS::ObjectState entry = CreateIdObjectState("elementId", element);
    API_Elem_Head header;
    // The header serves only as an existence test. It comes before the library is asked, so an
    // unknown element gets its own type word instead of a library error.
    if (!GetElementHeaderByGuid(element, header)) {
        entry.Add("type", "NotExistingElement");
        return entry;
    }
    const ACAPI::Result<DO::DesignOptionStatus> status = manager.GetDesignOptionStatusOf(element);
    // The error object replaces the entry begun above, so it does not carry the elementId written
    // there.
    if (status.IsErr())
        return CreateLibraryErrorResponse(status.UnwrapErr(), kRetrieveOptionsFailure);
    // The status is a variant. The two alternatives without an option are ruled out first, which
    // is what makes the std::get in the last branch valid. A further alternative would need its
    // own branch here, or std::get would throw.
    if (std::holds_alternative<DO::MissingDesignOption>(status.Unwrap())) {
        entry.Add("type", "MissingDesignOption");
    } else if (std::holds_alternative<DO::MainModelDesignOption>(status.Unwrap())) {
        entry.Add("type", "NotLinkedToAnyDesignOption");
    } else {
        entry.Add("type", "LinkedToDesignOption");
        entry.Add("designOption", CreateDesignOptionDetails(std::get<DO::DesignOption>(status.Unwrap())));
    }
    return entry;
}

}  // namespace

GS::ObjectState DesignOptionCommands::GetDesignOptions()
{
    return AnswerListQuery("designOptions", kRetrieveOptionsFailure, &DO::DesignOptionManager::GetAllDesignOptions,
                           [](const DO::DesignOptionManager&, const DO::DesignOption& option) {
                               // This entry needs no further query and so cannot fail. It is
                               // wrapped in Ok only to fit the callback's result type.
                               return ACAPI::Result<GS::ObjectState>::Ok(CreateDesignOptionDetails(option));
                           });
}

GS::ObjectState DesignOptionCommands::GetDesignOptionSets()
{
    return AnswerListQuery("designOptionSets", "Unable to retrieve design option sets.", &DO::DesignOptionManager::GetDesignOptionSets,
                           [](const DO::DesignOptionManager& manager, const DO::DesignOptionSet& set) {
                               return NamedEntryWithOptions("designOptionSetId", set, "designOptions", manager.GetDesignOptionsOfSet(set));
                           });
}

GS::ObjectState DesignOptionCommands::GetDesignOptionCombinations()
{
    return AnswerListQuery("designOptionCombinations", kListCombinationsFailure,
                           &DO::DesignOptionManager::GetDesignOptionCombinations,
                           [](const DO::DesignOptionManager& manager, const DO::DesignOptionCombination& combination) {
                               return NamedEntryWithOptions("designOptionCombinationId", combination, "activeDesignOptions",
                                                            manager.GetActiveDesignOptionsOfCombination(combination));
                           });
}

GS::ObjectState DesignOptionCommands::GetElementsOfDesignOptions(const GS::ObjectState& parameters)
{
    // The library is opened and listed before the parameters are read, so a request that lacks
    // 'designOptions' gets the library's error if that fails first.
    const ACAPI::Result<DO::DesignOptionManager> manager = OpenDesignOptionManager();
    if (manager.IsErr())
        return CreateLibraryErrorResponse(manager.UnwrapErr(), kRetrieveOptionsFailure);
    const ACAPI::Result<std::vector<DO::DesignOption>> options = manager.Unwrap().GetAllDesignOptions();
    if (options.IsErr())
        return CreateLibraryErrorResponse(options.UnwrapErr(), kRetrieveOptionsFailure);
    // One listing of all options serves the whole request, and each given id is then resolved
    // against it.
    const DesignOptionLookup lookup(options.Unwrap());
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get("designOptions", items))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing 'designOptions' parameter.");

    GS::Array<GS::ObjectState> entries;
    // Each item adds exactly one entry, in request order, and a failing item does not stop the
    // rest. An id given twice is answered twice.
    for (const GS::ObjectState& item : items) {
        const API_Guid guid = GetGuidFromField(item, "designOptionId");
        const DO::DesignOption* option = lookup.Find(guid);
        // The null guid is tested before the lookup result, so a missing id is reported as a bad
        // parameter and not as an option that was not found.
        if (guid == APINULLGuid) {
            entries.Push(CreateErrorResponse(APIERR_BADPARS, "Missing or invalid 'designOptionId' parameter"));
        } else if (option == nullptr) {
            // The order of the branches matters: option is dereferenced only after the null test
            // above. The variable declared in this condition stays in scope in the final else,
            // which reads the elements from it.
            entries.Push(CreateErrorResponse(APIERR_NOTFOUND, "Not found design option with the given 'designOptionId' parameter"));
        } else if (const ACAPI::Result<GS::Array<API_Guid>> elements = manager.Unwrap().GetElementsOfDesignOption(*option); elements.IsErr()) {
            entries.Push(CreateLibraryErrorResponse(elements.UnwrapErr(), kRetrieveOptionsFailure));
        } else {
            GS::ObjectState entry = CreateIdObjectState("designOptionId", guid);
            entry.Add("elements", CreateElementIdList(elements.Unwrap()));
            entries.Push(std::move(entry));
        }
    }
    return GS::ObjectState("elementsOfDesignOptions", entries);
}

GS::ObjectState DesignOptionCommands::GetDesignOptionForElements(const GS::ObjectState& parameters)
{
    const ACAPI::Result<DO::DesignOptionManager> manager = OpenDesignOptionManager();
    if (manager.IsErr())
        return CreateLibraryErrorResponse(manager.UnwrapErr(), kRetrieveOptionsFailure);
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get("elements", items))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing 'elements' parameter.");
    GS::Array<GS::ObjectState> entries;
    // A failure for one element becomes its entry in the list, so the other elements are still
    // answered.
    for (const API_Guid& element : GetGuidsFromObjectStates(items, GetElementGuidFromObjectState))
        entries.Push(DesignOptionOfElement(manager.Unwrap(), element));
    return GS::ObjectState("designOptionForElements", entries);
}

#endif
