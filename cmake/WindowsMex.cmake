# Windows modules built on Linux with MinGW-w64 (cmake/toolchains): every module
# as a DLL for Octave (build/mex-windows/octave/<module>.mex) and for MATLAB
# (build/mex-windows/matlab/<module>.mexw64). No host binary is needed: the import
# libraries are made here with the toolchain's dlltool from the lists of host
# functions in cmake/imports/, and the gateways compile against Octave's own mex.h
# (TOFSPEC_OCTAVE_INCLUDE). Octave for Windows is built with MinGW-w64, and MATLAB
# supports it as a compiler, so the same gateway objects serve both.
find_program(TOFSPEC_DLLTOOL NAMES ${CMAKE_DLLTOOL} ${TOFSPEC_TRIPLET}-dlltool dlltool
             REQUIRED)
file(GLOB octave_includes /usr/include/octave-*/octave)
list(SORT octave_includes)
list(POP_BACK octave_includes octave_include)
set(TOFSPEC_OCTAVE_INCLUDE "${octave_include}" CACHE PATH "Folder of Octave's mex.h")
if(NOT EXISTS "${TOFSPEC_OCTAVE_INCLUDE}/mex.h")
  message(FATAL_ERROR "No Octave mex.h (liboctave-dev): set TOFSPEC_OCTAVE_INCLUDE")
endif()
# Octave's interpreter library on Windows is liboctinterp-<N>.dll, N being the
# major version of the shared library, as on Linux.
file(GLOB octinterp /usr/lib/*/octave/*/liboctinterp.so.[0-9]*)
set(octave_dll liboctinterp-10.dll)
foreach(library ${octinterp})
  if(library MATCHES "liboctinterp\\.so\\.([0-9]+)$")
    set(octave_dll liboctinterp-${CMAKE_MATCH_1}.dll)
  endif()
endforeach()
set(TOFSPEC_OCTAVE_DLL ${octave_dll} CACHE STRING "Octave's interpreter DLL on Windows")

set(TOFSPEC_WINDOWS_MEX_DIR ${PROJECT_BINARY_DIR}/mex-windows)
set(import_dir ${PROJECT_BINARY_DIR}/imports)
file(MAKE_DIRECTORY ${import_dir})

# An import library for one DLL from one list; Octave's names are the plain ones.
function(tofspec_import_library target list dll plain)
  set(def ${PROJECT_SOURCE_DIR}/cmake/imports/${list}.def)
  set(used ${def})
  if(plain)
    # Comment lines start with ";", which CMake would take for list separators.
    file(STRINGS ${def} lines REGEX "^[^;]")
    list(TRANSFORM lines REPLACE " *==.*$" "")
    list(JOIN lines "\n" text)
    set(used ${import_dir}/${target}.def)
    file(WRITE ${used}.new "${text}\n")
    file(COPY_FILE ${used}.new ${used} ONLY_IF_DIFFERENT)
    file(REMOVE ${used}.new)
  endif()
  set(library ${import_dir}/lib${target}.dll.a)
  add_custom_command(OUTPUT ${library}
    COMMAND ${TOFSPEC_DLLTOOL} --input-def ${used} --dllname ${dll}
            --output-lib ${library}
    DEPENDS ${used} ${def} VERBATIM)
  add_custom_target(${target}_imports DEPENDS ${library})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${library})
  add_dependencies(${target} ${target}_imports)
endfunction()

tofspec_import_library(octave_mx mx ${TOFSPEC_OCTAVE_DLL} ON)
tofspec_import_library(octave_mex mex ${TOFSPEC_OCTAVE_DLL} ON)
tofspec_import_library(matlab_mx mx libmx.dll OFF)
tofspec_import_library(matlab_mex mex libmex.dll ON)

# The host's layers once; the gateway sources once, against Octave's mex.h, for
# both hosts; the binding once per host, as MATLAB's characters are 16-bit units
# where Octave's mex.h has bytes (TOFSPEC_HOST_CHAR16).
tofspec_add_host_layers(tofspec_windows_layers)
foreach(host octave matlab)
  add_library(tofspec_windows_host_${host} OBJECT ${TOFSPEC_MEX_BINDING})
  target_include_directories(tofspec_windows_host_${host} SYSTEM PRIVATE
                             ${TOFSPEC_OCTAVE_INCLUDE})
  target_link_libraries(tofspec_windows_host_${host} PRIVATE tofspec_core tofspec_status)
  target_compile_options(tofspec_windows_host_${host} PRIVATE ${TOFSPEC_WARNINGS})
endforeach()
target_compile_definitions(tofspec_windows_host_matlab PRIVATE TOFSPEC_HOST_CHAR16=1)

add_custom_target(tofspec_windows_modules)
function(tofspec_add_windows_mex module)
  add_library(${module}_windows_objects OBJECT ${PROJECT_SOURCE_DIR}/gateways/${module}.cpp)
  target_include_directories(${module}_windows_objects SYSTEM PRIVATE
                             ${TOFSPEC_OCTAVE_INCLUDE})
  target_link_libraries(${module}_windows_objects PRIVATE tofspec_core tofspec_status)
  target_compile_options(${module}_windows_objects PRIVATE ${TOFSPEC_WARNINGS})
  foreach(host octave matlab)
    if(host STREQUAL "octave")
      set(suffix ".mex")
    else()
      set(suffix ".mexw64")
    endif()
    set(target ${module}_${host}_windows)
    add_library(${target} MODULE $<TARGET_OBJECTS:${module}_windows_objects>
                $<TARGET_OBJECTS:tofspec_windows_host_${host}>)
    # The C and C++ runtimes inside the module: it needs no MinGW DLL beside it.
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    target_link_libraries(${target} PRIVATE tofspec_windows_layers ${host}_mx ${host}_mex)
    set_target_properties(${target} PROPERTIES
      OUTPUT_NAME ${module} PREFIX "" SUFFIX ${suffix}
      LIBRARY_OUTPUT_DIRECTORY ${TOFSPEC_WINDOWS_MEX_DIR}/${host})
    add_dependencies(tofspec_windows_modules ${target})
  endforeach()
endfunction()
