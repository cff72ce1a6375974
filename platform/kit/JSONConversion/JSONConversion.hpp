#pragma once

// Conversion between JSON text and GS::ObjectState.

#include "GSRoot/ObjectState.hpp"

#include <string>
#include <string_view>

namespace JSON {

// Deepest nesting of objects and arrays that text may have; deeper text is refused rather than
// risking the stack of whoever walks the tree.
constexpr int kMaxNestingDepth = 512;

// The top level must be an object. Answers false with a readable reason otherwise.
bool ParseObjectState(std::string_view text, GS::ObjectState& out, std::string* error = nullptr);

// indent < 0 writes compact text.
std::string SerializeObjectState(const GS::ObjectState& state, int indent = -1);
// Appends the compact text of a tree, as SerializeObjectState writes it.
void AppendCompactText(const GS::ObjectState& state, std::string& out);

// The JSON text of a tree: compact without formatting, else indented by four spaces; non-ASCII
// characters stay as they are.
GS::UniString CreateFromObjectState(const GS::ObjectState& state, bool formatted);

}  // namespace JSON
