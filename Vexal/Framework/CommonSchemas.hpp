#pragma once

// Schema texts many general commands share, all referring to the common schema definitions.

#include "GSRoot/UniString.hpp"

// {"elements": Elements}, required; the description, when given, goes with the member.
GS::UniString ElementsInputSchema(const char* description = nullptr);
// {"executionResults": ExecutionResults}, required.
GS::UniString ExecutionResultsResponseSchema();
// One ExecutionResult.
GS::UniString ExecutionResultResponseSchema();
// The answer the schema describes, or an error object in its place.
GS::UniString OrErrorSchema(const GS::UniString& schema);
