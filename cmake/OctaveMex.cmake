# Builds MEX files for GNU Octave with the flags Octave itself reports.
find_program(MKOCTFILE mkoctfile REQUIRED)
find_program(OCTAVE_CLI octave-cli REQUIRED)

function(tofspec_mkoctfile_value name out)
  execute_process(COMMAND ${MKOCTFILE} -p ${name} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  separate_arguments(value UNIX_COMMAND "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

tofspec_mkoctfile_value(INCFLAGS OCTAVE_INCFLAGS)
tofspec_mkoctfile_value(CPPFLAGS OCTAVE_CPPFLAGS)
tofspec_mkoctfile_value(CXXFLAGS OCTAVE_CXXFLAGS)
tofspec_mkoctfile_value(DL_LDFLAGS OCTAVE_DL_LDFLAGS)
# Octave's own -g and -O2 give way to this build's type; its hardening stays.
list(FILTER OCTAVE_CXXFLAGS EXCLUDE REGEX "^-(g|O[0-9s]?)$")
# Octave's folders as system headers: their warnings under C++20 (Octave 7's
# Range.h, for one) are not ours to keep, and would bury the project's own.
set(OCTAVE_INCLUDE_DIRS "")
foreach(flag ${OCTAVE_INCFLAGS})
  if(flag MATCHES "^-I(.+)$")
    list(APPEND OCTAVE_INCLUDE_DIRS ${CMAKE_MATCH_1})
  endif()
endforeach()
list(FILTER OCTAVE_INCFLAGS EXCLUDE REGEX "^-I")

set(TOFSPEC_MEX_SUFFIX ".mex")

# The host's layers and the MEX binding once, with Octave's flags, for every module.
tofspec_add_host_layers(tofspec_mex_host ${TOFSPEC_MEX_BINDING})
target_include_directories(tofspec_mex_host SYSTEM PRIVATE ${OCTAVE_INCLUDE_DIRS})
target_compile_options(tofspec_mex_host PRIVATE ${OCTAVE_INCFLAGS} ${OCTAVE_CPPFLAGS}
                       ${OCTAVE_CXXFLAGS})

function(tofspec_add_octave_mex module)
  add_library(${module}_mex MODULE ${PROJECT_SOURCE_DIR}/gateways/${module}.cpp)
  target_include_directories(${module}_mex SYSTEM PRIVATE ${OCTAVE_INCLUDE_DIRS})
  target_compile_options(${module}_mex PRIVATE ${OCTAVE_INCFLAGS} ${OCTAVE_CPPFLAGS}
                         ${OCTAVE_CXXFLAGS} ${TOFSPEC_WARNINGS})
  target_link_libraries(${module}_mex PRIVATE tofspec_mex_host)
  # Only mexFunction leaves the module, whatever the compiler makes visible (the
  # dispatchers of per-processor clones, for one). Apple's linker names the
  # export itself; on Windows the dllexport of mexFunction alone decides.
  target_link_options(${module}_mex PRIVATE ${OCTAVE_DL_LDFLAGS})
  if(APPLE)
    target_link_options(${module}_mex PRIVATE -Wl,-exported_symbol,_mexFunction)
  elseif(NOT WIN32)
    target_link_options(${module}_mex PRIVATE
                        -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/mex_exports.map)
    set_property(TARGET ${module}_mex APPEND PROPERTY LINK_DEPENDS
                 ${PROJECT_SOURCE_DIR}/cmake/mex_exports.map)
  endif()
  set_target_properties(${module}_mex PROPERTIES
    OUTPUT_NAME ${module} PREFIX "" SUFFIX ${TOFSPEC_MEX_SUFFIX}
    LIBRARY_OUTPUT_DIRECTORY ${TOFSPEC_MEX_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # `help <module>` reads a same-name .m of comments beside the MEX file.
  set(help ${PROJECT_SOURCE_DIR}/gateways/${module}.m)
  if(EXISTS ${help})
    add_custom_command(OUTPUT ${TOFSPEC_MEX_DIR}/${module}.m
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${help} ${TOFSPEC_MEX_DIR}/${module}.m
      DEPENDS ${help})
    add_custom_target(${module}_help ALL DEPENDS ${TOFSPEC_MEX_DIR}/${module}.m)
  endif()
endfunction()
