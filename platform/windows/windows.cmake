# The Windows program: a GUI program (no console window beside it) with its
# icon, version and manifest compiled in, and the folder it runs from,
# bundle/, with the Qt and MinGW libraries it loads and nothing else.

set_target_properties(ammeter-lab PROPERTIES WIN32_EXECUTABLE ON)

# The icon, from the same PNG files as the Linux icons, made at build time.
find_program(AMMETER_ICOTOOL icotool REQUIRED)
set(ico ${CMAKE_BINARY_DIR}/ammeter-lab.ico)
set(icon_pngs ${PROJECT_SOURCE_DIR}/assets/icon48.png ${PROJECT_SOURCE_DIR}/assets/icon48@2x.png
              ${PROJECT_SOURCE_DIR}/assets/icon128.png ${PROJECT_SOURCE_DIR}/assets/icon256.png)
add_custom_command(OUTPUT ${ico}
  COMMAND ${AMMETER_ICOTOOL} -c -o ${ico} ${icon_pngs}
  DEPENDS ${icon_pngs}
  COMMENT "Making the Windows icon")

# The version resource and the manifest name the program by the project's
# facts (the top-level CMakeLists.txt and packaging/CMakeLists.txt).
set(AMMETER_FILE_VERSION "${PROJECT_VERSION}.0")
set(AMMETER_ICO ${ico})
set(AMMETER_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/ammeter-lab.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ammeter-lab.manifest ${AMMETER_MANIFEST} @ONLY)
set(rc ${CMAKE_CURRENT_BINARY_DIR}/ammeter-lab.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ammeter-lab.rc.in ${rc} @ONLY)
# The resource script is UTF-8: its Russian strings are read as such (its
# strings are written without L: windres converts only those from the given
# codepage into the UTF-16 of the resource).
set_source_files_properties(${rc} PROPERTIES
  COMPILE_OPTIONS "--codepage=65001"
  OBJECT_DEPENDS "${ico};${AMMETER_MANIFEST}")
target_sources(ammeter-lab PRIVATE ${rc})

# The MinGW runtime the program and Qt link against, from the compiler's own
# folders.
set(mingw_runtime "")
foreach(dll libstdc++-6.dll ${AMMETER_WINDOWS_GCC_RUNTIME} libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    # The compiler names only its own folders; the threads library lies in
    # the MinGW sysroot.
    find_file(path_${dll} ${dll} PATHS /usr/${AMMETER_WINDOWS_TARGET}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    set(path ${path_${dll}})
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "The MinGW runtime library ${dll} was not found")
  endif()
  list(APPEND mingw_runtime ${path})
endforeach()
set(AMMETER_MINGW_RUNTIME ${mingw_runtime} CACHE INTERNAL "The MinGW runtime DLLs")

# bundle/: the program, the Qt libraries, the Windows platform plugin and the
# Windows styles (the desktop's visual style), and the MinGW runtime, all
# stripped of what loading them does not need.
set(AMMETER_BUNDLE ${CMAKE_BINARY_DIR}/bundle)
set(bundled
  "$<TARGET_FILE:ammeter-lab>;$<TARGET_FILE:Qt${QT_VERSION_MAJOR}::Core>;$<TARGET_FILE:Qt${QT_VERSION_MAJOR}::Gui>;$<TARGET_FILE:Qt${QT_VERSION_MAJOR}::Widgets>;${mingw_runtime}")
set(bundled_platforms "$<TARGET_FILE:Qt${QT_VERSION_MAJOR}::QWindowsIntegrationPlugin>")
set(bundled_styles "$<TARGET_FILE:Qt${QT_VERSION_MAJOR}::QWindowsVistaStylePlugin>")
# Gathered again only when one of its files has changed, so that a build
# leaves a bundle as it is, and the packages made from it stay true to it.
set(bundle_stamp ${CMAKE_BINARY_DIR}/bundle.stamp)
add_custom_command(OUTPUT ${bundle_stamp}
  COMMAND ${CMAKE_COMMAND} -DBUNDLE=${AMMETER_BUNDLE} -DSTRIP=${CMAKE_STRIP}
    "-DTOP=${bundled}" "-DPLATFORMS=${bundled_platforms}" "-DSTYLES=${bundled_styles}"
    -P ${CMAKE_CURRENT_LIST_DIR}/bundle.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${bundle_stamp}
  DEPENDS ${bundled} ${bundled_platforms} ${bundled_styles} ${CMAKE_CURRENT_LIST_DIR}/bundle.cmake
  COMMENT "Gathering the program and what it loads into bundle/"
  VERBATIM)
add_custom_target(bundle ALL DEPENDS ${bundle_stamp})
