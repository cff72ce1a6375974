// Layers and layer combinations of the group "Attribute Commands".

#include "Vexal/Commands/AttributeCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/AttributeReferences.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <new>
#include <utility>

namespace {

using LayerStateTable = GS::HashTable<API_AttributeIndex, API_LayerStat>;

// A layer's state inside a combination before anything is said about it: shown, unlocked, not
// wireframe, intersection group 1.
constexpr API_LayerStat kDefaultLayerState{0, 1};

// Ties the JSON member names to their flag bits for both creating commands and both reading
// commands here. The same bits apply to a layer's header flags and to its state inside a
// combination. The schema texts and the field list of GetLayers spell these names out again, so a
// new row has to be added there too.
constexpr std::pair<const char*, Int32> kLayerFlags[] = {
    {"isHidden", APILay_Hidden},
    {"isLocked", APILay_Locked},
    {"isWireframe", APILay_ForceToWire},
};

// Writes each flag as its own boolean, so a clear bit is reported as false and not left out: with
// just APILay_Locked set, the object gets isHidden false, isLocked true, isWireframe false. A null
// filter means no filtering, which is how GetLayerCombinations calls it.
void AddLayerFlags(Int32 flags, GS::ObjectState& object, const AttributeFieldFilter* fields)
{
    for (const auto& [member, bit] : kLayerFlags)
        if (fields == nullptr || fields->Wants(member))
            object.Add(member, (flags & bit) != 0);
}

}  // namespace

// The array name given here has to stay equal to the required member in the schema below; they are
// separate strings.
CreateLayersCommand::CreateLayersCommand() : CreateAttributesCommandBase("CreateLayers", API_LayerID, "layerDataArray") {}

GS::Optional<GS::UniString> CreateLayersCommand::GetInputSchema() const
{
    // Unknown members are ruled out, so a member newly read in FillAttributeFromParameters must be
    // listed here as well. The "#/AttributeId" reference has no target within this text and
    // depends on shared definitions being joined to it.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "layerDataArray": {
            "type": "array",
            "description": "Array of data to create new Layers.",
            "items": {
                "type": "object",
                "description": "Data to create a Layer.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Layer to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Layer to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Layer with the given name will be overwritten."
                    },
                    "isHidden": {
                        "type": "boolean",
                        "description": "Whether the layer is hidden."
                    },
                    "isLocked": {
                        "type": "boolean",
                        "description": "Whether the layer is locked."
                    },
                    "isWireframe": {
                        "type": "boolean",
                        "description": "Whether the elements of the layer are shown as wireframe in 3D."
                    },
                    "intersectionGroupNr": {
                        "type": "integer",
                        "description": "The number of the intersection group of the layer."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name"
                ]
            }
        },
        "overwriteExisting": {
            "type": "boolean",
            "description": "Overwrite the Layer if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "layerDataArray"
    ]
})");
}

// Changes the attribute in place and leaves alone what the item does not mention, so a partial
// item keeps the values the attribute came in with. Layers need nothing from the definitions
// argument.
GSErrCode CreateLayersCommand::FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& /*definitions*/) const
{
    // Three cases per flag: true sets the bit, false clears it, absent keeps it. If the attribute
    // arrives locked, {"isHidden": true} makes it hidden and locked, while {"isLocked": false}
    // clears just the lock. Header bits outside the table survive.
    for (const auto& [member, bit] : kLayerFlags) {
        bool on = false;
        if (item.Get(member, on))
            attribute.header.flags = on ? (attribute.header.flags | bit) : (attribute.header.flags & ~bit);
    }
    // The result of Get is ignored on purpose of the same rule: without the member, conClassId
    // keeps its present value.
    item.Get("intersectionGroupNr", attribute.layer.conClassId);
    return NoError;
}

CreateLayerCombinationsCommand::CreateLayerCombinationsCommand()
    : CreateAttributesCommandBase("CreateLayerCombinations", API_LayerCombID, "layerCombinationDataArray")
{
}

