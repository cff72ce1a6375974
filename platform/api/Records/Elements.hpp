#pragma once

// Element records of the host interface. Every record is plain, trivially copyable data (fixed
// arrays, no owning members), so a change mask of the same layout whose bytes are 0xFF for the
// fields to change can be applied byte by byte, one routine for every element type. What does
// not fit a fixed record (polygons, texts, pictures) travels in the element memo.

#include "ApiTypes.hpp"
#include "Records/Attributes.hpp"
#include "Records/Common.hpp"
#include "Records/FillOrientation.hpp"
#include "Records/OverriddenPen.hpp"
#include "Records/StoryVisibility.hpp"

#include <cstring>
#include <type_traits>

namespace Modeler {
class MeshBody;
}

// The host's element type numbers, 1 to 72 (0: no element), and the types of the interface
// libraries beyond them (150: MEP elements), from Records/ElementTypes.def.
enum API_ElemTypeID : Int32 {
    API_ZombieElemID = 0,
#define ELEMENT_TYPE(number, name) API_##name##ID = number,
#define LIBRARY_ELEMENT_TYPE(number, name) API_##name##ID = number,
#include "Records/ElementTypes.def"
#undef LIBRARY_ELEMENT_TYPE
#undef ELEMENT_TYPE
    API_LastElemType = API_OpeningID
};
static_assert(API_ExternalElemID == 150);
static_assert(API_OpeningID == 72);

// The head of every element record.
struct API_Elem_Head {
    API_ElemTypeID typeID;
    Int32 variationID;
    API_Guid guid;
    Int16 floorInd;  // home story
    API_AttributeIndex layer;
    Int32 drwIndex;  // draw order in 2D
    API_Guid groupGuid;
    API_Guid hotlinkGuid;
    UInt32 modiStamp;
    bool hasMemo;
    bool locked;  // the manual lock of the Lock tool, not a teamwork reservation
    Int32 renovationStatus;  // API_RenovationStatusType
};

enum API_RenovationStatusType : Int32 {
    API_UndefinedStatus = 0,  // shown as existing
    API_ExistingStatus = 1,
    API_NewStatus = 2,
    API_DemolishedStatus = 3,
};

// Counts of the polygon in the memo: coordinates (the closing ones included), rings, arcs.
struct API_Polygon {
    Int32 nCoords;
    Int32 nSubPolys;
    Int32 nArcs;
};

// One arc of a memo polygon: the arc runs from coordinate begIndex to endIndex (memo indices).
struct API_PolyArc {
    Int32 begIndex;
    Int32 endIndex;
    double arcAngle;
};
static_assert(sizeof(API_PolyArc) == 16);

// A surface given to the element instead of its building material's.
struct API_OverriddenAttribute {
    bool overridden;
    API_AttributeIndex attributeIndex;
};

struct API_Box {
    double xMin, yMin, xMax, yMax;
};

struct API_WallType {
    API_Elem_Head head;
    API_Coord begC;
    API_Coord endC;
    double thickness;
    double height;
    double bottomOffset;  // above the home story
    Int32 referenceLineLocation;  // 0 outside, 1 center, 2 inside, 3 core outside, 4 core center, 5 core inside
    Int32 modelElemStructureType;  // 0 basic, 1 composite, 2 profile
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    API_OverriddenAttribute refMat;
    API_OverriddenAttribute oppMat;
    API_OverriddenAttribute sidMat;
    Int16 contPen;
    API_AttributeIndex contLtype;
    bool flipped;
    // Geometry and settings the details commands read and write.
    Int32 type;  // geometry: 0 straight, 1 trapezoid, 2 polygonal (its outline in the memo)
    double angle;  // arc angle of a curved straight wall, 0 for a straight one
    double thickness1;  // at the end point; thickness is at the begin point
    double offset;  // of the wall from its reference line
    Int32 profileType;  // 1 polygonal, 3 slanted, 5 trapezoid, 0 normal
    double slantAlpha;
    double slantBeta;
    double topOffset;
    Int32 relativeTopStory;  // 0: the top is not linked to a story
    Int32 zoneRel;  // 0 boundary, 1 reduce area, 2 none, 3 subtract from zone
    API_StoryVisibility visibility;
    bool isAutoOnStoryVisibility;
    API_AttributeIndex profileAttr;
    API_OverriddenPen cutFillPen;
    API_OverriddenPen cutFillBackgroundPen;
    API_Polygon poly;  // a polygonal wall's outline in the memo
};

struct API_SlabType {
    API_Elem_Head head;
    double thickness;
    double level;  // the reference plane above the home story
    Int32 referencePlaneLocation;  // 0 top, 1 core top, 2 core bottom, 3 bottom
    Int32 modelElemStructureType;
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex composite;
    API_OverriddenAttribute topMat;
    API_OverriddenAttribute sideMat;
    API_OverriddenAttribute botMat;
    Int16 pen;
    Int16 floorFillPen;
    Int16 floorFillBGPen;
    API_AttributeIndex floorFillInd;
    double floorFillSpacing;
    double hatchOrientationAngle;
    API_Polygon poly;
    double offsetFromTop;  // of the reference plane below the top
    API_OverriddenPen cutFillPen;
    API_OverriddenPen cutFillBackgroundPen;
    bool useFloorFill;
    bool use3DHatching;
    API_HatchOrientation hatchOrientation;
};

