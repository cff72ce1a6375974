#pragma once

// The host's element filters: what each filter bit asks of an element in the current state of
// the project (its lock, layer, story, 3D filter, teamwork reservation, database, renovation
// status), and how renovation filters show each renovation status.

#include "Records/ElementEditing.hpp"
#include "model/Elements.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <unordered_set>

namespace HostModel {

struct Project;

enum class RenovationDisplay { Show, Override, Hide };

// How a renovation filter shows the elements of each status; a filter without rules shows all.
struct RenovationRule {
    RenovationDisplay existing = RenovationDisplay::Show;
    RenovationDisplay planned = RenovationDisplay::Show;  // new construction
    RenovationDisplay demolished = RenovationDisplay::Show;

    RenovationDisplay For(Int32 renovationStatus) const;
};

// An element filter of a set of bits, set up once for many elements; an element passes when it
// meets every bit:
//   IsEditable: not locked, its layer not locked, and in a shared project reserved by this user;
//   IsVisibleByLayer: its layer is not hidden;
//   OnActFloor: a model element on the story the floor plan shows (the elements of other
//     databases stand on no story and pass);
//   In3D: a model element of a 3D type the 3D filter shows, in the 3D story range, on a shown layer;
//   InMyWorkspace: in a shared project reserved by this user (every element of a solo project);
//   IsIndependent: not a part of another element (sub-elements and sub-element objects are);
//   OnActLayout: an element of the current database, which is a layout or master layout;
//   HasAccessRight: not reserved by another user;
//   IsVisibleByRenovation / IsOverriddenByRenovation: the renovation filter does not hide its
//     status / overrides its status;
//   InCroppedView, IsVisibleByStructureDisplay: the host's views are never cropped and always
//     show the entire structure, so every element passes. The bit 0x100 asks nothing.
class ElementFilter {
public:
    // A null renovation filter is the one the project has active.
    ElementFilter(const Project& project, UInt32 bits, const API_Guid& renovationFilter);
    bool Passes(const Element& element) const;

private:
    const Project& project_;
    UInt32 bits_;
    RenovationRule renovation_;
    std::unordered_set<API_AttributeIndex> hiddenLayers_;
};

// Whether an element may be changed, deleted or moved: not locked, on a layer that is not
// locked, and in a shared project reserved by this user.
bool IsEditableElement(const Project& project, const Element& element);

// The project file's "renovationFilterRules": [{"filter", "existing", "new", "demolished"}],
// each "Show", "Override" or "Hide"; filters must be the project's.
bool RenovationRulesFromJson(const nlohmann::ordered_json& document, Project& project, std::string& error);
void RenovationRulesToJson(const std::map<API_Guid, RenovationRule>& rules, nlohmann::ordered_json& document);

}  // namespace HostModel
