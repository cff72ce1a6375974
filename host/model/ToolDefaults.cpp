#include "model/ToolDefaults.hpp"

namespace HostModel {

namespace {

constexpr API_AttributeIndex kDefaultLayer = 1;  // every project's first layer

void SetSolidFillPens(API_HatchType& hatch)
{
    hatch.contPen = 1;
    hatch.fillPen = 1;
    hatch.fillBGPen = 0;
    hatch.fillInd = 1;
    hatch.ltypeInd = 1;
}

}  // namespace

Element BuiltInToolDefaults(API_ElemTypeID type)
{
    Element defaults;
    ZeroFill(defaults.record);
    API_Element& record = defaults.record;
    record.header.typeID = type;
    record.header.layer = kDefaultLayer;
    switch (type) {
        case API_HatchID:
            SetSolidFillPens(record.hatch);
            record.hatch.penWeight = 0.25;
            record.hatch.fillCategory = 0;
            break;
        case API_TextID:
            record.text.size = 2.5;
            record.text.pen = 1;
            record.text.anchor = 0;
            record.text.just = 0;
            record.text.spacingFactor = 1.0;
            record.text.nonBreaking = true;
            break;
        case API_PictureID:
            record.picture.anchorPoint = 4;
            record.picture.storageFormat = 5;
            break;
        case API_DrawingID:
            record.drawing.anchorPoint = 4;
            record.drawing.useOwnOrigoAsAnchor = true;
            record.drawing.ratio = 1.0;
            record.drawing.border = true;
            record.drawing.borderPen = 1;
            break;
        case API_MeshID:
            record.mesh.skirt = 2;
            record.mesh.skirtLevel = -1.0;
            record.mesh.buildingMaterial = 1;
            break;
        case API_SlabID:
            record.slab.thickness = 0.3;
            record.slab.referencePlaneLocation = 0;
            record.slab.buildingMaterial = 1;
            record.slab.pen = 1;
            record.slab.floorFillPen = 1;
            record.slab.floorFillInd = 1;
            break;
        case API_ZoneID:
            record.zone.roomHeight = 2.7;
            break;
        case API_LabelID:
            record.label.labelClass = API_TextLabelClass;
            record.label.hasLeaderLine = true;
            record.label.text.size = 2.5;
            record.label.text.pen = 1;
            record.label.text.spacingFactor = 1.0;
            record.label.text.nonBreaking = true;
            break;
        default: break;
    }
    return defaults;
}

Element ToolDefaults::Of(API_ElemTypeID type) const
{
    const auto found = kept_.find(type);
    Element defaults = found != kept_.end() ? found->second : BuiltInToolDefaults(type);
    defaults.record.header.guid = APINULLGuid;
    return defaults;
}

void ToolDefaults::Set(const Element& defaults)
{
    kept_[defaults.record.header.typeID] = defaults;
}

nlohmann::ordered_json ToolDefaultsToJson(const ToolDefaults& defaults)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [type, element] : defaults.Kept())
        list.push_back(ElementToJson(element));
    return list;
}

bool ToolDefaultsFromJson(const nlohmann::ordered_json& document, ToolDefaults& defaults, std::string& error)
{
    if (!document.is_array()) {
        error = "The project's \"toolDefaults\" is not a list.";
        return false;
    }
    ToolDefaults result;
    for (std::size_t i = 0; i < document.size(); ++i) {
        Element element;
        std::string why;
        if (!ElementFromJson(document[i], element, why)) {
            error = "Tool default " + std::to_string(i + 1) + " " + why + ".";
            return false;
        }
        if (result.Kept().count(element.record.header.typeID) != 0) {
            error = "Tool default " + std::to_string(i + 1) + " repeats the tool of an earlier one.";
            return false;
        }
        result.Set(element);
    }
    defaults = std::move(result);
    return true;
}

}  // namespace HostModel
