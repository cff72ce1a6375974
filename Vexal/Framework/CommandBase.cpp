/*
 * Supplies the answers that commands share towards the host: a fixed namespace, execution mode and
 * window choice, and no schema unless a command overrides one that is open to it. The single
 * stored value is set at construction and controls only the definitions document.
 */
#include "Vexal/Framework/CommandBase.hpp"

#include "Vexal/Framework/SchemaDefinitions.hpp"

CommandBase::CommandBase(Int32 withoutCommonSchemaValue) : withoutCommonSchema(withoutCommonSchemaValue) {}

GS::String CommandBase::GetCommandNamespace() const
{
    return GS::String("OmbravoVexal");
}

GS::Optional<GS::UniString> CommandBase::GetDefinitionsDocument() const
{
    // Any nonzero value withholds the definitions, not just kWithoutCommonSchema.
    if (withoutCommonSchema != 0)
        return {};
    return GetCommonSchemaDefinitions();
}

GS::Optional<GS::UniString> CommandBase::GetInputSchema() const
{
    return {};
}

GS::Optional<GS::UniString> CommandBase::GetCheckedResponseSchema() const
{
    return {};
}

Int32 CommandBase::GetExecutionMode() const
{
    return 1;
}

bool CommandBase::ShowsProcessWindow() const
{
    return false;
}

void CommandBase::ReportSchemaViolation(const GS::ObjectState& /*response*/) const {}

GS::Optional<GS::UniString> CommandBase::GetDocumentedResponseSchema() const
{
    return {};
}
