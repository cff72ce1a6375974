/*
 * Assembles the answer trees from smaller ones: the failed result extends the error response, and
 * the cover fill and hatch records nest coordinate objects. Type numbers become words through the
 * name tables, and attribute indices become identifiers through one local helper that asks the
 * host lookup. No state is kept between calls.
 */
#include "Vexal/Framework/ResultBuilders.hpp"

#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/NameTables.hpp"

#include <string>

namespace {

// An index is looked up together with its attribute type, so the caller must pass the matching
// one: API_FilltypeID for fills, API_MaterialID for surfaces.
GS::ObjectState AttributeIdObject(API_AttrTypeID type, API_AttributeIndex index)
{
    return GS::ObjectState("guid", APIGuidToString(GetAttributeGuidFromIndex(type, index)));
}

}  // namespace

GS::ObjectState CreateErrorResponse(GSErrCode code, const GS::UniString& message)
{
    // Messages of the general family go out in the host's default character code.
    const std::string text = message.ToCStr(CC_Default);
    // Decoded with the same character code that encoded it; using another one here would garble
    // non-ASCII text. A character the default code lacks cannot come back.
    return GS::ObjectState("error", GS::ObjectState("code", code, "message", GS::UniString(text.c_str(), CC_Default)));
}

GS::ObjectState CreateRequiresNewerHostResponse(Int32 hostVersion)
{
    // The version is a bare number, written as decimal digits between the two fixed pieces. The
    // answer carries no "success" member, unlike CreateFailedExecutionResult.
    return CreateErrorResponse(APIERR_NOTOFFERED,
                               GS::UniString("This command requires Archicad ") + GS::UniString(std::to_string(hostVersion).c_str()) + " or newer.");
}

GS::ObjectState CreateFailedExecutionResult(GSErrCode code, const GS::UniString& message)
{
    GS::ObjectState result = CreateErrorResponse(code, message);
    // Added beside "error" at the top level, not inside it, so readers of either error shape find
    // the code and message in the same place.
    result.Add("success", false);
    return result;
}

GS::ObjectState CreateSuccessfulExecutionResult()
{
    return GS::ObjectState("success", true);
}

GS::ObjectState CreateIdObjectState(const GS::String& name, const API_Guid& guid)
{
    return GS::ObjectState(name, GS::ObjectState("guid", APIGuidToString(guid)));
}

GS::Array<GS::ObjectState> CreateElementIdList(const GS::Array<API_Guid>& elements)
{
    // No lookup or filtering happens here, so a repeated or null identifier still gets its own
    // entry.
    return elements.Transform([](const API_Guid& guid) { return CreateIdObjectState("elementId", guid); });
}

// Exactly one answer is pushed per item, so answer i always belongs to item i and callers can
// match them by position.
GS::Array<GS::ObjectState> AnswerEachIdentifiedItem(const GS::Array<GS::ObjectState>& items, const char* idMember,
                                                    const GS::ObjectState& missing,
                                                    const std::function<GS::ObjectState(const API_Guid&, const GS::ObjectState&)>& answer)
{
    GS::Array<GS::ObjectState> answers;
    for (const GS::ObjectState& item : items) {
        // Declared inside the loop so that each item starts with an empty object and cannot pick
        // up the identifier of the one before.
        GS::ObjectState id;
        // The condition runs first and fills id before it is converted. Only the presence of the
        // member is tested here; an identifier that names nothing still reaches answer, which has
        // to deal with it. For an item without the member, answer is not called.
        answers.Push(item.Get(idMember, id) ? answer(GetGuidFromObjectState(id), item) : missing);
    }
    return answers;
}

GS::ObjectState Create2DCoordinateObjectState(const API_Coord& coordinate)
{
    return GS::ObjectState("x", coordinate.x, "y", coordinate.y);
}

GS::ObjectState Create3DCoordinateObjectState(const API_Coord3D& coordinate)
{
    return GS::ObjectState("x", coordinate.x, "y", coordinate.y, "z", coordinate.z);
}

// Both indices move down by one and the angle passes through unchanged: an arc from node 1 to node
// 2 goes out as 0 and 1, and a host index of 0 as -1.
GS::ObjectState CreatePolyArcObjectState(const API_PolyArc& arc)
{
    // Widened first, so that no index the host hands over can overflow on the shift.
    return GS::ObjectState("begIndex", static_cast<Int64>(arc.begIndex) - 1, "endIndex", static_cast<Int64>(arc.endIndex) - 1,
                           "arcAngle", arc.arcAngle);
}

