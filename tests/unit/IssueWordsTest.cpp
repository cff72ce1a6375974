// The words of comment statuses and attachment kinds, read as requests spell them and written
// back as answers show them.

#include "Vexal/Commands/IssueManagementCommands.hpp"

#include <gtest/gtest.h>

namespace {

TEST(IssueWordsTest, CommentStatusesReadExactlyAndAnyOtherTextIsUnknown)
{
    // The failing rows stay one step away from a real word: another case, a trailing blank, an
    // extra letter. The comparison takes the whole text as it is and trims nothing.
    const struct {
        const char* text;
        API_MarkUpCommentStatusID status;
    } cases[] = {
        {"Error", APIComment_Error}, {"Warning", APIComment_Warning}, {"Info", APIComment_Info},
        {"Unknown", APIComment_Unknown}, {"", APIComment_Unknown}, {"error", APIComment_Unknown},
        {"Info ", APIComment_Unknown}, {"Warnings", APIComment_Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseIssueCommentStatus(GS::UniString(c.text)), c.status);
    }
}

TEST(IssueWordsTest, StatusNamesOfEveryValue)
{
    // The status comes in as a plain Int32, so numbers outside the enumeration are possible; 3 is
    // Unknown by its own name, while 4, -1 and 1000000 reach the same word as the fallback.
    const struct {
        Int32 status;
        const char* name;
    } cases[] = {{0, "Error"}, {1, "Warning"}, {2, "Info"}, {3, "Unknown"}, {4, "Unknown"}, {-1, "Unknown"}, {1000000, "Unknown"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(GetIssueCommentStatusName(c.status).ToUtf8(), c.name);
    }
}

TEST(IssueWordsTest, AttachmentKindsReadExactlyAndAnyOtherTextIsCreation)
{
    // The fallback here is Creation, itself a real kind, so the result alone does not tell a
    // misspelt word from a request for Creation.
    const struct {
        const char* text;
        API_MarkUpComponentTypeID kind;
    } cases[] = {
        {"Creation", APIMarkUpComponent_Creation}, {"Highlight", APIMarkUpComponent_Highlight},
        {"Deletion", APIMarkUpComponent_Deletion}, {"Modification", APIMarkUpComponent_Modification},
        {"highlight", APIMarkUpComponent_Creation}, {"", APIMarkUpComponent_Creation}, {"Deletions", APIMarkUpComponent_Creation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseIssueElementType(GS::UniString(c.text)), c.kind);
    }
}

}  // namespace
