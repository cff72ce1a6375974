#pragma once

// GS::Optional: a value that may be absent (schema texts, helper results where empty means
// success or absence).

#include <optional>

namespace GS {

template <typename T>
using Optional = std::optional<T>;

}  // namespace GS
