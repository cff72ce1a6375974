#pragma once

// Attribute records of the host interface.

#include "ApiTypes.hpp"
#include "GSRoot/Array.hpp"
#include "GSRoot/Guid.hpp"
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

// Fills. Header flags: how the fill is scaled and where it may be used.
inline constexpr Int32 APIFill_ScaleWithPlan = 0x1;
inline constexpr Int32 APIFill_ForWalls = 0x2;  // usable as cut fill
inline constexpr Int32 APIFill_ForDraft = 0x4;
inline constexpr Int32 APIFill_ForCover = 0x8;

enum API_FillSubtype : Int32 {
    APIFill_Vector = 0,
    APIFill_Symbol = 1,
    APIFill_Solid = 2,
    APIFill_Empty = 3,
    APIFill_LinearGradient = 4,
    APIFill_RadialGradient = 5,
    APIFill_Image = 6,
};

// A fill. linNumb counts the line items of a vector fill and the symbol lines of a symbol fill
// alike. The texture (of image fills) has no location: the host never sets fileLoc.
struct API_FillType {
    API_Attr_Head head;
    API_FillSubtype subType;
    UInt8 bitPat[8];  // one byte per pattern line, the first line first
    double hXSpac;
    double hYSpac;
    double hAngle;  // radians
    Int32 linNumb;
    Int32 hotNumb;
    Int32 arcNumb;
    API_Coord c1;  // gradient start
    API_Coord c2;  // gradient end
    API_Texture texture;
    double percent;  // translucency, 0 to 1
};

// One line of a vector fill's motif, and its dash-gap lengths: lPartNumb lengths of the
// fill's length list, from position lPartOffs on.
struct API_FillLine {
    double lFreq;
    double lDir;
    double lOffsetLine;
    API_Coord lOffset;
    UInt16 lPartNumb;
    Int32 lPartOffs;
};

struct API_SFill_Line {
    API_Coord begC;
    API_Coord endC;
};

struct API_SFill_Arc {
    API_Coord begC;
    API_Coord origC;
    double angle;  // radians, counter-clockwise
};

// Composite structures. Header flags: the element types it may be used with.
inline constexpr Int32 APICWall_ForWall = 0x1;
inline constexpr Int32 APICWall_ForSlab = 0x2;
inline constexpr Int32 APICWall_ForRoof = 0x4;
inline constexpr Int32 APICWall_ForShell = 0x8;

struct API_CompWallType {
    API_Attr_Head head;
    double totalThick;  // the sum of the skins' thicknesses
    Int16 nComps;       // skins; the separators are one more
};

// Skin flags.
inline constexpr Int16 APICWallComp_Core = 0x2;
inline constexpr Int16 APICWallComp_Finish = 0x20;

// One skin, from one face to the other.
struct API_CWallComponent {
    API_AttributeIndex buildingMaterial;
    Int16 framePen;
    Int16 flagBits;
    double fillThick;  // metres
};

// One separator line: the faces and the lines between the skins.
struct API_CWallLineComponent {
    API_AttributeIndex ltypeInd;
    Int16 linePen;
    Int16 flagBits;
};

// Profiles: the element types the profile may be used with; the drawing is in the extended
// definitions.
struct API_ProfileAttrType {
    API_Attr_Head head;
    bool wallType;
    bool beamType;
    bool coluType;
    bool handrailType;
    bool otherGDLObjectType;
};

struct API_PenTableType {
    API_Attr_Head head;
    bool inUseForModel;
    bool inUseForLayout;
};

// One pen of a pen table.
struct API_Pen {
    Int16 index;  // 1 to 255
    API_RGBColor rgb;
    double width;  // paper millimetres
    char description[128];
};
static_assert(std::is_trivially_copyable_v<API_Pen>);

// Operation profiles (energy evaluation schedules); the host's lists only name them.
struct API_OperationProfileType {
    API_Attr_Head head;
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

class ProfileVectorImage;

// What fills, composites, pen tables and profiles hold beyond their record. Like the
// definitions, everything it points at belongs to the host's memory manager once handed over
// and is released with HostAttributeExtDefsDispose, which releases all of it.
struct API_AttributeDefExt {
    // Fills: line items (API_FillLine), their lengths (double), hotspots (API_Coord), symbol
    // lines (API_SFill_Line), symbol arcs (API_SFill_Arc), and four further parts of a symbol
    // fill's motif kept as they are.
    GSHandle fill_lineItems;
    GSHandle fill_lineLength;
    GSHandle sfill_HotSpots;
    GSHandle sfill_Lines;
    GSHandle sfill_Arcs;
    GSHandle sfill_Fills;
    GSHandle sfill_SubPolys;
    GSHandle sfill_FillCoords;
    GSHandle sfill_FillArcs;
    // Composites: the skins (API_CWallComponent) and the separators (API_CWallLineComponent).
    GSHandle cwall_compItems;
    GSHandle cwall_compLItems;
    // Pen tables.
    GS::Array<API_Pen>* penTable_Items;
    // Profiles: the drawing, and a name per parameter identifier of the drawing.
    ProfileVectorImage* profile_vectorImageItems;
    GS::HashTable<GS::Guid, GS::UniString>* profile_vectorImageParameterNames;
};
static_assert(std::is_trivially_copyable_v<API_AttributeDefExt>);

union API_Attribute {
    API_Attr_Head header;
    API_LayerType layer;
    API_LinetypeType linetype;
    API_FillType filltype;
    API_CompWallType compWall;
    API_MaterialType material;
    API_LayerCombType layerComb;
    API_ZoneCatType zoneCat;
    API_ProfileAttrType profile;
    API_PenTableType penTable;
    API_MEPSystemType mepSystem;
    API_OperationProfileType operationProfile;
    API_BuildingMaterialType buildingMaterial;
};
static_assert(std::is_trivially_copyable_v<API_Attribute>);
