#pragma once

// The frame of the site batch commands: one list of items, one undo step with a fixed title,
// the items created in order inside it, the first failure stopping the batch. The answer holds
// every new identifier, or that one failure and no identifier at all: the host rolls the failed
// step back, so nothing made before the failure stays.

#include "GSRoot/ObjectState.hpp"
#include "HostOperations.hpp"

#include <functional>

namespace Ombravo {

struct SiteBatchTexts {
    const char* listMember;       // "fills"
    const char* emptyListMessage;  // answered for a missing or empty list
    const char* undoTitle;
    const char* fallbackMessage;  // answered when the step failed without an item's message
};

// What one request's items share while the undo step runs.
struct SiteBatch {
    GS::Array<GS::ObjectState> items;
    GS::Array<API_Guid> created;
    GSErrCode code = NoError;
    GS::UniString message;
    GS::UniString scratch;  // what the readers write into

    // Stops the batch with the failing item's error; answers the code for the undo step.
    GSErrCode Fail(GSErrCode errorCode, const GS::UniString& text)
    {
        code = errorCode;
        message = text;
        return errorCode;
    }
};

// The work of one item (numbered from 1): 0 and the new element's identifier, or the batch's
// Fail(...) code.
using SiteBatchItemWork = std::function<GSErrCode(SiteBatch& batch, const GS::ObjectState& item, UInt32 number, API_Guid& created)>;

GS::ObjectState RunSiteBatch(const GS::ObjectState& parameters, const SiteBatchTexts& texts, const SiteBatchItemWork& work);

// The checked response schema of every site batch command.
const char* SiteBatchResponseSchema();

// Sets the element ID of a new element when the item asks for one (an empty text is ignored).
GSErrCode SetRequestedElementId(const GS::ObjectState& item, const API_Guid& guid);

// An element memo that is disposed when it goes out of scope, unless it holds nothing.
class ElementMemoKeeper {
public:
    ElementMemoKeeper() { ZeroFill(memo); }
    ~ElementMemoKeeper();
    ElementMemoKeeper(const ElementMemoKeeper&) = delete;
    ElementMemoKeeper& operator=(const ElementMemoKeeper&) = delete;

    // Hands the memo back to the host and zeroes it.
    void Dispose();

    API_ElementMemo memo;
};

}  // namespace Ombravo
