#pragma once

// The command classes of the group "Favorites Commands", and the rows of the general command table they
// serve.

#include "Vexal/Registration/GeneralCommandTable.hpp"
