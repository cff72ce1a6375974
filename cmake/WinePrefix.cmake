# ACTION=start: makes the wine prefix PREFIX unless it is there, then starts a wine server that
# stays up (so that each program under wine starts quickly). ACTION=stop: ends that server.
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
set(ENV{DISPLAY} "")
find_program(WINESERVER NAMES wineserver wineserver64 PATHS /usr/lib/wine REQUIRED)
if(ACTION STREQUAL "start")
  if(NOT EXISTS ${PREFIX}/system.reg)
    find_program(WINEBOOT wineboot REQUIRED)
    execute_process(COMMAND ${WINEBOOT} --init RESULT_VARIABLE result INPUT_FILE /dev/null
      OUTPUT_FILE ${PREFIX}.log ERROR_FILE ${PREFIX}.log)
    execute_process(COMMAND ${WINESERVER} --wait)
    if(NOT EXISTS ${PREFIX}/system.reg)
      message(FATAL_ERROR "wineboot could not make the wine prefix ${PREFIX} (${result})")
    endif()
  endif()
  # Its output goes to a file: a server holding ctest's pipe open would keep this test running.
  # A server that is up already answers an error and stays.
  execute_process(COMMAND ${WINESERVER} --persistent
    INPUT_FILE /dev/null OUTPUT_FILE ${PREFIX}/wineserver.log ERROR_FILE ${PREFIX}/wineserver.log)
  # The first program starts wine's own services, which stay with the server: started here with
  # a file for their output, for the same reason.
  find_program(WINE NAMES wine64 wine REQUIRED)
  execute_process(COMMAND ${WINE} cmd.exe /c exit
    INPUT_FILE /dev/null OUTPUT_FILE ${PREFIX}/services.log ERROR_FILE ${PREFIX}/services.log)
else()
  execute_process(COMMAND ${WINESERVER} --kill)
endif()
