// Host operations of what views show: graphic override combinations, renovation filters, the
// design options of saved views, and the design option sets, options and combinations with the
// option each element belongs to.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Searches in stored order and gives the first match, or null. The pointer leads into the vector
// and holds only until the vector is changed.
const HostModel::NamedItem* FindNamed(const std::vector<HostModel::NamedItem>& items, const API_Guid& guid)
{
    for (const HostModel::NamedItem& item : items)
        if (item.guid == guid)
            return &item;
    return nullptr;
}

// Shared by the override combination and renovation filter lists. The guids come out in stored
// order and replace whatever the array held; no items gives an empty array and NoError.
GSErrCode ListGuids(const std::vector<HostModel::NamedItem>& items, GS::Array<API_Guid>* guids)
{
    if (guids == nullptr)
        return APIERR_BADPARS;
    guids->Clear();
    for (const HostModel::NamedItem& item : items)
        guids->Push(item.guid);
    return NoError;
}

// Null arguments answer BADPARS and an unknown guid NOTFOUND; in both cases the caller's name is
// left as it was.
GSErrCode NameOf(const std::vector<HostModel::NamedItem>& items, const API_Guid* guid, GS::UniString* name)
{
    if (guid == nullptr || name == nullptr)
        return APIERR_BADPARS;
    const HostModel::NamedItem* item = FindNamed(items, *guid);
    if (item == nullptr)
        return APIERR_NOTFOUND;
    *name = GS::UniString(item->name.c_str(), CC_UTF8);
    return NoError;
}

// The design option interfaces serve the loaded add-on, which names itself by its identifier:
// the one the host gives it (that follows from its identity resource alone, so the host's own
// call needs no particular registration context).
bool IsTheAddOn(const API_Guid* addOnGuid)
{
    if (addOnGuid == nullptr)
        return false;
    API_Guid own;
    ZeroFill(own);
    // The address of the local guid serves as the context, so it means nothing once this function
    // returns.
    const auto context = reinterpret_cast<API_RegistrationContext>(&own);
    // A failing call counts as "not the add-on", so the comparison is made only with a guid the
    // host did give.
    return HostAddOnGuidGet(context, TheHost().Token(), &own) == NoError && own == *addOnGuid;
}

// The model keeps its text as UTF-8. Passing it as a C string means the text ends at the first
// zero character.
GS::UniString Text(const std::string& utf8)
{
    return GS::UniString(utf8.c_str(), CC_UTF8);
}

// What every change of the design options needs: the add-on, its arguments, an open undo step.
GSErrCode CheckDesignOptionChange(const API_Guid* addOnGuid, std::initializer_list<const void*> arguments)
{
    // The order settles which error wins: a wrong add-on or a null argument answers BADPARS even
    // when no undo step is open. An argument that may be null must be left out of the list, as the
    // relink operation does with its option.
    if (!IsTheAddOn(addOnGuid))
        return APIERR_BADPARS;
    for (const void* argument : arguments)
        if (argument == nullptr)
            return APIERR_BADPARS;
    // The open step matters because HostUndoableCommandRun copies the project's view options
    // before its body runs, and that copy is what takes a change back when the step fails.
    return TheHost().undoStepOpen ? NoError : APIERR_REFUSEDCMD;
}

// Gives each new set, option and combination its identity. Names are not compared with existing
// ones, so two sets may share a name and differ by guid alone.
API_Guid NewGuid()
{
    return GSGuid2APIGuid(GS::Guid::Generate());
}

}  // namespace

GSErrCode HostGraphicOverrideCombinationList(API_Token, GS::Array<API_Guid>* combinations)
{
    return ListGuids(TheHost().project.viewOptions.overrideCombinations, combinations);
}

GSErrCode HostGraphicOverrideCombinationGet(API_Token, const API_Guid* combination, GS::UniString* name)
{
    return NameOf(TheHost().project.viewOptions.overrideCombinations, combination, name);
}

