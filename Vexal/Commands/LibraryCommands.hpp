#pragma once

// The command classes of the group "Library Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

#include "Records/LibraryParts.hpp"

#include <optional>

// The word of a library kind; the empty text for a value the host does not name.
GS::UniString LibraryKindName(Int32 kind);
// The word of a library part type id; "Unknown" for an id the host does not name.
GS::UniString LibraryPartTypeName(Int32 typeId);
// The type id a registration takes for a word: "Pict" and "Picture" both give the picture type;
// "Spec", "Unknown" and any other text give none.
std::optional<API_LibTypeID> LibraryPartTypeToRegister(const GS::UniString& word);

// The loaded libraries with their locations, kinds, flags and URLs.
class GetLibrariesCommand : public CommandBase {
public:
    GetLibrariesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetLibraries, GetLibrariesCommand)

class ReloadLibrariesCommand : public CommandBase {
public:
    ReloadLibrariesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ReloadLibraries, ReloadLibrariesCommand)

// The parts of the catalogue by index, optionally of one type; parts the host cannot read are
// counted, the first five of them listed with the host's code.
class GetAvailableLibraryPartsCommand : public CommandBase {
public:
    GetAvailableLibraryPartsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetAvailableLibraryParts, GetAvailableLibraryPartsCommand)

// Copies files into the embedded library, each to a path below it, and registers each copy as a
// library part; each file answers its own execution result.
class AddFilesToEmbeddedLibraryCommand : public CommandBase {
public:
    AddFilesToEmbeddedLibraryCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(AddFilesToEmbeddedLibrary, AddFilesToEmbeddedLibraryCommand)
