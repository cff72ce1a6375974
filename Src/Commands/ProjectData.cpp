/*
 * Puts a fixed prefix before a block's name: "site" gives "Ombravo/site".
 */
#include "Src/Commands/ProjectData.hpp"

namespace Ombravo {

GS::UniString MakeProjectDataObjectName(const GS::UniString& name)
{
    return GS::UniString("Ombravo/") + name;
}

}  // namespace Ombravo
