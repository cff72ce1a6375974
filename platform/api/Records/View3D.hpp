#pragma once

// The 3D window's projection and sun, its filter, and 3D Documents: the drawings the host
// derives from a view of the model.

#include "ApiTypes.hpp"
#include "Records/Attributes.hpp"
#include "Records/Common.hpp"
#include "Records/Elements.hpp"

#include <type_traits>

// The sun. With computeFromDate set to APISun_FromDate the host works the sun's angles out of
// the date and time; otherwise the angles stand as given.
struct API_SunInfo {
    double sunAzimuth;   // degrees
    double sunAltitude;  // degrees
    Int32 computeFromDate;
    UInt16 year;
    UInt16 month;
    UInt16 day;
    UInt16 hour;
    UInt16 minute;
    UInt16 second;
    bool summerTime;
};
inline constexpr Int32 APISun_FromDate = 1;

// A 3 by 4 matrix, row by row.
struct API_Tranmat {
    double tmx[12];
};

// Both projection layouts begin with the view azimuth (degrees anticlockwise from the project's
// +X axis) and the sun, so either member of the union reads them.
struct API_PerspPars {
    double azimuth;
    API_SunInfo sun;
    double viewCone;  // degrees
    double rollAngle;
    double distance;
    API_Coord3D camera;
    API_Coord3D target;
};

struct API_AxonoPars {
    double azimuth;
    API_SunInfo sun;
    Int16 projMod;
    API_Tranmat tranmat;
    API_Tranmat invtranmat;
};

union API_3DProjectionPars {
    API_PerspPars persp;
    API_AxonoPars axono;
};

struct API_3DProjectionInfo {
    bool isPersp;
    API_3DProjectionPars u;
};

// What the 3D window (or a 3D Document) shows: each element type by its number (0 unused) and
// the story range.
struct API_3DFilter {
    bool shown[API_LastElemType + 1];
    Int16 firstStory;
    Int16 lastStory;
    bool allStories;
    bool trimToStoryRange;

    // False for a number that is no element type.
    bool Get(API_ElemTypeID type, bool* isShown) const
    {
        if (type < 1 || type > API_LastElemType || isShown == nullptr)
            return false;
        *isShown = shown[type];
        return true;
    }
    void Put(API_ElemTypeID type, bool isShown)
    {
        if (type >= 1 && type <= API_LastElemType)
            shown[type] = isShown;
    }
};

// How a 3D Document fills what it draws. The uncut surfaces take one of the three fill types.
inline constexpr Int32 API3DDoc_UncutPenColor = 1;
inline constexpr Int32 API3DDoc_UncutMaterialShaded = 2;
inline constexpr Int32 API3DDoc_UncutMaterialNotShaded = 3;

struct API_3DDocumentFills {
    bool fillUncutSurfaces;
    Int32 uncutSurfaceFillType;
    Int16 uncutSurfacePen;  // for the pen colour fill; 0 is the transparent pen
    API_AttributeIndex shadowFillIndex;
    Int16 shadowFillPen;
    Int16 shadowBackgroundPen;
    Int16 shadowContourPen;
};

// Vectorial effects of a 3D Document.
inline constexpr UInt16 API3DDoc_VectorialHatching = 0x0001;
inline constexpr UInt16 API3DDoc_SunShadows = 0x0002;
inline constexpr UInt16 API3DDoc_ShadowsWithoutContour = 0x0004;

// What the host gives a 3D Document it makes.
struct API_3DDocumentDefaults {
    API_3DDocumentFills fills;
    bool vectorialSunShadows;
    bool shadowsWithoutContour;
};

// A cutting plane of a 3D Document: the points with a x + b y + c z + d > 0 are cut away.
struct API_3DCutPlane {
    double a;
    double b;
    double c;
    double d;
};

// The settings of one 3D Document. A read hands over cutPlanes, a memory handle the caller
// releases with BMKillHandle; a write reads it and takes nothing over.
struct API_3DDocumentSettings {
    API_3DProjectionInfo projection;
    API_3DDocumentFills fills;
    UInt16 vectorialEffects;
    API_3DFilter filter;
    API_3DCutPlane** cutPlanes;
};

static_assert(std::is_trivially_copyable_v<API_3DProjectionInfo>);
static_assert(std::is_trivially_copyable_v<API_3DFilter>);
static_assert(std::is_trivially_copyable_v<API_3DDocumentSettings>);
