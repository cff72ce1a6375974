#pragma once

// Records of the host interface for acting on existing elements as a whole: the element filter
// bits, element references, the selection, highlighting, edits (moves and rotations), the
// tool commands, groups and solid element operation links.

#include "ApiTypes.hpp"
#include "Records/Common.hpp"

// Element filter bits: an element passes a set of bits when it meets every one of them.
inline constexpr UInt32 APIFilt_IsEditable = 0x1;  // not locked, its layer not locked, in teamwork reserved by this user
inline constexpr UInt32 APIFilt_IsVisibleByLayer = 0x2;
inline constexpr UInt32 APIFilt_OnActFloor = 0x4;  // on the story the floor plan shows
inline constexpr UInt32 APIFilt_In3D = 0x8;  // shown in the 3D window
inline constexpr UInt32 APIFilt_InMyWorkspace = 0x10;
inline constexpr UInt32 APIFilt_IsIndependent = 0x20;  // not a part of another element
inline constexpr UInt32 APIFilt_OnActLayout = 0x40;
inline constexpr UInt32 APIFilt_InCroppedView = 0x80;
inline constexpr UInt32 APIFilt_HasAccessRight = 0x200;
inline constexpr UInt32 APIFilt_IsVisibleByRenovation = 0x400;
inline constexpr UInt32 APIFilt_IsOverriddenByRenovation = 0x800;
inline constexpr UInt32 APIFilt_IsVisibleByStructureDisplay = 0x1000;

// A reference to an element, or to a part of one; kind 0 names the element itself.
struct API_Neig {
    Int32 neigID;
    API_Guid guid;
    Int32 inIndex;
    UInt32 flags;
};

enum API_SelTypeID : Int32 {
    API_SelEmpty = 0,
    API_SelElems = 1,
};

struct API_SelectionInfo {
    API_SelTypeID typeID;
    Int32 sel_nElem;
    Int32 sel_nElemEdit;  // of those, the editable ones
};

// Colour and opacity, each a fraction from 0 to 1.
struct API_RGBAColor {
    double f_red;
    double f_green;
    double f_blue;
    double f_alpha;
};

// An edit of elements: 'DRAG' moves them by endC - begC; 'ROTZ' turns them about origC (x, y)
// by the angle from origC->begC to origC->endC. withDelete false edits a copy and leaves the
// element where it is.
struct API_EditPars {
    GSType typeID;
    bool withDelete;
    API_Coord3D origC;
    API_Coord3D begC;
    API_Coord3D endC;
};

inline constexpr GSType APIEdit_Drag = MakeFourCharCode("DRAG");
inline constexpr GSType APIEdit_RotateZ = MakeFourCharCode("ROTZ");

// Tool commands on a list of elements.
inline constexpr GSType APITool_BringToFront = MakeFourCharCode("OFR0");
// Draw order one step forward, one step backward, and back to the index the element's type
// starts at.
inline constexpr GSType APITool_BringForward = MakeFourCharCode("OFR1");
inline constexpr GSType APITool_SendBackward = MakeFourCharCode("OBA1");
inline constexpr GSType APITool_ResetOrder = MakeFourCharCode("ORST");
inline constexpr GSType APITool_Lock = MakeFourCharCode("LOCK");
inline constexpr GSType APITool_Unlock = MakeFourCharCode("ULCK");

// Solid element operations: how an operator element acts on a target element.
inline constexpr GSType APISolid_Subtraction = MakeFourCharCode("SSUB");
inline constexpr GSType APISolid_SubtractionUpwards = MakeFourCharCode("SSUU");
inline constexpr GSType APISolid_SubtractionDownwards = MakeFourCharCode("SSUD");
inline constexpr GSType APISolid_Intersection = MakeFourCharCode("SINT");
inline constexpr GSType APISolid_Addition = MakeFourCharCode("SADD");

// Flags of a solid operation link.
inline constexpr UInt32 APISolidFlag_OperatorAttrib = 0x1;
inline constexpr UInt32 APISolidFlag_SkipPolygonHoles = 0x4;
