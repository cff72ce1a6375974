#pragma once

// The name the operating system shows for the calling thread (in debuggers, process lists).

#include "GSRoot/UniString.hpp"

namespace GS {

void NameCurrentSystemThread(const UniString& name);

}  // namespace GS
