// Composite structures of the group "Attribute Commands": the skins of a wall, slab, roof or
// shell from one face to the other, and the separator lines around and between them. An
// overwrite replaces the whole structure.

#include "Vexal/Commands/AttributeCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/AttributeReferences.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <new>
#include <utility>

namespace {

// The composite commands' own refusals.
constexpr GSErrCode kCompositeRefused = -7003;

// Element names and their bits in the composite's header flags. Creation goes from name to bit and
// reading from bit to name, so one row serves both directions.
constexpr std::pair<const char*, Int32> kUseWith[] = {
    {"Wall", APICWall_ForWall},
    {"Slab", APICWall_ForSlab},
    {"Roof", APICWall_ForRoof},
    {"Shell", APICWall_ForShell},
};

// The union of the bits in the table above, used to clear them before the request's choice is set.
// A row added to the table needs its bit here too, or an overwrite could no longer take that use
// away.
constexpr Int32 kUseWithBits = APICWall_ForWall | APICWall_ForSlab | APICWall_ForRoof | APICWall_ForShell;

// Writes the request's skins into the array and derives the composite's total thickness and skin
// count from them, so these cannot disagree with the list. The caller must have made room for as
// many entries as there are skins.
void ReadSkins(const GS::Array<GS::ObjectState>& skins, API_CompWallType& composite, API_CWallComponent* entries)
{
    // The loop below only adds, so a sum left from a replaced structure would be counted in. Skins
    // of 0.02, 0.3 and 0.015 give 0.335.
    composite.totalThick = 0.0;
    for (UIndex i = 0; i < skins.GetSize(); ++i) {
        const GS::ObjectState& skin = skins[i];
        API_CWallComponent& entry = entries[i];
        GS::UniString type;
        skin.Get("type", type);
        // Core and Finish each set their own flag. Any other text, Other included, leaves flagBits
        // untouched, so it needs no branch.
        if (type == GS::UniString("Core"))
            entry.flagBits = APICWallComp_Core;
        else if (type == GS::UniString("Finish"))
            entry.flagBits = APICWallComp_Finish;
        // The request names the material by identifier while the skin stores an index, so the
        // reference is resolved here with the building material type.
        GS::ObjectState material;
        if (skin.Get("buildingMaterialId", material))
            GetAttributeIndexFromObjectState(material, API_BuildingMaterialID, entry.buildingMaterial);
        GetInt16FromField(skin, "framePen", entry.framePen);
        skin.Get("thickness", entry.fillThick);
        // Adds the value just stored in the entry and not a separate copy, so the total is the sum
        // of what the host will receive.
        composite.totalThick += entry.fillThick;
    }
    // Only the skins are counted in the record. The number of separators follows from it as one
    // more, which is how the reader finds it again.
    composite.nComps = static_cast<Int16>(skins.GetSize());
}

// Entries follow the request's order: separator 0 is the first face, separator i lies before skin
// i, and the last one is the far face. No count is written, because ReadSkins has already set the
// one it derives from.
void ReadSeparators(const GS::Array<GS::ObjectState>& separators, API_CWallLineComponent* entries)
{
    for (UIndex i = 0; i < separators.GetSize(); ++i) {
        GS::ObjectState lineType;
        if (separators[i].Get("lineTypeId", lineType))
            GetAttributeIndexFromObjectState(lineType, API_LinetypeID, entries[i].ltypeInd);
        GetInt16FromField(separators[i], "linePen", entries[i].linePen);
    }
}

// Builds the answer's form of one skin with the member names the create command reads, so a skin
// that was read can be sent back.
GS::ObjectState CreateCompositeSkinObjectState(const API_CWallComponent& skin)
{
    // Core is tested first, so a skin with both bits is answered as Core. Other stands for neither
    // bit being set, the counterpart of ReadSkins setting no flag for it.
    const char* type = (skin.flagBits & APICWallComp_Core) != 0 ? "Core" : (skin.flagBits & APICWallComp_Finish) != 0 ? "Finish" : "Other";
    GS::ObjectState object("type", type, "framePen", static_cast<Int32>(skin.framePen), "thickness", skin.fillThick);
    // The stored index is turned back into an identifier. When none can be made, the member is
    // left out and the rest of the skin is still answered.
    if (const GS::Optional<GS::ObjectState> material = CreateAttributeIdObjectState(API_BuildingMaterialID, skin.buildingMaterial))
        object.Add("buildingMaterialId", *material);
    return object;
}

// The counterpart of ReadSeparators for one line. As with skins, a line type without an identifier
// drops only that member.
GS::ObjectState CreateCompositeSeparatorObjectState(const API_CWallLineComponent& separator)
{
    GS::ObjectState object("linePen", static_cast<Int32>(separator.linePen));
    if (const GS::Optional<GS::ObjectState> lineType = CreateAttributeIdObjectState(API_LinetypeID, separator.ltypeInd))
        object.Add("lineTypeId", *lineType);
    return object;
}

}  // namespace