// One level of a roof: where its plane changes its angle.
struct API_RoofLevelData {
    double levelHeight;
    double levelAngle;
};

// A single-plane roof: the pivot line lies at the level, the plane rises at the angle to its left.
struct API_RoofType {
    API_Elem_Head head;
    double thickness;
    double level;
    double angle;  // radians
    API_Coord pivotBegC;
    API_Coord pivotEndC;
    API_AttributeIndex buildingMaterial;
    API_OverriddenAttribute topMat;
    API_OverriddenAttribute sideMat;
    API_OverriddenAttribute botMat;
    API_Polygon poly;
    // Structure, overhang and the levels of a roof of several planes.
    Int32 modelElemStructureType;  // 0 basic, 1 composite
    API_AttributeIndex composite;
    Int32 eavesOverhangMode;  // 1: the overhang below is given
    double eavesOverhang;
    Int16 levelNum;
    API_RoofLevelData levelData[16];
    Int32 roofClass;  // API_PlaneRoofID or API_PolyRoofID
};

enum API_RoofClassID : Int32 { API_PlaneRoofID = 0, API_PolyRoofID = 1 };

struct API_ZoneType {
    API_Elem_Head head;
    GS::uchar_t roomName[256];
    GS::uchar_t roomNoStr[256];
    API_AttributeIndex catInd;
    double roomHeight;
    double roomBaseLev;  // above the home story
    API_Coord pos;  // the stamp's
    bool manual;
    API_Polygon poly;
    double stampAngle;  // radians
    bool fixedStampAngle;
    API_Coord refPos;  // an automatic zone's: the host finds the outline round it
};

// Windows and doors stand in a wall: objLoc is the distance of their centre from the wall's begin point.
struct API_OpeningBaseType {
    API_Elem_Head head;
    API_Guid owner;
    double objLoc;
    double width;
    double height;
    double lower;  // sill height above the wall's bottom
    bool reflected;
    API_AttributeIndex libInd;
    API_OverriddenAttribute mat;
    bool refSide;  // the reveal is on the wall's reference line side
    bool oSide;    // opens to the side opposite the reference line
};

struct API_WindowType {
    API_OpeningBaseType openingBase;
};

struct API_DoorType {
    API_OpeningBaseType openingBase;
};

struct API_MeshLevel {
    Int32 nCoords;
    Int32 nSubLines;
};

struct API_MeshType {
    API_Elem_Head head;
    double level;
    Int32 skirt;  // 1 solid body with skirt, 2 surface with skirt, 3 surface only
    double skirtLevel;  // where the skirt ends, measured as the points' levels are
    API_AttributeIndex buildingMaterial;
    API_OverriddenAttribute topMat;
    API_OverriddenAttribute sideMat;
    API_OverriddenAttribute botMat;
    API_Polygon poly;
    API_MeshLevel levelLines;
    Int32 ridges;  // 0 all sharp, 1 all smooth, 2 user defined
    Int32 showLines;  // 0: the level lines are not drawn
    Int16 contPen;
    Int16 levelPen;
    API_AttributeIndex ltypeInd;
};

// A fill (hatch) of the 2D drawing.
struct API_HatchType {
    API_Elem_Head head;
    Int16 contPen;
    Int16 fillPen;
    Int16 fillBGPen;
    API_AttributeIndex fillInd;
    API_AttributeIndex ltypeInd;
    API_AttributeIndex buildingMaterial;
    double penWeight;
    bool showArea;
    Int16 hatchFlags;  // 0x1 own background colour, 0x2 own foreground colour
    API_RGBColor foregroundRGB;
    API_RGBColor backgroundRGB;
    Int16 fillCategory;  // 0 drafting, 1 cut, 2 cover
    API_Polygon poly;
    Int8 roomSpecial;  // 0 none, else the zone-related kind of the fill
};

struct API_TextType {
    API_Elem_Head head;
    API_Coord loc;
    double size;  // character height in millimetres on paper
    double angle;
    Int16 pen;
    Int16 font;
    UInt16 faceBits;
    UInt16 effectsBits;
    Int32 anchor;  // 0 to 8
    Int32 just;    // 0 left, 1 center, 2 right, 3 full
    double width;  // wrap width in millimetres on paper
    double frameOffset;  // gap between the text and its frame, in millimetres on paper
    double spacingFactor;
    bool nonBreaking;
    Int32 nLine;
    bool paragraphsInMemo;  // the content comes as paragraphs in the memo
};

struct API_PictureType {
    API_Elem_Head head;
    API_Box destBox;
    Int32 anchorPoint;
    Int32 storageFormat;  // 1 bmp, 2 gif, 3 tiff, 4 jpeg, 5 png
    Int16 switches;
    bool transparent;  // white pixels drawn clear
    bool mirrored;
    double rotAngle;
    Int32 pixelSizeX;
    Int32 pixelSizeY;
    GS::uchar_t name[256];
};

