#pragma once

// CommandBase: the base of every command of the general command set (namespace "OmbravoVexal").
// A command object holds only whether its schemas may refer to the common schema definitions.

#include "AddOnCommand.hpp"

// What a command's constructor passes: 0 when its schemas may refer to the common schema
// definitions (which it then hands to the host), 1 when its input schema stands alone.
inline constexpr Int32 kUsesCommonSchema = 0;
inline constexpr Int32 kWithoutCommonSchema = 1;

class CommandBase : public API_AddOnCommand {
public:
    explicit CommandBase(Int32 withoutCommonSchema);

    GS::String GetCommandNamespace() const final;
    GS::Optional<GS::UniString> GetDefinitionsDocument() const final;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    // The general family gives the host no response schema to check.
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const final;
    Int32 GetExecutionMode() const final;
    bool ShowsProcessWindow() const final;
    void ReportSchemaViolation(const GS::ObjectState& response) const final;

    // The response schema kept in the command catalogue; the host never asks for it.
    virtual GS::Optional<GS::UniString> GetDocumentedResponseSchema() const;

private:
    const Int32 withoutCommonSchema;
};
