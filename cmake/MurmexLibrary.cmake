# SPDX-License-Identifier: GPL-3.0-or-later
# murmex_folder_library(NAME [LIBRARIES ...]): a static library of every .cpp file in the
# calling folder, warning-clean, with the repository root on its include path so that
# headers are included as "dsp/DelayEngine.h".
function(murmex_folder_library name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "${name}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBRARIES} PRIVATE murmex_warnings)
endfunction()
