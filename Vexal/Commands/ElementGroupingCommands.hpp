#pragma once

// The command classes of the group "Element grouping Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

// Groups of elements and groups, each optionally nested under a parent group, in the undo step
// "Create Element Groups".
class CreateGroupsCommand : public CommandBase {
public:
    CreateGroupsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateGroups, CreateGroupsCommand)

// The group that directly holds each element.
class GetGroupsOfElementsCommand : public CommandBase {
public:
    GetGroupsOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetGroupsOfElements, GetGroupsOfElementsCommand)

// The direct members of each group.
class GetElementsOfGroupsCommand : public CommandBase {
public:
    GetElementsOfGroupsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetElementsOfGroups, GetElementsOfGroupsCommand)

class GetSuspendGroupsModeCommand : public CommandBase {
public:
    GetSuspendGroupsModeCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSuspendGroupsMode, GetSuspendGroupsModeCommand)

class SetSuspendGroupsModeCommand : public CommandBase {
public:
    SetSuspendGroupsModeCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetSuspendGroupsMode, SetSuspendGroupsModeCommand)
