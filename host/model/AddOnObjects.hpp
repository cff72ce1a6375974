#pragma once

// Add-on objects: named content that add-ons keep in the project, saved with it.

#include "ApiTypes.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HostModel {

struct AddOnObject {
    API_Guid guid{};
    std::string name;     // UTF-8
    std::string content;  // the bytes exactly as given, empty allowed
};

class AddOnObjectStore {
public:
    const AddOnObject* Find(const API_Guid& guid) const;
    AddOnObject* Find(const API_Guid& guid);
    // Names are compared exactly: case and spaces count.
    const AddOnObject* FindByName(const std::string& name) const;
    AddOnObject& Add(AddOnObject object);
    const std::vector<AddOnObject>& All() const { return objects_; }

private:
    std::vector<AddOnObject> objects_;
};

// The project file's "addOnObjects": [{"guid", "name", "content": base64}].
nlohmann::ordered_json AddOnObjectsToJson(const AddOnObjectStore& store);
bool AddOnObjectsFromJson(const nlohmann::ordered_json& document, AddOnObjectStore& store, std::string& error);

}  // namespace HostModel
