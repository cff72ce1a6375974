# Running the Windows tests under wine: one wine prefix in the build folder, made once, and a
# wine server that stays up while the tests run (the fixture "wine"). A test program runs as a
# few shards of its tests, so that wine starts a few times per program, not once per test.

set(OMBRAVO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(OMBRAVO_WINE_ENVIRONMENT
  "WINEPREFIX=${OMBRAVO_WINE_PREFIX}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=" "DISPLAY=")
set(OMBRAVO_WINE_SHARDS 4 CACHE STRING "Shards each Windows test program is run in")

add_test(NAME win.wine.start
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${OMBRAVO_WINE_PREFIX} -DACTION=start -P ${OMBRAVO_ROOT}/cmake/WinePrefix.cmake)
add_test(NAME win.wine.stop
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${OMBRAVO_WINE_PREFIX} -DACTION=stop -P ${OMBRAVO_ROOT}/cmake/WinePrefix.cmake)
set_tests_properties(win.wine.start PROPERTIES FIXTURES_SETUP wine LABELS windows TIMEOUT 300)
set_tests_properties(win.wine.stop PROPERTIES FIXTURES_CLEANUP wine LABELS windows)

function(ombravo_add_wine_tests target kind version)
  math(EXPR last "${OMBRAVO_WINE_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(name win.ac${version}.${kind}.shard${shard})
    add_test(NAME ${name} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${OMBRAVO_WINE_ENVIRONMENT};GTEST_TOTAL_SHARDS=${OMBRAVO_WINE_SHARDS};GTEST_SHARD_INDEX=${shard}"
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
      FIXTURES_REQUIRED wine
      LABELS "windows;${kind};ac${version}"
      TIMEOUT 600)
  endforeach()
endfunction()

# The add-on exports exactly the two hand-shake functions, as the system's tools read the DLL.
function(ombravo_add_export_check deliverable version)
  add_test(NAME win.ac${version}.exports
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DLIBRARY=$<TARGET_FILE:${deliverable}>
            -P ${OMBRAVO_ROOT}/cmake/CheckAddOnExports.cmake)
  set_tests_properties(win.ac${version}.exports PROPERTIES LABELS "windows;ac${version}")
endfunction()

# The Windows host under wine against the Linux host of the same variant, from a Linux client.
function(ombravo_add_windows_host_check version)
  if(NOT OMBRAVO_LINUX_DIR)
    return()
  endif()
  set(name win.ac${version}.e2e.windows_host)
  add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${OMBRAVO_ROOT}/tests/e2e/windows_host_check.py)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${OMBRAVO_WINE_ENVIRONMENT};OMBRAVO_WINE=${OMBRAVO_WINE};OMBRAVO_HOST_VERSION=${version};OMBRAVO_HOST_PROGRAM=${OMBRAVO_LINUX_DIR}/ac${version}/ombravo-host;OMBRAVO_WINDOWS_HOST_PROGRAM=$<TARGET_FILE:ombravo-host-ac${version}>"
    FIXTURES_REQUIRED wine
    LABELS "windows;e2e;ac${version}"
    TIMEOUT 300)
endfunction()
