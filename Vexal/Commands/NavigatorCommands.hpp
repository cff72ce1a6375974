#pragma once

// The command classes of the group "Navigator Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

#include "Records/Navigator.hpp"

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

// The settings of layouts and master layouts with their custom info fields, read and changed
// item by item without an undo step, and the Layout Book's custom field definitions.
class GetLayoutSettingsCommand : public CommandBase {
public:
    GetLayoutSettingsCommand();
    ~GetLayoutSettingsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetLayoutSettings, GetLayoutSettingsCommand)

class SetLayoutSettingsCommand : public CommandBase {
public:
    SetLayoutSettingsCommand();
    ~SetLayoutSettingsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetLayoutSettings, SetLayoutSettingsCommand)

class GetLayoutCustomSchemeCommand : public CommandBase {
public:
    GetLayoutCustomSchemeCommand();
    ~GetLayoutCustomSchemeCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetLayoutCustomScheme, GetLayoutCustomSchemeCommand)

// Navigator maps by their names in requests; every other text names the View Map.
API_NavigatorMapID GetNavigatorMapIdFromName(const GS::UniString& name);
// The item type's name in answers; "UnknownItem" for a number the navigator does not know.
const char* GetNavigatorItemTypeName(API_NavigatorItemTypeID type);
// The item with its children, read from the host in its order, down to the leaves.
GS::ObjectState NavigatorItemToObjectState(const API_NavigatorItem& item, API_NavigatorMapID map);

// The whole item tree of one navigator map (its first set), each item with its children.
class GetNavigatorItemTreeCommand : public CommandBase {
public:
    GetNavigatorItemTreeCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetNavigatorItemTree, GetNavigatorItemTreeCommand)

// The database each navigator item shows, or the item's error.
class GetDatabaseIdFromNavigatorItemIdCommand : public CommandBase {
public:
    GetDatabaseIdFromNavigatorItemIdCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetDatabaseIdFromNavigatorItemId, GetDatabaseIdFromNavigatorItemIdCommand)

// Moves an item under another of its map, after a sibling or where the host chooses, as one
// undo step.
class MoveNavigatorItemCommand : public CommandBase {
public:
    MoveNavigatorItemCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(MoveNavigatorItem, MoveNavigatorItemCommand)

// Renames an item and, for a layout, changes its ID.
class RenameNavigatorItemCommand : public CommandBase {
public:
    RenameNavigatorItemCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(RenameNavigatorItem, RenameNavigatorItemCommand)

// Deletes items; a layout goes with its database, subsets are refused.
class DeleteNavigatorItemsCommand : public CommandBase {
public:
    DeleteNavigatorItemsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(DeleteNavigatorItems, DeleteNavigatorItemsCommand)

// Clones of Project Map views in the View Map, under a folder or the root; one entry per view.
class CloneProjectMapItemToViewMapCommand : public CommandBase {
public:
    CloneProjectMapItemToViewMapCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CloneProjectMapItemToViewMap, CloneProjectMapItemToViewMapCommand)

// View Map views of their own, made from clones of their sources; one entry per view.
class CreateViewsInViewMapCommand : public CommandBase {
public:
    CreateViewsInViewMapCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateViewsInViewMap, CreateViewsInViewMapCommand)

// A new View Map folder under a folder or the root.
class CreateViewMapFolderCommand : public CommandBase {
public:
    CreateViewMapFolderCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateViewMapFolder, CreateViewMapFolderCommand)

// Publishes one publisher set of the project, found by its exact name, whole or the given items
// of it, to its own folder or the given one; answers an empty object or the error.
class PublishPublisherSetCommand : public CommandBase {
public:
    PublishPublisherSetCommand();
    ~PublishPublisherSetCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(PublishPublisherSet, PublishPublisherSetCommand)

// Updates the given Drawings from their sources.
class UpdateDrawingsCommand : public CommandBase {
public:
    UpdateDrawingsCommand();
    ~UpdateDrawingsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(UpdateDrawings, UpdateDrawingsCommand)

// ---- View settings, model view options, 2D zoom and rotation

// The rotation of a view or window: the angle, in radians from -pi to pi, into which the 2D part
// of the 3 by 4 matrix (rows 0 and 1, columns 0 and 1) turns the x axis; the offset (column 3)
// plays no part. Setting writes the rotation's linear part, keeps the offset and makes row 2
// (0, 0, 1, 0).
double GetRotationOfMatrix(const API_Tranmat& matrix);
void SetRotationOfMatrix(API_Tranmat& matrix, double angle);
// The structure display words: 1 "CoreOnly", 2 "WithoutFinishes", 3 "StructureOnly", every other
// number "EntireStructure"; and back, every other word 0.
const char* GetStructureDisplayName(Int32 structureDisplay);
Int32 GetStructureDisplayFromName(const GS::UniString& name);
// Appends {"zoom", "rotation"} of the current database's window; answers the host's code and
// appends nothing when the window's zoom cannot be read.
GSErrCode ZoomBoxToObjectState(GS::Array<GS::ObjectState>& answers);

// The model view option sets by name, in the host's order.
class GetModelViewOptionsCommand : public CommandBase {
public:
    GetModelViewOptionsCommand();
    ~GetModelViewOptionsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetModelViewOptions, GetModelViewOptionsCommand)

// The stored settings of View Map views, read and changed item by item without an undo step.
class GetViewSettingsCommand : public CommandBase {
public:
    GetViewSettingsCommand();
    ~GetViewSettingsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetViewSettings, GetViewSettingsCommand)

class SetViewSettingsCommand : public CommandBase {
public:
    SetViewSettingsCommand();
    ~SetViewSettingsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetViewSettings, SetViewSettingsCommand)

// The zoom box and rotation of the windows of views or databases (or of the current window).
class GetView2DTransformationsCommand : public CommandBase {
public:
    GetView2DTransformationsCommand();
    ~GetView2DTransformationsCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetView2DTransformations, GetView2DTransformationsCommand)

// Rotates views; a view without a saved zoom first saves its drawing's extent as its zoom.
class SetViewRotationCommand : public CommandBase {
public:
    SetViewRotationCommand();
    ~SetViewRotationCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetViewRotation, SetViewRotationCommand)

// Zooms the current window to elements, or fits its whole drawing.
class FitInWindowCommand : public CommandBase {
public:
    FitInWindowCommand();
    ~FitInWindowCommand() override;
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(FitInWindow, FitInWindowCommand)
