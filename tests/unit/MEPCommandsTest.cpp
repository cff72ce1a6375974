// The MEP commands' words, and their answers, successes and errors alike, against the response
// schemas the command catalogue documents for them.

#include "AddOnWithHost.hpp"

#include "JSONConversion/JSONConversion.hpp"
#include "JSONConversion/NlohmannBridge.hpp"
#include "Vexal/Commands/MEPCommands.hpp"
#include "server/SchemaCheck.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using ACAPI::MEP::ConnectorShape;
using ACAPI::MEP::Domain;
using Json = nlohmann::ordered_json;

TEST(MEPWordsTest, DomainsAndShapesAreExactWordsBothWays)
{
    const std::pair<const char*, Domain> domains[] = {
        {"Ventilation", Domain::Ventilation}, {"Piping", Domain::Piping}, {"CableCarrier", Domain::CableCarrier}};
    for (const auto& [word, domain] : domains) {
        EXPECT_EQ(ParseMEPDomain(GS::UniString(word)), domain) << word;
        EXPECT_EQ(GetMEPDomainName(domain).ToUtf8(), word);
    }
    const std::pair<const char*, ConnectorShape> shapes[] = {{"Rectangular", ConnectorShape::Rectangular},
                                                             {"Circular", ConnectorShape::Circular},
                                                             {"Oval", ConnectorShape::Oval},
                                                             {"UShape", ConnectorShape::UShape}};
    for (const auto& [word, shape] : shapes) {
        EXPECT_EQ(ParseMEPConnectorShape(GS::UniString(word)), shape) << word;
        EXPECT_EQ(GetMEPConnectorShapeName(shape).ToUtf8(), word);
    }
    // Near misses are refused and not guessed at: a wrong case, a trailing blank, an empty text.
    // "Unknown" is refused too, although the name functions return it, so that word does not make
    // the way back.
    for (const char* other : {"piping", "Piping ", "", "Unknown", "Duct"})
        EXPECT_FALSE(ParseMEPDomain(GS::UniString(other)).has_value()) << other;
    for (const char* other : {"circular", "U-Shape", "", "Unknown"})
        EXPECT_FALSE(ParseMEPConnectorShape(GS::UniString(other)).has_value()) << other;
    // Values without a word of their own, here -1 and 4, get the fallback "Unknown".
    EXPECT_EQ(GetMEPDomainName(static_cast<Domain>(-1)).ToUtf8(), "Unknown");
    EXPECT_EQ(GetMEPConnectorShapeName(static_cast<ConnectorShape>(4)).ToUtf8(), "Unknown");
}

// A command whose documented response schema the host checks answers against.
class DocumentedAnswer : public API_AddOnCommand {
public:
    // Keeps a reference, so the command must outlive this object.
    explicit DocumentedAnswer(const CommandBase& command) : command_(command) {}
    GS::String GetCommandName() const override { return command_.GetCommandName(); }
    GS::String GetCommandNamespace() const override { return command_.GetCommandNamespace(); }
    GS::Optional<GS::UniString> GetDefinitionsDocument() const override { return command_.GetDefinitionsDocument(); }
    GS::Optional<GS::UniString> GetInputSchema() const override { return {}; }
    // The command's documented schema is handed over as the one to check against. This is the
    // point of the wrapper: an answer is compared with the documentation, whatever schema the
    // command itself offers for checking.
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override { return command_.GetDocumentedResponseSchema(); }
    Int32 GetExecutionMode() const override { return 1; }
    bool ShowsProcessWindow() const override { return false; }
    // The test runs the wrapped command directly and passes its answer to the checker, so this
    // body has nothing to do.
    GS::ObjectState Execute(const GS::ObjectState&, GS::ProcessControl&) const override { return {}; }
    // Stays silent because the test asserts the checker's result and prints the answer itself.
    void ReportSchemaViolation(const GS::ObjectState&) const override {}

private:
    const CommandBase& command_;
};

// No add-on is loaded here, so the host knows no identifier for it: this one stands in.
GSErrCode StandInAddOnGuid(API_RegistrationContext, API_Token, API_Guid* addOnGuid)
{
    *addOnGuid = APIGuidFromString("8E1F4B2A-0A0D-4000-8000-4F4D00000001");
    return NoError;
}

