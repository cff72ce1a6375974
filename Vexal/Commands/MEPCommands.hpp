#pragma once

// The command classes of the group "MEP Commands", and the rows of the general command table they
// serve.

#include "ACAPI/MEP.hpp"
#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"

#include <optional>

// The words of the MEP commands, compared exactly: the domains ("Ventilation", "Piping",
// "CableCarrier") and the connector shapes ("Rectangular", "Circular", "Oval", "UShape"). Parsing
// answers nothing for any other word; printing writes "Unknown" for any other value.
std::optional<ACAPI::MEP::Domain> ParseMEPDomain(const GS::UniString& word);
GS::UniString GetMEPDomainName(ACAPI::MEP::Domain domain);
std::optional<ACAPI::MEP::ConnectorShape> ParseMEPConnectorShape(const GS::UniString& word);
GS::UniString GetMEPConnectorShapeName(ACAPI::MEP::ConnectorShape shape);

// The kind word of the first of the library's kind tests that holds for the element
// ("RoutingElement", "RigidSegment", ..., "TakeOff"), or the empty text when none holds.
GS::UniString GetMEPElementTypeName(const API_Guid& element);
// "Ventilation", "Piping", "CableCarrier" by the library's domain tests, or the empty text for
// an element of no domain.
GS::UniString GetMEPDomainOfElement(const API_Guid& element);
// {"guid": text} of the MEP system attribute with that index; the null identifier when there is none.
GS::ObjectState CreateMEPSystemIdObjectState(API_AttributeIndex mepSystem);

// Places an element by its type word: "Terminal", "Accessory" and "Fitting" from their defaults
// of the domain, every other word equipment (which has no domain).
ACAPI::Result<ACAPI::MEP::UniqueID> PlaceMEPElement(const GS::UniString& type, ACAPI::MEP::Domain domain, const API_Coord3D& position,
                                                   const ACAPI::MEP::Orientation& orientation);

class GetMEPElementsCommand : public CommandBase {
public:
    GetMEPElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetMEPElements, GetMEPElementsCommand)

class GetMEPRoutingElementsCommand : public CommandBase {
public:
    GetMEPRoutingElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetMEPRoutingElements, GetMEPRoutingElementsCommand)

class GetMEPPortsCommand : public CommandBase {
public:
    GetMEPPortsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetMEPPorts, GetMEPPortsCommand)

// No parameter is read.
class GetMEPDistributionSystemsCommand : public CommandBase {
public:
    GetMEPDistributionSystemsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetMEPDistributionSystems, GetMEPDistributionSystemsCommand)

// Every item inside the one undo step "Create MEP Routing Elements".
class CreateMEPRoutingElementsCommand : public CommandBase {
public:
    CreateMEPRoutingElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateMEPRoutingElements, CreateMEPRoutingElementsCommand)

// Every item inside the one undo step "Create MEP Elements".
class CreateMEPElementsCommand : public CommandBase {
public:
    CreateMEPElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateMEPElements, CreateMEPElementsCommand)

// Each change in an undo step of its own: the MEP system, each segment's cross section, each
// node's position.
class ModifyMEPRoutingElementsCommand : public CommandBase {
public:
    ModifyMEPRoutingElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ModifyMEPRoutingElements, ModifyMEPRoutingElementsCommand)

// Each connection in an undo step "Connect MEP Elements" of its own.
class ConnectMEPElementsCommand : public CommandBase {
public:
    ConnectMEPElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ConnectMEPElements, ConnectMEPElementsCommand)

// Its schemas stand alone (no common definitions).
class GetMEPPreferenceTablesCommand : public CommandBase {
public:
    GetMEPPreferenceTablesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetMEPPreferenceTables, GetMEPPreferenceTablesCommand)
