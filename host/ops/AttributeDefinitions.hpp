#pragma once

// What the host has handed out in attribute definitions and not yet got back: the tables, pen
// lists and drawings of definitions records (their memory handles the kit counts itself). A
// command that gives back everything it got leaves the number where it found it.

#include <cstddef>

namespace HostImplementation {

std::size_t LiveAttributeDefinitionObjects();

}  // namespace HostImplementation
