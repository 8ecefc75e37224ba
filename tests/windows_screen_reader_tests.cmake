# The Windows program read through UI Automation under Wine 10, as a Windows
# screen reader reads it (tests/windows_screen_reader_test.py). Debian 12's
# Wine 8 has no UI Automation client; Debian 13's Wine 10 has one, and runs
# inside the Debian 13 root of tools/web/root.sh. The tests are in this
# build's list, labelled screen-reader, and run where the environment names
# the root in AMMETER_WINE10_ROOT (.ci/checks/65-windows-screen-reader.sh
# does); elsewhere each says so and is skipped. The root sees only this
# checkout, so the client is built into a folder of this build, inside it.
set(screen_reader_client_build ${CMAKE_BINARY_DIR}/windows_screen_reader_client)
set(screen_reader_test ${CMAKE_CURRENT_SOURCE_DIR}/windows_screen_reader_test.py)

# The UI Automation client, built inside the root with its MinGW-w64.
add_test(NAME windows_screen_reader_client
  COMMAND ${Python3_EXECUTABLE} ${screen_reader_test} client
    ${CMAKE_CURRENT_SOURCE_DIR}/windows_screen_reader ${screen_reader_client_build})
set_tests_properties(windows_screen_reader_client PROPERTIES
  FIXTURES_SETUP screen_reader_client LABELS screen-reader SKIP_RETURN_CODE 77 TIMEOUT 600)

# controls  every control of the three screens: name, control type, help
#           text, enabled state
# keyboard  the lab by the keyboard alone: the focus order by Tab, a key box
#           by the space bar, the answers typed and checked
foreach(scenario controls keyboard)
  add_test(NAME windows_screen_reader_${scenario}
    COMMAND ${Python3_EXECUTABLE} ${screen_reader_test} ${scenario}
      ${AMMETER_BUNDLE} ${screen_reader_client_build}/uia_client.exe)
  set_tests_properties(windows_screen_reader_${scenario} PROPERTIES
    FIXTURES_REQUIRED screen_reader_client LABELS screen-reader SKIP_RETURN_CODE 77 TIMEOUT 900)
endforeach()
