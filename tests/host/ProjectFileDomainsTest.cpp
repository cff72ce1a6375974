// The project file's add-on objects, IFC data and element databases: read back exactly, and a
// file that gets them wrong is refused with the reason.

#include "HostTestSupport.hpp"

namespace HostTests {
namespace {

TEST(ProjectFileDomainsTest, AddOnObjectBytesReadBackExactly)
{
    HostModel::Project project = HostModel::SampleProject();
    const std::string bytes("\0\xff\x80 not text\n", 14);
    project.addOnObjects.Add({GSGuid2APIGuid(GS::Guid::Generate()), "Ombravo/binary", bytes});
    project.addOnObjects.Add({GSGuid2APIGuid(GS::Guid::Generate()), "Ombravo/empty", ""});
    const Json written = HostModel::ProjectToJson(project);
    HostModel::Project reread;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(written, reread, error)) << error;
    ASSERT_NE(reread.addOnObjects.FindByName("Ombravo/binary"), nullptr);
    EXPECT_EQ(reread.addOnObjects.FindByName("Ombravo/binary")->content, bytes);
    EXPECT_EQ(reread.addOnObjects.FindByName("Ombravo/empty")->content, "");
    EXPECT_EQ(HostModel::ProjectToJson(reread), written);
}

TEST(ProjectFileDomainsTest, MalformedMembersAreRefusedWithTheReason)
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    const std::string guid = "11111111-2222-3333-4444-555555555555";
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"content not base64", [&](Json& p) { p["addOnObjects"] = {{{"guid", guid}, {"name", "a"}, {"content", "%%"}}}; },
         "Add-on object 1 has a content that is not base64."},
        {"a name twice",
         [&](Json& p) {
             p["addOnObjects"] = {{{"guid", guid}, {"name", "a"}, {"content", ""}},
                                  {{"guid", "11111111-2222-3333-4444-555555555556"}, {"name", "a"}, {"content", ""}}};
         },
         "Add-on object 2 repeats the identifier or name of another."},
        {"a translator id twice", [&](Json& p) { p["ifc"]["translators"] = {{{"id", "t"}, {"name", "A"}}, {{"id", "t"}, {"name", "B"}}}; },
         "IFC translator 2 repeats the identifier of another."},
        {"an unknown kind",
         [&](Json& p) {
             p["ifc"]["elementProperties"] = {{{"element", guid}, {"properties", {{{"propertySet", "P"}, {"name", "N"}, {"kind", "odd"}}}}}};
         },
         "IFC properties entry 1, property 1 has the unknown kind \"odd\"."},
        {"an element of a database the project lacks", [&](Json& p) { p["elements"][0]["database"] = guid; },
         "Element 1 lies in a database the project does not have."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json document = sample;
        c.change(document);
        HostModel::Project project;
        std::string error;
        EXPECT_FALSE(HostModel::ProjectFromJson(document, project, error));
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
}  // namespace HostTests
