#pragma once

// How a fill's pattern is laid on an element: the cover fill's transformation (the 3D side of
// slabs, roofs and meshes in plan) and the orientation of a floor plan hatch.

#include "Records/Common.hpp"

enum API_CoverFillTransformationTypeID : Int32 {
    API_CoverFillTransfType_Global = 0,
    API_CoverFillTransfType_Rotated = 1,
    API_CoverFillTransfType_Distorted = 2,
};

// The pattern's coordinate system: its origin and its two axes (vectors, not points).
struct API_CoverFillTransformation {
    API_Coord origin;
    API_Coord xAxis;
    API_Coord yAxis;
};

enum API_HatchOrientationTypeID : Int32 {
    API_HatchOrientation_Global = 0,
    API_HatchOrientation_Rotated = 1,
    API_HatchOrientation_Distorted = 2,
    API_HatchOrientation_Centered = 3,
};

// The pattern's origin and 2x2 matrix (matrixRC: row R, column C); innerRadius is used by
// centered (radial) orientations only.
struct API_HatchOrientation {
    API_HatchOrientationTypeID type;
    API_Coord origin;
    double matrix00;
    double matrix10;
    double matrix01;
    double matrix11;
    double innerRadius;
};
