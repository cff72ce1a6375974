/*
 * Declares six command classes over CommandBase, each followed by a macro line that ties the class
 * to a command name for the general command table. A command describes itself through its name and
 * two schemas, and does its work in Execute, which takes one ObjectState of parameters and returns
 * one ObjectState as the answer. The first class only reads, while the other five change the
 * project. None of the classes declares a field, so they share no state and expect no order of
 * calls among themselves.
 */
#pragma once

// The command classes of the group "Classification Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

// The classifications of elements, one entry per element and per asked system.
class GetClassificationsOfElementsCommand : public CommandBase {
public:
    GetClassificationsOfElementsCommand();
    GS::String GetCommandName() const override;
    // Both schemas are optional values, so an override may answer that it has none instead of
    // returning an empty text.
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // Execute is const and the class has no fields, so whatever a request needs has to come from
    // its parameters or be kept in locals.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
// Stands after the class because it names it. The first argument is the class name without its
// "Command" ending, a pattern the other five rows keep.
OMBRAVO_GENERAL_COMMAND_CLASS(GetClassificationsOfElements, GetClassificationsOfElementsCommand)

// The five changing commands run their whole batch in one undo step titled with the class name
// and answer one execution result per entry.

class SetClassificationsOfElementsCommand : public CommandBase {
public:
    SetClassificationsOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // The batch arrives as one parameters object, so entries that fail are told apart inside the
    // single answer.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetClassificationsOfElements, SetClassificationsOfElementsCommand)

class CreateClassificationSystemsCommand : public CommandBase {
public:
    CreateClassificationSystemsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateClassificationSystems, CreateClassificationSystemsCommand)

class CreateClassificationItemsCommand : public CommandBase {
public:
    CreateClassificationItemsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateClassificationItems, CreateClassificationItemsCommand)

class DeleteClassificationSystemsCommand : public CommandBase {
public:
    DeleteClassificationSystemsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(DeleteClassificationSystems, DeleteClassificationSystemsCommand)

class DeleteClassificationItemsCommand : public CommandBase {
public:
    DeleteClassificationItemsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
// A command added to this group needs both halves, the class and its row.
OMBRAVO_GENERAL_COMMAND_CLASS(DeleteClassificationItems, DeleteClassificationItemsCommand)
