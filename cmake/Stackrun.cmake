# Helpers shared by every folder's CMakeLists.

# Designated initializers leave the other fields at their defaults on purpose; GCC 12 warns.
set(STACKRUN_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# stackrun_library(<target> [DEPS <targets...>] [SOURCES <files...>])
# One static library per source folder: every .cpp beside its CMakeLists (unless SOURCES is
# given), public headers beside the sources, included as "folder/sub/Header.h" from the repo root.
function(stackrun_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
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
