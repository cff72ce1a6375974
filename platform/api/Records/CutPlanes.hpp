#pragma once

// The cutting planes of the 3D window.

#include "ApiTypes.hpp"
#include "Records/Attributes.hpp"

#include <type_traits>

// One cutting plane: the points with pa x + pb y + pc z + pd > 0 are cut away. With cutStatus,
// cutPen and cutMaterial 0 the plane cuts with the 3D window's own cut pen and material.
struct API_3DCutShapeType {
    Int16 cutStatus;
    Int16 cutPen;
    API_AttributeIndex cutMaterial;
    double pa;
    double pb;
    double pc;
    double pd;
};

// A read hands over shapes, a memory handle of nCutPlanes records (null when there are none),
// which the caller releases with BMKillHandle; a write reads it and takes nothing over.
struct API_3DCutPlanesInfo {
    bool isCutPlanes;  // 3D cutting on
    Int16 nCutPlanes;
    API_3DCutShapeType** shapes;
};

static_assert(std::is_trivially_copyable_v<API_3DCutPlanesInfo>);
