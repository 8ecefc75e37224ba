# The tests of the web build (included by tests/CMakeLists.txt when the
# compiler is Emscripten): the published folder in Debian's Chromium,
# headless, driven through Selenium (tests/web_test.py), with the Linux build
# beside it for the bench drawing and the three screens. The browser and Selenium are the build
# machine's, so is the Python that drives them: Debian's own, which sees
# python3-selenium.
find_program(AMMETER_HOST_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT AMMETER_HOST_PYTHON3)
  find_program(AMMETER_HOST_PYTHON3 python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endif()
set(AMMETER_LINUX_PROGRAM ${PROJECT_SOURCE_DIR}/build/ammeter-lab CACHE FILEPATH
    "The Linux build of the program, whose bench drawing the web build's is compared with")
foreach(scenario page bench screens answers all-keys calculator close no-webgl)
  add_test(NAME web_${scenario}
    COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_test.py
      ${PROJECT_BINARY_DIR}/site ${AMMETER_LINUX_PROGRAM} ${scenario})
  set_tests_properties(web_${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()
# Actions in the middle of the needle's swing, each made on the page and on
# the Linux build and compared (tests/web_nested_test.py); one test a case,
# so that a case that hangs the page fails alone and by name.
foreach(case switch-up switch-back switch-after-box key-box task fourth-key fourth-key-ok fourth-key-back
    close)
  add_test(NAME web_nested_${case}
    COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_nested_test.py
      ${PROJECT_BINARY_DIR}/site ${AMMETER_LINUX_PROGRAM} ${case})
  set_tests_properties(web_nested_${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()
# A random pupil on the page, against the test's model of the bench
# (tests/web_random_test.py); the seed it prints replays a failed walk.
add_test(NAME web_random_walk
  COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_random_test.py ${PROJECT_BINARY_DIR}/site)
set_tests_properties(web_random_walk PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# The published folder as a web app (tests/web_offline_test.py): kept by its
# service worker for visits without the network, brought up to date when a
# new version is published, its icon, manifest and title bars, and a page
# that still works where no worker can be registered.
foreach(case offline new-version app no-worker normal-screen sharp-screen no-sharp-pictures)
  add_test(NAME web_site_${case}
    COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_offline_test.py ${PROJECT_BINARY_DIR}/site ${case})
  set_tests_properties(web_site_${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()

# What a screen reader finds of the page (tests/web_accessibility_test.py):
# the browser's accessibility tree on each screen, and the bench's states,
# announcements and focus as the pupil and the screen reader work it.
add_test(NAME web_accessibility
  COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_accessibility_test.py ${PROJECT_BINARY_DIR}/site)
set_tests_properties(web_accessibility PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# The main scenarios in a second engine, Debian's Firefox ESR, on an X server
# of its own (harness.firefox): the page, the bench and the screens with
# their texts against the Linux build's, the answers, «Закрыть» and the start
# again, and the switch clicked again during the swing up.
foreach(scenario page bench screens answers close)
  add_test(NAME web_firefox_${scenario}
    COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_test.py
      ${PROJECT_BINARY_DIR}/site ${AMMETER_LINUX_PROGRAM} ${scenario} firefox)
  set_tests_properties(web_firefox_${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()
add_test(NAME web_firefox_nested_switch-up
  COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_nested_test.py
    ${PROJECT_BINARY_DIR}/site ${AMMETER_LINUX_PROGRAM} switch-up firefox)
set_tests_properties(web_firefox_nested_switch-up PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# The whole lab by touch, as on a whiteboard or a tablet
# (tests/web_touch_test.py): a table of taps with the states they end in, and
# the taps during the swing (the switch again, the fourth key's box and its
# message box), in each engine.
foreach(engine chromium firefox)
  foreach(scenario taps swing-switch swing-box)
    add_test(NAME web_touch_${engine}_${scenario}
      COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_touch_test.py
        ${PROJECT_BINARY_DIR}/site ${AMMETER_LINUX_PROGRAM} ${scenario} ${engine})
    set_tests_properties(web_touch_${engine}_${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  endforeach()
endforeach()
# What a screen reader finds of the page in Firefox
# (tests/web_firefox_accessibility_test.py): Firefox's accessibility tree as
# it presents it on a desktop's accessibility bus, read over AT-SPI, on each
# screen and as the pupil and the screen reader work the bench.
add_test(NAME web_firefox_accessibility
  COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_firefox_accessibility_test.py
    ${PROJECT_BINARY_DIR}/site)
set_tests_properties(web_firefox_accessibility PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
