// The development host's library part catalogue: parts read by index and searched by name or
// identifier, and the catalogue in the project file.

#include "AddOnWithHost.hpp"

#include "GSRoot/UniString.hpp"
#include "HostOperations.hpp"
#include "IO/Location.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

std::string NameOf(const API_LibPart& part)
{
    return GS::Utf16ToUtf8(part.docu_UName);
}

// Keeps the location of the part read last, so that a test can look at it without freeing it.
// Searches do not go through Read, and the tests take over the locations those return.
class HostLibraryPartsTest : public AddOnWithHostTest {
protected:
    // Reads a part and takes its location, which the caller owns.
    GSErrCode Read(Int32 index, API_LibPart& part)
    {
        // Clearing comes before the index is set, and it also clears the location. A failed read
        // then leaves a null pointer to take over instead of an uninitialised one that would be
        // deleted later.
        ZeroFill(part);
        part.index = index;
        const GSErrCode code = HostLibraryPartGet(&part);
        // Frees the location of the previous read, so the pointer left in an earlier part is good
        // only until the next call of Read.
        location_.reset(part.location);
        return code;
    }

    std::unique_ptr<IO::Location> location_;
};

TEST_F(HostLibraryPartsTest, PartsAreReadByIndexWithTheirIdentity)
{
    struct Case {
        Int32 index;
        const char* name;
        API_LibTypeID type;
    };
    for (const Case& c : {Case{1, "Dining Table", APILib_ObjectID}, Case{2, "Ceiling Lamp", APILib_LampID},
                          Case{3, "Casement Window", APILib_WindowID}, Case{4, "Entrance Door", APILib_DoorID}}) {
        API_LibPart part;
        ASSERT_EQ(Read(c.index, part), NoError) << c.name;
        EXPECT_EQ(part.index, c.index);
        EXPECT_EQ(NameOf(part), c.name);
        EXPECT_EQ(GS::Utf16ToUtf8(part.file_UName), std::string(c.name) + ".gsm");
        EXPECT_EQ(part.typeID, c.type);
        ASSERT_NE(part.location, nullptr);
        // "{main}-{revision}": two GUID texts in braces.
        const std::string unId = part.ownUNID;
        // A GUID text has 36 characters, 38 with its braces; two of them and the dash between make
        // 77.
        ASSERT_EQ(unId.size(), 2 * 38 + 1) << unId;
        EXPECT_EQ(unId.front(), '{');
        // The first opening brace is at 0 and its GUID text at 1 to 36, so the closing brace, the
        // dash and the next opening brace are at 37 to 39.
        EXPECT_EQ(unId.substr(37, 3), "}-{");
        GS::Guid main;
        EXPECT_TRUE(main.ConvertFromString(unId.substr(1, 36).c_str()));
    }
    // Indexes start at 1 and the catalogue holds six parts, so 0 lies just below the range and 7
    // just above it.
    for (Int32 outside : {0, -1, 7}) {
        API_LibPart part;
        EXPECT_EQ(Read(outside, part), APIERR_NOTFOUND) << outside;
        EXPECT_EQ(part.location, nullptr) << "nothing to release after a failed read";
    }
}

TEST_F(HostLibraryPartsTest, SearchFindsAPartByNameOrByIdentifier)
{
    API_LibPart door;
    ASSERT_EQ(Read(4, door), NoError);

    API_LibPart byName;
    ZeroFill(byName);
    const std::u16string name = u"Entrance Door";
    // Copies 13 characters without a terminator; the zero that ends the name comes from the
    // clearing above.
    std::memcpy(byName.docu_UName, name.data(), name.size() * sizeof(char16_t));
    ASSERT_EQ(HostLibraryPartSearch(&byName, false, true), NoError);
    // A search that succeeds hands over a location just as a read does, so it is owned from here
    // on, before a check can fail.
    std::unique_ptr<IO::Location> nameLocation(byName.location);
    EXPECT_EQ(byName.index, 4);
    EXPECT_STREQ(byName.ownUNID, door.ownUNID);

    API_LibPart byId;
    ZeroFill(byId);
    std::string lower = door.ownUNID;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values.
    // Digits, braces and dashes stay as they are.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::snprintf(byId.ownUNID, sizeof(byId.ownUNID), "%s", lower.c_str());
    ASSERT_EQ(HostLibraryPartSearch(&byId, false, true), NoError) << "identifier texts match in any case";
    std::unique_ptr<IO::Location> idLocation(byId.location);
    EXPECT_EQ(byId.index, 4);
    EXPECT_EQ(NameOf(byId), "Entrance Door");

    API_LibPart missing;
    ZeroFill(missing);
    const std::u16string other = u"entrance door";
    std::memcpy(missing.docu_UName, other.data(), other.size() * sizeof(char16_t));
    EXPECT_EQ(HostLibraryPartSearch(&missing, false, true), APIERR_NOTFOUND) << "names match exactly";
    EXPECT_EQ(missing.location, nullptr);
}

TEST_F(HostLibraryPartsTest, TheCatalogueReadsBackFromTheProjectFile)
{
    const Json written = HostModel::ProjectToJson(host->project);
    HostModel::Project read;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(written, read, error)) << error;
    // Comparing the JSON form covers whatever the file holds of a part without a comparison for
    // each field.
    EXPECT_EQ(HostModel::LibraryPartsToJson(read.libraryParts), written["libraryParts"]);
    ASSERT_EQ(read.libraryParts.Parts().size(), 6u);
    EXPECT_EQ(read.libraryParts.FindByName("Dining Table")->rules.size(), 1u);

    struct Broken {
        const char* why;
        Json part;
    };
    // A valid pair of identifiers, added by the helper below, so that a broken part fails for the
    // reason it is listed under and not for a missing identifier.
    const Json guids = {{"guid", "6F1C54F1-30C9-4D7C-9F2E-2D8B58A41D01"}, {"revision", "6F1C54F1-30C9-4D7C-9F2E-2D8B58A41D02"}};
    auto with = [&guids](Json part) {
        part.update(guids);
        return part;
    };
    // Each part has one flaw. The long name has 32 bytes, one over the limit; the 2 by 2 array
    // needs 4 values and gets 3; the rule names A and B though the part has no parameters.
    const std::vector<Broken> brokenParts = {
             Broken{"no name", with({{"type", "Object"}})},
             Broken{"an unknown type", with({{"name", "X"}, {"type", "Chair"}})},
             Broken{"no identifier", {{"name", "X"}, {"type", "Object"}}},
             Broken{"a name longer than 31 bytes",
                    with({{"name", "X"}, {"type", "Object"}, {"parameters", {{{"name", std::string(32, 'n')}, {"type", "Length"}}}}})},
             Broken{"an array of the wrong size",
                    with({{"name", "X"}, {"type", "Object"},
                          {"parameters", {{{"name", "a"}, {"type", "Length"}, {"dimension1", 2}, {"dimension2", 2}, {"value", {1, 2, 3}}}}}})},
             Broken{"a rule on a missing parameter",
                    with({{"name", "X"}, {"type", "Object"}, {"rules", {{{"source", "A"}, {"target", "B"}}}}})},
    };
    for (const Broken& broken : brokenParts) {
        Json document = written;
        // The broken part replaces the whole catalogue, so it is the first and the message must
        // call it part 1. The rest of the document stays as written and readable.
        document["libraryParts"] = Json::array({broken.part});
        HostModel::Project project;
        std::string why;
        EXPECT_FALSE(HostModel::ProjectFromJson(document, project, why)) << broken.why;
        EXPECT_NE(why.find("Library part 1"), std::string::npos) << why;
    }
}

}  // namespace
