#pragma once

// Schema texts the favorite commands share.

#include "GSRoot/UniString.hpp"

// A list of objects that each name an element and a favorite ({"elementId", "favorite"}, both
// required, nothing else), with the item's description; moreMembers is the schema text of
// further optional members (", \"folder\": {...}"), empty for none.
GS::UniString ElementFavoriteListSchema(const char* itemDescription, const char* moreMembers = "");
