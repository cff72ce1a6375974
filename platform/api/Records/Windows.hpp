#pragma once

// Window and database records of the host interface.

#include "ApiTypes.hpp"
#include "Records/Common.hpp"

enum API_WindowTypeID : Int32 {
    API_ZombieWindowID = 0,
    APIWind_FloorPlanID = 1,
    APIWind_SectionID = 2,
    APIWind_DetailID = 3,
    APIWind_3DModelID = 4,
    APIWind_LayoutID = 5,
    APIWind_DrawingID = 6,
    APIWind_MasterLayoutID = 9,
    APIWind_ElevationID = 10,
    APIWind_InteriorElevationID = 11,
    APIWind_WorksheetID = 12,
    APIWind_DocumentFrom3DID = 14,
};

// A window: its type and, for the databases that are not unique, the database's identifier.
struct API_WindowInfo {
    API_WindowTypeID typeID;
    Int32 index;
    API_Guid databaseUnId;
};

struct API_DatabaseInfo {
    API_WindowTypeID typeID;
    Int32 index;
    API_Guid databaseUnId;
    API_UniCharBuffer256 name;
    API_UniCharBuffer256 ref;
};
