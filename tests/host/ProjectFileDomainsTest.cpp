// The project file's add-on objects, IFC data and element databases: read back exactly, and a
// file that gets them wrong is refused with the reason.

#include "HostTestSupport.hpp"

#include <cstdio>
#include <fstream>
#include <functional>

namespace HostTests {
namespace {

// Tests the project's JSON form in both directions: what is written must read back the same, and a
// document spoiled in one place must be refused with an exact message. The refusal tables start
// from the sample project written as JSON and copy it for each case, so no change reaches the next
// one. Faults that lie in the text itself are tried through a temporary file and LoadProjectFile.
TEST(ProjectFileDomainsTest, AddOnObjectBytesReadBackExactly)
{
    HostModel::Project project = HostModel::SampleProject();
    // The length is given because the first byte is null, and without it the string would end
    // there and be empty. The 14 bytes take in the literal's closing null.
    const std::string bytes("\0\xff\x80 not text\n", 14);
    project.addOnObjects.Add({GSGuid2APIGuid(GS::Guid::Generate()), "Ombravo/binary", bytes});
    // Empty content is a value of its own: the object must come back, not be dropped for having
    // nothing in it.
    project.addOnObjects.Add({GSGuid2APIGuid(GS::Guid::Generate()), "Ombravo/empty", ""});
    const Json written = HostModel::ProjectToJson(project);
    HostModel::Project reread;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(written, reread, error)) << error;
    // Asserted because the next line follows the pointer.
    ASSERT_NE(reread.addOnObjects.FindByName("Ombravo/binary"), nullptr);
    EXPECT_EQ(reread.addOnObjects.FindByName("Ombravo/binary")->content, bytes);
    EXPECT_EQ(reread.addOnObjects.FindByName("Ombravo/empty")->content, "");
    // Writing the reread project again compares everything, so a loss outside the two added
    // objects shows as well.
    EXPECT_EQ(HostModel::ProjectToJson(reread), written);
}

TEST(ProjectFileDomainsTest, MalformedMembersAreRefusedWithTheReason)
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    // Well formed, so a case is refused for the fault it plants and not for its identifier.
    const std::string guid = "11111111-2222-3333-4444-555555555555";
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    };
    // Messages count from 1 while the JSON lists count from 0, so the change to elements[0] is
    // reported as element 1.
    const Case cases[] = {
        {"content not base64", [&](Json& p) { p["addOnObjects"] = {{{"guid", guid}, {"name", "a"}, {"content", "%%"}}}; },
         "Add-on object 1 has a content that is not base64."},
        {"a name twice",
         [&](Json& p) {
             // The identifiers differ in their last digit, which leaves the name as the only
             // repetition.
             p["addOnObjects"] = {{{"guid", guid}, {"name", "a"}, {"content", ""}},
                                  {{"guid", "11111111-2222-3333-4444-555555555556"}, {"name", "a"}, {"content", ""}}};
         },
         "Add-on object 2 repeats the identifier or name of another."},
        {"a translator id twice", [&](Json& p) { p["ifc"]["translators"] = {{{"id", "t"}, {"name", "A"}}, {{"id", "t"}, {"name", "B"}}}; },
         "IFC translator 2 repeats the identifier of another."},
        {"an unknown kind",
         [&](Json& p) {
             // Replaces the sample's whole list, so the odd property is sure to be the first of
             // the first entry.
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
        EXPECT_EQ(ProjectFileRefusal(document), c.message);
    }
}

// A file or document the host cannot read says what is wrong in words of its own, never in the
// JSON library's exception texts.
TEST(ProjectFileDomainsTest, WhatIsWrongIsSaidInPlainWords)
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    // Finds the first element whose memo has coordinates, so the case does not depend on the
    // sample's order. The sample must contain one, as nothing else ends the loop. "memo" is tested
    // before it is looked into, because a const JSON object cannot be indexed by an absent key.
    std::size_t withMemo = 0;
    while (!sample["elements"][withMemo].contains("memo") || !sample["elements"][withMemo]["memo"].contains("coords"))
        ++withMemo;
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        std::string message;
    } documents[] = {
        {"a type that is a number", [](Json& p) { p["elements"][0]["type"] = 1.5; },
         "The project cannot be read: a value is a number where a text belongs."},
        {"a type that is null", [](Json& p) { p["elements"][0]["type"] = nullptr; },
         "The project cannot be read: a value is null where a text belongs."},
        {"a flag that is a list", [](Json& p) { p["ifc"]["elementProperties"][0]["properties"][0]["stored"] = Json::array(); },
         "The project cannot be read: a value is a list where a boolean belongs."},
        {"a coordinate that is a text", [&](Json& p) { p["elements"][withMemo]["memo"]["coords"] = {"ab"}; },
         "Element " + std::to_string(withMemo + 1) + " its memo is malformed: a value is a text where an object or a list belongs."},
    };
    for (const auto& c : documents) {
        SCOPED_TRACE(c.what);
        Json document = sample;
        c.change(document);
        // The whole sentence is compared, so a library's exception text slipping into it would
        // fail the case.
        EXPECT_EQ(ProjectFileRefusal(document), c.message);
    }

    const std::string path = ::testing::TempDir() + "ombravo-plain-words.json";
    // Kept as raw text because a parsed document could hold neither fault: 1e999 is beyond a
    // double, and "{broken" goes wrong at its second character.
    const struct {
        const char* text;
        std::string message;
    } files[] = {
        {R"({"name": "x", "stories": [{"index": 0, "level": 1e999}]})",
         "The project file " + path + " holds the number 1e999 in \"stories[0].level\", which is out of range (numbers go up to about 1.8e308)."},
        {"{broken", "The project file " + path +
                        " is not valid JSON: parse error at line 1, column 2: syntax error while parsing object key - invalid literal; last "
                        "read: '{b'; expected string literal."},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.text);
        // The unnamed stream closes at the end of the statement, so the text is on disk before it
        // is loaded. Opening it again for the next case discards the previous text.
        std::ofstream(path) << c.text;
        HostModel::Project project;
        std::string error;
        EXPECT_FALSE(HostModel::LoadProjectFile(path, project, error));
        EXPECT_EQ(error, c.message);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace HostTests
