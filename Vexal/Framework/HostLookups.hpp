#pragma once

// Attribute and element look-ups that go with the readers. A refusal of the host gives the
// stated sentinel, never an error of its own: the command turns it into its message.

#include "Records/Attributes.hpp"
#include "Records/ElementEditing.hpp"
#include "Records/Elements.hpp"

#include "GSRoot/Array.hpp"

// The identifier of the attribute of that type and index; the null identifier when there is none.
API_Guid GetAttributeGuidFromIndex(API_AttrTypeID type, API_AttributeIndex index);
// The index of the attribute of that type with that identifier; -1 when there is none (also
// for the null identifier and for an attribute of another type).
API_AttributeIndex GetAttributeIndexFromGuid(API_AttrTypeID type, const API_Guid& guid);
// The header of the attribute with that identifier, whatever its type; when there is none, the
// type is 0 and the index -1.
API_Attr_Head GetAttributeHeaderByGuid(const API_Guid& guid);

// The element-exists test: true with the header (type, story, layer, ...) when the host knows it.
bool GetElementHeaderByGuid(const API_Guid& guid, API_Elem_Head& header);
bool IsElementOfType(const API_Guid& guid, API_ElemTypeID type);

// The host's reference list naming one element only (reference kind 0, every other field zero),
// as selection changes and edits take it.
GS::Array<API_Neig> ElementReferenceList(const API_Guid& guid);
