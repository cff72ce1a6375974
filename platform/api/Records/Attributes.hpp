#pragma once

// Attribute records of the host interface.

#include "ApiTypes.hpp"
#include "GSRoot/HashTable.hpp"
#include "GSRoot/MemoryHandles.hpp"
#include "GSRoot/UniString.hpp"

#include <type_traits>

namespace IO {
class Location;
}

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

// A layer combination; its layers and their states are in its definitions (layerStates).
struct API_LayerCombType {
    API_Attr_Head head;
    Int32 layerCount;
};

// Line types. The header flags say how the line scales: exactly one of the two is set.
inline constexpr Int32 APILine_FixScale = 0x1;
inline constexpr Int32 APILine_ScaleWithPlan = 0x2;

enum API_LtypTypeID : Int32 {
    APILine_SolidLine = 0,
    APILine_DashedLine = 1,
    APILine_SymbolLine = 2,
};

struct API_LinetypeType {
    API_Attr_Head head;
    double defineScale;
    double period;
    double height;
    API_LtypTypeID type;
    Int32 nItems;  // dashes or drawn items in the definitions
};

// One dash of a dashed line type.
struct API_DashItems {
    double dash;
    double gap;
};
static_assert(sizeof(API_DashItems) == 16);

// The kinds of the drawn items of a symbol line type.
enum API_LtypItemID : Int32 {
    APILine_IllegalItemType = 0,
    APILine_SeparatorItemType = 1,
    APILine_CenterDotItemType = 2,
    APILine_CenterLineItemType = 3,
    APILine_DotItemType = 4,
    APILine_RightAngleItemType = 5,
    APILine_ParallelItemType = 6,
    APILine_LineItemType = 7,
    APILine_CircItemType = 8,
    APILine_ArcItemType = 9,
};

// One drawn item of a symbol line type; angles in radians from the vertical axis.
struct API_LineItems {
    API_LtypItemID itemType;
    double centerOffset;
    double length;
    API_Coord begPosition;
    API_Coord endPosition;
    double radius;
    double begAngle;
    double endAngle;
};
static_assert(sizeof(API_LineItems) == 80);

// Texture status bits of a surface.
inline constexpr Int16 APITxtr_UseAlpha = 0x0001;
inline constexpr Int16 APITxtr_FitPict = 0x0002;
inline constexpr Int16 APITxtr_FillRectNatur = 0x0004;
inline constexpr Int16 APITxtr_TransPattern = 0x0008;
inline constexpr Int16 APITxtr_DiffusePattern = 0x0020;
inline constexpr Int16 APITxtr_SpecularPattern = 0x0040;
inline constexpr Int16 APITxtr_AmbientPattern = 0x0080;
inline constexpr Int16 APITxtr_SurfacePattern = 0x0100;
inline constexpr Int16 APITxtr_MirrorX = 0x0400;
inline constexpr Int16 APITxtr_MirrorY = 0x0800;
inline constexpr Int16 APITxtr_LinkMat = 0x1000;  // the surface has a texture

// The picture a surface is textured with. The host fills fileLoc only where the caller points
// it at a location, except that HostAttributeList hands each surface a new one, which the caller
// deletes.
struct API_Texture {
    IO::Location* fileLoc;
    API_UniCharBuffer256 texName;  // the library file's name without extension
    Int16 status;
    double xSize;
    double ySize;
    double rotAng;  // radians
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
    API_AttributeIndex ifill;  // the vectorial fill drawn on the surface; 0 for none
    API_Texture texture;
};

struct API_BuildingMaterialType {
    API_Attr_Head head;
    API_AttributeIndex cutFill;
    API_AttributeIndex cutMaterial;  // its surface
    Int16 cutFillPen;
    Int16 cutFillBackgroundPen;
    Int32 connPriority;  // stored form; see HostIntersectionPriorityFromUserValue
    // The texts are the caller's: the host reads them where the pointers are set (a null pointer
    // keeps the text on a change) and writes them back on a read.
    GS::UniString* id;
    GS::UniString* manufacturer;
    GS::UniString* description;
    Int32 cutFillOrientation;  // 0 project origin, 1 element origin, 2 fit to skin
    double thermalConductivity;
    double density;
    double heatCapacity;
    double embodiedEnergy;
    double embodiedCarbon;
    bool showUncutLines;
    bool doNotParticipateInCollisionDetection;
};

// A zone category: its code, colour and the zone stamp library part new zones take.
struct API_ZoneCatType {
    API_Attr_Head head;
    API_UniCharBuffer256 code;
    API_UniCharBuffer256 stampName;  // the library part's document name
    API_Guid stampMainGuid;
    API_Guid stampRevisionGuid;
    API_RGBColor color;
};

// MEP system domains.
enum API_MEPDomainID : Int32 {
    API_MEPVentilationDomain = 1,
    API_MEPPipingDomain = 2,
    API_MEPCableCarrierDomain = 4,
};

// An MEP system. Archicad 29 and later hold exactly one domain (domain); Archicad 27 and 28 hold
// the domains as flags instead, so a system may belong to several or to none. Each host
// version reads and writes only its own form.
struct API_MEPSystemType {
    API_Attr_Head head;
    Int32 domain;
    bool isForVentilation;
    bool isForPiping;
    bool isForCableCarrier;
    Int16 contourPen;
    Int16 fillPen;
    Int16 fillBackgroundPen;  // 0: transparent
    Int16 centerLinePen;
    API_AttributeIndex fillIndex;
    API_AttributeIndex centerLineTypeIndex;
};

// A layer's state inside a layer combination (flags: the layer flags above).
struct API_LayerStat {
    Int32 flags;
    Int32 conClassId;
};

// What an attribute holds beyond its record. The handles and the table belong to the host's
// memory manager once handed over: whoever holds a filled record releases it with
// HostAttributeDefsDispose, which releases everything it points at.
struct API_AttributeDef {
    // Line types: the dashes (API_DashItems) and the drawn items of a symbol line (API_LineItems).
    GSHandle dashItems;
    GSHandle lineItems;
    // Layer combinations: each layer's state, by layer index.
    GS::HashTable<API_AttributeIndex, API_LayerStat>* layerStates;
    // Zone categories: the zone stamp's parameters, as the stamp library part keeps them.
    GSHandle stampParameters;
};
static_assert(std::is_trivially_copyable_v<API_AttributeDef>);

union API_Attribute {
    API_Attr_Head header;
    API_LayerType layer;
    API_LinetypeType linetype;
    API_MaterialType material;
    API_LayerCombType layerComb;
    API_ZoneCatType zoneCat;
    API_MEPSystemType mepSystem;
    API_BuildingMaterialType buildingMaterial;
};
static_assert(std::is_trivially_copyable_v<API_Attribute>);
