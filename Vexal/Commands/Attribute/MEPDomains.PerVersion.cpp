// The domain of an MEP system, in the form of this build's host: Archicad 29 and later hold
// exactly one domain; Archicad 27 and 28 hold three yes/no flags, so a system may belong to
// several domains or to none.

#include "Vexal/Commands/AttributeCommands.hpp"

#include <utility>

namespace {

constexpr bool kMEPDomainsAsFlags = OMBRAVO_HOST_VERSION <= 28;

struct MEPDomain {
    API_MEPDomainID domain;
    const char* name;
    bool API_MEPSystemType::*flag;
};

constexpr MEPDomain kMEPDomains[] = {
    {API_MEPVentilationDomain, "Ventilation", &API_MEPSystemType::isForVentilation},
    {API_MEPPipingDomain, "Piping", &API_MEPSystemType::isForPiping},
    {API_MEPCableCarrierDomain, "CableCarrier", &API_MEPSystemType::isForCableCarrier},
};

}  // namespace

void SetMEPSystemDomainFromName(const GS::UniString& name, API_MEPSystemType& system)
{
    if constexpr (kMEPDomainsAsFlags) {
        // The named domain joins the others; an unknown name adds none.
        for (const MEPDomain& domain : kMEPDomains)
            if (name == GS::UniString(domain.name)) {
                system.*(domain.flag) = true;
                return;
            }
    } else {
        system.domain = API_MEPVentilationDomain;
        for (const MEPDomain& domain : kMEPDomains)
            if (name == GS::UniString(domain.name))
                system.domain = domain.domain;
    }
}

GS::Array<GS::UniString> GetMEPSystemDomainNames(const API_MEPSystemType& system)
{
    GS::Array<GS::UniString> names;
    if constexpr (kMEPDomainsAsFlags) {
        for (const MEPDomain& domain : kMEPDomains)
            if (system.*(domain.flag))
                names.Push(GS::UniString(domain.name));
    } else {
        // Any number that is no domain reads as ventilation.
        const char* name = kMEPDomains[0].name;
        for (const MEPDomain& domain : kMEPDomains)
            if (system.domain == domain.domain)
                name = domain.name;
        names.Push(GS::UniString(name));
    }
    return names;
}
