/*
 * Runs a list of items as one undoable step and turns the outcome into a result object.
 * RunSiteBatch reads the list into a SiteBatch and gives the host a body that passes each item to
 * the supplied work and collects the identifiers. A failing item leaves its code and text in the
 * SiteBatch through Fail, and they are picked up once the step has returned. ElementMemoKeeper
 * ties the disposal of a memo to a scope, so an early return does not leak its handles.
 */
#include "Src/SiteDrawing/SiteBatch.hpp"

#include "Src/OwnCommand/OwnResults.hpp"

#include <cstring>
#include <new>

namespace Ombravo {

namespace {

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether every item was made."},
		"elements": {
			"type": "array",
			"description": "The new elements, one per item in the order given.",
			"items": {
				"type": "object",
				"properties": {
					"guid": {"type": "string", "description": "The element's identifier."}
				},
				"required": ["guid"],
				"additionalProperties": false
			}
		},
		"error": {
			"type": "object",
			"description": "Why the batch stopped: the first item that failed. Nothing of the batch is kept.",
			"properties": {
				"message": {"type": "string"},
				"code": {"type": "integer"}
			},
			"required": ["message", "code"]
		}
	}
})";

// A memo holds something when any of its handles is set; a zeroed memo has nothing to give back.
bool HoldsAnything(const API_ElementMemo& memo)
{
    // The comparison covers the whole record byte by byte, so it relies on the memo having been
    // zeroed before its first use.
    API_ElementMemo empty;
    ZeroFill(empty);
    return std::memcmp(&memo, &empty, sizeof memo) != 0;
}

}  // namespace

const char* SiteBatchResponseSchema()
{
    return kResponseSchema;
}

GS::ObjectState RunSiteBatch(const GS::ObjectState& parameters, const SiteBatchTexts& texts, const SiteBatchItemWork& work)
{
    try {
        SiteBatch batch;
        if (!parameters.Get(texts.listMember, batch.items) || batch.items.IsEmpty())
            return MakeErrorResult(GS::UniString(texts.emptyListMessage), APIERR_BADPARS);

        // The batch and the work are captured by reference, so the body may run only while this
        // call is active. It turns every exception into a code, so none travels through the host's
        // call.
        const API_UndoableCommandBody body = [&batch, &work]() -> GSErrCode {
            try {
                for (UIndex i = 0; i < batch.items.GetSize(); ++i) {
                    API_Guid created = APINULLGuid;
                    if (const GSErrCode err = work(batch, batch.items[i], i + 1, created); err != NoError)
                        return err;
                    batch.created.Push(created);
                }
                return NoError;
            } catch (const std::bad_alloc&) {
                // The empty text makes the answer fall back to the fallbackMessage of the texts.
                return batch.Fail(APIERR_MEMFULL, GS::UniString());
            } catch (...) {
                return batch.Fail(APIERR_GENERAL, GS::UniString());
            }
        };
        const GS::UniString title(texts.undoTitle);
        if (const GSErrCode result = HostUndoableCommandRun(&title, &body); result != NoError) {
            // An item's own message and code go before the step's result. When the step fails
            // without Fail having been called, batch.code is still NoError and the host's result
            // is reported instead.
            const GS::UniString message = batch.message.IsEmpty() ? GS::UniString(texts.fallbackMessage) : batch.message;
            return MakeErrorResult(message, batch.code != NoError ? batch.code : result);
        }

        GS::ObjectState answer = MakeSuccessResult();
        const auto addElement = answer.AddList<GS::ObjectState>("elements");
        for (const API_Guid& guid : batch.created)
            addElement(GS::ObjectState("guid", APIGuidToString(guid)));
        return answer;
    } catch (const std::bad_alloc&) {
        return MakeErrorResult(GS::UniString(texts.fallbackMessage), APIERR_MEMFULL);
    }
}

GSErrCode SetRequestedElementId(const GS::ObjectState& item, const API_Guid& guid)
{
    GS::UniString elementId;
    if (!item.Get("elementId", elementId) || elementId.IsEmpty())
        return NoError;
    return HostElementIdTextSet(&guid, &elementId);
}

ElementMemoKeeper::~ElementMemoKeeper()
{
    if (HoldsAnything(memo))
        HostElementMemoDispose(&memo);
}

void ElementMemoKeeper::Dispose()
{
    HostElementMemoDispose(&memo);
    // Zeroing makes the destructor find nothing, so the same handles are not disposed twice, and
    // the memo can be filled again.
    ZeroFill(memo);
}

}  // namespace Ombravo
