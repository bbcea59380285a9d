# The web build (emscripten; scripts/web drives it): the same rooms as the native library,
# with the host interface's page implementation (host/web/) in place of the JNI one, linked
# with the native launcher's own main into numbrook.js + numbrook.wasm + numbrook.data.
# The top level includes this after gathering the rooms' sources and stops after it.

# A host source that reaches the JVM (jni.h, the JNI helpers, a header javac generates) is
# the JNI implementation, and one that reaches libcurl is the desktop's downloader; host/web/
# replaces them. The Java desktop host's native half has no place in a page.
set(nb_web_sources "")
foreach(src IN LISTS NB_LIB_SOURCES)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
  if(rel MATCHES "^app/desktop/")
    continue()
  endif()
  if(rel MATCHES "^host/" AND NOT rel MATCHES "^host/web/")
    file(STRINGS ${src} jni_include
         REGEX "^#include [<\"](jni\\.h|curl/curl\\.h|host/ZrJniHelper\\.h|host/ZoJniCall\\.h|com_brellix_[A-Za-z0-9_]*\\.h)[>\"]")
    if(jni_include)
      continue()
    endif()
  endif()
  list(APPEND nb_web_sources ${src})
endforeach()

# No install tree in a page: the preloaded resources are at /assets (BrowserLoop adds them).
target_compile_definitions(nb_engine_core PRIVATE NB_ASSETS_FROM_BINDIR="assets"
                           NB_ASSETS_FROM_LIBDIR="assets")

add_library(numbrook STATIC ${nb_web_sources} web/libc/arc4random.cpp
            $<TARGET_OBJECTS:nb_engine_core>)
target_include_directories(numbrook PUBLIC ${CMAKE_SOURCE_DIR})
# What emscripten's C library lacks (arc4random).
target_include_directories(numbrook BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/web/libc/include)
target_compile_options(numbrook PRIVATE ${NB_WARNINGS})
# The page's bytes are its load time: optimised for size (after the build type's -O3, so it
# wins), at the link too.
set(NB_WEB_LTO ON CACHE BOOL "Link-time optimisation of the page's own code (about 1 % of the wasm)")
set(nb_web_optimise $<$<NOT:$<CONFIG:Debug>>:-Oz> $<$<BOOL:${NB_WEB_LTO}>:-flto>)
target_compile_options(numbrook PRIVATE ${nb_web_optimise})
target_compile_options(nb_engine_core PRIVATE ${nb_web_optimise})
target_compile_definitions(numbrook PUBLIC $<$<CONFIG:Debug>:NB_DEBUG=1>)
# Where players send feedback: the thanks for rating names it (empty: thanks only). As a C
# string literal: backslashes and quotes escaped.
string(REPLACE "\\" "\\\\" nb_feedback_literal "${NB_FEEDBACK_PLACE}")
string(REPLACE "\"" "\\\"" nb_feedback_literal "${nb_feedback_literal}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/host/web/ZoOSInterfaceWeb.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             "NB_FEEDBACK_PLACE=\"${nb_feedback_literal}\"")
target_link_libraries(numbrook PUBLIC ${NB_THIRD_PARTY_LIBS})

# Resources: the native asset pipeline's output (its tools run on the build machine), staged
# by scripts/web without CMake's bookkeeping files.
set(NB_WEB_ASSET_DIR "" CACHE PATH "Resources to preload into the page (scripts/web stages them)")
if(NOT IS_DIRECTORY "${NB_WEB_ASSET_DIR}")
  message(FATAL_ERROR "NB_WEB_ASSET_DIR must name the staged resources (scripts/web sets it)")
