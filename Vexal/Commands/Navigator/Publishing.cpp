// Handing work to the host's publishing and drawing machinery: publishing a publisher set, and
// updating Drawings from their sources.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include "HostOperations.hpp"
#include "IO/Location.hpp"
#include "Vexal/Framework/AttributeCommandBase.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include <map>
#include <new>
#include <string>

namespace {

// Turns two command requests into host calls and the host's error codes into answers. Publishing
// looks the requested name up among the publisher sets read afresh on each call, fills one
// parameter record with the set's root, an optional folder and optional items, and makes a single
// publish call. Updating drawings gathers element identifiers and hands them over in one call.
// Neither keeps state between requests.
constexpr GSErrCode kNotValidPublisherSetName = -7003;

// The publisher sets by name, each to its root item; of two sets of one name the first read
// stays. A set the host cannot read is left out.
std::map<std::u16string, API_Guid> ReadPublisherSets()
{
    // The key is the name as UTF-16 text, so a lookup must match it exactly, letter case included.
    std::map<std::u16string, API_Guid> sets;
    Int32 count = 0;
    // A failed count leaves an empty map, so a later lookup ends in the "not valid name" answer
    // and the host's own error code is not passed on.
    if (HostNavigatorSetCountGet(&count, API_PublisherSets) != NoError)
        count = 0;
    API_NavigatorSet set;
    ZeroFill(set);
    for (Int32 index = 0; index < count; ++index) {
        // One record serves all passes and the host writes into it, so the map is named again
        // before each read. The index goes in through a copy because the host takes a pointer to
        // it, which keeps the loop counter out of its reach.
        set.mapId = API_PublisherSets;
        Int32 setIndex = index;
        if (HostNavigatorSetGet(&set, &setIndex) != NoError)
            continue;
        sets.try_emplace(GetUniCharBufferText(set.name).ToU16String(), set.rootGuid);
    }
    return sets;
}

}  // namespace

PublishPublisherSetCommand::PublishPublisherSetCommand() : CommandBase(kUsesCommonSchema) {}

PublishPublisherSetCommand::~PublishPublisherSetCommand() = default;

GS::String PublishPublisherSetCommand::GetCommandName() const
{
    return "PublishPublisherSet";
}

GS::Optional<GS::UniString> PublishPublisherSetCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "publisherSetName": {
            "type": "string",
            "description": "The name of the publisher set.",
            "minLength": 1
        },
        "outputPath": {
            "type": "string",
            "description": "Full local or LAN path for publishing. Optional, by default the path set in the settings of the publisher set will be used.",
            "minLength": 1
        },
        "selectedNavigatorItemIds": {
            "$ref": "#/NavigatorItemIds",
            "description": "Optional publisher-tree navigator items to publish instead of the whole publisher set."
        }
    },
    "additionalProperties": false,
    "required": [
        "publisherSetName"
    ]
})");
}

// All input is checked and collected before the one publish call, so a request refused for its
// name, path or items has published nothing.
GS::ObjectState PublishPublisherSetCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString name;
    parameters.Get("publisherSetName", name);
    const std::map<std::u16string, API_Guid> sets = ReadPublisherSets();
    // A request without the name is looked up as empty text, since the result of the read above is
    // not checked.
    const auto set = sets.find(name.ToU16String());
    if (set == sets.end())
        return CreateErrorResponse(kNotValidPublisherSetName, GS::UniString("Not valid publisher set name."));

    API_PublishPars publishPars;
    // Must come before the guard below: it makes path null, and deleting null does nothing when no
    // output path is given. The guard holds a reference, so it also sees a path assigned later.
    ZeroFill(publishPars);
    publishPars.guid = set->second;
    // The output folder is ours to destroy on every path.
    const ScopeExitAction destroyPath([&publishPars] { delete publishPars.path; });
    if (GS::UniString outputPath; parameters.Get("outputPath", outputPath)) {
        // The nothrow form yields null when memory runs out, which lets the command answer with an
        // error instead of an exception.
        publishPars.path = new (std::nothrow) IO::Location(outputPath);
        if (publishPars.path == nullptr)
            return CreateErrorResponse(APIERR_MEMFULL, GS::UniString("Publishing failed. Check output path!"));
    }

    GS::Array<API_Guid> selected;
    if (GS::Array<GS::ObjectState> items; parameters.Get("selectedNavigatorItemIds", items)) {
        for (const GS::ObjectState& item : items) {
            // One unreadable identifier ends the whole request, even when the items before it were
            // fine.
            const API_Guid guid = GetGuidFromField(item, "navigatorItemId");
            if (guid == APINULLGuid)
                return CreateErrorResponse(APIERR_BADPARS, GS::UniString("selectedNavigatorItemId is corrupt or missing."));
            selected.Push(guid);
        }
    }
    // No items (an empty or unreadable list too) publish the whole set.
    if (const GSErrCode err = HostPublisherSetPublish(&publishPars, selected.IsEmpty() ? nullptr : &selected); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Publishing failed. Check output path!"));
    return GS::ObjectState();
}

UpdateDrawingsCommand::UpdateDrawingsCommand() : CommandBase(kUsesCommonSchema) {}

UpdateDrawingsCommand::~UpdateDrawingsCommand() = default;

GS::String UpdateDrawingsCommand::GetCommandName() const
{
    return "UpdateDrawings";
}

GS::Optional<GS::UniString> UpdateDrawingsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> UpdateDrawingsCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState UpdateDrawingsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> elements;
    // A missing list leaves the array empty, and the host is still called with it.
    parameters.Get("elements", elements);
    // Gives one identifier per entry, in order. None is checked here, so judging them is left to
    // the host.
    const GS::Array<API_Guid> drawings = elements.Transform(GetElementGuidFromObjectState);
    // One call covers all the drawings, so an error answers for the whole list and does not tell
    // which drawing caused it.
    if (const GSErrCode err = HostDrawingsUpdate(&drawings); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to update drawings."));
    return CreateSuccessfulExecutionResult();
}
