#pragma once

// What the open project keeps besides its model: the project information fields (autotexts),
// the survey point of its geographic placement (the project location is the place's), its
// calculation units, its hotlinks, and its teamwork state when it is shared through the
// simulated teamwork server. Texts are UTF-8.

#include "ApiTypes.hpp"
#include "Records/ProjectSettings.hpp"

#include <nlohmann/json.hpp>

#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace HostModel {

// One project information field; built-in keys begin with their group ("PROJECT_NAME",
// "CLIENT_NAME", ...), fields made by add-ons have the key "autotext-" and a GUID's text.
struct ProjectInfoField {
    std::string key;
    std::string name;
    std::string value;
};

// The project information fields in their order, each found by its key at once however many there
// are, so that making or removing n of them costs n steps.
class ProjectInfoFields {
public:
    ProjectInfoFields() = default;
    ProjectInfoFields(const ProjectInfoFields& other);
    ProjectInfoFields& operator=(const ProjectInfoFields& other);
    ProjectInfoFields(ProjectInfoFields&&) = default;
    ProjectInfoFields& operator=(ProjectInfoFields&&) = default;
    ~ProjectInfoFields() = default;

    std::list<ProjectInfoField>::const_iterator begin() const { return fields_.begin(); }
    std::list<ProjectInfoField>::const_iterator end() const { return fields_.end(); }
    std::size_t size() const { return fields_.size(); }
    bool empty() const { return fields_.empty(); }

    // The field of that key; its value may change, its key stays. Null when there is none.
    ProjectInfoField* Find(const std::string& key);
    const ProjectInfoField* Find(const std::string& key) const;
    // At the end; false, and nothing added, when a field has its key already.
    bool Add(ProjectInfoField field);
    bool Remove(const std::string& key);

private:
    std::list<ProjectInfoField> fields_;
    // Views of the keys in fields_, whose nodes stay where they are.
    std::unordered_map<std::string_view, std::list<ProjectInfoField>::iterator> byKey_;
};

struct SurveyPoint {
    double eastings = 0.0;
    double northings = 0.0;
    double elevation = 0.0;
    std::string crsName;
    std::string description;
    std::string geodeticDatum;
    std::string verticalDatum;
    std::string mapProjection;
    std::string mapZone;
};

struct HotlinkNode {
    API_Guid guid{};
    std::string name;
    std::optional<std::string> sourceLocation;
    std::string userData;
    std::vector<HotlinkNode> children;
};

// The invisible root node of each hotlink kind; its children are the project's hotlinks.
extern const API_Guid kModuleHotlinkRoot;
extern const API_Guid kXRefHotlinkRoot;

struct Hotlinks {
    std::vector<HotlinkNode> modules;  // kind 1
    std::vector<HotlinkNode> xrefs;    // kind 2

    // The node anywhere below either root; null for the roots themselves and unknown ones.
    const HotlinkNode* Find(const API_Guid& guid) const;
    // The kind (1 modules, 2 external drawings) the node belongs to; 0 for an unknown one.
    Int32 KindOf(const API_Guid& guid) const;
};

API_CalcUnitPrefs DefaultCalculationUnits();

struct ProjectSettings {
    ProjectInfoFields projectInfo;
    SurveyPoint surveyPoint;
    API_CalcUnitPrefs calculationUnits = DefaultCalculationUnits();
    Hotlinks hotlinks;

    ProjectInfoField* FindField(const std::string& key);
};

struct TeamworkUser {
    Int16 id = 0;
    std::string name;
};

// A reservation change another user sent to the server; user 0 releases the element.
struct TeamworkChange {
    API_Guid element{};
    Int16 userId = 0;
};

struct Teamwork {
    bool shared = false;
    std::string serverLocation;
    Int16 localUserId = 1;
    std::vector<TeamworkUser> users;
    // Who holds each reserved element.
    std::map<API_Guid, Int16> reservations;
    // What other users sent and this client has not received yet.
    std::vector<TeamworkChange> incoming;
    Int32 changesReceived = 0;
    // The comment of every send of this client, oldest first.
    std::vector<std::string> sentComments;

    const TeamworkUser* FindUser(Int16 id) const;
};

// The project file's "projectInfo", "geoLocation", "calculationUnits", "hotlinks" and
// "teamwork". Reading checks what the host relies on (unique keys and identifiers, known users)
// and says what is wrong; a missing member gives the defaults.
bool ProjectSettingsFromJson(const nlohmann::ordered_json& document, ProjectSettings& settings, Teamwork& teamwork,
                             std::string& error);
void ProjectSettingsToJson(const ProjectSettings& settings, const Teamwork& teamwork, nlohmann::ordered_json& document);

}  // namespace HostModel
