#pragma once

// Records of the host's revision management: revision issues, the document revisions of
// layouts and the changes they carry. The host fills them into lists the caller owns; each
// record owns its texts and its custom data table (custom field key to value).

#include "ApiTypes.hpp"

#include "GSRoot/HashTable.hpp"
#include "GSRoot/Time.hpp"
#include "GSRoot/UniString.hpp"

using API_RVMCustomData = GS::HashTable<API_Guid, GS::UniString>;

struct API_RVMChange {
    GS::UniString id;
    GS::UniString description;
    GSTime lastModifiedTime = 0;
    GS::UniString modifiedByUser;
    bool isIssued = false;
    bool isArchived = false;
    API_RVMCustomData customData;
};

struct API_RVMIssue {
    API_Guid guid{};
    GS::UniString id;
    GS::UniString description;
    GSTime issueTime = 0;
    GS::UniString issuedByUser;
    bool overrideRevisionIDOfAllIncludedLayouts = false;
    bool createNewRevisionInAllIncludedLayouts = false;
    bool isIssued = false;
    Int16 markersVisibleSinceIndex = 0;
    API_RVMCustomData customData;
};

// The layout a document revision belongs to, as it stood when the revision was made.
struct API_RVMLayoutInfo {
    GS::UniString id;
    API_Guid databaseGuid{};
    GS::UniString name;
    GS::UniString masterLayoutName;
    double width = 0.0;
    double height = 0.0;
    GS::UniString subsetId;
    GS::UniString subsetName;
    Int16 ownerId = 0;  // a teamwork user id
    API_RVMCustomData customData;
};

// Status 0 is the layout's actual revision; any other value an issued one.
struct API_RVMDocumentRevision {
    API_Guid guid{};
    GS::UniString id;
    GS::UniString finalId;
    Int16 ownerId = 0;  // a teamwork user id
    Int32 status = 0;
    API_RVMLayoutInfo layoutInfo;
};