struct API_DrawingType {
    API_Elem_Head head;
    char name[256];
    Int32 nameType;
    API_Coord pos;  // where the anchor sits
    Int32 anchorPoint;  // 0 to 8, as a text's anchor
    bool useOwnOrigoAsAnchor;
    double ratio;
    double angle;  // radians, clockwise
    API_Box clipRect;  // the bounds of the drawing's content
    bool isCutWithFrame;
    bool border;
    Int16 borderPen;
    API_Guid drawingGuid;
    API_Polygon poly;  // the clip frame in the memo
    bool manualUpdate;  // false: the host regenerates the drawing when its layout opens
    double drawingScale;
    bool isTransparentBk;
    Int32 penTableUsageMode;  // 0 the model's pens, 1 the layout's, 2 the pen table penTableIndex
    API_AttributeIndex penTableIndex;
    API_Coord modelOffset;
    Int32 numberingType;  // 0 by layout, 1 by view ID, 2 custom number
    char customNumber[256];
    bool isInNumbering;
    API_AttributeIndex titleLibInd;  // the library part of its title
    API_Guid titleGuid;  // its title element, null for none
};

// How the cut of a beam or column is filled where it is seen from above (its cover fill).
struct API_CoverFillSettings {
    bool useCoverFill;
    bool useCoverFillFromSurface;
    bool coverFillOrientationComesFrom3D;
    API_AttributeIndex coverFillType;  // fill attribute
    Int16 coverFillForegroundPen;
    Int16 coverFillBackgroundPen;
    API_CoverFillTransformationTypeID coverFillTransformationType;
    API_CoverFillTransformation coverFillTransformation;
};

// A beam runs from begC to endC; its cross sections are the segments in the memo.
struct API_BeamType {
    API_Elem_Head head;
    API_Coord begC;
    API_Coord endC;
    double level;   // of the reference line above the home story
    double offset;  // of the reference line from the beam's axis, sideways
    double slantAngle;
    double arcAngle;  // 0 for a beam that is not curved in plan
    double verticalCurveHeight;
    Int32 beamShape;  // 0 straight, 1 horizontally curved, 2 vertically curved
    bool isSlanted;
    bool isFlipped;
    double profileAngle;
    Int32 anchorPoint;  // of the cross section, 0 to 8
    API_OverriddenPen cutFillPen;
    API_OverriddenPen cutFillBackgroundPen;
    API_CoverFillSettings coverFill;
};

// A column stands at origoPos; its cross sections are the segments in the memo.
struct API_ColumnType {
    API_Elem_Head head;
    API_Coord origoPos;
    Int32 coreAnchor;  // 0 to 8
    double bottomOffset;  // above the home story
    double height;
    double topOffset;  // from the linked top story
    Int16 relativeTopStory;  // 0: the top is not linked to a story
    double axisRotationAngle;
    bool isSlanted;
    double slantAngle;
    double slantDirectionAngle;
    bool isFlipped;
    bool wrapping;  // the veneer wraps the core
    API_OverriddenPen cutFillPen;
    API_OverriddenPen cutFillBackgroundPen;
    API_CoverFillSettings coverFill;
};

// A library part placed on its own: an object or a lamp. An object that belongs to another
// element (a sub-element object, such as a fitting of a stair) names that element as its owner.
struct API_ObjectType {
    API_Elem_Head head;
    API_Guid owner;  // null for an object of its own
    API_Coord pos;
    double level;  // above the home story
    double angle;  // radians, anticlockwise
    double xRatio;
    double yRatio;
    API_AttributeIndex libInd;
    bool reflected;
    // Settings of the details commands.
    Int16 pen;
    API_AttributeIndex ltypeInd;  // 0: none given
    API_AttributeIndex mat;       // surface, 0: none given
    API_AttributeIndex sectFill;  // 0: none given
    Int16 sectFillPen;
    Int16 sectBGPen;
    Int16 sectContPen;
    bool useObjPens;
    bool useObjLtypes;
    bool useObjMaterials;
    bool useObjSectAttrs;
    bool useXYFixSize;
    Int32 fixPoint;
    API_Coord offset;
    bool useFixedAngle;
    bool isAutoOnStoryVisibility;
    API_StoryVisibility visibility;
    Int16 homeStoryDifference;
    bool newCreationMode;
    API_RGBColor lightColor;  // lamps only
    bool lightIsOn;
};
using API_LampType = API_ObjectType;

// The image of a model element in a section, elevation or interior elevation: it lies in that
// view's database and names the model element it was generated from (its parent).
struct API_SectElemType {
    API_Elem_Head head;
    API_Guid parentGuid;
    API_ElemTypeID parentID;
};

// Hierarchical elements: their parts are elements of their own, listed in the owner's memo.
struct API_CurtainWallType {
    API_Elem_Head head;
    API_Coord begC;
    API_Coord endC;
    double bottomOffset;  // above the home story
    double height;
    double thickness;  // of the frames
    double angle;  // of its base line in plan, radians
    bool flipped;
};

