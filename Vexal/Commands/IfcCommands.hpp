#pragma once

// The command classes of the group "IFC Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

// Opens, merges or saves an IFC file through the command of the host's IFC add-on.
class IFCFileOperationCommand : public CommandBase {
public:
    IFCFileOperationCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(IFCFileOperation, IFCFileOperationCommand)

// The four read-only commands reach the IFC side of elements through the host's object-style IFC
// accessor, or, in the Archicad 27 build, through its classic IFC operations; both answer alike.

class GetElementsByIFCIdsCommand : public CommandBase {
public:
    GetElementsByIFCIdsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetElementsByIFCIds, GetElementsByIFCIdsCommand)

class GetIFCIdsOfElementsCommand : public CommandBase {
public:
    GetIFCIdsOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetIFCIdsOfElements, GetIFCIdsOfElementsCommand)

class GetIFCTypeOfElementsCommand : public CommandBase {
public:
    GetIFCTypeOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetIFCTypeOfElements, GetIFCTypeOfElementsCommand)

class GetIFCPropertiesOfElementsCommand : public CommandBase {
public:
    GetIFCPropertiesOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetIFCPropertiesOfElements, GetIFCPropertiesOfElementsCommand)