GSErrCode HostRenovationFilterList(API_Token, GS::Array<API_Guid>* filters)
{
    return ListGuids(TheHost().project.viewOptions.renovationFilters, filters);
}

GSErrCode HostRenovationFilterNameGet(API_Token, const API_Guid* filter, GS::UniString* name)
{
    return NameOf(TheHost().project.viewOptions.renovationFilters, filter, name);
}

// The filter the floor plan shows; a project without renovation filters has none to answer.
GSErrCode HostActiveRenovationFilterGet(API_Token, API_Guid* filter)
{
    if (filter == nullptr)
        return APIERR_BADPARS;
    const HostModel::ViewOptions& options = TheHost().project.viewOptions;
    // The stored guid is looked up before it is handed out, so one that matches no filter answers
    // GENERAL instead of reaching the caller.
    if (options.FindRenovationFilter(options.activeRenovationFilter) == nullptr)
        return APIERR_GENERAL;
    *filter = options.activeRenovationFilter;
    return NoError;
}

// Unlike the design option changes below, this needs neither the add-on's guid nor an open undo
// step.
GSErrCode HostActiveRenovationFilterSet(API_Token, const API_Guid* filter)
{
    if (filter == nullptr)
        return APIERR_BADPARS;
    HostModel::ViewOptions& options = TheHost().project.viewOptions;
    // Only a filter of this project can become the active one, and an unknown guid leaves the
    // previous filter active.
    if (options.FindRenovationFilter(*filter) == nullptr)
        return APIERR_NOTFOUND;
    options.activeRenovationFilter = *filter;
    return NoError;
}

// Nothing is opened or remembered: this only confirms the identity, and the other design option
// operations check it again for themselves.
GSErrCode HostDesignOptionManagerOpen(API_Token, const API_Guid* addOnGuid)
{
    return IsTheAddOn(addOnGuid) ? NoError : APIERR_BADPARS;
}

GSErrCode HostDesignOptionCombinationList(API_Token, const API_Guid* addOnGuid, GS::Array<API_Guid>* combinations)
{
    if (!IsTheAddOn(addOnGuid) || combinations == nullptr)
        return APIERR_BADPARS;
    // Cleared only after the checks, so a refused call leaves the caller's array as it was.
    combinations->Clear();
    for (const HostModel::DesignOptionCombination& combination : TheHost().project.viewOptions.designOptionCombinations)
        combinations->Push(combination.guid);
    return NoError;
}

GSErrCode HostDesignOptionCombinationNameGet(API_Token, const API_Guid* addOnGuid, const API_Guid* combination, GS::UniString* name)
{
    if (!IsTheAddOn(addOnGuid) || combination == nullptr || name == nullptr)
        return APIERR_BADPARS;
    // The guid has to be one the project holds now; one kept from before its combination went away
    // answers NOTFOUND.
    const HostModel::DesignOptionCombination* found = TheHost().project.viewOptions.FindCombination(*combination);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *name = GS::UniString(found->name.c_str(), CC_UTF8);
    return NoError;
}

GSErrCode HostViewDesignOptionSettingsGet(API_Token, const API_Guid* addOnGuid, const API_Guid* viewItem, API_ViewDesignOptionSettings* settings)
{
    if (!IsTheAddOn(addOnGuid) || viewItem == nullptr || settings == nullptr)
        return APIERR_BADPARS;
    const HostModel::ModelView* view = TheHost().project.viewOptions.FindView(*viewItem);
    if (view == nullptr)
        return APIERR_NOTFOUND;
    ZeroFill(*settings);
    settings->mainModelOnly = view->mainModelOnly;
    // A view limited to the main model reports the null guid, whatever combination it has stored.
    // Otherwise the stored guid goes out without a check that the combination still exists.
    settings->combination = view->mainModelOnly ? APINULLGuid : view->combination;
    return NoError;
}

