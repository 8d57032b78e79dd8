# The browser build: Debian's emscripten, with the static libraries that tools/web/build-deps made.
#
#   emcmake cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten-toolchain.cmake \
#                 -DTINYFARM_WEB_PREFIX=<prefix printed by tools/web/build-deps> -DTINYFARM_WEB_ASSETS=<asset tree>
#
# (tools/build-web does all of this.) emcmake keeps a toolchain file given on its command line; this
# one loads emscripten's own and then puts our prefix first, so that find_package() finds our SDL2,
# SDL2_image, SDL2_mixer, SDL2_ttf, Box2D and nlohmann-json before the sysroot's SDL2 package files,
# which would ask emcc for "ports" (downloads that fail without the internet).

if(NOT EMSCRIPTEN_ROOT_PATH)
  find_program(TINYFARM_EMCC emcc)
  if(NOT TINYFARM_EMCC)
    message(FATAL_ERROR "emcc not found: install Debian's emscripten package (tools/install-deps --web)")
  endif()
  # /usr/bin/emcc is a link into the emscripten folder.
  get_filename_component(TINYFARM_EMCC_REAL "${TINYFARM_EMCC}" REALPATH)
  get_filename_component(EMSCRIPTEN_ROOT_PATH "${TINYFARM_EMCC_REAL}" DIRECTORY)
endif()
include("${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")

set(TINYFARM_WEB_PREFIX "" CACHE PATH "Prefix of the browser build's static libraries (tools/web/build-deps)")
if(NOT TINYFARM_WEB_PREFIX OR NOT EXISTS "${TINYFARM_WEB_PREFIX}/lib")
  message(FATAL_ERROR "TINYFARM_WEB_PREFIX must name the prefix that tools/web/build-deps printed "
                      "(got \"${TINYFARM_WEB_PREFIX}\")")
endif()
# Test compilations during configure load this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TINYFARM_WEB_PREFIX EMSCRIPTEN_ROOT_PATH)
list(REMOVE_ITEM CMAKE_FIND_ROOT_PATH "${TINYFARM_WEB_PREFIX}")
list(INSERT CMAKE_FIND_ROOT_PATH 0 "${TINYFARM_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${TINYFARM_WEB_PREFIX}")

# The engine catches the exceptions of its JSON parser where a data file is read (a broken scene
# or save file must not stop the game); emcc's default would abort at the first throw instead.
# WebAssembly's own exceptions (Chrome 95, Firefox 100, Safari 15.2 and later; the page tells an
# older browser so): emscripten's JavaScript-based ones route every call that may throw through a
# JavaScript wrapper, which made the download 34 KiB (gzipped) larger and the start a fifth slower.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")

# emcc's link step runs emscripten's JS optimiser with the node on PATH; a node that is not Debian's
# does not look in Debian's module folder, where emscripten's acorn is. Tell every link where it is.
find_path(TINYFARM_DEBIAN_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(TINYFARM_DEBIAN_NODE_MODULES)
  set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TINYFARM_DEBIAN_NODE_MODULES}")
endif()
