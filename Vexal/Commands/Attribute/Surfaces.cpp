// Surfaces of the group "Attribute Commands": the rendering material with its reflections,
// colours, vectorial fill and texture.

#include "Vexal/Commands/AttributeCommands.hpp"

#include "Vexal/Framework/AttributeReferences.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// A name's position here is the number stored in mtype, so both lookups below depend on this
// order: "Matte" is 2 and "Glass" is 5. Inserting or moving an entry would change what every later
// number means. The first entry is also the fallback in both directions.
constexpr const char* kSurfaceTypes[] = {"General", "Simple", "Matte", "Metal", "Plastic", "Glass", "Glowing", "Constant"};

// Searches the table from the front and returns the position of the equal name, so "Metal" gives
// 3. A name that isn't in the table isn't reported as an error: it gives 0, the same as "General".
Int32 GetSurfaceTypeFromName(const GS::UniString& name)
{
    for (Int32 type = 0; type < static_cast<Int32>(std::size(kSurfaceTypes)); ++type)
        if (name == GS::UniString(kSurfaceTypes[type]))
            return type;
    return 0;
}

// The reverse of GetSurfaceTypeFromName. The range is tested before the array is indexed, because
// the number comes from a stored attribute: 3 gives "Metal", while -1 or 8 gives the first name
// instead of reading outside the array.
GS::UniString GetSurfaceTypeName(Int32 type)
{
    return GS::UniString(type >= 0 && type < static_cast<Int32>(std::size(kSurfaceTypes)) ? kSurfaceTypes[type] : kSurfaceTypes[0]);
}

// The seven 16-bit values, in the record's order.
const std::pair<const char*, Int16 API_MaterialType::*> kSurfaceValues[] = {
    {"ambientReflection", &API_MaterialType::ambientPc},
    {"diffuseReflection", &API_MaterialType::diffusePc},
    {"specularReflection", &API_MaterialType::specularPc},
    {"transparency", &API_MaterialType::transpPc},
    {"shine", &API_MaterialType::shine},
    {"transparencyAttenuation", &API_MaterialType::transpAtt},
    {"emissionAttenuation", &API_MaterialType::emissionAtt},
};

// Each row ties a JSON member to the record field it fills, and the create and get commands both
// loop over it, so they can't disagree on names. A new row also needs its name in the input
// schemas of both commands.
const std::pair<const char*, API_RGBColor API_MaterialType::*> kSurfaceColors[] = {
    {"surfaceColor", &API_MaterialType::surfaceRGB},
    {"specularColor", &API_MaterialType::specularRGB},
    {"emissionColor", &API_MaterialType::emissionRGB},
};

// In the order an answer lists them.
constexpr std::pair<const char*, Int16> kTextureFlags[] = {
    {"FillRectangle", APITxtr_FillRectNatur},
    {"FitPicture", APITxtr_FitPict},
    {"mirrorX", APITxtr_MirrorX},
    {"mirrorY", APITxtr_MirrorY},
    {"useAlphaChannel", APITxtr_UseAlpha},
    {"alphaChannelChangesTransparency", APITxtr_TransPattern},
    {"alphaChannelChangesSurfaceColor", APITxtr_SurfacePattern},
    {"alphaChannelChangesAmbientColor", APITxtr_AmbientPattern},
    {"alphaChannelChangesSpecularColor", APITxtr_SpecularPattern},
    {"alphaChannelChangesDiffuseColor", APITxtr_DiffusePattern},
};

// Cut toward zero; a number beyond 16 bits stops at the nearest end instead of wrapping.
Int16 TruncateToInt16(double value)
{
    // The fraction goes first, so the limits are compared with the whole number that would be
    // stored: 12.9 becomes 12 and -3.7 becomes -3.
    const double cut = std::trunc(value);
    // Both limits are tested while the value is still a double, since converting a double that
    // doesn't fit Int16 is undefined behaviour in C++. So 40000 is stored as 32767 and -40000 as
    // -32768.
    if (cut <= std::numeric_limits<Int16>::min())
        return std::numeric_limits<Int16>::min();
    if (cut >= std::numeric_limits<Int16>::max())
        return std::numeric_limits<Int16>::max();
    return static_cast<Int16>(cut);
}

