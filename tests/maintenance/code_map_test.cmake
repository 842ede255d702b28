# Keeps the map in sources/README.md true: every name in its table is a file of
# the repository (a name with a folder or an extension) or a routine (a file
# sources/<subsystem>/<name>.cpp or .h, or a function defined in sources/), and
# every file of sources/, gateways/ and host/ and every GoogleTest and Octave
# test is named in it.
#   cmake -DSOURCE=<repository> -P code_map_test.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE)
  message(FATAL_ERROR "Pass -DSOURCE=<repository>")
endif()

file(READ ${SOURCE}/sources/README.md readme)
string(FIND "${readme}" "## The map" at)
if(at LESS 0)
  message(FATAL_ERROR "sources/README.md has no section \"## The map\"")
endif()
string(SUBSTRING "${readme}" ${at} -1 map)
# Semicolons and brackets would split or join list items.
string(REGEX REPLACE "[][;]" " " map "${map}")
string(REPLACE "\n" ";" lines "${map}")

set(names "")
set(rows 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^\\|" OR line MATCHES "^\\|---" OR line MATCHES "Module-level routine")
    continue()
  endif()
  math(EXPR rows "${rows} + 1")
  string(REGEX MATCHALL "`[^`]+`" quoted "${line}")
  foreach(q IN LISTS quoted)
    string(REPLACE "`" "" q "${q}")
    list(APPEND names "${q}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
if(rows LESS 9)
  message(FATAL_ERROR "The map in sources/README.md has ${rows} rows; expected a row per module and one for all")
endif()

file(GLOB routine_sources ${SOURCE}/sources/*/*.cpp)
set(definitions "")
foreach(f IN LISTS routine_sources)
  file(READ ${f} text)
  string(APPEND definitions "\n${text}")
endforeach()

set(faults "")
foreach(name IN LISTS names)
  if(name MATCHES "[/.]")
    if(NOT EXISTS ${SOURCE}/${name})
      list(APPEND faults "the map names ${name}, which does not exist")
    endif()
  elseif(name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    file(GLOB own ${SOURCE}/sources/*/${name}.cpp ${SOURCE}/sources/*/${name}.h)
    if(NOT own)
      # A definition starts its line with the return type: "bool name(".
      string(REGEX MATCH "\n[A-Za-z][^\n(]*[ *&]${name}\\(" defined "${definitions}")
      if(NOT defined)
        list(APPEND faults "the map names routine ${name}: no sources/*/${name}.cpp or .h and no definition in sources/")
      endif()
    endif()
  else()
    list(APPEND faults "the map names \"${name}\", neither a file nor a routine")
  endif()
endforeach()

# Every file must be named: a routine by its name, any other by its path.
file(GLOB files RELATIVE ${SOURCE} ${SOURCE}/sources/*/*.cpp ${SOURCE}/sources/*/*.h)
foreach(f IN LISTS files)
  get_filename_component(stem ${f} NAME_WE)
  if(NOT stem IN_LIST names)
    list(APPEND faults "${f} is not in the map (name it as ${stem})")
  endif()
endforeach()
file(GLOB files RELATIVE ${SOURCE} ${SOURCE}/gateways/*.cpp ${SOURCE}/gateways/*.h
     ${SOURCE}/host/*.cpp ${SOURCE}/host/*.h ${SOURCE}/host/*/*.cpp
     ${SOURCE}/host/*/*.h ${SOURCE}/tests/*/*_test.cpp
     ${SOURCE}/tests/octave/*_test.m)
foreach(f IN LISTS files)
  if(NOT f IN_LIST names)
    list(APPEND faults "${f} is not in the map")
  endif()
endforeach()

list(LENGTH names count)
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "sources/README.md does not match the tree:\n  ${text}")
endif()
message(STATUS "The map names ${count} files and routines, all present, and misses none")
