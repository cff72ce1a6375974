#pragma once

// The command classes of the group "Keynote Commands", and the rows of the general command table they
// serve. The commands work on the project's keynote tree through the host's keynote interface:
// every request makes its own keynote manager and, where it needs it, reads the root folder anew.
// The bodies lie in Keynote/Tree.cpp, Keynote/Editing.cpp and Keynote/Labels.cpp; each command's
// Execute, the one place where a host version may answer otherwise, in
// Keynote/KeynoteCommands.PerVersion.cpp.

#include "ACAPI/Keynote.hpp"
#include "Vexal/Framework/SchemaCommandClass.hpp"

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Optional.hpp"

#include <utility>

// ---- what the nine commands share (Keynote/Tree.cpp)

// The keynote manager made for the add-on; nothing, with the whole answer in error, when the
// host cannot make one.
GS::Optional<ACAPI::Keynote::KeynoteManager> GetKeynoteManager(GS::ObjectState& error);
// The manager's root folder; nothing, with the whole answer in error, when it cannot be read.
GS::Optional<ACAPI::Keynote::KeynoteFolder> GetKeynoteRootFolder(const ACAPI::Keynote::KeynoteManager& manager, GS::ObjectState& error);

// {"keynoteItemId", "key", "title", "description", "reference", "uiText"} added to object.
void KeynoteItemToObjectState(const ACAPI::Keynote::KeynoteItem& item, GS::ObjectState& object);
// {"keynoteFolderId", "key", "title", "reference", "uiText", "subFolders", "items"} added to
// object, the lists holding the folder's content recursively in the host's order. The host's code
// when it cannot list the content of the folder or of a folder below it (object then incomplete).
GSErrCode KeynoteFolderToObjectState(const ACAPI::Keynote::KeynoteFolder& folder, GS::ObjectState& object);

// The folder with the identifier at or below start, depth first, a folder before its content;
// nothing when there is none. A folder whose sub-folders cannot be listed is searched no deeper.
GS::Optional<ACAPI::Keynote::KeynoteFolder> FindKeynoteFolder(const ACAPI::Keynote::KeynoteFolder& start, const API_Guid& identifier);
// The item with the identifier at or below start, with the folder that holds it directly; the
// items of a folder are searched before its sub-folders.
GS::Optional<std::pair<ACAPI::Keynote::KeynoteFolder, ACAPI::Keynote::KeynoteItem>> FindKeynoteItem(
    const ACAPI::Keynote::KeynoteFolder& start, const API_Guid& identifier);
// The selector of a content field name ("Key", "Title", "Description", "Reference", case counts);
// nothing for any other text.
GS::Optional<ACAPI::Keynote::KeynoteManager::AutoTextTokenSelector> ParseKeynoteContentField(const GS::UniString& name);
// The folder a create item names by "parentFolderId"; the root folder without the member.
GS::Optional<ACAPI::Keynote::KeynoteFolder> GetParentKeynoteFolder(const ACAPI::Keynote::KeynoteFolder& root, const GS::ObjectState& item);

// ---- the commands

#define OMBRAVO_KEYNOTE_COMMAND(Name)                                                                          \
    OMBRAVO_SCHEMA_COMMAND(Name)                                                                               \
    /* The command's answer, whatever the host version. */                                                   \
    GS::ObjectState Execute##Name(const GS::ObjectState& parameters);

// The whole tree under the root folder, and the autotext tokens of items.
OMBRAVO_KEYNOTE_COMMAND(GetKeynoteTree)
OMBRAVO_KEYNOTE_COMMAND(GetKeynoteAutoTexts)

// The seven batch commands read one list of items and answer one entry per item, in order,
// making all their changes in one undo step named for the command. When the host refuses the
// step, every item answers the host's code.
OMBRAVO_KEYNOTE_COMMAND(CreateKeynoteFolders)
OMBRAVO_KEYNOTE_COMMAND(CreateKeynoteItems)
OMBRAVO_KEYNOTE_COMMAND(ModifyKeynoteFolders)
OMBRAVO_KEYNOTE_COMMAND(ModifyKeynoteItems)
OMBRAVO_KEYNOTE_COMMAND(DeleteKeynoteFolders)
OMBRAVO_KEYNOTE_COMMAND(DeleteKeynoteItems)
// Free text labels in the current database whose text is the autotext tokens of an item.
OMBRAVO_KEYNOTE_COMMAND(CreateKeynoteLabels)

#undef OMBRAVO_KEYNOTE_COMMAND
