# Builds the native Octave modules (build/oct/<module>.oct): the same gateways
# on Octave's own interface (host/oct/), whose outputs go back to the caller
# without the copy that the MEX interface makes on return. Needs
# cmake/OctaveMex.cmake first (mkoctfile and its flags).

set(TOFSPEC_OCT_DIR ${PROJECT_BINARY_DIR}/oct)
tofspec_mkoctfile_value(OCT_LINK_OPTS OCTAVE_OCT_LINK_OPTS)

# The binding once for every module but its entry point, which carries each
# module's help; Octave's headers are not ours to keep free of warnings (Octave
# 7's warn under C++20).
file(GLOB TOFSPEC_OCT_BINDING CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/oct/*.cpp)
list(REMOVE_ITEM TOFSPEC_OCT_BINDING ${PROJECT_SOURCE_DIR}/host/oct/entry.cpp)
add_library(tofspec_oct_host OBJECT ${TOFSPEC_OCT_BINDING})
target_include_directories(tofspec_oct_host SYSTEM PRIVATE ${OCTAVE_INCLUDE_DIRS})
target_include_directories(tofspec_oct_host PRIVATE ${PROJECT_SOURCE_DIR}/sources)
target_compile_options(tofspec_oct_host PRIVATE ${OCTAVE_CPPFLAGS} ${OCTAVE_CXXFLAGS}
                       ${TOFSPEC_WARNINGS})
# The files that include Octave's headers keep every symbol at the default
# visibility, as mkoctfile builds them: Octave's inline code and templates keep
# static objects of their own (the shared empty array of Array<T>, for one), which must
# be the library's single copy, never a hidden one of the module's. Debian's
# Octave marks nothing for export, so hiding them would split them.
set_target_properties(tofspec_oct_host PROPERTIES POSITION_INDEPENDENT_CODE ON
                      CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)

# The layers include no Octave header: their symbols stay inside each module, as
# in the MEX files, so that no two modules share one by the dynamic linker's choice.
tofspec_add_host_layers(tofspec_oct_layers)

function(tofspec_add_octave_oct module)
  set(help_header ${PROJECT_BINARY_DIR}/oct_help/${module}.h)
  add_custom_command(OUTPUT ${help_header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/oct_help
    COMMAND sh ${PROJECT_SOURCE_DIR}/tools/help_header.sh
            ${PROJECT_SOURCE_DIR}/gateways/${module}.m ${help_header}
    DEPENDS ${PROJECT_SOURCE_DIR}/gateways/${module}.m
            ${PROJECT_SOURCE_DIR}/tools/help_header.sh)
  add_library(${module}_oct MODULE
    ${PROJECT_SOURCE_DIR}/gateways/${module}.cpp
    ${PROJECT_SOURCE_DIR}/host/oct/entry.cpp
    ${help_header}
    $<TARGET_OBJECTS:tofspec_oct_host>)
  # The gateway, like the layers, includes no Octave header.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/gateways/${module}.cpp PROPERTIES
                              COMPILE_OPTIONS "-fvisibility=hidden;-fvisibility-inlines-hidden")
  target_include_directories(${module}_oct SYSTEM PRIVATE ${OCTAVE_INCLUDE_DIRS})
  target_include_directories(${module}_oct PRIVATE ${PROJECT_SOURCE_DIR}/sources)
  target_include_directories(${module}_oct PRIVATE ${PROJECT_BINARY_DIR})
  target_compile_definitions(${module}_oct PRIVATE TOFSPEC_MODULE=${module})
  target_compile_options(${module}_oct PRIVATE ${OCTAVE_CPPFLAGS} ${OCTAVE_CXXFLAGS}
                         ${TOFSPEC_WARNINGS})
  target_link_libraries(${module}_oct PRIVATE tofspec_oct_layers)
  # Octave finds a module by its installer G<module>, which DEFUN_DLD defines in
  # entry.cpp; that file, like the binding, keeps the default visibility
  # (above). The routines (tofspec_core) include no Octave header and stay
  # hidden.
  target_link_options(${module}_oct PRIVATE ${OCTAVE_DL_LDFLAGS})
  set_target_properties(${module}_oct PROPERTIES
    OUTPUT_NAME ${module} PREFIX "" SUFFIX ".oct"
    LIBRARY_OUTPUT_DIRECTORY ${TOFSPEC_OCT_DIR}
    CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  # `test <module>` reads the self-tests of a same-name .m beside the .oct.
  add_custom_command(OUTPUT ${TOFSPEC_OCT_DIR}/${module}.m
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/gateways/${module}.m
            ${TOFSPEC_OCT_DIR}/${module}.m
    DEPENDS ${PROJECT_SOURCE_DIR}/gateways/${module}.m)
  add_custom_target(${module}_oct_help ALL DEPENDS ${TOFSPEC_OCT_DIR}/${module}.m)
endfunction()
