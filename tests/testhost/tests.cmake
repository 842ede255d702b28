# Included from tests/CMakeLists.txt. Every gateways/<module>.cpp is built a
# second time against the stand-in host of this folder (never into build/mex):
#   build/testhost/<module>.so   loaded by the gateway tests (tests/gateway/); .dll on Windows
#   build/testhost_wide/<module>.so   the same with 16-bit characters
#   fuzz_<module>                libFuzzer target (TOFSPEC_SANITIZE=fuzzer only)
#   replay_<module>              runs the fuzz corpus and regressions once (ctest)
# and every tests/fuzz/differential/<kernel>.cpp, a kernel against its reference:
#   fuzz_<kernel>, replay_<kernel>  the same two
# Nothing here needs a line per module: a new gateway source is picked up by the
# glob of the top-level CMakeLists.txt; its texts go into host/host_texts.h and
# tests/fuzz/modules.txt.

set(TOFSPEC_TESTHOST_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(TOFSPEC_FUZZ_SOURCE ${PROJECT_SOURCE_DIR}/tests/fuzz)
set(TOFSPEC_TESTHOST_SOURCES ${TOFSPEC_TESTHOST_SOURCE}/testhost.cpp
    ${TOFSPEC_TESTHOST_SOURCE}/module_table.cpp)
set(TOFSPEC_DECODE_SOURCES ${TOFSPEC_FUZZ_SOURCE}/decode.cpp)
set(TOFSPEC_TESTHOST_DEFINITIONS
    TOFSPEC_MODULE_TABLE="${TOFSPEC_FUZZ_SOURCE}/modules.txt"
    TOFSPEC_FUZZ_CORPUS="${TOFSPEC_FUZZ_SOURCE}")

# The host and every module on it, twice: with characters as bytes of UTF-8
# (as GNU Octave holds them) and, the "wide" variant, as 16-bit UTF-16 units (as
# MATLAB holds them), each with its own run of the gateway tests.
#   <suffix> ""      build/testhost/<module>.so       ctest gateway.*
#   <suffix> "_wide" build/testhost_wide/<module>.so  ctest gateway_wide.*
find_package(Threads REQUIRED)
# The host's layers once for both, each module counting the threads it starts
# (host/thread_settings.h); the MEX binding on each stand-in.
tofspec_add_host_layers(tofspec_testhost_layers)
target_compile_definitions(tofspec_testhost_layers PRIVATE TOFSPEC_COUNT_THREADS=1)
file(GLOB TOFSPEC_GATEWAY_TESTS CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/tests/gateway/*_test.cpp)
string(REPLACE ";" "," TOFSPEC_MODULE_LIST "${TOFSPEC_MODULES}")

function(tofspec_add_testhost suffix)
  set(host tofspec_testhost${suffix})
  set(module_dir ${PROJECT_BINARY_DIR}/testhost${suffix})
  # The host as a shared library, so that modules loaded at run time share it.
  add_library(${host} SHARED ${TOFSPEC_TESTHOST_SOURCES})
  target_include_directories(${host} PUBLIC ${TOFSPEC_TESTHOST_SOURCE})
  target_compile_options(${host} PRIVATE ${TOFSPEC_WARNINGS})
  target_compile_definitions(${host} PUBLIC ${TOFSPEC_TESTHOST_DEFINITIONS} ${ARGN})
  set_target_properties(${host} PROPERTIES CXX_VISIBILITY_PRESET default
                        VISIBILITY_INLINES_HIDDEN OFF)

  # "mex.h" is the stand-in here, and only here.
  add_library(${host}_binding OBJECT ${TOFSPEC_MEX_BINDING})
  target_include_directories(${host}_binding BEFORE PRIVATE ${TOFSPEC_TESTHOST_SOURCE})
  target_compile_options(${host}_binding PRIVATE ${TOFSPEC_WARNINGS})
  target_link_libraries(${host}_binding PUBLIC ${host} tofspec_core tofspec_status)

  set(targets "")
  foreach(module ${TOFSPEC_MODULES})
    add_library(${module}_testhost${suffix} MODULE
                ${PROJECT_SOURCE_DIR}/gateways/${module}.cpp)
    target_compile_options(${module}_testhost${suffix} PRIVATE ${TOFSPEC_WARNINGS})
    # (Objects come only from the object libraries a target links itself.)
    target_link_libraries(${module}_testhost${suffix} PRIVATE ${host}_binding
                          tofspec_testhost_layers)
    set_target_properties(${module}_testhost${suffix} PROPERTIES
      OUTPUT_NAME ${module} PREFIX "" SUFFIX ${CMAKE_SHARED_MODULE_SUFFIX}
      LIBRARY_OUTPUT_DIRECTORY ${module_dir})
    list(APPEND targets ${module}_testhost${suffix})
  endforeach()

  # Gateway tests: every tests/gateway/*_test.cpp, run for every module.
  set(tests tofspec_gateway_tests${suffix})
  # The thread settings too, for the CPU quota that the modules read.
  add_executable(${tests} ${TOFSPEC_GATEWAY_TESTS}
                 ${PROJECT_SOURCE_DIR}/tests/gateway/loaded_module.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/vector_width_request.cpp
                 ${PROJECT_SOURCE_DIR}/host/thread_settings.cpp
                 ${TOFSPEC_DECODE_SOURCES})
  target_include_directories(${tests} PRIVATE ${PROJECT_SOURCE_DIR}/tests/gateway
                             ${TOFSPEC_FUZZ_SOURCE} ${PROJECT_SOURCE_DIR}/host)
  # tofspec_core only for the width the modules will pick (each module has its own).
  target_link_libraries(${tests} PRIVATE ${host} tofspec_core GTest::gmock GTest::gtest_main
                        Threads::Threads ${CMAKE_DL_LIBS})
  target_compile_options(${tests} PRIVATE ${TOFSPEC_WARNINGS})
  target_compile_definitions(${tests} PRIVATE
    TOFSPEC_TESTHOST_MODULE_DIR="${module_dir}"
    TOFSPEC_TESTHOST_MODULES="${TOFSPEC_MODULE_LIST}"
    TOFSPEC_TESTHOST_MODULE_SUFFIX="${CMAKE_SHARED_MODULE_SUFFIX}")
  add_dependencies(${tests} ${targets})
  gtest_discover_tests(${tests} TEST_PREFIX "gateway${suffix}." DISCOVERY_TIMEOUT 60)
  tofspec_add_width_runs(gateway${suffix} ${tests})
endfunction()

tofspec_add_testhost("")
tofspec_add_testhost(_wide TOFSPEC_TESTHOST_WIDE_CHARS=1)

# The thread counts again in a process that taskset gave four CPUs, as a batch
# system gives a job its share of a node: no call starts more than four threads.
# Skipped where the machine has no CPUs 0 to 3 to give.
find_program(TASKSET taskset)
if(TASKSET AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME gateway.thread_count_under_taskset
           COMMAND sh -c "\"$0\" -c 0-3 true 2>/dev/null || exit 77; exec \"$0\" -c 0-3 \"$@\""
                   ${TASKSET} $<TARGET_FILE:tofspec_gateway_tests>
                   --gtest_filter=ThreadCount.*)
  set_tests_properties(gateway.thread_count_under_taskset PROPERTIES SKIP_RETURN_CODE 77)
endif()

# Stand-ins of the host DLLs that the shipped Windows modules import.
if(TOFSPEC_WINDOWS_MEX AND WIN32)
  include(${TOFSPEC_TESTHOST_SOURCE}/wine_hosts.cmake)
endif()

# The fuzz driver, linked with one module each, and the binding it calls through,
# on the stand-in host that the driver itself holds.
add_library(tofspec_fuzz_binding OBJECT ${TOFSPEC_MEX_BINDING})
target_include_directories(tofspec_fuzz_binding BEFORE PRIVATE ${TOFSPEC_TESTHOST_SOURCE})
target_compile_options(tofspec_fuzz_binding PRIVATE ${TOFSPEC_WARNINGS})
target_link_libraries(tofspec_fuzz_binding PRIVATE tofspec_core tofspec_status)
function(tofspec_add_fuzz_driver target module limit)
  add_executable(${target} ${TOFSPEC_FUZZ_SOURCE}/fuzz_module.cpp
                 ${PROJECT_SOURCE_DIR}/gateways/${module}.cpp
                 $<TARGET_OBJECTS:tofspec_fuzz_binding> ${TOFSPEC_TESTHOST_SOURCES}
                 ${TOFSPEC_DECODE_SOURCES} ${ARGN})
  target_include_directories(${target} BEFORE PRIVATE ${TOFSPEC_TESTHOST_SOURCE}
                             ${TOFSPEC_FUZZ_SOURCE})
  target_compile_options(${target} PRIVATE ${TOFSPEC_WARNINGS})
  target_compile_definitions(${target} PRIVATE ${TOFSPEC_TESTHOST_DEFINITIONS}
                             TOFSPEC_FUZZ_MODULE="${module}"
                             TOFSPEC_FUZZ_ALLOCATION_LIMIT=${limit})
  target_link_libraries(${target} PRIVATE tofspec_testhost_layers)
endfunction()

# The differential targets, each a kernel against its plain reference.
file(GLOB TOFSPEC_DIFFERENTIAL_SOURCES CONFIGURE_DEPENDS
     ${TOFSPEC_FUZZ_SOURCE}/differential/*.cpp)
set(TOFSPEC_DIFFERENTIAL_HARNESS ${TOFSPEC_FUZZ_SOURCE}/kernel_input.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/remark_capture.cpp)
function(tofspec_add_differential target source)
  add_executable(${target} ${source} ${TOFSPEC_DIFFERENTIAL_HARNESS} ${ARGN})
  target_include_directories(${target} PRIVATE ${TOFSPEC_FUZZ_SOURCE}
                             ${TOFSPEC_FUZZ_SOURCE}/differential
                             ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_options(${target} PRIVATE ${TOFSPEC_WARNINGS})
  target_link_libraries(${target} PRIVATE tofspec_core)
endfunction()

if(TOFSPEC_SANITIZE STREQUAL "fuzzer")
  add_custom_target(tofspec_fuzzers)
  foreach(source ${TOFSPEC_DIFFERENTIAL_SOURCES})
    get_filename_component(kernel ${source} NAME_WE)
    tofspec_add_differential(fuzz_${kernel} ${source})
    target_link_options(fuzz_${kernel} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tofspec_fuzzers fuzz_${kernel})
  endforeach()
  foreach(module ${TOFSPEC_MODULES})
    # 256 KiB: 32768 doubles per output, far beyond every block and lane width.
    tofspec_add_fuzz_driver(fuzz_${module} ${module} 262144)
    target_link_options(fuzz_${module} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tofspec_fuzzers fuzz_${module})
  endforeach()
  # Coverage counts the module's code, not the stand-in host or the decoder.
  set_source_files_properties(${TOFSPEC_TESTHOST_SOURCES} ${TOFSPEC_DECODE_SOURCES}
    ${TOFSPEC_FUZZ_SOURCE}/fuzz_module.cpp ${TOFSPEC_DIFFERENTIAL_HARNESS}
    PROPERTIES COMPILE_OPTIONS "-fno-sanitize=fuzzer-no-link")
else()
  # Without libFuzzer: every kept fuzz input runs once, as a test.
  foreach(module ${TOFSPEC_MODULES})
    tofspec_add_fuzz_driver(replay_${module} ${module} 67108864
                            ${TOFSPEC_FUZZ_SOURCE}/replay_main.cpp)
    add_test(NAME fuzz_replay.${module} COMMAND replay_${module}
             ${TOFSPEC_FUZZ_SOURCE}/corpus/common ${TOFSPEC_FUZZ_SOURCE}/corpus/${module}
             ${TOFSPEC_FUZZ_SOURCE}/regressions/${module})
  endforeach()
  foreach(source ${TOFSPEC_DIFFERENTIAL_SOURCES})
    get_filename_component(kernel ${source} NAME_WE)
    tofspec_add_differential(replay_${kernel} ${source}
                             ${TOFSPEC_FUZZ_SOURCE}/replay_main.cpp)
    add_test(NAME fuzz_replay.${kernel} COMMAND replay_${kernel}
             ${TOFSPEC_FUZZ_SOURCE}/corpus/${kernel}
             ${TOFSPEC_FUZZ_SOURCE}/regressions/${kernel})
  endforeach()
endif()

if(TOFSPEC_MEX)
  # Checked runs: every Octave test once more, with each module behind a wrapper
  # that compares the inputs of every call, good or refused, with copies taken
  # before it. The wrapper carries the module's help text; the module itself is
  # linked in as <module>_unchecked.
  set(checked_dir ${PROJECT_BINARY_DIR}/mex-checked)
  file(MAKE_DIRECTORY ${checked_dir})
  file(READ ${TOFSPEC_TESTHOST_SOURCE}/checked_wrapper.m.in wrapper_template)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${TOFSPEC_TESTHOST_SOURCE}/checked_wrapper.m.in)
  foreach(module ${TOFSPEC_MODULES})
    set(help "")
    if(EXISTS ${PROJECT_SOURCE_DIR}/gateways/${module}.m)
      file(READ ${PROJECT_SOURCE_DIR}/gateways/${module}.m help)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                   ${PROJECT_SOURCE_DIR}/gateways/${module}.m)
    endif()
    string(REPLACE "@MODULE@" "${module}" wrapper "${wrapper_template}")
    file(WRITE ${checked_dir}/${module}.m.new "${help}${wrapper}")
    file(COPY_FILE ${checked_dir}/${module}.m.new ${checked_dir}/${module}.m ONLY_IF_DIFFERENT)
    file(REMOVE ${checked_dir}/${module}.m.new)
    file(CREATE_LINK ${TOFSPEC_MEX_DIR}/${module}${TOFSPEC_MEX_SUFFIX}
         ${checked_dir}/${module}_unchecked${TOFSPEC_MEX_SUFFIX} SYMBOLIC)
  endforeach()
  # The help and identifier tests look at the modules themselves, not at calls, and
  # the self-tests at the help file beside each MEX file; under a sanitizer the
  # plain runs already cover the calls, and the wrappers' copies would only slow
  # them down. The footprint test measures the modules' own memory, which the
  # wrappers' copies would swamp.
  set(checked_scripts ${TOFSPEC_OCTAVE_TESTS})
  list(FILTER checked_scripts EXCLUDE REGEX
       "/(help|error_identifiers|selftests|outputs_footprint)_test\\.m$")
  if(TOFSPEC_SANITIZE)
    set(checked_scripts "")
  endif()
  foreach(script ${checked_scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME octave-checked.${name}
             COMMAND ${OCTAVE_CLI} --no-history --quiet --norc --path ${checked_dir}
                     --path ${CMAKE_CURRENT_SOURCE_DIR}/octave/support ${script})
    set_tests_properties(octave-checked.${name} PROPERTIES TIMEOUT 300)
  endforeach()

  # The shipped modules import the host's functions and export only mexFunction:
  # nothing of the stand-in host is in them.
  foreach(module ${TOFSPEC_MODULES})
    add_test(NAME shipped.${module}
             COMMAND sh ${TOFSPEC_TESTHOST_SOURCE}/check_shipped.sh
                     ${TOFSPEC_MEX_DIR}/${module}${TOFSPEC_MEX_SUFFIX})
  endforeach()

  # Under AddressSanitizer Octave needs the sanitizer runtimes preloaded.
  if(TOFSPEC_SANITIZE STREQUAL "address")
    foreach(runtime asan ubsan)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${runtime}.so
                      OUTPUT_VARIABLE ${runtime}_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    endforeach()
    get_property(all_tests DIRECTORY PROPERTY TESTS)
    foreach(t ${all_tests})
      if(t MATCHES "^octave")
        # Added to what a test sets itself (TOFSPEC_VECTOR_WIDTH).
        set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT
          "ASAN_OPTIONS=detect_leaks=0" "LD_PRELOAD=${asan_path}:${ubsan_path}")
      endif()
    endforeach()
  endif()
endif()
