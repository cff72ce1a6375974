// Host operations of what the views show of elements: the selection, the highlight and
// redrawing the windows.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

// The selected elements the current database reaches, in the order they were selected.
GSErrCode HostSelectionGet(API_Token, API_SelectionInfo* info, GS::Array<API_Neig>* selection, bool onlyEditable,
                           bool /*ignorePartialSelection*/, Int32 /*relation*/)
{
    if (info == nullptr || selection == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    ZeroFill(*info);
    GS::Array<API_Neig> listed;
    for (const API_Guid& guid : project.viewState.selection.InOrder()) {
        const HostModel::Element* element = project.FindElementInCurrentDatabase(guid);
        if (element == nullptr)
            continue;
        const bool editable = HostModel::IsEditableElement(project, *element);
        if (onlyEditable && !editable)
            continue;
        API_Neig neig;
        ZeroFill(neig);
        neig.guid = guid;
        listed.Push(neig);
        info->sel_nElemEdit += editable ? 1 : 0;
    }
    info->sel_nElem = static_cast<Int32>(listed.GetSize());
    info->typeID = listed.IsEmpty() ? API_SelEmpty : API_SelElems;
    *selection = std::move(listed);
    return info->typeID == API_SelEmpty ? APIERR_NOSEL : NoError;
}

// Adds the elements to the selection or removes them, all or nothing. While groups are not
// suspended, an element of a group brings its whole outermost group along.
GSErrCode HostSelectionChange(API_Token, const GS::Array<API_Neig>* elements, bool add)
{
    if (elements == nullptr)
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    for (const API_Neig& neig : *elements)
        if (project.FindElementInCurrentDatabase(neig.guid) == nullptr)
            return APIERR_NOTFOUND;
    const HostModel::ElementGroups& groups = project.elements.groups;
    HostModel::ElementSelection& selection = project.viewState.selection;
    for (const API_Neig& neig : *elements) {
        std::vector<API_Guid> affected{neig.guid};
        if (!groups.suspended)
            if (const API_Guid top = groups.TopGroupOf(neig.guid); top != APINULLGuid)
                affected = groups.ElementsUnder(top);
        for (const API_Guid& guid : affected) {
            if (add)
                selection.Add(guid);
            else
                selection.Remove(guid);
        }
    }
    return NoError;
}

GSErrCode HostHighlightClear(API_Token)
{
    TheHost().project.viewState.highlight = HostModel::Highlight{};
    return NoError;
}

// Replaces the highlight: the elements of the table in their colours; the optional switches
// say whether the other elements turn to wireframe in 3D and in which colour they show.
GSErrCode HostHighlightSet(API_Token, const GS::HashTable<API_Guid, API_RGBAColor>* colors, const bool* wireframe3D,
                           const API_RGBAColor* nonHighlightedColor)
{
    if (colors == nullptr)
        return APIERR_BADPARS;
    HostModel::Highlight highlight;
    for (const auto& [guid, color] : *colors)
        highlight.colors.emplace_back(guid, color);
    if (wireframe3D != nullptr)
        highlight.wireframe3D = *wireframe3D;
    if (nonHighlightedColor != nullptr)
        highlight.nonHighlightedColor = *nonHighlightedColor;
    TheHost().project.viewState.highlight = std::move(highlight);
    return NoError;
}

GSErrCode HostWindowRedraw(API_Token)
{
    ++TheHost().project.viewState.redrawCount;
    return NoError;
}

}  // namespace HostImplementation
