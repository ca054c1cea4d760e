# Fails when a file of the camera library includes a header of the program (the
# repository's src/ folder): the library sits below the program and must build
# on its own. Run at configure time and as a test:
#   cmake -DLIBRARY_DIR=<deps/UVCCamera> -DPROGRAM_SRC_DIR=<src> -P check_no_program_includes.cmake

file(GLOB_RECURSE library_files
  "${LIBRARY_DIR}/*.h" "${LIBRARY_DIR}/*.hpp" "${LIBRARY_DIR}/*.c" "${LIBRARY_DIR}/*.cpp")
set(offences "")
foreach(source IN LISTS library_files)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  get_filename_component(source_dir "${source}" DIRECTORY)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
    set(found_in_library FALSE)
    foreach(root "${source_dir}" "${LIBRARY_DIR}/include" "${LIBRARY_DIR}/src")
      if(EXISTS "${root}/${header}")
        get_filename_component(resolved "${root}/${header}" REALPATH)
        string(FIND "${resolved}" "${LIBRARY_DIR}/" inside)
        if(inside EQUAL 0)
          set(found_in_library TRUE)
        endif()
      endif()
    endforeach()
    if(NOT found_in_library AND EXISTS "${PROGRAM_SRC_DIR}/${header}")
      file(RELATIVE_PATH shown "${LIBRARY_DIR}" "${source}")
      list(APPEND offences "${shown}: ${header}")
    endif()
  endforeach()
endforeach()
if(offences)
  list(JOIN offences "\n  " listing)
  message(FATAL_ERROR "The camera library includes headers of the program:\n  ${listing}")
endif()
