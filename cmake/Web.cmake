# The browser build (emscripten, `make web`): the game alone, over the libraries that
# scripts/build-web-deps builds into SOLITAIRE_WEB_PREFIX, with the header-only libraries taken from
# the host's Debian headers. The targets carry the names the native build finds, so the subsystem
# folders link the same names either way. No threads, no sound, no libcurl: the engine picks its
# browser backends where those are missing.
set(SOLITAIRE_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Libraries built for emscripten")
if(NOT EXISTS "${SOLITAIRE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${SOLITAIRE_WEB_PREFIX}: run scripts/build-web-deps first (make web does)")
endif()
set(SOLITAIRE_WEB_HOST_INCLUDE "/usr/include" CACHE PATH "Where the host's header-only libraries are")
# The generated art of a native build (the art generator runs natively).
set(SOLITAIRE_WEB_GENERATED "${CMAKE_SOURCE_DIR}/build/generated" CACHE PATH "Generated art and sounds of a native build")

# Only the header-only libraries of the host, never its C library headers: each one gets a link in
# a folder of its own.
set(_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_host_headers})
foreach(dir nlohmann fmt spdlog CLI)
  if(NOT EXISTS ${SOLITAIRE_WEB_HOST_INCLUDE}/${dir})
    message(FATAL_ERROR "${SOLITAIRE_WEB_HOST_INCLUDE}/${dir} is missing (scripts/install-deps installs it)")
  endif()
  file(CREATE_LINK ${SOLITAIRE_WEB_HOST_INCLUDE}/${dir} ${_host_headers}/${dir} SYMBOLIC)
endforeach()

function(_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(W "" "" "INCLUDE;DEFINES;LINK" ${ARGN})
  if(W_INCLUDE)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${W_INCLUDE})
  endif()
  if(W_DEFINES)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${W_DEFINES})
  endif()
  if(W_LINK)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${W_LINK})
  endif()
endfunction()

function(_web_static name file)
  if(NOT EXISTS ${SOLITAIRE_WEB_PREFIX}/lib/${file})
    message(FATAL_ERROR "${SOLITAIRE_WEB_PREFIX}/lib/${file} is missing: run scripts/build-web-deps")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${SOLITAIRE_WEB_PREFIX}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${SOLITAIRE_WEB_PREFIX}/include;${SOLITAIRE_WEB_PREFIX}/include/SDL2")
  if(ARGN)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
  endif()
endfunction()

_web_interface(nlohmann_json::nlohmann_json INCLUDE ${_host_headers})
_web_interface(fmt::fmt INCLUDE ${_host_headers} DEFINES FMT_HEADER_ONLY=1)
_web_interface(spdlog::spdlog INCLUDE ${_host_headers} DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL LINK fmt::fmt)
_web_interface(CLI11::CLI11 INCLUDE ${_host_headers})
_web_interface(Threads::Threads)
# Web requests go through the browser's fetch (engine/net/NetManagerFetch.cpp).
_web_interface(CURL::libcurl LINK "-sFETCH=1")
# Sound: SDL2_mixer is not built for the browser; a stand-in header says so when the device opens.
_web_interface(SDL2_mixer::SDL2_mixer INCLUDE ${CMAKE_SOURCE_DIR}/engine/platform/web/include)

_web_static(SDL2::SDL2 libSDL2.a)
_web_static(freetype_web libfreetype.a)
_web_static(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
_web_static(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 freetype_web)
_web_static(LibLZMA::LibLZMA liblzma.a)
_web_static(SQLite::SQLite3 libsqlite3.a)
_web_static(PkgConfig::SODIUM libsodium.a)

# Exceptions are caught (JSON parsing, file system): emscripten turns catching off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang names GCC-only warnings and a few of its own the code base never had to meet.
add_compile_options(-Wno-unknown-warning-option)
# -O2: most of -O3's speed for a shorter build (CI builds the page on two cores); no LTO.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
# clang 14 with this libc++ only has the experimental coroutine traits (the code includes the
# standard header where there is one), and warns about constants that GCC lets pass.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-const-variable)
