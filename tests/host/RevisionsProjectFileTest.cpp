// The revision store in the project file: it reads back exactly, and a file whose records repeat
// an identifier or link to a record the store lacks is refused with the reason.

#include "HostTestSupport.hpp"

#include <functional>

namespace HostTests {
namespace {

TEST(RevisionsProjectFileTest, TheStoreReadsBackExactly)
{
    // The document written from the sample project serves as both the input of the reading and the
    // expected result.
    const Json document = HostModel::ProjectToJson(HostModel::SampleProject());
    // Guards the comparison below: two empty stores would match as well, so the sample must really
    // bring changes along.
    ASSERT_EQ(document["revisions"]["changes"].size(), 3u);
    HostModel::Project project;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(document, project, error)) << error;
    // Comparing the second writing with the first shows a member that the reading dropped, without
    // a field-by-field comparison of the structures.
    EXPECT_EQ(HostModel::ProjectToJson(project)["revisions"], document["revisions"]);
    // The database is taken from the first document revision, yet the second one must come back.
    // The comparison is by address, so the lookup has to return the record inside this project's
    // own list and not an equal copy.
    EXPECT_EQ(project.revisions.CurrentRevisionOf(project.revisions.documentRevisions[0].layout.database),
              &project.revisions.documentRevisions[1]);
}

TEST(RevisionsProjectFileTest, RepeatedIdentifiersAndBrokenLinksAreRefused)
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    // Has the form of a GUID, so a case using it is refused for the missing record and not for
    // malformed text.
    const std::string unknown = "11111111-2222-3333-4444-555555555555";
    struct Case {
        const char* what;
        // A std::function, because some of the lambdas capture the unknown GUID and others capture
        // nothing.
        std::function<void(Json&)> change;
        const char* message;
    };
    // The messages count records from 1 while the lambdas index from 0, so damage to changes[1] is
    // reported as change 2. Repeating the sample's element change is reported as element changes
    // 2, the appended copy being the second entry.
    const Case cases[] = {
        {"a change id twice", [](Json& r) { r["changes"][1]["id"] = "C-001"; },
         "The project's revisions: change 2 needs an id of its own and members of the right kind."},
        {"a time of no number", [](Json& r) { r["changes"][0]["lastModifiedTime"] = "yesterday"; },
         "The project's revisions: change 1 needs an id of its own and members of the right kind."},
        {"an unknown first issue", [&](Json& r) { r["changes"][0]["firstIssue"] = unknown; },
         "The project's revisions: change \"C-001\" names a first issue the store lacks."},
        {"a revision of an unknown change", [](Json& r) { r["documentRevisions"][0]["changes"].push_back("C-404"); },
         "The project's revisions: document revision 1 needs a GUID of its own, a layout with its database, members of the right "
         "kind and changes of the store."},
        {"a revision without its layout", [](Json& r) { r["documentRevisions"][1].erase("layout"); },
         "The project's revisions: document revision 2 needs a GUID of its own, a layout with its database, members of the right "
         "kind and changes of the store."},
        {"an issue of an unknown revision", [&](Json& r) { r["issues"][1]["documentRevisions"] = {unknown}; },
         "The project's revisions: issue 2 needs a GUID of its own, members of the right kind and document revisions of the store."},
        {"a custom field twice",
         [](Json& r) { r["issues"][0]["customData"].push_back(r["issues"][0]["customData"][0]); },
         "The project's revisions: issue 1 needs a GUID of its own, members of the right kind and document revisions of the store."},
        {"an element named twice", [](Json& r) { r["elementChanges"].push_back(r["elementChanges"][0]); },
         "The project's revisions: element changes 2 need an element named once and changes of the store."},
        {"a list of no list", [](Json& r) { r["issues"] = Json::object(); },
         "The project's revisions: \"issues\", \"documentRevisions\", \"changes\" and \"elementChanges\" must be lists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps the damage of one case out of the next, so each refusal
        // has a single cause.
        Json document = sample;
        c.change(document["revisions"]);
        EXPECT_EQ(ProjectFileRefusal(document), c.message);
    }
}

}  // namespace
}  // namespace HostTests
