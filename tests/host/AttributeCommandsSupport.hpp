#pragma once

// The frame of the attribute command tests: the add-on loaded into a host holding the sample
// project, commands run in-process, the project read back from the host's model. Every test
// ends with as many handles and handed-out definitions alive as it started with.

#include "HostTestSupport.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "ops/AttributeDefinitions.hpp"

#include <string>
#include <vector>

namespace HostTests {

constexpr GSErrCode kAlreadyExists = APIERR_ATTREXIST;
constexpr GSErrCode kBadParameters = APIERR_BADPARS;
constexpr GSErrCode kNotFound = APIERR_NOTFOUND;
constexpr GSErrCode kInjected = static_cast<GSErrCode>(0x81060123);

inline std::string GuidText(const API_Guid& guid)
{
    return APIGuidToString(guid).ToUtf8();
}

inline Json Error(GSErrCode code, const std::string& message)
{
    return {{"error", {{"code", code}, {"message", message}}}};
}

// The member names of an answer entry, in order.
inline std::vector<std::string> MemberNames(const Json& entry)
{
    std::vector<std::string> names;
    for (const auto& [key, value] : entry.items())
        names.push_back(key);
    return names;
}

class AttributeCommandsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
        handlesBefore = BMGetLiveHandleCount();
        definitionsBefore = HostImplementation::LiveAttributeDefinitionObjects();
        host->logs.Calls(true);
    }

    void TearDown() override
    {
        EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore) << "every handle of the definitions is given back";
        EXPECT_EQ(HostImplementation::LiveAttributeDefinitionObjects(), definitionsBefore) << "every table and pen list is given back";
        HostTest::TearDown();
    }

    Json Run(const std::string& name, const Json& parameters) { return Execute("OmbravoVexal", name, parameters); }

    const HostModel::Attribute* Named(API_AttrTypeID type, const std::string& name) { return host->project.attributes.FindByName(type, name); }

    const HostModel::Attribute& Existing(API_AttrTypeID type, const std::string& name)
    {
        static const HostModel::Attribute none{};
        const HostModel::Attribute* attribute = Named(type, name);
        EXPECT_NE(attribute, nullptr) << name;
        return attribute != nullptr ? *attribute : none;
    }

    HostModel::Attribute& Changeable(API_AttrTypeID type, const std::string& name)
    {
        return *host->project.attributes.Find(type, Existing(type, name).record.header.index);
    }

    Json Ref(API_AttrTypeID type, const std::string& name) { return RefOf(Existing(type, name).record.header.guid); }
    static Json RefOf(const API_Guid& guid) { return {{"attributeId", {{"guid", GuidText(guid)}}}}; }

    // Adds an attribute straight to the project.
    const HostModel::Attribute& AddToProject(API_AttrTypeID type, const std::string& name)
    {
        HostModel::Attribute attribute;
        ZeroFill(attribute.record);
        attribute.record.header.typeID = type;
        attribute.name = name;
        return host->project.attributes.Add(std::move(attribute));
    }

    // The first item's entry of a Get command's answer.
    Json GetOne(const std::string& command, const std::string& list, const Json& reference, const Json& fields = nullptr)
    {
        Json parameters = {{"attributeIds", Json::array({reference})}};
        if (!fields.is_null())
            parameters["fields"] = fields;
        const Json answer = Run(command, parameters);
        EXPECT_EQ(answer[list].size(), 1u) << answer.dump();
        return answer[list].empty() ? Json() : answer[list][0];
    }

    // The one entry of a Create command's answer.
    Json CreateEntry(const std::string& command, const std::string& list, const Json& item, bool overwrite = false)
    {
        const Json answer = Run(command, {{list, Json::array({item})}, {"overwriteExisting", overwrite}});
        EXPECT_EQ(answer["attributeIds"].size(), 1u) << answer.dump();
        return answer["attributeIds"].empty() ? Json() : answer["attributeIds"][0];
    }

    // Creates one attribute and answers it from the model.
    const HostModel::Attribute& CreateOne(const std::string& command, const std::string& list, API_AttrTypeID type, const Json& item,
                                          bool overwrite = false)
    {
        const Json entry = CreateEntry(command, list, item, overwrite);
        EXPECT_TRUE(entry.contains("attributeId")) << entry.dump();
        return Existing(type, item["name"].get<std::string>());
    }

    Int64 handlesBefore = 0;
    std::size_t definitionsBefore = 0;
};

class AttributeCommandsUncheckedTest : public AttributeCommandsTest {
protected:
    AttributeCommandsUncheckedTest() { options.checkInput = false; }
};

}  // namespace HostTests
