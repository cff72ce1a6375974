#pragma once

// Zones: the update of every zone, the boundaries the host's zone boundary query finds, and the
// picture of a zone's room.

#include "ApiTypes.hpp"
#include "Records/Common.hpp"

#include "GSModeler/ModelerAPI.hpp"
#include "Graphix/NativeImage.hpp"

// The operation code of the zone update (HostZonesUpdateCall).
inline constexpr GSType APIZone_UpdateAll = MakeFourCharCode("UPDR");

struct API_ZoneUpdatePars {
    bool keepStampPosition;
    bool undoTopTrim;
    bool undoBottomTrim;
};

// One boundary of a zone: the element that bounds it, the zone on the element's other side (null
// for an external boundary), and the boundary's surface as a polygon of a mesh body.
struct API_ZoneBoundaryRecord {
    API_Guid elementId;
    bool isExternal;
    API_Guid neighbouringZoneId;
    double area;
    ModelerAPI::MeshBody body;
    Int32 polygonIndex;  // of body, from 1
};

// The picture of a zone's room, drawn into image (which stays the caller's).
struct API_RoomImagePars {
    API_Guid zoneGuid;
    double offset;     // of the clip polygon from the zone's edge
    double scale;      // of the view, 0.005 for 1:200
    API_RGBColor backgroundColor;
    NewDisplay::NativeImage* image;
};
