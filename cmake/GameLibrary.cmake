# The game proper is one library on top of the engine (and the plain rules core).
# Its sources are gathered from the subsystem folders, so each subsystem adds files
# without touching a shared list.
set(SOLITAIRE_GAME_DIRS util session table progression presentation ui assets services)
set(_game_sources)
foreach(dir ${SOLITAIRE_GAME_DIRS})
  file(GLOB_RECURSE _dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND _game_sources ${_dir_sources})
endforeach()
if(_game_sources)
  add_library(game STATIC ${_game_sources})
  target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(game PUBLIC engine)
  # The local layers of the platform services: the cloud node store and the store configuration's cipher.
  target_link_libraries(game PRIVATE SQLite::SQLite3 PkgConfig::SODIUM)
  if(TARGET rules)
    target_link_libraries(game PUBLIC rules)
  endif()
  # The exact solver behind the hint (plain C++ on the rules core).
  if(TARGET solver_exact)
    target_link_libraries(game PUBLIC solver_exact)
  endif()
endif()
# The game reaches the generated art and sounds through assets/GameArt (the folder is a build output).
if(TARGET game AND COMMAND solitaire_use_generated_assets)
  solitaire_use_generated_assets(game)
endif()
# In the browser build the art is preloaded at /generated (cmake/WebPage.cmake).
if(TARGET game AND SOLITAIRE_WEB)
  target_compile_definitions(game PRIVATE SOLITAIRE_GENERATED_DIR="/generated")
endif()
if(TARGET game)
  include(${CMAKE_SOURCE_DIR}/cmake/ProgressionTables.cmake)
endif()
