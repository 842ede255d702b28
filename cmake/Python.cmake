# Builds the Python package (build/python/tofspec): one extension per module,
# tofspec._<module>, on CPython's and NumPy's own C interfaces (host/python/),
# beside the package's Python files. pip install . builds the same through
# scikit-build-core (pyproject.toml), which names the Python it builds for.

# Debian's own Python, where python3-numpy installs, unless told another (as
# scikit-build-core tells the one that runs pip): a Python of the user's own found
# first on the PATH (pyenv's) would have no NumPy.
if(NOT DEFINED Python3_EXECUTABLE AND NOT SKBUILD AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 COMPONENTS Interpreter Development.Module NumPy)
if(NOT Python3_FOUND)
  message(STATUS "Python 3 with its headers and NumPy's not found: no Python package")
  return()
endif()

set(TOFSPEC_PYTHON_DIR ${PROJECT_BINARY_DIR}/python/tofspec)
if(SKBUILD)
  set(TOFSPEC_PYTHON_INSTALL_DIR tofspec)
endif()

file(GLOB TOFSPEC_PYTHON_BINDING CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/python/*.cpp)
list(REMOVE_ITEM TOFSPEC_PYTHON_BINDING ${PROJECT_SOURCE_DIR}/host/python/entry.cpp)
add_library(tofspec_python_host OBJECT ${TOFSPEC_PYTHON_BINDING})
target_include_directories(tofspec_python_host SYSTEM PRIVATE ${Python3_INCLUDE_DIRS}
                           ${Python3_NumPy_INCLUDE_DIRS})
target_include_directories(tofspec_python_host PRIVATE ${PROJECT_SOURCE_DIR}/sources)
target_compile_options(tofspec_python_host PRIVATE ${TOFSPEC_WARNINGS})
tofspec_add_host_layers(tofspec_python_layers)

foreach(module ${TOFSPEC_MODULES})
  set(help_header ${PROJECT_BINARY_DIR}/python_help/${module}.h)
  add_custom_command(OUTPUT ${help_header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/python_help
    COMMAND sh ${PROJECT_SOURCE_DIR}/tools/help_header.sh
            ${PROJECT_SOURCE_DIR}/gateways/${module}.m ${help_header}
    DEPENDS ${PROJECT_SOURCE_DIR}/gateways/${module}.m
            ${PROJECT_SOURCE_DIR}/tools/help_header.sh)
  Python3_add_library(${module}_python MODULE WITH_SOABI
    ${PROJECT_SOURCE_DIR}/gateways/${module}.cpp
    ${PROJECT_SOURCE_DIR}/host/python/entry.cpp
    ${help_header}
    $<TARGET_OBJECTS:tofspec_python_host>)
  target_include_directories(${module}_python SYSTEM PRIVATE ${Python3_NumPy_INCLUDE_DIRS})
  target_include_directories(${module}_python PRIVATE ${PROJECT_SOURCE_DIR}/sources
                             ${PROJECT_BINARY_DIR})
  target_compile_definitions(${module}_python PRIVATE TOFSPEC_MODULE=${module})
  target_compile_options(${module}_python PRIVATE ${TOFSPEC_WARNINGS})
  target_link_libraries(${module}_python PRIVATE tofspec_python_layers)
  set_target_properties(${module}_python PROPERTIES OUTPUT_NAME _${module}
    LIBRARY_OUTPUT_DIRECTORY ${TOFSPEC_PYTHON_DIR})
  if(SKBUILD)
    install(TARGETS ${module}_python LIBRARY DESTINATION ${TOFSPEC_PYTHON_INSTALL_DIR})
  endif()
endforeach()

file(GLOB TOFSPEC_PYTHON_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/tofspec/*.py)
foreach(file ${TOFSPEC_PYTHON_FILES})
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${TOFSPEC_PYTHON_DIR}/${name} COPYONLY)
  if(SKBUILD)
    install(FILES ${file} DESTINATION ${TOFSPEC_PYTHON_INSTALL_DIR})
  endif()
endforeach()
set(TOFSPEC_PYTHON ON)
