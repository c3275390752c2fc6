# Helpers shared by every folder's CMakeLists.

# Designated initializers leave the other fields at their defaults on purpose; GCC 12 warns.
set(STACKRUN_WARNINGS -Wall -Wextra -Wshadow -Wpedantic -Woverloaded-virtual -Wconversion
    -Wno-missing-field-initializers)
option(STACKRUN_WERROR "Treat warnings as errors (the CI builds)" OFF)
if(STACKRUN_WERROR)
  list(APPEND STACKRUN_WARNINGS -Werror)
endif()

# stackrun_library(<target> [DEPS <targets...>] [SOURCES <files...>])
# One static library per source folder: every .cpp beside its CMakeLists (unless SOURCES is
# given), public headers beside the sources, included as "folder/sub/Header.h" from the repo root.
#
# A target sees only its own headers and those of the targets it declares (and theirs): each
# target exports an include root of its own under the build tree that holds one link, to its
# folder, at the folder's path. An include of an undeclared folder does not compile.
# scripts/check-layers checks the same from the sources, with the order of the layers.
function(stackrun_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_compile_options(${target} PRIVATE ${STACKRUN_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY STACKRUN_LIBRARIES ${target})
endfunction()

# Adds every listed subfolder that has a CMakeLists.txt.
macro(stackrun_subdirectories)
  foreach(sub ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endmacro()
