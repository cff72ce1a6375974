#pragma once

// The rows of the general command table (GeneralCommands.def) as types, and the command class
// that serves each row. A group's header names its classes with OMBRAVO_GENERAL_COMMAND_CLASS;
// a row it does not name has the class void, which registration refuses to build.

#include <type_traits>

namespace GeneralCommandRows {
#define GENERAL_COMMAND_GROUP(number, name)
#define GENERAL_COMMAND(group, position, name, version, definitions, description) \
    struct name {};
#include "Vexal/Registration/GeneralCommands.def"
#undef GENERAL_COMMAND
#undef GENERAL_COMMAND_GROUP
}  // namespace GeneralCommandRows

template <typename Row>
struct GeneralCommandClass {
    using type = void;
};

#define OMBRAVO_GENERAL_COMMAND_CLASS(row, Class)           \
    template <>                                             \
    struct GeneralCommandClass<GeneralCommandRows::row> {   \
        using type = Class;                                 \
    };
