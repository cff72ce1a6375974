// The attribute commands whose content lives in the extended definitions: fills with their
// motif, composites with their skins and separators, pen tables with their 255 pens. Also the
// host's refusal of counts that outgrow their lists, which keeps every reader inside them.

#include "AttributeCommandsSupport.hpp"

#include "ops/HostOperationImplementations.hpp"

#include <array>
#include <cstring>
#include <functional>
#include <string>

namespace HostTests {
namespace {

// Fills.

TEST_F(AttributeCommandsTest, BitPatternsAreReadAsPairsOfHexadecimalDigits)
{
    // One row per input: the text handed to CreateFills, the eight raw bytes expected in the
    // record, and the sixteen digits GetFills is expected to answer.
    struct Case {
        const char* given;
        std::array<UInt8, 8> stored;
        const char* answered;
    };
    // Each pair is parsed by itself, so a bad digit cuts short its own pair but not the ones after
    // it: "1G2x" gives 1 from "1G" and 2 from "2x", and "zz" gives 0 while "01" still lands in the
    // second byte. Bytes that no pair reaches are zero in a new fill.
    const Case cases[] = {
        {"FF00FF00FF00FF00", {255, 0, 255, 0, 255, 0, 255, 0}, "FF00FF00FF00FF00"},
        {"ff", {255, 0, 0, 0, 0, 0, 0, 0}, "FF00000000000000"},
        {"ABC", {0xAB, 0, 0, 0, 0, 0, 0, 0}, "AB00000000000000"},  // the odd last character is ignored
        {"1G2x", {1, 2, 0, 0, 0, 0, 0, 0}, "0102000000000000"},     // digits up to the first that is none
        {"zz0102030405060708", {0, 1, 2, 3, 4, 5, 6, 7}, "0001020304050607"},  // beyond the sixteenth: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The pattern is made part of the name so that the fills of this loop do not collide,
        // since creating a second one under a taken name without overwriting would be refused.
        const std::string name = std::string("Pattern ") + c.given;
        const HostModel::Attribute& fill = CreateOne("CreateFills", "fillDataArray", API_FilltypeID, {{"name", name}, {"bitPattern", c.given}});
        EXPECT_EQ(std::memcmp(fill.record.filltype.bitPat, c.stored.data(), 8), 0);
        EXPECT_EQ(GetOne("GetFills", "fills", Ref(API_FilltypeID, name), {"bitPattern"})["bitPattern"], c.answered);
    }
    // The closing true asks for overwriting. Brick Hatch starts as FF808080FF080808, so the single
    // pair "00" replaces the first byte and the other seven stay, unlike in a new fill, where they
    // would be zero.
    CreateOne("CreateFills", "fillDataArray", API_FilltypeID, {{"name", "Brick Hatch"}, {"bitPattern", "00"}}, true);
    EXPECT_EQ(GetOne("GetFills", "fills", Ref(API_FilltypeID, "Brick Hatch"), {"bitPattern"})["bitPattern"], "00808080FF080808")
        << "the bytes after the last whole pair keep their value";
}

// Takes a vector fill and a symbol fill through creation and reading, then reads a gradient fill
// the project already holds, to show that the sub-type decides which members are answered.
TEST_F(AttributeCommandsTest, FillsReadBackAsTheyWereMade)
{
    // The items carry two, four and no lengths on purpose: the host keeps all lengths in one flat
    // list, and uneven groups reveal a wrong offset that equal groups could hide.
    const Json lineItems = {
        {{"frequency", 0.5}, {"direction", 0.25}, {"offsetLine", 0.1}, {"offset", {{"x", 1.0}, {"y", 2.0}}}, {"lineLengths", {0.1, 0.2}}},
        {{"frequency", 1.5}, {"direction", 1.25}, {"offsetLine", 0.0}, {"offset", {{"x", 0.0}, {"y", 0.5}}}, {"lineLengths", {1.0, 2.0, 3.0, 4.0}}},
        {{"frequency", 2.5}, {"direction", 0.0}, {"offsetLine", 0.0}, {"offset", {{"x", 0.0}, {"y", 0.0}}}},
    };
    // FillRectangle is given here but is expected neither in the stored status nor in the answer,
    // which names just the two mirrors.
    const Json texture = {{"name", "Slate"}, {"rotationAngle", 0.5}, {"xSize", 2.0}, {"ySize", 1.0}, {"mirrorX", true}, {"mirrorY", false},
                          {"FillRectangle", true}};
    // The gradient point and the hotspot do not belong to a vector fill. They are given so that
    // the member list checked below proves they are not answered.
    const Json vector = {{"name", "Slates"}, {"subType", "Vector"}, {"scaleWithPlan", true}, {"useForWalls", false}, {"useForDraft", true},
                         {"useForCover", true}, {"horizontalSpacing", 0.3}, {"verticalSpacing", 0.4}, {"angle", 0.7},
                         {"bitPattern", "0102030405060708"}, {"percent", 0.5}, {"texture", texture}, {"lineItems", lineItems},
                         {"gradientStart", {{"x", 9.0}, {"y", 9.0}}}, {"symbolHotspots", {{{"x", 7.0}, {"y", 7.0}}}}};
    const HostModel::Attribute& slates = CreateOne("CreateFills", "fillDataArray", API_FilltypeID, vector);
    // The lengths of the items are joined in item order, 2 + 4 + 0 = 6 values. Each item finds its
    // own through lPartOffs, where its run starts, and lPartNumb, how long it is. This is an
    // ASSERT because the indexing below relies on the sizes.
    ASSERT_EQ(slates.fill.lineLengths, (std::vector<double>{0.1, 0.2, 1.0, 2.0, 3.0, 4.0}));
    ASSERT_EQ(slates.fill.lineItems.size(), 3u);
    EXPECT_EQ(slates.fill.lineItems[1].lPartOffs, 2) << "the second item's lengths follow the first's";
    EXPECT_EQ(slates.fill.lineItems[1].lPartNumb, 4);
    // The third item has no lengths, yet its offset still moves past the earlier runs: 2 + 4 = 6,
    // the end of the list.
    EXPECT_EQ(slates.fill.lineItems[2].lPartOffs, 6);
    EXPECT_EQ(slates.record.filltype.texture.status, APITxtr_MirrorX) << "only the mirrors of the texture are used";

    Json expectedLines = lineItems;
    expectedLines[2].erase("lineLengths");  // an item without lengths answers none
    const Json answered = GetOne("GetFills", "fills", RefOf(slates.record.header.guid));
    // The names are compared as a sequence, so a member that is extra, absent or in another place
    // fails the test.
    EXPECT_EQ(MemberNames(answered), (std::vector<std::string>{"attributeId", "index", "name", "subType", "scaleWithPlan", "useForWalls",
                                                               "useForDraft", "useForCover", "horizontalSpacing", "verticalSpacing", "angle",
                                                               "bitPattern", "percent", "texture", "lineItems"}))
        << "a vector fill answers no gradient points and no symbol parts";
    EXPECT_EQ(answered["lineItems"], expectedLines);
    EXPECT_EQ(answered["texture"], Json({{"name", "Slate"}, {"rotationAngle", 0.5}, {"xSize", 2.0}, {"ySize", 1.0}, {"mirrorX", true}, {"mirrorY", false}}));
    EXPECT_EQ(answered["useForWalls"], false);
    EXPECT_EQ(answered["bitPattern"], "0102030405060708");

    // No pattern and no line items are given, and the answer must leave both members out
    // altogether instead of showing them empty.
    const Json symbol = {{"name", "Pebbles"}, {"subType", "Symbol"},
                         {"symbolLines", {{{"begin", {{"x", 0.0}, {"y", 0.0}}}, {"end", {{"x", 1.0}, {"y", 0.0}}}}}},
                         {"symbolArcs", {{{"begin", {{"x", 1.0}, {"y", 0.0}}}, {"origin", {{"x", 0.0}, {"y", 0.0}}}, {"angle", 1.5}}}},
                         {"symbolHotspots", {{{"x", 0.5}, {"y", 0.5}}, {{"x", 0.25}, {"y", 0.75}}}}};
    const Json pebbles = GetOne("GetFills", "fills", RefOf(CreateOne("CreateFills", "fillDataArray", API_FilltypeID, symbol).record.header.guid));
    // The motif parts must come back equal to what was sent, including the order of the two
    // hotspots.
    for (const char* member : {"symbolLines", "symbolArcs", "symbolHotspots"})
        EXPECT_EQ(pebbles[member], symbol[member]) << member;
    EXPECT_FALSE(pebbles.contains("bitPattern"));
    EXPECT_FALSE(pebbles.contains("lineItems"));

    const Json gradient = GetOne("GetFills", "fills", Ref(API_FilltypeID, "Sky Gradient"));
    EXPECT_EQ(gradient["gradientStart"], Json({{"x", 0.0}, {"y", 0.0}}));
    EXPECT_EQ(gradient["gradientEnd"], Json({{"x", 1.0}, {"y", 1.0}}));
    EXPECT_EQ(gradient["percent"], 0.25);
    EXPECT_FALSE(gradient.contains("bitPattern"));
    EXPECT_EQ(GetOne("GetFills", "fills", Ref(API_FilltypeID, "Timber Boards"))["texture"]["name"], "Timber-Boards") << "every fill has a texture";
}

// The word "symbol" differs from the accepted "Symbol" in its first letter only, so this also pins
// down that sub-types are matched by exact case. An unmatched word is not an error; the fill is
// made as a vector fill.
TEST_F(AttributeCommandsUncheckedTest, AnUnknownSubTypeMakesAVectorFill)
{
    for (const char* word : {"symbol", "Hatch"}) {
        const HostModel::Attribute& made = CreateOne("CreateFills", "fillDataArray", API_FilltypeID, {{"name", word}, {"subType", word}});
        EXPECT_EQ(made.record.filltype.subType, APIFill_Vector) << word;
    }
}

TEST_F(AttributeCommandsTest, OverwritingAFillKeepsWhatTheItemLeavesOut)
{
    // Both fills are copied by value before anything is written. A reference could show the
    // overwritten state, and the comparison below would then compare the new fill with itself.
    const HostModel::Attribute brick = Existing(API_FilltypeID, "Brick Hatch");
    const HostModel::Attribute gravel = Existing(API_FilltypeID, "Gravel");
    CreateOne("CreateFills", "fillDataArray", API_FilltypeID, {{"name", "Brick Hatch"}, {"angle", 0.5}}, true);
    CreateOne("CreateFills", "fillDataArray", API_FilltypeID, {{"name", "Gravel"}, {"angle", 0.25}}, true);
    // One vector fill and one symbol fill are checked, because their motifs are kept in different
    // lists and either could be lost when the record is written back.
    for (const HostModel::Attribute* before : {&brick, &gravel}) {
        SCOPED_TRACE(before->name);
        HostModel::Attribute expected = *before;
        // The pointer tells which fill is at hand: 0.5 for Brick Hatch, 0.25 for Gravel, matching
        // the two overwrites above. The angle is the one difference allowed.
        expected.record.filltype.hAngle = before == &brick ? 0.5 : 0.25;
        // Each side is put in a store of its own so that the project's serializer can compare
        // them. That covers the motif lists as well as the record, without naming each field here.
        HostModel::AttributeStore one;
        one.Add(expected);
        HostModel::AttributeStore now;
        now.Add(Existing(API_FilltypeID, before->name));
        EXPECT_EQ(HostModel::AttributesToJson(now), HostModel::AttributesToJson(one)) << "sub-type, flags, pattern and motif stay";
    }
}

// Line items and symbol lines share one count; it always counts the list of the kind the fill
// ends up with.
TEST_F(AttributeCommandsTest, TheSharedCountFollowsTheFinalKind)
{
    // The expected count is the one in the stored record, while answered is the size of the named
    // list as GetFills returns it. Both are needed, since a count could be wrong while the answer
    // still looks right.
    struct Case {
        const char* what;
        Json item;
        Int32 count;
        const char* list;
        std::size_t answered;
    };
    // Three lines, because Brick Hatch has two line items: if the count were taken from the wrong
    // list, it would be 3 instead of 2 and the third case would fail.
    const Json threeSymbolLines = Json::array({{{"begin", {{"x", 0}, {"y", 0}}}, {"end", {{"x", 1}, {"y", 1}}}},
                                               {{"begin", {{"x", 0}, {"y", 0}}}, {"end", {{"x", 1}, {"y", 1}}}},
                                               {{"begin", {{"x", 0}, {"y", 0}}}, {"end", {{"x", 1}, {"y", 1}}}}});
    // The first two cases change the kind and give no list for the new one, so the old count must
    // drop to 0. In the third the kind stays vector and the count stays 2. In the fourth the
    // symbol lines are given, but the fill ends as vector, so they do not count.
    const Case cases[] = {
        {"a vector fill made a symbol fill without symbol lines", {{"name", "Brick Hatch"}, {"subType", "Symbol"}}, 0, "symbolLines", 0},
        {"a symbol fill made a vector fill without line items", {{"name", "Gravel"}, {"subType", "Vector"}}, 0, "lineItems", 0},
        {"a vector fill given symbol lines only", {{"name", "Brick Hatch"}, {"symbolLines", threeSymbolLines}}, 2, "lineItems", 2},
        {"a symbol fill made vector, keeping the symbol lines it got", {{"name", "Gravel"}, {"subType", "Vector"}, {"symbolLines", threeSymbolLines}}, 0,
         "lineItems", 0},
    };
    // The sample is turned to JSON once and loaded anew for each case, because the cases overwrite
    // the same two fills and would otherwise see one another's changes.
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostModel::Project fresh;
        std::string error;
        ASSERT_TRUE(HostModel::ProjectFromJson(sample, fresh, error)) << error;
        host->ReplaceProject(std::move(fresh));
        const std::string name = c.item["name"].get<std::string>();
        const HostModel::Attribute& fill = CreateOne("CreateFills", "fillDataArray", API_FilltypeID, c.item, true);
        EXPECT_EQ(fill.record.filltype.linNumb, c.count);
        // A member that is absent reads as null, whose size is 0, so the cases expecting 0 accept
        // an absent list as well as an empty one.
        EXPECT_EQ(GetOne("GetFills", "fills", Ref(API_FilltypeID, name))[c.list].size(), c.answered);
    }
}

// An attribute that already holds a count larger than its list (a damaged project) is not
// written back with it: the host refuses, and says so in its debug log.
TEST_F(AttributeCommandsTest, AStoredCountLargerThanItsListIsRefusedNotReadPast)
{
    // The damage is written straight into the stored records, past the commands: 5 line items
    // claimed where the list has 2, and 9 dashes where it has 2.
    Changeable(API_FilltypeID, "Brick Hatch").record.filltype.linNumb = 5;
    Changeable(API_LinetypeID, "Dashed").record.linetype.nItems = 9;
    // The snapshot is taken after the damage, so the later comparison proves that the refused
    // commands changed nothing, the wrong counts included.
    const Json before = HostModel::ProjectToJson(host->project)["attributes"];
    EXPECT_EQ(GetOne("GetFills", "fills", Ref(API_FilltypeID, "Brick Hatch"))["lineItems"].size(), 2u) << "reading stops at the list's end";
    EXPECT_EQ(GetOne("GetLines", "lines", Ref(API_LinetypeID, "Dashed"))["dashItems"].size(), 2u);

    // Passing true drops the texts gathered so far, which lets the check below demand the exact
    // list.
    host->logs.DebugTexts(true);
    // The items change an angle and a scale and say nothing of any list, so the count that gets
    // refused is the one read from the stored attribute.
    EXPECT_EQ(CreateEntry("CreateFills", "fillDataArray", {{"name", "Brick Hatch"}, {"angle", 1.0}}, true), Error(kBadParameters, "Failed to modify."));
    EXPECT_EQ(CreateEntry("CreateLines", "lineDataArray", {{"name", "Dashed"}, {"defineScale", 50.0}}, true), Error(kBadParameters, "Failed to modify."));
    EXPECT_EQ(HostModel::ProjectToJson(host->project)["attributes"], before);
    // The texts come in the order of the two commands. They also show the two routes: fills are
    // written with extended definitions, line types with the plain ones.
    EXPECT_EQ(host->logs.DebugTexts(false),
              (std::vector<std::string>{
                  "HostAttributeModifyWithExtDefs refused the attribute \"Brick Hatch\": its line item count 5 does not fit its list of 2.",
                  "HostAttributeModify refused the attribute \"Dashed\": its dash count 9 does not fit its list of 2."}));
}

// Every count the host is handed is checked against its list before anything is taken.
TEST_F(AttributeCommandsTest, TheHostChecksEveryCountAgainstItsList)
{
    // The block is cleared, so every field a case does not set is zero. For a line item this means
    // no lengths, which keeps the cases to the one mismatch they are about.
    const auto handle = [](std::size_t bytes) { return BMAllocateHandle(static_cast<GSSize>(bytes), ALLOCATE_CLEAR, 0); };
    // The prepare function receives the attribute as read from the project plus empty definitions,
    // and makes one count disagree with its list.
    struct Case {
        const char* what;
        API_AttrTypeID type;
        const char* name;
        std::function<void(API_Attribute&, API_AttributeDef&, API_AttributeDefExt&)> prepare;
    };
    const Case cases[] = {
        {"dashes", API_LinetypeID, "Dashed",
         [&](API_Attribute& a, API_AttributeDef& d, API_AttributeDefExt&) {
             a.linetype.nItems = 3;
             d.dashItems = handle(2 * sizeof(API_DashItems));
         }},
        {"symbol items", API_LinetypeID, "Site Boundary",
         [&](API_Attribute& a, API_AttributeDef& d, API_AttributeDefExt&) {
             // The handle exists but holds no bytes, which is a different case from a handle that
             // was never set.
             a.linetype.nItems = 1;
             d.lineItems = handle(0);
         }},
        {"a negative count", API_LinetypeID, "Site Boundary",
         [&](API_Attribute& a, API_AttributeDef& d, API_AttributeDefExt&) {
             // One item is supplied, so a check that merely asked whether the count exceeds the
             // list would let -1 through.
             a.linetype.nItems = -1;
             d.lineItems = handle(sizeof(API_LineItems));
         }},
        {"layers of a combination", API_LayerCombID, "All Visible", [&](API_Attribute& a, API_AttributeDef& d, API_AttributeDefExt&) {
             // The states of a combination sit in a hash table, not in a handle, so its size is
             // the number of entries: one here against a count of two.
             a.layerComb.layerCount = 2;
             d.layerStates = new GS::HashTable<API_AttributeIndex, API_LayerStat>();
             d.layerStates->Add(1, API_LayerStat{0, 1});
         }},
        {"line items", API_FilltypeID, "Brick Hatch",
         [&](API_Attribute& a, API_AttributeDef&, API_AttributeDefExt& e) {
             a.filltype.linNumb = 2;
             e.fill_lineItems = handle(sizeof(API_FillLine));
         }},
        {"line lengths past the length list", API_FilltypeID, "Brick Hatch",
         [&](API_Attribute& a, API_AttributeDef&, API_AttributeDefExt& e) {
             // The item count itself is right. The fault lies one level down: the item starts at
             // length 1 and wants 2, so it needs 3 lengths where the list has 2.
             a.filltype.linNumb = 1;
             e.fill_lineItems = handle(sizeof(API_FillLine));
             reinterpret_cast<API_FillLine*>(*e.fill_lineItems)->lPartOffs = 1;
             reinterpret_cast<API_FillLine*>(*e.fill_lineItems)->lPartNumb = 2;
             e.fill_lineLength = handle(2 * sizeof(double));
         }},
        {"symbol arcs", API_FilltypeID, "Gravel",
         [&](API_Attribute& a, API_AttributeDef&, API_AttributeDefExt&) {
             // The shared line count is set to 0 so that it cannot cause the refusal. What remains
             // is one arc with no list at all.
             a.filltype.linNumb = 0;
             a.filltype.arcNumb = 1;
         }},
        {"hotspots", API_FilltypeID, "Gravel",
         [&](API_Attribute& a, API_AttributeDef&, API_AttributeDefExt& e) {
             a.filltype.linNumb = 0;
             a.filltype.hotNumb = 3;
             e.sfill_HotSpots = handle(2 * sizeof(API_Coord));
         }},
        {"skins", API_CompWallID, "Floor Slab",
         [&](API_Attribute& a, API_AttributeDef&, API_AttributeDefExt& e) {
             // Two skins need three separators, and three are given, so the short skin list is the
             // sole reason to refuse.
             a.compWall.nComps = 2;
             e.cwall_compItems = handle(sizeof(API_CWallComponent));
             e.cwall_compLItems = handle(3 * sizeof(API_CWallLineComponent));
         }},
        {"separators", API_CompWallID, "Floor Slab",
         [&](API_Attribute& a, API_AttributeDef&, API_AttributeDefExt& e) {
             // The reverse of the case above: the two skins are there, but the separators are one
             // short of the three that two skins need.
             a.compWall.nComps = 2;
             e.cwall_compItems = handle(2 * sizeof(API_CWallComponent));
             e.cwall_compLItems = handle(2 * sizeof(API_CWallLineComponent));
         }},
    };
    const Json before = HostModel::ProjectToJson(host->project)["attributes"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->logs.DebugTexts(true);
        // Modify runs first, then create, both with the same mismatch, since each has its own
        // entry into the host.
        for (const bool create : {false, true}) {
            API_Attribute attribute;
            ZeroFill(attribute);
            attribute.header.typeID = c.type;
            // The existing attribute is found by its guid, and the read that follows fills in the
            // rest of the record, so the create pass also starts from real values.
            attribute.header.guid = Existing(c.type, c.name).record.header.guid;
            ASSERT_EQ(HostImplementation::HostAttributeGet(nullptr, &attribute), NoError);
            // The header keeps a mere pointer to the name, so the string has to live until the
            // call is done. The create pass needs a new name because the record was read from an
            // attribute that already has one.
            GS::UniString newName("Copy");
            if (create)
                attribute.header.uniStringNamePtr = &newName;
            API_AttributeDef definitions;
            ZeroFill(definitions);
            API_AttributeDefExt extended;
            ZeroFill(extended);
            // This must come after the read, which would otherwise put the stored counts back over
            // the mismatched ones.
            c.prepare(attribute, definitions, extended);
            // Fills and composites hand over their lists in the extended definitions, line types
            // and layer combinations in the plain ones, and each kind has its own pair of calls.
            const bool usesExtended = c.type == API_FilltypeID || c.type == API_CompWallID;
            GSErrCode result = NoError;
            if (usesExtended)
                result = create ? HostImplementation::HostAttributeCreateWithExtDefs(nullptr, &attribute, &extended)
                                : HostImplementation::HostAttributeModifyWithExtDefs(nullptr, &attribute, &extended);
            else
                result = create ? HostImplementation::HostAttributeCreate(nullptr, &attribute, &definitions)
                                : HostImplementation::HostAttributeModify(nullptr, &attribute, &definitions);
            EXPECT_EQ(result, kBadParameters) << (create ? "create" : "modify");
            // Both sets are disposed of on each pass, although a case fills at most one; the other
            // is still all zero.
            HostImplementation::HostAttributeDefsDispose(nullptr, &definitions);
            HostImplementation::HostAttributeExtDefsDispose(nullptr, &extended);
        }
        // One text from the modify pass and one from the create pass; the log was emptied at the
        // start of the case.
        EXPECT_EQ(host->logs.DebugTexts(false).size(), 2u) << "each refusal is in the debug log";
    }
    EXPECT_EQ(HostModel::ProjectToJson(host->project)["attributes"], before);
}

// Reading the motif costs an extra host call, so GetFills is expected to make it only when a
// wanted member needs it and the fill's kind has such a member.
TEST_F(AttributeCommandsTest, FieldsDecideWhetherTheMotifIsRead)
{
    const Json brick = Ref(API_FilltypeID, "Brick Hatch");
    const Json gravel = Ref(API_FilltypeID, "Gravel");
    // The members column is the size of the whole answer, and reads is how often the extended
    // definitions were fetched.
    struct Case {
        const char* what;
        Json reference;
        Json fields;
        std::size_t members;
        std::size_t reads;
    };
    // The attribute id, index and name are answered whatever the fields, hence 3 with none asked.
    // Gravel asked for lineItems and subType gives 3 + 1 = 4, as a symbol fill has no line items,
    // and nothing is fetched for them. A null in place of the fields asks for every member.
    const Case cases[] = {
        {"no fields", brick, Json::array(), 3, 0},
        {"a vector fill's pattern only", brick, {"bitPattern"}, 4, 0},
        {"a vector fill's line items", brick, {"lineItems"}, 4, 1},
        {"a symbol fill's line items, which it has none of", gravel, {"lineItems", "subType"}, 4, 0},
        {"a symbol fill's arcs", gravel, {"symbolArcs"}, 4, 1},
        {"every member of the solid fill", Ref(API_FilltypeID, "Solid Fill"), nullptr, 13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call log is emptied before each read so that the count belongs to this case alone.
        host->logs.Calls(true);
        EXPECT_EQ(GetOne("GetFills", "fills", c.reference, c.fields).size(), c.members);
        EXPECT_EQ(Calls("HostAttributeExtDefsGet").size(), c.reads);
    }
    // The bit pattern is still answered after this failure because it is part of the record itself
    // and does not come with the extended definitions.
    host->faults.Fail(HostOpId::HostAttributeExtDefsGet, kInjected, 0, 1);
    const Json unread = GetOne("GetFills", "fills", brick);
    EXPECT_FALSE(unread.contains("lineItems")) << "an unreadable motif is left out, not reported";
    EXPECT_EQ(unread["bitPattern"], "FF808080FF080808");
}

// Composites.

TEST_F(AttributeCommandsTest, CompositesReadBackAsTheyWereMade)
{
    // Both references are built up front. The one to the brick is still needed as the expected
    // value, and the material itself is removed later in the test.
    const Json brick = Ref(API_BuildingMaterialID, "Brick - Facade");
    const Json dashed = Ref(API_LinetypeID, "Dashed");
    // Two skins are enclosed by three separators. The second skin and the last separator carry
    // null references, and "Floor" is a word the composite does not know.
    const Json item = {{"name", "Cavity Wall"},
                       {"useWith", {"Wall", "Floor"}},
                       {"skins", {{{"type", "Finish"}, {"buildingMaterialId", brick}, {"framePen", 3}, {"thickness", 0.1}},
                                  {{"type", "Other"}, {"buildingMaterialId", RefOf(APINULLGuid)}, {"framePen", 1}, {"thickness", 0.25}}}},
                       {"separators", {{{"lineTypeId", dashed}, {"linePen", 2}}, {{"lineTypeId", dashed}, {"linePen", 4}}, {{"lineTypeId", RefOf(APINULLGuid)}, {"linePen", 5}}}}};
    const HostModel::Attribute& cavity = CreateOne("CreateComposites", "compositeDataArray", API_CompWallID, item);
    // The total is not part of the item; it is the sum of the skins, 0.1 + 0.25.
    EXPECT_DOUBLE_EQ(cavity.record.compWall.totalThick, 0.35);
    EXPECT_EQ(cavity.record.compWall.nComps, 2);
    EXPECT_EQ(cavity.record.header.flags, APICWall_ForWall) << "a word that names no element type is ignored";
    const Json answered = GetOne("GetComposites", "composites", RefOf(cavity.record.header.guid));
    EXPECT_EQ(answered["useWith"], Json({"Wall"}));
    // A null reference is left out of the answer, so the second skin has no buildingMaterialId
    // and, below, the third separator no lineTypeId, while their pens and thickness are still
    // answered.
    EXPECT_EQ(answered["skins"], Json::array({{{"type", "Finish"}, {"framePen", 3}, {"thickness", 0.1}, {"buildingMaterialId", brick}},
                                              {{"type", "Other"}, {"framePen", 1}, {"thickness", 0.25}}}));
    EXPECT_EQ(answered["separators"], Json::array({{{"linePen", 2}, {"lineTypeId", dashed}}, {{"linePen", 4}, {"lineTypeId", dashed}}, {{"linePen", 5}}}));

    // The material goes while the composite still refers to it, so the answer has to cope with a
    // reference that leads nowhere.
    host->project.attributes.Remove(API_BuildingMaterialID, Existing(API_BuildingMaterialID, "Brick - Facade").record.header.index);
    EXPECT_FALSE(GetOne("GetComposites", "composites", RefOf(cavity.record.header.guid))["skins"][0].contains("buildingMaterialId"))
        << "a deleted building material is no longer named";

    host->logs.Calls(true);
    EXPECT_EQ(MemberNames(GetOne("GetComposites", "composites", RefOf(cavity.record.header.guid), {"useWith"})),
              (std::vector<std::string>{"attributeId", "index", "name", "useWith"}));
    // What a composite is used with is kept in the header flags, so this member is answered
    // without fetching skins and separators.
    EXPECT_TRUE(Calls("HostAttributeExtDefsGet").empty());
}

// Composites differ here from fills and pen tables, which keep what an overwriting item leaves
// out.
TEST_F(AttributeCommandsTest, OverwritingACompositeReplacesItWhole)
{
    const Json concrete = Ref(API_BuildingMaterialID, "Concrete - Structural");
    const Json solid = Ref(API_LinetypeID, "Solid Line");
    // The item has one skin with its two separators and no useWith, so anything left of the old
    // wall would show up in the flags, the list sizes or the total thickness.
    const Json item = {{"name", "Exterior Wall - Brick on Concrete"},
                       {"skins", {{{"type", "Core"}, {"buildingMaterialId", concrete}, {"framePen", 7}, {"thickness", 0.4}}}},
                       {"separators", {{{"lineTypeId", solid}, {"linePen", 1}}, {{"lineTypeId", solid}, {"linePen", 1}}}}};
    const HostModel::Attribute& wall = CreateOne("CreateComposites", "compositeDataArray", API_CompWallID, item, true);
    EXPECT_EQ(wall.record.header.flags, 0) << "without useWith the composite is used with nothing";
    EXPECT_EQ(wall.skins.size(), 1u);
    EXPECT_EQ(wall.separators.size(), 2u);
    EXPECT_DOUBLE_EQ(wall.record.compWall.totalThick, 0.4);
}

TEST_F(AttributeCommandsTest, CompositeRefusalsWriteNothing)
{
    const Json nothing = RefOf(APINULLGuid);
    const Json skin = {{"type", "Core"}, {"buildingMaterialId", nothing}, {"framePen", 1}, {"thickness", 0.2}};
    const Json separator = {{"lineTypeId", nothing}, {"linePen", 1}};
    // The rule is one separator more than skins. The first case has 0 skins and 1 separator, which
    // satisfies that rule, so just the check for an empty skin list can refuse it. The others have
    // 2 where 3 are needed, and 3 where 2 are needed.
    const std::pair<Json, Json> cases[] = {
        {{{"name", "A"}, {"skins", Json::array()}, {"separators", {separator}}}, Error(-7003, "Skin array is empty.")},
        {{{"name", "B"}, {"skins", {skin, skin}}, {"separators", {separator, separator}}}, Error(-7003, "Invalid separator count.")},
        {{{"name", "C"}, {"skins", {skin}}, {"separators", {separator, separator, separator}}}, Error(-7003, "Invalid separator count.")},
    };
    const Json before = HostModel::ProjectToJson(host->project)["attributes"];
    host->logs.Calls(true);
    for (const auto& [item, error] : cases)
        EXPECT_EQ(CreateEntry("CreateComposites", "compositeDataArray", item), error) << item.dump();
    // The refusal must come before the host is asked to create anything, not as a result of the
    // host's own count check.
    EXPECT_TRUE(Calls("HostAttributeCreateWithExtDefs").empty());
    EXPECT_EQ(HostModel::ProjectToJson(host->project)["attributes"], before);

    // From here the items are valid and the host calls fail instead. The host's error code is
    // passed on, and the message tells whether creating or modifying failed.
    host->faults.Fail(HostOpId::HostAttributeCreateWithExtDefs, kInjected, 0, 1);
    host->faults.Fail(HostOpId::HostAttributeModifyWithExtDefs, kInjected, 0, 1);
    const Json whole = {{"skins", {skin}}, {"separators", {separator, separator}}};
    Json create = whole;
    create["name"] = "D";
    Json modify = whole;
    modify["name"] = "Floor Slab";
    EXPECT_EQ(CreateEntry("CreateComposites", "compositeDataArray", create), Error(kInjected, "Failed to create attribute."));
    EXPECT_EQ(CreateEntry("CreateComposites", "compositeDataArray", modify, true), Error(kInjected, "Failed to modify attribute."));
}

// Pen tables.

TEST_F(AttributeCommandsTest, ATableStartsFromItsSourceCompletedToTwoHundredFiftyFivePens)
{
    // No source is named, so the project's first pen table, Model Pens, serves as the source.
    const HostModel::Attribute& made = CreateOne("CreatePenTables", "penTableDataArray", API_PenTableID, {{"name", "Study"}});
    ASSERT_EQ(made.pens.size(), 255u);
    const HostModel::Attribute& model = Existing(API_PenTableID, "Model Pens");
    // The comparison covers as many pens as the source holds; the rest of the 255 are filled in
    // and have no counterpart there.
    EXPECT_EQ(std::memcmp(made.pens.data(), model.pens.data(), model.pens.size() * sizeof(API_Pen)), 0) << "the first table's pens come first";
    EXPECT_EQ(made.pens[6].index, 7);
    EXPECT_EQ(made.pens[6].width, 0.1);
    EXPECT_FALSE(made.record.penTable.inUseForModel) << "a new table is active for nothing unless asked";

    // Positions count from 0 and pens from 1: pens[1] is pen 2, the last one the source has, with
    // its width of 0.13, and pens[2] is pen 3, the first default one.
    const HostModel::Attribute& copy = CreateOne("CreatePenTables", "penTableDataArray", API_PenTableID,
                                                 {{"name", "Layout Copy"}, {"sourceAttributeId", Ref(API_PenTableID, "Layout Pens")}});
    EXPECT_EQ(copy.pens[1].width, 0.13);
    EXPECT_EQ(copy.pens[2].width, 0.1) << "a source of two pens is completed with default pens";

    // The list is asked for again on each round because a removal makes the earlier one out of
    // date. With no table left, there is no source to start from.
    while (!host->project.attributes.OfType(API_PenTableID).empty())
        host->project.attributes.Remove(API_PenTableID, host->project.attributes.OfType(API_PenTableID)[0]->record.header.index);
    ASSERT_TRUE(host->project.attributes.OfType(API_PenTableID).empty());
    const Json pens = GetOne("GetPenTables", "penTables", RefOf(CreateOne("CreatePenTables", "penTableDataArray", API_PenTableID, {{"name", "Bare"}}).record.header.guid))["pens"];
    ASSERT_EQ(pens.size(), 255u);
    // Without a source all 255 pens are defaults: black, 0.1 wide, with no description, and
    // numbered from 1.
    for (std::size_t i = 0; i < pens.size(); ++i)
        ASSERT_EQ(pens[i], Json({{"index", i + 1}, {"color", {{"red", 0.0}, {"green", 0.0}, {"blue", 0.0}}}, {"width", 0.1}, {"description", ""}})) << i;
}

TEST_F(AttributeCommandsTest, OverwritingATableChangesOnlyTheListedPens)
{
    // A copy, for the same reason as with the fills: the overwrite changes the stored table.
    const HostModel::Attribute before = Existing(API_PenTableID, "Model Pens");
    // The last character takes two bytes in UTF-8, so cutting at 127 bytes would leave half of it
    // behind. The expected result is therefore 126 bytes.
    const std::string longDescription = std::string(126, 'a') + "\xC3\xA9";  // 128 bytes: the last character does not fit
    // Pens run from 1 to 255, so the entries for 0 and 256 fall just outside on either side and
    // are passed over without an error. The second entry for pen 3 gives a width alone, so it
    // turns 0.7 into 0.9 and leaves color and description as the first entry set them.
    const Json pens = {{{"index", 3}, {"color", {{"red", 0.5}, {"green", 0.25}, {"blue", 1.0}}}, {"width", 0.7}, {"description", longDescription}},
                       {{"index", 0}, {"width", 9.0}},
                       {{"index", 256}, {"width", 9.0}},
                       {{"index", 3}, {"width", 0.9}}};
    const HostModel::Attribute& model =
        CreateOne("CreatePenTables", "penTableDataArray", API_PenTableID, {{"name", "Model Pens"}, {"isActiveForLayout", true}, {"pens", pens}}, true);
    EXPECT_TRUE(model.record.penTable.inUseForModel) << "an overwritten table keeps what the item leaves out";
    EXPECT_TRUE(model.record.penTable.inUseForLayout);
    ASSERT_EQ(model.pens.size(), 255u);
    for (std::size_t i = 0; i < before.pens.size(); ++i) {
        // Position 2 is pen 3, the one pen that was meant to change. The others must match byte
        // for byte, which also shows that the width 9.0 of the two ignored entries reached none of
        // them.
        if (i == 2)
            continue;
        EXPECT_EQ(std::memcmp(&model.pens[i], &before.pens[i], sizeof(API_Pen)), 0) << i;
    }
    const Json pen3 = GetOne("GetPenTables", "penTables", Ref(API_PenTableID, "Model Pens"))["pens"][2];
    EXPECT_EQ(pen3, Json({{"index", 3}, {"color", {{"red", 0.5}, {"green", 0.25}, {"blue", 1.0}}}, {"width", 0.9}, {"description", std::string(126, 'a')}}))
        << "a later entry overrides member by member; the description is cut before a character that does not fit";
}

TEST_F(AttributeCommandsTest, PenTableRefusalsAndFields)
{
    const Json before = HostModel::ProjectToJson(host->project)["attributes"];
    // The reference names an existing attribute, but a layer, so it does not count as a source.
    // The command fails instead of falling back to the first table.
    EXPECT_EQ(CreateEntry("CreatePenTables", "penTableDataArray", {{"name", "Copy"}, {"sourceAttributeId", Ref(API_LayerID, "Roofs")}}),
              Error(kNotFound, "Source Pen Table not found."));
    EXPECT_EQ(CreateEntry("CreatePenTables", "penTableDataArray", {{"name", "Layout Pens"}}), Error(kAlreadyExists, "Already exists."));
    EXPECT_EQ(HostModel::ProjectToJson(host->project)["attributes"], before);

    host->logs.Calls(true);
    EXPECT_EQ(GetOne("GetPenTables", "penTables", Ref(API_PenTableID, "Model Pens"), {"isActiveForModel"}),
              Json({{"attributeId", Ref(API_PenTableID, "Model Pens")["attributeId"]}, {"index", 1}, {"name", "Model Pens"}, {"isActiveForModel", true}}));
    EXPECT_TRUE(Calls("HostAttributeExtDefsGet").empty()) << "the pens are read only when wanted";
    // A failed read of the pens drops that one member; the table itself is still answered.
    host->faults.Fail(HostOpId::HostAttributeExtDefsGet, kInjected, 0, 1);
    EXPECT_FALSE(GetOne("GetPenTables", "penTables", Ref(API_PenTableID, "Model Pens")).contains("pens"));
}

}  // namespace
}  // namespace HostTests
