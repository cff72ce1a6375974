#pragma once

// The command classes of the group "Design Options Commands", and the rows of the general command table they
// serve. Their schemas are in DesignOptions/Schemas.cpp; their bodies differ by host version
// (DesignOptions/CommandBodies.hpp): from Archicad 29 on the design option library serves them,
// earlier builds list the combinations by name and refuse the others (DesignOptions/Executes.PerVersion.cpp).

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

// Every design option with its name, id and owner set.
class GetDesignOptionsCommand : public CommandBase {
public:
    GetDesignOptionsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetDesignOptions, GetDesignOptionsCommand)

// Every design option set with its options.
class GetDesignOptionSetsCommand : public CommandBase {
public:
    GetDesignOptionSetsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetDesignOptionSets, GetDesignOptionSetsCommand)

// Every design option combination with its active options (before Archicad 29 by name alone).
class GetDesignOptionCombinationsCommand : public CommandBase {
public:
    GetDesignOptionCombinationsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetDesignOptionCombinations, GetDesignOptionCombinationsCommand)

// The elements of each given design option.
class GetElementsOfDesignOptionsCommand : public CommandBase {
public:
    GetElementsOfDesignOptionsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetElementsOfDesignOptions, GetElementsOfDesignOptionsCommand)

// The design option each given element belongs to, if any.
class GetDesignOptionForElementsCommand : public CommandBase {
public:
    GetDesignOptionForElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetDesignOptionForElements, GetDesignOptionForElementsCommand)

// Design option sets by name, in the undo step "Create Design Option Sets".
class CreateDesignOptionSetsCommand : public CommandBase {
public:
    CreateDesignOptionSetsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateDesignOptionSets, CreateDesignOptionSetsCommand)

// Design options in the sets named, in the undo step "Create Design Options".
class CreateDesignOptionsCommand : public CommandBase {
public:
    CreateDesignOptionsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateDesignOptions, CreateDesignOptionsCommand)

// Design option combinations with their active options, in the undo step
// "Create Design Option Combinations".
class CreateDesignOptionCombinationsCommand : public CommandBase {
public:
    CreateDesignOptionCombinationsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateDesignOptionCombinations, CreateDesignOptionCombinationsCommand)

// The active options of existing combinations, in the undo step "Set Active Design Options In
// Combinations".
class SetActiveDesignOptionsInCombinationsCommand : public CommandBase {
public:
    SetActiveDesignOptionsInCombinationsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetActiveDesignOptionsInCombinations, SetActiveDesignOptionsInCombinationsCommand)

// Elements into design options or back to the main model, in the undo step "Move Elements to
// Design Options".
class MoveElementsToDesignOptionsCommand : public CommandBase {
public:
    MoveElementsToDesignOptionsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(MoveElementsToDesignOptions, MoveElementsToDesignOptionsCommand)

// Design options into other sets, in the undo step "Move Design Options to Another Set".
class MoveDesignOptionsToAnotherSetCommand : public CommandBase {
public:
    MoveDesignOptionsToAnotherSetCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(MoveDesignOptionsToAnotherSet, MoveDesignOptionsToAnotherSetCommand)