struct API_StairType {
    API_Elem_Head head;
    API_Coord begC;  // the base line, from the first riser to the last
    API_Coord endC;
    double bottomOffset;
    double height;  // total height
    double width;   // flight width
    Int32 riserNum;
    double riserHeight;
    double treadDepth;
    // The base line polyline in the memo (open: no closing point): its point, sub-polyline and
    // arc counts.
    API_Polygon baseLine;
};

struct API_RailingType {
    API_Elem_Head head;
    API_Coord begC;  // the reference line
    API_Coord endC;
    double bottomOffset;
    double height;
};

struct API_ShellType {
    API_Elem_Head head;
    API_Coord3D origin;
    double thickness;
    double angle;  // of its axis in plan, radians
};

// A skylight stands in a roof or shell (its owner); pos is its centre in plan.
struct API_SkylightType {
    API_Elem_Head head;
    API_Guid owner;
    API_Coord pos;
    double width;
    double height;
    double angle;
};

// Every sub-element record begins with these two: its head and the element it is part of.
struct API_SubElementHead {
    API_Elem_Head head;
    API_Guid owner;
};

// A part along a line: curtain wall segments, frames and accessories, stair structures, railing
// segments, rails and posts (from foot to top).
struct API_LinearPartType {
    API_Elem_Head head;
    API_Guid owner;
    API_Coord3D begC;
    API_Coord3D endC;
};

// A part at a point: curtain wall junctions, railing nodes, rail ends and rail connections.
struct API_PointPartType {
    API_Elem_Head head;
    API_Guid owner;
    API_Coord3D pos;
};

// A flat part of four corners: curtain wall panels, stair risers and treads, railing panels,
// patterns and baluster sets.
struct API_PanelPartType {
    API_Elem_Head head;
    API_Guid owner;
    API_Coord3D corner1;
    API_Coord3D corner2;
    API_Coord3D corner3;
    API_Coord3D corner4;
};

// A curtain wall segment: a linear part whose grid lies in the plane its base line and its
// extrusion span, placed at gridOrigin and turned by gridAngle in that plane; a curved segment
// (segmentType 2) bends about arcOrigin.
struct API_CWSegmentType {
    API_Elem_Head head;
    API_Guid owner;
    API_Coord3D begC;
    API_Coord3D endC;
    API_Coord3D extrusion;
    API_Coord3D gridOrigin;
    double gridAngle;
    Int32 segmentType;  // 1 straight, 2 curved
    API_Coord3D arcOrigin;
    bool isNegativeArc;
};

// A curtain wall frame: a linear part that lies on one edge item of its segment's grid
// (gridItemId); its ends along that item are relative positions in the segment's grid (begRel,
// endRel: the four parameters in the record's order).
struct API_CWFrameType {
    API_Elem_Head head;
    API_Guid owner;
    API_Coord3D begC;
    API_Coord3D endC;
    API_Coord3D orientation;
    double panelConnectionHoleD;
    double panelConnectionHoleW;
    double a1;  // the contour: widths on sides A and B
    double a2;
    double b1;
    double b2;
    UInt32 segmentIndex;
    GS::uchar_t className[256];
    Int32 frameType;  // 0 deleted, 1 division, 2 corner, 3 boundary, 4 and above custom
    UInt64 gridItemId;
    API_Coord begRel;
    API_Coord endRel;
};

// A curtain wall panel: a flat part filling cells of its segment's grid (which ones, the
// curtain wall's panel grid table says); its outline in the grid is its memo polygon, and
// edgesNumber the count of its edges.
struct API_CWPanelType {
    API_Elem_Head head;
    API_Guid owner;
    API_Coord3D corner1;
    API_Coord3D corner2;
    API_Coord3D corner3;
    API_Coord3D corner4;
    bool isHidden;
    UInt32 segmentIndex;
    GS::uchar_t className[256];
    Int32 edgesNumber;
};

// The grid of a curtain wall segment (memo of a segment): nodes at 2D positions in the grid,
// grid lines between two nodes, and grid items (cells and edges), each bounded by two grid lines
// and holding two lists of the items that border it (ranges of the memo's item id list).
struct API_GridMeshNode {
    UInt64 id;
    API_Coord pos;
};

struct API_GridMeshLine {
    UInt64 id;
    UInt64 begNode;
    UInt64 endNode;
};

struct API_GridMeshItem {
    UInt64 id;
    UInt64 line1;
    UInt64 line2;
    Int32 firstListBegin;  // indices into the item id list; each list runs from begin to end
    Int32 firstListEnd;
    Int32 secondListBegin;
    Int32 secondListEnd;
};

// One entry of a curtain wall's panel grid table: a panel and one grid item it fills.
struct API_CWPanelGridIDTable {
    API_Guid panel;
    UInt64 gridItemId;
};
using API_CWJunctionType = API_PointPartType;
using API_CWAccessoryType = API_LinearPartType;
using API_StairRiserType = API_PanelPartType;
using API_StairTreadType = API_PanelPartType;
using API_StairStructureType = API_LinearPartType;
using API_RailingNodeType = API_PointPartType;
using API_RailingSegmentType = API_LinearPartType;
using API_RailingPostType = API_LinearPartType;
using API_RailingRailEndType = API_PointPartType;
using API_RailingRailConnectionType = API_PointPartType;
using API_RailingHandrailEndType = API_PointPartType;
using API_RailingHandrailConnectionType = API_PointPartType;
using API_RailingToprailEndType = API_PointPartType;
using API_RailingToprailConnectionType = API_PointPartType;
using API_RailingRailType = API_LinearPartType;
using API_RailingToprailType = API_LinearPartType;
using API_RailingHandrailType = API_LinearPartType;
using API_RailingPatternType = API_PanelPartType;
using API_RailingInnerPostType = API_LinearPartType;
using API_RailingPanelType = API_PanelPartType;
using API_RailingBalusterSetType = API_PanelPartType;
using API_RailingBalusterType = API_LinearPartType;

