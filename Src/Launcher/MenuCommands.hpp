#pragma once

#include "Records/Menus.hpp"

inline constexpr Int16 kStudyMenuResId = 32500;
inline constexpr Int16 kPaletteMenuResId = 32501;

// Serves both menu items of the add-on; always answers 0.
GSErrCode MenuCommandHandler(const API_MenuParams* menuParams);
