#pragma once

// Readers of text members into the fixed text buffers of host records. Both answer false and
// leave the buffer untouched when the member is missing or not text.

#include "GSRoot/ObjectState.hpp"
#include "Records/Common.hpp"

// At most 255 UTF-16 units and the terminator at index 255; a longer text is cut, never inside a
// surrogate pair.
bool GetStringFieldAsUniCharBuffer256(const GS::ObjectState& object, const GS::String& memberName, API_UniCharBuffer256& buffer);

// The same with at most 127 units and the terminator at index 127.
bool GetStringFieldAsUniCharBuffer128(const GS::ObjectState& object, const GS::String& memberName, API_UniCharBuffer128& buffer);

// The same with at most 31 units and the terminator at index 31.
bool GetStringFieldAsUniCharBuffer32(const GS::ObjectState& object, const GS::String& memberName, API_UniCharBuffer32& buffer);

// The text in the host's default 8-bit character code, cut with CHTruncate to fit the 128 bytes
// with their terminator, never inside a character.
bool GetStringFieldAsCharBuffer128(const GS::ObjectState& object, const GS::String& memberName, char (&buffer)[128]);

// The same into a 256-byte field.
bool GetStringFieldAsCharBuffer256(const GS::ObjectState& object, const GS::String& memberName, char (&buffer)[256]);
