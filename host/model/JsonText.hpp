#pragma once

// JSON text as the host reads it from clients and project files, with what is wrong with it said
// in plain words rather than in the JSON library's own exception texts.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace HostModel {

// False with the reason when the text is no JSON: where the syntax breaks, or which member holds
// a number beyond what a double holds (1e999). The reason follows the text's name: "The request "
// + reason.
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& document, std::string& reason);

// Reads the JSON most requests are (objects, lists, texts of printable ASCII without escapes,
// whole numbers, true, false, null), nested at most deepest levels, quickly into the document
// the library's parser would build; false for any other text, which ParseJsonText reads and
// explains instead.
bool ReadPlainJsonText(std::string_view text, int deepest, nlohmann::ordered_json& document);

// What a failure of the JSON library while reading a parsed document means, as a phrase: a value
// of the wrong kind, a missing member, a list too short.
std::string PlainJsonError(const nlohmann::ordered_json::exception& exception);

}  // namespace HostModel
