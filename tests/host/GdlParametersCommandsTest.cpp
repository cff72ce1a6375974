// The GDL parameter commands in-process: every parameter of library part elements with its value
// list, changes by name, by index, of array items and of whole arrays with the part's dependent
// parameter re-read, every refusal of a change, and the parameter session closed on every path.

#include "ElementCommandsSupport.hpp"

#include <algorithm>

namespace HostTests {
namespace {

// Drives the read and change commands for GDL parameters against a host model in the test process,
// and compares both the JSON answers and the stored elements. Parameters and Set wrap one element
// into a request and unwrap its single answer, Find picks one parameter out of a listing, and
// Stored reaches straight into the model to prepare odd values. A change goes into a parameter
// session first and reaches the element by a later HostElementChange call, so the tests watch the
// stored list and the call log together.
class GdlParametersTest : public ElementCommandsTest {
protected:
    // An answer that holds an error instead of a list comes back as a null value, so a failed read
    // shows up in the expectations of the caller and does not throw here.
    Json Parameters(const API_Guid& guid)
    {
        const Json answer = Run("GetGDLParametersOfElements", {{"elements", {Item(guid)}}});
        return answer.at("gdlParametersOfElements").at(0).value("parameters", Json());
    }

    // Returns a copy, or null when no parameter has the name. Iterating over a null listing runs
    // zero times, so the result of a failed Parameters call may be passed in as it is.
    static Json Find(const Json& parameters, const std::string& name)
    {
        for (const Json& parameter : parameters)
            if (parameter["name"] == name)
                return parameter;
        return nullptr;
    }

    // Sends the changes for one element and returns the first execution result, which is either
    // the success object or the failure with its code and message. The changes are an array, and
    // one refused entry fails the whole element.
    Json Set(const API_Guid& guid, const Json& changes)
    {
        return Run("SetGDLParametersOfElements",
                   {{"elementsWithGDLParameters", {{{"elementId", Id(guid)}, {"gdlParameters", changes}}}}})
            .at("executionResults")
            .at(0);
    }

    // Gives a reference into the element's own memo, so an assignment through it alters the model
    // without a session or a logged change. The name has to be one the element really has, because
    // the iterator is dereferenced after the expectation.
    HostModel::LibraryParameter& Stored(const API_Guid& guid, const std::string& name)
    {
        HostModel::ParameterList& list = ElementOf(guid).memo.parameters;
        auto found = std::find_if(list.begin(), list.end(), [&name](const HostModel::LibraryParameter& p) { return p.name == name; });
        EXPECT_NE(found, list.end()) << name;
        return *found;
    }

