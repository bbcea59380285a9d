cmake_minimum_required(VERSION 3.25)
# Fails when an include points up a layer. Run as: cmake -DROOT=<source dir> -P CheckLayers.cmake
# Each room lists the rooms it may include; the engine's display-free half (core, actions,
# events) may not include its SDL backend or any SDL header.
set(engine_half "engine/core;engine/actions;engine/events")
set(allowed_engine/core    ${engine_half})
set(allowed_engine/actions ${engine_half})
set(allowed_engine/events  ${engine_half})
set(allowed_engine/sdl     ${engine_half} engine/sdl)
set(allowed_core           ${engine_half} engine/sdl core)
# The host interface headers (the zos calls, their callback setters and delegates) are the
# program's platform interface: declarations only, open to every room above the engine, like
# a system header. The host bridge's implementation posts into the dispatch, so it sits above
# the messaging room, which uses the bridge only through those headers.
set(host_interface "host/ZoOSInterface.h")
set(allowed_messaging      ${allowed_core} messaging)
set(allowed_host           ${allowed_messaging} host)
set(allowed_widgets        ${allowed_messaging} widgets)
set(allowed_ui             ${allowed_widgets} ui)
# The rules reach the UI layer and the engine, never the host bridge or the messaging.
set(allowed_game/rules     ${engine_half} engine/sdl core widgets ui game/rules)
set(allowed_game/screens   ${allowed_ui} game/rules game/screens)
set(allowed_demo           ${allowed_ui} demo)
# The Java desktop host's native half starts the program, as the native launcher does.
set(allowed_host/desktop   ${allowed_game/screens} demo host host/desktop)

set(failures "")
foreach(room engine/core engine/actions engine/events engine/sdl core host host/desktop messaging
             widgets ui game/rules game/screens demo)
  file(GLOB_RECURSE files ${ROOT}/${room}/*.h ${ROOT}/${room}/*.cpp)
  if(room STREQUAL "host")
    list(FILTER files EXCLUDE REGEX "/host/desktop/")
  endif()
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" target "${line}")
      file(RELATIVE_PATH rel ${ROOT} ${file})
      if(target MATCHES "^SDL" AND room IN_LIST engine_half)
        list(APPEND failures "${rel}: ${target} (the engine core needs no SDL)")
        continue()
      endif()
      if(NOT line MATCHES "\"")
        continue()
      endif()
      # The room an include lands in: the longest known room that prefixes it.
      set(dest "")
      foreach(candidate engine/core engine/actions engine/events engine/sdl game/rules game/screens
                        host/desktop core host messaging widgets ui demo launcher hostapp tests tools)
        if(target MATCHES "^${candidate}/")
          set(dest ${candidate})
          break()
        endif()
      endforeach()
      if(dest STREQUAL "")
        continue()  # a local include beside the file
      endif()
      if(target IN_LIST host_interface AND NOT room MATCHES "^(engine/.*|game/rules)$")
        continue()
      endif()
      if(NOT dest IN_LIST allowed_${room})
        list(APPEND failures "${rel}: ${target} (${room} may not include ${dest})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes that point up a layer:\n  ${text}")
endif()
message(STATUS "layering: every include points down")
