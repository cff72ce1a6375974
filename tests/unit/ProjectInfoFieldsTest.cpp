// The project's information fields as the host keeps them: in their order, found by key, through
// removals and the copies an undo step makes.

#include "model/ProjectSettings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Keys(const HostModel::ProjectInfoFields& fields)
{
    std::vector<std::string> keys;
    for (const HostModel::ProjectInfoField& field : fields)
        keys.push_back(field.key);
    return keys;
}

TEST(ProjectInfoFieldsTest, KeepOrderAndKeysThroughRemovalsAndCopies)
{
    HostModel::ProjectInfoFields fields;
    std::vector<std::string> expected;
    for (int i = 0; i < 30; ++i) {
        const std::string key = "autotext-" + std::to_string(i);
        EXPECT_TRUE(fields.Add({key, "name " + std::to_string(i), ""}));
        if (i % 3 != 1)
            expected.push_back(key);
    }
    EXPECT_FALSE(fields.Add({"autotext-4", "again", "x"})) << "a key is the field's own";
    EXPECT_EQ(fields.Find("autotext-4")->name, "name 4");
    for (int i = 1; i < 30; i += 3)
        EXPECT_TRUE(fields.Remove("autotext-" + std::to_string(i)));
    EXPECT_FALSE(fields.Remove("autotext-1"));
    EXPECT_EQ(fields.Find("autotext-1"), nullptr);
    EXPECT_TRUE(fields.Add({"autotext-1", "back", ""}));
    expected.push_back("autotext-1");
    EXPECT_EQ(Keys(fields), expected);

    // A copy finds its own fields: a change to one is not seen in the other.
    HostModel::ProjectInfoFields copy = fields;
    HostModel::ProjectInfoFields assigned;
    assigned = fields;
    copy.Find("autotext-0")->value = "changed";
    EXPECT_TRUE(copy.Remove("autotext-2"));
    EXPECT_EQ(fields.Find("autotext-0")->value, "");
    EXPECT_NE(fields.Find("autotext-2"), nullptr);
    EXPECT_EQ(Keys(assigned), expected);
    EXPECT_EQ(assigned.Find("autotext-29")->name, "name 29");
    HostModel::ProjectInfoFields moved = std::move(assigned);
    EXPECT_EQ(moved.Find("autotext-29")->name, "name 29");
    EXPECT_EQ(moved.size(), expected.size());
}

}  // namespace