    // Counts calls found in the log, not sessions that came to life: an opening the host turns
    // down is counted here and has no closing to match it.
    std::size_t SessionsOpened() { return Calls("HostParameterSessionOpen").size(); }
    std::size_t SessionsClosed() { return Calls("HostParameterSessionClose").size(); }
};

TEST_F(GdlParametersTest, EveryParameterIsListedWithItsValueFlagsAndValueList)
{
    const Json parameters = Parameters(Guid("OBJ-0-TABLE"));
    ASSERT_TRUE(parameters.is_array());
    // The list skips separators but keeps their numbers, so a position in this array and the index
    // member of a parameter can differ.
    for (const Json& parameter : parameters)
        EXPECT_NE(parameter["type"], "Separator");

    EXPECT_EQ(parameters.at(0), Json({{"name", "A"}, {"displayName", "Width"}, {"index", 0}, {"type", "Length"}, {"value", 1.6},
                                      {"isLocked", false}, {"flags", Json::array()}}));
    // The Separator at index 3 leaves a gap in the numbering.
    EXPECT_EQ(parameters.at(2)["index"], 2);
    // Position 3 of the answer carries index 4. A caller who wants to change by index has to use
    // the index member, not the position.
    EXPECT_EQ(parameters.at(3)["index"], 4);
    EXPECT_EQ(Find(parameters, "titleTop"), Json({{"name", "titleTop"}, {"displayName", "Table top"}, {"index", 4}, {"type", "Title"},
                                                  {"value", "Table Top"}, {"isLocked", false}, {"flags", {"BoldName"}}}));
    EXPECT_EQ(Find(parameters, "overhang")["valueDescription"], "5 % of the width");
    EXPECT_EQ(Find(parameters, "legCount")["value"], 4);
    // The first entry has a description and the second has none, which shows that the member is
    // left out when there is no text. The JSON library compares numbers by value, so 4.0 here
    // would also match an integer 4.
    EXPECT_EQ(Find(parameters, "legCount")["possibleValues"],
              Json({{{"value", 4.0}, {"description", "Four legs"}}, {{"value", 6.0}}}));
    EXPECT_EQ(Find(parameters, "legCount")["canHaveCustomValue"], false);
    // Text choices are listed as plain strings, while numeric choices such as those of legCount
    // are objects with a value member.
    EXPECT_EQ(Find(parameters, "finish")["possibleValues"], Json({"Oak", "Walnut", "Birch"}));
    EXPECT_EQ(Find(parameters, "topMaterial")["value"], 3);
    EXPECT_EQ(Find(parameters, "showChairs")["value"], true);
    EXPECT_EQ(Find(parameters, "showChairs")["flags"], Json({"HiddenFromScript"}));

    // Bounds, a step and a word of both bounds, which names none of the kinds.
    const Json angle = Find(parameters, "topAngle");
    EXPECT_EQ(angle["isLocked"], true);
    // Four entries come back in list order: a lower bound, an upper bound, a step with its start
    // and width, and an empty object for the entry whose flag matches no kind. The empty object
    // keeps the number of entries the same as in the part.
    EXPECT_EQ(angle["possibleValues"], Json({{{"value", 0.0}, {"flag", "GreaterThanOrEqual"}},
                                             {{"value", 90.0}, {"flag", "LessThanOrEqual"}},
                                             {{"flag", "Step"}, {"stepBegin", 0.0}, {"stepValue", 15.0}, {"description", "15 degree steps"}},
                                             Json::object()}));
    EXPECT_EQ(angle["canHaveCustomValue"], true);

    const Json legs = Find(parameters, "legPositions");
    EXPECT_EQ(legs["dimension1"], 2);
    EXPECT_EQ(legs["dimension2"], 3);
    // Array values come as one flat list, with the two dimensions beside it to cut it up again: 2
    // rows of 3 make 6 numbers.
    EXPECT_EQ(legs["value"], Json({0.1, 0.8, 1.5, 0.1, 0.8, 1.5}));
    EXPECT_EQ(legs["itemDescriptions"].size(), 6u);
    // Item 3 is row 2, column 1, since (2 - 1) * 3 + (1 - 1) = 3. Storing column by column would
    // put another text here.
    EXPECT_EQ(legs["itemDescriptions"][3], "back left") << "row by row";
    EXPECT_EQ(Find(parameters, "legCounts")["value"], Json({2, 2}));
    EXPECT_EQ(Find(parameters, "labels")["value"], Json({"north", "south"}));
    // Items of an array are converted by the array's type just as single values are, so switches
    // answer words and flagsList answers booleans.
    EXPECT_EQ(Find(parameters, "switches")["value"], Json({"On", "Off"}));
    EXPECT_EQ(Find(parameters, "flagsList")["value"], Json({true, false}));
    EXPECT_FALSE(Find(parameters, "style").contains("value")) << "a dictionary has no value";
    EXPECT_EQ(SessionsOpened(), SessionsClosed());
}

TEST_F(GdlParametersTest, EachItemAnswersItsParametersOrItsOwnError)
{
    const API_Guid lamp = Guid("LMP-0-1");
    Stored(lamp, "lightOn").number = 0.4;  // truncated: off
    Stored(lamp, "shadePen").valueList.numbers.resize(255);  // the whole pen table is no list
    // Four elements in one request: no id, an unknown id, a window without a part, and the lamp.
    // The answers keep that order and an error in one does not stop those after it.
    const Json answer = Run("GetGDLParametersOfElements",
                            {{"elements", {Json::object(), Item(APIGuidFromString(kUnknownGuid)), Item(Guid("WIN-0-S2")), Item(lamp)}}});
    const Json& results = answer.at("gdlParametersOfElements");
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0], ErrorObject(APIERR_BADPARS, "elementId is missing"));
    EXPECT_EQ(results[1], ErrorObject(APIERR_NOTFOUND, std::string("Not found element with guid ") + kUnknownGuid + "!"));
    // A window placed from no part of the catalogue has no parameter session.
    EXPECT_EQ(results[2], ErrorObject(APIERR_BADPARS, "Failed to get parameters of element with guid " + GuidTextOf(Guid("WIN-0-S2")) + "!"));
    const Json& lampParameters = results[3]["parameters"];
    // The stored 0.4 becomes 0 when truncated and so reads as Off; rounding up from any fraction
    // would have given On.
    EXPECT_EQ(Find(lampParameters, "lightOn")["value"], "Off");
    EXPECT_EQ(Find(lampParameters, "lightColor")["value"], 0.5);
    EXPECT_EQ(Find(lampParameters, "intensity")["possibleValues"],
              Json({{{"value", 0.0}, {"flag", "GreaterThanOrEqual"}}, {{"value", 100.0}, {"flag", "LessThanOrEqual"}}}));
    // Both members disappear together, so a reader sees a parameter without a value list and not
    // one with an empty list.
    EXPECT_FALSE(Find(lampParameters, "shadePen").contains("possibleValues"));
    EXPECT_FALSE(Find(lampParameters, "shadePen").contains("canHaveCustomValue"));

