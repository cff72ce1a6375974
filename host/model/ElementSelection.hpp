#pragma once

// What the views show of the elements beyond the model itself: the selection (in the order the
// elements were selected), the highlight the add-on asked for, and how often the windows were
// redrawn. None of it is written to the project file.

#include "Records/ElementEditing.hpp"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace HostModel {

class ElementSelection {
public:
    bool Contains(const API_Guid& guid) const { return members_.count(guid) != 0; }
    void Add(const API_Guid& guid);
    void Remove(const API_Guid& guid);
    const std::vector<API_Guid>& InOrder() const { return order_; }
    void Clear();

private:
    std::vector<API_Guid> order_;
    std::unordered_set<API_Guid> members_;
};

struct Highlight {
    std::vector<std::pair<API_Guid, API_RGBAColor>> colors;  // in the order the table gave them
    std::optional<bool> wireframe3D;
    std::optional<API_RGBAColor> nonHighlightedColor;
};

struct ElementViewState {
    ElementSelection selection;
    Highlight highlight;
    Int32 redrawCount = 0;
};

}  // namespace HostModel
