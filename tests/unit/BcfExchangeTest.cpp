// BCF archives of the development host, made and read in memory, and the add-on's hand-over of
// IFC relations to an import: which entry names stay inside the archive, the date texts, a
// round trip of topics, and the name the relations are kept under.

#include "Vexal/Commands/IssueManagementCommands.hpp"
#include "model/BcfArchives.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives free functions of the host model and the add-on with small literal tables and compares
// what comes back. Topics go through WriteBcfArchive into a string and from there through
// ReadBcfArchive into a fresh list, which is then compared member by member and in order. Relation
// tables are built by Containment, handed by pointer to ProvideIfcRelationTables, and looked up
// again in the map by the expected name. The tests share no state, so each can run alone and in
// any order.
API_Guid Guid(const char* text)
{
    return APIGuidFromString(text);
}

TEST(BcfArchivesTest, EntryNamesThatLeaveTheArchivesFolderAreUnsafe)
{
    // Two dots count only as a whole part of a path: "a/..b/c" passes while "a/.." is refused.
    // "a\\..\\x" is refused although it holds no forward slash, and "C:x" although it holds no
    // slash of either kind.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"bcf.version", true}, {"0a1b/markup.bcf", true}, {"a/b/c.png", true}, {"a/..b/c", true}, {"a/b../c", true},
        {"", false}, {"/etc/passwd", false}, {"\\share\\x", false}, {"../x", false}, {"a/../../x", false},
        {"a\\..\\x", false}, {"..", false}, {"a/..", false}, {"C:/x", false}, {"C:x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HostModel::IsSafeArchiveEntryName(c.name), c.safe);
    }
}

TEST(BcfArchivesTest, DatesReadInTheFormsToolsWriteThem)
{
    // The accepted texts of December 2026 name one instant in several ways. 07:21:33 at +01:00 and
    // 05:21:33 at -01:00 both come to 06:21:33 UTC, and the fraction .125 is dropped, so all give
    // 1798438893: 20815 days of 86400 seconds, plus 22893 seconds of that day.
    const struct {
        const char* text;
        bool read;
        Int64 seconds;
    } cases[] = {
        {"1970-01-01T00:00:00Z", true, 0},
        {"2026-12-28T06:21:33Z", true, 1798438893},
        {"2026-12-28T06:21:33", true, 1798438893},
        {"2026-12-28T06:21:33.125Z", true, 1798438893},
        {"2026-12-28T07:21:33+01:00", true, 1798438893},
        {"2026-12-28T05:21:33-01:00", true, 1798438893},
        {"2024-02-29T00:00:00Z", true, 1709164800},
        {"2026-12-28", false, 0},
        {"2026-13-01T00:00:00Z", false, 0},
        {"2026-12-28T06:21:33Zjunk", false, 0},
        {"2026-12-28T06:21:33.Z", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at -1 because 0 is a valid result: the 1970 case would pass untouched if this
        // began at 0.
        Int64 seconds = -1;
        ASSERT_EQ(HostModel::BcfDateFromText(c.text, seconds), c.read);
        if (c.read) {
            EXPECT_EQ(seconds, c.seconds);
        }
    }
    EXPECT_EQ(HostModel::BcfDateText(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(HostModel::BcfDateText(1798438893), "2026-12-28T06:21:33Z");
}

TEST(BcfArchivesTest, TopicsComeBackAsWritten)
{
    HostModel::BcfTopic parent;
    parent.guid = Guid("0A1B2C3D-0000-4000-8000-000000000001");
    // The literal is split after \xA7 because a hex escape takes in every hex digit that follows,
    // and "ade" is made of them. The title also carries the characters XML has to escape: angle
    // brackets, an ampersand and quotes.
    parent.title = "Fa\xC3\xA7" "ade <east> & \"north\"";
    parent.created = 1798438893;
    parent.modified = 1798438900;
    parent.labels = "Check";
    HostModel::BcfTopic child;
    child.guid = Guid("0A1B2C3D-0000-4000-8000-000000000002");
    child.title = "Sills";
    // Only the child has a link. The parent's has to come back as APINULLGuid, so a missing link
    // is tested along with a kept one.
    child.relatedTopic = parent.guid;
    child.comments.push_back({Guid("0A1B2C3D-0000-4000-8000-0000000000C1"), "Anna", "Too low", 1798438901});
    // One component of each of three kinds. They are compared by position further down, so a
    // reader or writer that grouped or sorted them by kind would fail.
    child.components = {{Guid("3C1F2A9E-6D4B-4E8A-9B07-52E6A1D3F480"), APIMarkUpComponent_Deletion},
                        {Guid("AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"), APIMarkUpComponent_Highlight},
                        {Guid("5A1E0C3D-7B2F-4E6A-9C41-2D8F6B3A1E07"), APIMarkUpComponent_Creation}};
    std::string archive;
    ASSERT_TRUE(HostModel::WriteBcfArchive({parent, child}, archive));
    std::vector<HostModel::BcfTopic> read;
    std::string why;
    ASSERT_TRUE(HostModel::ReadBcfArchive(archive, read, why)) << why;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].guid, parent.guid);
    EXPECT_EQ(read[0].title, parent.title);
    EXPECT_EQ((std::vector<Int64>{read[0].created, read[0].modified}), (std::vector<Int64>{parent.created, parent.modified}));
    EXPECT_EQ(read[0].labels, "Check");
    EXPECT_EQ(read[0].relatedTopic, APINULLGuid);
    EXPECT_TRUE(read[0].components.empty());
    EXPECT_EQ(read[1].relatedTopic, parent.guid);
    ASSERT_EQ(read[1].comments.size(), 1u);
    EXPECT_EQ((std::vector<std::string>{read[1].comments[0].author, read[1].comments[0].text}), (std::vector<std::string>{"Anna", "Too low"}));
    EXPECT_EQ(read[1].comments[0].date, 1798438901);
    ASSERT_EQ(read[1].components.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read[1].components[i].ifcGuid, child.components[i].ifcGuid);
        EXPECT_EQ(read[1].components[i].kind, child.components[i].kind);
    }
    // Not an archive at all, or a cut one.
    for (const std::string& broken : {std::string(), std::string("PK\3\4"), archive.substr(0, archive.size() / 2)}) {
        // The list still holds the two topics of the good read, so its size shows that a failed
        // read does not clear or extend it. A zip archive has its directory at the end, which the
        // first half of the bytes lacks.
        EXPECT_FALSE(HostModel::ReadBcfArchive(broken, read, why));
        EXPECT_EQ(read.size(), 2u);  // left as it was
    }
}

