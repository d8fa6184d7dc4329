# The browser build: the game's own sources compiled by emscripten, with the libraries that
# web/deps.sh builds into its prefix (passed as CMAKE_PREFIX_PATH), and a site folder that a
# web server serves as it is: index.html, the page's script and style, the game's JS, wasm and
# data (the packaged Assets and the bundled font). scripts/web.sh drives it.

# emscripten's C++ library lacks a few C++20 pieces the engine uses: small stand-ins, found
# before its own headers.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/shims)
# The engine's errors are C++ exceptions: WebAssembly's own, which the browsers unwind in the
# wasm itself. emscripten's older kind sends every call that may throw out to JavaScript and
# back, a fifth of a frame's work. Debian's emscripten ships its C++ library built for these
# (libc++-except, libc++abi-except, libunwind-except in its cache), and web/deps.sh builds Box2D
# with the same flag: a throw from a contact callback crosses b2World::Step.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

set(TWOFLOORS_WEB_PREFIX "" CACHE PATH "The prefix web/deps.sh built the libraries into")
if(NOT TWOFLOORS_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DTWOFLOORS_WEB_PREFIX=<what web/deps.sh printed>")
endif()
list(APPEND CMAKE_PREFIX_PATH "${TWOFLOORS_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${TWOFLOORS_WEB_PREFIX}")

# Header-only libraries come from Debian's own packages, as on the desktop: their folders are
# linked into a folder of their own, so that none of the system's other headers is seen.
set(_web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_web_headers}")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "${_web_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${_web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${_web_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE "${_web_headers}")

find_package(utf8cpp CONFIG REQUIRED)
add_library(utf8::cpp INTERFACE IMPORTED)  # the name Debian's own config gives it
target_link_libraries(utf8::cpp INTERFACE utf8cpp)
# emscripten's own sysroot has an SDL2 config that stands for its ports (downloaded, so
# unusable here): the prefix's SDL2 is named by path.
set(SDL2_DIR "${TWOFLOORS_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(Vorbis CONFIG REQUIRED)

add_library(web::sdl INTERFACE IMPORTED)
target_link_libraries(web::sdl INTERFACE SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static SDL2::SDL2-static)
add_library(web::box2d INTERFACE IMPORTED)
target_link_libraries(web::box2d INTERFACE box2d::box2d)
add_library(web::vorbisfile INTERFACE IMPORTED)
target_link_libraries(web::vorbisfile INTERFACE Vorbis::vorbisfile)
add_library(web::openal INTERFACE IMPORTED)  # emscripten's own, on Web Audio
target_link_libraries(web::openal INTERFACE openal)

# The game's files come in packages, each its data and the loader script that writes its files
# into the game's folder. After the wasm come `start`, what the game reads as it starts (the
# persistent scene, the data, the two characters it holds, the font, the list of the files
# still to come), and `menu`, the rest of what the main menu needs, which downloads while the
# game loads its persistent scene (the menu's scene waits for its file); the others after the
# menu shows, in this order. Paths are under Assets; the regular expressions pick a package's
# files, the first that matches wins; the rest go in `menu`.
#   music:  the menu's music and the colour pictures of its characters (a new player's menu
#           shows them dark, and those come first);
#   floors: what a run needs: the floors' scenes (a floor waits for its scene file), their maps
#           and tiles, the other characters' sprites (the menu's persistent scene holds only
#           ro_m and va_m), the other tracks, the effects heard only on the floors (the lift's,
#           the doors', footsteps, hints), the talks' portraits, the endings' pictures;
#   font:   the font with the common characters a typed name may use.
set(TWOFLOORS_WEB_LATE music floors font)
set(_late_start "^Scenes/Persistent\\.json$" "^Resources/(Anim|Datas|Prefab)/" "^Resources/Sprites/Charas/(ro_m|va_m)/")
set(_late_music "^Resources/BGM/velun_menu\\.ogg$" "^Resources/Sprites/CGs/(ro_(s|gb|b)|va_[a-z]+)_color\\.")
set(_late_floors "^Scenes/Floor[^/]*\\.json$" "^Resources/BGM/" "^Resources/SE/(closeDoor|openDoor|fly|hurt|elevator|ding|hint|walk)\\."
                 "^Resources/Sprites/CGs/end" "^Resources/Sprites/Profiles/"
                 "^Resources/Maps/" "^Resources/Sprites/Tiles/" "^Resources/Sprites/Charas/(enemy|ro_b|ro_gb|ro_s|va_b|va_gb|va_s)/")

# twofloors_web_site(): the game's page, in ${CMAKE_BINARY_DIR}/site.
function(twofloors_web_site)
  set(site "${CMAKE_BINARY_DIR}/site")
  set(web "${PROJECT_SOURCE_DIR}/web")
  set(assets "${PROJECT_SOURCE_DIR}/Assets")
  set(font "${CMAKE_BINARY_DIR}/font.otf")
  set(fullFont "${CMAKE_BINARY_DIR}/font-full.otf")
  # Two fonts: one with the game's own characters, there before the menu, and one with the
  # common characters too, which comes last. Made again when a text changes.
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS "${assets}/Resources/Datas/*"
       "${assets}/Scenes/*.json" "${assets}/Routes/*.json"
       "${assets}/Scripts/*.cpp" "${assets}/Scripts/*.h")
  add_custom_command(OUTPUT "${font}"
    COMMAND /usr/bin/python3 "${web}/subset_font.py" "${font}" --root "${PROJECT_SOURCE_DIR}"
    DEPENDS "${web}/subset_font.py" ${texts}
    COMMENT "The page's font: the game's characters")
  add_custom_command(OUTPUT "${fullFont}"
    COMMAND /usr/bin/python3 "${web}/subset_font.py" "${fullFont}" --common --root "${PROJECT_SOURCE_DIR}"
    DEPENDS "${web}/subset_font.py" ${texts}
    COMMENT "The page's fuller font: the game's characters and the common ones")

  # The packaged Assets, each file in the first package that claims it.
  file(GLOB_RECURSE packaged RELATIVE "${assets}" CONFIGURE_DEPENDS "${assets}/Scenes/*"
       "${assets}/Resources/*" "${assets}/Routes/*")
  list(SORT packaged)
  list(FILTER packaged EXCLUDE REGEX "(^|/)README\\.md$")  # notes for whoever edits the files
  set(late_list "")
  foreach(name start menu ${TWOFLOORS_WEB_LATE})
    set(files_${name} "")
  endforeach()
  foreach(rel ${packaged})
    set(home "")
    foreach(name start music floors)
      if(NOT home)
        foreach(re ${_late_${name}})
          if(rel MATCHES "${re}")
            set(home ${name})
          endif()
        endforeach()
      endif()
    endforeach()
    if(NOT home)
      set(home menu)
    endif()
    list(APPEND files_${home} "${assets}/${rel}@/assets/${rel}")
    if(NOT home STREQUAL "start")
      string(APPEND late_list "/assets/${rel}\n")
    endif()
  endforeach()
  list(APPEND files_font "${fullFont}@/assets/font-full.otf")
  string(APPEND late_list "/assets/font-full.otf\n")
  # The game reads which files are still to come from this list, in the first package.
  set(late_file "${CMAKE_BINARY_DIR}/late-files.txt")
  file(WRITE "${late_file}.new" "${late_list}")
  file(COPY_FILE "${late_file}.new" "${late_file}" ONLY_IF_DIFFERENT)
  list(APPEND files_start "${font}@/assets/font.otf" "${late_file}@/assets/late-files.txt")

  set(packager "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
  if(NOT EXISTS "${packager}")
    set(packager /usr/share/emscripten/tools/file_packager.py)
  endif()
  set(late_outputs "")
  foreach(name start menu ${TWOFLOORS_WEB_LATE})
    set(data "${site}/twofloors-${name}.data")
    set(loader "${site}/twofloors-${name}.js")
    set(sources "")
    foreach(f ${files_${name}})
      string(REGEX REPLACE "@.*$" "" src "${f}")
      list(APPEND sources "${src}")
    endforeach()
    # The page sets window.twofloorsLate to the game (or, for `menu`, to its stand-in until the
    # game is there) before it runs a loader.
    add_custom_command(OUTPUT "${data}" "${loader}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
      COMMAND /usr/bin/python3 "${packager}" "${data}" --preload ${files_${name}} --js-output=${loader}
              --export-name=twofloorsLate
      DEPENDS ${sources}
      COMMENT "The page's package: ${name}"
      VERBATIM)  # file names hold shell characters (ran_ro_b&va_b)
    list(APPEND late_outputs "${data}" "${loader}")
  endforeach()
  add_custom_target(web_files DEPENDS "${font}" ${late_outputs})

  add_executable(twofloors "${web}/WebMain.cpp" "${web}/PageSaves.cpp" "${web}/PageTextField.cpp")
  target_link_libraries(twofloors PRIVATE TwofloorsApp)
  twofloors_warnings(twofloors)
  # EM_ASM's JavaScript names its arguments $0, $1, ...
  target_compile_options(twofloors PRIVATE -Wno-dollar-in-identifier-extension)
  add_dependencies(twofloors web_files)
  set_target_properties(twofloors PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
  target_link_options(twofloors PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=createTwofloors -sENVIRONMENT=web,node
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js -sDYNAMIC_EXECUTION=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','UTF8ToString','addRunDependency','removeRunDependency','FS_createPath','FS_createDataFile','FS_createPreloadedFile']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2)
  # The page around it; then its icons, its service worker and the compressed copies.
  file(GLOB page CONFIGURE_DEPENDS "${web}/page/*")
  list(FILTER page EXCLUDE REGEX "\\.template\\.")
  foreach(f ${page})
    get_filename_component(name "${f}" NAME)
    configure_file("${f}" "${site}/${name}" COPYONLY)
  endforeach()
  # Made again whenever the game or a package changes: a package made anew beside an old
  # compressed copy would be served as the old one.
  set(finished "${CMAKE_BINARY_DIR}/site-finished.stamp")
  set(made twofloors.js twofloors.wasm)
  foreach(f ${page} ${late_outputs})
    get_filename_component(name "${f}" NAME)
    list(APPEND made "${name}")
  endforeach()
  add_custom_command(OUTPUT "${finished}"
    COMMAND /usr/bin/python3 "${web}/finish_site.py" "${site}" "${PROJECT_SOURCE_DIR}/Assets/Resources/Sprites/UI/title.png" ${made}
    COMMAND ${CMAKE_COMMAND} -E touch "${finished}"
    DEPENDS twofloors ${late_outputs} ${page} "${web}/finish_site.py" "${web}/page/sw.template.js"
    COMMENT "The site's icons, service worker and compressed copies")
  add_custom_target(web_site ALL DEPENDS "${finished}")
endfunction()
