#pragma once

// Lookups of the Layout Book's databases: the layouts and the master layouts, by list and by
// name. Names are compared exactly.

#include "ApiTypes.hpp"
#include "GSRoot/Array.hpp"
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
