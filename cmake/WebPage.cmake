# The page of the browser build: the game from its browser entry, linked by emcc into
# SOLITAIRE_WEB_OUT as solitaire.js + solitaire.wasm, with the game data, the generated art and
# the fonts preloaded into solitaire.data, and index.html beside them.
set(SOLITAIRE_WEB_OUT "${CMAKE_SOURCE_DIR}/build-web/out" CACHE PATH "Folder of the built page")
set(SOLITAIRE_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of the DejaVu fonts")
# The built-in theme bundles with the browser's manifest (the manifest is sealed with the
# platform's name; the native bundler writes it with --platform WebGL).
set(SOLITAIRE_WEB_BUILTIN "${CMAKE_SOURCE_DIR}/build-web/art/ab" CACHE PATH "Built-in bundles for the browser")
if(NOT EXISTS ${SOLITAIRE_WEB_BUILTIN}/WebGL)
  message(FATAL_ERROR "No browser manifest in ${SOLITAIRE_WEB_BUILTIN}: run the bundler with --platform WebGL (make web does)")
endif()
if(NOT EXISTS ${SOLITAIRE_WEB_GENERATED}/assets.json)
  message(FATAL_ERROR "No generated art in ${SOLITAIRE_WEB_GENERATED}: build the native game first (make web does)")
endif()
foreach(font DejaVuSans DejaVuSans-Bold)
  if(NOT EXISTS ${SOLITAIRE_WEB_FONTS}/${font}.ttf)
    message(FATAL_ERROR "${SOLITAIRE_WEB_FONTS}/${font}.ttf is missing (Debian's fonts-dejavu-core)")
  endif()
endforeach()

add_executable(solitaire ${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp)
target_include_directories(solitaire PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(solitaire PRIVATE game engine)
set_target_properties(solitaire PROPERTIES OUTPUT_NAME solitaire SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SOLITAIRE_WEB_OUT})

# The generated art but its desktop bundles, which the browser's replace.
file(GLOB _generated_entries RELATIVE ${SOLITAIRE_WEB_GENERATED} ${SOLITAIRE_WEB_GENERATED}/*)
set(_generated)
foreach(entry ${_generated_entries})
  if(NOT entry STREQUAL "ab" AND NOT entry MATCHES "^\\.")
    list(APPEND _generated "--preload-file=${SOLITAIRE_WEB_GENERATED}/${entry}@/generated/${entry}")
  endif()
endforeach()

# The fonts sit where the desktop game looks for Debian's; the solver results are the tool's.
set(_preload
  "--preload-file=${CMAKE_SOURCE_DIR}/resources@/resources"
  ${_generated}
  "--preload-file=${SOLITAIRE_WEB_BUILTIN}@/generated/ab"
  "--preload-file=${SOLITAIRE_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "--preload-file=${SOLITAIRE_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  "--exclude-file=*.jsonl.xz")
target_link_options(solitaire PRIVATE
  ${_preload}
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=ccall
  -sEXIT_RUNTIME=0
  -lidbfs.js
  -lGL
  "--js-library=${CMAKE_SOURCE_DIR}/engine/platform/web/BrowserPage.js")
set_property(TARGET solitaire APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/engine/platform/web/BrowserPage.js)

# The data package is rebuilt when the game data or the art change.
file(GLOB_RECURSE _web_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/* ${SOLITAIRE_WEB_GENERATED}/assets.json)
set_property(TARGET solitaire APPEND PROPERTY LINK_DEPENDS ${_web_data})

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html ${SOLITAIRE_WEB_OUT}/index.html @ONLY)
