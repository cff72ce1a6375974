#pragma once

// The command classes of the group "Revision Management Commands", and the rows of the general command table they
// serve.

#include "Records/Revisions.hpp"
#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

// A change as the answers write it: its texts and flags, the first issue that issued it when it
// has one, and its custom data when it has any. Answers the host's code when the first issue
// cannot be read, and then the object is not to be used.
GSErrCode RevisionChangeToObjectState(const API_RVMChange& change, GS::ObjectState& object);

// The revision issues with their document revisions.
class GetRevisionIssuesCommand : public CommandBase {
public:
    GetRevisionIssuesCommand();
    ~GetRevisionIssuesCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetRevisionIssues, GetRevisionIssuesCommand)

// Every change of the project.
class GetRevisionChangesCommand : public CommandBase {
public:
    GetRevisionChangesCommand();
    ~GetRevisionChangesCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetRevisionChanges, GetRevisionChangesCommand)

// The document revisions of the layouts, with the ids of their changes and their layout.
class GetDocumentRevisionsCommand : public CommandBase {
public:
    GetDocumentRevisionsCommand();
    ~GetDocumentRevisionsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetDocumentRevisions, GetDocumentRevisionsCommand)

// Per layout, the changes of its current revision, or an error in its place.
class GetCurrentRevisionChangesOfLayoutsCommand : public CommandBase {
public:
    GetCurrentRevisionChangesOfLayoutsCommand();
    ~GetCurrentRevisionChangesOfLayoutsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetCurrentRevisionChangesOfLayouts, GetCurrentRevisionChangesOfLayoutsCommand)

// Per element, the changes it takes part in, or an error in its place.
class GetRevisionChangesOfElementsCommand : public CommandBase {
public:
    GetRevisionChangesOfElementsCommand();
    ~GetRevisionChangesOfElementsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetRevisionChangesOfElements, GetRevisionChangesOfElementsCommand)