endif()
file(GLOB_RECURSE nb_web_assets CONFIGURE_DEPENDS ${NB_WEB_ASSET_DIR}/*)

# The page's program is the native launcher's main: the same application is made the same way.
add_executable(numbrook_web app/launcher/main.cpp)
set_target_properties(numbrook_web PROPERTIES OUTPUT_NAME numbrook SUFFIX .js)
target_compile_options(numbrook_web PRIVATE ${NB_WARNINGS})
target_link_libraries(numbrook_web PRIVATE numbrook -lidbfs.js)
# NOTE: nothing waits for the browser (a flush is kept in synchronous local storage), so no
# ASYNCIFY, which would add a fifth to the wasm. autoResumeAudioContext and dynCall must be
# linked in, or audio stops with a ReferenceError.
# In a file: the build tool would double the "$" of the names on a command line.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The resources come in packages the page picks (web/page.js): their loaders need the file
# system and these runtime calls.
file(WRITE ${CMAKE_BINARY_DIR}/runtime-methods.json
  "[\"FS\", \"ccall\", \"addRunDependency\", \"removeRunDependency\", \"FS_createPath\", \"FS_createDataFile\", \"FS_createPreloadedFile\"]\n")
target_compile_options(numbrook_web PRIVATE ${nb_web_optimise})
target_link_options(numbrook_web PRIVATE ${nb_web_optimise}
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=@${CMAKE_BINARY_DIR}/runtime-methods.json"
  --pre-js ${CMAKE_SOURCE_DIR}/web/storage-pre.js
  --js-library ${CMAKE_SOURCE_DIR}/web/library.js)
set_property(TARGET numbrook_web APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/web/storage-pre.js ${CMAKE_SOURCE_DIR}/web/library.js)

# The resource packages: the common ones, each image class alone (a page fetches only its
# own), and the demos' font, which only a demo fetches. --from-emcc: the loaders use the
# page's Module (web/page.js makes it first) rather than making their own; the program has the
# file system they need (FORCE_FILESYSTEM above).
set(nb_packager python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
set(nb_web_packages "")
function(nb_web_package name)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.data ${CMAKE_BINARY_DIR}/${name}.js
    COMMAND ${nb_packager} ${name}.data ${ARGN} --js-output=${name}.js --no-node --from-emcc
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${nb_web_assets} COMMENT "Packing the page's ${name}" VERBATIM)
  list(APPEND nb_web_packages ${CMAKE_BINARY_DIR}/${name}.data ${CMAKE_BINARY_DIR}/${name}.js)
  set(nb_web_packages ${nb_web_packages} PARENT_SCOPE)
endfunction()
# The music is an eighth of a first visit and is not heard before the player's first touch:
# the page fetches it once the game is on screen (web/page.js names it for the engine).
set(nb_web_late_music bg_timeschange.mp3)
nb_web_package(assets-core --preload ${NB_WEB_ASSET_DIR}@/assets
               --exclude "*/images-small" "*/images-medium" "*/demo_font*" "*/${nb_web_late_music}")
nb_web_package(assets-music --preload ${NB_WEB_ASSET_DIR}/${nb_web_late_music}@/assets/${nb_web_late_music})
nb_web_package(images-small --preload ${NB_WEB_ASSET_DIR}/images-small@/assets/images-small)
nb_web_package(images-medium --preload ${NB_WEB_ASSET_DIR}/images-medium@/assets/images-medium)
file(GLOB nb_web_demo_font ${NB_WEB_ASSET_DIR}/demo_font*)
set(nb_web_demo_args "")
foreach(f IN LISTS nb_web_demo_font)
  get_filename_component(n ${f} NAME)
  list(APPEND nb_web_demo_args ${f}@/assets/${n})
endforeach()
nb_web_package(assets-demo --preload ${nb_web_demo_args})

# Our own page beside the program (emcc's generated page is not used).
configure_file(web/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
configure_file(web/page.js ${CMAKE_BINARY_DIR}/page.js COPYONLY)

# The published folder (site/): only the page's files, named by their contents, with the
# manifest, icons, offline worker and compressed copies. scripts/web serves it.
find_program(NB_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(NB_BROTLI brotli)
set(nb_site_sources ${CMAKE_SOURCE_DIR}/web/make_site.py ${CMAKE_SOURCE_DIR}/web/sw.js
    ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/assets/icon/numbrook.svg
    ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/index.html
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/make_site.py --build ${CMAKE_BINARY_DIR}
          --out ${CMAKE_BINARY_DIR}/site --web ${CMAKE_SOURCE_DIR}/web
          --icon ${CMAKE_SOURCE_DIR}/assets/icon/numbrook.svg --rsvg ${NB_RSVG_CONVERT}
          "--brotli=${NB_BROTLI}"
  DEPENDS numbrook_web ${nb_web_packages} ${nb_site_sources}
          ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/page.js
  COMMENT "Publishing the page in site/" VERBATIM)
add_custom_target(numbrook_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site/index.html)
