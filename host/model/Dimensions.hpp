#pragma once

// Linear dimension chains: where each witness stands and what the chain shows there, measured
// from the elements the witnesses name.

#include "Records/Elements.hpp"

#include <vector>

namespace HostModel {

struct Project;

// Places every witness of a dimension (unless it is static) and measures the chain: each
// witness's plan and 3D position, its projection on the dimension line and its value. A witness
// whose element the project does not hold keeps what it was given.
void MeasureDimension(const Project& project, const API_DimensionType& dimension, std::vector<API_DimElem>& witnesses);

}  // namespace HostModel
