/*
 * Decides whether an element passes a set of filter bits, and reads and writes the renovation
 * rules some of those bits depend on. The ElementFilter constructor settles what is the same for
 * all elements, namely the renovation rule and the hidden layers, and Passes then tests one
 * element at a time. The rules come from the project, where RenovationRulesFromJson stores them by
 * filter guid, so they must be loaded before a filter is built.
 */
#include "model/ElementFilters.hpp"

#include "model/Project.hpp"

#include <algorithm>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

// Serves both directions, writing through DisplayName and reading in RenovationRulesFromJson, so a
// new display value needs an entry here.
constexpr std::pair<RenovationDisplay, const char*> kDisplayNames[] = {
    {RenovationDisplay::Show, "Show"},
    {RenovationDisplay::Override, "Override"},
    {RenovationDisplay::Hide, "Hide"},
};

const char* DisplayName(RenovationDisplay display)
{
    for (const auto& [value, name] : kDisplayNames)
        if (value == display)
            return name;
    return "Show";
}

// Not the opposite of ReservedByMe: in a shared project an element nobody has reserved fails both
// tests, and in an unshared one this is false while the other is true.
bool ReservedByOther(const Project& project, const API_Guid& guid)
{
    const Teamwork& teamwork = project.teamwork;
    if (!teamwork.shared)
        return false;
    const auto found = teamwork.reservations.find(guid);
    return found != teamwork.reservations.end() && found->second != teamwork.localUserId;
}

bool ReservedByMe(const Project& project, const API_Guid& guid)
{
    const Teamwork& teamwork = project.teamwork;
    if (!teamwork.shared)
        return true;
    const auto found = teamwork.reservations.find(guid);
    return found != teamwork.reservations.end() && found->second == teamwork.localUserId;
}

// A layer index that names no attribute has no flags, so the answer is false.
bool LayerHas(const Project& project, API_AttributeIndex layer, Int32 flag)
{
    const Attribute* found = project.attributes.Find(API_LayerID, layer);
    return found != nullptr && (found->record.header.flags & flag) != 0;
}

}  // namespace

// A status that is neither new nor demolished is treated as existing, including values outside the
// known set.
RenovationDisplay RenovationRule::For(Int32 renovationStatus) const
{
    switch (renovationStatus) {
        case API_NewStatus: return planned;
        case API_DemolishedStatus: return demolished;
        default: return existing;
    }
}

ElementFilter::ElementFilter(const Project& project, UInt32 bits, const API_Guid& renovationFilter) : project_(project), bits_(bits)
{
    // The null guid stands for the project's active filter. If the chosen filter has no stored
    // rule, renovation_ keeps its default.
    const API_Guid filter = renovationFilter != APINULLGuid ? renovationFilter : project.viewOptions.activeRenovationFilter;
    if (const auto found = project.renovationRules.find(filter); found != project.renovationRules.end())
        renovation_ = found->second;
    // Gathered once so that Passes needs no attribute lookup for visibility. A layer hidden or
    // shown later is not noticed by this filter; build a new one after such a change.
    for (const Attribute* layer : project.attributes.OfType(API_LayerID)) {
        if ((layer->record.header.flags & APILay_Hidden) != 0)
            hiddenLayers_.insert(layer->record.header.index);
    }
}

