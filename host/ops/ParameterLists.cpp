/*
 * Copies parameter lists between the host's model and handles of fixed-size records, in both
 * directions. HandOutParameters fills a handle and gives array values and item descriptions
 * handles of their own, and ReleaseParameters frees that nested structure. TakeParameters checks
 * the records while reading them back, and TakeElementParameters adds the value lists, which the
 * reading does not fill. Text arrays travel as one block of terminated texts, written by
 * TextsIntoHandle and read by TextsFromHandle.
 */
#include "ops/ParameterLists.hpp"

#include "ops/MemoHandles.hpp"

#include <algorithm>
#include <cstring>
#include <new>

namespace HostImplementation {

namespace {

// A text that fills the buffer without a terminator is taken whole, as N units, and nothing past
// the buffer is read.
template <std::size_t N>
std::u16string TextOf(const GS::uchar_t (&buffer)[N])
{
    std::size_t length = 0;
    while (length < N && buffer[length] != 0)
        ++length;
    return std::u16string(buffer, length);
}

// Reads count terminated texts; false when the handle holds fewer.
bool TextsFromHandle(GSConstHandle handle, std::size_t count, std::vector<std::u16string>& texts)
{
    texts.clear();
    if (count == 0)
        return true;
    if (handle == nullptr)
        return false;
    // The handle's own size bounds the scan, so a block lacking terminators cannot lead it past
    // the end.
    const std::size_t units = static_cast<std::size_t>(BMGetHandleSize(handle)) / sizeof(GS::uchar_t);
    const auto* at = reinterpret_cast<const GS::uchar_t*>(*handle);
    std::size_t from = 0;
    // With the units a, b, 0, 0 and a count of 2, the first pass stops at 2 and yields "ab"; the
    // second starts and stops at 3 and yields an empty text. Units after the last wanted text are
    // ignored.
    while (texts.size() < count) {
        std::size_t end = from;
        while (end < units && at[end] != 0)
            ++end;
        // A text without its terminator counts as missing. Texts read before it stay in the list,
        // so a caller must discard them on false.
        if (end >= units)
            return false;
        texts.emplace_back(at + from, end - from);
        from = end + 1;
    }
    return true;
}

void KillHandle(GSHandle& handle)
{
    BMKillHandle(&handle);
    handle = nullptr;
}

}  // namespace

bool TextsIntoHandle(const std::vector<std::u16string>& texts, GSHandle& handle)
{
    handle = nullptr;
    if (texts.empty())
        return true;
    // One extra unit per text for its terminator: "ab" and an empty text need 3 + 1 = 4 units.
    std::size_t units = 0;
    for (const std::u16string& text : texts)
        units += text.size() + 1;
    handle = BMAllocateHandle(static_cast<GSSize>(units * sizeof(GS::uchar_t)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return false;
    auto* at = reinterpret_cast<GS::uchar_t*>(*handle);
    for (const std::u16string& text : texts) {
        // Just the characters are copied; the terminators are the zeros that ALLOCATE_CLEAR left
        // in the block.
        std::memcpy(at, text.data(), text.size() * sizeof(GS::uchar_t));
        at += text.size() + 1;
    }
    return true;
}

bool HandOutParameters(const HostModel::ParameterList& list, API_AddParType**& handle)
{
    handle = nullptr;
    if (list.empty())
        return true;
    // Cleared memory matters for the failure path: records not yet filled hold a zero typeMod and
    // null handles when ReleaseParameters walks the whole list.
    GSHandle raw = BMAllocateHandle(static_cast<GSSize>(list.size() * sizeof(API_AddParType)), ALLOCATE_CLEAR, 0);
    if (raw == nullptr)
        return false;
    handle = reinterpret_cast<API_AddParType**>(raw);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const HostModel::LibraryParameter& from = list[i];
        API_AddParType& to = (*handle)[i];
        to.typeID = static_cast<API_AddParID>(from.type);
        to.index = static_cast<Int16>(i);
        std::snprintf(to.name, sizeof(to.name), "%s", from.name.c_str());
        CopyText(from.description, to.uDescname);
        CopyText(from.valueDescription, to.valueDescription);
        // ReleaseParameters reads typeMod to decide whether the value is a handle, so it is set
        // before the array is allocated.
        to.typeMod = from.typeModifier;
        to.flags = from.flags;
        to.dim1 = from.dimension1;
        to.dim2 = from.dimension2;
        bool ok = true;
        if (from.IsArray()) {
            if (HostModel::IsTextParameterType(from.type))
                ok = TextsIntoHandle(from.texts, to.value.array);
            else {
                to.value.array = BMAllocateHandle(static_cast<GSSize>(from.numbers.size() * sizeof(double)), ALLOCATE_CLEAR, 0);
                ok = to.value.array != nullptr || from.numbers.empty();
                if (ok && !from.numbers.empty())
                    std::memcpy(*to.value.array, from.numbers.data(), from.numbers.size() * sizeof(double));
            }
            ok = ok && TextsIntoHandle(from.itemDescriptions, to.arrayDescriptions);
        } else if (HostModel::IsTextParameterType(from.type))
            CopyText(from.text, to.value.uStr);
        else
            to.value.real = from.number;
        if (!ok) {
            // Frees the arrays of earlier records too and sets the caller's handle back to
            // nullptr.
            ReleaseParameters(handle);
            return false;
        }
    }
    return true;
}

bool TakeParameters(API_AddParType* const* handle, HostModel::ParameterList& list)
{
    // Records are gathered here first, so a refused one leaves the caller's list as it was.
    HostModel::ParameterList read;
    const std::size_t count = ItemsIn(handle);
    for (std::size_t i = 0; i < count; ++i) {
        const API_AddParType& from = (*handle)[i];
        HostModel::LibraryParameter to;
        // The range is checked before the cast, which would otherwise let an undefined enumerator
        // into the model.
        if (from.typeID < APIParT_Integer || from.typeID > APIParT_Dictionary)
            return false;
        to.type = static_cast<HostModel::ParameterType>(from.typeID);
        // A name that fills its buffer has no terminator and is refused, as an empty one is.
        const std::size_t nameLength = strnlen(from.name, sizeof(from.name));
        if (nameLength == 0 || nameLength == sizeof(from.name))
            return false;
        to.name.assign(from.name, nameLength);
        to.description = TextOf(from.uDescname);
        to.valueDescription = TextOf(from.valueDescription);
        to.typeModifier = from.typeMod;
        to.flags = from.flags;
        to.dimension1 = from.dim1;
        to.dimension2 = from.dim2;
        if (to.IsArray()) {
            if (from.dim1 <= 0 || from.dim2 <= 0)
                return false;
            // Both dimensions are positive here, so the casts keep their values; 2 by 3 gives 6
            // items.
            const std::size_t items = static_cast<std::size_t>(from.dim1) * static_cast<std::size_t>(from.dim2);
            if (HostModel::IsTextParameterType(to.type)) {
                if (!TextsFromHandle(from.value.array, items, to.texts))
                    return false;
            } else {
                // A handle with more numbers than the dimensions need is accepted, and the surplus
                // is ignored.
                if (ItemsIn(reinterpret_cast<double* const*>(from.value.array)) < items)
                    return false;
                const auto* numbers = reinterpret_cast<const double*>(*from.value.array);
                to.numbers.assign(numbers, numbers + items);
            }
            // Descriptions that do not fit the dimensions are dropped.
            if (!TextsFromHandle(from.arrayDescriptions, items, to.itemDescriptions))
                to.itemDescriptions.clear();
        } else if (HostModel::IsTextParameterType(to.type))
            to.text = TextOf(from.value.uStr);
        else
            to.number = from.value.real;
        read.push_back(std::move(to));
    }
    list = std::move(read);
    return true;
}

void ReleaseParameters(API_AddParType**& handle)
{
    for (std::size_t i = 0; i < ItemsIn(handle); ++i) {
        API_AddParType& parameter = (*handle)[i];
        // The value field is shared by numbers, texts and handles; for a scalar its bytes must not
        // be released as a handle.
        if (parameter.typeMod != 0)
            KillHandle(parameter.value.array);
        KillHandle(parameter.arrayDescriptions);
    }
    GSHandle raw = reinterpret_cast<GSHandle>(handle);
    KillHandle(raw);
    handle = nullptr;
}

bool TakeElementParameters(const HostModel::Project& project, const HostModel::Element& element, const API_ElementMemo& memo,
                           HostModel::ParameterList& list)
{
    const HostModel::LibraryPart* part = project.libraryParts.Find(HostModel::LibraryIndexOf(element.record));
    HostModel::ParameterList taken;
    if (part == nullptr || !TakeParameters(memo.params, taken))
        return false;
    // Matches by exact name. A parameter the part does not have keeps an empty value list and is
    // still accepted.
    for (HostModel::LibraryParameter& parameter : taken)
        for (const HostModel::LibraryParameter& source : part->parameters)
            if (source.name == parameter.name)
                parameter.valueList = source.valueList;
    list = std::move(taken);
    return true;
}

}  // namespace HostImplementation
