# The page (included from app/ when STACKRUN_WEB): app/web_main.cpp linked into
# STACKRUN_WEB_OUT/stackrun.{js,wasm,data}, with web/index.html beside them. The data file
# holds the shipped assets at /assets (where content finds them from the page's working
# folder "/") and the UI fonts at their system paths.
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)

add_executable(stackrun_web ${CMAKE_CURRENT_SOURCE_DIR}/web_main.cpp)
target_link_libraries(stackrun_web PRIVATE app_cli)
target_compile_options(stackrun_web PRIVATE ${STACKRUN_WARNINGS})
set_target_properties(stackrun_web PROPERTIES OUTPUT_NAME stackrun SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${STACKRUN_WEB_OUT} LINK_DEPENDS "${web_assets};${web_fonts}")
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
# Copied again whenever it changes (configure_file re-runs CMake then).
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${STACKRUN_WEB_OUT}/index.html COPYONLY)
