#pragma once

// The answer shapes of the general commands: the error object, the two execution results, the
// identifier object, and the value records of element details (coordinates, arcs, cover fills,
// hatch orientations, overridden surfaces and pens, story visibility). Each builder answers a
// new tree; none fails or reports. Attribute indices go out as the attribute's identifier, the
// null identifier when the host has no such attribute.

#include "ApiTypes.hpp"
#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "Records/Elements.hpp"
#include "Records/FillOrientation.hpp"
#include "Records/OverriddenPen.hpp"
#include "Records/StoryVisibility.hpp"

#include <functional>

// {"error": {"code", "message"}}
GS::ObjectState CreateErrorResponse(GSErrCode code, const GS::UniString& message);
// {"error": {"code": 0x81060387, "message": "This command requires Archicad N or newer."}}: the
// answer of a command that this build's host offers no interface for.
GS::ObjectState CreateRequiresNewerHostResponse(Int32 hostVersion);
// {"error": {"code", "message"}, "success": false}
GS::ObjectState CreateFailedExecutionResult(GSErrCode code, const GS::UniString& message);
// {"success": true}
GS::ObjectState CreateSuccessfulExecutionResult();
// {name: {"guid": text}}; the null identifier is written as its text too.
GS::ObjectState CreateIdObjectState(const GS::String& name, const API_Guid& guid);
// [{"elementId": {"guid"}}, ...] in the order given.
GS::Array<GS::ObjectState> CreateElementIdList(const GS::Array<API_Guid>& elements);
// One answer per request item, in input order: an item without the identifier object idMember
// answers missing, the others what answer gives for the identifier (and the item).
GS::Array<GS::ObjectState> AnswerEachIdentifiedItem(const GS::Array<GS::ObjectState>& items, const char* idMember,
                                                    const GS::ObjectState& missing,
                                                    const std::function<GS::ObjectState(const API_Guid&, const GS::ObjectState&)>& answer);

// {"x", "y"} and {"x", "y", "z"}
GS::ObjectState Create2DCoordinateObjectState(const API_Coord& coordinate);
GS::ObjectState Create3DCoordinateObjectState(const API_Coord3D& coordinate);
// {"begIndex", "endIndex", "arcAngle"}: the host counts nodes from 1, answers count from 0.
GS::ObjectState CreatePolyArcObjectState(const API_PolyArc& arc);
// {"origin", "xAxis", "yAxis"}, each {"x", "y"}
GS::ObjectState CreateCoordinateSystemObjectState(const API_CoverFillTransformation& transformation);
// {"use", "useFromSurface", "orientationComesFrom3D", "fillId", "foregroundPen", "backgroundPen",
//  "transformationType", "transformation"}
GS::ObjectState CreateCoverFillObjectState(bool use, bool useFromSurface, bool orientationComesFrom3D, API_AttributeIndex fillIndex,
                                           Int16 foregroundPen, Int16 backgroundPen,
                                           API_CoverFillTransformationTypeID transformationType,
                                           const API_CoverFillTransformation& transformation);
GS::ObjectState CreateCoverFillObjectState(const API_CoverFillSettings& coverFill);
// {"type", "origin", "matrix00", "matrix10", "matrix01", "matrix11", "innerRadius"}
GS::ObjectState CreateHatchOrientationObjectState(const API_HatchOrientation& orientation);
// {"overridden"}, then "attributeId" (the surface) only when overridden
GS::ObjectState CreateOverriddenAttributeObjectState(const API_OverriddenAttribute& overridden);
// {"overridden"}, then "penIndex" only when overridden
GS::ObjectState CreateOverriddenPenObjectState(const API_OverriddenPen& overridden);
// {"showOnHome", "showAllAbove", "showAllBelow", "showRelAbove", "showRelBelow"}
GS::ObjectState CreateStoryVisibilityObjectState(const API_StoryVisibility& visibility);
