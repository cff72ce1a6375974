#pragma once

// Collision detection between the bodies of two lists of elements.

#include "ApiTypes.hpp"
#include "Records/Common.hpp"

// Intersections with a volume above volTolerance collide; with performSurfaceCheck, so do
// touching bodies whose shared surface is above surfaceTolerance.
struct API_CollisionDetectionSettings {
    double volTolerance;
    bool performSurfaceCheck;
    double surfaceTolerance;
};

// One element of a colliding pair: whether its body and whether its clearance zone take part.
struct API_CollisionElem {
    API_Guid collidedElemGuid;
    bool hasBodyCollision;
    bool hasClearenceCollision;
};
