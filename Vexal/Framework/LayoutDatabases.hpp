#pragma once

// Lookups of the Layout Book's databases: the layouts and the master layouts, by list and by
// name. Names are compared exactly.

#include "ApiTypes.hpp"
#include "GSRoot/Array.hpp"
#include "GSRoot/HashTable.hpp"
#include "GSRoot/Optional.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Windows.hpp"

// The identifiers of every layout database; empty when the host cannot list them.
GS::Array<API_Guid> ListLayoutDatabaseIds();

// The first layout database of a new list that the list taken before does not hold.
GS::Optional<API_Guid> FindNewLayoutDatabaseId(const GS::Array<API_Guid>& listedBefore);

// The first layout database of the name; layouts whose record cannot be read are passed over.
GS::Optional<API_Guid> FindLayoutDatabaseByName(const GS::UniString& name);

// The same among the master layouts, answering the master's completed record.
GS::Optional<API_DatabaseInfo> FindMasterLayoutDatabaseByName(const GS::UniString& name);

// Whether the database is a master layout: the Layout Book holds a master layout item of it.
// False when the search fails or finds none.
bool IsMasterLayoutDatabase(const API_Guid& database);

// The Layout Book's custom info fields, each key's GUID text to the field's name, in the host's
// order; empty when the host cannot read them, and then readError (when given) holds its code.
GS::HashTable<GS::UniString, GS::UniString> ReadLayoutCustomScheme(GSErrCode* readError = nullptr);
