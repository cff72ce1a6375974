// Host operations of the tools' settings beside their records (classifications, category
// values, property values) and of favourites, read by name with the parts the caller asks for.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/MemoHandles.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The values set, each with its whole definition.
void CopyProperties(const std::map<API_Guid, HostModel::PropertyValue>& from, GS::Array<API_Property>& to)
{
    const HostModel::PropertyStore& store = TheHost().project.properties;
    to.Clear();
    // A value whose definition the project no longer has is skipped, so the result can be shorter
    // than the map it comes from.
    for (const auto& [guid, value] : from)
        if (const HostModel::PropertyDefinition* definition = store.FindDefinition(guid))
            to.Push(HostModel::PropertyToRecord(*definition, HostModel::OwnerProperty{API_Property_HasValue, value, false}));
}

// The settings of the tool of the record's type; nullptr for a type that has no tool.
HostModel::ToolSettings* SettingsOfTool(const API_Element* element)
{
    // The null test must come first, as the header is read right after it. Sub-element types are
    // refused even when they are supported; callers turn the nullptr into APIERR_BADPARS.
    if (element == nullptr || !HostModel::IsSupportedElementType(element->header.typeID) ||
        HostModel::IsSubElementType(element->header.typeID))
        return nullptr;
    // This is the project's live settings object, not a copy, so a setter's edits take effect at
    // once.
    return &TheHost().project.toolDefaults.SettingsForChange(element->header.typeID);
}

}  // namespace

// The item, in place of the defaults' item of the same system.
GSErrCode HostDefaultsClassificationSet(API_Token, const API_Element* element, const API_Guid* item)
{
    // Of the element record only the type in its header is used; it selects the tool, and no
    // placed element is involved.
    HostModel::ToolSettings* settings = SettingsOfTool(element);
    if (settings == nullptr || item == nullptr)
        return APIERR_BADPARS;
    // The caller gives only the item, so its system is looked up here. An item of no known system
    // is refused before the defaults are touched.
    const HostModel::ClassificationSystem* system = TheHost().project.classifications.SystemOfItem(*item);
    if (system == nullptr)
        return APIERR_NOTFOUND;
    // Erasing before adding keeps at most one item per system. With {S1, A} and {S2, B} held,
    // setting item C of S1 leaves {S2, B} and {S1, C}: the new pair goes to the end.
    std::erase_if(settings->classifications, [&](const API_ClassificationPair& pair) { return pair.system == system->guid; });
    settings->classifications.push_back(API_ClassificationPair{system->guid, *item});
    return NoError;
}

GSErrCode HostDefaultsClassificationRemove(API_Token, const API_Element* element, const API_Guid* item)
{
    HostModel::ToolSettings* settings = SettingsOfTool(element);
    if (settings == nullptr || item == nullptr)
        return APIERR_BADPARS;
    // Matching is by item alone and does not consult the project's classifications, so an item the
    // project no longer has can still be removed. A count of zero erased pairs means the tool did
    // not hold it.
    if (std::erase_if(settings->classifications, [&](const API_ClassificationPair& pair) { return pair.item == *item; }) == 0)
        return APIERR_NOTFOUND;
    return NoError;
}

GSErrCode HostDefaultsClassificationsGet(API_Token, const API_Element* element, GS::Array<API_ClassificationPair>* pairs)
{
    const HostModel::ToolSettings* settings = SettingsOfTool(element);
    if (settings == nullptr || pairs == nullptr)
        return APIERR_BADPARS;
    // Cleared only after the checks, so a refused call leaves the caller's array as it was.
    pairs->Clear();
    for (const API_ClassificationPair& pair : settings->classifications)
        pairs->Push(pair);
    return NoError;
}

GSErrCode HostDefaultsCategoryValueSet(API_Token, const API_Element* element, const API_ElemCategory* category,
                                       const API_ElemCategoryValue* value)
{
    HostModel::ToolSettings* settings = SettingsOfTool(element);
    if (settings == nullptr || category == nullptr || value == nullptr)
        return APIERR_BADPARS;
    // The held value goes first in either case, which makes a null value a plain removal and keeps
    // one entry per category. Removing a value that was not held still succeeds.
    std::erase_if(settings->categoryValues, [&](const API_ElemCategoryValue& kept) { return kept.category.guid == category->guid; });
    // The entry is built from the category argument and the value's GUID; the category inside the
    // value record is ignored.
    if (value->guid != APINULLGuid)  // the null value leaves the category at its own default
        settings->categoryValues.push_back(API_ElemCategoryValue{*category, value->guid});
    return NoError;
}

