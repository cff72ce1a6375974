#pragma once

// The catalogue of the general commands: every command registered, group by group, with its
// version and schemas. Filled once during Initialize, kept until unload.

#include "GSRoot/Optional.hpp"
#include "GSRoot/UniString.hpp"

#include <vector>

struct CommandCatalogEntry {
    GS::UniString name;
    GS::UniString description;
    GS::UniString version;
    GS::Optional<GS::UniString> inputSchema;
    GS::Optional<GS::UniString> responseSchema;
};

struct CommandCatalogGroup {
    explicit CommandCatalogGroup(const GS::UniString& groupName) : name(groupName) {}

    GS::UniString name;
    std::vector<CommandCatalogEntry> entries;
};

// Defined with the add-on's other load-time objects (Src/AddOnStatics.cpp).
extern std::vector<CommandCatalogGroup> CommandCatalog;

// Appends the group, its name and all its entries, at the end of the catalogue; a group handed
// over as a temporary is moved in, so that appending it needs no second copy of its texts.
void AddGroupToCommandCatalog(CommandCatalogGroup group);

// Lends the host the means to read the catalogue out when a client asks for it. What the host
// answers is of no consequence to the add-on: a host that cannot take it simply has no view.
void OfferCommandCatalogToHost();