// The cross section of one segment of a beam or column.
struct API_AssemblySegmentData {
    Int32 modelElemStructureType;  // 0 building material, 1 composite, 2 profile
    API_AttributeIndex buildingMaterial;
    API_AttributeIndex profileAttr;
    double nominalWidth;
    double nominalHeight;  // a column's depth
    bool isWidthAndHeightLinked;
    bool circleBased;
};

struct API_BeamSegmentType {
    API_Elem_Head head;
    API_Guid owner;
    API_AssemblySegmentData assemblySegmentData;
};

struct API_ColumnSegmentType {
    API_Elem_Head head;
    API_Guid owner;
    API_AssemblySegmentData assemblySegmentData;
};

// Drafting elements of the floor plan and views. A line pen carries a colour override beside
// its pen index; the details commands clear the override when they set the pen.
struct API_ExtendedPenType {
    Int16 penIndex;
    Int16 colorOverridePenIndex;  // 0: no override
};

struct API_LineType {
    API_Elem_Head head;
    API_Coord begC;
    API_Coord endC;
    API_ExtendedPenType linePen;
    API_AttributeIndex ltypeInd;
    bool roomSeparator;
};

// Its points and arcs are the memo polygon: one open ring, coordinate 0 unused.
struct API_PolyLineType {
    API_Elem_Head head;
    API_ExtendedPenType linePen;
    API_AttributeIndex ltypeInd;
    bool roomSeparator;
    API_Polygon poly;
    double penWeight;  // millimetres; 0: the pen's own weight
};

// Arcs and circles (and their elliptic forms, ratio not 1).
struct API_ArcType {
    API_Elem_Head head;
    API_Coord origC;
    double r;
    double angle;  // of the main axis
    double ratio;  // of the other axis to the main one
    double begAng;
    double endAng;
    bool reflected;
    API_ExtendedPenType linePen;
    API_AttributeIndex ltypeInd;
    bool roomSeparator;
};
using API_CircleType = API_ArcType;

// Its control points are the memo's coordinates.
struct API_SplineType {
    API_Elem_Head head;
    API_ExtendedPenType linePen;
    API_AttributeIndex ltypeInd;
    bool roomSeparator;
    bool closed;
    Int32 nCoords;
    bool autoSmooth;  // the host places the bezier handles from the points
};

struct API_HotspotType {
    API_Elem_Head head;
    API_Coord pos;
    double height;
    Int16 pen;
};

// A label: a text label (labelClass 0) or a symbol label (1, drawn by a library part); it may
// point at an element (its parent).
struct API_LabelType {
    API_Elem_Head head;
    Int32 labelClass;
    API_Guid parent;
    API_ElemTypeID parentType;
    API_AttributeIndex libInd;  // symbol labels
    API_Coord begC;
    API_Coord midC;
    API_Coord endC;
    bool hasLeaderLine;
    bool autoLeaderPosition;  // the host places the leader's middle and end points
    // A text label's text settings and line count (its head unused); the text is in the memo.
    API_TextType text;
};

// The label class of a text label.
inline constexpr Int32 API_TextLabelClass = 0;

// The marker of a detail or worksheet drawing: its clip polygon is the memo polygon; linkType
// says what the marker refers to (1 a view point of the project map, 2 a view, 3 a drawing).
struct API_DetailType {
    API_Elem_Head head;
    API_Coord pos;
    double angle;
    API_Guid markId;
    char detailName[256];
    char detailIdStr[256];
    bool horizontalMarker;
    bool windOpened;
    Int32 linkType;
    API_Guid linkGuid;
    API_Polygon poly;
};
using API_WorksheetType = API_DetailType;

// A linear dimension chain: a dimension line through refC along direction, and its witnesses
// (one per measured point, each holding an element it follows) in the memo.
struct API_NoteType {
    Int16 notePen;
    Int16 noteFont;
    double noteSize;  // text height, millimetres
    double noteAngle;
};

struct API_DimensionType {
    API_Elem_Head head;
    API_Coord refC;
    API_Coord direction;  // along the dimension line, not normalised
    Int32 nDimElem;       // witnesses in the memo
    // How the values run along the chain: 0 each witness from the previous one, 1 each from the
    // first one (a cumulative chain), which then shows cumulativeBase at its first witness.
    Int32 chainMode;
    double cumulativeBase;
    // A static dimension keeps the witness positions it was given instead of following the
    // elements its witnesses name.
    bool isStatic;
    API_NoteType defNote;     // the note settings a new witness takes
    Int16 noteTextMode;       // 0 the measured value, 1 the note's custom text instead, 2 both
    double defWitnessVal;     // the witness line length a new witness takes
    Int32 defWitnessForm;     // 0 none, 1 small, 2 large, 3 fixed length
    Int16 linePen;
};

