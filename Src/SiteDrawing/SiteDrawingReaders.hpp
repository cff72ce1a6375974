#pragma once

// Readers and builders of the site drawing commands: the name tables, the contour and outline
// readers, the Base64 decoder, the Surface find-or-create, the fill attributes and the memo
// builders. A reader answers false (or a nonzero code) on a problem; where the request is at
// fault it also writes an English message for the caller to answer with.

#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "HostOperations.hpp"

namespace Ombravo {

// Exact, case-sensitive name tables; false for any other text.
bool ParseAnchor(const GS::UniString& name, Int32& code);
bool ParseJustification(const GS::UniString& name, Int32& code);
bool ParseImageFormat(const GS::UniString& word, Int32& format);

// The item's "determination". False with the message untouched when it is absent or not a text;
// false with a message for an unknown word.
bool ParseDetermination(const GS::ObjectState& item, Int16& category, GS::UniString& message);

// The item's "contours": the outer ring first, then the holes, each held open (as given).
bool ReadContours(const GS::ObjectState& item, GS::Array<GS::Array<API_Coord>>& rings, GS::UniString& message);
// The "outline" of a mesh: at least three points, each with its level.
bool ReadMeshOutline(const GS::ObjectState& parameters, GS::Array<API_Coord3D>& points, GS::UniString& message);
// A point object with numbers "x", "y" and "z"; false when one is missing.
bool ReadPoint3D(const GS::ObjectState& point, API_Coord3D& out);
// The object member holding "xMin", "yMin", "xMax" and "yMax"; false when it or one of them is missing.
bool ReadBoxField(const GS::ObjectState& item, const char* member, API_Box& box);

// Standard Base64. "=", spaces and line breaks are skipped wherever they stand; any other byte
// outside the alphabet fails. False also when no byte comes out.
bool DecodeBase64(const GS::UniString& text, GS::Array<char>& bytes);

// A kit handle of exactly the image's bytes, for a picture memo; nullptr when memory runs out.
char** CopyImageIntoHandle(const GS::Array<char>& bytes);

// The index of the Surface of that name, made (in the colour, or grey when none is given) when
// the project has none. False with a message when the host would not make it.
bool FindOrCreateSurface(const GS::UniString& name, const API_RGBColor* colour, API_AttributeIndex& index, GS::UniString& message);

// The optional members of a fill item, written over the Fill tool's defaults in the record.
// 0x81060068 with a message for an invalid determination or colour.
GSErrCode ReadFillAttributes(const GS::ObjectState& item, API_Element& element, GS::UniString& message);

// The rings as the memo's polygon, each closed by its first point again, and their counts in
// the record (a fill or a slab). 0x81060002 when a handle cannot be had; the caller disposes the memo.
GSErrCode BuildPolygonMemo(const GS::Array<GS::Array<API_Coord>>& rings, API_Element& element, API_ElementMemo& memo);

// The text as the memo's content, in place of the one it held (the memo owns it). 0x81060002
// when memory runs out.
GSErrCode ReplaceMemoText(const GS::UniString& text, API_ElementMemo& memo);
// A run of the text's range in the text record's own style.
API_RunType RunInRecordStyle(const API_TextType& record, Int32 from, Int32 range);

// The text as the memo's content and one paragraph with one run in the text record's style; the
// record's line count and paragraph switch set. 0x81060002 when memory runs out; the caller
// disposes the memo.
GSErrCode BuildTextMemo(const GS::UniString& text, API_Element& element, API_ElementMemo& memo);
// The same into any text record (a text's, or a text label's text part).
GSErrCode BuildTextMemo(const GS::UniString& text, API_TextType& record, API_ElementMemo& memo);

}  // namespace Ombravo
