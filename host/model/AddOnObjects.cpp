/*
 * Keeps named byte contents in a list and turns that list into project JSON and back. Lookups walk
 * the list from the front, and Add puts a new object at the end without looking for duplicates.
 * Loading therefore fills a separate store, uses its lookups to refuse repeats, and hands it over
 * only when every entry has been read.
 */
#include "model/AddOnObjects.hpp"

#include "model/Base64.hpp"

namespace HostModel {

using Json = nlohmann::ordered_json;

const AddOnObject* AddOnObjectStore::Find(const API_Guid& guid) const
{
    for (const AddOnObject& object : objects_)
        if (object.guid == guid)
            return &object;
    return nullptr;
}

AddOnObject* AddOnObjectStore::Find(const API_Guid& guid)
{
    // The object belongs to this non-const store, so taking const off the pointer is valid.
    return const_cast<AddOnObject*>(static_cast<const AddOnObjectStore*>(this)->Find(guid));
}

const AddOnObject* AddOnObjectStore::FindByName(const std::string& name) const
{
    for (const AddOnObject& object : objects_)
        if (object.name == name)
            return &object;
    return nullptr;
}

// The returned reference points into the vector, so a later Add can move the objects and leave it
// dangling.
AddOnObject& AddOnObjectStore::Add(AddOnObject object)
{
    objects_.push_back(std::move(object));
    return objects_.back();
}

Json AddOnObjectsToJson(const AddOnObjectStore& store)
{
    Json objects = Json::array();
    for (const AddOnObject& object : store.All())
        objects.push_back({{"guid", APIGuid2GSGuid(object.guid).ToString().ToStdString()},
                           {"name", object.name},
                           {"content", Base64Encode(object.content)}});
    return objects;
}

bool AddOnObjectsFromJson(const Json& document, AddOnObjectStore& store, std::string& error)
{
    if (!document.is_array()) {
        error = "The project's \"addOnObjects\" is not a list.";
        return false;
    }
    AddOnObjectStore result;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const Json& entry = document[i];
        const std::string where = "Add-on object " + std::to_string(i + 1);
        // Each contains comes before its lookup because operator[] on a const document must not be
        // given a missing key.
        if (!entry.is_object() || !entry.contains("guid") || !entry["guid"].is_string() || !entry.contains("name") ||
            !entry["name"].is_string() || !entry.contains("content") || !entry["content"].is_string()) {
            error = where + " needs the texts \"guid\", \"name\" and \"content\".";
            return false;
        }
        AddOnObject object;
        GS::Guid guid;
        if (!guid.ConvertFromString(entry["guid"].get<std::string>().c_str()) || guid.IsNull()) {
            error = where + " has no identifier.";
            return false;
        }
        object.guid = GSGuid2APIGuid(guid);
        object.name = entry["name"].get<std::string>();
        if (!Base64Decode(entry["content"].get<std::string>(), object.content)) {
            error = where + " has a content that is not base64.";
            return false;
        }
        // A second object with the same GUID would be hidden from Find, and one with the same name
        // from FindByName.
        if (result.Find(object.guid) != nullptr || result.FindByName(object.name) != nullptr) {
            error = where + " repeats the identifier or name of another.";
            return false;
        }
        result.Add(std::move(object));
    }
    store = std::move(result);
    return true;
}

}  // namespace HostModel
