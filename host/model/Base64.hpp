#pragma once

// Base64 text of bytes, for what the project file keeps as bytes (pictures, add-on object
// content).

#include <string>

namespace HostModel {

std::string Base64Encode(const std::string& bytes);
// False when the text holds a character outside the alphabet; padding ends the text.
bool Base64Decode(const std::string& text, std::string& bytes);

}  // namespace HostModel
