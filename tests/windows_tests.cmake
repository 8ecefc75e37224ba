# The tests of the Windows build, run under Wine by CTest in that build.
# Included from tests/CMakeLists.txt when the build is for Windows. Each test
# makes a Wine prefix of its own; where Wine is missing, it says so and skips.

# Where the test programs find the Qt and MinGW libraries and Qt's plugins:
# the Windows Qt's own folders, not bundle/, which holds only what the program
# itself loads.
set(wine_library_dirs "$<TARGET_FILE_DIR:Qt${QT_VERSION_MAJOR}::Core>")
foreach(dll IN LISTS AMMETER_MINGW_RUNTIME)
  get_filename_component(dir ${dll} DIRECTORY)
  list(APPEND wine_library_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES wine_library_dirs)
set(wine_plugin_dir "$<TARGET_FILE_DIR:Qt${QT_VERSION_MAJOR}::QWindowsIntegrationPlugin>/..")

# The Wine prefix every test of a run copies instead of making and booting
# its own (some 20 s each, minutes under the emulated 32-bit Wine): made first,
# removed last, as CTest's fixture of the tests that run Windows programs.
set(wine_template ${CMAKE_BINARY_DIR}/wine-prefix-template)
add_test(NAME wine_prefix_template
  COMMAND ${Python3_EXECUTABLE} -m harness.wine --template ${wine_template}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME wine_prefix_template_removed COMMAND ${CMAKE_COMMAND} -E rm -rf ${wine_template})
set_tests_properties(wine_prefix_template PROPERTIES FIXTURES_SETUP wine_prefix SKIP_RETURN_CODE 77 TIMEOUT 3600)
set_tests_properties(wine_prefix_template_removed PROPERTIES FIXTURES_CLEANUP wine_prefix)
# ammeter_uses_wine(TEST...): the tests run Windows programs, each in a copy
# of the prefix made for the run.
function(ammeter_uses_wine)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine_prefix)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "AMMETER_WINE_TEMPLATE=${wine_template}")
endfunction()

# An in-process Qt Test program, run under Wine on Qt's offscreen platform.
function(ammeter_add_wine_test name)
  set(args "")
  foreach(dir IN LISTS wine_library_dirs)
    list(APPEND args --library-dir ${dir})
  endforeach()
  add_test(NAME ${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wine_run_test.py
      ${args} --plugin-dir ${wine_plugin_dir} $<TARGET_FILE:${name}>)
  # The runner stops a test whose log stands still (a hang); CTest's limit
  # is only the last guard, far beyond what a loaded machine takes.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    SKIP_RETURN_CODE 77
    TIMEOUT 3600)
  ammeter_uses_wine(${name})
endfunction()

# The program as Explorer and the loader see it: a GUI program with its icon,
# version and manifest, and a bundle with all it loads and nothing else.
add_test(NAME windows_bundle
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows_bundle_test.py
    ${AMMETER_BUNDLE} ${PROJECT_VERSION} ${AMMETER_PRODUCT_NAME} ${QT_VERSION_MAJOR})
set_tests_properties(windows_bundle PROPERTIES SKIP_RETURN_CODE 77)

# Every file of the bundle loads on Windows 7 SP1: no import that only
# Windows 8, 8.1 or 10 export.
add_test(NAME windows7_imports
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows7_imports_test.py ${AMMETER_BUNDLE})
set_tests_properties(windows7_imports PROPERTIES SKIP_RETURN_CODE 77)

# The stand-in for the system's calculator that the program tests place.
add_executable(calculator_stand_in WIN32 calculator_stand_in.cpp)
target_link_options(calculator_stand_in PRIVATE -municode -static)

# The real program under Wine on the Xorg dummy server, whose display mode
# really switches: its window, the bench, the display mode given back on
# every way out, the calculator, the display scale of Windows; and its bench
# drawing beside the Linux program's, pixel for pixel.
set(AMMETER_LINUX_PROGRAM ${PROJECT_SOURCE_DIR}/build/ammeter-lab CACHE FILEPATH
    "The Linux build of the program, whose bench drawing the Windows build's is compared with")
foreach(scenario desktop scaling pixels)
  add_test(NAME wine_program_${scenario}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wine_program_test.py
      ${AMMETER_BUNDLE} $<TARGET_FILE:calculator_stand_in> ${AMMETER_LINUX_PROGRAM} ${scenario})
  set_tests_properties(wine_program_${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
  ammeter_uses_wine(wine_program_${scenario})
endforeach()
# Every prefix stands in for Windows 7 SP1 (tests/harness/wine.py); the whole
# program once more at Windows 10, where Qt takes its other ways: the display
# scale of each window (GetDpiForWindow and the other calls it looks up at run
# time), tried at 125 %.
add_test(NAME wine_program_scaling_windows10
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wine_program_test.py
    ${AMMETER_BUNDLE} $<TARGET_FILE:calculator_stand_in> ${AMMETER_LINUX_PROGRAM} scaling)
set_tests_properties(wine_program_scaling_windows10 PROPERTIES
  ENVIRONMENT AMMETER_WINE_WINDOWS=win10 SKIP_RETURN_CODE 77 TIMEOUT 900)

# The Windows packages that packaging/windows/packages.sh writes beside the
# bundle: the MSI's tables, the MSI installed, upgraded and removed under
# Wine, and the portable zip run from a folder with a space and Cyrillic
# letters in its path.
set(ammeter_windows_package ${CMAKE_BINARY_DIR}/ammeter-lab-${PROJECT_VERSION}-${AMMETER_WINDOWS_ARCHITECTURE})
foreach(scenario tables install portable)
  if(scenario STREQUAL "portable")
    set(package ${ammeter_windows_package}.zip)
  else()
    set(package ${ammeter_windows_package}.msi)
  endif()
  add_test(NAME windows_package_${scenario}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows_packages_test.py
            ${PROJECT_SOURCE_DIR} ${package} ${scenario})
  set_tests_properties(windows_package_${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
  if(NOT scenario STREQUAL "tables")
    ammeter_uses_wine(windows_package_${scenario})
  endif()
endforeach()
# The 32-bit package beside the 64-bit one on a 64-bit Windows (the machine's
# own 64-bit Wine installs both): the 64-bit build's package, built first.
if(AMMETER_WINDOWS_ARCHITECTURE STREQUAL "win32")
  set(AMMETER_WINDOWS_64_BIT_PACKAGE
      ${PROJECT_SOURCE_DIR}/build-windows/ammeter-lab-${PROJECT_VERSION}-win64.msi CACHE FILEPATH
      "The 64-bit build's MSI, which the 32-bit one is installed beside")
  add_test(NAME windows_package_beside_64_bit
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows_packages_test.py
            ${PROJECT_SOURCE_DIR} ${ammeter_windows_package}.msi beside ${AMMETER_WINDOWS_64_BIT_PACKAGE})
  set_tests_properties(windows_package_beside_64_bit PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()

# The screen-reader tests under Wine 10, whose Debian packages run 64-bit
# Windows programs alone.
if(AMMETER_WINDOWS_ARCHITECTURE STREQUAL "win64")
  include(windows_screen_reader_tests.cmake)
endif()
