/*
 * Keeps category values per element and converts them to and from a flat JSON list. Loading passes
 * each entry through SetElementCategoryValue, so a file obeys the same rules as a direct change:
 * one value per category, and no element with an empty list.
 */
#include "model/ElementCategories.hpp"

#include "model/JsonText.hpp"

#include <algorithm>

namespace HostModel {

void SetElementCategoryValue(ElementCategoryValues& values, const API_Guid& element, const API_ElemCategoryValue& value)
{
    std::vector<API_ElemCategoryValue>& held = values[element];
    // Removing the old value first makes one call serve as insert, replace and, with a null value,
    // removal.
    std::erase_if(held, [&](const API_ElemCategoryValue& kept) { return kept.category.guid == value.category.guid; });
    if (value.guid != APINULLGuid)
        held.push_back(value);
    // The lookup above creates an entry for an unknown element, so clearing a value it never had
    // must remove that entry again.
    if (held.empty())
        values.erase(element);
}

nlohmann::ordered_json ElementCategoryValuesToJson(const ElementCategoryValues& values, const std::function<bool(const API_Guid&)>& hasElement)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [element, held] : values) {
        if (!hasElement(element))
            continue;
        for (const API_ElemCategoryValue& value : held)
            list.push_back({{"element", GuidJsonText(element)}, {"category", GuidJsonText(value.category.guid)}, {"value", GuidJsonText(value.guid)}});
    }
    return list;
}

bool ElementCategoryValuesFromJson(const nlohmann::ordered_json& document, ElementCategoryValues& values, std::string& error)
{
    if (!document.is_array()) {
        error = "The project's \"elementCategoryValues\" is not a list.";
        return false;
    }
    // Filled apart, so a malformed entry leaves the caller's values untouched.
    ElementCategoryValues result;
    for (const auto& entry : document) {
        API_Guid element{};
        API_ElemCategoryValue value{};
        if (!entry.is_object() || !entry.contains("element") || !entry.contains("category") || !entry.contains("value") ||
            !ReadGuidJsonText(entry["element"], element) || !ReadGuidJsonText(entry["category"], value.category.guid) ||
            !ReadGuidJsonText(entry["value"], value.guid)) {
            error = "The project's \"elementCategoryValues\" holds an entry that is not {\"element\", \"category\", \"value\"} identifiers.";
            return false;
        }
        // For a repeated element and category, the later entry wins, and a null value deletes an
        // earlier one.
        SetElementCategoryValue(result, element, value);
    }
    values = std::move(result);
    return true;
}

}  // namespace HostModel
