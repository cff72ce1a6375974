#pragma once

// What the design option commands share from Archicad 29 on: the request's design option manager,
// the answer forms of its values, and the look-ups of a request's identifiers and names. For
// per-version sources only (the library's interface differs by host version).

#include "ACAPI/DesignOptions.hpp"
#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Optional.hpp"

#include <unordered_map>
#include <vector>

#if OMBRAVO_HOST_VERSION >= 29

namespace DesignOptionCommands {

namespace DO = ACAPI::DesignOptions;

// The opening step of every command: a manager made for the add-on.
ACAPI::Result<DO::DesignOptionManager> OpenDesignOptionManager();

// {"error": {"code": the library's code, "message": message}}: the library's own text never
// reaches an answer.
GS::ObjectState CreateLibraryErrorResponse(const ACAPI::Error& error, const GS::UniString& message);

// {"designOptionId": {"guid"}, "name", "id", "ownerSetName"}
GS::ObjectState CreateDesignOptionDetails(const DO::DesignOption& option);
// [{"designOptionId": {"guid"}}, ...] in the order given.
GS::Array<GS::ObjectState> CreateDesignOptionIdList(const std::vector<DO::DesignOption>& options);

// The request's options found by identifier: the first option with it, null when there is none.
// Made once a request, so that a request naming n options of a project of n costs n, not n * n.
class DesignOptionLookup {
public:
    explicit DesignOptionLookup(const std::vector<DO::DesignOption>& options);
    const DO::DesignOption* Find(const API_Guid& guid) const;

private:
    std::unordered_map<API_Guid, const DO::DesignOption*> byGuid_;
};

// The first set with the name (exact text); null when there is none.
const DO::DesignOptionSet* FindDesignOptionSetByName(const std::vector<DO::DesignOptionSet>& sets, const GS::UniString& name);

// The options the entries of an "activeDesignOptions" list name, in entry order, walked up to the
// first identifier that names none of the options: the null identifier ends the list there (the
// entries after it are not read), any other fails the walk with the message answered.
GS::Optional<GS::UniString> ResolveActiveDesignOptions(const GS::Array<GS::ObjectState>& entries, const DesignOptionLookup& options,
                                                      std::vector<DO::DesignOption>& active);

}  // namespace DesignOptionCommands

#endif
