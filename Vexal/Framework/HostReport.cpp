/*
 * Doubles percent signs before text reaches the host's report, so "50%" is passed as "50%%" and is
 * not read as a format.
 */
#include "Vexal/Framework/HostReport.hpp"

#include "HostOperations.hpp"

namespace Ombravo {

void WriteReportText(const GS::UniString& text, bool showToUser)
{
    std::u16string escaped;
    escaped.reserve(text.GetLength());
    for (char16_t unit : text.ToU16String()) {
        escaped.push_back(unit);
        if (unit == u'%')
            escaped.push_back(u'%');
    }
    const GS::UniString format(std::move(escaped));
    HostReportWrite(&format, showToUser);
}

}  // namespace Ombravo
