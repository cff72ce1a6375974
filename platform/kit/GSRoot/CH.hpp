#pragma once

// Character-set helpers of the kit for 8-bit text.

#include "GSRoot/Definitions.hpp"

// Copies the terminated source into a buffer of destinationSize bytes: as many whole characters
// of the character code as fit before a terminator, never part of one. Answers the bytes
// copied before the terminator; 0 (and nothing written) for a null or empty buffer.
Int32 CHTruncate(const char* source, char* destination, Int32 destinationSize, GSCharCode charCode = CC_Default);
