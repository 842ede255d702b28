# Included from tests.cmake in a Windows build that makes the shipped modules
# (TOFSPEC_WINDOWS_MEX). The shipped .mex and .mexw64 files import their host
# functions from the host's own DLLs; here DLLs of those names stand in for them,
# each exporting exactly the functions that cmake/imports/ lists for it, every
# export a forwarder into the stand-in host that the gateway tests link:
#   build/wine-hosts/octave/<liboctinterp-N>.dll   into tofspec_testhost (UTF-8)
#   build/wine-hosts/matlab/libmx.dll, libmex.dll  into tofspec_testhost_wide
#                                                  (UTF-16, MATLAB's names)
# Forwarders keep one stand-in host in the process: the arrays a test makes and
# the ones a module makes meet in the same tables, and variadic functions
# (mexPrintf, mexErrMsgIdAndTxt) pass through untouched. tools/wine_modules.sh
# runs the gateway tests on the shipped modules through them.

set(TOFSPEC_WINE_HOSTS_DIR ${PROJECT_BINARY_DIR}/wine-hosts)
set(wine_hosts_source ${PROJECT_BINARY_DIR}/wine-hosts/empty.cpp)
file(WRITE ${wine_hosts_source}.new "// A DLL of forwarders only.\n")
file(COPY_FILE ${wine_hosts_source}.new ${wine_hosts_source} ONLY_IF_DIFFERENT)
file(REMOVE ${wine_hosts_source}.new)
add_custom_target(tofspec_wine_hosts)

# One forwarding DLL: dll (its file name) exporting the functions of the lists,
# into the stand-in host target. With matlab_names the exported name is the
# one after "==" in a list (MATLAB's -R2017b names), else the plain name.
function(tofspec_add_wine_host host_dir dll testhost matlab_names)
  set(exports "")
  foreach(list ${ARGN})
    set(def ${PROJECT_SOURCE_DIR}/cmake/imports/${list}.def)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
    # Comment lines start with ";", which CMake would take for list separators.
    file(STRINGS ${def} lines REGEX "^[^;]")
    list(FILTER lines EXCLUDE REGEX "^EXPORTS")
    foreach(line ${lines})
      string(REGEX MATCH "^([A-Za-z_0-9]+)( *== *([A-Za-z_0-9]+))?" matched "${line}")
      set(plain ${CMAKE_MATCH_1})
      set(exported ${plain})
      if(matlab_names AND CMAKE_MATCH_3)
        set(exported ${CMAKE_MATCH_3})
      endif()
      string(APPEND exports "${exported} = $<TARGET_FILE_PREFIX:${testhost}>"
                            "$<TARGET_FILE_BASE_NAME:${testhost}>.${plain}\n")
    endforeach()
  endforeach()
  get_filename_component(name ${dll} NAME_WE)
  set(target tofspec_wine_${host_dir}_${name})
  string(MAKE_C_IDENTIFIER ${target} target)
  set(def ${TOFSPEC_WINE_HOSTS_DIR}/${host_dir}/${name}.def)
  file(GENERATE OUTPUT ${def} CONTENT "LIBRARY \"${dll}\"\nEXPORTS\n${exports}")
  add_library(${target} SHARED ${wine_hosts_source} ${def})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} PREFIX "" SUFFIX .dll
    RUNTIME_OUTPUT_DIRECTORY ${TOFSPEC_WINE_HOSTS_DIR}/${host_dir}
    LINK_DEPENDS ${def})
  # The runtime inside, as in the modules: the forwarders need no MinGW DLL.
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  add_dependencies(${target} ${testhost})
  add_dependencies(tofspec_wine_hosts ${target})
endfunction()

tofspec_add_wine_host(octave ${TOFSPEC_OCTAVE_DLL} tofspec_testhost OFF mx mex)
tofspec_add_wine_host(matlab libmx.dll tofspec_testhost_wide ON mx)
tofspec_add_wine_host(matlab libmex.dll tofspec_testhost_wide ON mex)
