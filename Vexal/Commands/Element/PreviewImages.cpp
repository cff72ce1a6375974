// Preview images of the group "Element Commands": the host draws an element or a zone's room
// into a picture, which the command answers as PNG or JPEG in Base64 text on one line.

#include "Vexal/Commands/ElementCommands.hpp"

#include "GSXMLUtils/Base64Converter.hpp"
#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include <optional>
#include <vector>

namespace {

using Encoding = NewDisplay::NativeImage::Encoding;

// "format": "png" or "jpg", PNG when absent; nothing for any other text.
std::optional<Encoding> ReadEncoding(const GS::ObjectState& parameters)
{
    GS::UniString format;
    if (!parameters.Get("format", format))
        return Encoding::PNG;
    if (format == GS::UniString("png"))
        return Encoding::PNG;
    if (format == GS::UniString("jpg"))
        return Encoding::JPEG;
    // Only the exact words pass, so "jpeg" or "PNG" ends here, and the callers answer
    // APIERR_BADPARS instead of falling back to PNG.
    return std::nullopt;
}

// The side starts at the fallback and is overwritten when the member is there, which is why the
// result of Get can be dropped. Callers bring their own fallback: 128 for elements, 256 for rooms.
UInt32 ReadSide(const GS::ObjectState& parameters, const char* member, UInt32 fallback)
{
    UInt32 side = fallback;
    static_cast<void>(parameters.Get(member, side));
    return side;
}

// Last step of both image commands: an image that cannot be encoded becomes an error with the
// caller's message, otherwise the text is answered under the caller's member name.
GS::ObjectState EncodedImageAnswer(const NewDisplay::NativeImage& image, Encoding encoding, const char* member, const char* failure)
{
    const GS::Optional<GS::UniString> text = EncodeImageAsBase64Line(image, encoding);
    if (!text.has_value())
        return CreateErrorResponse(APIERR_GENERAL, failure);
    return GS::ObjectState(member, *text);
}

// The fragment ends with a comma, so another member has to follow wherever it is joined in, and
// the text before it has to end with a comma too.
constexpr const char* kFormatSchema = R"(
        "format": {
            "type": "string",
            "enum": ["png", "jpg"],
            "description": "The image format. Default is png."
        },)";

}  // namespace

// These members have to come last in the "properties" object they are joined into, since no comma
// follows the height. The defaults named here are only descriptions: the values for the sides and
// the format are set while the request is read, and both places have to change together.
const char* const kPreviewImageOptionsSchema = R"(
        "imageType": {
            "type": "string",
            "enum": ["2D", "Section", "3D"],
            "description": "The type of the preview image. Default is 3D."
        },
        "format": {
            "type": "string",
            "enum": ["png", "jpg"],
            "description": "The image format. Default is png."
        },
        "width": {
            "type": "integer",
            "description": "The width of the preview image in pixels. Default is 128."
        },
        "height": {
            "type": "integer",
            "description": "The height of the preview image in pixels. Default is 128."
        })";

// Reads the members that kPreviewImageOptionsSchema describes. A bad word fills error and returns
// nothing; on success error stays as it came, so callers test the returned value. An absent
// imageType leaves the kind that a new PreviewImageRequest starts with.
GS::Optional<PreviewImageRequest> ReadPreviewImageRequest(const GS::ObjectState& parameters, GS::ObjectState& error)
{
    PreviewImageRequest request;
    if (GS::UniString imageType; parameters.Get("imageType", imageType)) {
        if (imageType == GS::UniString("2D"))
            request.kind = APIPreview_2D;
        else if (imageType == GS::UniString("Section"))
            request.kind = APIPreview_Section;
        else if (imageType == GS::UniString("3D"))
            request.kind = APIPreview_3D;
        else {
            error = CreateErrorResponse(APIERR_BADPARS, "Invalid imageType parameter.");
            return {};
        }
    }
    // Read after imageType, so a request with both words wrong is told about the image type only.
    const std::optional<Encoding> encoding = ReadEncoding(parameters);
    if (!encoding.has_value()) {
        error = CreateErrorResponse(APIERR_BADPARS, "Invalid format parameter.");
        return {};
    }
    request.encoding = *encoding;
    request.width = ReadSide(parameters, "width", 128);
    request.height = ReadSide(parameters, "height", 128);
    return request;
}

GS::Optional<GS::UniString> EncodeImageAsBase64Line(const NewDisplay::NativeImage& image, Encoding encoding)
{
    // The picture is first encoded in memory, since the Base64 step works on the finished PNG or
    // JPEG bytes and their length.
    GS::MemoryOChannel32 channel;
    if (!image.Encode(channel, encoding))
        return std::nullopt;
    GS::UniString text;
    if (!Base64Converter::Encode(channel.GetDestination(), channel.GetDataSize(), text))
        return std::nullopt;
    // The converter breaks its text into lines; the answer is one line.
    std::u16string oneLine = text.ToU16String();
    // "QUJD", a line break and "REVG" thus become "QUJDREVG". The standard string is needed
    // because std::erase works on it.
    std::erase(oneLine, u'\n');
    return GS::UniString(std::move(oneLine));
}

