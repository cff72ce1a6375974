#include "GSRoot/CH.hpp"

#include <cstring>

namespace {

// Both character codes of this host are UTF-8: continuation bytes are 10xxxxxx.
bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

Int32 CHTruncate(const char* source, char* destination, Int32 destinationSize, GSCharCode /*charCode*/)
{
    if (destination == nullptr || destinationSize <= 0)
        return 0;
    if (source == nullptr) {
        destination[0] = '\0';
        return 0;
    }
    std::size_t length = std::strlen(source);
    if (length > static_cast<std::size_t>(destinationSize - 1)) {
        length = static_cast<std::size_t>(destinationSize - 1);
        // Cut before the character the limit falls into.
        while (length > 0 && IsContinuationByte(source[length]))
            --length;
    }
    std::memmove(destination, source, length);
    destination[length] = '\0';
    return static_cast<Int32>(length);
}
