#pragma once

// Schema texts that many general commands share: an object of one required member that refers
// to a definition of the common schema definitions document.

#include "GSRoot/UniString.hpp"

// {"type": "object", "properties": {member: {"$ref": "#/" + definition}}, closed, member required}.
GS::UniString OneMemberSchema(const char* member, const char* definition);
