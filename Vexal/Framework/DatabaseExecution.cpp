/*
 * Translates between database identifiers in requests and the host's database records, and runs an
 * action with each requested database made current in turn. ListInRequestedDatabases reads the
 * identifiers and hands its listing through ExecuteActionForRequestedDatabases to
 * ExecuteActionForEachDatabase, which completes each record, switches to it and reports the
 * outcome by callback. The current database is state of the host, so the one found at the start is
 * made current again at the end, even after a throw.
 */
#include "Vexal/Framework/DatabaseExecution.hpp"

#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "HostOperations.hpp"

namespace {

SpecialDatabaseIdTable BuildSpecialDatabaseIds()
{
    const std::pair<API_WindowTypeID, const char*> fixedIds[] = {
        {APIWind_FloorPlanID, "d5d16dd4-093f-4674-895d-410d634d8c7e"},
        {APIWind_3DModelID, "f6a45617-c97c-44c8-9b98-25dbf98c35f3"},
    };
    SpecialDatabaseIdTable table;
    // Both directions are filled from the same pairs, so the two lookups stay the inverse of each
    // other when a pair is added.
    for (const auto& [windowType, text] : fixedIds) {
        const API_Guid id = APIGuidFromString(text);
        table.windowTypeById.Add(id, windowType);
        table.idByWindowType.Add(windowType, id);
    }
    return table;
}

}  // namespace

const SpecialDatabaseIdTable& SpecialDatabaseIds()
{
    static const SpecialDatabaseIdTable table = BuildSpecialDatabaseIds();
    return table;
}

API_DatabaseInfo GetDatabaseInfoFromId(const SpecialDatabaseIdTable& table, const API_Guid& databaseId)
{
    API_DatabaseInfo database;
    ZeroFill(database);
    // A hit writes the window type straight into the record and leaves its identifier zero; only a
    // miss stores the given identifier.
    if (!table.windowTypeById.Get(databaseId, &database.typeID))
        database.databaseUnId = databaseId;
    return database;
}

API_DatabaseInfo GetDatabaseInfoFromId(const API_Guid& databaseId)
{
    return GetDatabaseInfoFromId(SpecialDatabaseIds(), databaseId);
}

API_Guid GetDatabaseIdFromInfo(const SpecialDatabaseIdTable& table, const API_DatabaseInfo& database)
{
    // Starts with the record's own identifier, which the lookup replaces only when the window type
    // has a fixed one. The lookup's result can be ignored because a miss is the ordinary case.
    API_Guid id = database.databaseUnId;
    table.idByWindowType.Get(database.typeID, &id);
    return id;
}

API_Guid GetDatabaseIdFromInfo(const API_DatabaseInfo& database)
{
    return GetDatabaseIdFromInfo(SpecialDatabaseIds(), database);
}

API_WindowInfo GetWindowInfoFromDatabaseInfo(const API_DatabaseInfo& database)
{
    API_WindowInfo window;
    ZeroFill(window);
    window.typeID = database.typeID;
    window.index = database.index;
    window.databaseUnId = database.databaseUnId;
    return window;
}

GSErrCode ExecuteActionForEachDatabase(const GS::Array<API_Guid>& databaseIds, const DatabaseAction& action,
                                       const DatabaseSuccessCallback& onSuccess, const DatabaseErrorCallback& onError)
{
    API_DatabaseInfo startingDatabase;
    ZeroFill(startingDatabase);
    const GSErrCode readError = HostCurrentDatabaseGet(&startingDatabase);
    // Without the starting database there would be no way back, so no switch is made and no
    // callback runs.
    if (readError != NoError)
        return readError;

    // Should an action or a callback throw, the host still does not stay in another database.
    ScopeExitAction switchBackOnThrow([&startingDatabase] { HostDatabaseMakeCurrent(&startingDatabase); });

    const SpecialDatabaseIdTable& table = SpecialDatabaseIds();
    for (const API_Guid& databaseId : databaseIds) {
        API_DatabaseInfo database = GetDatabaseInfoFromId(table, databaseId);
        // The record so far holds only a type or an identifier; the host completes it before it is
        // used for the switch.
        if (const GSErrCode error = HostDatabaseInfoGet(&database); error != NoError) {
            onError(error, "Failed to get database info");
            continue;
        }
        if (const GSErrCode error = HostDatabaseMakeCurrent(&database); error != NoError) {
            onError(error, "Failed to switch to database");
            continue;
        }
        if (const GSErrCode error = action(); error != NoError)
            onError(error, "Failed to execute command for this database.");
        else
            onSuccess();
    }

    // Disarmed first so that the switch back happens once, here, where its code can be returned;
    // the guard would drop it.
    switchBackOnThrow.Disarm();
    return HostDatabaseMakeCurrent(&startingDatabase);
}

bool GetDatabaseIdsFromParameters(const GS::ObjectState& parameters, GS::Array<API_Guid>& databaseIds)
{
    databaseIds.Clear();
    GS::Array<GS::ObjectState> items;
    // An empty list counts as no list, so "databases": [] makes the caller work in the current
    // database and not in none.
    if (!parameters.Get("databases", items) || items.IsEmpty())
        return false;
    databaseIds = GetGuidsFromObjectStates(items, GetDatabaseGuidFromObjectState);
    return true;
}

RequestedDatabasesRun ExecuteActionForRequestedDatabases(const GS::Array<API_Guid>& databaseIds, const DatabaseAction& action)
{
    RequestedDatabasesRun run;
    // When the starting database cannot be read, no callback runs and the results stay empty
    // beside the code.
    run.code = ExecuteActionForEachDatabase(
        databaseIds, action, [&run] { run.executionResults.Push(CreateSuccessfulExecutionResult()); },
        [&run](GSErrCode code, const GS::UniString& message) { run.executionResults.Push(CreateFailedExecutionResult(code, message)); });
    return run;
}

GS::ObjectState ListInRequestedDatabases(const GS::ObjectState& parameters, const char* listMember, const DatabaseListing& listing,
                                         const char* currentDatabaseFailure)
{
    GS::Array<GS::ObjectState> items;
    GS::Array<API_Guid> databaseIds;
    GS::ObjectState response;
    if (!GetDatabaseIdsFromParameters(parameters, databaseIds)) {
        const GSErrCode err = listing(items);
        if (err != NoError && currentDatabaseFailure != nullptr)
            return CreateErrorResponse(err, currentDatabaseFailure);
        response.Add(listMember, items);
        return response;
    }
    // Every run gets the same array, so a listing must append to it and not replace it. With three
    // databases of which the second refuses, the code is still that of the switch back, and three
    // execution results stand beside the items.
    const RequestedDatabasesRun run = ExecuteActionForRequestedDatabases(databaseIds, [&] { return listing(items); });
    if (run.code != NoError)
        return CreateErrorResponse(run.code, "Failed to retrieve the starting database or to switch back to it after execution.");
    response.Add(listMember, items);
    response.Add("executionResultForDatabases", run.executionResults);
    return response;
}
