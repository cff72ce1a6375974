#pragma once

// The command classes of the group "Application Commands", and the rows of the general command
// table they serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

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
