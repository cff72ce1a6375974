#pragma once

// Databases on the wire and running one action in each of a list of them. The host works in one
// current database at a time; most databases are named by the host's own identifier, the floor
// plan and the 3D model by two fixed identifiers whatever the host's record holds for them.

#include "ApiTypes.hpp"
#include "GSRoot/Array.hpp"
#include "GSRoot/HashTable.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Windows.hpp"

#include <functional>

struct SpecialDatabaseIdTable {
    GS::HashTable<API_Guid, API_WindowTypeID> windowTypeById;
    GS::HashTable<API_WindowTypeID, API_Guid> idByWindowType;
};

// The one table, built on first use; it never changes.
const SpecialDatabaseIdTable& SpecialDatabaseIds();

// A zeroed record naming the database: by window type for the two fixed identifiers, else by
// the given identifier (window type 0), for the host to complete.
API_DatabaseInfo GetDatabaseInfoFromId(const SpecialDatabaseIdTable& table, const API_Guid& databaseId);
API_DatabaseInfo GetDatabaseInfoFromId(const API_Guid& databaseId);

// The fixed identifier for the floor plan and the 3D model, else the record's own identifier.
API_Guid GetDatabaseIdFromInfo(const SpecialDatabaseIdTable& table, const API_DatabaseInfo& database);
API_Guid GetDatabaseIdFromInfo(const API_DatabaseInfo& database);

// The window that shows the database, for bringing it to the front.
API_WindowInfo GetWindowInfoFromDatabaseInfo(const API_DatabaseInfo& database);

using DatabaseAction = std::function<GSErrCode()>;
using DatabaseSuccessCallback = std::function<void()>;
using DatabaseErrorCallback = std::function<void(GSErrCode code, const GS::UniString& message)>;

// Makes each database of the list current in turn and runs the action there. Every identifier
// gets exactly one callback, in list order; a failing one does not stop the others. Afterwards
// the database that was current at the start is made current again. Answers the code of reading
// the starting database (nothing runs when that fails) or of the switch back: the callbacks
// carry each database's own outcome.
GSErrCode ExecuteActionForEachDatabase(const GS::Array<API_Guid>& databaseIds, const DatabaseAction& action,
                                       const DatabaseSuccessCallback& onSuccess, const DatabaseErrorCallback& onError);

// The request's "databases" ([{"databaseId": {"guid"}}]) as identifiers, one per item in order
// (the null identifier where an item lacks "databaseId"). False, and no identifiers, when the
// member is missing, not a list of objects, or empty: the request names no database.
bool GetDatabaseIdsFromParameters(const GS::ObjectState& parameters, GS::Array<API_Guid>& databaseIds);

// The action run in each database of a request, with one execution result per database in
// request order (the action's refusal: "Failed to execute command for this database.", and
// the executor's own messages), and the executor's code.
struct RequestedDatabasesRun {
    GS::Array<GS::ObjectState> executionResults;
    GSErrCode code = NoError;
};
RequestedDatabasesRun ExecuteActionForRequestedDatabases(const GS::Array<API_Guid>& databaseIds, const DatabaseAction& action);

// A listing run in the current database, or, when the request's "databases" names any, in each
// of them: the items of all databases in one list under listMember, in database order, followed
// by "executionResultForDatabases". A listing refused in the current database answers the error
// currentDatabaseFailure with its code, or, when that is nullptr, the list as it stands; a
// starting database that cannot be read or restored answers the executor's error.
using DatabaseListing = std::function<GSErrCode(GS::Array<GS::ObjectState>& items)>;
GS::ObjectState ListInRequestedDatabases(const GS::ObjectState& parameters, const char* listMember, const DatabaseListing& listing,
                                         const char* currentDatabaseFailure);
