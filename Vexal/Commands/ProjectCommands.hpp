/*
 * Declares the commands that read and change a project: its information fields, stories, hotlinks,
 * units, location, views and file. Each class gives the framework a name, the schemas it
 * documents, and an Execute that takes the request as one object state and returns the answer as
 * another. Execute is const and the classes declare no data of their own, so they keep nothing in
 * the command object between two calls. The macro below each class enters it under its short name.
 * The free functions are helpers that can be called without a command object.
 */
#pragma once

// The command classes of the group "Project Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

#include "GSRoot/UniString.hpp"

// The project's identity: saved or untitled, shared or solo, and where it lives.
class GetProjectInfoCommand : public CommandBase {
public:
    GetProjectInfoCommand();
    GS::String GetCommandName() const override;
    // No GetInputSchema is overridden here, so the base class's answer stands for this command.
    // Reading a parameter in Execute without adding that override would leave the parameter
    // undocumented.
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
// The macro names the class, so it has to stay below the declaration. Its first argument is a bare
// word, the class name without the ending Command, while GetCommandName gives a name as text; a
// rename has to look at both.
OMBRAVO_GENERAL_COMMAND_CLASS(GetProjectInfo, GetProjectInfoCommand)

// The project information fields (autotexts) whose keys begin with one of the eight groups, and
// the custom fields.
class GetProjectInfoFieldsCommand : public CommandBase {
public:
    GetProjectInfoFieldsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetProjectInfoFields, GetProjectInfoFieldsCommand)

// Whether a field key begins with one of the eight groups, plainly or after "autotext-", or is
// the key of a custom field ("autotext-" and a GUID's text).
bool IsListedProjectInfoKey(const GS::UniString& key);

// Documents what it takes but not what it answers: GetDocumentedResponseSchema is left to the base
// class, unlike in the other commands of this header.
class SetProjectInfoFieldCommand : public CommandBase {
public:
    SetProjectInfoFieldCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetProjectInfoField, SetProjectInfoFieldCommand)

class CreateProjectInfoFieldsCommand : public CommandBase {
public:
    CreateProjectInfoFieldsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateProjectInfoFields, CreateProjectInfoFieldsCommand)

class DeleteProjectInfoFieldsCommand : public CommandBase {
public:
    DeleteProjectInfoFieldsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(DeleteProjectInfoFields, DeleteProjectInfoFieldsCommand)

class GetStoriesCommand : public CommandBase {
public:
    GetStoriesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    // The request is passed in here too, although no input schema is declared: the signature is
    // fixed by the base class, and override makes the compiler reject a declaration that drifts
    // from it.
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetStories, GetStoriesCommand)

// Makes the stories equal to the requested list, bottom first, one story command at a time.
class SetStoriesCommand : public CommandBase {
public:
    SetStoriesCommand();
    GS::String GetCommandName() const override;
    // The list in the request is the whole wanted result, not a set of changes, so a story left
    // out of it is a story asked to go. With the order bottom first, a list of three entries puts
    // entry 0 lowest and entry 2 on top.
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetStories, SetStoriesCommand)

class GetHotlinksCommand : public CommandBase {
public:
    GetHotlinksCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetHotlinks, GetHotlinksCommand)

class OpenProjectCommand : public CommandBase {
public:
    OpenProjectCommand();
    GS::String GetCommandName() const override;
    // Of the commands that open, close and save, this is the one that overrides the input schema;
    // the other two document an answer only.
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(OpenProject, OpenProjectCommand)

class CloseProjectCommand : public CommandBase {
public:
    CloseProjectCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CloseProject, CloseProjectCommand)

class SaveProjectCommand : public CommandBase {
public:
    SaveProjectCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SaveProject, SaveProjectCommand)

class GetCalculationUnitsCommand : public CommandBase {
public:
    GetCalculationUnitsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetCalculationUnits, GetCalculationUnitsCommand)

// The host's unit and accuracy numbers by their names on the wire; "Unknown" for any other.
GS::UniString LengthUnitName(Int32 unit);
// The unit is a plain Int32, so the compiler cannot tell one kind of unit from another: a volume
// unit passed here compiles. The caller has to pick the function that fits the number.
GS::UniString AreaUnitName(Int32 unit);
GS::UniString VolumeUnitName(Int32 unit);
GS::UniString AngleUnitName(Int32 unit);
GS::UniString AccuracyName(Int32 accuracy);

class GetGeoLocationCommand : public CommandBase {
public:
    GetGeoLocationCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetGeoLocation, GetGeoLocationCommand)

// Changes the members the request gives and keeps every other value as it was.
class SetGeoLocationCommand : public CommandBase {
public:
    SetGeoLocationCommand();
    GS::String GetCommandName() const override;
    // A member left out differs from a member given as zero: the first keeps the old value, the
    // second asks for zero. Listing every member as required in this schema would rule out partial
    // changes.
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetGeoLocation, SetGeoLocationCommand)

class PrintViewCommand : public CommandBase {
public:
    PrintViewCommand();
    GS::String GetCommandName() const override;
    // This command and the rebuild command below document both directions, so a change to what
    // Execute reads or answers has to be carried into the matching schema.
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(PrintView, PrintViewCommand)

class RebuildViewCommand : public CommandBase {
public:
    RebuildViewCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(RebuildView, RebuildViewCommand)
