# Builds MEX files for MATLAB with FindMatlab's matlab_add_mex, beside the Octave
# ones: build/matlab/<module>.mexa64 and its help; matlab_add_mex gives the
# platform's extension (.mexw64 on Windows, .mexmaci64 or .mexmaca64 on macOS) and
# links with the export list MATLAB wants there. The compiler flags are this
# project's, per compiler (CMakeLists.txt): -ffp-contract=off or /fp:precise.
find_package(Matlab COMPONENTS MX_LIBRARY)
if(NOT Matlab_FOUND)
  message(FATAL_ERROR
    "TOFSPEC_MATLAB is ON, but no MATLAB was found. Point CMake at one with "
    "-DMatlab_ROOT_DIR=<MATLAB folder> (for example /usr/local/MATLAB/R2023b), "
    "or configure with -DTOFSPEC_MATLAB=OFF.")
endif()

set(TOFSPEC_MATLAB_DIR ${PROJECT_BINARY_DIR}/matlab)

# The host's layers once for every module; they include no MATLAB header. The
# binding's few lines go through matlab_add_mex with each module, which gives
# them MATLAB's interface version.
tofspec_add_host_layers(tofspec_matlab_layers)

function(tofspec_add_matlab_mex module)
  set(help ${PROJECT_SOURCE_DIR}/gateways/${module}.m)
  set(documentation "")
  if(EXISTS ${help})
    set(documentation DOCUMENTATION ${help})
    # matlab_add_mex lists the help among the sources, where CMake would take a
    # .m for Objective-C.
    set_source_files_properties(${help} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  # R2017b: the separate-complex interface, whose mxGetPr the frame reads.
  matlab_add_mex(NAME ${module}_matlab MODULE R2017b
    SRC ${PROJECT_SOURCE_DIR}/gateways/${module}.cpp ${TOFSPEC_MEX_BINDING}
    OUTPUT_NAME ${module}
    ${documentation}
    LINK_TO tofspec_matlab_layers)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/gateways/${module}.cpp
    ${TOFSPEC_MEX_BINDING} PROPERTIES COMPILE_OPTIONS "${TOFSPEC_WARNINGS}")
  # MATLAB's headers and the version source that matlab_add_mex adds are not ours
  # to keep free of warnings: the warning flags go on our sources only.
  target_include_directories(${module}_matlab SYSTEM PRIVATE ${Matlab_INCLUDE_DIRS})
  set_target_properties(${module}_matlab PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${TOFSPEC_MATLAB_DIR})
endfunction()