GetElementPreviewImageCommand::GetElementPreviewImageCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetElementPreviewImageCommand::GetCommandName() const
{
    return "GetElementPreviewImage";
}

GS::Optional<GS::UniString> GetElementPreviewImageCommand::GetInputSchema() const
{
    // The elementId member closes with a comma because the shared option members are joined
    // directly behind it.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementId": {
            "$ref": "#/ElementId"
        },
)") + kPreviewImageOptionsSchema + R"(
    },
    "additionalProperties": false,
    "required": [
        "elementId"
    ]
})";
}

GS::Optional<GS::UniString> GetElementPreviewImageCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneRequiredMemberSchema("previewImage", R"({
            "type": "string",
            "description": "The base64 encoded preview image."
        })"));
}

GS::ObjectState GetElementPreviewImageCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState error;
    // Checked before an image is created or the host is called, so a bad request costs no drawing.
    const GS::Optional<PreviewImageRequest> request = ReadPreviewImageRequest(parameters, error);
    if (!request.has_value())
        return error;

    // The host draws into this image through pars.image, so it has to exist before the call and
    // outlive it.
    NewDisplay::NativeImage image(request->width, request->height, 32, nullptr, 1.0);
    API_ElemPreviewPars pars;
    ZeroFill(pars);
    pars.viewKind = request->kind;
    pars.image = &image;
    // The capture is by reference, so what gets freed is the handle standing in pars.drawing when
    // Execute returns, also after a failed call, and not the zero it holds now.
    const ScopeExitAction freeDrawing([&pars] { BMKillHandle(&pars.drawing); });
    const API_Guid element = GetGuidFromField(parameters, "elementId");
    if (const GSErrCode err = HostElementPreviewImageGet(&element, &pars); err != NoError)
        return CreateErrorResponse(err, "Failed to get element preview image.");
    return EncodedImageAnswer(image, request->encoding, "previewImage", "Failed to encode element preview image.");
}

GetRoomImageCommand::GetRoomImageCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetRoomImageCommand::GetCommandName() const
{
    return "GetRoomImage";
}

GS::Optional<GS::UniString> GetRoomImageCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "zoneId": {
            "$ref": "#/ElementId"
        },)") + kFormatSchema + R"(
        "width": {
            "type": "integer",
            "description": "The width of the preview image in pixels. Default is 256."
        },
        "height": {
            "type": "integer",
            "description": "The height of the preview image in pixels. Default is 256."
        },
        "offset": {
            "type": "number",
            "description": "Offset of the clip polygon from the edge of the zone. Default is 0.001."
        },
        "scale": {
            "type": "number",
            "description": "Scale of the view (e.g. 0.005 for 1:200). Default is 0.005."
        },
        "backgroundColor": {
            "$ref": "#/ColorRGB",
            "description": "Background color of the generated image. Default is white (1.0, 1.0, 1.0)."
        }
    },
    "additionalProperties": false,
    "required": [
        "zoneId"
    ]
})";
}

GS::Optional<GS::UniString> GetRoomImageCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneRequiredMemberSchema("roomImage", R"({
            "type": "string",
            "description": "The base64 encoded room image."
        })"));
}

GS::ObjectState GetRoomImageCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    API_RoomImagePars pars;
    ZeroFill(pars);
    pars.zoneGuid = GetGuidFromField(parameters, "zoneId");
    const std::optional<Encoding> encoding = ReadEncoding(parameters);
    if (!encoding.has_value())
        return CreateErrorResponse(APIERR_BADPARS, "Invalid format parameter.");
    const UInt32 width = ReadSide(parameters, "width", 256);
    const UInt32 height = ReadSide(parameters, "height", 256);
    // The defaults for offset and scale go in before their members are read, because ZeroFill left
    // 0 in both and an absent member would otherwise send that 0 to the host.
    pars.offset = 0.001;
    static_cast<void>(parameters.Get("offset", pars.offset));
    pars.scale = 0.005;
    static_cast<void>(parameters.Get("scale", pars.scale));
    // Without a colour in the request white has to be set here, since the zeroed components would
    // mean black.
    if (!GetColorFromField(parameters, "backgroundColor", pars.backgroundColor))
        pars.backgroundColor = API_RGBColor{1.0, 1.0, 1.0};

    NewDisplay::NativeImage image(width, height, 32, nullptr, 1.0);
    pars.image = &image;
    // The single argument carries everything in and out: zone, offset, scale and colour are read
    // from pars, and the picture lands in the image it points to.
    if (const GSErrCode err = HostZoneImageGet(&pars); err != NoError)
        return CreateErrorResponse(err, "Failed to get room image.");
    return EncodedImageAnswer(image, *encoding, "roomImage", "Failed to encode room image.");
}
