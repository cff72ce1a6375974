// The project file's MEP elements and MEP section: read back exactly, connections included, and a
// file that gets them wrong is refused with the reason.

#include "HostTestSupport.hpp"

#include <functional>

namespace HostTests {
namespace {

// Builds a document in which a pipe ends at a terminal, and tests both what is read from it and
// what is refused. The first test reads and writes it twice, then asks the model for the
// connection; the second makes one change per case and compares the refusal text. Both start from
// WithConnectedPipe, which adds the two elements to the sample project. The identifiers are fixed
// because pipe and terminal must name each other's element and port, and the tests look the pipe
// up by its own.
const char* const kRoute = "21111111-0000-4000-8000-000000000001";
const char* const kTerminal = "21111111-0000-4000-8000-000000000002";
const char* const kRoutePort = "21111111-0000-4000-8000-000000000003";
const char* const kTerminalPort = "21111111-0000-4000-8000-000000000004";

Json Point(double x, double y, double z)
{
    return {{"x", x}, {"y", y}, {"z", z}};
}

// A pipe along two nodes whose end is joined to a terminal's port.
Json WithConnectedPipe(Json project)
{
    // Two nodes need exactly one segment between them. The first port is an empty object, so its
    // identifier has to be made on reading; the second gives its own and names the terminal's port
    // and element.
    project["elements"].push_back(
        {{"type", "ExternalElem"},
         {"guid", kRoute},
         {"mep",
          {{"kind", "RoutingElement"},
           {"domain", "Piping"},
           {"mepSystem", 2},
           {"nodes", {{{"position", Point(0, 0, 0)}}, {{"position", Point(4, 0, 0)}}}},
           {"segments", {{{"shape", "Circular"}, {"width", 0.05}, {"height", 0.05}, {"referenceId", 20}}}},
           {"ports", {Json::object(), {{"guid", kRoutePort}, {"connectedPort", kTerminalPort}, {"connectedElement", kTerminal}}}}}}});
    // The terminal's port names the pipe's port and element in return, which completes the
    // connection, and lies where the pipe ends, at (4, 0, 0). This element must stay the last one
    // added, since the one-sided check below reaches it with back().
    project["elements"].push_back({{"type", "ExternalElem"},
                                   {"guid", kTerminal},
                                   {"mep",
                                    {{"kind", "Terminal"},
                                     {"domain", "Piping"},
                                     {"position", Point(4, 0, 0)},
                                     {"ports",
                                      {{{"guid", kTerminalPort},
                                        {"name", "Connection"},
                                        {"position", Point(4, 0, 0)},
                                        {"shape", "Circular"},
                                        {"width", 0.05},
                                        {"height", 0.05},
                                        {"domain", "Piping"},
                                        {"mepSystem", 2},
                                        {"connectedPort", kRoutePort},
                                        {"connectedElement", kRoute}}}}}}});
    return project;
}

TEST(MEPProjectFileTest, ElementsAndSettingsReadBackExactly)
{
    const Json document = WithConnectedPipe(HostModel::ProjectToJson(HostModel::SampleProject()));
    HostModel::Project project;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(document, project, error)) << error;
    const Json written = HostModel::ProjectToJson(project);
    HostModel::Project reread;
    ASSERT_TRUE(HostModel::ProjectFromJson(written, reread, error)) << error;
    // The document can't stand in for the first writing here: it has no identifier for the pipe's
    // first port.
    EXPECT_EQ(HostModel::ProjectToJson(reread), written) << "identifiers made on the first read are kept";
    EXPECT_EQ(written["mep"], document["mep"]);

    const HostModel::Element* route = HostModel::FindMEPElement(reread, APIGuidFromString(kRoute));
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->mep->ports.size(), 2u) << "a route has its two end ports";
    EXPECT_NE(route->mep->ports[0].guid, APINULLGuid);
    EXPECT_EQ(route->mep->segments[0].crossSection.referenceId, 20);
    // Ports are indexed from zero, so 1 is the end that names the terminal. The document gives
    // this port no mepSystem of its own; the pipe and the terminal's port both have 2.
    const API_MEPPortInfo end = HostModel::MEPPortInfo(reread, *route, 1);
    EXPECT_EQ(end.connectedElement, APIGuidFromString(kTerminal));
    EXPECT_TRUE(end.isPhysicallyConnected);
    EXPECT_EQ(end.mepSystem, 2);
    EXPECT_EQ(HostModel::MEPNetworks(reread).size(), 1u);

