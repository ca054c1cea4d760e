# Fails when a file of a program target includes a header of a program target it does not
# link: one above it in the layers, or one beside it. A header belongs to the target that
# lists it or its .cpp. The table (cmake/layer_table.cmake) names each target's sources
# and what it links. Run at configure time and as a test:
#   cmake -DLAYER_TABLE=<table> -DSRC_DIR=<src> -P check_layer_includes.cmake

cmake_minimum_required(VERSION 3.25)

include("${LAYER_TABLE}")

# Which target each header belongs to, and each target's files (sources and their headers).
foreach(target IN LISTS LAYER_TARGETS)
  set(files_${target} "")
  foreach(source IN LISTS LAYER_${target}_SOURCES)
    string(REGEX REPLACE "\\.(cpp|c)$" ".h" header "${source}")
    list(APPEND files_${target} "${source}")
    if(EXISTS "${SRC_DIR}/${header}")
      set(owner_${header} ${target})
      if(NOT header STREQUAL source)
        list(APPEND files_${target} "${header}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files_${target})
endforeach()

set(offences "")
foreach(target IN LISTS LAYER_TARGETS)
  foreach(file IN LISTS files_${target})
    file(STRINGS "${SRC_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    get_filename_component(file_dir "${file}" DIRECTORY)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" included "${line}")
      # Written from src/, or beside the including file.
      set(header "")
      if(EXISTS "${SRC_DIR}/${included}")
        set(header "${included}")
      elseif(file_dir AND EXISTS "${SRC_DIR}/${file_dir}/${included}")
        set(header "${file_dir}/${included}")
      endif()
      if(NOT header OR NOT DEFINED owner_${header})
        continue()
      endif()
      set(owner ${owner_${header}})
      if(NOT owner STREQUAL target AND NOT owner IN_LIST LAYER_${target}_LINKS)
        list(APPEND offences "${file} (${target}) includes ${header} (${owner})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " listing)
  message(FATAL_ERROR "Headers of targets that are not linked (layers point down only):\n  ${listing}")
endif()
