#pragma once

// Parameter lists as the add-on sees them: the host's lists copied into kit handles of
// parameter records, read back from them, and released.

#include "Records/LibraryParts.hpp"
#include "model/LibraryParts.hpp"
#include "model/Project.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace HostImplementation {

// The text cut to fit the buffer, terminated.
template <std::size_t N>
inline void CopyText(const std::u16string& text, GS::uchar_t (&buffer)[N])
{
    const std::size_t count = std::min(text.size(), N - 1);
    std::memcpy(buffer, text.data(), count * sizeof(GS::uchar_t));
    buffer[count] = 0;
}

// The text of a buffer, terminated or filling it, as UTF-8.
template <std::size_t N>
inline std::string Utf8TextOf(const GS::uchar_t (&buffer)[N])
{
    std::size_t length = 0;
    while (length < N && buffer[length] != 0)
        ++length;
    return GS::Utf16ToUtf8(std::u16string_view(buffer, length));
}

// A new handle of the texts one after the other, each terminated; nullptr for none. False when
// memory ran out.
bool TextsIntoHandle(const std::vector<std::u16string>& texts, GSHandle& handle);

// A fresh handle of the list's records (nullptr for an empty list); false when memory ran out,
// with nothing handed out.
bool HandOutParameters(const HostModel::ParameterList& list, API_AddParType**& handle);
// The list a handle holds; false for records the host cannot take (an unknown type, an array
// whose items do not fill its dimensions, a name of no text).
bool TakeParameters(API_AddParType* const* handle, HostModel::ParameterList& list);
// Releases the records' handles and the list's.
void ReleaseParameters(API_AddParType**& handle);

// The list a change gives a library part element, from the memo's parameters: false when the
// element is placed from no part or the records cannot be taken. Value lists stay the part's.
bool TakeElementParameters(const HostModel::Project& project, const HostModel::Element& element, const API_ElementMemo& memo,
                           HostModel::ParameterList& list);

}  // namespace HostImplementation
