#pragma once

// The project's IFC export translators as the host lists them, and how a request names one.

#include "HostOperations.hpp"

namespace Ombravo {

// The names of the translators, in the host's order; their identifier handles stay the host's.
GS::UniString TranslatorName(const API_IFCTranslatorIdentifier& translator);

// Whether two names are the same but for letter case (upper and lower case letters of the
// Latin, Greek and Cyrillic alphabets are one).
bool SameNameIgnoringCase(const GS::UniString& a, const GS::UniString& b);

}  // namespace Ombravo
