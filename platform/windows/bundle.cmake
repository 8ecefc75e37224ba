# Makes the folder the Windows program runs from, anew each time:
#   cmake -DBUNDLE=dir -DSTRIP=strip -DTOP=files -DPLATFORMS=files -DSTYLES=files -P bundle.cmake
# TOP goes into the folder itself, PLATFORMS into platforms/ and STYLES into
# styles/, where Qt looks for its plugins beside the program.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${BUNDLE}")
foreach(group TOP PLATFORMS STYLES)
  if(group STREQUAL "TOP")
    set(dir "${BUNDLE}")
  else()
    string(TOLOWER "${group}" sub)
    set(dir "${BUNDLE}/${sub}")
  endif()
  file(MAKE_DIRECTORY "${dir}")
  foreach(file IN LISTS ${group})
    get_filename_component(name "${file}" NAME)
    execute_process(COMMAND "${STRIP}" --strip-unneeded -o "${dir}/${name}" "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Could not copy ${file} into ${dir}")
    endif()
  endforeach()
endforeach()