// Each set bit adds a condition and all must hold, so with no bits set everything passes.
bool ElementFilter::Passes(const Element& element) const
{
    const API_Elem_Head& head = element.record.header;
    const bool inModel = element.database == APINULLGuid;
    if ((bits_ & APIFilt_IsEditable) != 0 && !IsEditableElement(project_, element))
        return false;
    if ((bits_ & APIFilt_IsVisibleByLayer) != 0 && hiddenLayers_.count(head.layer) != 0)
        return false;
    // Only the model's elements stand on stories.
    if ((bits_ & APIFilt_OnActFloor) != 0 && inModel && head.floorInd != project_.currentStory)
        return false;
    // The 3D test rejects hidden layers by itself, even when the bit for visibility by layer is
    // not set.
    if ((bits_ & APIFilt_In3D) != 0) {
        const auto& hidden = project_.hiddenIn3D;
        if (!inModel || !IsModelElementType(head.typeID) || std::find(hidden.begin(), hidden.end(), head.typeID) != hidden.end() ||
            !project_.view3D.storyRange.Shows(head.floorInd) || hiddenLayers_.count(head.layer) != 0)
            return false;
    }
    if ((bits_ & APIFilt_InMyWorkspace) != 0 && !ReservedByMe(project_, head.guid))
        return false;
    if ((bits_ & APIFilt_IsIndependent) != 0 && IsDependentElement(element.record))
        return false;
    // Fails for all elements unless the current database is a layout or master layout, and then
    // passes only those in that database.
    if ((bits_ & APIFilt_OnActLayout) != 0) {
        const Database* current = project_.FindDatabase(project_.currentDatabase);
        const bool onLayout = current != nullptr &&
                              (current->type == WindowType::Layout || current->type == WindowType::MasterLayout) &&
                              element.database == current->guid;
        if (!onLayout)
            return false;
    }
    // Only another user's reservation blocks access; an unreserved element passes here, though in
    // a shared project it fails the workspace test above.
    if ((bits_ & APIFilt_HasAccessRight) != 0 && ReservedByOther(project_, head.guid))
        return false;
    const RenovationDisplay display = renovation_.For(head.renovationStatus);
    if ((bits_ & APIFilt_IsVisibleByRenovation) != 0 && display == RenovationDisplay::Hide)
        return false;
    // Asks for exactly Override, so a shown element fails this bit although it passes the
    // visibility bit.
    if ((bits_ & APIFilt_IsOverriddenByRenovation) != 0 && display != RenovationDisplay::Override)
        return false;
    return true;
}

// In a shared project the element must be reserved by the local user; being free is not enough.
bool IsEditableElement(const Project& project, const Element& element)
{
    const API_Elem_Head& head = element.record.header;
    return !head.locked && !LayerHas(project, head.layer, APILay_Locked) && ReservedByMe(project, head.guid);
}

// Each rule must name a filter found in project.viewOptions, so the view options have to be read
// first. A document without the list is valid and clears the project's rules.
bool RenovationRulesFromJson(const Json& document, Project& project, std::string& error)
{
    std::map<API_Guid, RenovationRule> rules;
    const auto found = document.find("renovationFilterRules");
    if (found != document.end()) {
        if (!found->is_array()) {
            error = "The project's \"renovationFilterRules\" is not a list.";
            return false;
        }
        for (std::size_t i = 0; i < found->size(); ++i) {
            const Json& item = (*found)[i];
            const std::string where = "Renovation filter rule " + std::to_string(i + 1);
            GS::Guid filter;
            // The order of these tests matters: the member must be known to exist before a const
            // lookup by key, and to be a string before it is converted.
            if (!item.is_object() || !item.contains("filter") || !item["filter"].is_string() ||
                !filter.ConvertFromString(item["filter"].get<std::string>().c_str()) ||
                project.viewOptions.FindRenovationFilter(GSGuid2APIGuid(filter)) == nullptr) {
                error = where + " names no renovation filter of the project.";
                return false;
            }
            RenovationRule rule;
            // Pairs each JSON member with the field it fills, so a name found below is written
            // straight into rule. An absent member leaves that field at its default.
            for (auto [member, display] : {std::pair{"existing", &rule.existing}, std::pair{"new", &rule.planned},
                                           std::pair{"demolished", &rule.demolished}}) {
                if (!item.contains(member))
                    continue;
                const Json& name = item[member];
                const auto known = std::find_if(std::begin(kDisplayNames), std::end(kDisplayNames),
                                                [&name](const auto& entry) { return name.is_string() && name == entry.second; });
                if (known == std::end(kDisplayNames)) {
                    error = where + " shows a status neither \"Show\", \"Override\" nor \"Hide\".";
                    return false;
                }
                *display = known->first;
            }
            // A second rule for the same filter replaces the first as a whole; members are not
            // merged.
            rules[GSGuid2APIGuid(filter)] = rule;
        }
    }
    // Reached only when all entries were valid, so an error leaves the project's earlier rules in
    // force.
    project.renovationRules = std::move(rules);
    return true;
}

// Writes all three members for each rule, so defaults become explicit in the file, and uses the
// same keys as the reader, with "new" for planned.
void RenovationRulesToJson(const std::map<API_Guid, RenovationRule>& rules, Json& document)
{
    Json list = Json::array();
    for (const auto& [filter, rule] : rules)
        list.push_back({{"filter", APIGuid2GSGuid(filter).ToString().ToStdString()},
                        {"existing", DisplayName(rule.existing)},
                        {"new", DisplayName(rule.planned)},
                        {"demolished", DisplayName(rule.demolished)}});
    document["renovationFilterRules"] = list;
}

}  // namespace HostModel
