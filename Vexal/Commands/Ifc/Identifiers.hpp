#pragma once

// The steps the IFC commands of every build share: reading their lists and the per-element frame
// of the three element commands.

#include "Records/Elements.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"

#include <functional>

namespace IfcCommandSteps {

// "ifcIds" as texts; an empty list when it is missing or not a list of texts.
GS::Array<GS::UniString> ReadIfcIds(const GS::ObjectState& parameters);

// The answer of one element whose header the host gave: its entry, or an error item.
using ElementAnswer = std::function<GS::ObjectState(const API_Guid& element, const API_Elem_Head& header)>;

// {listName: [...]}, one entry per item of "elements" in input order: the error item "elementId
// is missing" or "The given element was not found" (both 0x81060068), else what answer gives.
GS::ObjectState AnswerEachElement(const GS::ObjectState& parameters, const char* listName, const ElementAnswer& answer);

}  // namespace IfcCommandSteps
