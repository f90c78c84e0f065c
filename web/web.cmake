# The browser build (emcmake): homeguard.html with its code, its data, the app
# manifest, the service worker and the icons, all in one folder to serve, each file
# that shrinks with a gzip and a brotli copy beside it.
set(HOMEGUARD_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "folder the web build writes its files to")
set(web_dir ${CMAKE_SOURCE_DIR}/web)
# Emscripten runs its tools with node; the site's own steps use the same.
find_program(HOMEGUARD_NODE NAMES node nodejs REQUIRED)
find_program(HOMEGUARD_FONT_SUBSET pyftsubset REQUIRED)
find_program(HOMEGUARD_SVG_TO_PNG rsvg-convert REQUIRED)

# The page's assets: the sounds, and the font cut to the characters the game can draw
# (web/glyphs.mjs), a tenth of the whole font's size.
set(web_assets ${CMAKE_BINARY_DIR}/web_assets)
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*.json
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.hpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/glyphs.txt
  COMMAND ${HOMEGUARD_NODE} ${web_dir}/glyphs.mjs ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/glyphs.txt
  DEPENDS ${web_dir}/glyphs.mjs ${web_text_sources} VERBATIM)
add_custom_command(OUTPUT ${web_assets}/fonts/DejaVuSans-Bold.ttf ${web_assets}/sounds.json ${web_assets}/fonts/LICENSE-DejaVu.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_assets}/fonts
  COMMAND ${HOMEGUARD_FONT_SUBSET} ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans-Bold.ttf
    --text-file=${CMAKE_BINARY_DIR}/glyphs.txt --layout-features=* --name-IDs=* --notdef-outline
    --output-file=${web_assets}/fonts/DejaVuSans-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE-DejaVu.txt ${web_assets}/fonts/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/sounds.json ${web_assets}/
  DEPENDS ${CMAKE_BINARY_DIR}/glyphs.txt ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans-Bold.ttf
    ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE-DejaVu.txt ${CMAKE_SOURCE_DIR}/assets/sounds.json VERBATIM)

# The install icons, drawn from the game's icon: "any" as it is, "maskable" on a full
# background with the house inside the middle circle a launcher may cut to, and the
# 180-pixel one iOS takes (it reads no SVG and rounds the corners itself).
set(web_icons)
foreach(icon "icon.svg;192;icon-192.png" "icon.svg;512;icon-512.png" "icon-maskable.svg;192;icon-maskable-192.png"
             "icon-maskable.svg;512;icon-maskable-512.png" "icon-maskable.svg;180;apple-touch-icon.png")
  list(GET icon 0 from)
  list(GET icon 1 size)
  list(GET icon 2 to)
  add_custom_command(OUTPUT ${HOMEGUARD_WEB_OUT}/${to}
    COMMAND ${HOMEGUARD_SVG_TO_PNG} -w ${size} -h ${size} ${web_dir}/${from} -o ${HOMEGUARD_WEB_OUT}/${to}
    DEPENDS ${web_dir}/${from} ${web_dir}/icon.svg VERBATIM)
  list(APPEND web_icons ${HOMEGUARD_WEB_OUT}/${to})
endforeach()
add_custom_target(homeguard_web_assets DEPENDS ${web_assets}/fonts/DejaVuSans-Bold.ttf ${web_icons})
add_dependencies(homeguard homeguard_web_assets)

# libc++ 13 keeps <coroutine> under std::experimental: web/include gives it its C++20 name.
target_include_directories(homeguard_platform SYSTEM BEFORE PUBLIC ${web_dir}/include)
target_compile_definitions(homeguard PRIVATE HOMEGUARD_SCENES_DIR="/scenes")

set_target_properties(homeguard PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${HOMEGUARD_WEB_OUT})
# SDL's audio calls two helpers by name; CMake would mangle the `$` in them, so they come from a file.
target_link_options(homeguard PRIVATE
  -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0
  -lidbfs.js "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.txt"
  "SHELL:--shell-file ${web_dir}/shell.html" "SHELL:--pre-js ${web_dir}/canvas_scale.js"
  "SHELL:--pre-js ${web_dir}/framebuffer_checks.js" "SHELL:--pre-js ${web_dir}/page.js"
  "SHELL:--preload-file ${web_assets}@/assets" "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes")
set_property(TARGET homeguard APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/shell.html ${web_dir}/canvas_scale.js ${web_dir}/framebuffer_checks.js ${web_dir}/page.js ${web_dir}/library_funcs.txt
  ${web_assets}/fonts/DejaVuSans-Bold.ttf ${web_assets}/sounds.json)

set(web_files manifest.webmanifest icon.svg)
foreach(f ${web_files})
  configure_file(${web_dir}/${f} ${HOMEGUARD_WEB_OUT}/${f} COPYONLY)
endforeach()

# Last, once every file is in the folder: the service worker with the build's digest,
# and the compressed copies.
add_custom_command(OUTPUT ${HOMEGUARD_WEB_OUT}/sw.js ${HOMEGUARD_WEB_OUT}/homeguard.wasm.br
  COMMAND ${HOMEGUARD_NODE} ${web_dir}/finish_site.mjs ${HOMEGUARD_WEB_OUT} ${web_dir}/sw.js
  DEPENDS homeguard ${web_dir}/finish_site.mjs ${web_dir}/sw.js ${web_icons}
    ${web_dir}/manifest.webmanifest ${web_dir}/icon.svg VERBATIM)
add_custom_target(homeguard_web_site ALL DEPENDS ${HOMEGUARD_WEB_OUT}/sw.js)

# Warnings are errors in the native build, g++'s verdict; clang 14 judges a few things
# differently and only reports them here. It also warns that it finds the coroutine
# traits under std::experimental, which is all libc++ 13 has.
target_compile_options(homeguard_warnings INTERFACE -Wno-error -Wno-deprecated-experimental-coroutine)

# `homeguard sim` under node, built from the same code as the page: its golden scripts
# must give the native build's output and trace byte for byte (web/test/sim.test.mjs).
# It reads and writes the machine's own files, as the native program does, and compiles
# its wasm at once: this emscripten would fetch() it asynchronously, which node's fetch
# cannot do from a file.
add_executable(homeguard_node ${PROGRAM_SOURCES})
get_target_property(app_libraries homeguard LINK_LIBRARIES)
target_link_libraries(homeguard_node PRIVATE ${app_libraries})
target_compile_definitions(homeguard_node PRIVATE HOMEGUARD_SCENES_DIR="${CMAKE_SOURCE_DIR}/scenes")
set_target_properties(homeguard_node PROPERTIES OUTPUT_NAME homeguard SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
target_link_options(homeguard_node PRIVATE
  -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sWASM_ASYNC_COMPILATION=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.txt")
