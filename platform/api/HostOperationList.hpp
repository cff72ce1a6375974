/*
 * Turns the rows of HostOperations.def into an enum, a name array and a position array by
 * including it three times under different macros. Because the three expansions keep the same row
 * order, a HostOpId value is also the index into both arrays. EntrySignature builds the function
 * type a table entry has, and a compile-time check rejects position columns that clash or leave
 * their table.
 */
#pragma once

// What both sides know of the host operations: their ids, names, signatures and table
// positions per host version, all taken from HostOperations.def.

#include "AddOnCommand.hpp"
#include "ApiTypes.hpp"
#include "FunctionTable.hpp"
#include "Records/Application.hpp"
#include "Records/Attributes.hpp"
#include "Records/Classification.hpp"
#include "Records/Collisions.hpp"
#include "Records/Common.hpp"
#include "Records/CutPlanes.hpp"
#include "Records/ElementEditing.hpp"
#include "Records/ElementEvents.hpp"
#include "Records/ElementRelations.hpp"
#include "Records/Favorites.hpp"
#include "Records/Elements.hpp"
#include "Records/Ifc.hpp"
#include "Records/Keynotes.hpp"
#include "Records/LibraryParts.hpp"
#include "Records/MEP.hpp"
#include "Records/Menus.hpp"
#include "Records/Model3D.hpp"
#include "Records/LayoutBook.hpp"
#include "Records/MarkUps.hpp"
#include "Records/Navigator.hpp"
#include "Records/Palettes.hpp"
#include "Records/Previews.hpp"
#include "Records/Place.hpp"
#include "Records/Primitives.hpp"
#include "Records/Properties.hpp"
#include "Records/ProjectFiles.hpp"
#include "Records/ProjectInfo.hpp"
#include "Records/ProjectSettings.hpp"
#include "Records/Revisions.hpp"
#include "Records/Stories.hpp"
#include "Records/View3D.hpp"
#include "Records/ViewOptions.hpp"
#include "Records/Windows.hpp"
#include "Records/Zones.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/HashTable.hpp"
#include "Geometry/Polygon2D.hpp"

#include "IO/Location.hpp"

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

// The body of an undo step.
using API_UndoableCommandBody = std::function<GSErrCode()>;

// Says which handles an entry takes ahead of the caller's own arguments; EntrySignature has one
// specialisation for each value.
enum class HostTokenUse { NoToken, Token, ContextAndToken };

// An id is the row's rank in the .def file, counted from 0. It is not the table position, which
// differs between hosts.
enum class HostOpId : Int32 {
#define HOST_OPERATION(name, use, signature, p27, p28, p29, p30) name,
#include "HostOperations.def"
#undef HOST_OPERATION
    // Has to stay last, since its value is the number of operations and sizes the arrays indexed
    // by id.
    Count
};

inline constexpr Int32 kHostOperationCount = static_cast<Int32>(HostOpId::Count);

namespace HostOperationDetail {
// The only negative position that PositionsAreValid accepts.
inline constexpr Int32 NONE = -1;

// Filled by position from p27 to p30. Since the fields share one type, a swapped order would still
// compile and send calls to the wrong entries.
struct Positions {
    Int32 ac27, ac28, ac29, ac30;
};

inline constexpr std::string_view kNames[] = {
#define HOST_OPERATION(name, use, signature, p27, p28, p29, p30) #name,
#include "HostOperations.def"
#undef HOST_OPERATION
};

inline constexpr Positions kPositions[] = {
#define HOST_OPERATION(name, use, signature, p27, p28, p29, p30) {p27, p28, p29, p30},
#include "HostOperations.def"
#undef HOST_OPERATION
};

// The full signature of a table entry: the caller's arguments behind the token (and context).
template <HostTokenUse Use, typename Signature>
struct EntrySignature;
template <typename R, typename... Args>
struct EntrySignature<HostTokenUse::NoToken, R(Args...)> {
    using type = R(Args...);
};
// With Token, a signature GSErrCode(Int32) becomes GSErrCode(API_Token, Int32). A signature that
// is not a function type matches no specialisation and fails to compile.
template <typename R, typename... Args>
struct EntrySignature<HostTokenUse::Token, R(Args...)> {
    using type = R(API_Token, Args...);
};
template <typename R, typename... Args>
struct EntrySignature<HostTokenUse::ContextAndToken, R(Args...)> {
    using type = R(API_RegistrationContext, API_Token, Args...);
};
}  // namespace HostOperationDetail

constexpr std::string_view HostOperationName(HostOpId id)
{
    // The id must be below Count, which has no element in the array.
    return HostOperationDetail::kNames[static_cast<Int32>(id)];
}

// The table position of an operation in a host version; -1 when that host lacks it.
constexpr Int32 HostOperationPositionIn(HostOpId id, Int32 hostMajorVersion)
{
    const auto& p = HostOperationDetail::kPositions[static_cast<Int32>(id)];
    switch (hostMajorVersion) {
        case 27: return p.ac27;
        case 28: return p.ac28;
        case 29: return p.ac29;
        case 30: return p.ac30;
        // An unknown host version looks the same as a missing operation.
        default: return -1;
    }
}

namespace HostOperationDetail {
// Every position lies inside its table and no two operations share one.
constexpr bool PositionsAreValid(Int32 version)
{
    const Int32 count = static_cast<Int32>(HostFunctionCount(version));
    for (Int32 a = 0; a < kHostOperationCount; ++a) {
        const Int32 pa = HostOperationPositionIn(static_cast<HostOpId>(a), version);
        // For host 27 with 648 functions, -1 and 0 to 647 pass, while 648 fails.
        if (pa < -1 || pa >= count)
            return false;
        // Compares with later ids only, so each pair is met once. The pa >= 0 condition skips
        // absent operations, which all share -1 and would otherwise count as duplicates.
        for (Int32 b = a + 1; b < kHostOperationCount && pa >= 0; ++b)
            if (HostOperationPositionIn(static_cast<HostOpId>(b), version) == pa)
                return false;
    }
    return true;
}
// Supporting another host version takes a clause here as well as a column, a field and a case
// above; without the clause its positions go unchecked.
static_assert(PositionsAreValid(27) && PositionsAreValid(28) && PositionsAreValid(29) && PositionsAreValid(30),
              "host operation positions must be unique and inside the table");
}  // namespace HostOperationDetail
