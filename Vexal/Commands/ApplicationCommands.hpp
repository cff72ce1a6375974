#pragma once

// The command classes of the group "Application Commands", and the rows of the general command
// table they serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

#include "GSRoot/Optional.hpp"
#include "IO/Location.hpp"
#include "Records/Application.hpp"

// The version of the general command set.
inline constexpr const char* kGeneralCommandSetVersion = "1.5.8";

class GetAddOnVersionCommand : public CommandBase {
public:
    GetAddOnVersionCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetAddOnVersion, GetAddOnVersionCommand)

// The host's window types by their names on the wire; 0 for an unknown name, "Unknown" for an
// unknown number.
Int32 GetWindowTypeFromName(const GS::UniString& name);
GS::UniString GetWindowTypeName(Int32 windowType);

class GetCurrentWindowTypeCommand : public CommandBase {
public:
    GetCurrentWindowTypeCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetCurrentWindowType, GetCurrentWindowTypeCommand)

class GetArchicadLocationCommand : public CommandBase {
public:
    GetArchicadLocationCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetArchicadLocation, GetArchicadLocationCommand)

class QuitArchicadCommand : public CommandBase {
public:
    QuitArchicadCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(QuitArchicad, QuitArchicadCommand)

class ChangeWindowCommand : public CommandBase {
public:
    ChangeWindowCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ChangeWindow, ChangeWindowCommand)

// Refused by the Archicad 27 build, which offers no user identity.
class GetUserGSIDCommand : public CommandBase {
public:
    GetUserGSIDCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetUserGSID, GetUserGSIDCommand)

// The one command that waits for the user: it answers once a button of the alert is clicked.
class ShowAlertCommand : public CommandBase {
public:
    ShowAlertCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ShowAlert, ShowAlertCommand)

// The alert kind of an "alertType": warning and error by their exact names, information for
// anything else.
Int16 GetAlertKindFromName(const GS::UniString& alertType);

// The host's special folders by their names on the wire; none for any other name, the
// project's previews folder ("ProjectPreviews") included.
GS::Optional<API_SpecialFolderID> GetSpecialFolderTypeFromName(const GS::UniString& name);

// The host keeps the previews of a saved project in a folder named after the project's
// location, inside one of the subfolders of its preferences folder (ApplicationPrefs).
UInt32 HashProjectLocation(const IO::Location& projectLocation);
GS::UniString GetProjectPreviewsFolderName(UInt32 locationHash);
// The previews folder of the project at that location; the empty location when the host has
// none for it.
IO::Location GetProjectPreviewsFolder(const IO::Location& projectLocation);

class GetSpecialFoldersCommand : public CommandBase {
public:
    GetSpecialFoldersCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSpecialFolders, GetSpecialFoldersCommand)
