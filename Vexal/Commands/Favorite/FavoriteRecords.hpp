#pragma once

// The favorite record the favorite commands hand to the host.

#include "ApiTypes.hpp"
#include "Records/Favorites.hpp"

// Element header and memo zeroed, and the property, classification and category value lists
// present, so that the host fills them: the parts every favorite command reads or writes.
inline void PrepareFavoriteParts(FavoriteRecord& favorite)
{
    ZeroFill(favorite.element);
    favorite.memo.emplace();
    ZeroFill(*favorite.memo);
    favorite.properties.emplace();
    favorite.classifications.emplace();
    favorite.elemCategoryValues.emplace();
}
