/*
 * Converts the project's list of loaded libraries between its JSON form and the records the host
 * works with. Reading checks the entries one by one and builds a separate result, which replaces
 * the caller's list only once the whole document has passed; a failure leaves that list as it was
 * and puts a sentence in the error text. Writing puts out the optional members too, even where
 * they hold their defaults.
 */
#include "model/Libraries.hpp"

namespace HostModel {

using Json = nlohmann::ordered_json;

bool LoadedLibrariesFromJson(const Json& document, LoadedLibraries& libraries, std::string& error)
{
    LoadedLibraries read;
    // The object test comes first because value() throws on anything that is not an object. A
    // missing "loaded" passes as an empty list.
    if (!document.is_object() || !document.value("loaded", Json::array()).is_array()) {
        error = "The project's \"libraries\" is an object with a list \"loaded\".";
        return false;
    }
    const Json loaded = document.value("loaded", Json::array());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const Json& in = loaded[i];
        // Counted from 1 for whoever reads the message: the entry at index 0 is "Library 1".
        const std::string where = "Library " + std::to_string(i + 1);
        if (!in.is_object() || !in.contains("name") || !in["name"].is_string() || !in.contains("location") ||
            !in["location"].is_string()) {
            error = where + " needs a name and a location.";
            return false;
        }
        LoadedLibrary library;
        library.name = in["name"].get<std::string>();
        library.location = in["location"].get<std::string>();
        const Json kind = in.value("kind", Json(static_cast<Int32>(API_LocalLibrary)));
        if (!kind.is_number_integer()) {
            error = where + " needs a kind that is a number.";
            return false;
        }
        // Any number is kept: the host may know kinds the add-on does not name.
        library.kind = static_cast<API_LibraryTypeID>(kind.get<Int32>());
        // Optional members are fetched as Json with a default, so that a wrong type reaches the
        // check below and gives a message; a typed value() call would throw instead.
        const Json available = in.value("available", Json(true));
        const Json readOnly = in.value("readOnly", Json(false));
        const Json web = in.value("urlWebLibrary", Json(""));
        const Json server = in.value("twServerUrl", Json(""));
        if (!available.is_boolean() || !readOnly.is_boolean() || !web.is_string() || !server.is_string()) {
            error = where + " has flags that are no booleans or URLs that are no texts.";
            return false;
        }
        library.available = available.get<bool>();
        library.readOnly = readOnly.get<bool>();
        library.urlWebLibrary = web.get<std::string>();
        library.twServerUrl = server.get<std::string>();
        read.libraries.push_back(std::move(library));
    }
    const Json reloads = document.value("reloads", Json(0));
    if (!reloads.is_number_integer()) {
        error = "The project's library \"reloads\" is a number.";
        return false;
    }
    read.reloads = reloads.get<Int32>();
    libraries = std::move(read);
    return true;
}

Json LoadedLibrariesToJson(const LoadedLibraries& libraries)
{
    Json loaded = Json::array();
    // The keys keep this order in the file, since ordered_json holds members as they were
    // inserted.
    for (const LoadedLibrary& library : libraries.libraries)
        loaded.push_back({{"name", library.name},
                          {"location", library.location},
                          {"kind", static_cast<Int32>(library.kind)},
                          {"available", library.available},
                          {"readOnly", library.readOnly},
                          {"urlWebLibrary", library.urlWebLibrary},
                          {"twServerUrl", library.twServerUrl}});
    return Json{{"loaded", std::move(loaded)}, {"reloads", libraries.reloads}};
}

}  // namespace HostModel