class MEPAnswersTest : public AddOnWithHostTest {
protected:
    void SetUp() override
    {
        AddOnWithHostTest::SetUp();
        // A skip in SetUp leaves the function here and keeps the test body from running. The base
        // SetUp has run by then, so the TearDown that still follows finds the host in place.
        if constexpr (OMBRAVO_HOST_VERSION < 28)
            GTEST_SKIP() << "the Archicad 27 host offers no MEP interface";
        table_ = DevHost::BuildHostFunctionTable({});
        // One slot is replaced, found by the operation's position, so a change in the order of the
        // operations does not break it. The other slots keep the functions they were built with.
        table_[static_cast<std::size_t>(HostInterface::HostOperationPosition(HostOpId::HostAddOnGuidGet))] =
            reinterpret_cast<HostFunction>(&StandInAddOnGuid);
        // This hands over a bare pointer to the vector's data, so table_ is a member that lives as
        // long as the test, and it must not be resized while commands run.
        HostInterface::AdoptHostFunctionTable(table_.data());
    }

    // Runs the command and checks its answer against its documented response schema.
    template <typename Command>
    Json Run(const Json& parameters = Json::object())
    {
        // One object per command, so that the checker's schema kept for it stays its own.
        static const Command command;
        // Static like the command it refers to, so the reference stays valid from one call to the
        // next.
        static const DocumentedAnswer documented(command);
        GS::ObjectState tree;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(JSON::ToObjectState(parameters, tree));
        GS::ProcessControl processControl;
        const GS::ObjectState answer = command.Execute(tree, processControl);
        EXPECT_TRUE(checker_.ResponseMatches(documented, answer))
            << command.GetCommandName().ToStdString() << " answered " << JSON::SerializeObjectState(answer);
        return JSON::ToJson(answer);
    }

    static Json Id(const std::string& guid) { return {{"guid", guid}}; }
    static Json Point(double x, double y, double z) { return {{"x", x}, {"y", y}, {"z", z}}; }
    // at() throws when the member is missing, so an error entry in place of an identifier fails
    // the test here instead of sending an empty guid into later requests.
    static std::string GuidOf(const Json& entry, const char* member = "elementId") { return entry.at(member).at("guid").get<std::string>(); }

    DevHost::SchemaChecker checker_;
    std::vector<HostFunction> table_;
};

