# Instrumented builds for the reliability checks, each in a build directory of its
# own (the Makefile drives them):
#   address  AddressSanitizer and UndefinedBehaviorSanitizer on everything, with
#            the standard library's own bounds checks (span, vector)
#   thread   ThreadSanitizer on everything
#   fuzzer   clang's libFuzzer instrumentation with ASan and UBSan, for the fuzz
#            targets of tests/fuzz
# Every compiled file of the build gets the flags: a MEX module built here needs
# the sanitizer runtime preloaded into Octave (the Octave tests do that).
set(TOFSPEC_SANITIZE "" CACHE STRING "Instrumented build: address, thread, fuzzer or empty")
set_property(CACHE TOFSPEC_SANITIZE PROPERTY STRINGS "" address thread fuzzer)

if(TOFSPEC_SANITIZE STREQUAL "address")
  set(flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # gcc leaves this one out of "undefined"; a NaN or huge value made an integer is UB.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND flags -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${flags} -D_GLIBCXX_ASSERTIONS)
  add_link_options(${flags})
elseif(TOFSPEC_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(TOFSPEC_SANITIZE STREQUAL "fuzzer")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  set(flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(-fsanitize=fuzzer-no-link ${flags} -D_GLIBCXX_ASSERTIONS)
  add_link_options(${flags})
elseif(NOT TOFSPEC_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TOFSPEC_SANITIZE must be address, thread, fuzzer or empty")
endif()
