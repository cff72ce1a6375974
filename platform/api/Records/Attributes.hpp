#pragma once

// Attribute records of the host interface.

#include "ApiTypes.hpp"
#include "GSRoot/UniString.hpp"

#include <type_traits>

// The host's attribute index: a number inside the attribute type.
using API_AttributeIndex = Int32;

enum API_AttrTypeID : Int32 {
    API_ZombieAttrID = 0,
    API_LayerID = 1,
    API_LinetypeID = 2,
    API_FilltypeID = 3,
    API_CompWallID = 4,
    API_MaterialID = 5,
    API_LayerCombID = 6,
    API_ZoneCatID = 7,
    API_ProfileID = 8,
    API_PenTableID = 9,
    API_MEPSystemID = 10,
    API_OperationProfileID = 11,
    API_BuildingMaterialID = 12,
};

// The head of every attribute record. For a search by name the host reads the Unicode name
// through uniStringNamePtr when it is set, the 8-bit name otherwise.
struct API_Attr_Head {
    API_AttrTypeID typeID;
    API_AttributeIndex index;
    Int32 flags;
    char name[256];
    GS::UniString* uniStringNamePtr;
    API_Guid guid;
    UInt32 modiTime;
};

#include "Records/Common.hpp"

// Layer flags.
inline constexpr Int32 APILay_Hidden = 0x1;
inline constexpr Int32 APILay_Locked = 0x2;
inline constexpr Int32 APILay_ForceToWire = 0x10;

struct API_LayerType {
    API_Attr_Head head;
    Int32 conClassId;  // intersection group
};

// A surface (the host's material attribute).
struct API_MaterialType {
    API_Attr_Head head;
    Int32 mtype;  // 0 general
    Int16 ambientPc;
    Int16 diffusePc;
    Int16 specularPc;
    Int16 transpPc;
    Int16 shine;
    Int16 transpAtt;
    Int16 emissionAtt;
    API_RGBColor surfaceRGB;
    API_RGBColor specularRGB;
    API_RGBColor emissionRGB;
};

struct API_BuildingMaterialType {
    API_Attr_Head head;
    API_AttributeIndex cutFill;
    API_AttributeIndex cutMaterial;  // its surface
    Int16 cutFillPen;
    Int16 cutFillBackgroundPen;
    Int32 connPriority;
};

// What an attribute holds beyond its record (a fill's pattern, a composite's skins, ...).
struct API_AttributeDef;

union API_Attribute {
    API_Attr_Head header;
    API_LayerType layer;
    API_MaterialType material;
    API_BuildingMaterialType buildingMaterial;
};
static_assert(std::is_trivially_copyable_v<API_Attribute>);
