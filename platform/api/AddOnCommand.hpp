#pragma once

// API_AddOnCommand: the host's interface of one JSON command served by an add-on. The host owns
// every installed command object and calls it on its main thread.

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Optional.hpp"
#include "GSRoot/ProcessControl.hpp"
#include "GSRoot/String.hpp"
#include "GSRoot/UniString.hpp"

class API_AddOnCommand {
public:
    virtual ~API_AddOnCommand() = default;
    virtual GS::String GetCommandName() const = 0;
    virtual GS::String GetCommandNamespace() const = 0;
    // JSON Schema definitions that the input schema may refer to as "#/" + name.
    virtual GS::Optional<GS::UniString> GetDefinitionsDocument() const = 0;
    virtual GS::Optional<GS::UniString> GetInputSchema() const = 0;
    // The host checks every answer against this schema when one is given.
    virtual GS::Optional<GS::UniString> GetCheckedResponseSchema() const = 0;
    virtual Int32 GetExecutionMode() const = 0;
    virtual bool ShowsProcessWindow() const = 0;
    virtual GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const = 0;
    // Called by the host when an answer broke the checked response schema.
    virtual void ReportSchemaViolation(const GS::ObjectState& response) const = 0;
};

// Fills the tree with what the add-on recorded of its commands (the development host's view of
// the add-on's command catalogue); answers a host error code, 0 for success.
using API_CommandCatalogReader = GSErrCode (*)(GS::ObjectState* catalog);
