#pragma once

// The host's draw order of elements in 2D.

#include "Records/Elements.hpp"

// The draw index that 'ORST' gives an element of the type.
constexpr Int32 APIDefaultDrawIndex(API_ElemTypeID type)
{
    switch (type) {
        case API_BeamID:
        case API_LineID:
        case API_PolyLineID:
        case API_ArcID:
        case API_SplineID:
        case API_HotspotID:
        case API_DetailID:
        case API_WorksheetID:
        case API_ChangeMarkerID: return 9;
        case API_ObjectID:
        case API_LampID: return 8;
        case API_DimensionID:
        case API_RadialDimensionID:
        case API_LevelDimensionID:
        case API_AngleDimensionID:
        case API_TextID:
        case API_LabelID:
        case API_CutPlaneID:
        case API_ElevationID:
        case API_InteriorElevationID: return 10;
        case API_ZoneID:
        case API_HatchID: return 6;
        case API_DrawingID: return 5;
        default: return 7;
    }
}
