#pragma once

// The host's display text of a property value, and the parse of a text back into a value, both
// by the value's definition. The display forms:
//
//   Integer            decimal digits, '-' before a negative number ("-5", "1234")
//   Real               the shortest decimal form that reads back as the same number ("0.28",
//                      "3", "1e+21"); a length adds " m", an area " m²", a volume " m³"
//   Angle (a real)     degrees with the degree sign ("90°", "22.5°"), the shortest text that reads
//                      back as the same radians (whole degrees and the fraction of a degree are
//                      read apart, so that degrees near a full turn keep their digits); the few
//                      angles that no such text reads back as are written in radians with the
//                      radian sign ("0.010403399999999507R")
//   Boolean            "True" or "False"
//   String             the text itself
//   Guid               the identifier, upper case ("7B000000-0000-4000-8000-000000000001")
//   List               the items' forms joined by "; "
//   Single choice      the display text of the chosen enumeration value (empty when no value
//                      has the key)
//   Multiple choice    the chosen values' display texts joined by "; "
//   User-undefined     "Undefined"; a null value is the empty text
//
// A parse reads with the signs and separators the add-on lends (the digit group separator may
// stand between digits, the decimal separator marks the fraction), ignores spaces around the
// text, and takes besides the display forms:
//   - integers and reals with a leading '+', reals with an exponent; a length, area or volume
//     with or without its unit ("m", "m²" or "m2", "m³" or "m3");
//   - angles as plain degrees, degrees with minutes and seconds (30°15'30"), gradians ("100G"),
//     radians ("1.5708R"), or bearings: the north or south sign, an angle of at most 90
//     degrees, the east or west sign ("N 30° E" is 60°: angles run counter-clockwise from east);
//   - booleans in any case;
//   - a list as items parted by ';', each without the spaces around it (an empty text is the
//     empty list), so list items cannot hold ';' or keep leading and trailing spaces;
//   - enumeration values by their display texts.
// A user-undefined or null value is not parsed from any text: a parse gives a normal value.
// Formatting a value and parsing the text gives the value back for every value type.

#include "ApiTypes.hpp"
#include "Records/Properties.hpp"

#include "GSRoot/UniString.hpp"

namespace HostModel {

// 0 and the text; 0x81060068 for a definition of types that have no display form.
GSErrCode PropertyValueToText(const API_PropertyDefinition& definition, const API_PropertyValue& value, GS::UniString& text);

// 0 and the value; 0x81060068 (the value untouched) for a text that does not read as a value of
// the definition.
GSErrCode PropertyValueFromText(const GS::UniString& text, const API_PropertyConversionUtilsInterface& utils,
                                const API_PropertyDefinition& definition, API_PropertyValue& value);

}  // namespace HostModel
