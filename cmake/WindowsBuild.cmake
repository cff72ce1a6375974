# The Windows deliverables: the same tree configured once more with the mingw-w64 toolchain,
# into build/win (build/win/ac27 ... build/win/ac30), built alongside the Linux variants. Its
# tests join this tree's ctest run and run under wine.

include(ExternalProject)

set(OMBRAVO_WINDOWS_DIR ${CMAKE_BINARY_DIR}/win)
ExternalProject_Add(windows_deliverables
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${OMBRAVO_WINDOWS_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/win-project
  CMAKE_CACHE_ARGS
    -DCMAKE_TOOLCHAIN_FILE:FILEPATH=${CMAKE_SOURCE_DIR}/cmake/MingwToolchain.cmake
    -DCMAKE_BUILD_TYPE:STRING=${CMAKE_BUILD_TYPE}
    -DOMBRAVO_HOST_VERSIONS:STRING=${OMBRAVO_HOST_VERSIONS}
    -DOMBRAVO_BENCHMARKS:BOOL=OFF
    -DOMBRAVO_LINUX_DIR:PATH=${CMAKE_BINARY_DIR}
  # The job count is read when the build runs (OMBRAVO_WINDOWS_JOBS), so that scripts/build
  # shares the machine between the two builds. Its output is shown when it ends, so that the
  # Linux build's progress stays in view meanwhile.
  BUILD_COMMAND ${CMAKE_COMMAND} -DDIR=${OMBRAVO_WINDOWS_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/BuildWindows.cmake
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# ctest in this tree runs the Windows tests too.
file(WRITE ${CMAKE_BINARY_DIR}/WindowsTests.cmake
  "if(EXISTS \"${OMBRAVO_WINDOWS_DIR}/CTestTestfile.cmake\")\n  subdirs(\"${OMBRAVO_WINDOWS_DIR}\")\nendif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/WindowsTests.cmake)
