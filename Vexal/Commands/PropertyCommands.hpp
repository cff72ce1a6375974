/*
 * Declares the commands that list, create, delete and update property groups and definitions, and
 * that read and write property values. Each is a stateless class over CommandBase: it answers its
 * name and its schemas as texts, and Execute takes the parameters as one object and returns the
 * answer as another. A macro line after each class ties it to the general command table, so a new
 * command needs both the class and that line. The value commands come in pairs for elements and
 * attributes; their writes share one implementation, while their reads differ in how a failure is
 * reported.
 */
#pragma once

// The command classes of the group "Property Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

// Every property definition of the project, group by group in the host's order.
class GetAllPropertiesCommand : public CommandBase {
public:
    // The one command here that declares no input schema of its own; what CommandBase answers
    // stands for it.
    GetAllPropertiesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Const, as in the other classes here: a command keeps nothing between two calls, and what a
    // request needs lives in locals of Execute.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetAllProperties, GetAllPropertiesCommand)

// The changing commands run their whole batch in one undo step titled with the command's name and
// answer one entry per item.

class CreatePropertyGroupsCommand : public CommandBase {
public:
    CreatePropertyGroupsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Reports through the returned object; there is no separate status, so a failure has to be
    // visible in the answer itself.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreatePropertyGroups, CreatePropertyGroupsCommand)

class DeletePropertyGroupsCommand : public CommandBase {
public:
    DeletePropertyGroupsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(DeletePropertyGroups, DeletePropertyGroupsCommand)

class CreatePropertyDefinitionsCommand : public CommandBase {
public:
    CreatePropertyDefinitionsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreatePropertyDefinitions, CreatePropertyDefinitionsCommand)

class DeletePropertyDefinitionsCommand : public CommandBase {
public:
    DeletePropertyDefinitionsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(DeletePropertyDefinitions, DeletePropertyDefinitionsCommand)

// Only the expressions of expression-based custom definitions change.
class UpdatePropertyDefinitionsCommand : public CommandBase {
public:
    UpdatePropertyDefinitionsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Its input has a schema of its own, apart from that of the creating command, so a change to
    // one does not carry over to the other.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(UpdatePropertyDefinitions, UpdatePropertyDefinitionsCommand)

// Property values of elements and attributes travel as display texts: reads answer the texts the
// host shows, writes hand the texts to the host to parse, all of a request in one undo step.

class GetPropertyValuesOfElementsCommand : public CommandBase {
public:
    GetPropertyValuesOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Answers one entry per element. If the host refuses the read, the element's entry is a single
    // error object in place of its list of values.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
// The first argument is the same word that GetCommandName returns; rename both together.
OMBRAVO_GENERAL_COMMAND_CLASS(GetPropertyValuesOfElements, GetPropertyValuesOfElementsCommand)

class SetPropertyValuesOfElementsCommand : public CommandBase {
public:
    SetPropertyValuesOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Answers "executionResults" in the order of the items. An item that repeats an element and
    // property is rejected and the first one is written.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetPropertyValuesOfElements, SetPropertyValuesOfElementsCommand)

class GetPropertyValuesOfAttributesCommand : public CommandBase {
public:
    GetPropertyValuesOfAttributesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Reads each property on its own, so a refused one shows as an error inside the attribute's
    // list and the other values remain.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetPropertyValuesOfAttributes, GetPropertyValuesOfAttributesCommand)

class SetPropertyValuesOfAttributesCommand : public CommandBase {
public:
    SetPropertyValuesOfAttributesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Follows the same rules as the element command, with "attributeId" naming the owner and a
    // repeat judged by attribute and property.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetPropertyValuesOfAttributes, SetPropertyValuesOfAttributesCommand)
