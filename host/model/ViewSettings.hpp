#pragma once

// What the View Map's views keep of how they show the model (the view record), the named model
// view option sets, and the zoom of each database's window.

#include "Records/Elements.hpp"
#include "Records/Navigator.hpp"
#include "Records/View3D.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace HostModel {

struct WindowZoom {
    API_Box box{};
    API_Tranmat matrix{};
};

// The identity matrix: rows 0 to 2 of a 3 by 4 matrix, no offset.
API_Tranmat IdentityTranmat();
// A view without stored settings: no names, no saved zoom, no rotation.
API_NavigatorView DefaultViewSettings();

// The project file form of a view record: {"zoom": {"xMin", "yMin", "xMax", "yMax"}, "saveZoom",
// "ignoreSavedZoom", "matrix": [12 numbers row by row], "drawingScale", "drawingScaleStored",
// "modelViewOptions", "layerCombination", "dimensionStyle", "penSetName",
// "graphicOverrideCombination", "structureDisplay", "structureDisplaySwitch", "renovationFilter"
// (left out for none), "d3styleName", "renderingSceneName", "usePhotoRendering"}. Reading starts
// from the defaults; a member left out keeps its default.
nlohmann::ordered_json ViewSettingsToJson(const API_NavigatorView& view);
bool ViewSettingsFromJson(const nlohmann::ordered_json& document, API_NavigatorView& view, std::string& error);

// {"box": {"xMin", ...}, "matrix": [12 numbers]}
nlohmann::ordered_json WindowZoomToJson(const WindowZoom& zoom);
bool WindowZoomFromJson(const nlohmann::ordered_json& document, WindowZoom& zoom, std::string& error);

}  // namespace HostModel
