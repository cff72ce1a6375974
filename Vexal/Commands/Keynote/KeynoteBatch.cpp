/*
 * Frames a keynote command that works through one list. The manager, the root folder if the batch
 * asks for it and the list are obtained in that order, and the first failure becomes the whole
 * answer before an undo step is requested. The caller's body then turns each item into an entry,
 * in request order, with the same manager and root for all of them.
 */
#include "Vexal/Commands/Keynote/KeynoteBatch.hpp"

#include "Vexal/Commands/KeynoteCommands.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

bool ReadKeynoteRequestList(const GS::ObjectState& parameters, const char* member, GS::Array<GS::ObjectState>& items,
                            GS::ObjectState& error)
{
    if (parameters.Get(member, items))
        return true;
    error = CreateErrorResponse(APIERR_BADPARS, GS::UniString("Invalid or missing '") + member + "' parameter.");
    return false;
}

GS::ObjectState RunKeynoteBatch(const GS::ObjectState& parameters, const KeynoteBatch& batch, const KeynoteItemBody& body)
{
    GS::ObjectState error;
    const GS::Optional<ACAPI::Keynote::KeynoteManager> manager = GetKeynoteManager(error);
    if (!manager.has_value())
        return error;
    GS::Optional<ACAPI::Keynote::KeynoteFolder> root;
    if (batch.needsRootFolder) {
        root = GetKeynoteRootFolder(*manager, error);
        if (!root.has_value())
            return error;
    }
    GS::Array<GS::ObjectState> items;
    if (!ReadKeynoteRequestList(parameters, batch.arrayMember, items, error))
        return error;

    GS::Array<GS::ObjectState> entries;
    RunItemsInUndoStep(
        GS::UniString(batch.undoTitle), items.GetSize(), entries,
        [&] {
            for (const GS::ObjectState& item : items)
                entries.Push(body(item, *manager, root));
        },
        [&batch](UIndex, GSErrCode code) { return batch.refused(code); });
    // An item's own error stays in its entry, so the answer has this shape even when every item
    // failed.
    GS::ObjectState answer;
    answer.Add(batch.answerMember, entries);
    return answer;
}
