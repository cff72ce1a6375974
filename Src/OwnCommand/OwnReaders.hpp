#pragma once

// Readers of optional request members and fixed-buffer text copies shared by the own commands
// that fill host records.

#include "GSRoot/ObjectState.hpp"
#include "Records/Attributes.hpp"
#include "Records/Common.hpp"

namespace Ombravo {

// A colour {"red", "green", "blue"}, each 0 to 1. False with an empty message: not given (or not
// an object). False with a message: a request error to answer with that message.
bool ReadColorField(const GS::ObjectState& parameters, const char* member, API_RGBColor& colour, GS::UniString& message);

// True and the value when the member reads as an integer; false and the value untouched otherwise.
bool ReadIntField(const GS::ObjectState& parameters, const char* member, Int32& value);
bool ReadAttributeIndexField(const GS::ObjectState& parameters, const char* member, API_AttributeIndex& index);
// Reads a 32-bit integer and keeps its low 16 bits.
bool ReadShortField(const GS::ObjectState& parameters, const char* member, Int16& value);

// Prepares a header for a search by name: the 8-bit name (default character code, at most 255
// bytes, terminated) and the Unicode name through the keeper, which must outlive the host call.
void SetAttributeHeaderName(const GS::UniString& name, API_Attr_Head& header, GS::UniString& keeper);

// Copies at most 255 UTF-16 units into a zeroed 256-unit field, so it stays terminated.
void CopyToUniCharBuffer(const GS::UniString& text, API_UniCharBuffer256& buffer);

}  // namespace Ombravo
