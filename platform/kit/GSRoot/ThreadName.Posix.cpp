#include "GSRoot/ThreadName.hpp"

#include <pthread.h>

namespace GS {

void NameCurrentSystemThread(const UniString& name)
{
    // The system keeps at most 15 bytes of a thread name.
    char systemName[16];
    name.CopyToCharBuffer(systemName, sizeof systemName, CC_UTF8);
    pthread_setname_np(pthread_self(), systemName);
}

}  // namespace GS
