# Keeps the middle of the game layered: a file may include only files of its own layer or of a
# lower one, so no include circle can close between the table, the session, the presentation and
# the interface. Layers, lowest first:
#   0 rules/, base/        plain records and rules
#   1 util/                singletons, pools, screen helpers
#   2 ui/                  dialog framework, event hub, localization, controls
#   3 table/               the table controller and the cards
#   4 presentation/        animations, sound, orientation, cinematics (they play the table's cards)
#   5 ui/GameplayUI, ui/HudScene   the HUD
#   6 session/             the owner of the game in progress
#   7 ui/screens/, ui/DialogScene  the screens and their templates
#   8 session/MainScene    the main scene's assembly
# Folders outside these (engine, progression, services, assets, solver) are not checked here.
#
# Any include of a higher layer fails the check: an interface in a lower layer (util/GameSession,
# util/LayoutOrientation) or a record on the event hub (DeskChange, TableCue) takes its place.
cmake_minimum_required(VERSION 3.25)

function(layer_of path out)
  string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${path}")
  set(level "")
  if(unit STREQUAL "session/MainScene")
    set(level 8)
  elseif(unit MATCHES "^ui/screens/" OR unit STREQUAL "ui/DialogScene")
    set(level 7)
  elseif(unit MATCHES "^session/")
    set(level 6)
  elseif(unit STREQUAL "ui/GameplayUI" OR unit STREQUAL "ui/HudScene")
    set(level 5)
  elseif(unit MATCHES "^presentation/")
    set(level 4)
  elseif(unit MATCHES "^table/")
    set(level 3)
  elseif(unit MATCHES "^ui/")
    set(level 2)
  elseif(unit MATCHES "^util/")
    set(level 1)
  elseif(unit MATCHES "^(rules|base)/")
    set(level 0)
  endif()
  set(${out} "${level}" PARENT_SCOPE)
endfunction()

set(failures "")
foreach(folder rules base util ui table presentation session)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file ${files})
    layer_of("${file}" from)
    file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" target "${line}")
      layer_of("${target}" to)
      if(from STREQUAL "" OR to STREQUAL "")
        continue()
      endif()
      if(to GREATER from)
        string(APPEND failures "  upward include: ${file} ${target} (layer ${from} includes layer ${to})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Include layers:\n${failures}")
endif()
message(STATUS "Include layers hold")
