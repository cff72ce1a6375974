/*
 * Converts a view's stored settings and a window's zoom to and from the JSON of the project file.
 * The writers build the object from the record; the readers first reset the target to its defaults
 * and then fill in what the document holds, so nothing of the target's former content survives.
 * Both directions share small helpers for text, boxes and matrices. A reader that fails returns
 * false with an error worded as the rest of a sentence, so the caller can put the subject before
 * it, and may leave the target partly filled.
 */
#include "model/ViewSettings.hpp"

#include "GSRoot/UniString.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace HostModel {

namespace {

using Json = nlohmann::ordered_json;

// N comes from the field's own array type, so the copy is given the real capacity of whichever
// field is passed. The text is stored in CC_Default, the same code Utf8Of reads it back with.
template <std::size_t N>
void CopyUtf8(const std::string& text, char (&buffer)[N])
{
    GS::UniString(text.c_str(), CC_UTF8).CopyToCharBuffer(buffer, N, CC_Default);
}

// The scan for the terminator is bounded by N, so a field filled to its last byte without a zero
// is still read within its own bounds.
template <std::size_t N>
std::string Utf8Of(const char (&buffer)[N])
{
    return GS::UniString(std::string_view(buffer, strnlen(buffer, N)), CC_Default).ToUtf8();
}

// At most 255 units are copied into the zeroed buffer, so the last unit stays 0 as terminator: a
// text of 300 units keeps its first 255. Zeroing also clears what a longer former text would leave
// behind the new one.
void CopyUtf16(const std::string& text, API_UniCharBuffer256& buffer)
{
    const std::u16string units = GS::Utf8ToUtf16(text);
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, units.data(), std::min<std::size_t>(units.size(), 255) * sizeof(char16_t));
}

// Reads up to the first zero unit, or all 256 when there is none.
std::string Utf8Of(const API_UniCharBuffer256& buffer)
{
    std::size_t length = 0;
    while (length < 256 && buffer[length] != 0)
        ++length;
    return GS::Utf16ToUtf8(std::u16string(buffer, length));
}

Json BoxJson(const API_Box& box)
{
    return {{"xMin", box.xMin}, {"yMin", box.yMin}, {"xMax", box.xMax}, {"yMax", box.yMax}};
}

// Accepts integers as well as fractions but refuses infinities and NaN. The value is written only
// on success, so a failed read leaves the caller's number as it was.
bool ReadNumber(const Json& document, const char* name, double& value)
{
    const auto found = document.find(name);
    if (found == document.end() || !found->is_number() || !std::isfinite(found->get<double>()))
        return false;
    value = found->get<double>();
    return true;
}

// All four members are required. Reading stops at the first bad one, with those before it already
// stored in the box.
bool ReadBox(const Json& document, API_Box& box)
{
    return document.is_object() && ReadNumber(document, "xMin", box.xMin) && ReadNumber(document, "yMin", box.yMin) &&
           ReadNumber(document, "xMax", box.xMax) && ReadNumber(document, "yMax", box.yMax);
}

Json MatrixJson(const API_Tranmat& matrix)
{
    Json out = Json::array();
    for (double cell : matrix.tmx)
        out.push_back(cell);
    return out;
}

// Exactly 12 finite numbers are required, in the storage order MatrixJson writes. Cells ahead of a
// bad one have already been overwritten when this returns false.
bool ReadMatrix(const Json& document, API_Tranmat& matrix)
{
    if (!document.is_array() || document.size() != 12)
        return false;
    for (std::size_t i = 0; i < 12; ++i) {
        if (!document[i].is_number() || !std::isfinite(document[i].get<double>()))
            return false;
        matrix.tmx[i] = document[i].get<double>();
    }
    return true;
}

}  // namespace

// Each row takes four cells, so the diagonal lies at 0, 5 and 10, while the offsets at 3, 7 and 11
// stay zero.
API_Tranmat IdentityTranmat()
{
    API_Tranmat matrix{};
    matrix.tmx[0] = 1.0;
    matrix.tmx[5] = 1.0;
    matrix.tmx[10] = 1.0;
    return matrix;
}

API_NavigatorView DefaultViewSettings()
{
    API_NavigatorView view{};
    // A matrix left at zero would map every point to the origin, so the identity has to be set
    // explicitly.
    view.tr = IdentityTranmat();
    return view;
}

