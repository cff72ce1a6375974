#pragma once

// What the host refuses in an element, the same for a new element and for one a change leaves:
// an unknown story or layer, geometry that is not finite or has no extent, attributes the
// project lacks, an opening outside its wall.

#include "model/Project.hpp"

#include <vector>

namespace HostImplementation {

// NoError when the host would make the element as the record, the memo and its parts (given apart,
// as the store keeps them) describe it; otherwise the code it answers, with the reason in the
// debug log under the operation's name.
GSErrCode RefusalOfElement(const HostModel::Project& project, const API_Element& record, const HostModel::ElementMemo& memo,
                           const std::vector<const API_Element*>& parts, const char* operation);

}  // namespace HostImplementation
