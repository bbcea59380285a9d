cmake_minimum_required(VERSION 3.25)
# The layering check refuses upward includes: a scratch tree with one planted include of each
# kind must fail, naming every one, while the same tree without them passes.
# Run as: cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/core/ZoString.h "#pragma once\n")
file(WRITE ${WORK}/ui/LuScene.h "#include \"core/ZoString.h\"\n#include \"platform/ZoOSInterface.h\"\n")
file(WRITE ${WORK}/platform/ZoOSInterface.h "#pragma once\n#include \"platform/ZoPlatformLog.h\"\n")
file(WRITE ${WORK}/app/desktop/Natives.cpp "#include \"game/screens/KoAppDelegate.h\"\n#include \"host/ZrJniHelper.h\"\n")

function(run_check expect_ok)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(check_out "${out}${err}" PARENT_SCOPE)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "a tree whose includes all point down was refused:\n${out}${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "planted upward includes passed the check:\n${out}${err}")
  endif()
endfunction()

run_check(TRUE)

# Each planted include, and the words the check must report for it.
set(plants
  "platform/ZoOSInterface.h|core/ZoString.h|platform may not include core"
  "core/ZoSystem.cpp|ui/LuScene.h|core may not include ui"
  "messaging/ZoMessageAlert.cpp|host/ZrJniHelper.h|messaging may not include host"
  "host/ZoHostCallbacks.cpp|app/desktop/ZoDesktopApplication.h|host may not include app/desktop"
  "game/rules/KoGrid.cpp|platform/ZoOSInterface.h|game/rules may not include platform"
  "game/screens/KoHomeView.cpp|app/launcher/main.h|game/screens may not include app/launcher"
  "engine/core/Log.h|SDL.h|the engine core needs no SDL")
foreach(plant IN LISTS plants)
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 1 target)
  if(EXISTS ${WORK}/${file})
    file(APPEND ${WORK}/${file} "#include \"${target}\"\n")
  else()
    file(WRITE ${WORK}/${file} "#include \"${target}\"\n")
  endif()
endforeach()
run_check(FALSE)
foreach(plant IN LISTS plants)
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 1 target)
  list(GET parts 2 words)
  string(FIND "${check_out}" "${file}: ${target} (${words})" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report ${file} including ${target}:\n${check_out}")
  endif()
endforeach()
message(STATUS "every planted upward include was refused")