// Each pair is an object and the container it lies in. Pairs are added in the order given, which
// matters to the case with two tops.
IfcRelationTables Containment(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    IfcRelationTables tables;
    for (const auto& [object, container] : pairs)
        tables.containment.Add(GS::UniString(object), GS::UniString(container));
    return tables;
}

TEST(BcfExchangeTest, RelationsAreKeptUnderTheLastContainerThatIsNoObject)
{
    // In the case of two tops the containers are x, y, x and z. y is itself an object inside x, so
    // it drops out, and of x and z the later one, z, gives the name. In the cycle both containers
    // are objects too, which leaves the empty name, as for empty tables.
    const struct {
        const char* label;
        IfcRelationTables tables;
        const char* name;
    } cases[] = {
        {"empty", {}, ""},
        {"a chain", Containment({{"a", "b"}, {"b", "c"}}), "c"},
        {"a chain listed from its top", Containment({{"b", "c"}, {"a", "b"}}), "c"},
        {"two tops, the last wins", Containment({{"a", "x"}, {"b", "y"}, {"y", "x"}, {"c", "z"}}), "z"},
        {"a cycle", Containment({{"a", "b"}, {"b", "a"}}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        IfcRelationTablesByModel relations;
        // The call takes a pointer to tables it may change, so it gets a copy. The sizes below are
        // compared with the untouched case.
        IfcRelationTables tables = c.tables;
        // A relation of another sort, to show that the tables are kept whole and not just their
        // containment, even when that is empty.
        tables.connections.Add({GS::UniString("w"), GS::UniString("s")});
        ASSERT_EQ(ProvideIfcRelationTables(&relations, &tables), NoError);
        ASSERT_EQ(relations.GetSize(), 1u);
        const IfcRelationTables* kept = relations.GetPtr(GS::UniString(c.name));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->containment.GetSize(), c.tables.containment.GetSize());
        EXPECT_TRUE(kept->connections.Contains({GS::UniString("w"), GS::UniString("s")}));
    }
    // A name kept already gets the new tables in its place.
    IfcRelationTablesByModel relations;
    // Both tables have m as their top, so they compete for one name. Finding b without a
    // afterwards tells replacing from merging.
    IfcRelationTables first = Containment({{"a", "m"}});
    IfcRelationTables second = Containment({{"b", "m"}});
    ASSERT_EQ(ProvideIfcRelationTables(&relations, &first), NoError);
    ASSERT_EQ(ProvideIfcRelationTables(&relations, &second), NoError);
    ASSERT_EQ(relations.GetSize(), 1u);
    EXPECT_TRUE(relations.GetPtr(GS::UniString("m"))->containment.ContainsKey(GS::UniString("b")));
    EXPECT_FALSE(relations.GetPtr(GS::UniString("m"))->containment.ContainsKey(GS::UniString("a")));
}

}  // namespace
