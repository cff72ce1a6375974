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

// Layouts of the Layout Book, one per item, each on its master layout (found by navigator item
// or by name, and made when a name names none); no undo step. Each item answers its layout's
// database identifier or its error.
class CreateLayoutCommand : public CommandBase {
public:
    CreateLayoutCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateLayout, CreateLayoutCommand)

// Subsets of the Layout Book, one per item, starting from the host's subset defaults; no undo
// step. Each item answers {"success": true} or its error.
class CreateLayoutSubsetCommand : public CommandBase {
public:
    CreateLayoutSubsetCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateLayoutSubset, CreateLayoutSubsetCommand)

// Independent detail databases, one per item; no undo step, none made current.
class CreateDetailsCommand : public CommandBase {
public:
    CreateDetailsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateDetails, CreateDetailsCommand)

// Independent worksheet databases, as CreateDetailsCommand makes details.
class CreateWorksheetsCommand : public CommandBase {
public:
    CreateWorksheetsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateWorksheets, CreateWorksheetsCommand)

// Drawings of navigator items placed on layouts (or the current database), in one undo step;
// the database current at the start is current again at the end.
class CreateDrawingsCommand : public CommandBase {
public:
    CreateDrawingsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateDrawings, CreateDrawingsCommand)

// Points Drawings at other navigator items: each is made anew from the old one's settings and
// the new source, and the old one deleted, in one undo step; each item answers the new Drawing.
class ChangeDrawingLinkCommand : public CommandBase {
public:
    ChangeDrawingLinkCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ChangeDrawingLink, ChangeDrawingLinkCommand)
