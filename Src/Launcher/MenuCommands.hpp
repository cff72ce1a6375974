#pragma once

#include "Records/Menus.hpp"

inline constexpr Int16 kStudyMenuResId = 32500;
inline constexpr Int16 kPaletteMenuResId = 32501;

// Serves both menu items of the add-on: the first starts the study application, the second
// shows or hides the palette. Always answers 0.
GSErrCode MenuCommandHandler(const API_MenuParams* menuParams);

// Sets or clears the check mark of the palette's menu item, keeping its other flags.
void SetPaletteMenuCheck(bool checked);