GSErrCode HostDefaultsCategoryValuesGet(API_Token, const API_Element* element, GS::Array<API_ElemCategoryValue>* values)
{
    const HostModel::ToolSettings* settings = SettingsOfTool(element);
    if (settings == nullptr || values == nullptr)
        return APIERR_BADPARS;
    values->Clear();
    for (const API_ElemCategoryValue& value : settings->categoryValues)
        values->Push(value);
    return NoError;
}

GSErrCode HostDefaultsPropertyValuesSet(API_Token, const API_Element* element, const GS::Array<API_Property>* properties)
{
    HostModel::ToolSettings* settings = SettingsOfTool(element);
    if (settings == nullptr || properties == nullptr)
        return APIERR_BADPARS;
    // Every entry is checked before any is set.
    const HostModel::PropertyStore& store = TheHost().project.properties;
    // Holds the checked changes until the whole list has passed. An empty optional means the
    // property goes back to its default.
    std::vector<std::pair<API_Guid, std::optional<HostModel::PropertyValue>>> changes;
    for (const API_Property& property : *properties) {
        // A default entry needs no definition lookup: erasing a GUID that holds no value does
        // nothing, so an unknown one passes here without an error.
        if (property.isDefault) {
            changes.emplace_back(property.definition.guid, std::nullopt);
            continue;
        }
        const HostModel::PropertyDefinition* definition = store.FindDefinition(property.definition.guid);
        if (definition == nullptr)
            return APIERR_NOTFOUND;
        // The definition is needed to convert the record's value, so it is looked up first; the
        // converted value is then tested against the same definition.
        HostModel::PropertyValue value = HostModel::PropertyValueFromRecord(property.value, *definition);
        if (!HostModel::ValueFitsDefinition(value, *definition))
            return APIERR_BADPARS;
        changes.emplace_back(definition->guid, std::move(value));
    }
    // Applied in list order, so the last entry wins when a property is named twice: a value
    // followed by a default entry ends with nothing set.
    for (auto& [guid, value] : changes) {
        if (value.has_value())
            settings->properties[guid] = std::move(*value);
        else
            settings->properties.erase(guid);
    }
    return NoError;
}

GSErrCode HostDefaultsPropertyValuesGet(API_Token, const API_Element* element, const GS::Array<API_Guid>* definitions,
                                        GS::Array<API_Property>* properties)
{
    const HostModel::ToolSettings* settings = SettingsOfTool(element);
    if (settings == nullptr || definitions == nullptr || properties == nullptr)
        return APIERR_BADPARS;
    const HostModel::PropertyStore& store = TheHost().project.properties;
    properties->Clear();
    // Each GUID asked for gives exactly one entry, unknown and repeated ones included, so result i
    // belongs to definition i.
    for (const API_Guid& guid : *definitions) {
        const HostModel::PropertyDefinition* definition = store.FindDefinition(guid);
        if (definition == nullptr) {
            // A definition the project does not have: not available, and nothing set.
            API_Property& unknown = properties->PushNew();
            unknown.definition.guid = guid;
            unknown.status = API_Property_NotAvailable;
            unknown.isDefault = true;
            continue;
        }
        properties->Push(HostModel::PropertyToRecord(*definition, HostModel::PropertyOfOwner(&settings->properties, *definition, true)));
    }
    return NoError;
}

