// The element model in the project file: parts inside their owners' memos, groups, relations,
// solid links and renovation rules written and read back, what the reader refuses, and
// references to elements a file does not have dropped as a deletion drops them.

#include "HostTestSupport.hpp"

#include <functional>

namespace HostTests {
namespace {

// Edits the JSON form of the sample project and reads it back, to check what a project file keeps,
// refuses and drops. The file tests start from SampleDocument, which builds a new document on each
// call, change it in place through ElementNamed and hand it to Read. A round trip must give the
// same document again, a broken rule must give its own message, and a file with elements taken out
// must still load. The last test needs no document: it checks the table of part kinds.
Json SampleDocument()
{
    return HostModel::ProjectToJson(HostModel::SampleProject());
}

// Returns a reference into the document, so an assignment through it edits the file about to be
// read. The reference must not be kept once the elements array grows or shrinks. An element
// without an elementId compares as an empty string, and a name that is not found throws and so
// ends the test.
Json& ElementNamed(Json& project, const std::string& elementId)
{
    for (Json& element : project["elements"])
        if (element.value("elementId", "") == elementId)
            return element;
    throw std::runtime_error("no element " + elementId);
}

// Success comes back as an empty string, so that a test comparing with "" prints the reader's
// message when the read fails.
std::string Read(const Json& document, HostModel::Project& project)
{
    std::string error;
    return HostModel::ProjectFromJson(document, project, error) ? std::string() : error;
}

TEST(ElementModelFileTest, EverythingBetweenElementsSurvivesTheFile)
{
    Json document = SampleDocument();
    const std::string roof = ElementNamed(document, "RF-01")["guid"];
    const std::string wall = ElementNamed(document, "W-3-S")["guid"];
    // The link spells out all four of its keys because the written form is compared with it as a
    // whole.
    document["solidLinks"] = {{{"target", wall}, {"operator", roof}, {"operation", "SSUU"}, {"flags", 5}}};
    document["renovationFilterRules"] = {{{"filter", document["activeRenovationFilter"]}, {"existing", "Show"}, {"new", "Override"}, {"demolished", "Hide"}}};
    ElementNamed(document, "W-3-S")["renovationStatus"] = 3;
    HostModel::Project project;
    ASSERT_EQ(Read(document, project), "");
    const Json written = HostModel::ProjectToJson(project);
    EXPECT_EQ(written["solidLinks"], document["solidLinks"]);
    EXPECT_EQ(written["renovationFilterRules"], document["renovationFilterRules"]);
    // Comparing the two sections first makes a loss in either show by itself; the whole document
    // also covers the changed renovationStatus.
    EXPECT_EQ(written, document);

    // Parts are elements of the store, written inside their owner.
    const API_Guid curtainWall = APIGuidFromString(ElementNamed(document, "CW-0-1")["guid"].get<std::string>().c_str());
    EXPECT_EQ(project.elements.PartRecordsOf(curtainWall).size(), 6u);
    for (const Json& element : written["elements"])
        EXPECT_NE(element["type"], "CurtainWallPanel");
}

TEST(ElementModelFileTest, TheReaderRefusesWhatTheElementModelCannotHold)
{
    // ElementNamed needs a document it may change, so the two guids are looked up in throwaway
    // copies and the sample stays untouched for the cases.
    const Json sample = SampleDocument();
    const std::string wall = [&] { Json copy = sample; return ElementNamed(copy, "W-0-S")["guid"].get<std::string>(); }();
    const std::string slab = [&] { Json copy = sample; return ElementNamed(copy, "SL-0")["guid"].get<std::string>(); }();
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        const char* error;
    } cases[] = {
        {"a part outside its owner",
         [](Json& p) { p["elements"].push_back(ElementNamed(p, "CW-0-1")["memo"]["cWallPanels"][0]); p["elements"].back()["type"] = "CurtainWallPanel"; },
         "is a part (\"CurtainWallPanel\"), which its owner's memo holds"},
        {"a member of two groups", [&](Json& p) { p["groups"][1]["members"].push_back(p["groups"][0]["members"][0]); }, "is a member of more than one group"},
        {"a group holding itself", [](Json& p) { p["groups"][0]["members"].push_back(p["groups"][1]["guid"]); }, "holds itself"},
        {"an element naming another group", [](Json& p) { ElementNamed(p, "W-0-S")["groupGuid"] = p["groups"][0]["guid"]; },
         "names a group that does not hold it"},
        {"connections of a slab", [&](Json& p) { p["relations"]["connections"][0]["element"] = slab; }, "cannot have this relation"},
        {"a link twice", [&](Json& p) { p["solidLinks"] = {{{"target", wall}, {"operator", slab}}, {{"target", wall}, {"operator", slab}}}; },
         "joins two elements a link joins already"},
        {"an unknown operation", [&](Json& p) { p["solidLinks"] = {{{"target", wall}, {"operator", slab}, {"operation", "CUT"}}}; },
         "an operation the host does not know"},
        {"a rule of no display", [](Json& p) { p["renovationFilterRules"] = {{{"filter", p["activeRenovationFilter"]}, {"new", "Ghost"}}}; },
         "neither \"Show\", \"Override\" nor \"Hide\""},
    };
    for (const auto& c : cases) {
        Json document = sample;
        c.change(document);
        HostModel::Project project;
        // The expected text may stand anywhere in the message. A document read without error gives
        // an empty string, where nothing is found, so wrongly accepting a case fails here too. The
        // second Read runs only when the check fails.
        EXPECT_NE(Read(document, project).find(c.error), std::string::npos) << c.what << ": " << Read(document, project);
    }
}

TEST(ElementModelFileTest, ReferencesToElementsTheFileLacksAreDroppedAsByADeletion)
{
    Json document = SampleDocument();
    // The guids are copied out as strings because the erase below shifts the elements while its
    // predicate is still comparing with them.
    const std::string column = ElementNamed(document, "C-0-1")["guid"];
    const std::string roof = ElementNamed(document, "RF-01")["guid"];
    document["solidLinks"] = {{{"target", column}, {"operator", roof}}};
    const std::string beam = ElementNamed(document, "B-0-3")["guid"];
    Json& elements = document["elements"];
    elements.erase(std::remove_if(elements.begin(), elements.end(), [&](const Json& e) {
                       return e["guid"] == column || e["guid"] == roof || e.value("elementId", "") == "C-0-2" || e["guid"] == beam;
                   }),
                   elements.end());
    HostModel::Project project;
    ASSERT_EQ(Read(document, project), "");
    EXPECT_TRUE(project.elements.groups.All().empty()) << "both groups were emptied";
    // The link loses both its target and its operator.
    EXPECT_TRUE(project.elements.solidLinks.All().empty());
    EXPECT_TRUE(project.elements.relations.boundedRooms.empty());
    // Connections of other elements may remain, so the map need not be empty, but the beam must no
    // longer be one of its keys.
    for (const auto& [element, lists] : project.elements.relations.connections)
        EXPECT_NE(APIGuid2GSGuid(element).ToString().ToStdString(), beam);
}

TEST(ElementModelFileTest, EveryKindOfPartIsReadByTheSubelementMask)
{
    // Collects the bits of the kinds visited so far, so that each new mask is compared with all
    // those before it: 0b011 after 0b001 would fail on the shared lowest bit.
    UInt64 seen = 0;
    for (const HostModel::SubElementKind& kind : HostModel::SubElementKinds()) {
        // The complement leaves bits 30, 62 and 63, so a kind whose mask has one of these fails.
        EXPECT_EQ(kind.memoMask & ~0x3FFFFFFFBFFFFFFFull, 0u) << kind.memoMember;
        EXPECT_EQ(seen & kind.memoMask, 0u) << kind.memoMember << " shares a mask bit";
        seen |= kind.memoMask;
    }
    // A kind added to the table or taken from it has to be counted here as well.
    EXPECT_EQ(HostModel::SubElementKinds().size(), 27u);
}

}  // namespace
}  // namespace HostTests