// Writes the texture members of one item over the texture already in the record. Numbers go
// straight into their fields, without the cutting that the reflection values get.
void ReadTexture(const GS::ObjectState& texture, API_Texture& target)
{
    // Set as soon as a texture object is given, even one with no members, and added with OR so
    // that the other status bits survive.
    target.status |= APITxtr_LinkMat;
    GetStringFieldAsUniCharBuffer256(texture, "name", target.texName);
    texture.Get("rotationAngle", target.rotAng);
    texture.Get("xSize", target.xSize);
    texture.Get("ySize", target.ySize);
    // A texture bit is only ever set here: false leaves it as it was.
    for (const auto& [member, bit] : kTextureFlags) {
        // Declared inside the loop so that each flag starts as false and can't inherit the answer
        // of the one before. The bit is set only if the member is present and also true.
        bool on = false;
        if (texture.Get(member, on) && on)
            target.status |= bit;
    }
}

GS::ObjectState CreateTextureObjectState(const API_Texture& texture)
{
    // The counterpart of ReadTexture, using the same member names so that an answer can be fed
    // back as input.
    GS::ObjectState object("name", GetUniCharBufferText(texture.texName), "rotationAngle", texture.rotAng, "xSize", texture.xSize,
                           "ySize", texture.ySize);
    // Lists each flag of the table, the cleared ones as false too; comparing with 0 turns the
    // masked bit into a plain boolean. APITxtr_LinkMat has no row in the table, so it isn't
    // reported.
    for (const auto& [member, bit] : kTextureFlags)
        object.Add(member, (texture.status & bit) != 0);
    return object;
}

}  // namespace

// The last argument is the same key that the input schema declares and requires for the array of
// items; rename both together.
CreateSurfacesCommand::CreateSurfacesCommand() : CreateAttributesCommandBase("CreateSurfaces", API_MaterialID, "surfaceDataArray") {}

GS::Optional<GS::UniString> CreateSurfacesCommand::GetInputSchema() const
{
    // Only the name is required for an item, which lets FillAttributeFromParameters treat the
    // other members as optional. Since additional properties are refused, a member newly read
    // there must be declared here too. Mind the two scales: transparency is in percent, so 50 is
    // half, while shine is in hundredths, where half is 5000.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "surfaceDataArray": {
            "type": "array",
            "description": "Array of data to create new Surfaces.",
            "items": {
                "type": "object",
                "description": "Data to create a Surface.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Surface to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Surface to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Surface with the given name will be overwritten."
                    },
                    "materialType": {
                        "$ref": "#/SurfaceType"
                    },
                    "ambientReflection": {
                        "type": "number",
                        "description": "The ambient reflection, in percent (0 to 100)."
                    },
                    "diffuseReflection": {
                        "type": "number",
                        "description": "The diffuse reflection, in percent (0 to 100)."
                    },
                    "specularReflection": {
                        "type": "number",
                        "description": "The specular reflection, in percent (0 to 100)."
                    },
                    "transparency": {
                        "type": "number",
                        "description": "The transparency, in percent (0 to 100)."
                    },
                    "shine": {
                        "type": "number",
                        "description": "The shininess, in hundredths (0 to 10000)."
                    },
                    "transparencyAttenuation": {
                        "type": "number",
                        "description": "The attenuation of the transparency, in hundredths (0 to 10000)."
                    },
                    "emissionAttenuation": {
                        "type": "number",
                        "description": "The attenuation of the emission, in hundredths (0 to 10000)."
                    },
                    "surfaceColor": {
                        "$ref": "#/ColorRGB"
                    },
                    "specularColor": {
                        "$ref": "#/ColorRGB"
                    },
                    "emissionColor": {
                        "$ref": "#/ColorRGB"
                    },
                    "fillId": {
                        "$ref": "#/AttributeIdArrayItem",
                        "description": "The vectorial hatch of the surface."
                    },
                    "texture": {
                        "$ref": "#/Texture"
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
            "description": "Overwrite the Surface if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "surfaceDataArray"
    ]
})");
}