TEST_F(MEPAnswersTest, EveryAnswerFitsItsDocumentedSchema)
{
    const std::string wall = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3";
    // The coordinates prepare the connections further down. Route 1 starts at (5, 0, 0), where
    // route 0 ends. Route 3 starts at (0, 15, 0), in the middle of route 2's first segment, and
    // route 5 at (0, 40, 0), on the bend of route 4. The last entry has two equal points and so no
    // length.
    const Json routes = Run<CreateMEPRoutingElementsCommand>(
        {{"routingElementsData",
          {{{"domain", "Piping"}, {"nodeCoordinates", {Point(0, 0, 0), Point(5, 0, 0)}}},
           {{"domain", "Piping"}, {"nodeCoordinates", {Point(5, 0, 0), Point(5, 5, 0), Point(10, 5, 0)}}},
           {{"domain", "Piping"}, {"nodeCoordinates", {Point(0, 10, 0), Point(0, 20, 0), Point(10, 20, 0)}}},
           {{"domain", "Piping"}, {"nodeCoordinates", {Point(0, 15, 0), Point(-5, 15, 0)}}},
           {{"domain", "Ventilation"}, {"nodeCoordinates", {Point(0, 30, 0), Point(0, 40, 0), Point(9, 40, 0)}}},
           {{"domain", "Ventilation"}, {"nodeCoordinates", {Point(0, 40, 0), Point(-9, 40, 0)}}},
           {{"domain", "Piping"}, {"nodeCoordinates", {Point(0, 0, 0), Point(0, 0, 0)}}}}}});
    ASSERT_EQ(routes["elements"].size(), 7u);
    ASSERT_TRUE(routes["elements"][5].contains("elementId")) << routes.dump();
    std::vector<std::string> route;
    // Six and not seven: the last entry, the one without length, is not counted on to have an
    // identifier, and GuidOf would throw for it.
    for (std::size_t i = 0; i < 6; ++i)
        route.push_back(GuidOf(routes["elements"][i]));
    // The terminal's guid is the one used later. The other two entries are there for the form of
    // their answers, one without a domain and one of the type "Fitting".
    const Json elements = Run<CreateMEPElementsCommand>(
        {{"elementsData",
          {{{"type", "Terminal"}, {"domain", "Piping"}, {"position", Point(20, 0, 0)}},
           {{"type", "Equipment"}, {"position", Point(30, 0, 0)}},
           {{"type", "Fitting"}, {"position", Point(30, 0, 0)}}}}});
    const std::string terminal = GuidOf(elements["elements"][0]);

    // Joined ports, a merge, a split with its branch, a branch, and refusals.
    const Json connections = Run<ConnectMEPElementsCommand>(
        {{"connectionsData",
          {{{"routingElementId", Id(route[0])}, {"connectToId", Id(route[1])}},
           {{"routingElementId", Id(route[0])}, {"connectToId", Id(terminal)}},
           {{"routingElementId", Id(route[3])}, {"connectToId", Id(route[2])}},
           {{"routingElementId", Id(route[5])}, {"connectToId", Id(route[4])}},
           {{"routingElementId", Id(route[0])}, {"connectToId", Id(route[0])}},
           {{"routingElementId", Id(wall)}, {"connectToId", Id(route[0])}}}}});
    // Results stand in the order of the requests. Index 1 joins route 0 to the terminal at (20, 0,
    // 0), away from the route's nodes, and answers with an empty object. Index 3 is the branch at
    // the bend and answers with one member.
    EXPECT_EQ(connections["connectionResults"][1], Json::object()) << connections.dump();
    EXPECT_EQ(connections["connectionResults"][3].size(), 1u) << connections.dump();

    // A single node position and an element that is no route sit beside a fuller change, so one
    // answer covers several kinds of request. Run checks its form; the values are not looked at.
    Run<ModifyMEPRoutingElementsCommand>(
        {{"routingElementsData",
          {{{"elementId", Id(route[2])}, {"crossSectionWidth", 0.1}, {"mepSystemId", Id("D957F847-85B9-5729-99DB-B385E9A89C4E")}},
           {{"elementId", Id(route[2])}, {"nodePositions", {Point(0, 0, 0)}}},
           {{"elementId", Id(wall)}}}}});
    // The reads come after the creation, the joining and the changes, so that there are MEP
    // elements for them to describe.
    Run<GetMEPElementsCommand>();
    Run<GetMEPElementsCommand>({{"elementTypes", {"Equipment"}}, {"domains", {"Piping"}}});
    Run<GetMEPRoutingElementsCommand>({{"elements", {{{"elementId", Id(route[0])}}, {{"elementId", Id(wall)}}}}});
    Run<GetMEPPortsCommand>({{"elements", {{{"elementId", Id(terminal)}}, {{"elementId", Id(route[2])}}, {{"elementId", Id(wall)}}}}});
    Run<GetMEPDistributionSystemsCommand>();
    Run<GetMEPPreferenceTablesCommand>({{"domain", "Piping"}});
    Run<GetMEPPreferenceTablesCommand>({{"domain", "CableCarrier"}});

    // The whole answer in an error's place.
    host->faults.Fail(HostOpId::HostElementList, APIERR_GENERAL, 0, 1);
    EXPECT_TRUE(Run<GetMEPElementsCommand>().contains("error"));
    host->faults.Fail(HostOpId::HostMEPDistributionSystemsGet, APIERR_GENERAL, 0, 1);
    EXPECT_TRUE(Run<GetMEPDistributionSystemsCommand>().contains("error"));
    host->faults.Fail(HostOpId::HostMEPPreferenceTablesGet, APIERR_GENERAL, 0, 1);
    EXPECT_TRUE(Run<GetMEPPreferenceTablesCommand>({{"domain", "Ventilation"}}).contains("error"));
    // Two bad requests for each command: the list is missing, or "elements" is a number. For a
    // command whose list has another name, the second is again a missing list, beside a member it
    // does not use.
    for (const Json& parameters : {Json::object(), Json{{"elements", 1}}}) {
        EXPECT_TRUE(Run<GetMEPRoutingElementsCommand>(parameters).contains("error"));
        EXPECT_TRUE(Run<GetMEPPortsCommand>(parameters).contains("error"));
        EXPECT_TRUE(Run<CreateMEPRoutingElementsCommand>(parameters).contains("error"));
        EXPECT_TRUE(Run<CreateMEPElementsCommand>(parameters).contains("error"));
        EXPECT_TRUE(Run<ModifyMEPRoutingElementsCommand>(parameters).contains("error"));
        EXPECT_TRUE(Run<ConnectMEPElementsCommand>(parameters).contains("error"));
    }
}

}  // namespace
