/*
 * Translates between window type numbers and wire names by scanning one shared table in both
 * directions, and builds the object that describes a database from its id, type and texts. An
 * unknown name gives no value and an unknown type gives "Other", so "Other" does not translate
 * back to a type.
 */
#include "Src/Databases/DatabaseDescriptions.hpp"

namespace Ombravo {

namespace {

struct WindowTypeName {
    API_WindowTypeID type;
    const char* name;
};

constexpr WindowTypeName kWindowTypeNames[] = {
    {APIWind_FloorPlanID, "FloorPlan"}, {APIWind_SectionID, "Section"},     {APIWind_DetailID, "Detail"},
    {APIWind_3DModelID, "3D"},          {APIWind_LayoutID, "Layout"},       {APIWind_ElevationID, "Elevation"},
    {APIWind_WorksheetID, "Worksheet"}, {APIWind_DocumentFrom3DID, "DocumentFrom3D"},
};

}  // namespace

std::optional<API_WindowTypeID> WindowTypeFromString(const GS::UniString& name)
{
    for (const WindowTypeName& entry : kWindowTypeNames)
        if (name == GS::UniString(entry.name))
            return entry.type;
    return std::nullopt;
}

const char* WindowTypeToString(API_WindowTypeID type)
{
    for (const WindowTypeName& entry : kWindowTypeNames)
        if (entry.type == type)
            return entry.name;
    return "Other";
}

GS::ObjectState DescribeDatabase(const API_DatabaseInfo& database)
{
    // The record's texts are terminated within their 256 units whatever the host wrote.
    auto text = [](const API_UniCharBuffer256& buffer) {
        std::size_t length = 0;
        // The bound is tested before the unit is read, so a text that fills all 256 units ends
        // there without a read past the buffer.
        while (length < 256 && buffer[length] != u'\0')
            ++length;
        return GS::UniString(std::u16string(buffer, length));
    };
    return GS::ObjectState("databaseId", GS::ObjectState("guid", APIGuidToString(database.databaseUnId)), "windowType",
                           WindowTypeToString(database.typeID), "name", text(database.name), "referenceId", text(database.ref));
}

}  // namespace Ombravo