CreateCompositesCommand::CreateCompositesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateCompositesCommand::GetCommandName() const
{
    return "CreateComposites";
}

GS::Optional<GS::UniString> CreateCompositesCommand::GetInputSchema() const
{
    // Skins and separators are required along with the name, even for an overwrite, because the
    // structure is replaced as a whole. The relation between the two lengths is only described
    // here in words; Execute is what enforces it.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "compositeDataArray": {
            "type": "array",
            "description": "Array of data to create new Composites.",
            "items": {
                "type": "object",
                "description": "Data to create a Composite.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Composite to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Composite to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Composite with the given name will be overwritten."
                    },
                    "useWith": {
                        "type": "array",
                        "description": "The element types the composite can be used with: Wall, Slab, Roof or Shell.",
                        "items": {
                            "type": "string"
                        }
                    },
                    "skins": {
                        "type": "array",
                        "description": "The skins from one face to the other.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "type": {
                                    "type": "string",
                                    "description": "The role of the skin: Core, Finish or Other."
                                },
                                "buildingMaterialId": {
                                    "$ref": "#/AttributeIdArrayItem",
                                    "description": "The building material of the skin."
                                },
                                "framePen": {
                                    "type": "integer",
                                    "description": "The pen of the skin's frame."
                                },
                                "thickness": {
                                    "type": "number",
                                    "description": "The thickness of the skin in metres."
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "type",
                                "buildingMaterialId",
                                "framePen",
                                "thickness"
                            ]
                        }
                    },
                    "separators": {
                        "type": "array",
                        "description": "The lines of the faces and between the skins: exactly one more than the skins.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "lineTypeId": {
                                    "$ref": "#/AttributeIdArrayItem",
                                    "description": "The line type of the separator."
                                },
                                "linePen": {
                                    "type": "integer",
                                    "description": "The pen of the separator."
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "lineTypeId",
                                "linePen"
                            ]
                        }
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name",
                    "skins",
                    "separators"
                ]
            }
        },
        "overwriteExisting": {
            "type": "boolean",
            "description": "Overwrite the Composite if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "compositeDataArray"
    ]
})");
}

GS::Optional<GS::UniString> CreateCompositesCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeIdsResponseSchema();
}

// The shared routine walks the array and handles the overwrite option, and the function given here
// builds one composite. That function checks the request before it makes new handles, fills both
// arrays and stores the result last, so a refused item never reaches the host.
GS::ObjectState CreateCompositesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return CreateOrOverwriteExtendedAttributes(
        parameters, "compositeDataArray", API_CompWallID, CreateErrorResponse(kCompositeRefused, GS::UniString("Composite already exists.")),
        [](const GS::ObjectState& item, bool exists, API_Attribute& attribute, API_AttributeDefExt& definitions) {
            API_CompWallType& composite = attribute.compWall;
            // Clears just the four use bits and keeps the other header flags. Setting starts from
            // none, so an item without useWith ends with none of the four, also when it overwrites
            // a composite that had some.
            composite.head.flags &= ~kUseWithBits;
            GS::Array<GS::UniString> useWith;
            item.Get("useWith", useWith);
            // Words that match no row are ignored and repeated words change nothing, since bits
            // are joined with or. Wall and Roof together set exactly those two bits.
            for (const GS::UniString& word : useWith)
                for (const auto& [text, bit] : kUseWith)
                    if (word == GS::UniString(text))
                        composite.head.flags |= bit;

            GS::Array<GS::ObjectState> skins;
            item.Get("skins", skins);
            GS::Array<GS::ObjectState> separators;
            item.Get("separators", separators);
            // Tested before the separator count, because an empty skin list with one separator
            // would satisfy that rule.
            if (skins.IsEmpty())
                return CreateErrorResponse(kCompositeRefused, GS::UniString("Skin array is empty."));
            // Each skin has a line on both sides and neighbours share one, so three skins need
            // four separators. The reader counts on this relation, as the separators have no count
            // of their own in the record.
            if (separators.GetSize() != skins.GetSize() + 1)
                return CreateErrorResponse(kCompositeRefused, GS::UniString("Invalid separator count."));
            // Both arrays must exist before either is filled, since the casts below read through
            // the handles. The sizes are those of the request's lists, which is the room ReadSkins
            // and ReadSeparators rely on.
            if (!ReplaceWithNewHandle(definitions.cwall_compItems, skins.GetSize(), sizeof(API_CWallComponent)) ||
                !ReplaceWithNewHandle(definitions.cwall_compLItems, separators.GetSize(), sizeof(API_CWallLineComponent)))
                return CreateOutOfMemoryResponse();
            // The request's skins and separators replace the whole structure.
            ReadSkins(skins, composite, reinterpret_cast<API_CWallComponent*>(*definitions.cwall_compItems));
            // A handle points to the pointer of its data, hence the dereference before the cast.
            ReadSeparators(separators, reinterpret_cast<API_CWallLineComponent*>(*definitions.cwall_compLItems));
            // Last, when the record and both arrays agree. The existence flag decides between
            // creating and modifying, and the two messages are given in that order.
            return StoreAttributeWithExtDefs(exists, attribute, definitions, {"Failed to create attribute.", "Failed to modify attribute."});
        });
}

