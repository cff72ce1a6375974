#pragma once

// Where the one host of this process lives, for the function table's entries, which reach it on
// every call: a load in their own code instead of a call to TheHost(). Everything else asks
// TheHost().

namespace DevHost {

class Host;

namespace Detail {
extern Host* currentHost;
}  // namespace Detail

}  // namespace DevHost
