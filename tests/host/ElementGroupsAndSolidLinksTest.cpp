// The element grouping and solid element operation commands in-process: each item's answer and
// message, nesting, the Suspend Groups mode, the solid operations and flags as the host keeps
// them, and reads of links the host refuses.

#include "ElementCommandsSupport.hpp"

namespace HostTests {
namespace {

// Sends the commands for element groups and solid element links to the add-on and checks both the
// answers and the state the host keeps afterwards. Answers follow the order of the items in a
// request, so good and bad items are mixed to show that a failed one leaves the others alone. Undo
// titles tell which steps ran. A refusal injected with Fail is used up by the next call of that
// operation, so each one stands directly before the request it is meant for.
class ElementGroupsTest : public ElementCommandsTest {
protected:
    static Json GroupItem(const API_Guid& guid) { return {{"groupId", Id(guid)}}; }
    Json CreateGroups(const std::vector<Json>& groups) { return Run("CreateGroups", {{"elementGroups", Json(groups)}}); }
};

TEST_F(ElementGroupsTest, EachGroupOfARequestIsAnsweredInOneUndoStep)
{
    const API_Guid table = Guid("OBJ-0-TABLE");
    const API_Guid lamp = Guid("LMP-0-1");
    // The second request names only one usable element, since the item without an elementId does
    // not count. The fourth has a parent but no elements, and the missing list is what gets
    // reported. The fifth has two good walls but an unknown parent, so it fails with the code for
    // something not found.
    const Json answer = CreateGroups({{{"elements", Items({table, lamp})}},
                                      {{"elements", {Item(Guid("W-1-S")), Json::object()}}},
                                      {{"elements", Json::array()}},
                                      {{"parentGroupId", Id(Guid("W-1-S"))}},
                                      {{"elements", Items({Guid("W-1-N"), Guid("W-1-E")})}, {"parentGroupId", Id(APIGuidFromString(kUnknownGuid))}}});
    const API_Guid created = APIGuidFromString(answer["groupGuids"][0]["groupId"]["guid"].get<std::string>().c_str());
    EXPECT_NE(created, APINULLGuid);
    EXPECT_EQ(answer["groupGuids"][1], ErrorObject(APIERR_BADPARS, "At least two elements or groups are required to create a group."));
    EXPECT_EQ(answer["groupGuids"][2], ErrorObject(APIERR_BADPARS, "Elements array is missing or empty."));
    EXPECT_EQ(answer["groupGuids"][3], ErrorObject(APIERR_BADPARS, "Elements array is missing or empty."));
    EXPECT_EQ(answer["groupGuids"][4], ErrorObject(APIERR_NOTFOUND, "Failed to create group."));
    EXPECT_EQ(UndoTitles(), std::vector<std::string>{"Create Element Groups"});
    EXPECT_EQ(ElementOf(table).record.header.groupGuid, created) << "a member's header names its group";
}

TEST_F(ElementGroupsTest, AGroupNestsUnderItsParentAsItsLastMember)
{
    // The column already lies in an inner group. Taking the top group gives the new group a parent
    // that holds another group as well.
    const API_Guid outer = host->project.elements.groups.TopGroupOf(Guid("C-0-1"));
    const Json answer = CreateGroups({{{"elements", Items({Guid("OBJ-0-TABLE"), Guid("LMP-0-1")})}, {"parentGroupId", Id(outer)}}});
    const API_Guid nested = APIGuidFromString(answer["groupGuids"][0]["groupId"]["guid"].get<std::string>().c_str());
    const Json members = Run("GetElementsOfGroups", {{"groups", {GroupItem(outer)}}})["elementsOfGroups"][0]["elements"];
    EXPECT_EQ(members.back(), Item(nested));
    EXPECT_EQ(Run("GetGroupsOfElements", {{"elements", Items({nested})}}), Json({{"groupGuids", {GroupItem(outer)}}}));
}

TEST_F(ElementGroupsTest, ReadingGroupsAnswersEachItemAndRefusesABadList)
{
    const API_Guid unknown = APIGuidFromString(kUnknownGuid);
    EXPECT_EQ(Run("GetElementsOfGroups", {{"groups", Json::array()}}), Json({{"elementsOfGroups", Json::array()}}));
    // Null stands for a parameter left out, the string for a wrong type, and the array for a list
    // whose item is not an object. An empty list, as above, is valid.
    for (const Json& groups : {Json(), Json("all"), Json::array({1})}) {
        Json parameters = Json::object();
        if (!groups.is_null())
            parameters["groups"] = groups;
        EXPECT_EQ(Run("GetElementsOfGroups", parameters), ErrorObject(APIERR_BADPARS, "Invalid or missing 'groups' parameter."));
        EXPECT_EQ(Run("GetGroupsOfElements", groups.is_null() ? Json::object() : Json{{"elements", groups}}),
                  ErrorObject(APIERR_BADPARS, "Invalid or missing 'elements' parameter."));
    }
    EXPECT_EQ(Run("GetElementsOfGroups", {{"groups", {Json::object(), GroupItem(unknown)}}}),
              Json({{"elementsOfGroups", {ErrorObject(APIERR_BADPARS, "groupId is missing"),
                                          ErrorObject(APIERR_NOTFOUND, "Failed to get the elements of the group.")}}}));
    EXPECT_EQ(Run("GetGroupsOfElements", {{"elements", {Json::object(), Item(unknown), Item(Guid("W-0-S"))}}}),
              Json({{"groupGuids", {ErrorObject(APIERR_BADPARS, "elementId is missing"),
                                    ErrorObject(APIERR_NOTFOUND, "Failed to get the group of the element."),
                                    ErrorObject(APIERR_GENERAL, "The element is not part of any group.")}}}));
}

TEST_F(ElementGroupsTest, TheSuspendGroupsMode)
{
    EXPECT_EQ(Run("SetSuspendGroupsMode", {{"suspendGroups", "yes"}}), ErrorObject(APIERR_BADPARS, "Invalid or missing 'suspendGroups' parameter."));
    EXPECT_EQ(Run("SetSuspendGroupsMode", {{"suspendGroups", true}}), Json({{"executionResult", kSucceeded}}));
    EXPECT_TRUE(host->project.elements.groups.suspended);
    Fail(HostOpId::HostSuspendGroupsModeSet);
    // A host refusal comes back inside executionResult, while the wrong type above is answered by
    // a bare error object.
    EXPECT_EQ(Run("SetSuspendGroupsMode", {{"suspendGroups", false}}),
              Json({{"executionResult", FailedResult(kInjected, "Failed to set the Suspend Groups mode.")}}));
    Fail(HostOpId::HostSuspendGroupsModeGet);
    EXPECT_EQ(Run("GetSuspendGroupsMode"), ErrorObject(kInjected, "Failed to get the Suspend Groups mode."));
    // The injected refusal was for one call. The mode is still true because the refused change
    // left it as it was.
    EXPECT_EQ(Run("GetSuspendGroupsMode"), Json({{"suspendGroups", true}}));
    EXPECT_TRUE(UndoTitles().empty()) << "the mode is no change of the model";
}

// Links are written as pairs of target and operator; the optional operation and flags are added by
// the test that needs them.
class SolidLinksTest : public ElementCommandsTest {
protected:
    Json Create(const std::vector<Json>& links) { return Run("CreateSolidElementLinks", {{"solidLinks", Json(links)}}); }
    Json Link(const API_Guid& target, const API_Guid& operatorElement) { return {{"targetId", Id(target)}, {"operatorId", Id(operatorElement)}}; }
};

TEST_F(SolidLinksTest, OperationsAndFlagsReachTheHostAsItsCodesAndBits)
{
    const API_Guid roof = Guid("RF-01");
    // A null operation or flags means that the key is left out of the request; code and bits are
    // what the host must then hold.
    struct Case {
        const char* element;
        Json operation;
        Json flags;
        GSType code;
        UInt32 bits;
    };
    // Names are matched with their case: intersection in lower case, an unknown name and no name
    // all become SSUB, without an error. inheritOperatorAttributes sets 0x1 and skipPolygonHoles
    // 0x4, so both give 0x5. Each case has its own target because a second link between the same
    // two elements is refused.
    const Case cases[] = {
        {"W-3-S", "Intersection", {{"inheritOperatorAttributes", true}, {"skipPolygonHoles", false}}, MakeFourCharCode("SINT"), 0x1},
        {"W-3-E", "Addition", {{"inheritOperatorAttributes", true}, {"skipPolygonHoles", true}}, MakeFourCharCode("SADD"), 0x5},
        {"W-3-N", "SubtractionDownwards", {{"skipPolygonHoles", true}}, MakeFourCharCode("SSUD"), 0x4},
        {"W-3-W", "intersection", nullptr, MakeFourCharCode("SSUB"), 0},
        {"W-3-PARTY", nullptr, nullptr, MakeFourCharCode("SSUB"), 0},
        {"SL-3", "Union", nullptr, MakeFourCharCode("SSUB"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Json link = Link(Guid(c.element), roof);
        if (!c.operation.is_null())
            link["operation"] = c.operation;
        if (!c.flags.is_null())
            link["linkFlags"] = c.flags;
        ASSERT_EQ(Create({link}), Json({{"executionResults", {kSucceeded}}}));
        const HostModel::SolidLink* kept = host->project.elements.solidLinks.Find(Guid(c.element), roof);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->operation, c.code);
        EXPECT_EQ(kept->flags, c.bits);
    }
}

TEST_F(SolidLinksTest, EachLinkIsAnsweredWithItsOwnResult)
{
    const API_Guid wall = Guid("W-0-S");
    const API_Guid slab = Guid("SL-0");
    // After the first link come one without an operator, the same link again, an element linked to
    // itself and a zone as target. The missing id has a message of its own; the other three share
    // the general failure message and the same code.
    const Json answer = Create({Link(wall, slab), {{"targetId", Id(wall)}}, Link(wall, slab), Link(wall, wall), Link(Guid("Z-0.01"), slab)});
    const Json refused = FailedResult(APIERR_BADPARS, "Failed to create solid element link.");
    EXPECT_EQ(answer, Json({{"executionResults",
                             {kSucceeded, FailedResult(APIERR_BADPARS, "targetId or operatorId is missing."), refused, refused, refused}}}));
    EXPECT_EQ(UndoTitles(), std::vector<std::string>{"CreateSolidElementLinks"});
    // The first item swaps target and operator and finds no link, so a link has a direction. The
    // last item names it the right way round and removes it.
    EXPECT_EQ(Run("RemoveSolidElementLinks", {{"solidLinks", {Link(slab, wall), Json{{"operatorId", Id(wall)}}, Link(wall, slab)}}}),
              Json({{"executionResults", {FailedResult(APIERR_NOTFOUND, "Failed to remove solid element link."),
                                          FailedResult(APIERR_BADPARS, "targetId or operatorId is missing."), kSucceeded}}}));
    EXPECT_TRUE(host->project.elements.solidLinks.All().empty());
}

TEST_F(SolidLinksTest, ALinkWhoseOperationOrFlagsCannotBeReadIsAnErrorNotASubtraction)
{
    const API_Guid wall = Guid("W-0-S");
    const API_Guid slab = Guid("SL-0");
    Create({Link(wall, slab)});
    host->logs.Calls(true);
    const Json none = Json::array();
    EXPECT_EQ(Run("GetSolidElementLinks", {{"elements", {Json::object(), Item(APINULLGuid)}}}),
              Json({{"solidLinks", {{{"solidLinksWithTheGivenTarget", none}, {"solidLinksWithTheGivenOperator", none}},
                                    {{"solidLinksWithTheGivenTarget", none}, {"solidLinksWithTheGivenOperator", none}}}}}));
    EXPECT_TRUE(Calls("HostSolidLinkOperatorsGet").empty()) << "no element, no host call";

    Fail(HostOpId::HostSolidLinkOperationGet);
    EXPECT_EQ(Run("GetSolidElementLinks", {{"elements", Items({wall})}}),
              Json({{"solidLinks", {ErrorObject(kInjected, "Failed to get the operation of a solid element link.")}}}));
    Fail(HostOpId::HostSolidLinkFlagsGet);
    // The slab is the operator of the link, so this read reaches the link from the other side than
    // the wall's did.
    EXPECT_EQ(Run("GetSolidElementLinks", {{"elements", Items({slab})}}),
              Json({{"solidLinks", {ErrorObject(kInjected, "Failed to get the flags of a solid element link.")}}}));
    // A list the host cannot give stays empty.
    Fail(HostOpId::HostSolidLinkOperatorsGet);
    // The link still exists, yet the answer shows none and no error. A refused operation or flags
    // read, as above, does turn the item into an error.
    EXPECT_EQ(Run("GetSolidElementLinks", {{"elements", Items({wall})}}),
              Json({{"solidLinks", {{{"solidLinksWithTheGivenTarget", none}, {"solidLinksWithTheGivenOperator", none}}}}}));
}

}  // namespace
}  // namespace HostTests
