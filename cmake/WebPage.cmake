# The page (included from app/ when STACKRUN_WEB): app/web_main.cpp linked into
# stackrun.{js,wasm,data} in the build tree's page-files/, the icons and manifest the page-art
# tool (built for node) paints into page-art/, then cmake/WebPack.cmake makes STACKRUN_WEB_OUT
# of them: the three files under names with their content hash, web/index.html and web/sw.js
# filled in, and compressed copies. The data file holds the shipped assets at /assets (where
# content finds them from the page's working folder "/") and the UI fonts at their system paths.
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)

add_executable(stackrun_web ${CMAKE_CURRENT_SOURCE_DIR}/web_main.cpp)
target_link_libraries(stackrun_web PRIVATE app_cli)
target_compile_options(stackrun_web PRIVATE ${STACKRUN_WARNINGS})
set_target_properties(stackrun_web PROPERTIES OUTPUT_NAME stackrun SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page-files LINK_DEPENDS "${web_assets};${web_fonts}")
set(web_preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
foreach(font ${web_fonts})
  list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(stackrun_web PRIVATE
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s EXIT_RUNTIME=0"
  ${web_preload})

# The page-art tool runs under node with the real file system.
target_link_options(stackrun_pageart PRIVATE "SHELL:-s ENVIRONMENT=node" "SHELL:-s NODERAWFS=1"
                    "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s EXIT_RUNTIME=1"
                    # One file: this emscripten fetches a separate .wasm, which node's fetch cannot read.
                    "SHELL:-s SINGLE_FILE=1")
set(page_art ${CMAKE_BINARY_DIR}/page-art)
add_custom_command(OUTPUT ${page_art}/manifest.webmanifest
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${page_art}
                   COMMAND node $<TARGET_FILE:stackrun_pageart> ${page_art}
                   DEPENDS stackrun_pageart
                   COMMENT "Painting the page's icons")

find_program(STACKRUN_BROTLI brotli)
find_program(STACKRUN_GZIP gzip REQUIRED)
add_custom_target(stackrun_page ALL
  COMMAND ${CMAKE_COMMAND} -DFILES=${CMAKE_BINARY_DIR}/page-files -DART=${page_art}
          -DPAGE=${PROJECT_SOURCE_DIR}/web -DOUT=${STACKRUN_WEB_OUT} -DGZIP=${STACKRUN_GZIP}
          -DBROTLI=${STACKRUN_BROTLI} -P ${PROJECT_SOURCE_DIR}/cmake/WebPack.cmake
  DEPENDS stackrun_web ${page_art}/manifest.webmanifest ${PROJECT_SOURCE_DIR}/web/index.html
          ${PROJECT_SOURCE_DIR}/web/sw.js ${PROJECT_SOURCE_DIR}/cmake/WebPack.cmake
  COMMENT "Packing the page into ${STACKRUN_WEB_OUT}")