// What one witness holds on to: an element and which of its points or edges.
struct API_DimElemReference {
    API_ElemTypeID typeID;
    API_Guid guid;
    bool line;         // an edge (a line) of the element rather than a point
    Int32 inIndex;     // which point or edge; a wall's faces as lines: 11 reference side, 21 opposite side
    Int8 special;      // special-point code
    Int16 nodeType;
    Int16 nodeStatus;
    UInt32 nodeId;
};

// One witness of a dimension chain, as the memo holds it: the reference and the note settings
// the creator gives, and what the host measures (plan and 3D position of the measured point, its
// place on the dimension line, the value the chain shows there).
struct API_DimElem {
    API_DimElemReference base;
    API_NoteType note;
    double witnessVal;
    Int32 witnessForm;
    API_Coord pos;
    API_Coord3D pos3D;
    API_Coord dimPos;
    double dimVal;
};

// A section (type 25): it cuts the model along its main line and looks to the left of that
// line's direction, as far as its depth line when limitedDepth is set; both lines are points in
// the memo, their counts here. The host gives every section a viewpoint database of its own (a
// Project Map item shows it), named by the section's name and reference ID.
struct API_CutPlaneType {
    API_Elem_Head head;
    API_UniCharBuffer256 name;
    API_UniCharBuffer256 idStr;  // the reference ID of its viewpoint
    Int32 nMainCoords;
    Int32 nDepthCoords;
    bool limitedDepth;  // the view ends at the depth line; false: it looks on without end
    API_Guid databaseGuid;  // its viewpoint, given by the host
};

// An interior elevation (type 34): a chain of nCoords points in the memo, each pair of
// neighbouring points one segment that looks to its left as far as the depth. Every segment has
// a viewpoint database of its own (and a Project Map item), named after the interior elevation.
struct API_InteriorElevationType {
    API_Elem_Head head;
    API_UniCharBuffer256 name;
    API_UniCharBuffer256 idStr;  // the reference ID of its viewpoints
    double depth;
    Int32 nCoords;
};

// One segment of an interior elevation, in chain order; the host fills it in.
struct API_InteriorElevationSegment {
    API_Guid databaseGuid;  // the segment's viewpoint
    API_Coord begC;
    API_Coord endC;
};

// A morph: a free-form body held in the memo, placed by its transformation (x, y and z axes in
// entries 0-2, 4-6 and 8-10, the origin in 3, 7 and 11).
struct API_MorphLinkToSettings {
    Int16 homeStoryDifference;
    bool newCreationMode;
};

struct API_MorphType {
    API_Elem_Head head;
    double tranmat[12];
    API_AttributeIndex buildingMaterial;
    API_OverriddenAttribute material;  // the default surface
    bool castShadow;
    bool receiveShadow;
    bool isAutoOnStoryVisibility;
    API_StoryVisibility showContour;
    API_StoryVisibility showFill;
    API_MorphLinkToSettings linkToSettings;
    Int32 displayOption;  // 0 to 5
    Int32 viewDepthLimitation;  // 0 to 2
    API_OverriddenPen cutFillPen;
    API_OverriddenPen cutFillBackgroundPen;
    API_AttributeIndex cutLineType;
    Int16 cutLinePen;
    API_AttributeIndex uncutLineType;
    Int16 uncutLinePen;
    API_AttributeIndex overheadLineType;
    Int16 overheadLinePen;
    Int16 coverFillPen;
    Int16 coverFillBGPen;
    bool useCoverFillType;
    bool outlineContourDisplay;
    bool use3DHatching;
    bool useDistortedCoverFill;
    API_AttributeIndex coverFillType;
    API_HatchOrientation coverFillOrientation;
    Int32 textureProjectionType;  // 0 to 5
    API_Coord3D textureProjectionCoords[4];
    double level;
    Int32 bodyType;  // 1 solid, 0 surface
    Int32 edgeType;  // 0 soft hidden, 1 hard hidden, 2 hard visible
};

// An opening (element type 72) cut into its owner, any element that can host one: a width by
// height profile in its extrusion frame (the profile's x along axisX, its y along axisY from the
// origin), cut through the owner along axisZ. With the vertical placement mode 1 or 2 the
// opening's anchor (0 top left ... 8 bottom right, by thirds of the profile) stands
// anchorAltitude above its home story, and that places it in height; with any other mode the
// frame's origin does.
struct API_OpeningType {
    API_Elem_Head head;
    API_Guid owner;
    API_Coord3D origin;
    API_Coord3D axisX;
    API_Coord3D axisY;
    API_Coord3D axisZ;
    double width;
    double height;
    Int32 verticalPlacementMode;
    Int32 anchor;
    double anchorAltitude;
};

