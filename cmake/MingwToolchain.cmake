# Cross-builds the Windows x64 deliverables with mingw-w64 (posix threads). libgcc and libstdc++
# are linked statically, so the libraries and programs need no runtime DLL beside them.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OMBRAVO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OMBRAVO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMBRAVO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${OMBRAVO_MINGW_PREFIX}-windres)
set(CMAKE_ASM_COMPILER ${OMBRAVO_MINGW_PREFIX}-gcc-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${OMBRAVO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# winpthread too, so that std::thread needs no DLL either.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${CMAKE_SHARED_LINKER_FLAGS_INIT}")

# The programs run under wine on this machine.
find_program(OMBRAVO_WINE NAMES wine64 wine)
if(OMBRAVO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${OMBRAVO_WINE})
endif()