    // A connection holds only while both ports name each other.
    Json oneSided = document;
    // Only the terminal's side is erased, and the pipe still names the terminal. Such a file is
    // read without refusal, but the pipe's port then reports no connected element.
    oneSided["elements"].back()["mep"]["ports"][0].erase("connectedPort");
    oneSided["elements"].back()["mep"]["ports"][0].erase("connectedElement");
    ASSERT_TRUE(HostModel::ProjectFromJson(oneSided, reread, error)) << error;
    // The earlier pointer led into the project as it was before this reading, so the pipe is
    // looked up again.
    route = HostModel::FindMEPElement(reread, APIGuidFromString(kRoute));
    // This check tells the two states apart: the network count is 1 with the connection and
    // without it.
    EXPECT_EQ(HostModel::MEPPortInfo(reread, *route, 1).connectedElement, APINULLGuid);
    EXPECT_EQ(HostModel::MEPNetworks(reread).size(), 1u) << "the pipe alone";
}

TEST(MEPProjectFileTest, MalformedMEPMembersAreRefusedWithTheReason)
{
    const Json document = WithConnectedPipe(HostModel::ProjectToJson(HostModel::SampleProject()));
    // The pipe's place depends on how many elements the sample has, so it is searched for. An
    // element without a guid yields an empty text and is passed over; the search ends because
    // WithConnectedPipe added the pipe.
    std::size_t route = 0;
    while (document["elements"][route].value("guid", "") != kRoute)
        ++route;
    // Messages count from one: a pipe at index 10 is reported as Element 11.
    const std::string element = "Element " + std::to_string(route + 1) + " ";
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        // A std::string, because many of these texts are put together at run time from the
        // element's number. The repeated MEP default is entry 4 because it is pushed behind the
        // sample's three, so another default in the sample changes that text.
        std::string message;
    } cases[] = {
        {"one node", [&](Json& p) { p["elements"][route]["mep"]["nodes"].erase(1); },
         element + "its \"mep\" needs two nodes or more and one segment fewer than nodes."},
        {"two nodes in one place", [&](Json& p) { p["elements"][route]["mep"]["nodes"][1]["position"] = Point(0, 0, 0); },
         element + "its \"mep\" has two nodes in one place one after the other."},
        {"a kind that is no word", [&](Json& p) { p["elements"][route]["mep"]["kind"] = "Pipe"; },
         element + "its \"mep\" has the unknown kind \"Pipe\"."},
        {"a route of no domain", [&](Json& p) { p["elements"][route]["mep"].erase("domain"); },
         element + "its \"mep\" is a route without a domain."},
        {"a segment without size", [&](Json& p) { p["elements"][route]["mep"]["segments"][0]["width"] = 0; },
         element + "its \"mep\"'s segment 1 has a cross section without a size."},
        {"a port identifier that is no identifier", [&](Json& p) { p["elements"][route]["mep"]["ports"][1]["connectedPort"] = "x"; },
         element + "its \"mep\"'s port 2 has a \"connectedPort\" that is no identifier."},
        {"MEP data on a wall", [&](Json& p) { p["elements"][0]["mep"] = Json::object(); },
         "Element 1 has \"mep\", which only MEP elements (\"ExternalElem\") have."},
        {"a node with an element's identifier", [&](Json& p) { p["elements"][route]["mep"]["nodes"][0]["guid"] = kTerminal; },
         std::string("The MEP element ") + kRoute + " has a node, segment or port whose identifier " + kTerminal + " is taken."},
        {"a domain's defaults twice", [&](Json& p) { p["mep"]["defaults"].push_back(p["mep"]["defaults"][0]); },
         "The MEP defaults entry 4 is of a domain given before."},
        {"defaults of a shape that is no word", [&](Json& p) { p["mep"]["defaults"][0]["shape"] = "Square"; },
         "The MEP defaults entry 1 has the unknown shape \"Square\"."},
        {"a table of cable carriers", [&](Json& p) { p["mep"]["preferenceTables"][0]["domain"] = "CableCarrier"; },
         "The MEP preference table 1 is of cable carriers, which have none."},
        {"a row without a diameter", [&](Json& p) { p["mep"]["preferenceTables"][0]["rows"][0].erase("diameter"); },
         "The MEP preference table 1's row 1 has no \"diameter\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting again from the intact document keeps the index in route and the entry numbers
        // in the messages right for each case.
        Json changed = document;
        c.change(changed);
        EXPECT_EQ(ProjectFileRefusal(changed), c.message);
    }
}

}  // namespace
}  // namespace HostTests
