// Element change notifications of the group "Element Commands": clients register and leave; the
// service (Vexal/ElementNotifications) posts them the element events.

#include "Vexal/Commands/ElementCommands.hpp"

#include "Vexal/ElementNotifications/ElementNotificationService.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

namespace {

// Starts inside an open "properties" object and ends without a comma. The registering command
// therefore puts one before its own flags, while the removing command closes the object right
// after it.
constexpr const char* kHostAndPortProperties = R"(
        "host": {
            "type": "string",
            "description": "The host address of the notification client. Optional parameter, by default the local machine (localhost)."
        },
        "port": {
            "type": "integer",
            "description": "The port number of the notification client."
        })";

}  // namespace

AddElementNotificationClientCommand::AddElementNotificationClientCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String AddElementNotificationClientCommand::GetCommandName() const
{
    // Clients call the command by this string, which differs from the class name, so renaming the
    // class doesn't affect them but changing the text does.
    return "SetElementNotificationClient";
}

GS::Optional<GS::UniString> AddElementNotificationClientCommand::GetInputSchema() const
{
    // The pieces are joined as a std::string and converted to GS::UniString in one go, with the
    // encoding named as UTF-8.
    return GS::UniString(std::string(R"({
    "type": "object",
    "properties": {)") + kHostAndPortProperties + R"(,
        "notifyOnNewElement": {
            "type": "boolean",
            "description": "Notify on creation of a new element. Optional parameter, by default true."
        },
        "notifyOnModificationOfAnElement": {
            "type": "boolean",
            "description": "Notify on modification/deletion of an element. Optional parameter, by default true."
        },
        "notifyOnReservationChanges": {
            "type": "boolean",
            "description": "Notify on reservation changes of an element. Optional parameter, by default true."
        }
    },
    "additionalProperties": false,
    "required": [
        "port"
    ]
})", CC_UTF8);
}

GS::Optional<GS::UniString> AddElementNotificationClientCommand::GetDocumentedResponseSchema() const
{
    // One request concerns one client, so the answer is a single result and not a list.
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState AddElementNotificationClientCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString key;
    // Registering and removing build the key with the same function, so a client is found again
    // under the host and port it registered with. A request that yields no key is answered here
    // and changes nothing.
    if (std::optional<GS::ObjectState> failure = ReadNotificationClientKey(parameters, key))
        return *failure;
    NotificationChoices choices;
    // A flag that is left out keeps the value NotificationChoices starts with, which the schema
    // documents as true. Absence is no error, hence the discarded results.
    static_cast<void>(parameters.Get("notifyOnNewElement", choices.notifyOnNewElement));
    static_cast<void>(parameters.Get("notifyOnModificationOfAnElement", choices.notifyOnModificationOfAnElement));
    static_cast<void>(parameters.Get("notifyOnReservationChanges", choices.notifyOnReservationChanges));
    RegisterNotificationClient(key, choices);
    return CreateSuccessfulExecutionResult();
}

RemoveElementNotificationClientCommand::RemoveElementNotificationClientCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String RemoveElementNotificationClientCommand::GetCommandName() const
{
    return "RemoveElementNotificationClient";
}

GS::Optional<GS::UniString> RemoveElementNotificationClientCommand::GetInputSchema() const
{
    return GS::UniString(std::string(R"({
    "type": "object",
    "properties": {)") + kHostAndPortProperties + R"(
    },
    "additionalProperties": false,
    "required": [
        "port"
    ]
})", CC_UTF8);
}

GS::Optional<GS::UniString> RemoveElementNotificationClientCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState RemoveElementNotificationClientCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString key;
    if (std::optional<GS::ObjectState> failure = ReadNotificationClientKey(parameters, key))
        return *failure;
    // An unknown key is reported as a failure and not passed over, so the caller learns that the
    // host and port matched no registration.
    if (!UnregisterNotificationClient(key))
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("No such notification client registered."));
    return CreateSuccessfulExecutionResult();
}
