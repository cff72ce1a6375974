#pragma once

// What views show beyond the model itself: the design options of a saved view.

#include "ApiTypes.hpp"

#include <type_traits>

// A view's design options: the main model only, or one design option combination.
struct API_ViewDesignOptionSettings {
    bool mainModelOnly;
    API_Guid combination;  // when not mainModelOnly
};

static_assert(std::is_trivially_copyable_v<API_ViewDesignOptionSettings>);