// Turns one item into record values and touches a field only when the item supplies something for
// it. It has no failing path of its own: an unknown type name or an unresolved fill doesn't reject
// the item.
GSErrCode CreateSurfacesCommand::FillAttributeFromParameters(const GS::ObjectState& item, API_Attribute& attribute, API_AttributeDef& /*definitions*/) const
{
    API_MaterialType& surface = attribute.material;
    GS::UniString type;
    // The test matters because the name lookup falls back to 0: without it, an item that leaves
    // out the type would reset the surface to "General".
    if (item.Get("materialType", type))
        surface.mtype = GetSurfaceTypeFromName(type);
    for (const auto& [member, field] : kSurfaceValues) {
        // Read as a double because the schema allows any number, then cut to the 16-bit field: a
        // transparency of 49.9 is stored as 49.
        double value = 0.0;
        if (item.Get(member, value))
            surface.*field = TruncateToInt16(value);
    }
    for (const auto& [member, field] : kSurfaceColors)
        GetColorFromField(item, member, surface.*field);
    GS::ObjectState fill;
    API_AttributeIndex fillIndex = 0;
    // The lookup runs only if the member is present, and the index is assigned only if the lookup
    // succeeds. Otherwise ifill keeps its value rather than taking the 0 that fillIndex starts
    // with.
    if (item.Get("fillId", fill) && GetAttributeIndexFromObjectState(fill, API_FilltypeID, fillIndex))
        surface.ifill = fillIndex;
    GS::ObjectState texture;
    if (item.Get("texture", texture))
        ReadTexture(texture, surface.texture);
    return NoError;
}

GetSurfacesCommand::GetSurfacesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetSurfacesCommand::GetCommandName() const
{
    return "GetSurfaces";
}

GS::Optional<GS::UniString> GetSurfacesCommand::GetInputSchema() const
{
    // These must be the names that Execute asks the filter for: the type, the rows of the two
    // member tables, the fill and the texture. A row added to a table has to be added here by
    // hand.
    return CreateGetAttributesInputSchema({
        "materialType", "ambientReflection", "diffuseReflection", "specularReflection", "transparency", "shine",
        "transparencyAttenuation", "emissionAttenuation", "surfaceColor", "specularColor", "emissionColor", "fillId", "texture"
    });
}

GS::Optional<GS::UniString> GetSurfacesCommand::GetDocumentedResponseSchema() const
{
    // "surfaces" is also the key under which Execute asks for its list, so the two must stay
    // equal.
    return CreateAttributeListResponseSchema("surfaces", "SurfaceAttributeOrError");
}

GS::ObjectState GetSurfacesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The lambda fills the entry of one attribute and captures nothing; all it needs comes in
    // through its parameters. Each member is built only if the filter wants it.
    return GetAttributesOfType(parameters, API_MaterialID, "surfaces", [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
        const API_MaterialType& surface = attribute.material;
        if (fields.Wants("materialType"))
            entry.Add("materialType", GetSurfaceTypeName(surface.mtype));
        // Walks the same table as the create command. The 16-bit value is widened to Int32 before
        // it is added, which can't change it.
        for (const auto& [member, field] : kSurfaceValues)
            if (fields.Wants(member))
                entry.Add(member, static_cast<Int32>(surface.*field));
        for (const auto& [member, field] : kSurfaceColors)
            if (fields.Wants(member))
                entry.Add(member, CreateRGBColorObjectState(surface.*field));
        // An empty result from CreateAttributeIdObjectState means that the entry simply has no
        // "fillId", so a reader of the answer must allow for its absence even when the field was
        // requested.
        if (fields.Wants("fillId"))
            if (const GS::Optional<GS::ObjectState> fill = CreateAttributeIdObjectState(API_FilltypeID, surface.ifill))
                entry.Add("fillId", *fill);
        // Added whenever it is wanted, without looking at whether the status has APITxtr_LinkMat
        // set.
        if (fields.Wants("texture"))
            entry.Add("texture", CreateTextureObjectState(surface.texture));
    });
}
