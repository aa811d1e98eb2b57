# The browser build (emscripten). tools/build-web builds the libraries into WH_WEB_DEPS first;
# this file links the game against them and lays out the page in the build folder:
#   whiskerhouse.js / .wasm   the program
#   whiskerhouse.data(.js)    assets, settings and the cut fonts, packed once
#   index.html, app.js, sw.js, manifest.webmanifest, icons   from web/
set(WH_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Libraries built by tools/build-web")
set(WH_WEB_PREFIX "${WH_WEB_DEPS}/prefix")
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype sqlite3)
  if(NOT EXISTS "${WH_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is not in ${WH_WEB_PREFIX}/lib: run tools/build-web")
  endif()
endforeach()

add_library(wh_web_libs INTERFACE)
# Our SDL2 before the SDL headers emscripten keeps in its own system folder.
target_include_directories(wh_web_libs BEFORE INTERFACE "${WH_WEB_PREFIX}/include/SDL2"
                           "${WH_WEB_PREFIX}/include")
target_include_directories(wh_web_libs INTERFACE "${CMAKE_SOURCE_DIR}/src/platform/web/include")
target_compile_options(wh_web_libs INTERFACE -fexceptions
                       "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/include/wh_web_compat.h")
target_link_libraries(wh_web_libs INTERFACE
  "${WH_WEB_PREFIX}/lib/libSDL2_mixer.a" "${WH_WEB_PREFIX}/lib/libSDL2_ttf.a"
  "${WH_WEB_PREFIX}/lib/libfreetype.a" "${WH_WEB_PREFIX}/lib/libSDL2_image.a"
  "${WH_WEB_PREFIX}/lib/libSDL2.a" "${WH_WEB_PREFIX}/lib/libsqlite3.a")
set(WH_PLATFORM_LIBS wh_web_libs)

# The packed data is mounted at the file system's root, the program's own folder there, where
# the program looks for assets/ and config/ as it does beside an unpacked desktop program.

# The desktop's curl transport gives way to the browser's fetch; the web/ folders join in.
function(wh_filter_platform_sources list)
  list(FILTER ${list} EXCLUDE REGEX ".*/src/platform/http\\.cpp$")
  set(${list} ${${list}} PARENT_SCOPE)
endfunction()

# Debian's own Python, which has Debian's fonttools.
find_program(WH_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(WH_FILE_PACKAGER "/usr/share/emscripten/tools/file_packager.py" CACHE FILEPATH
    "emscripten's file packager")

function(wh_add_web_program)
  set(out "${CMAKE_BINARY_DIR}")
  add_executable(whiskerhouse src/app/web/main.cpp)
  wh_link_game(whiskerhouse)
  set_target_properties(whiskerhouse PROPERTIES SUFFIX ".js")
  target_link_options(whiskerhouse PRIVATE
    -fexceptions
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=1048576
    "-sASYNCIFY_IMPORTS=['emscripten_sleep','wh_next_frame']"
    -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=['_main','_wh_progress','_wh_touch_point']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
    "--js-library=${CMAKE_SOURCE_DIR}/web/library.js"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['wh_sdl_needs']"
    "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js")
  set_property(TARGET whiskerhouse APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js"
               "${CMAKE_SOURCE_DIR}/web/library.js")

  # Fonts cut to the characters the game can show.
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.json")
  add_custom_command(
    OUTPUT "${out}/fonts/.done"
    COMMAND ${WH_DEBIAN_PYTHON} "${CMAKE_SOURCE_DIR}/tools/web/subset-fonts"
            "${CMAKE_SOURCE_DIR}" "${out}/fonts"
    COMMAND ${CMAKE_COMMAND} -E touch "${out}/fonts/.done"
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/subset-fonts" ${text_sources}
    COMMENT "Cutting the fonts to the game's characters")

  # Sounds as Ogg Vorbis: about a fifth of the WAV's bytes; the game takes either.
  find_program(WH_OGGENC oggenc REQUIRED)
  file(GLOB sound_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/Sounds/*.wav")
  set(ogg_files)
  foreach(wav ${sound_files})
    get_filename_component(name "${wav}" NAME_WE)
    add_custom_command(OUTPUT "${out}/sounds/${name}.ogg"
                       COMMAND ${CMAKE_COMMAND} -E make_directory "${out}/sounds"
                       COMMAND ${WH_OGGENC} --quiet -q 4 -o "${out}/sounds/${name}.ogg" "${wav}"
                       DEPENDS "${wav}")
    list(APPEND ogg_files "${out}/sounds/${name}.ogg")
  endforeach()

  # Everything the program reads at run time, in one file the browser caches.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*"
       "${CMAKE_SOURCE_DIR}/config/*")
  add_custom_command(
    OUTPUT "${out}/whiskerhouse.data" "${out}/whiskerhouse-data.js"
    COMMAND ${CMAKE_COMMAND} -E env "EM_CONFIG=$ENV{EM_CONFIG}" "EM_CACHE=$ENV{EM_CACHE}"
            ${WH_DEBIAN_PYTHON} "${WH_FILE_PACKAGER}" "${out}/whiskerhouse.data"
            "--js-output=${out}/whiskerhouse-data.js" --exclude "*.md" --exclude "*.wav"
            --preload "${CMAKE_SOURCE_DIR}/assets@/assets"
            "${CMAKE_SOURCE_DIR}/config@/config" "${out}/fonts@/assets/Fonts"
            "${out}/sounds@/assets/Sounds"
            > "${out}/file_packager.log"
    DEPENDS ${content} "${out}/fonts/.done" ${ogg_files}
    COMMENT "Packing the game's data")

  # The page beside the program, and the loading scene's pictures the page shows while the
  # rest downloads.
  file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
  list(FILTER page_files EXCLUDE REGEX ".*/(pre|library)\\.js$")
  file(GLOB loading_art CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/Textures/Loading/*.svg")
  set(page_outputs)
  foreach(f ${page_files} ${loading_art})
    get_filename_component(name "${f}" NAME)
    if(f IN_LIST loading_art)
      set(name "loading/${name}")
    endif()
    add_custom_command(OUTPUT "${out}/${name}"
                       COMMAND ${CMAKE_COMMAND} -E copy "${f}" "${out}/${name}" DEPENDS "${f}")
    list(APPEND page_outputs "${out}/${name}")
  endforeach()
  add_custom_target(wh_web_page ALL DEPENDS ${page_outputs} "${out}/whiskerhouse.data")
endfunction()
