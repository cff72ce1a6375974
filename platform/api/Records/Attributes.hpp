#pragma once

// Attribute records of the host interface.

#include "ApiTypes.hpp"
#include "GSRoot/UniString.hpp"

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
    API_AttrTypeID typeID = API_ZombieAttrID;
    API_AttributeIndex index = 0;
    Int32 flags = 0;
    char name[256] = {};
    GS::UniString* uniStringNamePtr = nullptr;
    API_Guid guid;
    UInt32 modiTime = 0;
};