    // A list the session cannot give closes the session all the same; the next element is read.
    Fail(HostOpId::HostParameterSessionParametersGet);
    // The same lamp is asked for twice because the injected failure strikes once: the first read
    // meets it, and the second shows that the session was given back and can be opened again.
    const Json refused = Run("GetGDLParametersOfElements", {{"elements", {Item(lamp), Item(lamp)}}});
    EXPECT_EQ(refused["gdlParametersOfElements"][0],
              ErrorObject(kInjected, "Failed to get parameters of element with guid " + GuidTextOf(lamp) + "!"));
    EXPECT_TRUE(refused["gdlParametersOfElements"][1].contains("parameters"));
    // Four openings were tried, one for the window and three for the lamp, against three closings.
    // The items without a usable id do not get as far as a session.
    EXPECT_EQ(SessionsOpened(), SessionsClosed() + 1) << "only the window's session did not open";
    EXPECT_FALSE(host->parameterSession.has_value());
}

TEST_F(GdlParametersTest, ChangesByNameIndexItemAndWholeArrayAreWrittenAndReadBack)
{
    const API_Guid table = Guid("OBJ-0-TABLE");
    // One request mixes the ways to name a change. Index 6 is legCount, counted with the separator
    // at 3. Item (2, 3) of the 2 by 3 legPositions is flat position (2 - 1) * 3 + (3 - 1) = 5, the
    // last one. The nested parameters member holds a list of its own, whose entries are taken like
    // the outer ones.
    const Json result = Set(table, {{{"name", "A"}, {"value", 2.0}},
                                    {{"index", 6}, {"value", 6}},
                                    {{"name", "legPositions"}, {"index1", 2}, {"index2", 3}, {"value", 1.9}},
                                    {{"name", "shelfHeights"}, {"value", {{1, 2}, {3, 4}}}},
                                    {{"name", "labels"}, {"value", {"east", "west", "up"}}},
                                    {{"parameters", {{{"name", "finish"}, {"value", "Walnut"}}, {{"name", "showChairs"}, {"value", false}}}}}});
    ASSERT_EQ(result, kSucceeded);

    // Reading again goes through a new session, so what follows shows what was written to the
    // element and not what was left in the session that made the change.
    const Json parameters = Parameters(table);
    EXPECT_EQ(Find(parameters, "A")["value"], 2.0);
    // The request does not mention overhang. It is 5 % of A, so 2.0 gives 0.1, and it can be right
    // only if the list was read again after A had changed in the session. Writing back the list
    // from the opening would keep the old figure.
    EXPECT_DOUBLE_EQ(Find(parameters, "overhang")["value"].get<double>(), 0.1) << "the part recomputes the overhang from A";
    EXPECT_EQ(Find(parameters, "legCount")["value"], 6);
    EXPECT_EQ(Find(parameters, "legPositions")["value"], Json({0.1, 0.8, 1.5, 0.1, 0.8, 1.9}));
    EXPECT_EQ(Find(parameters, "legPositions")["itemDescriptions"].size(), 6u) << "an item change keeps the descriptions";
    const Json shelves = Find(parameters, "shelfHeights");
    // shelfHeights had one dimension with 3 items; a nested list turns it into 2 by 2. A whole
    // array may change the shape as well as the values.
    EXPECT_EQ(shelves["dimension1"], 2);
    EXPECT_EQ(shelves["dimension2"], 2);
    EXPECT_EQ(shelves["value"], Json({1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(Find(parameters, "labels")["value"], Json({"east", "west", "up"}));
    EXPECT_EQ(Find(parameters, "finish")["value"], "Walnut");
    EXPECT_EQ(Find(parameters, "showChairs")["value"], false);
    // The size held in the element record has to move along with the parameter, or the element
    // would be drawn from one width and list another.
    EXPECT_EQ(ElementOf(table).record.object.xRatio, 2.0) << "A is the element's first size";
    EXPECT_EQ(ElementOf(table).record.object.yRatio, 0.9);

    // The project file keeps the element's own list.
    const Json dumped = HostModel::ProjectToJson(host->project);
    // The dump is searched by the element's text id. Its parameter entries have a name member as
    // the command's answer does, which is why Find works on both.
    for (const Json& element : dumped["elements"]) {
        if (element.value("elementId", "") == "OBJ-0-TABLE") {
            EXPECT_EQ(Find(element["memo"]["parameters"], "legCount")["value"], 6);
        }
    }

    // A door and a window change as objects do, their sizes following A and B.
    const API_Guid door = Guid("D-0-ENTRY");
    ASSERT_EQ(Set(door, {{{"name", "B"}, {"value", 2.4}}, {{"name", "handleSide"}, {"value", "Left"}}}), kSucceeded);
    // For a door the second size lands in the height of the opening and not in an object ratio, so
    // this path needs its own check.
    EXPECT_EQ(ElementOf(door).record.door.openingBase.height, 2.4);
    EXPECT_EQ(Find(Parameters(door), "handleSide")["value"], "Left");
    const API_Guid window = Guid("WIN-0-S1");
    ASSERT_EQ(Set(window, {{{"name", "sashCount"}, {"value", 3}}}), kSucceeded);
    // Only sashCount was sent; the frame width is another value the part works out again during
    // the change.
    EXPECT_DOUBLE_EQ(Find(Parameters(window), "frameWidth")["value"].get<double>(), 0.09) << "three sashes widen the frame";
    EXPECT_EQ(SessionsOpened(), SessionsClosed());
}

TEST_F(GdlParametersTest, ARefusedChangeAnswersItsMessageAndLeavesTheElementAsItWas)
{
    const API_Guid table = Guid("OBJ-0-TABLE");
    const std::string id = GuidTextOf(table);
    // 40 characters, longer than a parameter name can be. The expected message shows the first 31,
    // so the lookup and the message both use the cut name.
    const std::string longName(40, 'n');
    // A change that must be refused and the end of its message; the common prefix and the error
    // code are added where the answer is compared.
    struct Case {
        Json change;
        std::string message;
    };
    // The cases cover the wrong kind of value, item indexes outside 1 to the dimension, indexes on
    // a single value, a single value for an array, uneven or empty arrays, and names that lead to
    // nothing. Item indexes start at 1, so 0 is out of range. The separator at index 3 is refused
    // by name and by index alike.
    const std::vector<Case> cases = {
        {{{"name", "A"}, {"value", "1.5"}}, "the given value is not a real number for parameter A of element " + id},
        {{{"name", "switches"}, {"index1", 1}, {"value", "on"}}, "the given value is not 'On' or 'Off' for parameter switches of element " + id},
        {{{"name", "finish"}, {"value", 3}}, "the given value is not a string for parameter finish of element " + id},
        {{{"name", "showChairs"}, {"value", 1}}, "the given value is not a boolean for parameter showChairs of element " + id},
        {{{"name", "legCount"}, {"value", 4.5}}, "the given value is not an integer for parameter legCount of element " + id},
        {{{"name", "shelfHeights"}, {"index1", 0}, {"value", 1}}, "index1 must be an integer between 1 and 3 for array parameter shelfHeights of element " + id},
        {{{"name", "legPositions"}, {"index1", 1}, {"index2", 4}, {"value", 1}}, "index2 must be an integer between 1 and 3 for array parameter legPositions of element " + id},
        {{{"name", "legPositions"}, {"index2", 1}, {"value", 1}}, "index2 is given without index1 for parameter legPositions of element " + id},
        {{{"name", "legPositions"}, {"value", 1}}, "legPositions is an array parameter of element " + id +
                                                       ", provide a list value to resize the array or use index1/index2 to change a single item"},
        {{{"name", "A"}, {"index1", 1}, {"value", 1}}, "A is not an array parameter of element " + id + ", index1 and index2 are not allowed"},
        {{{"name", "A"}, {"value", {1, 2}}}, "A is not an array parameter of element " + id + ", provide a single value"},
        {{{"name", "shelfHeights"}, {"value", {{1, 2}, {3}}}}, "the given value is not a valid array for parameter shelfHeights of element " + id +
                                                                   " (use [v1, v2, ...] for one-dimensional and [[v11, v12], [v21, v22]] for two-dimensional arrays)"},
        {{{"name", "shelfHeights"}, {"value", Json::array()}}, "the given value is not a valid array for parameter shelfHeights of element " + id +
                                                                   " (use [v1, v2, ...] for one-dimensional and [[v11, v12], [v21, v22]] for two-dimensional arrays)"},
        {{{"name", "sepTop"}, {"value", 1}}, "sepTop is not a GDL parameter of element " + id},
        {{{"name", longName}, {"value", 1}}, std::string(31, 'n') + " is not a GDL parameter of element " + id},
        {{{"index", 3}, {"value", 1}}, "no GDL parameter with index 3 for element " + id},
        {{{"value", 1}}, "both name and index are missing, one of them must be set!"},
        {{{"name", "A"}}, "value is missing for parameter A of element " + id},
        {{{"name", "style"}, {"value", 1}}, "the value of parameter style of element " + id + " cannot be set, its type is not supported"},
    };
    // Taken once before the loop: if one of the refused requests altered the element, the
    // comparison after the loop would differ.
    const Json before = HostModel::ParameterListToJson(ElementOf(table).memo.parameters);
    for (const Case& c : cases) {
        // A good change first: it reaches the session only, as the element is not changed.
        EXPECT_EQ(Set(table, {{{"name", "ZZYZX"}, {"value", 0.5}}, c.change}), FailedResult(APIERR_BADPARS, "Invalid input: " + c.message))
            << c.change.dump();
    }
    EXPECT_EQ(HostModel::ParameterListToJson(ElementOf(table).memo.parameters), before);
    // The equal list alone could also come from a write of the same values; the missing call shows
    // that the element was not written at all.
    EXPECT_EQ(Calls("HostElementChange").size(), 0u);
    EXPECT_EQ(SessionsOpened(), SessionsClosed());

    // The change lists are empty, which is valid in itself, so these refusals can come only from
    // the element: no id, an id that is not found, and a window that gives no session.
    const Json others = Run("SetGDLParametersOfElements",
                            {{"elementsWithGDLParameters",
                              {{{"gdlParameters", Json::array()}},
                               {{"elementId", Id(APIGuidFromString(kUnknownGuid))}, {"gdlParameters", Json::array()}},
                               {{"elementId", Id(Guid("WIN-0-S2"))}, {"gdlParameters", Json::array()}}}}});
    EXPECT_EQ(others["executionResults"],
              Json({FailedResult(APIERR_BADPARS, "elementId is missing"),
                    FailedResult(APIERR_NOTFOUND, std::string("Failed to find element with guid ") + kUnknownGuid),
                    FailedResult(APIERR_BADPARS, "Failed to change parameters of element with guid " + GuidTextOf(Guid("WIN-0-S2")))}));
}

TEST_F(GdlParametersTest, SingleChangesComeFirstThenWholeArraysAndTextsAreCut)
{
    const API_Guid table = Guid("OBJ-0-TABLE");
    // The name is 8 + 30 = 38 characters and is cut to 31, which leaves 23 of the x. The refusal
    // drops the three good changes before it too, so the next request starts from the unchanged
    // element.
    ASSERT_EQ(Set(table, {{{"name", "legCounts"}, {"value", {5, 6, 7}}},
                          {{"name", "legCounts"}, {"index1", 1}, {"value", 9}},
                          {{"name", "finish"}, {"value", std::string(600, 'w')}},
                          {{"name", std::string("titleTop") + std::string(30, 'x')}, {"value", "never"}}}),
              FailedResult(APIERR_BADPARS, "Invalid input: titleTop" + std::string(23, 'x') + " is not a GDL parameter of element " +
                                               GuidTextOf(table)));
    // The whole array stands before the item change in the request but is applied after it.
    // Applied in request order, the result would be 9, 6, 7.
    ASSERT_EQ(Set(table, {{{"name", "legCounts"}, {"value", {5, 6, 7}}},
                          {{"name", "legCounts"}, {"index1", 1}, {"value", 9}},
                          {{"name", "finish"}, {"value", std::string(600, 'w')}}}),
              kSucceeded);
    const Json parameters = Parameters(table);
    EXPECT_EQ(Find(parameters, "legCounts")["value"], Json({5, 6, 7})) << "the whole array overwrites the earlier item change";
    EXPECT_EQ(Find(parameters, "legCounts")["dimension1"], 3);
    // 600 characters were sent and 512 are kept. A text that is too long is shortened without a
    // refusal, unlike a number of the wrong kind.
    EXPECT_EQ(Find(parameters, "finish")["value"], std::string(512, 'w'));

    // No change at all still writes the element's list back.
    host->logs.Calls(true);
    // The log was emptied just before, so the single HostElementChange counted below belongs to
    // this request and not to the successful one above.
    EXPECT_EQ(Set(table, Json::array()), kSucceeded);
    EXPECT_EQ(Calls("HostElementChange").size(), 1u);
}

TEST_F(GdlParametersTest, AFailedReReadFailsTheElementWithoutWritingAnEmptyList)
{
    const API_Guid table = Guid("OBJ-0-TABLE");
    const Json before = HostModel::ParameterListToJson(ElementOf(table).memo.parameters);
    // The first read opens the item; the read after the change fails.
    Fail(HostOpId::HostParameterSessionParametersGet, kInjected, 1);
    // The parameter itself was changed in the session, yet the message speaks of the whole
    // element, because the step that failed is the reading of the complete list. Going on without
    // it would write a list with nothing in it.
    EXPECT_EQ(Set(table, {{{"name", "A"}, {"value", 3.0}}}),
              FailedResult(kInjected, "Failed to change parameters of element with guid " + GuidTextOf(table)));
    EXPECT_EQ(HostModel::ParameterListToJson(ElementOf(table).memo.parameters), before);
    // Has to be checked before the last failure below, since that one does reach
    // HostElementChange.
    EXPECT_EQ(Calls("HostElementChange").size(), 0u);

    // A failure while one parameter is being changed names that parameter; the other two steps
    // answer with the message for the element.
    Fail(HostOpId::HostParameterSessionParameterChange);
    EXPECT_EQ(Set(table, {{{"name", "A"}, {"value", 3.0}}}),
              FailedResult(kInjected, "Failed to change parameter A of element with guid " + GuidTextOf(table)));
    // The last step fails here: the session holds the new A, but the element keeps its list
    // because the write was turned down.
    Fail(HostOpId::HostElementChange);
    EXPECT_EQ(Set(table, {{{"name", "A"}, {"value", 3.0}}}),
              FailedResult(kInjected, "Failed to change parameters of element with guid " + GuidTextOf(table)));
    EXPECT_EQ(HostModel::ParameterListToJson(ElementOf(table).memo.parameters), before);
    // Each of the three failures struck at another step, and the session was closed after all of
    // them.
    EXPECT_EQ(SessionsOpened(), SessionsClosed());
    EXPECT_FALSE(host->parameterSession.has_value());
}

}  // namespace
}  // namespace HostTests
