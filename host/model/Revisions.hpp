#pragma once

// The project's revision management: revision issues, the document revisions of layouts (with
// the layout as it stood when the revision was made) and the changes, linked as the host links
// them: an issue to its document revisions, a document revision to its changes, a change to the
// first issue that issued it, and elements to the changes they take part in.

#include "ApiTypes.hpp"
#include "GSRoot/Definitions.hpp"
#include "model/JsonText.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace HostModel {

// Custom field key to value, in the order the fields were filled.
using RevisionCustomData = KeyedTexts;

struct RevisionChange {
    std::string id;  // unique in the project
    std::string description;
    UInt32 lastModifiedTime = 0;  // seconds since 1970-01-01 00:00:00 UTC
    std::string modifiedByUser;
    bool issued = false;
    bool archived = false;
    RevisionCustomData customData;
    // Null while no issue holds the change.
    API_Guid firstIssue{};
};

struct RevisionIssue {
    API_Guid guid{};
    std::string id;
    std::string description;
    UInt32 issueTime = 0;
    std::string issuedByUser;
    bool overrideRevisionIdOfAllIncludedLayouts = false;
    bool createNewRevisionInAllIncludedLayouts = false;
    bool issued = false;
    Int16 markersVisibleSinceIndex = 0;
    RevisionCustomData customData;
    std::vector<API_Guid> documentRevisions;
};

struct RevisionLayoutInfo {
    std::string id;
    API_Guid database{};
    std::string name;
    std::string masterLayoutName;
    double width = 0.0;
    double height = 0.0;
    std::string subsetId;
    std::string subsetName;
    Int16 ownerId = 0;
    RevisionCustomData customData;
};

struct DocumentRevision {
    API_Guid guid{};
    std::string id;
    std::string finalId;
    Int16 ownerId = 0;
    Int32 status = 0;  // 0 actual, otherwise issued
    std::vector<std::string> changes;  // change ids
    RevisionLayoutInfo layout;
};

struct RevisionStore {
    std::vector<RevisionIssue> issues;
    std::vector<DocumentRevision> documentRevisions;
    std::vector<RevisionChange> changes;
    // The change ids each element takes part in; an element listed without any has none.
    std::map<API_Guid, std::vector<std::string>> elementChanges;

    const RevisionIssue* FindIssue(const API_Guid& guid) const;
    const DocumentRevision* FindDocumentRevision(const API_Guid& guid) const;
    const RevisionChange* FindChange(const std::string& id) const;
    // The layout's current revision: the last of its document revisions; null when it has none.
    const DocumentRevision* CurrentRevisionOf(const API_Guid& layoutDatabase) const;
};

// The project file's "revisions": {"issues": [{"guid", "id", "description", "issueTime",
// "issuedByUser", "overrideRevisionIdOfAllIncludedLayouts", "createNewRevisionInAllIncludedLayouts",
// "isIssued", "markersVisibleSinceIndex", "customData": [{"key", "value"}], "documentRevisions":
// [guid]}], "documentRevisions": [{"guid", "id", "finalId", "ownerId", "status", "changes": [change
// id], "layout": {"id", "database", "name", "masterLayoutName", "width", "height", "subsetId",
// "subsetName", "ownerId", "customData"}}], "changes": [{"id", "description", "lastModifiedTime",
// "modifiedByUser", "isIssued", "isArchived", "customData", "firstIssue"}], "elementChanges":
// [{"element", "changes": [change id]}]}. Times are seconds since 1970 UTC. Reading checks that
// identifiers are distinct and every link names a record of the store.
bool RevisionsFromJson(const nlohmann::ordered_json& document, RevisionStore& store, std::string& error);
nlohmann::ordered_json RevisionsToJson(const RevisionStore& store);

}  // namespace HostModel
