# The level and title tables of resources/Progression are compiled into the game as its fallback:
# a table file that is missing or broken at run time leaves the copy of build time.
set(_tables_dir ${CMAKE_SOURCE_DIR}/resources/Progression)
set(_tables_files ${_tables_dir}/UserLevelConfig.json ${_tables_dir}/UserLevelRequire.txt ${_tables_dir}/UserTitles.csv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_tables_files})
file(READ ${_tables_dir}/UserLevelConfig.json SOLITAIRE_LEVEL_SETTINGS)
file(READ ${_tables_dir}/UserLevelRequire.txt SOLITAIRE_LEVEL_REQUIRE)
file(READ ${_tables_dir}/UserTitles.csv SOLITAIRE_TITLES)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuiltInTables.inc.in
               ${CMAKE_BINARY_DIR}/generated_include/progression/BuiltInTables.inc @ONLY)
target_include_directories(game PRIVATE ${CMAKE_BINARY_DIR}/generated_include)
