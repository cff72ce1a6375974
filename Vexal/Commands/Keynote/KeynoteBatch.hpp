#pragma once

// The frame of the keynote commands that take one list of items: the keynote manager (and the
// root folder, for those that need it), the list, then one entry per item made inside one undo
// step.

#include "ACAPI/Keynote.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Optional.hpp"

#include <functional>

// The member as a list of objects; false, with the whole answer in error ("Invalid or missing
// '<member>' parameter."), when it is absent, no list or holds anything but objects.
bool ReadKeynoteRequestList(const GS::ObjectState& parameters, const char* member, GS::Array<GS::ObjectState>& items,
                            GS::ObjectState& error);

struct KeynoteBatch {
    const char* arrayMember;
    const char* answerMember;
    const char* undoTitle;
    bool needsRootFolder;
    // An item's entry when the host refuses the undo step, with the host's code.
    GS::ObjectState (*refused)(GSErrCode code);
};

// One item's entry; root is the root folder when the batch needs it.
using KeynoteItemBody = std::function<GS::ObjectState(const GS::ObjectState& item, const ACAPI::Keynote::KeynoteManager& manager,
                                                      const GS::Optional<ACAPI::Keynote::KeynoteFolder>& root)>;

// The whole answer: the manager's or root folder's error, the list's, or {answerMember: entries}.
GS::ObjectState RunKeynoteBatch(const GS::ObjectState& parameters, const KeynoteBatch& batch, const KeynoteItemBody& body);
