# Helpers shared by the tree's CMake files.

set(OMBRAVO_ROOT ${CMAKE_SOURCE_DIR})

if(WIN32)
  # Windows 10 calls; no min/max macros; windows.h without the old socket header.
  add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

# Warnings are errors in our own code.
# With the sanitizers the optimiser reports uninitialised reads in the standard library that
# cannot happen; the sanitizers themselves check for real ones.
if(OMBRAVO_SANITIZE)
  set(OMBRAVO_SANITIZE_WARNING_OPTIONS -Wno-maybe-uninitialized)
endif()

function(ombravo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror ${OMBRAVO_SANITIZE_WARNING_OPTIONS})
endfunction()

# Tests: the same, but the test framework's macros shadow names by design.
function(ombravo_test_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Werror ${OMBRAVO_SANITIZE_WARNING_OPTIONS})
endfunction()

# Sources for one platform only are named X.Posix.cpp and X.Windows.cpp; drops those of the
# other platform from a source list.
function(ombravo_filter_platform_sources list_var)
  set(sources ${${list_var}})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "\\.Posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "\\.Windows\\.cpp$")
  endif()
  set(${list_var} ${sources} PARENT_SCOPE)
endfunction()

# The deliverable name of the add-on built for a host version.
function(ombravo_deliverable_name version out)
  if(version EQUAL 30)
    set(${out} OmbravoAddOn_ZA30_Win PARENT_SCOPE)
  else()
    set(${out} OmbravoAddOn_AC${version}_Win PARENT_SCOPE)
  endif()
endfunction()

function(ombravo_variant_dir version out)
  set(${out} ${CMAKE_BINARY_DIR}/ac${version} PARENT_SCOPE)
endfunction()

# Puts a target's output into the variant folder of its host version.
function(ombravo_place_in_variant target version)
  ombravo_variant_dir(${version} dir)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    RUNTIME_OUTPUT_DIRECTORY ${dir}
    ARCHIVE_OUTPUT_DIRECTORY ${dir}/lib
    BUILD_RPATH "\$ORIGIN"
    INSTALL_RPATH "\$ORIGIN")
endfunction()

# Embeds a file as the symbols <symbol>_begin and <symbol>_end (read-only data).
function(ombravo_embed_file target file symbol)
  set(assembly ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.S)
  if(WIN32)
    set(data_section ".section .rdata,\"dr\"")
    set(stack_note "")
  else()
    set(data_section ".section .rodata")
    set(stack_note "\t.section .note.GNU-stack,\"\",@progbits\n")
  endif()
  file(WRITE ${assembly}.in
    "\t${data_section}\n\t.balign 16\n\t.global ${symbol}_begin\n${symbol}_begin:\n\t.incbin \"${file}\"\n"
    "\t.global ${symbol}_end\n${symbol}_end:\n\t.byte 0\n${stack_note}")
  configure_file(${assembly}.in ${assembly} COPYONLY)
  set_source_files_properties(${assembly} PROPERTIES OBJECT_DEPENDS ${file})
  target_sources(${target} PRIVATE ${assembly})
endfunction()
