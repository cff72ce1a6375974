#pragma once

// The class of a general command that has an input schema and a documented response schema and
// nothing else of its own, with the table row it serves: OMBRAVO_SCHEMA_COMMAND(GetIssues)
// declares GetIssuesCommand for the row GetIssues.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

#define OMBRAVO_SCHEMA_COMMAND(Name)                                                                           \
    class Name##Command : public CommandBase {                                                                 \
    public:                                                                                                    \
        Name##Command();                                                                                       \
        GS::String GetCommandName() const override;                                                            \
        GS::Optional<GS::UniString> GetInputSchema() const override;                                           \
        GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;                              \
        GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override; \
    };                                                                                                         \
    OMBRAVO_GENERAL_COMMAND_CLASS(Name, Name##Command)
