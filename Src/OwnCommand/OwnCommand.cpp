/*
 * Settles what the own commands answer alike: the namespace and the missing definitions document
 * are final, while the schemas, the execution mode and the process window are defaults that a
 * command overrides where it differs.
 */
#include "Src/OwnCommand/OwnCommand.hpp"

#include "Vexal/Framework/HostReport.hpp"

namespace Ombravo {

GS::String GetOwnCommandNamespace()
{
    return GS::String("Ombravo");
}

GS::String Command::GetCommandNamespace() const
{
    return GetOwnCommandNamespace();
}

GS::Optional<GS::UniString> Command::GetDefinitionsDocument() const
{
    return {};
}

GS::Optional<GS::UniString> Command::GetInputSchema() const
{
    return {};
}

GS::Optional<GS::UniString> Command::GetCheckedResponseSchema() const
{
    return {};
}

Int32 Command::GetExecutionMode() const
{
    return 1;
}

bool Command::ShowsProcessWindow() const
{
    return false;
}

// The response is ignored, so the report names the command but carries none of the answer's
// content.
void Command::ReportSchemaViolation(const GS::ObjectState& /*response*/) const
{
    WriteReportText(GS::UniString("Ombravo: the command '") + GS::UniString(GetCommandName()) +
                        "' returned something its own schema does not allow. This is a bug in the add-on rather than "
                        "in the request.",
                    false);
}

}  // namespace Ombravo
