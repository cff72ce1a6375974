#pragma once

// Menu records of the host interface.

#include "GSRoot/Definitions.hpp"

// One item of an add-on menu: the menu's string resource id and the item's number from 1.
struct API_MenuItemRef {
    Int16 menuResID;
    Int16 itemIndex;
};

struct API_MenuParams {
    API_MenuItemRef menuItemRef;
};

using API_MenuCommandHandler = GSErrCode (*)(const API_MenuParams* menuParams);

// Bits of a menu item's flags word.
inline constexpr UInt32 API_MenuItemDisabled = 0x1;
inline constexpr UInt32 API_MenuItemChecked = 0x2;

// Flags of HostMenuRegister: the menu opens a group of its own in the host's add-on menu.
inline constexpr UInt32 API_MenuStartsGroup = 0x1;
