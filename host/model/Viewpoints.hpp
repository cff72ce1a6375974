#pragma once

// The views of sections and interior elevations: a section shows its own viewpoint database,
// and so does every segment of an interior elevation; each of those databases has a Project
// Map item that opens it, named by the element's name and reference ID.

#include "model/Elements.hpp"

namespace HostModel {

struct Project;

bool IsViewpointElementType(API_ElemTypeID type);

// Makes the databases and Project Map items of a new section or interior elevation and names
// them in its record (a section) or its segments (an interior elevation); other elements are
// left as they are.
void AddViewpoints(Project& project, Element& element);

}  // namespace HostModel
