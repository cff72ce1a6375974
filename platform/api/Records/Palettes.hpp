#pragma once

// Modeless palette registration records of the host interface.

#include "GSRoot/Definitions.hpp"

// Messages the host sends to a registered palette's control callback.
inline constexpr Int32 API_PaletteMessage_CloseForWork = 1;
inline constexpr Int32 API_PaletteMessage_HideForWork = 2;
inline constexpr Int32 API_PaletteMessage_ShowAfterWork = 3;
inline constexpr Int32 API_PaletteMessage_Open = 6;
inline constexpr Int32 API_PaletteMessage_IsVisible = 7;

// answer receives a byte for the messages that ask something (IsVisible).
using API_PaletteControlCallback = GSErrCode (*)(Int32 referenceId, Int32 message, UInt8* answer);
