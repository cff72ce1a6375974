// The relation and hierarchy commands in-process: relations of every kind the host keeps, the
// elements owners host, the parts of hierarchical elements and the section elements of views,
// with each item's own error and every memo and relation handle given back.

#include "ElementCommandsSupport.hpp"

namespace HostTests {
namespace {

// Asks the host, through the commands, how elements relate, what owners hold and which section
// elements a view has, and compares the whole JSON answers. Relations sends the items of a
// relation request, while Connection and Connections build the nested lists expected for walls and
// beams. Two levels of error are told apart throughout: one that takes the place of a single
// item's answer, and one that takes the place of the whole answer. Where handles or memos are
// involved, the host's call log shows whether they were given back.
class ElementRelationsTest : public ElementCommandsTest {
protected:
    // A null otherType leaves the filter out of the request. The answer is returned whole, so a
    // caller can also compare it with an error that covers the request.
    Json Relations(const std::vector<Json>& items, const Json& otherType = nullptr)
    {
        Json parameters = {{"elements", Json(items)}};
        if (!otherType.is_null())
            parameters["otherElementType"] = otherType;
        return Run("GetRelationsOfElements", parameters);
    }

    static Json Connection(const API_Guid& guid, bool withBeginPoint)
    {
        return {{"elementId", Id(guid)}, {"connectedWithBeginPoint", withBeginPoint}};
    }

