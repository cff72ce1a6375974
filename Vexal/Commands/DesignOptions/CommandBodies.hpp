#pragma once

// What each design option command does with its parameters, by host version. From Archicad 29 on
// the host's design option library serves all of them (Queries.PerVersion.cpp,
// Changes.PerVersion.cpp); Archicad 27 and 28 offer only the combinations' names
// (CombinationNames.PerVersion.cpp). Each command's Execute (Executes.PerVersion.cpp) chooses by
// kHostOffersDesignOptionSets; a body the build's host cannot serve is not compiled into it.

#include "GSRoot/ObjectState.hpp"

#ifndef OMBRAVO_HOST_VERSION
#error "The design option commands differ by host version: include this header from per-version sources only."
#endif

namespace DesignOptionCommands {

// The library of Archicad 29 and later lists, makes and changes sets, options and the active
// options of combinations, and links elements to options.
inline constexpr bool kHostOffersDesignOptionSets = OMBRAVO_HOST_VERSION >= 29;

// The message of a failed listing of the combinations, in every build.
inline constexpr const char* kListCombinationsFailure = "Unable to get design option combinations.";

GS::ObjectState GetDesignOptions();
GS::ObjectState GetDesignOptionSets();
GS::ObjectState GetDesignOptionCombinations();
GS::ObjectState GetElementsOfDesignOptions(const GS::ObjectState& parameters);
GS::ObjectState GetDesignOptionForElements(const GS::ObjectState& parameters);
GS::ObjectState CreateDesignOptionSets(const GS::ObjectState& parameters);
GS::ObjectState CreateDesignOptions(const GS::ObjectState& parameters);
GS::ObjectState CreateDesignOptionCombinations(const GS::ObjectState& parameters);
GS::ObjectState SetActiveDesignOptionsInCombinations(const GS::ObjectState& parameters);
GS::ObjectState MoveElementsToDesignOptions(const GS::ObjectState& parameters);
GS::ObjectState MoveDesignOptionsToAnotherSet(const GS::ObjectState& parameters);

// Archicad 27 and 28: {"designOptionCombinations": [{"designOptionCombinationId", "name"}, ...]},
// the combinations without their active options.
GS::ObjectState GetDesignOptionCombinationNames();

}  // namespace DesignOptionCommands