GS::ObjectState CreateCoordinateSystemObjectState(const API_CoverFillTransformation& transformation)
{
    // The axes are written as the host holds them, with no normalising, so their lengths are kept.
    return GS::ObjectState("origin", Create2DCoordinateObjectState(transformation.origin), "xAxis",
                           Create2DCoordinateObjectState(transformation.xAxis), "yAxis",
                           Create2DCoordinateObjectState(transformation.yAxis));
}

GS::ObjectState CreateCoverFillObjectState(bool use, bool useFromSurface, bool orientationComesFrom3D, API_AttributeIndex fillIndex,
                                           Int16 foregroundPen, Int16 backgroundPen,
                                           API_CoverFillTransformationTypeID transformationType,
                                           const API_CoverFillTransformation& transformation)
{
    GS::ObjectState coverFill("use", use, "useFromSurface", useFromSurface, "orientationComesFrom3D", orientationComesFrom3D);
    // Written even when use is false, as are the pens and the transformation, so the record has
    // the same members in every case.
    coverFill.Add("fillId", AttributeIdObject(API_FilltypeID, fillIndex));
    coverFill.Add("foregroundPen", static_cast<Int32>(foregroundPen));
    coverFill.Add("backgroundPen", static_cast<Int32>(backgroundPen));
    coverFill.Add("transformationType", GetCoverFillTransformationTypeName(transformationType));
    coverFill.Add("transformation", CreateCoordinateSystemObjectState(transformation));
    return coverFill;
}

GS::ObjectState CreateCoverFillObjectState(const API_CoverFillSettings& coverFill)
{
    // Argument order matters: the three flags share a type, as do the two pens, so a swapped pair
    // would still compile and go out under the wrong names.
    return CreateCoverFillObjectState(coverFill.useCoverFill, coverFill.useCoverFillFromSurface,
                                      coverFill.coverFillOrientationComesFrom3D, coverFill.coverFillType,
                                      coverFill.coverFillForegroundPen, coverFill.coverFillBackgroundPen,
                                      coverFill.coverFillTransformationType, coverFill.coverFillTransformation);
}

GS::ObjectState CreateHatchOrientationObjectState(const API_HatchOrientation& orientation)
{
    // The type goes out as a word, and a number outside the name table reads "Global". The origin,
    // matrix and radius below are written whatever the type is.
    GS::ObjectState result("type", GetHatchOrientationTypeName(orientation.type));
    result.Add("origin", Create2DCoordinateObjectState(orientation.origin));
    result.Add("matrix00", orientation.matrix00);
    result.Add("matrix10", orientation.matrix10);
    result.Add("matrix01", orientation.matrix01);
    result.Add("matrix11", orientation.matrix11);
    result.Add("innerRadius", orientation.innerRadius);
    return result;
}

GS::ObjectState CreateOverriddenAttributeObjectState(const API_OverriddenAttribute& overridden)
{
    GS::ObjectState result("overridden", overridden.overridden);
    // Without an override the index is neither looked up nor written, so a leftover value in the
    // record cannot be mistaken for a surface in use.
    if (overridden.overridden)
        result.Add("attributeId", AttributeIdObject(API_MaterialID, overridden.attributeIndex));
    return result;
}

GS::ObjectState CreateOverriddenPenObjectState(const API_OverriddenPen& overridden)
{
    GS::ObjectState result("overridden", overridden.overridden);
    // Same rule as for surfaces, but the pen goes out as its plain number, since no identifier
    // lookup is involved.
    if (overridden.overridden)
        result.Add("penIndex", static_cast<Int32>(overridden.penIndex));
    return result;
}

GS::ObjectState CreateStoryVisibilityObjectState(const API_StoryVisibility& visibility)
{
    // The three flags go out as they are, while the two relative values are widened to Int32 and
    // written as numbers.
    return GS::ObjectState("showOnHome", visibility.showOnHome, "showAllAbove", visibility.showAllAbove, "showAllBelow",
                           visibility.showAllBelow, "showRelAbove", static_cast<Int32>(visibility.showRelAbove), "showRelBelow",
                           static_cast<Int32>(visibility.showRelBelow));
}
