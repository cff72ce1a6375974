#pragma once

// The command classes of the group "Solid Element Operation Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"

// The wire names of the solid operations and their host codes: any other text is a subtraction
// ('SSUB'), any other code prints as "Subtraction".
GSType SolidOperationFromString(const GS::UniString& name);
GS::UniString SolidOperationToString(GSType operation);
// {"inheritOperatorAttributes", "skipPolygonHoles"}: the bits (0x1, 0x4) of the members that are
// present and true; written back with both members.
UInt32 ReadSolidLinkFlags(const GS::ObjectState& flags);
GS::ObjectState WriteSolidLinkFlags(UInt32 flags);

// Each link in the undo step "CreateSolidElementLinks".
class CreateSolidElementLinksCommand : public CommandBase {
public:
    CreateSolidElementLinksCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateSolidElementLinks, CreateSolidElementLinksCommand)

// Each link in the undo step "RemoveSolidElementLinks".
class RemoveSolidElementLinksCommand : public CommandBase {
public:
    RemoveSolidElementLinksCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(RemoveSolidElementLinks, RemoveSolidElementLinksCommand)

// The links of each element, where it is the target and where it is the operator.
class GetSolidElementLinksCommand : public CommandBase {
public:
    GetSolidElementLinksCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSolidElementLinks, GetSolidElementLinksCommand)
