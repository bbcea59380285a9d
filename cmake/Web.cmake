# The web build (emscripten; scripts/web drives it): the same rooms as the native library,
# with the host interface's page implementation (host/web/) in place of the JNI one, linked
# with the native launcher's own main into numbrook.js + numbrook.wasm + numbrook.data.
# The top level includes this after gathering the rooms' sources and stops after it.

# A host source that reaches the JVM (jni.h, the JNI helpers, a header javac generates) is
# the JNI implementation; host/web/ replaces it. The Java desktop host's native half has no
# place in a page.
set(nb_web_sources "")
foreach(src IN LISTS NB_LIB_SOURCES)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
  if(rel MATCHES "^app/desktop/")
    continue()
  endif()
  if(rel MATCHES "^host/" AND NOT rel MATCHES "^host/web/")
    file(STRINGS ${src} jni_include
         REGEX "^#include [<\"](jni\\.h|host/ZrJniHelper\\.h|host/ZoJniCall\\.h|com_brellix_[A-Za-z0-9_]*\\.h)[>\"]")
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
set(nb_web_optimise $<$<NOT:$<CONFIG:Debug>>:-Oz>)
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
target_compile_options(numbrook_web PRIVATE ${nb_web_optimise})
target_link_options(numbrook_web PRIVATE ${nb_web_optimise}
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
  --pre-js ${CMAKE_SOURCE_DIR}/web/storage-pre.js
  --preload-file ${NB_WEB_ASSET_DIR}@/assets)
set_property(TARGET numbrook_web APPEND PROPERTY LINK_DEPENDS ${nb_web_assets}
             ${CMAKE_SOURCE_DIR}/web/storage-pre.js)

# Our own page beside the program (emcc's generated page is not used).
configure_file(web/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
configure_file(web/page.js ${CMAKE_BINARY_DIR}/page.js COPYONLY)
