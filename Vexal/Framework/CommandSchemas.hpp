#pragma once

// Schema texts that many general commands share, referring to definitions of the common schema
// definitions document.

#include "GSRoot/UniString.hpp"

// {"type": "object", "properties": {member: memberSchema}, closed, member required}; memberSchema
// is the member's own schema text.
GS::UniString OneRequiredMemberSchema(const char* member, const GS::UniString& memberSchema);
// The same for a member that is a definition ({"$ref": "#/" + definition}), with its
// description when one is given.
GS::UniString OneMemberSchema(const char* member, const char* definition, const char* description = nullptr);
// {"type": "array", "description": description, "items": {"$ref": "#/" + itemDefinition}}.
GS::UniString ListSchema(const char* itemDefinition, const char* description);
// {"$ref": "#/" + definition}: the whole answer is that definition.
GS::UniString DefinitionSchema(const char* definition);
// The answer the schema describes, or an error object in its place.
GS::UniString OrErrorSchema(const GS::UniString& schema);
