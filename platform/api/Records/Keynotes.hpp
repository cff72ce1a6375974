#pragma once

// Keynote folders and items as the host's keynote interface hands them out: an identifier and
// the texts the host shows. Folders have no description.

#include "ApiTypes.hpp"

#include "GSRoot/UniString.hpp"

struct API_KeynoteRecord {
    API_Guid guid;
    GS::UniString key;
    GS::UniString title;
    GS::UniString description;  // items only
    GS::UniString reference;
    // What the host's user interface shows for the folder or item.
    GS::UniString uiText;
};

// A text of a folder or item, as a setter changes it and as an autotext token refers to it.
enum class API_KeynoteField : Int32 {
    Key = 0,
    Title = 1,
    Description = 2,  // items only
    Reference = 3,
};
