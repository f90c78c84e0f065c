# The browser build (emcmake): homeguard.html with its code, its data, the app
# manifest, the service worker and the icon, all in one folder to serve.
set(HOMEGUARD_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "folder the web build writes its files to")
set(web_dir ${CMAKE_SOURCE_DIR}/web)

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
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes")
set_property(TARGET homeguard APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/shell.html ${web_dir}/canvas_scale.js ${web_dir}/framebuffer_checks.js ${web_dir}/page.js ${web_dir}/library_funcs.txt)

set(web_files manifest.webmanifest sw.js icon.svg)
foreach(f ${web_files})
  configure_file(${web_dir}/${f} ${HOMEGUARD_WEB_OUT}/${f} COPYONLY)
endforeach()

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
