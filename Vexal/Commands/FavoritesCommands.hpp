#pragma once

// The command classes of the group "Favorites Commands", and the rows of the general command table they
// serve. Favorites are named tool settings the host keeps in the project; these commands list
// them, draw their previews and apply them to the tools' defaults or to existing elements. The
// bodies lie in Favorite/Favorites.cpp.

#include "Vexal/Framework/SchemaCommandClass.hpp"

// The names of the favorites of one element type, in the host's order.
OMBRAVO_SCHEMA_COMMAND(GetFavoritesByType)
// A favorite drawn by the host, as PNG or JPEG in Base64 text on one line.
OMBRAVO_SCHEMA_COMMAND(GetFavoritePreviewImage)
// The two applying commands run all their items in one undo step titled with the command's name
// and answer one execution result per item. Each favorite brings its record and memo, then its
// classifications, category values and property values; the first of these the host refuses
// fails the item with the host's code, and what was set before it stays.
OMBRAVO_SCHEMA_COMMAND(ApplyFavoritesToElementDefaults)
// Only settings change: the host keeps each target's geometry.
OMBRAVO_SCHEMA_COMMAND(ApplyFavoritesToElements)
// The four maintaining commands run all their items in one undo step titled with the command's
// name and answer one execution result per item. A favorite made or refreshed from an element
// carries the element's settings, memo, editable property values and classifications.
OMBRAVO_SCHEMA_COMMAND(CreateFavoritesFromElements)
// The favorite keeps its folder.
OMBRAVO_SCHEMA_COMMAND(UpdateFavoritesFromElements)
OMBRAVO_SCHEMA_COMMAND(RenameFavorites)
OMBRAVO_SCHEMA_COMMAND(DeleteFavorites)
// Exporting and importing run no undo step and answer one object: a ".prefs" path is one file,
// any other a folder of one file per favorite.
OMBRAVO_SCHEMA_COMMAND(ExportFavorites)
OMBRAVO_SCHEMA_COMMAND(ImportFavorites)
