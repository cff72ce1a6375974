#pragma once

// What views show beyond the model itself: the design options of a saved view, and the design
// option an element belongs to.

#include "ApiTypes.hpp"

#include <type_traits>

// A view's design options: the main model only, or one design option combination.
struct API_ViewDesignOptionSettings {
    bool mainModelOnly;
    API_Guid combination;  // when not mainModelOnly
};

static_assert(std::is_trivially_copyable_v<API_ViewDesignOptionSettings>);

// Where an element belongs: the main model, a design option, or a design option the project no
// longer has (option then names it).
enum class API_ElementDesignOptionKind : Int32 { MainModel = 0, DesignOption = 1, MissingDesignOption = 2 };

struct API_ElementDesignOption {
    API_ElementDesignOptionKind kind;
    API_Guid option;  // null for the main model
};

static_assert(std::is_trivially_copyable_v<API_ElementDesignOption>);
