#pragma once

// The display text of an element's property value: "<Undefined>" for a value the user left
// undefined, single integers, texts, booleans and chosen enumeration values written here, every
// other value (reals with their units, angles, GUIDs, lists, multiple choices, a choice that names
// no enumeration value) written by the host.

#include "ApiTypes.hpp"
#include "Records/Properties.hpp"

#include "GSRoot/UniString.hpp"

// 0 and the text, or the host's code when the host writes it and cannot.
GSErrCode FormatPropertyValue(const API_Property& property, GS::UniString& text);
