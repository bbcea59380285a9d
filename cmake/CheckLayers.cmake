cmake_minimum_required(VERSION 3.25)
# Fails when an include points up a layer. Run as: cmake -DROOT=<source dir> -P CheckLayers.cmake
# Each room lists the rooms it may include, all of them below it or itself; nothing is let
# through as a special case. The engine's display-free half (core, actions, events) may not
# include its SDL backend or any SDL header.
set(engine_half "engine/core;engine/actions;engine/events")
set(allowed_engine/core    ${engine_half})
set(allowed_engine/actions ${engine_half})
set(allowed_engine/events  ${engine_half})
set(allowed_engine/sdl     ${engine_half} engine/sdl)
# The host interface: declarations of the calls into the host and of its callbacks.
set(allowed_platform       ${engine_half} engine/sdl platform)
set(allowed_core           ${allowed_platform} core)
set(allowed_messaging      ${allowed_core} messaging)
# The host interface's implementations post into the dispatch.
set(allowed_host           ${allowed_messaging} host)
set(allowed_widgets        ${allowed_messaging} widgets)
set(allowed_ui             ${allowed_widgets} ui)
# The rules reach the UI layer and the engine, never the host interface or the messaging.
set(allowed_game/rules     ${engine_half} engine/sdl core widgets ui game/rules)
set(allowed_game/screens   ${allowed_ui} game/rules game/screens)
set(allowed_demo           ${allowed_ui} demo)
# The applications at the top: start-up code that assembles the game or a demo.
set(nb_app_base            ${allowed_game/screens} demo host)
set(allowed_app/launcher   ${nb_app_base} app/launcher)
set(allowed_app/desktop    ${nb_app_base} app/desktop)
set(allowed_app/web        ${nb_app_base} app/web)
# The Java host's start program opens the library at run time and includes none of it.
set(allowed_app/hoststart  app/hoststart)

set(rooms engine/core engine/actions engine/events engine/sdl platform core messaging host
          widgets ui game/rules game/screens demo app/launcher app/desktop app/web app/hoststart)
# Where an include may land: the rooms, and the folders no room may include.
set(destinations engine/core engine/actions engine/events engine/sdl game/rules game/screens
                 app/launcher app/desktop app/web app/hoststart platform core messaging host widgets ui demo
                 app hostapp tests tools bench fuzz)

set(failures "")
foreach(room IN LISTS rooms)
  file(GLOB_RECURSE files ${ROOT}/${room}/*.h ${ROOT}/${room}/*.cpp)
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
      # The room an include lands in: the first (longest) known folder that prefixes it.
      set(dest "")
      foreach(candidate IN LISTS destinations)
        if(target MATCHES "^${candidate}/")
          set(dest ${candidate})
          break()
        endif()
      endforeach()
      if(dest STREQUAL "")
        continue()  # a local include beside the file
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