GetCompositesCommand::GetCompositesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetCompositesCommand::GetCommandName() const
{
    return "GetComposites";
}

GS::Optional<GS::UniString> GetCompositesCommand::GetInputSchema() const
{
    // The names here must match the ones Execute tests with Wants.
    return CreateGetAttributesInputSchema({"useWith", "skins", "separators"});
}

GS::Optional<GS::UniString> GetCompositesCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeListResponseSchema("composites", "CompositeAttributeOrError", "A list of composites or errors.");
}

// Answers the uses from the basic record alone and fetches the skins and separators with a further
// host call, made only when one of them is wanted.
GS::ObjectState GetCompositesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return GetAttributesOfType(parameters, API_CompWallID, "composites", [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
        const API_CompWallType& composite = attribute.compWall;
        if (fields.Wants("useWith")) {
            GS::Array<GS::UniString> useWith;
            // Walks the table and not the order of any request, so the answer lists Wall, Slab,
            // Roof and Shell in that order. A composite with no use gives an empty list.
            for (const auto& [text, bit] : kUseWith)
                if ((composite.head.flags & bit) != 0)
                    useWith.Push(GS::UniString(text));
            entry.Add("useWith", useWith);
        }
        // Kept in locals because each is needed twice: to decide whether to fetch at all, and
        // which list to add.
        const bool wantsSkins = fields.Wants("skins");
        const bool wantsSeparators = fields.Wants("separators");
        if (!wantsSkins && !wantsSeparators)
            return;
        API_AttributeDefExt definitions;
        // The handles must be null before the release action is set up, so that it does not act on
        // leftover values if the fetch fails.
        ZeroFill(definitions);
        // Releases the handles on each way out of this function, including the early return below
        // and an exception while the lists are built.
        const ScopeExitAction release = ReleaseExtDefinitionsOnExit(definitions);
        // A failed fetch adds no error to the entry: it simply keeps what was added so far, such
        // as useWith, and lacks the two lists.
        if (HostAttributeExtDefsGet(API_CompWallID, composite.head.index, &definitions) != NoError)
            return;
        // One fetch brings both arrays, so the wish is tested again for each. A null handle leaves
        // its list out.
        if (wantsSkins && definitions.cwall_compItems != nullptr) {
            const auto* skins = reinterpret_cast<const API_CWallComponent*>(*definitions.cwall_compItems);
            const auto addSkin = entry.AddList<GS::ObjectState>("skins");
            // The limit is worked out from the handle as well as from the record's count, and not
            // from nComps alone, since skins points straight into the handle's memory.
            for (USize i = 0, count = CountOfItems<API_CWallComponent>(definitions.cwall_compItems, composite.nComps); i < count; ++i)
                addSkin(CreateCompositeSkinObjectState(skins[i]));
        }
        if (wantsSeparators && definitions.cwall_compLItems != nullptr) {
            const auto* separators = reinterpret_cast<const API_CWallLineComponent*>(*definitions.cwall_compLItems);
            const auto addSeparator = entry.AddList<GS::ObjectState>("separators");
            // One more than the skins, the same rule that creation enforces: nComps of 3 asks for
            // 4 lines.
            for (USize i = 0, count = CountOfItems<API_CWallLineComponent>(definitions.cwall_compLItems, composite.nComps + 1); i < count; ++i)
                addSeparator(CreateCompositeSeparatorObjectState(separators[i]));
        }
    });
}
