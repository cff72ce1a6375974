#include "Vexal/Registration/RegisterGeneralCommands.hpp"

#include "Vexal/Registration/AllCommandClasses.hpp"
#include "Vexal/Registration/RegisterCatalogedCommand.hpp"

#include <optional>
#include <utility>

namespace {

template <typename Row>
GSErrCode RegisterRow(CommandCatalogGroup& group, const char* version, const char* description)
{
    using Command = typename GeneralCommandClass<Row>::type;
    static_assert(!std::is_void_v<Command>, "every row of the table names its class");
    std::optional<GS::UniString> versionText;
    std::optional<GS::UniString> descriptionText;
    try {
        versionText.emplace(version);
        descriptionText.emplace(description);
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
    return RegisterCatalogedCommand<Command>(group, *versionText, *descriptionText);
}

}  // namespace

// Memory that runs out costs what it was needed for (an entry, a group's name, a group's place
// in the catalogue) and joins the combined result as APIERR_MEMFULL; registration goes on.
GSErrCode RegisterGeneralCommands()
{
    OfferCommandCatalogToHost();
    GSErrCode combined = NoError;
    std::optional<CommandCatalogGroup> group;
    auto closeGroup = [&group, &combined] {
        if (group.has_value()) {
            try {
                AddGroupToCommandCatalog(std::move(*group));
            } catch (const std::bad_alloc&) {
                combined |= APIERR_MEMFULL;
            }
        }
        group.reset();
    };
    auto openGroup = [&group, &combined, &closeGroup](const char* name) {
        closeGroup();
        try {
            group.emplace(GS::UniString(name));
        } catch (const std::bad_alloc&) {
            combined |= APIERR_MEMFULL;
            group.emplace(GS::UniString());  // an empty text needs no memory of its own
        }
    };
#define GENERAL_COMMAND_GROUP(number, name) openGroup(name);
#define GENERAL_COMMAND(groupNumber, position, name, version, definitions, description) \
    combined |= RegisterRow<GeneralCommandRows::name>(*group, version, description);
#include "Vexal/Registration/GeneralCommands.def"
#undef GENERAL_COMMAND
#undef GENERAL_COMMAND_GROUP
    closeGroup();
    return combined;
}
