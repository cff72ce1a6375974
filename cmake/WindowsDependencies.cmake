# Dependencies of the Windows build. The JSON and schema libraries are header-only: their
# Debian headers are made visible through a folder of their own, never through /usr/include as
# a whole (its system headers belong to the Linux toolchain). The HTTP library is Debian's
# source, used as the single header it is upstream (scripts/setup unpacks it). GoogleTest is
# built here from Debian's sources with this toolchain.

set(OMBRAVO_HTTPLIB_SOURCE /usr/local/src/cpp-httplib CACHE PATH "Debian's cpp-httplib source (scripts/setup)")
set(third_party_include ${CMAKE_BINARY_DIR}/third-party/include)
file(MAKE_DIRECTORY ${third_party_include})
foreach(entry /usr/include/nlohmann /usr/include/valijson)
  if(NOT EXISTS ${entry})
    message(FATAL_ERROR "${entry} is missing: run scripts/setup")
  endif()
  get_filename_component(name ${entry} NAME)
  file(CREATE_LINK ${entry} ${third_party_include}/${name} SYMBOLIC)
endforeach()
if(NOT EXISTS ${OMBRAVO_HTTPLIB_SOURCE}/httplib.h)
  message(FATAL_ERROR "${OMBRAVO_HTTPLIB_SOURCE}/httplib.h is missing: run scripts/setup")
endif()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${third_party_include})
# The host's HTTP server speaks Winsock.
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED)
set_target_properties(PkgConfig::HTTPLIB PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${OMBRAVO_HTTPLIB_SOURCE}
  INTERFACE_LINK_LIBRARIES ws2_32)

set(googletest_source /usr/src/googletest)
if(NOT EXISTS ${googletest_source}/CMakeLists.txt)
  message(FATAL_ERROR "${googletest_source} is missing: run scripts/setup (Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
# Its own CMake files name the targets GTest::gtest, GTest::gtest_main and GTest::gmock.
add_subdirectory(${googletest_source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The development host's BCF archives: libzip and pugixml compiled here from Debian's source
# packages (scripts/setup unpacks them), libzip over the toolchain's zlib (libz-mingw-w64-dev),
# with none of its optional compressions, crypto back-ends, tools or tests.
set(OMBRAVO_LIBZIP_SOURCE /usr/local/src/libzip CACHE PATH "Debian's libzip source (scripts/setup)")
set(OMBRAVO_PUGIXML_SOURCE /usr/local/src/pugixml CACHE PATH "Debian's pugixml source (scripts/setup)")
foreach(entry ${OMBRAVO_LIBZIP_SOURCE}/CMakeLists.txt ${OMBRAVO_PUGIXML_SOURCE}/src/pugixml.cpp /usr/${OMBRAVO_MINGW_PREFIX}/include/zlib.h)
  if(NOT EXISTS ${entry})
    message(FATAL_ERROR "${entry} is missing: run scripts/setup")
  endif()
endforeach()

add_library(ombravo_pugixml STATIC EXCLUDE_FROM_ALL ${OMBRAVO_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(ombravo_pugixml SYSTEM PUBLIC ${OMBRAVO_PUGIXML_SOURCE}/src)
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
set_target_properties(PkgConfig::PUGIXML PROPERTIES INTERFACE_LINK_LIBRARIES ombravo_pugixml)

set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
foreach(option ENABLE_COMMONCRYPTO ENABLE_GNUTLS ENABLE_MBEDTLS ENABLE_OPENSSL ENABLE_WINDOWS_CRYPTO ENABLE_BZIP2 ENABLE_LZMA ENABLE_ZSTD
               BUILD_TOOLS BUILD_REGRESS BUILD_EXAMPLES BUILD_DOC LIBZIP_DO_INSTALL)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${OMBRAVO_LIBZIP_SOURCE} ${CMAKE_BINARY_DIR}/libzip EXCLUDE_FROM_ALL SYSTEM)
add_library(PkgConfig::LIBZIP INTERFACE IMPORTED)
set_target_properties(PkgConfig::LIBZIP PROPERTIES INTERFACE_LINK_LIBRARIES zip)