// From Archicad 29 on the change is the caller's to put into an undo step; the older interfaces
// make it themselves.
GSErrCode HostViewDesignOptionSettingsSet(API_Token, const API_Guid* addOnGuid, const API_Guid* viewItem,
                                          const API_ViewDesignOptionSettings* settings)
{
    DevHost::Host& host = TheHost();
    if (!IsTheAddOn(addOnGuid) || viewItem == nullptr || settings == nullptr)
        return APIERR_BADPARS;
    // With host version 28 the change goes through without a step; with 29 it is refused. Bad
    // arguments are answered before this, an unknown view after it.
    if (DevHost::HostMajorVersion() >= 29 && !host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::ModelView* view = host.project.viewOptions.FindView(*viewItem);
    if (view == nullptr)
        return APIERR_NOTFOUND;
    // The combination is looked up only when it will be used, so a caller asking for the main
    // model alone may leave any guid in that field.
    if (!settings->mainModelOnly && host.project.viewOptions.FindCombination(settings->combination) == nullptr)
        return APIERR_BADPARS;
    view->mainModelOnly = settings->mainModelOnly;
    // Storing the null guid drops the earlier combination: switching back from the main model
    // needs the combination to be named again.
    view->combination = settings->mainModelOnly ? APINULLGuid : settings->combination;
    return NoError;
}

GSErrCode HostDesignOptionSetList(API_Token, const API_Guid* addOnGuid, GS::Array<API_Guid>* sets)
{
    if (!IsTheAddOn(addOnGuid) || sets == nullptr)
        return APIERR_BADPARS;
    sets->Clear();
    // Sets come out in the order they were created, since new ones are added at the end of this
    // vector.
    for (const HostModel::DesignOptionSet& set : TheHost().project.viewOptions.designOptionSets)
        sets->Push(set.guid);
    return NoError;
}

GSErrCode HostDesignOptionSetNameGet(API_Token, const API_Guid* addOnGuid, const API_Guid* set, GS::UniString* name)
{
    if (!IsTheAddOn(addOnGuid) || set == nullptr || name == nullptr)
        return APIERR_BADPARS;
    const HostModel::DesignOptionSet* found = TheHost().project.viewOptions.FindDesignOptionSet(*set);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *name = Text(found->name);
    return NoError;
}

GSErrCode HostDesignOptionList(API_Token, const API_Guid* addOnGuid, const API_Guid* set, GS::Array<API_Guid>* options)
{
    const HostModel::ViewOptions& viewOptions = TheHost().project.viewOptions;
    if (!IsTheAddOn(addOnGuid) || options == nullptr)
        return APIERR_BADPARS;
    // A null set asks for the options of all sets. An unknown set is an error, whereas a known set
    // without options gives an empty list and NoError.
    if (set != nullptr && viewOptions.FindDesignOptionSet(*set) == nullptr)
        return APIERR_NOTFOUND;
    options->Clear();
    // Options of all sets lie in one vector and name their set by guid, so listing one set means
    // filtering the whole vector.
    for (const HostModel::DesignOption& option : viewOptions.designOptions)
        if (set == nullptr || option.ownerSet == *set)
            options->Push(option.guid);
    return NoError;
}

GSErrCode HostDesignOptionGet(API_Token, const API_Guid* addOnGuid, const API_Guid* option, GS::UniString* name, GS::UniString* id,
                              GS::UniString* ownerSetName)
{
    const HostModel::ViewOptions& viewOptions = TheHost().project.viewOptions;
    if (!IsTheAddOn(addOnGuid) || option == nullptr || name == nullptr || id == nullptr || ownerSetName == nullptr)
        return APIERR_BADPARS;
    const HostModel::DesignOption* found = viewOptions.FindDesignOption(*option);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *name = Text(found->name);
    *id = Text(found->id);
    // An option whose set cannot be found is still answered with NoError, and its set name comes
    // out empty.
    const HostModel::DesignOptionSet* ownerSet = viewOptions.FindDesignOptionSet(found->ownerSet);
    *ownerSetName = ownerSet != nullptr ? Text(ownerSet->name) : GS::UniString();
    return NoError;
}

GSErrCode HostDesignOptionCombinationActiveList(API_Token, const API_Guid* addOnGuid, const API_Guid* combination, GS::Array<API_Guid>* options)
{
    if (!IsTheAddOn(addOnGuid) || combination == nullptr || options == nullptr)
        return APIERR_BADPARS;
    const HostModel::DesignOptionCombination* found = TheHost().project.viewOptions.FindCombination(*combination);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    options->Clear();
    // The guids go out as stored, in the order the last change gave them, and are not looked up
    // among the present options.
    for (const API_Guid& active : found->activeOptions)
        options->Push(active);
    return NoError;
}

GSErrCode HostDesignOptionElementList(API_Token, const API_Guid* addOnGuid, const API_Guid* option, GS::Array<API_Guid>* elements)
{
    const HostModel::Project& project = TheHost().project;
    if (!IsTheAddOn(addOnGuid) || option == nullptr || elements == nullptr)
        return APIERR_BADPARS;
    // This tells an unknown option, which is an error, from a known one without elements, which
    // gives an empty list.
    if (project.viewOptions.FindDesignOption(*option) == nullptr)
        return APIERR_NOTFOUND;
    elements->Clear();
    const std::map<API_Guid, API_Guid>& linked = project.viewOptions.elementDesignOptions;
    // Without links no element can match, which spares a walk over all elements of the project.
    if (linked.empty())
        return NoError;
    // Walking the elements instead of the links gives the elements' own order and leaves out links
    // whose element is no longer in the project.
    for (const HostModel::Element& element : project.elements.All()) {
        const auto found = linked.find(element.record.header.guid);
        if (found != linked.end() && found->second == *option)
            elements->Push(found->first);
    }
    return NoError;
}

GSErrCode HostElementDesignOptionGet(API_Token, const API_Guid* addOnGuid, const API_Guid* element, API_ElementDesignOption* belongsTo)
{
    const HostModel::Project& project = TheHost().project;
    if (!IsTheAddOn(addOnGuid) || element == nullptr || belongsTo == nullptr)
        return APIERR_BADPARS;
    if (!project.elements.Contains(*element))
        return APIERR_NOTFOUND;
    ZeroFill(*belongsTo);
    // An element without a link belongs to the main model, so this is the answer unless a link is
    // found below; the option then stays zero.
    belongsTo->kind = API_ElementDesignOptionKind::MainModel;
    const auto found = project.viewOptions.elementDesignOptions.find(*element);
    if (found != project.viewOptions.elementDesignOptions.end()) {
        belongsTo->option = found->second;
        // A link can outlast its option. The stored guid is still reported then, and the kind
        // tells the caller that it leads to no option.
        belongsTo->kind = project.viewOptions.FindDesignOption(found->second) != nullptr ? API_ElementDesignOptionKind::DesignOption
                                                                                        : API_ElementDesignOptionKind::MissingDesignOption;
    }
    return NoError;
}

GSErrCode HostDesignOptionSetCreate(API_Token, const API_Guid* addOnGuid, const GS::UniString* name, API_Guid* set)
{
    // The out pointer is checked along with the name, so a set is not created when its guid could
    // not be handed back.
    if (const GSErrCode err = CheckDesignOptionChange(addOnGuid, {name, set}); err != NoError)
        return err;
    HostModel::DesignOptionSet created;
    created.guid = NewGuid();
    created.name = name->ToUtf8();
    // The vector takes a copy, which leaves the local usable for handing out the guid afterwards.
    TheHost().project.viewOptions.designOptionSets.push_back(created);
    *set = created.guid;
    return NoError;
}

GSErrCode HostDesignOptionCreate(API_Token, const API_Guid* addOnGuid, const API_Guid* ownerSet, const GS::UniString* name, const GS::UniString* id,
                                 API_Guid* option)
{
    if (const GSErrCode err = CheckDesignOptionChange(addOnGuid, {ownerSet, name, id, option}); err != NoError)
        return err;
    HostModel::ViewOptions& viewOptions = TheHost().project.viewOptions;
    // The owner has to exist before the option is made, so a refused call adds nothing.
    if (viewOptions.FindDesignOptionSet(*ownerSet) == nullptr)
        return APIERR_NOTFOUND;
    HostModel::DesignOption created;
    created.guid = NewGuid();
    created.name = name->ToUtf8();
    created.id = id->ToUtf8();
    created.ownerSet = *ownerSet;
    viewOptions.designOptions.push_back(created);
    *option = created.guid;
    return NoError;
}

GSErrCode HostDesignOptionCombinationCreate(API_Token, const API_Guid* addOnGuid, const GS::UniString* name, API_Guid* combination)
{
    if (const GSErrCode err = CheckDesignOptionChange(addOnGuid, {name, combination}); err != NoError)
        return err;
    // No options are made active here; HostDesignOptionCombinationActiveChange fills the
    // combination in.
    HostModel::DesignOptionCombination created;
    created.guid = NewGuid();
    created.name = name->ToUtf8();
    TheHost().project.viewOptions.designOptionCombinations.push_back(created);
    *combination = created.guid;
    return NoError;
}

GSErrCode HostDesignOptionCombinationActiveChange(API_Token, const API_Guid* addOnGuid, const API_Guid* combination,
                                                  const GS::Array<API_Guid>* options)
{
    if (const GSErrCode err = CheckDesignOptionChange(addOnGuid, {combination, options}); err != NoError)
        return err;
    HostModel::ViewOptions& viewOptions = TheHost().project.viewOptions;
    HostModel::DesignOptionCombination* found = viewOptions.FindCombination(*combination);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    // The new list is built aside, so an unknown option halfway through leaves the combination
    // with its old one. It replaces that list as a whole, and an empty array leaves no option
    // active.
    std::vector<API_Guid> active;
    for (const API_Guid& option : *options) {
        if (viewOptions.FindDesignOption(option) == nullptr)
            return APIERR_NOTFOUND;
        // Repeats are dropped and the first place is kept: A, B, A becomes A, B. Each option is
        // compared with those already taken, so the cost grows with the square of the list's
        // length.
        if (std::find(active.begin(), active.end(), option) == active.end())
            active.push_back(option);
    }
    found->activeOptions = std::move(active);
    return NoError;
}

GSErrCode HostElementDesignOptionRelink(API_Token, const API_Guid* addOnGuid, const API_Guid* element, const API_Guid* option)
{
    // The option is not among the checked arguments because null has a meaning here: it puts the
    // element back into the main model.
    if (const GSErrCode err = CheckDesignOptionChange(addOnGuid, {element}); err != NoError)
        return err;
    HostModel::Project& project = TheHost().project;
    // Both ends of the link are checked before it is changed, so an unknown option leaves the
    // element's earlier link in place.
    if (!project.elements.Contains(*element) || (option != nullptr && project.viewOptions.FindDesignOption(*option) == nullptr))
        return APIERR_NOTFOUND;
    // Erasing is harmless for an element that has no link, and the call still answers NoError.
    // Otherwise the assignment overwrites the earlier link, as the map holds one option per
    // element.
    if (option == nullptr)
        project.viewOptions.elementDesignOptions.erase(*element);
    else
        project.viewOptions.elementDesignOptions[*element] = *option;
    return NoError;
}

GSErrCode HostDesignOptionMove(API_Token, const API_Guid* addOnGuid, const API_Guid* option, const API_Guid* set)
{
    if (const GSErrCode err = CheckDesignOptionChange(addOnGuid, {option, set}); err != NoError)
        return err;
    HostModel::ViewOptions& viewOptions = TheHost().project.viewOptions;
    HostModel::DesignOption* found = viewOptions.FindDesignOption(*option);
    if (found == nullptr || viewOptions.FindDesignOptionSet(*set) == nullptr)
        return APIERR_NOTFOUND;
    // Only the owner changes. Elements and combinations refer to the option by its guid, so their
    // links stay valid, and moving it to the set it is already in simply succeeds.
    found->ownerSet = *set;
    return NoError;
}

}  // namespace HostImplementation