// One record of any type; head.typeID says which member holds.
union API_Element {
    API_Elem_Head header;
    API_WallType wall;
    API_SlabType slab;
    API_RoofType roof;
    API_ZoneType zone;
    API_WindowType window;
    API_DoorType door;
    API_MeshType mesh;
    API_HatchType hatch;
    API_TextType text;
    API_PictureType picture;
    API_DrawingType drawing;
    API_BeamType beam;
    API_ColumnType column;
    API_ObjectType object;
    API_LampType lamp;
    API_SectElemType sectElem;
    API_CurtainWallType curtainWall;
    API_StairType stair;
    API_RailingType railing;
    API_ShellType shell;
    API_SkylightType skylight;
    API_SubElementHead subElement;  // the common beginning of every sub-element record
    API_LinearPartType linearPart;
    API_CWSegmentType cwSegment;
    API_CWFrameType cwFrame;
    API_CWPanelType cwPanel;
    API_PointPartType pointPart;
    API_PanelPartType panelPart;
    API_BeamSegmentType beamSegment;
    API_ColumnSegmentType columnSegment;
    API_LineType line;
    API_PolyLineType polyLine;
    API_ArcType arc;
    API_CircleType circle;
    API_SplineType spline;
    API_HotspotType hotspot;
    API_LabelType label;
    API_DetailType detail;
    API_WorksheetType worksheet;
    API_CutPlaneType cutPlane;
    API_InteriorElevationType interiorElevation;
    API_MorphType morph;
    API_DimensionType dimension;
    API_OpeningType opening;
};
static_assert(std::is_trivially_copyable_v<API_Element>);
static_assert(std::is_standard_layout_v<API_Element>);

// Marks one field as changed in a change mask of the record's layout:
// ChangeMaskSet(mask.drawing, &API_DrawingType::pos).
template <typename Record, typename Field>
void ChangeMaskSet(Record& mask, Field Record::*field)
{
    std::memset(static_cast<void*>(&(mask.*field)), 0xFF, sizeof(Field));
}

// Which elements a list asks for: a type (0: every type) and its variation.
struct API_ElemType {
    API_ElemTypeID typeID;
    Int32 variationID;
    API_Guid classID;
};

// Memo parts, as a mask of what to read or write.
inline constexpr UInt64 APIMemoMask_Polygon = 0x1;
inline constexpr UInt64 APIMemoMask_TextContent = 0x2;
// The parameter list of a library part element.
inline constexpr UInt64 APIMemoMask_AddPars = 0x4;
inline constexpr UInt64 APIMemoMask_Paragraph = 1ull << 49;
inline constexpr UInt64 APIMemoMask_MeshPolyZ = 0x8;
inline constexpr UInt64 APIMemoMask_MeshLevel = 0x10;
inline constexpr UInt64 APIMemoMask_Picture = 0x20;
inline constexpr UInt64 APIMemoMask_DrawingData = 0x80;
inline constexpr UInt64 APIMemoMask_BeamHole = 0x40;
inline constexpr UInt64 APIMemoMask_BeamSegment = 0x0200000000000000ull;
inline constexpr UInt64 APIMemoMask_ColumnSegment = 0x0400000000000000ull;
// The parts of hierarchical elements, one bit per kind (Records/SubElementKinds.def).
inline constexpr UInt64 APIMemoMask_CWallSegments = 0x2000000;
inline constexpr UInt64 APIMemoMask_CWallFrames = 0x4000000;
// Of a curtain wall: its panels; of a panel: the curtain wall's panel grid table.
inline constexpr UInt64 APIMemoMask_CWallPanels = 0x8000000;
// Of a curtain wall segment: its grid.
inline constexpr UInt64 APIMemoMask_CWSegGridMesh = 0x100000;
inline constexpr UInt64 APIMemoMask_CWallJunctions = 0x800;
inline constexpr UInt64 APIMemoMask_CWallAccessories = 0x1000;
inline constexpr UInt64 APIMemoMask_StairRisers = 0x2000;
inline constexpr UInt64 APIMemoMask_StairTreads = 0x4000;
inline constexpr UInt64 APIMemoMask_StairStructures = 0x8000;
inline constexpr UInt64 APIMemoMask_RailingNodes = 1ull << 32;
inline constexpr UInt64 APIMemoMask_RailingSegments = 1ull << 33;
inline constexpr UInt64 APIMemoMask_RailingPosts = 1ull << 34;
inline constexpr UInt64 APIMemoMask_RailingRailEnds = 1ull << 35;
inline constexpr UInt64 APIMemoMask_RailingRailConnections = 1ull << 36;
inline constexpr UInt64 APIMemoMask_RailingHandrailEnds = 1ull << 37;
inline constexpr UInt64 APIMemoMask_RailingHandrailConnections = 1ull << 38;
inline constexpr UInt64 APIMemoMask_RailingToprailEnds = 1ull << 39;
inline constexpr UInt64 APIMemoMask_RailingToprailConnections = 1ull << 40;
inline constexpr UInt64 APIMemoMask_RailingRails = 1ull << 41;
inline constexpr UInt64 APIMemoMask_RailingToprails = 1ull << 42;
inline constexpr UInt64 APIMemoMask_RailingHandrails = 1ull << 43;
inline constexpr UInt64 APIMemoMask_RailingPatterns = 1ull << 44;
inline constexpr UInt64 APIMemoMask_RailingInnerPosts = 1ull << 45;
inline constexpr UInt64 APIMemoMask_RailingPanels = 1ull << 46;
inline constexpr UInt64 APIMemoMask_RailingBalusterSets = 1ull << 47;
inline constexpr UInt64 APIMemoMask_RailingBalusters = 1ull << 48;
// A morph's body and the surfaces of its faces.
inline constexpr UInt64 APIMemoMask_MorphBody = 1ull << 52;
inline constexpr UInt64 APIMemoMask_MorphMaterialMap = 1ull << 53;
// The witnesses of a dimension.
inline constexpr UInt64 APIMemoMask_DimElems = 1ull << 50;
// A section's main and depth line points; an interior elevation's chain points and segments.
inline constexpr UInt64 APIMemoMask_SectionSegment = 1ull << 54;
inline constexpr UInt64 APIMemoMask_IntElevSegments = 1ull << 55;
inline constexpr UInt64 APIMemoMask_All = 0xFFFFFFFFFFFFFFFFull;