GS::Optional<GS::UniString> CreateLayerCombinationsCommand::GetInputSchema() const
{
    // Unlike a layer, a combination needs "layers" besides "name", even when it overwrites an
    // existing one.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "layerCombinationDataArray": {
            "type": "array",
            "description": "Array of data to create new Layer Combinations.",
            "items": {
                "type": "object",
                "description": "Data to create a Layer Combination.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Layer Combination to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Layer Combination to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Layer Combination with the given name will be overwritten."
                    },
                    "layers": {
                        "$ref": "#/LayersOfLayerCombination"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name",
                    "layers"
                ]
            }
        },
        "overwriteExisting": {
            "type": "boolean",
            "description": "Overwrite the Layer Combination if exists with the same guid/index/name. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "layerCombinationDataArray"
    ]
})");
}

// Every layer of the project is in the combination: those the item names with the state it
// gives them (built from scratch), the others with the state they had in the combination being
// overwritten, or the default state. A combination being overwritten whose layer states cannot
// be read is left as it is: its states would otherwise all fall back to the default.
GSErrCode CreateLayerCombinationsCommand::FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute,
                                                                 API_AttributeDef& definitions) const
{
    GS::Array<GS::ObjectState> layers;
    item.Get("layers", layers);

    // Filled in three passes whose order matters: old states, defaults for project layers, then
    // the item's entries. Say the project has layers 1, 2 and 3, the old combination hides 2, and
    // the item locks 3. Pass one stores 2 as hidden, pass two adds 1 and 3 with the default, pass
    // three replaces 3 with locked, giving three entries.
    LayerStateTable table;
    // A nonzero index marks a combination being overwritten; a new one has no earlier states to
    // carry over.
    if (attribute.header.index != 0) {
        API_AttributeDef existing;
        ZeroFill(existing);
        // Declared before the fetch so that the early error return releases the definitions too.
        // The zero fill above must come first, or the release could meet uninitialised pointers.
        const ScopeExitAction releaseExisting = ReleaseDefinitionsOnExit(existing);
        if (const GSErrCode err = HostAttributeDefsGet(API_LayerCombID, attribute.header.index, &existing); err != NoError)
            return err;
        // The states are copied into the local table because the fetched definitions are released
        // at the end of this block.
        if (existing.layerStates != nullptr)
            for (const auto& [layer, state] : *existing.layerStates)
                table.Put(layer, state);
    }

    GS::Array<API_Attribute> projectLayers;
    HostAttributeList(API_LayerID, &projectLayers);
    // Add leaves a key that is already present untouched, which is what preserves the old states.
    // Put here would reset them to the default.
    for (const API_Attribute& layer : projectLayers)
        table.Add(layer.header.index, kDefaultLayerState);

    // Starting from the default means an omitted member is reset, not inherited: a layer that was
    // hidden and locked becomes shown and locked when its entry gives just isLocked true.
    for (const GS::ObjectState& layer : layers) {
        API_LayerStat state = kDefaultLayerState;
        // Setting bits is enough, since the state starts with none set; false and absent come to
        // the same.
        for (const auto& [member, bit] : kLayerFlags) {
            bool on = false;
            if (layer.Get(member, on) && on)
                state.flags |= bit;
        }
        layer.Get("intersectionGroupNr", state.conClassId);
        API_AttributeIndex index = 0;
        // Put replaces what the earlier passes stored, and if two entries name the same layer the
        // later one wins. An entry that yields no layer index is passed over without failing the
        // item.
        if (GetAttributeIndexFromObjectState(layer, API_LayerID, index))
            table.Put(index, state);
    }

    // The count must be read before the next line moves the table away, and has to match the
    // number of states handed over.
    attribute.layerComb.layerCount = static_cast<Int32>(table.GetSize());
    // The heap table passes to the definitions, so releasing it falls to whoever releases them.
    definitions.layerStates = new LayerStateTable(std::move(table));
    return NoError;
}

GetLayersCommand::GetLayersCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetLayersCommand::GetCommandName() const
{
    return "GetLayers";
}

GS::Optional<GS::UniString> GetLayersCommand::GetInputSchema() const
{
    // These names have to match the ones the callback in Execute asks the filter about.
    return CreateGetAttributesInputSchema({"isHidden", "isLocked", "isWireframe", "intersectionGroupNr"});
}

