#pragma once

// The values elements hold of element categories (a renovation status, a structural function,
// ...): one value per category and element; a category an element holds no value of is at its
// own default.

#include "Records/Favorites.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace HostModel {

using ElementCategoryValues = std::map<API_Guid, std::vector<API_ElemCategoryValue>>;

// The value in place of the element's value of its category; the null value removes it.
void SetElementCategoryValue(ElementCategoryValues& values, const API_Guid& element, const API_ElemCategoryValue& value);

// The project file's "elementCategoryValues": [{"element", "category", "value"}], of the
// elements the project has.
nlohmann::ordered_json ElementCategoryValuesToJson(const ElementCategoryValues& values, const std::function<bool(const API_Guid&)>& hasElement);
bool ElementCategoryValuesFromJson(const nlohmann::ordered_json& document, ElementCategoryValues& values, std::string& error);

}  // namespace HostModel
