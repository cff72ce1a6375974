#pragma once

// Records of the navigator: its maps and the items in them.

#include "ApiTypes.hpp"
#include "Records/Common.hpp"
#include "Records/Elements.hpp"
#include "Records/View3D.hpp"
#include "Records/Windows.hpp"

#include <type_traits>

enum API_NavigatorMapID : Int32 {
    API_UndefinedMap = 0,
    API_ProjectMap = 1,
    API_PublicViewMap = 2,
    API_LayoutMap = 4,
    API_PublisherSets = 5,
};

enum API_NavigatorItemTypeID : Int32 {
    API_UndefinedNavItem = 0,
    API_ProjectNavItem = 1,
    API_StoryNavItem = 2,
    API_SectionNavItem = 3,
    API_DetailDrawingNavItem = 4,
    API_PerspectiveNavItem = 5,
    API_AxonometryNavItem = 6,
    API_ListNavItem = 7,
    API_ScheduleNavItem = 8,
    API_TocNavItem = 9,
    API_CameraNavItem = 10,
    API_CameraSetNavItem = 11,
    API_InfoNavItem = 12,
    API_HelpNavItem = 13,
    API_LayoutNavItem = 14,
    API_MasterLayoutNavItem = 15,
    API_BookNavItem = 16,
    API_MasterFolderNavItem = 17,
    API_SubSetNavItem = 18,
    API_TextListNavItem = 19,
    API_ElevationNavItem = 20,
    API_InteriorElevationNavItem = 21,
    API_WorksheetDrawingNavItem = 22,
    API_DocumentFrom3DNavItem = 23,
    API_FolderNavItem = 24,
    API_DrawingNavItem = 25,
};

// One navigator item, read by its identifier.
struct API_NavigatorItem {
    API_Guid guid;
    API_UniCharBuffer256 uName;
    char uiId[256];  // the item's ID text, in the host's default character code
    API_NavigatorItemTypeID itemType;
    API_NavigatorMapID mapId;
    Int16 floorNum;  // the story of a story item
    bool customUiId;
    bool customName;
    bool isIndependent;
    API_DatabaseInfo db;  // the database the item shows; zero for containers
};

static_assert(std::is_trivially_copyable_v<API_NavigatorItem>);

// A navigator set: its name, its map (the caller's) and the root item of its tree.
struct API_NavigatorSet {
    API_UniCharBuffer256 name;
    API_NavigatorMapID mapId;
    API_Guid rootGuid;
};

static_assert(std::is_trivially_copyable_v<API_NavigatorSet>);

namespace IO {
class Location;
}

// What a publishing takes: the publisher set (its root item's identifier) and, when not null, the
// folder to publish to instead of the set's own; the location stays the caller's.
struct API_PublishPars {
    API_Guid guid;
    IO::Location* path;
};

static_assert(std::is_trivially_copyable_v<API_PublishPars>);

// The stored settings of a View Map view. Names left empty mean custom settings; the flags
// beside the drawing scale and the structure display say that those fields are in use.
struct API_NavigatorView {
    API_Box zoom;  // in model coordinates, used when saveZoom is set
    bool saveZoom;
    bool ignoreSavedZoom;
    // Rows 0 and 1 hold the plane's linear part in columns 0 and 1 and the offset in column 3.
    API_Tranmat tr;
    Int32 drawingScale;
    bool drawingScaleStored;
    char modelViewOptName[128];  // 8-bit names in the host's default character code
    char layerCombination[256];
    char dimName[128];
    char penSetName[256];
    API_UniCharBuffer256 overrideCombination;
    Int32 structureDisplay;  // 0 entire structure, 1 core only, 2 without finishes, 3 structure only
    bool structureDisplaySwitch;
    API_Guid renovationFilterGuid;
    API_UniCharBuffer256 d3styleName;
    API_UniCharBuffer256 renderingSceneName;
    bool usePhotoRendering;
};

static_assert(std::is_trivially_copyable_v<API_NavigatorView>);

// A model view option set, by its index from 1.
struct API_ModelViewOptionsType {
    Int32 index;
};

static_assert(std::is_trivially_copyable_v<API_ModelViewOptionsType>);
