/*
 * Builds one catalogue entry from a command's own texts and appends it to the group. A schema lost
 * to lack of memory does not stop the entry, but the result still reports it.
 */
#include "Vexal/Registration/RegisterCatalogedCommand.hpp"

#include <utility>

GSErrCode AddCommandToCatalogGroup(CommandCatalogGroup& group, const CommandBase& command, const GS::UniString& version,
                                   const GS::UniString& description)
{
    GSErrCode result = NoError;
    // Notes the failure in result, which a later success does not clear; exceptions other than
    // bad_alloc pass through to the caller.
    const auto schemaOrNothing = [&result](auto ask) -> GS::Optional<GS::UniString> {
        try {
            return ask();
        } catch (const std::bad_alloc&) {
            result = APIERR_MEMFULL;
            return {};
        }
    };
    GS::Optional<GS::UniString> responseSchema = schemaOrNothing([&command] { return command.GetDocumentedResponseSchema(); });
    GS::Optional<GS::UniString> inputSchema = schemaOrNothing([&command] { return command.GetInputSchema(); });
    try {
        GS::UniString name(command.GetCommandName());
        group.entries.push_back(CommandCatalogEntry{std::move(name), description, version, std::move(inputSchema), std::move(responseSchema)});
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
    return result;
}
