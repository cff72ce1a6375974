/*
 * Declares four commands of one shape: a default constructor, a name, a documented response
 * schema, and an Execute that turns the request object into the answer object. None of the classes
 * declares a data member and Execute is const, so what differs between two calls comes in through
 * the parameters. A macro line after each class pairs it with its row name.
 */
#pragma once

// The command classes of the group "Teamwork Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

// Send and receive do not override GetInputSchema, so CommandBase's own answer stands for them;
// reserve and release each supply one.
class TeamworkSendCommand : public CommandBase {
public:
    TeamworkSendCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
// The first argument is the class name without its "Command" ending, a pattern the other three
// rows keep.
OMBRAVO_GENERAL_COMMAND_CLASS(TeamworkSend, TeamworkSendCommand)

class TeamworkReceiveCommand : public CommandBase {
public:
    TeamworkReceiveCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(TeamworkReceive, TeamworkReceiveCommand)

// Reserves the elements and names, for each requested element another user holds, that user.
class ReserveElementsCommand : public CommandBase {
public:
    ReserveElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ReserveElements, ReserveElementsCommand)

class ReleaseElementsCommand : public CommandBase {
public:
    ReleaseElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ReleaseElements, ReleaseElementsCommand)
