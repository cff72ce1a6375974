#pragma once

// What the tests of the element commands share: the sample's elements by their element IDs and
// their parts by kind, request items, and the expected answers.

#include "ProjectCommandsSupport.hpp"

#include <string>
#include <vector>

namespace HostTests {

class ElementCommandsTest : public ProjectCommandsTest {
protected:
    // The sample's element of that element ID.
    API_Guid Guid(const std::string& elementId)
    {
        for (const HostModel::Element& element : host->project.elements.All())
            if (element.elementId == elementId)
                return element.record.header.guid;
        ADD_FAILURE() << "the sample has no element " << elementId;
        return APINULLGuid;
    }

    // The parts of that type the element hosts, in order.
    std::vector<API_Guid> Parts(const API_Guid& owner, API_ElemTypeID type)
    {
        std::vector<API_Guid> parts;
        for (const API_Guid& guid : host->project.elements.HostedBy(owner))
            if (host->project.elements.Find(guid)->record.header.typeID == type)
                parts.push_back(guid);
        return parts;
    }

    HostModel::Element& ElementOf(const API_Guid& guid) { return *host->project.elements.Find(guid); }

    const API_Guid& CurrentDatabaseOfType(HostModel::WindowType type)
    {
        host->project.currentDatabase = host->project.FindDatabaseOfType(type)->guid;
        return host->project.currentDatabase;
    }

    static Json Id(const API_Guid& guid) { return {{"guid", GuidTextOf(guid)}}; }
    static Json Item(const API_Guid& guid) { return {{"elementId", Id(guid)}}; }
    static Json Items(const std::vector<API_Guid>& guids)
    {
        Json items = Json::array();
        for (const API_Guid& guid : guids)
            items.push_back(Item(guid));
        return items;
    }
};

inline constexpr const char* kUnknownGuid = "0000AAAA-0000-0000-0000-000000000000";

}  // namespace HostTests
