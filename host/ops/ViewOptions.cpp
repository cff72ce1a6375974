// Host operations of what views show: graphic override combinations, renovation filters and the
// design options of saved views.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

namespace {

const HostModel::NamedItem* FindNamed(const std::vector<HostModel::NamedItem>& items, const API_Guid& guid)
{
    for (const HostModel::NamedItem& item : items)
        if (item.guid == guid)
            return &item;
    return nullptr;
}

GSErrCode ListGuids(const std::vector<HostModel::NamedItem>& items, GS::Array<API_Guid>* guids)
{
    if (guids == nullptr)
        return APIERR_BADPARS;
    guids->Clear();
    for (const HostModel::NamedItem& item : items)
        guids->Push(item.guid);
    return NoError;
}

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
    const auto context = reinterpret_cast<API_RegistrationContext>(&own);
    return HostAddOnGuidGet(context, TheHost().Token(), &own) == NoError && own == *addOnGuid;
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
    if (options.FindRenovationFilter(options.activeRenovationFilter) == nullptr)
        return APIERR_GENERAL;
    *filter = options.activeRenovationFilter;
    return NoError;
}

GSErrCode HostActiveRenovationFilterSet(API_Token, const API_Guid* filter)
{
    if (filter == nullptr)
        return APIERR_BADPARS;
    HostModel::ViewOptions& options = TheHost().project.viewOptions;
    if (options.FindRenovationFilter(*filter) == nullptr)
        return APIERR_NOTFOUND;
    options.activeRenovationFilter = *filter;
    return NoError;
}

GSErrCode HostDesignOptionManagerOpen(API_Token, const API_Guid* addOnGuid)
{
    return IsTheAddOn(addOnGuid) ? NoError : APIERR_BADPARS;
}

GSErrCode HostDesignOptionCombinationList(API_Token, const API_Guid* addOnGuid, GS::Array<API_Guid>* combinations)
{
    if (!IsTheAddOn(addOnGuid) || combinations == nullptr)
        return APIERR_BADPARS;
    combinations->Clear();
    for (const HostModel::DesignOptionCombination& combination : TheHost().project.viewOptions.designOptionCombinations)
        combinations->Push(combination.guid);
    return NoError;
}

GSErrCode HostDesignOptionCombinationNameGet(API_Token, const API_Guid* addOnGuid, const API_Guid* combination, GS::UniString* name)
{
    if (!IsTheAddOn(addOnGuid) || combination == nullptr || name == nullptr)
        return APIERR_BADPARS;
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
    if (DevHost::HostMajorVersion() >= 29 && !host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::ModelView* view = host.project.viewOptions.FindView(*viewItem);
    if (view == nullptr)
        return APIERR_NOTFOUND;
    if (!settings->mainModelOnly && host.project.viewOptions.FindCombination(settings->combination) == nullptr)
        return APIERR_BADPARS;
    view->mainModelOnly = settings->mainModelOnly;
    view->combination = settings->mainModelOnly ? APINULLGuid : settings->combination;
    return NoError;
}

}  // namespace HostImplementation
