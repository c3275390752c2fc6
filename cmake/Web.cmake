# The web build (emcmake cmake -DSTACKRUN_WEB=ON, run by scripts/web): the same libraries as the
# native build, compiled by em++ against the dependencies scripts/web builds into
# STACKRUN_WEB_DEPS from Debian's sources. The imported targets below carry the names the
# folders link natively, so a folder's CMakeLists needs no web branch unless its sources differ.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "STACKRUN_WEB needs the emscripten toolchain: use scripts/web (emcmake cmake)")
endif()
set(STACKRUN_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Dependencies built for the web")
set(STACKRUN_WEB_OUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page goes")
if(NOT EXISTS "${STACKRUN_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No web dependencies in ${STACKRUN_WEB_DEPS}: run scripts/web")
endif()

# Routines and the frame loop's error handling need C++ exceptions, which emscripten leaves off.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten 3.1's libc++ has only <experimental/coroutine> (platform/core/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(_deps "${STACKRUN_WEB_DEPS}")
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${_deps}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${_deps}/lib/libBulletDynamics.a"
                      "${_deps}/lib/libBulletCollision.a" "${_deps}/lib/libLinearMath.a")

add_library(PNG::PNG INTERFACE IMPORTED GLOBAL)
target_include_directories(PNG::PNG SYSTEM INTERFACE "${_deps}/include")
target_link_libraries(PNG::PNG INTERFACE "${_deps}/lib/libpng16.a" "${_deps}/lib/libz.a")

# Header-only, from Debian's packages (linked into the deps folder, not all of /usr/include).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_deps}/include")
# stb is included as <stb/...> as from /usr/include natively.
include_directories(SYSTEM "${_deps}/include")

# WebGL 2 through the GLES 3 backend.
add_library(GLESv2 INTERFACE IMPORTED GLOBAL)
target_link_options(GLESv2 INTERFACE "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
