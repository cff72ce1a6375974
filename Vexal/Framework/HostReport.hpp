#pragma once

#include "GSRoot/UniString.hpp"

namespace Ombravo {

// Writes the text to the host's report as it stands: the report formats what it is given, so
// every "%" (in a path, say) is doubled first.
void WriteReportText(const GS::UniString& text, bool showToUser);

}  // namespace Ombravo
