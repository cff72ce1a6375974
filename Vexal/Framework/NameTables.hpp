#pragma once

// Host numbers and the words that stand for them on the wire. Words compare exactly (case and
// whole text). A parse function answers the caller's default for a word outside its table; a
// print function answers the table's fallback word for a number outside it.

#include "GSRoot/UniString.hpp"
#include "Records/Elements.hpp"
#include "Records/FillOrientation.hpp"

// The 72 element types; any other word, "Unknown" included, parses to 0 (API_ZombieElemID),
// and 0 or any number outside 1 to 72 prints as "Unknown".
API_ElemTypeID GetElementTypeFromName(const GS::UniString& name);
GS::UniString GetElementTypeName(API_ElemTypeID type);

// Anchor points 0 ("TopLeft") to 8 ("BottomRight"); unknown numbers print as "Center".
Int32 GetAnchorPointFromName(const GS::UniString& name, Int32 defaultAnchor);
Int32 GetAnchorPointFromNameOrCenter(const GS::UniString& name);
GS::UniString GetAnchorPointName(Int32 anchor);

// "Global", "Rotated", "Distorted"; unknown numbers print as "Global".
API_CoverFillTransformationTypeID GetCoverFillTransformationTypeFromName(const GS::UniString& name,
                                                                         API_CoverFillTransformationTypeID defaultType);
GS::UniString GetCoverFillTransformationTypeName(API_CoverFillTransformationTypeID type);

// "Global", "Rotated", "Distorted", "Centered"; unknown numbers print as "Global".
API_HatchOrientationTypeID GetHatchOrientationTypeFromName(const GS::UniString& name, API_HatchOrientationTypeID defaultType);
GS::UniString GetHatchOrientationTypeName(API_HatchOrientationTypeID type);

// "Top", "CoreTop", "CoreBottom", "Bottom"; unknown numbers print as "Top".
Int32 GetSlabReferencePlaneFromName(const GS::UniString& name, Int32 defaultPlane);
GS::UniString GetSlabReferencePlaneName(Int32 plane);

// "Outside", "Center", "Inside", "CoreOutside", "CoreCenter", "CoreInside"; unknown numbers
// print as "Outside".
Int32 GetWallReferenceLineFromName(const GS::UniString& name, Int32 defaultLine);
GS::UniString GetWallReferenceLineName(Int32 line);

// "Boundary", "ReduceArea", "None", "SubtractFromZone"; unknown numbers print as "Boundary".
Int32 GetZoneRelationFromName(const GS::UniString& name, Int32 defaultRelation);
GS::UniString GetZoneRelationName(Int32 relation);
