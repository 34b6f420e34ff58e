# Helpers shared by every module's CMakeLists.txt.
#
#   crossroads_library(engine_core DEPS engine_math PRIVATE_DEPS SQLite::SQLite3)
#     A static library of every .cpp in the current folder; the repository root is its include root, so
#     code includes "engine/core/GameObject.h". SOURCES names the files instead; EXCLUDE leaves files of
#     the folder to another library of the same folder (a folder may hold two layers).
#
# Library dependencies point one way: at the end of the configuration every library made here is checked,
# and a dependency cycle (a -> b -> a) stops the configuration with the cycle spelled out.
#
#   crossroads_test(engine_core_test SOURCES a_test.cpp b_test.cpp DEPS engine_core)
#     A GoogleTest program whose tests CTest runs one by one.

function(crossroads_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SOURCES;EXCLUDE" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY CROSSROADS_LIBRARIES ${name})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(excluded IN LISTS ARG_EXCLUDE)
      list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()
  endif()
  if(NOT sources)
    # Headers only (or a folder still being written): nothing to compile yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

function(crossroads_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Test code itself needs no heavy optimisation (the code under test keeps its own flags), and gtest's
  # macros are slow to optimise: most of a release build's time would go to them.
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  target_compile_definitions(${name} PRIVATE CROSSROADS_ASSET_DIR="${CROSSROADS_ASSET_DIR}"
                                             CROSSROADS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

function(crossroads_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE CROSSROADS_ASSET_DIR="${CROSSROADS_ASSET_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# A libFuzzer target: fuzz/<name>/ holds its source and corpus/ its seeds. scripts/fuzz runs each briefly.
function(crossroads_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzzers")
  add_dependencies(fuzzers ${name})
endfunction()

# ---- one-way dependencies ----

# The libraries made by crossroads_library that `lib` links (public, private and interface).
function(_crossroads_library_deps lib out)
  get_property(known GLOBAL PROPERTY CROSSROADS_LIBRARIES)
  get_target_property(type ${lib} TYPE)
  set(items)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(linked ${lib} LINK_LIBRARIES)
    if(linked)
      list(APPEND items ${linked})
    endif()
  endif()
  get_target_property(interface ${lib} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND items ${interface})
  endif()
  set(deps)
  foreach(item IN LISTS items)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST known AND NOT item IN_LIST deps)
      list(APPEND deps ${item})
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# Depth-first search; `path` is the chain of libraries being visited, `done` those known to be free of
# cycles.
function(_crossroads_visit lib path)
  get_property(done GLOBAL PROPERTY _CROSSROADS_ACYCLIC)
  if(lib IN_LIST done)
    return()
  endif()
  if(lib IN_LIST path)
    list(FIND path ${lib} start)
    list(SUBLIST path ${start} -1 cycle)
    list(APPEND cycle ${lib})
    list(JOIN cycle " -> " text)
    message(FATAL_ERROR "Library dependency cycle: ${text}. Dependencies must point one way: split a "
                        "library or move what both need into a lower one.")
  endif()
  list(APPEND path ${lib})
  _crossroads_library_deps(${lib} deps)
  foreach(dep IN LISTS deps)
    _crossroads_visit(${dep} "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY _CROSSROADS_ACYCLIC ${lib})
endfunction()

function(crossroads_check_dependency_cycles)
  get_property(libraries GLOBAL PROPERTY CROSSROADS_LIBRARIES)
  set_property(GLOBAL PROPERTY _CROSSROADS_ACYCLIC "")
  foreach(lib IN LISTS libraries)
    _crossroads_visit(${lib} "")
  endforeach()
endfunction()

# Runs once every folder has been added.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL crossroads_check_dependency_cycles)
