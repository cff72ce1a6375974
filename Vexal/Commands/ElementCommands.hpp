#pragma once

// The command classes of the group "Element Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

#include "GSRoot/UniString.hpp"
#include "Records/Elements.hpp"

#include <optional>

// ---- element lists and filters (Element/Lists.cpp)

// The host filter bit of a filter name ("IsEditable" 0x1 ... "IsVisibleByStructureDisplay"
// 0x1000), compared exactly; 0 for any other text, "IncludeSubElemObjects" included.
UInt32 GetElementFilterFlagFromName(const GS::UniString& name);
// The element type the request's member names, as the host's type record (zero, every type, when
// the member is absent); the error object "Invalid <member> '<name>'." when it names no type.
std::optional<GS::ObjectState> ReadElementTypeMember(const GS::ObjectState& parameters, const char* member, API_ElemType& type);
// A section element's model element (its parent); any other identifier, and a section element
// whose record cannot be read, unchanged.
API_Guid ResolveSectionElementOwner(const API_Guid& guid);

// Every element of a type (every type without "elementType") that passes the filters, in the
// current database or in each requested one; section elements answer their model elements.
class GetElementsByTypeCommand : public CommandBase {
public:
    GetElementsByTypeCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetElementsByType, GetElementsByTypeCommand)

// The same listing of every type.
class GetAllElementsCommand : public GetElementsByTypeCommand {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetAllElements, GetAllElementsCommand)

class GetSelectedElementsCommand : public CommandBase {
public:
    GetSelectedElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSelectedElements, GetSelectedElementsCommand)

// The given elements that pass every filter, in input order.
class FilterElementsCommand : public CommandBase {
public:
    FilterElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(FilterElements, FilterElementsCommand)

// ---- selection, deletion, locking, highlighting (Element/Selection.cpp)

// Each element added to the selection, then each removed, one host call per element.
class ChangeSelectionOfElementsCommand : public CommandBase {
public:
    ChangeSelectionOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ChangeSelectionOfElements, ChangeSelectionOfElementsCommand)

// Deleting, locking and unlocking share one shape: the whole list handed to the host in one call
// inside an undo step titled with the class name, answered by one execution result.
class DeleteElementsCommand : public CommandBase {
public:
    DeleteElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(DeleteElements, DeleteElementsCommand)

class LockElementsCommand : public CommandBase {
public:
    LockElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(LockElements, LockElementsCommand)

class UnlockElementsCommand : public CommandBase {
public:
    UnlockElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(UnlockElements, UnlockElementsCommand)

// Element i in colour i; an empty list clears every highlight.
class HighlightElementsCommand : public CommandBase {
public:
    HighlightElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(HighlightElements, HighlightElementsCommand)

// ---- moving and rotating (Element/Moves.cpp)

// Each element moved by its vector ('DRAG'), or a copy of it, in the undo step "Move Elements".
class MoveElementsCommand : public CommandBase {
public:
    MoveElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(MoveElements, MoveElementsCommand)

// Each element turned about its centre ('ROTZ'), or a copy of it, in the undo step "Rotate Elements".
class RotateElementsCommand : public CommandBase {
public:
    RotateElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(RotateElements, RotateElementsCommand)

// ---- relations and hierarchy (Element/Relations.cpp)

// The type-specific relations of walls, beams, beam segments, zones, openings, roofs and shells.
class GetRelationsOfElementsCommand : public CommandBase {
public:
    GetRelationsOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetRelationsOfElements, GetRelationsOfElementsCommand)

// The elements of one type each owner hosts.
class GetConnectedElementsCommand : public CommandBase {
public:
    GetConnectedElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetConnectedElements, GetConnectedElementsCommand)

// The parts of curtain walls, stairs, railings and segmented beams and columns, from their memos.
class GetSubelementsOfHierarchicalElementsCommand : public CommandBase {
public:
    GetSubelementsOfHierarchicalElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSubelementsOfHierarchicalElements, GetSubelementsOfHierarchicalElementsCommand)

// The section elements of section-type databases, each with the model element it shows.
class GetSectionElementsCommand : public CommandBase {
public:
    GetSectionElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSectionElements, GetSectionElementsCommand)

// ---- element details (Element/Details.cpp, Element/DetailsWriter.cpp)

// Adds "floorPlanPolygons", the rings of the cut fills the floor plan draws for the element,
// when it draws any.
void AddFloorPlanPolygonsIfAvailable(const API_Guid& elementGuid, GS::ObjectState& item);

// The common members and the type-specific description of each element, in input order.
class GetDetailsOfElementsCommand : public CommandBase {
public:
    GetDetailsOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetDetailsOfElements, GetDetailsOfElementsCommand)

// Story, layer, draw order and type-specific settings of each element, in one undo step.
class SetDetailsOfElementsCommand : public CommandBase {
public:
    SetDetailsOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetDetailsOfElements, SetDetailsOfElementsCommand)

// The draw order steps of the host's tools: the index a reset gives each type, whether a type
// can be reset, and the single steps (or the reset and steps) that bring an element from its
// current index to the wanted one (limited to 1..14).
Int32 GetDefaultDrawIndex(API_ElemTypeID type);
bool CanResetDrawOrder(API_ElemTypeID type);
bool IsOpeningType(API_ElemTypeID type);
struct DrawOrderSteps {
    bool reset = false;
    GSType step = 0;  // 'OFR1' or 'OBA1'
    Int32 count = 0;
};
DrawOrderSteps PlanDrawIndexSteps(API_ElemTypeID type, Int32 wanted, Int32 current);

// ---- element change notifications (Element/Notifications.cpp)

// Registers a client (host and port) for the element events it chooses, or gives a registered
// one new choices.
class AddElementNotificationClientCommand : public CommandBase {
public:
    AddElementNotificationClientCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetElementNotificationClient, AddElementNotificationClientCommand)

class RemoveElementNotificationClientCommand : public CommandBase {
public:
    RemoveElementNotificationClientCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(RemoveElementNotificationClient, RemoveElementNotificationClientCommand)
