#pragma once

// The witnesses of an associative dimension: read from a request's witness point objects and
// written into the dimension's memo, each with the Dimension tool's note and witness settings.

#include "Vexal/Framework/SectionDimensionPresets.hpp"

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Elements.hpp"

#include <vector>

// One witness point object ("elementId" and the optional host codes) into point; a message when
// it names no element the host can read or its "nodeId" does not fit 32 bits unsigned.
GS::UniString ParseAssociativeDimensionPoint(const GS::ObjectState& witness, AssociativeDimensionPoint& point);

// The witness block of the memo, one witness per point in order, and the dimension's witness
// count; false when the block cannot be allocated (the memo then holds none).
bool FillWitnessBlock(const std::vector<AssociativeDimensionPoint>& points, API_DimensionType& dimension, API_ElementMemo& memo);

// FillWitnessBlock with the message of associative dimensions when the allocation fails.
GS::UniString FillDimensionWitnesses(const std::vector<AssociativeDimensionPoint>& points, API_DimensionType& dimension,
                                     API_ElementMemo& memo);

// The tool settings a new associative dimension does not take over from the Dimension tool: a
// plain chain (no cumulative values, no base value), following its elements (not static), and
// showing its measured values (no custom note text).
void ClearInheritedDimensionSettings(API_DimensionType& dimension);
