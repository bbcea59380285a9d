# Every third-party dependency, found the Debian way. The matching Debian
# package list is scripts/packages.txt.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)   # the web build's own prefix
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)   # no version: Debian's version file is broken
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(nlohmann_json 3 REQUIRED CONFIG)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
# No libbsd: glibc 2.36 has arc4random itself, and nothing else of libbsd is used.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# libcurl's headers only: the downloader loads the library when it first needs it
# (host/ZoCurlLoader.cpp), so a start maps none of its libraries.
add_library(nb_curl_headers INTERFACE)
target_include_directories(nb_curl_headers INTERFACE ${CURL_INCLUDE_DIRS})
target_compile_options(nb_curl_headers INTERFACE ${CURL_CFLAGS_OTHER})

# JNI and Java (host bridge, desktop host)
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(Java 17 REQUIRED COMPONENTS Development)
include(UseJava)
find_package(JNI REQUIRED COMPONENTS JVM)

if(NB_BUILD_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()

# SDL_mixer's, SDL_ttf's and SDL_image's headers only: the engine opens them when sound, text
# or a picture other than a PNG is first needed (engine/sdl/LateSdlLibraries.cpp); PNGs decode
# through libpng. Programs that call them directly link them.
add_library(nb_sdl_late_headers INTERFACE)
target_include_directories(nb_sdl_late_headers INTERFACE
  $<TARGET_PROPERTY:SDL2_image::SDL2_image,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>
  $<TARGET_PROPERTY:SDL2_ttf::SDL2_ttf,INTERFACE_INCLUDE_DIRECTORIES>)

# What the engine's display-free half may use: no SDL.
set(NB_ENGINE_CORE_LIBS
    nlohmann_json::nlohmann_json ZLIB::ZLIB PkgConfig::MINIZIP Threads::Threads)
set(NB_THIRD_PARTY_LIBS
    SDL2::SDL2 PNG::PNG nb_sdl_late_headers
    nlohmann_json::nlohmann_json ZLIB::ZLIB PkgConfig::MINIZIP nb_curl_headers
    ${CMAKE_DL_LIBS} Threads::Threads JNI::JNI)
