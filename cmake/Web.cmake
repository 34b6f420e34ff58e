# The browser build, configured by scripts/web with emscripten's toolchain. The C libraries come from
# Debian source packages built for the browser into CROSSROADS_WEB_PREFIX (a cache outside the clone); here
# they become the same imported targets the native build gets from find_package, so the modules' own
# CMakeLists.txt files stay as they are.
set(CROSSROADS_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the browser builds of the C libraries")
set(CROSSROADS_WEB_OUTPUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page, the wasm and the assets go")
if(NOT EXISTS "${CROSSROADS_WEB_PREFIX}/lib/libsqlite3.a")
  message(FATAL_ERROR "CROSSROADS_WEB_PREFIX (${CROSSROADS_WEB_PREFIX}) has no browser libraries: run scripts/web")
endif()
set(CROSSROADS_BENCH OFF CACHE BOOL "" FORCE)

# Programs, tools and test helpers that have no place in a page.
set(CROSSROADS_WEB_SKIPPED_MODULES app/orbkit tools tests/support)

# The code throws and catches: exceptions are on, as WebAssembly's own (the toolchain's default only lets
# them pass through, and its other kind sends every call that may throw through a JavaScript trampoline,
# which took a third of a frame's main-thread time). Every current browser runs them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# What emscripten's C++ library (3.1.6) lacks of C++20 comes from one header, included before everything.
# It and the other stand-ins live in compat/, below the engine, so no file of the engine, framework or tools
# reaches into app/ for them.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/compat/cxx/WebCompat.h")
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/compat/cxx/std")
# The compiler takes the coroutine types from std::experimental and says so for every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(crossroads_web_import target library)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LINK" ${ARGN})
  add_library(${target} STATIC IMPORTED GLOBAL)
  set(includes "${CROSSROADS_WEB_PREFIX}/include")
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes "${CROSSROADS_WEB_PREFIX}/include/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${CROSSROADS_WEB_PREFIX}/lib/${library}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${ARG_LINK}")
endfunction()

crossroads_web_import(ZLIB::ZLIB libz.a)
crossroads_web_import(SQLite::SQLite3 libsqlite3.a)
crossroads_web_import(PNG::PNG libpng16.a LINK ZLIB::ZLIB)
# engine/render finds FreeType itself: point the finder at the browser build.
set(FREETYPE_INCLUDE_DIR_ft2build "${CROSSROADS_WEB_PREFIX}/include/freetype2" CACHE PATH "" FORCE)
set(FREETYPE_INCLUDE_DIR_freetype2 "${CROSSROADS_WEB_PREFIX}/include/freetype2" CACHE PATH "" FORCE)
set(FREETYPE_LIBRARY "${CROSSROADS_WEB_PREFIX}/lib/libfreetype.a" CACHE FILEPATH "" FORCE)
crossroads_web_import(SDL2::SDL2 libSDL2.a INCLUDES SDL2)
# Header-only libraries come from the machine's Debian packages: only their own folder goes on the include
# path (through a link in the build tree), never the rest of the host's headers.
function(crossroads_web_headers target header)
  string(REGEX REPLACE "/.*" "" top "${header}")
  find_path(CROSSROADS_WEB_${top}_DIR "${header}" PATHS /usr/include /usr/local/include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT CROSSROADS_WEB_${top}_DIR)
    message(FATAL_ERROR "${header} is not installed (scripts/setup installs it)")
  endif()
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/web-headers")
  file(CREATE_LINK "${CROSSROADS_WEB_${top}_DIR}/${top}" "${CMAKE_BINARY_DIR}/web-headers/${top}" SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/web-headers")
endfunction()
crossroads_web_headers(nlohmann_json::nlohmann_json nlohmann/json.hpp)

# compat/: MD5 and Base64 in place of OpenSSL (the only parts of it the framework uses), and the number
# conversions of WebCompat.h, linked into every program.
add_subdirectory("${CMAKE_SOURCE_DIR}/compat" "${CMAKE_BINARY_DIR}/compat")
add_library(OpenSSL::Crypto ALIAS compat_crypto)
link_libraries(compat_cxx)
