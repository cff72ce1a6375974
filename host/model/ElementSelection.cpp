/*
 * Keeps the selection's ordered list and membership set in step, so that an element added twice is
 * listed once, at its first place.
 */
#include "model/ElementSelection.hpp"

#include <algorithm>

namespace HostModel {

void ElementSelection::Add(const API_Guid& guid)
{
    if (members_.insert(guid).second)
        order_.push_back(guid);
}

void ElementSelection::Remove(const API_Guid& guid)
{
    if (members_.erase(guid) != 0)
        order_.erase(std::find(order_.begin(), order_.end(), guid));
}

void ElementSelection::Clear()
{
    order_.clear();
    members_.clear();
}

}  // namespace HostModel
