/*
 * Gives a new section or interior elevation the databases its views open. For each viewpoint a
 * database and a navigator item are built with the same name and reference ID and handed together
 * to AddDatabaseWithItem, whose identifier is then stored in the element's record or segment. Each
 * call makes new databases, so it is meant to run once per new element.
 */
#include "model/Viewpoints.hpp"

#include "model/Project.hpp"

#include "GSRoot/Guid.hpp"
#include "GSRoot/UniString.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace HostModel {

namespace {

// The length is capped at 256 units, so a buffer without a terminating zero is not read past its
// end.
std::string TextOf(const API_UniCharBuffer256& buffer)
{
    std::size_t length = 0;
    while (length < 256 && buffer[length] != u'\0')
        ++length;
    return GS::Utf16ToUtf8(std::u16string_view(buffer, length));
}

API_Guid NewGuid()
{
    return GSGuid2APIGuid(GS::Guid::Generate());
}

// A database of the type with its Project Map item.
API_Guid AddViewpoint(Project& project, WindowType type, API_NavigatorItemTypeID itemType, const std::string& name, const std::string& id)
{
    Database database;
    database.guid = NewGuid();
    database.type = type;
    database.name = name;
    database.referenceId = id;
    NavigatorItem item;
    item.name = name;
    item.id = id;
    item.type = itemType;
    item.map = API_ProjectMap;
    return AddDatabaseWithItem(project, database, std::move(item));
}

}  // namespace

bool IsViewpointElementType(API_ElemTypeID type)
{
    return type == API_CutPlaneID || type == API_InteriorElevationID;
}

void AddViewpoints(Project& project, Element& element)
{
    API_Element& record = element.record;
    if (record.header.typeID == API_CutPlaneID) {
        record.cutPlane.databaseGuid = AddViewpoint(project, WindowType::Section, API_SectionNavItem, TextOf(record.cutPlane.name),
                                                    TextOf(record.cutPlane.idStr));
        return;
    }
    if (record.header.typeID != API_InteriorElevationID)
        return;
    const std::string name = TextOf(record.interiorElevation.name);
    const std::string id = TextOf(record.interiorElevation.idStr);
    const std::vector<API_Coord>& points = element.memo.intElevCoords;
    // Segments already in the memo are dropped, so the list ends up matching the points one to
    // one.
    element.memo.intElevSegments.clear();
    // Neighbouring points form a segment, so 4 points give 3 segments and 3 databases. Writing k +
    // 1 < size() keeps an empty list from wrapping around, as size() - 1 would.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        API_InteriorElevationSegment segment;
        ZeroFill(segment);
        segment.databaseGuid = AddViewpoint(project, WindowType::InteriorElevation, API_InteriorElevationNavItem, name, id);
        segment.begC = points[k];
        segment.endC = points[k + 1];
        element.memo.intElevSegments.push_back(segment);
    }
}

}  // namespace HostModel
