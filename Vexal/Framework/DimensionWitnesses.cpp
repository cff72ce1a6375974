/*
 * Turns request objects into the witness records of an associative dimension.
 * ParseAssociativeDimensionPoint checks one object and answers an error text, empty on success;
 * FillDimensionWitnesses then writes the collected points into the element's memo. The note and
 * witness settings are copied from the dimension record, so they must be final before the fill.
 */
#include "Vexal/Framework/DimensionWitnesses.hpp"

#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"

GS::UniString ParseAssociativeDimensionPoint(const GS::ObjectState& witness, AssociativeDimensionPoint& point)
{
    // Clears what an earlier parse left, so that optional fields missing from the request have
    // their defaults.
    point = AssociativeDimensionPoint{};
    if (!witness.Contains("elementId"))
        return "Missing required field 'elementId'.";
    point.elementGuid = GetGuidFromField(witness, "elementId");
    if (point.elementGuid == APINULLGuid)
        return "Invalid element identifier for associative dimension point.";
    API_Elem_Head head;
    if (!GetElementHeaderByGuid(point.elementGuid, head))
        return "Failed to load referenced element for associative dimension point.";
    // The type comes from the element itself, so the request cannot contradict it.
    point.elementType = head.typeID;
    witness.Get("line", point.line);
    witness.Get("inIndex", point.inIndex);
    // The host keeps these codes in 8 and 16 bits.
    Int64 code = 0;
    if (witness.Get("special", code))
        point.special = static_cast<Int8>(code);
    if (witness.Get("nodeType", code))
        point.nodeType = static_cast<Int16>(code);
    if (witness.Get("nodeStatus", code))
        point.nodeStatus = static_cast<Int16>(code);
    double nodeId = 0;
    if (witness.Get("nodeId", nodeId)) {
        // Read as a double because the upper half of the range does not fit a signed 32-bit
        // number. The negated test also refuses NaN, and a fraction is cut off: 7.9 becomes 7.
        if (!(nodeId >= 0.0 && nodeId <= 4294967295.0))
            return "The 'nodeId' field must be between 0 and 4294967295.";
        point.nodeId = static_cast<UInt32>(nodeId);
    }
    return {};
}

bool FillWitnessBlock(const std::vector<AssociativeDimensionPoint>& points, API_DimensionType& dimension, API_ElementMemo& memo)
{
    dimension.nDimElem = static_cast<Int32>(points.size());
    // Allocated cleared, so witness fields not set in the loop are zero.
    GSHandle block = BMAllocateHandle(static_cast<GSSize>(points.size() * sizeof(API_DimElem)), ALLOCATE_CLEAR, 0);
    if (block == nullptr)
        return false;
    // The block now belongs to the memo and is released with it.
    memo.dimElems = reinterpret_cast<API_DimElem**>(block);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const AssociativeDimensionPoint& point = points[i];
        API_DimElem& witness = (*memo.dimElems)[i];
        witness.base = API_DimElemReference{static_cast<API_ElemTypeID>(point.elementType), point.elementGuid, point.line,
                                            point.inIndex, point.special, point.nodeType, point.nodeStatus, point.nodeId};
        witness.note = dimension.defNote;
        witness.witnessVal = dimension.defWitnessVal;
        witness.witnessForm = dimension.defWitnessForm;
    }
    return true;
}

GS::UniString FillDimensionWitnesses(const std::vector<AssociativeDimensionPoint>& points, API_DimensionType& dimension,
                                     API_ElementMemo& memo)
{
    if (!FillWitnessBlock(points, dimension, memo))
        return "Failed to allocate associative dimension witness data.";
    return {};
}

void ClearInheritedDimensionSettings(API_DimensionType& dimension)
{
    // Only these four settings are reset. The note and witness defaults that FillWitnessBlock
    // copies are left alone, so this may run before or after the fill.
    dimension.chainMode = 0;
    dimension.cumulativeBase = 0.0;
    dimension.isStatic = false;
    dimension.noteTextMode = 0;
}