struct API_MeshLevelCoord {
    API_Coord3D c;
    Int32 vertexID;
};
static_assert(sizeof(API_MeshLevelCoord) == 32);

struct API_TabType {
    double pos;
    Int32 type;
};

struct API_RunType {
    Int32 from;
    Int32 range;
    Int16 pen;
    UInt16 faceBits;
    Int16 font;
    UInt16 effectBits;
    double size;
};

struct API_ParagraphType {
    Int32 from;
    Int32 range;
    Int32 just;
    API_TabType** tab;
    API_RunType** run;
    Int32** eolPos;
};

// How an edge of a slab or zone polygon is cut: 0 vertical, 1 perpendicular to the plane, 2 at
// the angle (radians).
struct API_EdgeTrim {
    Int16 sideType;
    double sideAngle;
};

// A hole through a beam, placed along the beam (centerX from its begin) and up (centerZ).
struct API_BeamHoleType {
    Int32 holeType;  // 0 rectangular, 1 circular
    bool showContour;
    Int32 holeId;
    double centerX;
    double centerZ;
    double width;
    double height;
};

// What an element carries beside its record. Every handle is the kit's memory handle and is
// released only through HostElementMemoDispose. Polygon coordinates count from 1 (entry 0 holds
// no vertex); ring ends hold the index of each ring's closing coordinate, with entry 0 zero.
struct API_ElementMemo {
    API_Coord** coords;
    Int32** pends;
    API_PolyArc** parcs;
    double** meshPolyZ;
    API_MeshLevelCoord** meshLevelCoords;
    Int32** meshLevelEnds;
    GS::UniString* textContent;
    API_ParagraphType** paragraphs;
    char** pictHdl;
    char** drawingData;  // a drawing's content, as captured
    API_BeamHoleType** beamHoles;
    // A morph's body (owned by the memo) and one surface override per face of it.
    Modeler::MeshBody* morphBody;
    API_OverriddenAttribute** morphMaterialMapTable;
    // A dimension's witnesses, as many as its record counts.
    API_DimElem** dimElems;
    // The records of the element's parts, one block per kind.
#define SUB_ELEMENT_KIND(member, type, Record, mask) Record** member;
#include "Records/SubElementKinds.def"
#undef SUB_ELEMENT_KIND
    // The parameters of a library part element (Records/LibraryParts.hpp).
    struct API_AddParType** params;
    // Beside a slab's or zone's polygon, one entry per coordinate slot: the vertex identifiers
    // (slot 0 holds the greatest one used), the edge trims and the side surfaces of the edges
    // that begin at each slot (a block of the kit's pointer memory).
    UInt32** vertexIDs;
    API_EdgeTrim** edgeTrims;
    API_OverriddenAttribute* sideMaterials;
    // The grid of a curtain wall segment, and the panel grid table of a panel's curtain wall.
    API_GridMeshNode** cWSegGridNodes;
    API_GridMeshLine** cWSegGridLines;
    API_GridMeshItem** cWSegGridItems;
    UInt64** cWSegGridItemIds;
    API_CWPanelGridIDTable** cWallPanelGridIDTable;
    // A section's main line and depth line points, an interior elevation's chain points and its
    // segments: blocks of the kit's pointer memory, as many items as the record counts (one
    // segment fewer than points).
    API_Coord* sectionMainCoords;
    API_Coord* sectionDepthCoords;
    API_Coord* intElevCoords;
    API_InteriorElevationSegment* intElevSegments;
};

// A sub-element that goes with an element or a tool's defaults: its kind, its record and memo.
enum API_SubElementKind : UInt64 {
    APISubElement_MainMarker = 1,  // a door's, window's, section's or interior elevation's marker
    // The main marker asked of a tool's defaults without its parameter list (bit 62 beside the
    // kind): the caller reads the parameters from the marker's library part itself.
    APISubElement_MainMarkerWithoutParameters = 0x4000000000000001,
};

struct API_SubElement {
    API_SubElementKind subType;
    API_Element subElem;
    API_ElementMemo memo;
};
