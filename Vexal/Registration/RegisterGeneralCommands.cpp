#include "Vexal/Registration/RegisterGeneralCommands.hpp"

#include "Vexal/Registration/AllCommandClasses.hpp"
#include "Vexal/Registration/RegisterCatalogedCommand.hpp"

namespace {

template <typename Row>
GSErrCode RegisterRow(CommandCatalogGroup& group, const char* version, const char* description)
{
    using Command = typename GeneralCommandClass<Row>::type;
    if constexpr (std::is_void_v<Command>)
        return NoError;  // its class is not written yet
    else
        return RegisterCatalogedCommand<Command>(group, GS::UniString(version), GS::UniString(description));
}

}  // namespace

GSErrCode RegisterGeneralCommands()
{
    OfferCommandCatalogToHost();
    GSErrCode combined = NoError;
    std::optional<CommandCatalogGroup> group;
    auto closeGroup = [&group] {
        if (group.has_value())
            AddGroupToCommandCatalog(*group);
        group.reset();
    };
#define GENERAL_COMMAND_GROUP(number, name) \
    closeGroup();                           \
    group.emplace(GS::UniString(name));
#define GENERAL_COMMAND(groupNumber, position, name, version, definitions, description) \
    combined |= RegisterRow<GeneralCommandRows::name>(*group, version, description);
#include "Vexal/Registration/GeneralCommands.def"
#undef GENERAL_COMMAND
#undef GENERAL_COMMAND_GROUP
    closeGroup();
    return combined;
}
