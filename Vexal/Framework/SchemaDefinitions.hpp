#pragma once

// The common schema definitions document: the JSON Schema definitions that the general
// commands' schemas refer to as "#/" + name, stored as the add-on's file resource 32530.

#include "GSRoot/UniString.hpp"

inline constexpr GSResID kCommonSchemaDefinitionsResId = 32530;

// Read once, on first use, and kept until unload.
const GS::UniString& GetCommonSchemaDefinitions();

// The text of one "FILE" resource of the add-on's own resources: exactly the bytes its length
// field counts (the stored length and terminator are not part of the text). Empty when the
// resource cannot be read.
GS::UniString LoadTextResource(GSResID resourceId);
