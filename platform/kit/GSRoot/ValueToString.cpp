/*
 * Formats integers and reals through one template: std::to_chars writes ASCII into a local array,
 * which is then widened unit by unit into the caller's buffer.
 */
#include "GSRoot/ValueToString.hpp"

#include <charconv>
#include <system_error>

namespace GS {

namespace {

// Refusal of a conversion that does not fit its buffer.
constexpr GSErrCode kBufferTooSmall = -1;

template <typename Number>
GSErrCode WriteNumber(Number value, uchar_t* buffer, USize bufferLength)
{
    if (buffer == nullptr || bufferLength == 0)
        return kBufferTooSmall;
    // Ample for both types: the longest Int64 takes 20 characters and the longest shortest-form
    // double 24.
    char digits[64];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<USize>(written.ptr - digits);
    // Equality fails too, as the terminator needs a unit: "0.28" requires a buffer of 5.
    if (written.ec != std::errc() || length >= bufferLength) {
        buffer[0] = 0;
        return kBufferTooSmall;
    }
    for (USize i = 0; i < length; ++i)
        buffer[i] = static_cast<uchar_t>(digits[i]);  // ASCII only
    buffer[length] = 0;
    return NoError;
}

}  // namespace

GSErrCode valuetostr(Int64 value, uchar_t* buffer, USize bufferLength)
{
    return WriteNumber(value, buffer, bufferLength);
}

GSErrCode valuetostr(double value, uchar_t* buffer, USize bufferLength)
{
    return WriteNumber(value, buffer, bufferLength);
}

}  // namespace GS
