# TOFSPEC_MATLAB=ON without a MATLAB must stop the configuration with a message
# that says how to go on. An empty Matlab_ROOT_DIR stands for a machine without
# MATLAB, even on one that has it.
#   cmake -DSOURCE=<repository> -DWORK=<scratch folder> -P matlab_option_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/no-matlab)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -DTOFSPEC_MATLAB=ON
          -DTOFSPEC_MEX=OFF -DTOFSPEC_TESTS=OFF -DMatlab_ROOT_DIR=${WORK}/no-matlab
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${WORK})
if(result EQUAL 0)
  message(FATAL_ERROR "configured with TOFSPEC_MATLAB=ON and no MATLAB:\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " output "${output}")
if(NOT output MATCHES "TOFSPEC_MATLAB is ON, but no MATLAB was found.*Matlab_ROOT_DIR.*TOFSPEC_MATLAB=OFF")
  message(FATAL_ERROR "no clear message for TOFSPEC_MATLAB=ON without MATLAB:\n${output}")
endif()