// The favourite of that name: its element record always; the memo, marker, properties,
// classifications, category values and folder where the record holds them present. The memos
// handed out are the caller's to dispose.
GSErrCode HostFavoriteGet(API_Token, FavoriteRecord* favorite)
{
    if (favorite == nullptr)
        return APIERR_BADPARS;
    // The name is the record's input. The optional parts are inputs too: the caller engages those
    // it wants filled before the call.
    const HostModel::Favorite* found = TheHost().project.favorites.Find(favorite->name.ToUtf8());
    if (found == nullptr)
        return APIERR_NOTFOUND;
    favorite->element = found->element.record;
    if (favorite->memo.has_value()) {
        // Zeroing does not release anything, so the memo passed in should hold no handles the
        // caller still needs to dispose.
        ZeroFill(*favorite->memo);
        if (const GSErrCode err = HandOutMemo(found->element.memo, APIMemoMask_All, *favorite->memo); err != NoError)
            return err;
    }
    if (favorite->markerElement.has_value() || favorite->markerMemo.has_value()) {
        // A favourite without a marker is no error: the marker record and memo asked for come back
        // zeroed.
        const bool hasMarker = found->marker.has_value();
        if (favorite->markerElement.has_value()) {
            ZeroFill(*favorite->markerElement);
            if (hasMarker)
                *favorite->markerElement = found->marker->record;
        }
        if (favorite->markerMemo.has_value()) {
            ZeroFill(*favorite->markerMemo);
            if (hasMarker)
                if (const GSErrCode err = HandOutMemo(found->marker->memo, APIMemoMask_All, *favorite->markerMemo); err != NoError) {
                    // The favourite's own memo was handed out earlier. A caller that gets an error
                    // is not expected to dispose anything, so it is released here.
                    if (favorite->memo.has_value())
                        ReleaseMemoHandles(*favorite->memo);
                    return err;
                }
        }
    }
    // Only properties whose definition the project still has are returned, as CopyProperties skips
    // the others.
    if (favorite->properties.has_value())
        CopyProperties(found->settings.properties, *favorite->properties);
    if (favorite->classifications.has_value()) {
        favorite->classifications->Clear();
        for (const API_ClassificationPair& pair : found->settings.classifications)
            favorite->classifications->Push(pair);
    }
    if (favorite->elemCategoryValues.has_value()) {
        favorite->elemCategoryValues->Clear();
        for (const API_ElemCategoryValue& value : found->settings.categoryValues)
            favorite->elemCategoryValues->Push(value);
    }
    // The folder is a path, given as one name per level in the stored order.
    if (favorite->folder.has_value()) {
        favorite->folder->Clear();
        for (const std::string& name : found->folder)
            favorite->folder->Push(GS::UniString(name.c_str(), CC_UTF8));
    }
    // Holds at most one entry, the main marker, and stays empty for a favourite without one. Its
    // memo comes from a separate hand-out, so a caller asking for both this and markerMemo has two
    // memos to dispose.
    if (favorite->subElements.has_value()) {
        favorite->subElements->Clear();
        if (found->marker.has_value()) {
            API_SubElement& marker = favorite->subElements->PushNew();
            // Clears the new entry before its fields are set, so the ones not assigned below are
            // zero.
            ZeroFill(marker);
            marker.subType = APISubElement_MainMarker;
            marker.subElem = found->marker->record;
            if (const GSErrCode err = HandOutMemo(found->marker->memo, APIMemoMask_All, marker.memo); err != NoError) {
                // This step comes last, so a failure has to undo both earlier hand-outs. The lists
                // filled above keep their contents; after an error the caller should rely on the
                // code alone.
                favorite->subElements->Clear();
                if (favorite->memo.has_value())
                    ReleaseMemoHandles(*favorite->memo);
                if (favorite->markerMemo.has_value())
                    ReleaseMemoHandles(*favorite->markerMemo);
                return err;
            }
        }
    }
    return NoError;
}

// Type id 0 lists every favourite; a variation of 0 any variation of the type.
GSErrCode HostFavoritesGetByType(API_Token, const API_ElemType* type, Int16* count, GS::Array<GS::Array<GS::UniString>>* folders,
                                 GS::Array<GS::UniString>* names)
{
    if (type == nullptr)
        return APIERR_BADPARS;
    // The three outputs are each optional. The lists are emptied before the search, so a type with
    // no favourites gives empty lists, a count of 0 and NoError.
    if (names != nullptr)
        names->Clear();
    if (folders != nullptr)
        folders->Clear();
    Int16 listed = 0;
    for (const HostModel::Favorite& favorite : TheHost().project.favorites.All()) {
        const API_Elem_Head& head = favorite.element.record.header;
        // The two filters work independently: type id 0 with variation 5 lists the favourites of
        // variation 5 whatever their type.
        if ((type->typeID != API_ZombieElemID && head.typeID != type->typeID) ||
            (type->variationID != 0 && head.variationID != type->variationID))
            continue;
        ++listed;
        if (names != nullptr)
            names->Push(GS::UniString(favorite.name.c_str(), CC_UTF8));
        // A path is pushed even for a favourite outside any folder, where it stays empty. This
        // keeps folders[i] and names[i] on the same favourite.
        if (folders != nullptr) {
            GS::Array<GS::UniString>& path = folders->PushNew();
            for (const std::string& folder : favorite.folder)
                path.Push(GS::UniString(folder.c_str(), CC_UTF8));
        }
    }
    if (count != nullptr)
        *count = listed;
    return NoError;
}

// The element's value of the category in place of the one it held; the null value puts the
// category back to its own default.
GSErrCode HostElementCategoryValueSet(API_Token, const API_Guid* element, const API_ElemCategory* category, const API_ElemCategoryValue* value)
{
    DevHost::Host& host = TheHost();
    if (element == nullptr || category == nullptr || value == nullptr)
        return APIERR_BADPARS;
    // Changing a placed element needs an open undo step, unlike the setters of tool defaults
    // above, which do not ask for one.
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    if (host.project.FindElementInCurrentDatabase(*element) == nullptr)
        return APIERR_NOTFOUND;
    // As with the defaults, the category comes from its own argument and only the GUID is taken
    // from the value. A null GUID is passed on as it is, leaving the reset to
    // SetElementCategoryValue.
    HostModel::SetElementCategoryValue(host.project.elementCategoryValues, *element, API_ElemCategoryValue{*category, value->guid});
    return NoError;
}

}  // namespace HostImplementation
