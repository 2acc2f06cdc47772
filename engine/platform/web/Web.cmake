# The browser build, configured by scripts/web.sh with emcmake: the game
# alone, on emscripten's own SDL 1.2, with zlib and libpng compiled for it
# into NINEFOLD_WEB_DEPS and the native build's pictures and sounds packed
# beside it.
set(NINEFOLD_WEB_DEPS "" CACHE PATH "Where scripts/web.sh installed zlib and libpng for the browser")
file(GLOB GAME_SOURCES CONFIGURE_DEPENDS
  app/*.cpp engine/*.cpp stages/*.cpp hud/*.cpp hero/*.cpp enemies/*.cpp bosses/*.cpp shots/*.cpp replay/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
# No libcurl in the browser: its board client sends nothing.
list(FILTER GAME_SOURCES EXCLUDE REGEX "/app/BoardClient\\.cpp$")
add_library(ninefold_game STATIC ${GAME_SOURCES} app/web/BoardClient.cpp engine/platform/Web.cpp)
target_include_directories(ninefold_game PUBLIC ${CMAKE_SOURCE_DIR} ${NINEFOLD_WEB_DEPS}/include)
target_link_libraries(ninefold_game PUBLIC ${NINEFOLD_WEB_DEPS}/lib/libpng16.a ${NINEFOLD_WEB_DEPS}/lib/libz.a)
set_source_files_properties(engine/Version.cpp PROPERTIES
  COMPILE_DEFINITIONS NINEFOLD_VERSION="${PROJECT_VERSION}")

add_executable(ninefold app/main.cpp)
target_link_libraries(ninefold PRIVATE ninefold_game)
set(web ${CMAKE_SOURCE_DIR}/engine/platform/web)
target_link_options(ninefold PRIVATE
  # The frame loops block in SDL_Delay as on the desktop; asyncify lets the
  # browser draw and take input while they wait.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # IMG_Load decodes with stb_image, which the browser's SDL calls by name.
  -sSTB_IMAGE=1 -sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_stbi_load','_stbi_load_from_memory','_stbi_image_free']
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=1
  -sEXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS','addRunDependency','removeRunDependency']
  "SHELL:--js-library ${web}/library.js"
  "SHELL:--preload-file ${NINEFOLD_ASSETS}/Images@/game/Images"
  "SHELL:--preload-file ${NINEFOLD_ASSETS}/Sound@/game/Sound")
# scripts/web.sh rewrites the data's list of hashes when the data changes.
set_property(TARGET ninefold APPEND PROPERTY LINK_DEPENDS ${web}/library.js ${NINEFOLD_ASSETS}.sum)

# The music worker: the generator's synthesiser and the music's scores, run
# by the page to make each track where it plays (engine/platform/web/music.js).
add_executable(ninefold-music
  tools/web/MusicWorker.cpp tools/kit/Synth.cpp tools/kit/Instruments.cpp tools/kit/Wav.cpp
  tools/sound/Music.cpp tools/sound/MenuMusic.cpp tools/sound/StageMusic.cpp tools/sound/JingleMusic.cpp)
target_include_directories(ninefold-music PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_options(ninefold-music PRIVATE
  --no-entry -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2147483648
  -sEXPORTED_FUNCTIONS=['_ninefold_trackCount','_ninefold_trackPath','_ninefold_trackSeconds','_ninefold_renderTrack','_ninefold_renderedBytes']
  "SHELL:--post-js ${CMAKE_SOURCE_DIR}/tools/web/music-worker.js")
set_property(TARGET ninefold-music APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/music-worker.js)