    // The five lists have the same type, so the compiler does not notice two of them swapped;
    // their order is that of the keys below. An empty list is still written as an empty array,
    // never left out.
    static Json Connections(Json begin, Json end, Json withReferenceLine, Json toReferenceLine, Json crossing)
    {
        return {{"connectedToBeginPoint", begin},
                {"connectedToEndPoint", end},
                {"connectedWithReferenceLineToEndPoints", withReferenceLine},
                {"connectedToReferenceLine", toReferenceLine},
                {"crossingReferenceLine", crossing}};
    }
};

// Seven items give seven answers at the same positions. The first three fail for different reasons
// (no id, an unknown element, a type without relations), and the four after them are still
// answered. The segment has no connections but keeps its five empty lists, whereas the window
// without rooms gets an empty object.
TEST_F(ElementRelationsTest, EachItemGetsItsRelationsOrItsOwnError)
{
    const Json answer = Relations({Json::object(), Item(APIGuidFromString(kUnknownGuid)), Item(Guid("SL-0")), Item(Guid("B-0-3")),
                                   Item(Parts(Guid("B-0-1"), API_BeamSegmentID).at(0)), Item(Guid("WIN-0-S3")),
                                   Item(Parts(Guid("CW-0-1"), API_CurtainWallPanelID).at(0))});
    const Json none = Json::array();
    EXPECT_EQ(answer, Json({{"relations",
                             {ErrorObject(APIERR_BADPARS, "elementId is missing"), ErrorObject(APIERR_NOTFOUND, "Failed to find the element."),
                              ErrorObject(APIERR_BADPARS, "Element type 'Slab' is not supported. Supported types: Wall, Beam, BeamSegment, Zone, "
                                                          "CurtainWallPanel, Skylight, Window, Door, Roof, Shell."),
                              {{"beamConnections", Connections(none, none, {Connection(Guid("B-0-1"), false), Connection(Guid("B-0-2"), false)},
                                                               none, {Connection(Guid("W-0-PARTY"), true)})}},
                              {{"beamSegmentConnections", Connections(none, none, none, none, none)}},
                              {{"openingRelations", Json::object()}},
                              {{"openingRelations", {{"fromRoom", Id(Guid("Z-0.02"))}, {"toRoom", Id(Guid("Z-0.02"))}}}}}}}));
}

TEST_F(ElementRelationsTest, TheOtherTypeKeepsOnlyRelationsToElementsOfThatType)
{
    // An unknown type name fails the request as a whole, so there is no relations list to look
    // into.
    EXPECT_EQ(Relations({Item(Guid("W-0-S"))}, "Unknown"), ErrorObject(APIERR_BADPARS, "Invalid otherElementType 'Unknown'."));
    const Json none = Json::array();
    // Filtered by Wall, the beam loses its two beam connections and keeps the crossing with the
    // party wall. The emptied list stays in the answer.
    EXPECT_EQ(Relations({Item(Guid("B-0-3")), Item(Guid("D-0-ENTRY"))}, "Wall"),
              Json({{"relations", {{{"beamConnections", Connections(none, none, none, none, {Connection(Guid("W-0-PARTY"), true)})}},
                                   {{"openingRelations", Json::object()}}}}}));
    // The filter applies to the lists of parts too: the wall parts go and the beam parts stay. For
    // B-0-1 the part runs from 0.0 to 11.4.
    const Json zone = Relations({Item(Guid("Z-0.01"))}, "Beam")["relations"][0]["zoneRelations"];
    EXPECT_EQ(zone["wallParts"], none);
    EXPECT_EQ(zone["beamParts"], Json::array({{{"elementId", Id(Guid("B-0-1"))}, {"begDistance", 0.0}, {"endDistance", 11.4}},
                                              {{"elementId", Id(Guid("B-0-3"))}, {"begDistance", 0.0}, {"endDistance", 5.925}}}));
    EXPECT_EQ(zone["elementsGroupedByType"], none) << "the zone relates no beam";
}

TEST_F(ElementRelationsTest, ZoneRelationsGroupTheRelatedElementsInTheHostsOrder)
{
    const Json zone = Relations({Item(Guid("Z-0.01"))})["relations"][0]["zoneRelations"];
    // An assertion, because the checks below index the groups and may not run on a shorter list.
    ASSERT_EQ(zone["elementsGroupedByType"].size(), 4u);
    const auto group = [&](std::size_t i) { return zone["elementsGroupedByType"][i]; };
    // The order within a group is checked as well as that of the groups: wall, door, window,
    // column.
    EXPECT_EQ(group(0), Json({{"elementType", "Wall"}, {"elements", Items({Guid("W-0-S"), Guid("W-0-W"), Guid("W-0-N"), Guid("W-0-PARTY")})}}));
    EXPECT_EQ(group(1)["elementType"], "Door");
    EXPECT_EQ(group(2), Json({{"elementType", "Window"}, {"elements", Items({Guid("WIN-0-S1"), Guid("WIN-0-S2")})}}));
    EXPECT_EQ(group(3)["elementType"], "Column");
    // The second wall part names the edge of the zone it belongs to, here index 2, beside its
    // begin and end distances.
    EXPECT_EQ(zone["wallParts"][1], Json({{"elementId", Id(Guid("W-0-PARTY"))}, {"roomEdgeIndex", 2}, {"begDistance", 0.0}, {"endDistance", 11.4}}));
    EXPECT_FALSE(zone["beamParts"][0].contains("roomEdgeIndex")) << "beam parts carry no zone edge";
}

TEST_F(ElementRelationsTest, ARefusedRelationIsThatItemsError)
{
    // The 1 lets one call through before the refusal, and the refusal happens once: the wall is
    // answered, the zone is refused and the roof is answered again.
    Fail(HostOpId::HostElementRelationsGet, kInjected, 1);
    const Json answer = Relations({Item(Guid("W-0-S")), Item(Guid("Z-0.01")), Item(Guid("RF-01"))});
    EXPECT_TRUE(answer["relations"][0].contains("wallConnections"));
    EXPECT_EQ(answer["relations"][1], ErrorObject(kInjected, "Failed to get the relations of the element."));
    EXPECT_TRUE(answer["relations"][2].contains("roofOrShellRelations"));
    // The zone is the one item here with such a record, so a single dispose call is its own.
    EXPECT_EQ(Calls("HostZoneRelationDispose").size(), 1u) << "the zone's record is released even when the host refused it";
}

// The two kinds of bad owner differ. One without an elementId gets an error in its own place and
// leaves the others alone, while one the host cannot find replaces the whole answer, even though a
// good owner came before it.
TEST_F(ElementRelationsTest, ConnectedElementsOfOwners)
{
    const API_Guid wall = Guid("W-0-S");
    EXPECT_EQ(Run("GetConnectedElements", {{"elements", Items({wall})}, {"connectedElementType", "Door"}}),
              Json({{"connectedElements", {{{"elements", Items({Guid("D-0-ENTRY")})}}}}}));
    EXPECT_EQ(Run("GetConnectedElements", {{"elements", Items({wall})}, {"connectedElementType", "Kitchen"}}),
              ErrorObject(APIERR_BADPARS, "Invalid connectedElementType 'Kitchen'."));
    // Without a type (which the schema requires) every hosted element comes.
    const Json all = Run("GetConnectedElements", {{"elements", {Item(Guid("CW-0-1")), Json::object()}}});
    // The curtain wall's six parts and its handle make seven.
    EXPECT_EQ(all["connectedElements"][0]["elements"].size(), 7u);
    EXPECT_EQ(all["connectedElements"][1], ErrorObject(APIERR_BADPARS, "elementId of owner element is missing"));
    // An owner the host does not know fails the request, whatever the owners before and after it.
    host->logs.Calls(true);
    const Json unknown = Run("GetConnectedElements", {{"elements", {Item(wall), Item(APIGuidFromString(kUnknownGuid)), Item(wall)}},
                                                      {"connectedElementType", "Window"}});
    EXPECT_EQ(unknown, ErrorObject(APIERR_NOTFOUND, "Failed to get the connected elements."));
    // The log was emptied before this request, so the two calls are those for the wall and the
    // unknown owner; the third item was never reached.
    EXPECT_EQ(Calls("HostConnectedElementsGet").size(), 2u) << "no owner is asked about after the refusal";
}

// Three owners with parts, one item without an id and one unknown element share a request, and
// here both bad items get errors in their own places.
TEST_F(ElementRelationsTest, SubelementListsComeInMemoOrderAndOnlyWhenTheyHoldParts)
{
    const API_Guid railing = Guid("RL-0-1");
    const Json answer = Run("GetSubelementsOfHierarchicalElements",
                            {{"elements", {Item(railing), Item(Guid("B-0-1")), Item(Guid("C-0-2")), Json::object(), Item(APIGuidFromString(kUnknownGuid))}}});
    const Json& railingParts = answer["subelements"][0];
    // The names are gathered in a vector because their order is being tested, which a lookup by
    // name would not show.
    std::vector<std::string> members;
    for (const auto& [member, list] : railingParts.items())
        members.push_back(member);
    EXPECT_EQ(members, (std::vector<std::string>{"railingNodes", "railingSegments", "railingPosts", "railingRailEnds", "railingHandrailEnds",
                                                 "railingToprailEnds", "railingRails", "railingToprails", "railingHandrails", "railingPatterns",
                                                 "railingInnerPosts", "railingPanels", "railingBalusterSets", "railingBalusters"}));
    EXPECT_EQ(railingParts["railingBalusters"], Items(Parts(railing, API_RailingBalusterID)));
    // The beam has segments and nothing else, so one member is expected and no empty lists for the
    // other kinds of part.
    EXPECT_EQ(answer["subelements"][1], Json({{"beamSegments", Items(Parts(Guid("B-0-1"), API_BeamSegmentID))}}));
    EXPECT_EQ(answer["subelements"][2], Json({{"columnSegments", Items(Parts(Guid("C-0-2"), API_ColumnSegmentID))}}));
    EXPECT_EQ(answer["subelements"][3], ErrorObject(APIERR_BADPARS, "elementId of hierarchicalElement is missing"));
    EXPECT_EQ(answer["subelements"][4], ErrorObject(APIERR_NOTFOUND, "Failed to get the subelements"));
    // Five items, of which the one without an id reads no memo. The unknown element is among the
    // four, so a memo is released even after its read failed.
    EXPECT_EQ(Calls("HostElementMemoDispose").size(), 4u) << "every memo read is released";
}

TEST_F(ElementRelationsTest, SectionElementsNameTheirOwnersWhereTheOwnerCanBeRead)
{
    LoadChangedSample([](Json& project) {
        // Gives one section element an owner that does not exist, before the project is loaded.
        for (Json& element : project["elements"])
            if (element.value("elementId", "") == "SE-A-SL-0")
                element["parentGuid"] = kUnknownGuid;
    });
    // The section has to be looked up after the load above and made current before the command,
    // which lists the current database when none is named.
    const API_Guid section = CurrentDatabaseOfType(HostModel::WindowType::Section);
    const Json answer = Run("GetSectionElements");
    ASSERT_EQ(answer["sectionElements"].size(), 4u);
    EXPECT_EQ(answer["sectionElements"][0],
              Json({{"sectionElementId", Id(Guid("SE-A-W-0-S"))}, {"ownerElementId", Id(Guid("W-0-S"))}, {"ownerElementType", "Wall"}}));
    // The owner's guid is still reported, as the section element holds it, but the type is left
    // out because that takes reading the owner.
    EXPECT_EQ(answer["sectionElements"][2], Json({{"sectionElementId", Id(Guid("SE-A-SL-0"))}, {"ownerElementId", {{"guid", kUnknownGuid}}}}));
    EXPECT_EQ(answer["sectionElements"][3]["ownerElementType"], "Column");
    // Results by database belong to requests that name databases.
    EXPECT_FALSE(answer.contains("executionResultForDatabases"));

    Fail(HostOpId::HostElementList);
    // An empty list of databases counts as none given: the message speaks of the current database.
    EXPECT_EQ(Run("GetSectionElements", {{"databases", Json::array()}}),
              ErrorObject(kInjected, "Failed to list the section elements of the current database."));
    // The first switch, into the section, goes through and the second, back to the starting
    // database, is refused. That failure replaces the whole answer, even though the section itself
    // was reached.
    Fail(HostOpId::HostDatabaseMakeCurrent, kInjected, 1);
    EXPECT_EQ(Run("GetSectionElements", {{"databases", {{{"databaseId", Id(section)}}}}}),
              ErrorObject(kInjected, "Failed to retrieve the starting database or to switch back to it after execution."));
}

}  // namespace
}  // namespace HostTests
