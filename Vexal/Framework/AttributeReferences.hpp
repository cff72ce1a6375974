#pragma once

// Attribute types by their names on the wire, and attribute references: the object
// {"attributeId": {"guid": ...}} that requests and answers use for an attribute.

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Optional.hpp"
#include "Records/Attributes.hpp"

// "Layer" 1 ... "BuildingMaterial" 12, compared exactly; 0 for any other text.
API_AttrTypeID GetAttributeTypeFromName(const GS::UniString& name);

// {"attributeId": {"guid": ...}} of the attribute of that type and index; no value for an index
// of 0 or less, or when the host has no such attribute.
GS::Optional<GS::ObjectState> CreateAttributeIdObjectState(API_AttrTypeID type, API_AttributeIndex index);

// The index of the attribute of that type that the reference's member "attributeId" names;
// false (index untouched) when the host finds none.
bool GetAttributeIndexFromObjectState(const GS::ObjectState& reference, API_AttrTypeID type, API_AttributeIndex& index);
