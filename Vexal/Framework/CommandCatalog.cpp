#include "Vexal/Framework/CommandCatalog.hpp"

void AddGroupToCommandCatalog(const CommandCatalogGroup& group)
{
    CommandCatalog.push_back(group);
}
