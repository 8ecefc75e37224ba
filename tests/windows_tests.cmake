# The tests of the Windows build, run under Wine by CTest in that build.
# Included from tests/CMakeLists.txt when the build is for Windows.

# The Windows packages that packaging/windows/packages.sh writes beside the
# bundle: the MSI's tables, the MSI installed, upgraded and removed under
# Wine, and the portable zip run from a folder with a space and Cyrillic
# letters in its path. Each Wine test makes a prefix of its own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ammeter_windows_package ${CMAKE_BINARY_DIR}/ammeter-lab-${PROJECT_VERSION}-win64)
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
endforeach()
