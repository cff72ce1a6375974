#pragma once

// IFC property values as one text each, the form the IFC commands answer: logicals and booleans
// as "True", "False" or "Unknown", numbers as the kit writes them, lists joined with "; ",
// bounds as "lower ... upper", table rows as "defining: defined". Each answers a new text.

#include "IFCAPI/PropertyAccessor.hpp"
#include "Records/Ifc.hpp"

#include "GSRoot/UniString.hpp"

#include <vector>

// The kit's number texts; the empty text when the kit cannot write the number.
GS::UniString IntegerToString(Int64 value);
GS::UniString DoubleToString(double value);

// The texts in order with the separator between them, except that no separator is written
// while the text built so far is empty: leading empty items leave no trace, a later empty item
// leaves two separators in a row.
GS::UniString JoinWithSeparator(const std::vector<GS::UniString>& texts, const GS::UniString& separator);

// Values of the object-style accessor (Archicad 28 on). A value without content, and a logical
// of a number other than 0 to 2, give the empty text.
GS::UniString IfcValueToString(const IFCAPI::Value& value);
GS::UniString IfcValueListToString(const std::vector<IFCAPI::Value>& values, const GS::UniString& separator);
// "lower ... upper" when either bound has a text, then "; " and the set point when it has one.
GS::UniString IfcBoundedValueToString(const IFCAPI::PropertyBoundedValue& bounded);
// The rows "defining: defined" joined with "; "; the empty text when the columns differ in length.
GS::UniString IfcTableValueToString(const IFCAPI::PropertyTableValue& table);
GS::UniString IfcPropertyValueToString(const IFCAPI::Property& property);

// A text field of a host record.
GS::UniString IfcRecordText(const API_UniCharBuffer256& buffer);

// A property of the classic host record (the Archicad 27 build): the same rules, except that a
// bounded value shows no set point and the record's logicals count 0 unknown, 1 false, 2 true.
GS::UniString IfcPropertyValueText(const API_IFCProperty& property);