Json ViewSettingsToJson(const API_NavigatorView& view)
{
    Json out = {{"zoom", BoxJson(view.zoom)},
                {"saveZoom", view.saveZoom},
                {"ignoreSavedZoom", view.ignoreSavedZoom},
                {"matrix", MatrixJson(view.tr)},
                {"drawingScale", view.drawingScale},
                {"drawingScaleStored", view.drawingScaleStored},
                {"modelViewOptions", Utf8Of(view.modelViewOptName)},
                {"layerCombination", Utf8Of(view.layerCombination)},
                {"dimensionStyle", Utf8Of(view.dimName)},
                {"penSetName", Utf8Of(view.penSetName)},
                {"graphicOverrideCombination", Utf8Of(view.overrideCombination)},
                {"structureDisplay", view.structureDisplay},
                {"structureDisplaySwitch", view.structureDisplaySwitch}};
    // The null identifier stands for no filter and is not written; on reading, the absent member
    // leaves the default in place.
    if (view.renovationFilterGuid != APINULLGuid)
        out["renovationFilter"] = APIGuid2GSGuid(view.renovationFilterGuid).ToString().ToStdString();
    out["d3styleName"] = Utf8Of(view.d3styleName);
    out["renderingSceneName"] = Utf8Of(view.renderingSceneName);
    out["usePhotoRendering"] = view.usePhotoRendering;
    return out;
}

bool ViewSettingsFromJson(const Json& document, API_NavigatorView& view, std::string& error)
{
    view = DefaultViewSettings();
    if (!document.is_object())
        return error = "is not an object", false;
    // Every member must be known: an unexpected name ends the read with an error instead of being
    // skipped, so a misspelt setting can't get lost unnoticed.
    for (const auto& [name, value] : document.items()) {
        // These helpers assign through the comma operator and yield true, or yield false and leave
        // the field alone when the JSON type doesn't match. The integer one takes 100 but refuses
        // 100.0, which JSON holds as a floating-point number.
        const auto flag = [&](bool& field) { return value.is_boolean() ? (field = value.get<bool>(), true) : false; };
        const auto integer = [&](Int32& field) { return value.is_number_integer() ? (field = value.get<Int32>(), true) : false; };
        const auto text = [&](auto& field) {
            if (!value.is_string())
                return false;
            // The field's type picks the copy at compile time. It has to be "if constexpr", since
            // CopyUtf8 would not compile for a UTF-16 buffer.
            if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, API_UniCharBuffer256>)
                CopyUtf16(value.get<std::string>(), field);
            else
                CopyUtf8(value.get<std::string>(), field);
            return true;
        };
        bool ok = true;
        if (name == "zoom") ok = ReadBox(value, view.zoom);
        else if (name == "saveZoom") ok = flag(view.saveZoom);
        else if (name == "ignoreSavedZoom") ok = flag(view.ignoreSavedZoom);
        else if (name == "matrix") ok = ReadMatrix(value, view.tr);
        else if (name == "drawingScale") ok = integer(view.drawingScale);
        else if (name == "drawingScaleStored") ok = flag(view.drawingScaleStored);
        else if (name == "modelViewOptions") ok = text(view.modelViewOptName);
        else if (name == "layerCombination") ok = text(view.layerCombination);
        else if (name == "dimensionStyle") ok = text(view.dimName);
        else if (name == "penSetName") ok = text(view.penSetName);
        else if (name == "graphicOverrideCombination") ok = text(view.overrideCombination);
        else if (name == "structureDisplay") ok = integer(view.structureDisplay);
        else if (name == "structureDisplaySwitch") ok = flag(view.structureDisplaySwitch);
        else if (name == "renovationFilter") {
            GS::Guid guid;
            ok = value.is_string() && guid.ConvertFromString(value.get<std::string>().c_str());
            // The identifier reaches the view only once the string has been parsed.
            if (ok)
                view.renovationFilterGuid = GSGuid2APIGuid(guid);
        } else if (name == "d3styleName") ok = text(view.d3styleName);
        else if (name == "renderingSceneName") ok = text(view.renderingSceneName);
        else if (name == "usePhotoRendering") ok = flag(view.usePhotoRendering);
        else
            return error = "has the unknown member \"" + name + "\"", false;
        if (!ok)
            return error = "has an unreadable \"" + name + "\"", false;
    }
    return true;
}

Json WindowZoomToJson(const WindowZoom& zoom)
{
    return {{"box", BoxJson(zoom.box)}, {"matrix", MatrixJson(zoom.matrix)}};
}

bool WindowZoomFromJson(const Json& document, WindowZoom& zoom, std::string& error)
{
    zoom = WindowZoom{};
    zoom.matrix = IdentityTranmat();
    // The presence test must come before the subscript: on a const JSON object, operator[] with a
    // missing key is undefined behaviour. The box is required, while a missing matrix leaves the
    // identity set above.
    if (!document.is_object() || !document.contains("box") || !ReadBox(document["box"], zoom.box))
        return error = "needs a readable \"box\"", false;
    if (document.contains("matrix") && !ReadMatrix(document["matrix"], zoom.matrix))
        return error = "has an unreadable \"matrix\"", false;
    return true;
}

}  // namespace HostModel
