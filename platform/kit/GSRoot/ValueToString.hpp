#pragma once

// GS::valuetostr: a number as text in a caller's UTF-16 buffer. Integers are written in full
// decimal; reals in the shortest form that reads back as the same number ("0.28", "3", "1e+21",
// "-0.5", "inf", "nan"), with a point as the decimal separator whatever the locale.

#include "GSRoot/Definitions.hpp"

namespace GS {

// Writes the text and its terminator into buffer (bufferLength units). NoError, or an error
// with the buffer holding the empty text when it is too small (or missing).
GSErrCode valuetostr(Int64 value, uchar_t* buffer, USize bufferLength);
GSErrCode valuetostr(double value, uchar_t* buffer, USize bufferLength);

}  // namespace GS
