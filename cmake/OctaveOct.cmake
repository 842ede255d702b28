# Builds the native Octave modules (build/oct/<module>.oct): the same gateways
# on Octave's own interface (host/oct/), whose outputs go back to the caller
# without the copy that the MEX interface makes on return. Needs
# cmake/OctaveMex.cmake first (mkoctfile and its flags).

set(TOFSPEC_OCT_DIR ${PROJECT_BINARY_DIR}/oct)
set(TOFSPEC_OCT_INCLUDE "")
foreach(flag ${OCTAVE_INCFLAGS})
  if(flag MATCHES "^-I(.+)$")
    list(APPEND TOFSPEC_OCT_INCLUDE ${CMAKE_MATCH_1})
  endif()
endforeach()
tofspec_mkoctfile_value(OCT_LINK_OPTS OCTAVE_OCT_LINK_OPTS)

# The host layer once for every module; Octave's headers are not ours to keep
# free of warnings (Octave 7's warn under C++20).
add_library(tofspec_oct_host OBJECT ${PROJECT_SOURCE_DIR}/host/frame.cpp
            ${PROJECT_SOURCE_DIR}/host/oct/access.cpp ${PROJECT_SOURCE_DIR}/host/oct/remark.cpp)
target_include_directories(tofspec_oct_host SYSTEM PRIVATE ${TOFSPEC_OCT_INCLUDE})
target_include_directories(tofspec_oct_host PRIVATE ${PROJECT_SOURCE_DIR}/sources)
target_compile_options(tofspec_oct_host PRIVATE ${OCTAVE_CPPFLAGS} ${OCTAVE_CXXFLAGS}
                       ${TOFSPEC_WARNINGS})
set_target_properties(tofspec_oct_host PROPERTIES POSITION_INDEPENDENT_CODE ON
                      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

function(tofspec_add_octave_oct module)
  set(help_header ${PROJECT_BINARY_DIR}/oct_help/${module}_help.h)
  add_custom_command(OUTPUT ${help_header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/oct_help
    COMMAND ${OCTAVE_CLI} --no-history --quiet --norc
            ${PROJECT_SOURCE_DIR}/cmake/oct_help_header.m
            ${PROJECT_SOURCE_DIR}/gateways/${module}.m ${help_header}
    DEPENDS ${PROJECT_SOURCE_DIR}/gateways/${module}.m
            ${PROJECT_SOURCE_DIR}/cmake/oct_help_header.m)
  add_library(${module}_oct MODULE
    ${PROJECT_SOURCE_DIR}/gateways/${module}.cpp
    ${PROJECT_SOURCE_DIR}/host/oct/entry.cpp
    ${help_header}
    $<TARGET_OBJECTS:tofspec_oct_host>)
  target_include_directories(${module}_oct SYSTEM PRIVATE ${TOFSPEC_OCT_INCLUDE})
  target_include_directories(${module}_oct PRIVATE ${PROJECT_SOURCE_DIR}/sources)
  target_compile_definitions(${module}_oct PRIVATE TOFSPEC_MODULE=${module}
                             TOFSPEC_HELP_HEADER="${help_header}")
  target_compile_options(${module}_oct PRIVATE ${OCTAVE_CPPFLAGS} ${OCTAVE_CXXFLAGS}
                         ${TOFSPEC_WARNINGS})
  target_link_libraries(${module}_oct PRIVATE tofspec_core tofspec_status)
  # Octave finds a module by its installer G<module>, which DEFUN_DLD leaves at
  # the default visibility (Debian's Octave marks nothing for export): only it
  # leaves the module.
  target_link_options(${module}_oct PRIVATE ${OCTAVE_DL_LDFLAGS}
                      -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/oct_exports.map)
  set_property(TARGET ${module}_oct APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/oct_exports.map)
  set_target_properties(${module}_oct PROPERTIES
    OUTPUT_NAME ${module} PREFIX "" SUFFIX ".oct"
    LIBRARY_OUTPUT_DIRECTORY ${TOFSPEC_OCT_DIR} CXX_VISIBILITY_PRESET default)
  # `test <module>` reads the self-tests of a same-name .m beside the .oct.
  add_custom_command(OUTPUT ${TOFSPEC_OCT_DIR}/${module}.m
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/gateways/${module}.m
            ${TOFSPEC_OCT_DIR}/${module}.m
    DEPENDS ${PROJECT_SOURCE_DIR}/gateways/${module}.m)
  add_custom_target(${module}_oct_help ALL DEPENDS ${TOFSPEC_OCT_DIR}/${module}.m)
endfunction()