GS::Optional<GS::UniString> GetLayersCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeListResponseSchema("layers", "LayerAttributeOrError");
}

GS::ObjectState GetLayersCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The callback adds just the layer-specific members to an entry; selecting the layers and
    // building the list is left to GetAttributesOfType. The list name must agree with the response
    // schema.
    return GetAttributesOfType(parameters, API_LayerID, "layers",
                               [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
                                   AddLayerFlags(attribute.header.flags, entry, &fields);
                                   if (fields.Wants("intersectionGroupNr"))
                                       entry.Add("intersectionGroupNr", attribute.layer.conClassId);
                               });
}

GetLayerCombinationsCommand::GetLayerCombinationsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetLayerCombinationsCommand::GetCommandName() const
{
    return "GetLayerCombinations";
}

GS::Optional<GS::UniString> GetLayerCombinationsCommand::GetInputSchema() const
{
    // No field selection is offered here, in contrast to GetLayers, so Execute writes complete
    // entries.
    return OneMemberSchema("attributes", "AttributeIds");
}

GS::Optional<GS::UniString> GetLayerCombinationsCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeListResponseSchema("layerCombinations", "LayerCombinationAttributeOrError");
}

// Gives one entry per requested item, in request order. A failed lookup puts an error entry in
// that item's place and the loop goes on, so callers can match answers to requests by position.
GS::ObjectState GetLayerCombinationsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    try {
        GS::Array<GS::ObjectState> items;
        parameters.Get("attributes", items);
        GS::ObjectState answer;
        const auto addEntry = answer.AddList<GS::ObjectState>("layerCombinations");
        for (const GS::ObjectState& item : items) {
            API_Attribute attribute;
            // With the rest zeroed, the guid is what identifies the combination. The lookup fills
            // in the index, which the definitions call below depends on.
            ZeroFill(attribute);
            attribute.header.typeID = API_LayerCombID;
            attribute.header.guid = GetGuidFromField(item, "attributeId");
            GS::UniString name;
            // The host writes the name through this pointer, so the string must live until the
            // name is added to the result.
            attribute.header.uniStringNamePtr = &name;
            if (const GSErrCode err = HostAttributeGet(&attribute); err != NoError) {
                addEntry(CreateErrorResponse(err, GS::UniString("Failed to retrieve layer combination attribute.")));
                continue;
            }
            API_AttributeDef definitions;
            ZeroFill(definitions);
            // Scoped to one iteration, so the definitions are released both on the error path's
            // continue and after the entry is built.
            const ScopeExitAction release = ReleaseDefinitionsOnExit(definitions);
            if (const GSErrCode err = HostAttributeDefsGet(API_LayerCombID, attribute.header.index, &definitions); err != NoError) {
                addEntry(CreateErrorResponse(err, GS::UniString("Failed to retrieve details of layer combination attribute.")));
                continue;
            }
            GS::ObjectState combination = CreateIdObjectState("attributeId", attribute.header.guid);
            combination.Add("attributeIndex", attribute.header.index);
            combination.Add("name", name);
            const auto addLayer = combination.AddList<GS::ObjectState>("layers");
            // Without a state table the combination is still reported, with no layers in its list.
            if (definitions.layerStates != nullptr) {
                for (const auto& [layer, state] : *definitions.layerStates) {
                    // The table is keyed by layer index, whereas the response identifies layers by
                    // guid, hence the conversion.
                    GS::ObjectState entry = CreateIdObjectState("attributeId", GetAttributeGuidFromIndex(API_LayerID, layer));
                    AddLayerFlags(state.flags, entry, nullptr);
                    entry.Add("intersectionGroupNr", state.conClassId);
                    addLayer(entry);
                }
            }
            // The "layerCombination" wrapper sets a successful entry apart from an error entry in
            // the same list.
            addEntry(GS::ObjectState("layerCombination", combination));
        }
        return answer;
    } catch (const std::bad_alloc&) {
        // Running out of memory replaces the whole answer, including entries already built.
        return CreateOutOfMemoryResponse();
    }
}
