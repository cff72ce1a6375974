#pragma once

// Favourites and the non-record settings of a tool's defaults: classification pairs, element
// category values and property values. A favourite record carries optional parts that the host
// fills only when the caller made them present (an empty optional is left alone).

#include "ApiTypes.hpp"
#include "Records/Elements.hpp"
#include "Records/Properties.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/Optional.hpp"
#include "GSRoot/UniString.hpp"

// An item of a classification system, named with its system.
struct API_ClassificationPair {
    API_Guid system;
    API_Guid item;
};

struct API_ElemCategory {
    API_Guid guid;
};

// One value of an element category (a renovation status, a structural function, ...).
struct API_ElemCategoryValue {
    API_ElemCategory category;
    API_Guid guid;
};

struct FavoriteRecord {
    GS::UniString name;
    // The favourite's tool and its settings (the header carries the type and variation).
    API_Element element;
    GS::Optional<API_ElementMemo> memo;
    // A second element and memo: a door's or window's marker.
    GS::Optional<API_Element> markerElement;
    GS::Optional<API_ElementMemo> markerMemo;
    GS::Optional<GS::Array<API_Property>> properties;
    GS::Optional<GS::Array<API_ClassificationPair>> classifications;
    GS::Optional<GS::Array<API_ElemCategoryValue>> elemCategoryValues;
    // The folders the favourite lies in, outermost first.
    GS::Optional<GS::Array<GS::UniString>> folder;
    // The favourite's sub-elements (a door's or window's marker), each with its own memo.
    GS::Optional<GS::Array<API_SubElement>> subElements;
};
