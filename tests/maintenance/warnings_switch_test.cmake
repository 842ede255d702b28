# One build folder serves make test (warnings as errors) and make demo or make
# bench (warnings as warnings): switching TOFSPEC_WERROR changes what the flags
# file holds and no compile line, so nothing compiles again. The project is
# configured once each way in a scratch folder, and every compile command of
# every target, the benchmarks' too, must be the same.
#   cmake -DSOURCE=<repository> -DWORK=<scratch folder> -P warnings_switch_test.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE OR NOT WORK)
  message(FATAL_ERROR "Pass -DSOURCE=<repository> -DWORK=<scratch folder>")
endif()

file(REMOVE_RECURSE ${WORK})
set(faults "")
foreach(werror ON OFF)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTOFSPEC_WERROR=${werror}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE ${WORK})
    message(FATAL_ERROR "configure with TOFSPEC_WERROR=${werror} (exit ${result}):\n${output}")
  endif()
  file(READ ${WORK}/compile_commands.json commands_${werror})
  file(READ ${WORK}/warnings_as_errors.rsp flags_${werror})
  string(STRIP "${flags_${werror}}" flags_${werror})
endforeach()
file(REMOVE_RECURSE ${WORK})

string(REGEX MATCHALL "\"command\"" commands "${commands_ON}")
list(LENGTH commands count)
if(count LESS 100)
  list(APPEND faults "only ${count} compile commands: not the whole project")
endif()
if(NOT commands_ON STREQUAL commands_OFF)
  list(APPEND faults "the compile commands differ between TOFSPEC_WERROR=ON and OFF")
endif()
string(REGEX MATCHALL "\"command\"[^\n]*warnings_as_errors\\.rsp" flagged "${commands_ON}")
list(LENGTH flagged flagged_count)
if(flagged_count EQUAL 0)
  list(APPEND faults "no compile command names the flags file")
endif()
if(NOT flags_ON MATCHES "^(-Werror|/WX)$")
  list(APPEND faults "with TOFSPEC_WERROR=ON the flags file holds \"${flags_ON}\"")
endif()
if(NOT flags_OFF STREQUAL "")
  list(APPEND faults "with TOFSPEC_WERROR=OFF the flags file holds \"${flags_OFF}\"")
endif()
if(faults)
  string(JOIN "\n  " text ${faults})
  message(FATAL_ERROR "Switching warnings as errors:\n  ${text}")
endif()
message(STATUS "${count} compile commands, ${flagged_count} with the flags file, the same either way")
