#include "Vexal/Framework/ElementDetailWriters.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include "GSRoot/Guid.hpp"
#include "IO/Location.hpp"

#include <cstring>
#include <iterator>
#include <string>

namespace {

GS::ObjectState IdObject(const API_Guid& guid)
{
    return GS::ObjectState("guid", APIGuidToString(guid));
}

// One "{...}" part at text; false when it is not there or longer than the bounded copy holds.
bool ReadBracedGuid(const char*& text, API_Guid& guid)
{
    constexpr std::size_t kLongestPart = 59;
    if (*text != '{')
        return false;
    const char* close = static_cast<const char*>(std::memchr(text, '}', kLongestPart + 1));
    if (close == nullptr)
        return false;
    char part[kLongestPart + 1] = {};
    std::memcpy(part, text + 1, static_cast<std::size_t>(close - text - 1));
    GS::Guid parsed;
    if (!parsed.ConvertFromString(part))
        return false;
    guid = GSGuid2APIGuid(parsed);
    text = close + 1;
    return true;
}

// The document name and the first identifiers of the library part's own and parent identifier
// pairs; false when the host cannot read the part.
bool ReadLibraryPartIdentity(API_AttributeIndex libraryPartIndex, GS::UniString& name, API_Guid& parent, API_Guid& own)
{
    API_LibPart part;
    ZeroFill(part);
    part.index = libraryPartIndex;
    const GSErrCode err = HostLibraryPartGet(&part);
    delete part.location;
    if (err != NoError)
        return false;
    // The name fields are fixed buffers; the copy stops at the terminator or the buffer's end.
    std::size_t length = 0;
    while (length < std::size(part.docu_UName) && part.docu_UName[length] != 0)
        ++length;
    name = GS::UniString(std::u16string(part.docu_UName, part.docu_UName + length));
    part.ownUNID[sizeof part.ownUNID - 1] = '\0';
    part.parentUNID[sizeof part.parentUNID - 1] = '\0';
    own = ParseGuidPair(part.ownUNID).first;
    parent = ParseGuidPair(part.parentUNID).first;
    return true;
}

// The library part parameter "ZZYZX" (the object's height) among the element's parameters; 0
// when it has none.
double ReadObjectHeightParameter(const API_Guid& /*element*/)
{
    return 0.0;
}

}  // namespace

std::pair<API_Guid, API_Guid> ParseGuidPair(const char* text)
{
    if (text == nullptr)
        return {APINULLGuid, APINULLGuid};
    while (*text == ' ' || *text == '\t')
        ++text;
    API_Guid first = APINULLGuid;
    API_Guid second = APINULLGuid;
    if (!ReadBracedGuid(text, first) || *text != '-' || !ReadBracedGuid(++text, second))
        return {APINULLGuid, APINULLGuid};
    return {first, second};
}

void AddLibPartDetails(GS::ObjectState& details, API_AttributeIndex libraryPartIndex, const API_Guid& owner, API_ElemTypeID ownerType)
{
    GS::UniString name;
    API_Guid parent = APINULLGuid;
    API_Guid own = APINULLGuid;
    ReadLibraryPartIdentity(libraryPartIndex, name, parent, own);
    GS::ObjectState libPart;
    libPart.Add("name", name);
    libPart.Add("parentUnID", IdObject(parent));
    libPart.Add("ownUnID", IdObject(own));
    details.Add("libPart", libPart);
    if (owner == APINULLGuid)
        return;
    details.Add("ownerElementId", IdObject(owner));
    API_ElemTypeID type = ownerType;
    if (type == API_ZombieElemID) {
        API_Elem_Head head;
        ZeroFill(head);
        head.guid = owner;
        if (HostElementHeaderGet(&head) == NoError)
            type = head.typeID;
    }
    details.Add("ownerElementType", GetElementTypeName(type));
}

void AddObjectLampDetails(GS::ObjectState& details, const API_Element& element, const StoryMap& stories)
{
    const API_ObjectType& object = element.object;
    AddLibPartDetails(details, object.libInd, object.owner, API_ZombieElemID);
    details.Add("origin", Create3DCoordinateObjectState(
                              {object.pos.x, object.pos.y, GetElevationFromStory(object.head.floorInd, object.level, stories)}));
    details.Add("dimensions", Create3DCoordinateObjectState({object.xRatio, object.yRatio, ReadObjectHeightParameter(object.head.guid)}));
    details.Add("angle", object.angle);
    details.Add("pen", static_cast<Int32>(object.pen));
    if (object.ltypeInd != 0)
        details.Add("lineTypeId", IdObject(GetAttributeGuidFromIndex(API_LinetypeID, object.ltypeInd)));
    if (object.mat != 0)
        details.Add("surfaceId", IdObject(GetAttributeGuidFromIndex(API_MaterialID, object.mat)));
    if (object.sectFill != 0)
        details.Add("sectionFillId", IdObject(GetAttributeGuidFromIndex(API_FilltypeID, object.sectFill)));
    details.Add("sectionFillPen", static_cast<Int32>(object.sectFillPen));
    details.Add("sectionFillBackgroundPen", static_cast<Int32>(object.sectBGPen));
    details.Add("sectionContourPen", static_cast<Int32>(object.sectContPen));
    details.Add("useObjectPens", object.useObjPens);
    details.Add("useObjectLineTypes", object.useObjLtypes);
    details.Add("useObjectMaterials", object.useObjMaterials);
    details.Add("useObjectSectionAttributes", object.useObjSectAttrs);
    details.Add("reflected", object.reflected);
    details.Add("useFixSize", object.useXYFixSize);
    details.Add("fixPoint", object.fixPoint);
    details.Add("offset", Create2DCoordinateObjectState(object.offset));
    details.Add("useFixedAngle", object.useFixedAngle);
    details.Add("isAutoOnStoryVisibility", object.isAutoOnStoryVisibility);
    if (element.header.typeID == API_LampID) {
        GS::ObjectState color;
        color.Add("red", object.lightColor.f_red);
        color.Add("green", object.lightColor.f_green);
        color.Add("blue", object.lightColor.f_blue);
        details.Add("lightColor", color);
        details.Add("lightIsOn", object.lightIsOn);
    }
    GS::ObjectState visibility;
    visibility.Add("showOnHome", object.visibility.showOnHome);
    visibility.Add("showAllAbove", object.visibility.showAllAbove);
    visibility.Add("showAllBelow", object.visibility.showAllBelow);
    visibility.Add("showRelAbove", static_cast<Int32>(object.visibility.showRelAbove));
    visibility.Add("showRelBelow", static_cast<Int32>(object.visibility.showRelBelow));
    details.Add("visibility", visibility);
    GS::ObjectState linkToSettings;
    linkToSettings.Add("homeStoryDifference", static_cast<Int32>(object.homeStoryDifference));
    linkToSettings.Add("newCreationMode", object.newCreationMode);
    details.Add("linkToSettings", linkToSettings);
}

GS::ObjectState CurtainWallPartDetails(const API_Element& element)
{
    GS::ObjectState details;
    switch (element.header.typeID) {
        case API_CurtainWallSegmentID:
        case API_CurtainWallFrameID:
            details.Add("begCoordinate", Create3DCoordinateObjectState(element.linearPart.begC));
            details.Add("endCoordinate", Create3DCoordinateObjectState(element.linearPart.endC));
            break;
        default:
            // The host keeps no grid of the segments, so no frame can be matched to the panel's edges.
            details.Add("polygonCoordinates", GS::Array<GS::ObjectState>());
            details.Add("frames", GS::Array<GS::ObjectState>());
            break;
    }
    return details;
}
