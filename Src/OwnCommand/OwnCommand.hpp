#pragma once

// Ombravo::Command: the base of the own command family (namespace "Ombravo"). A command object
// is only its table of operations: made once at start-up, owned by the host, stateless.

#include "AddOnCommand.hpp"

namespace Ombravo {

GS::String GetOwnCommandNamespace();

class Command : public API_AddOnCommand {
public:
    GS::String GetCommandNamespace() const final;
    // The own schemas are self-contained: no definitions document.
    GS::Optional<GS::UniString> GetDefinitionsDocument() const final;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override;
    Int32 GetExecutionMode() const override;
    bool ShowsProcessWindow() const override;
    // Writes one line naming the command to the host's report; the answer is not looked at.
    void ReportSchemaViolation(const GS::ObjectState& response) const final;
};

}  // namespace Ombravo
