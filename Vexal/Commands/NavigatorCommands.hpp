#pragma once

// The command classes of the group "Navigator Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

// Replaces the 3D window's cutting planes and turns 3D cutting on, as one undo step.
class Set3DCutPlanesCommand : public CommandBase {
public:
    Set3DCutPlanesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(Set3DCutPlanes, Set3DCutPlanesCommand)

// Sections and interior elevations placed on the floor plan, one per item of the request list,
// in one undo step; each answers its new element's identifier or its error.
class CreateSectionsCommand : public CommandBase {
public:
    CreateSectionsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateSections, CreateSectionsCommand)

class CreateInteriorElevationsCommand : public CommandBase {
public:
    CreateInteriorElevationsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateInteriorElevations, CreateInteriorElevationsCommand)
