# The web build's dependencies: static libraries in the prefix that scripts/web-deps builds
# (the toolchain file cmake/Emscripten.cmake puts it on the search paths). Same variables
# as cmake/Dependencies.cmake; no JNI, libbsd or libcurl in a page.

# A throw must unwind as on the desktop, not abort.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Static libraries only; there is nothing to relocate.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

find_package(Threads REQUIRED)   # empty: the page runs on one thread
# SDL2_image's static config asks for these even with its stb backend.
foreach(unused JPEG PNG)
  if(NOT TARGET ${unused}::${unused})
    add_library(${unused}::${unused} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# Static installs export only the -static names.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
find_package(ZLIB REQUIRED)

foreach(lib minizip vorbisfile vorbis ogg mpg123 harfbuzz freetype)
  find_library(NB_WEB_LIB_${lib} ${lib} REQUIRED)
endforeach()
add_library(nb_web_minizip INTERFACE)
target_include_directories(nb_web_minizip INTERFACE ${NB_WEB_PREFIX}/include/minizip)
target_link_libraries(nb_web_minizip INTERFACE ${NB_WEB_LIB_minizip} ZLIB::ZLIB)
add_library(nb_web_json INTERFACE)
target_include_directories(nb_web_json INTERFACE ${NB_WEB_PREFIX}/include)

set(NB_ENGINE_CORE_LIBS nb_web_json ZLIB::ZLIB nb_web_minizip Threads::Threads)
# The satellites' codecs are linked explicitly: the static configs leave them out.
set(NB_THIRD_PARTY_LIBS
    SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image SDL2::SDL2
    ${NB_WEB_LIB_vorbisfile} ${NB_WEB_LIB_vorbis} ${NB_WEB_LIB_ogg} ${NB_WEB_LIB_mpg123}
    ${NB_WEB_LIB_harfbuzz} ${NB_WEB_LIB_freetype}
    nb_web_json ZLIB::ZLIB nb_web_minizip Threads::Threads)
