# Toolchain for the web build: Debian's emscripten, with the dependency prefix that
# scripts/web-deps builds (pass -DNB_WEB_PREFIX=...; scripts/web does).
# NOTE: the prefix must come first on both search paths, or find_package(SDL2) takes
# emscripten's own stub config.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT NB_WEB_PREFIX AND DEFINED ENV{NB_WEB_PREFIX})
  set(NB_WEB_PREFIX "$ENV{NB_WEB_PREFIX}")
endif()
if(NOT NB_WEB_PREFIX OR NOT EXISTS "${NB_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "NB_WEB_PREFIX must name a prefix built by scripts/web-deps")
endif()
set(NB_WEB_PREFIX "${NB_WEB_PREFIX}" CACHE PATH "Dependency prefix of the web build")
# try_compile projects read this file again: they need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NB_WEB_PREFIX)
list(PREPEND CMAKE_PREFIX_PATH "${NB_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${NB_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${NB_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
