# The tests of the web build (included by tests/CMakeLists.txt when the
# compiler is Emscripten): the published folder in Debian's Chromium,
# headless, driven through Selenium (tests/web_test.py), with the Linux build
# beside it for the bench drawing. The browser and Selenium are the build
# machine's, so is the Python that drives them: Debian's own, which sees
# python3-selenium.
find_program(AMMETER_HOST_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT AMMETER_HOST_PYTHON3)
  find_program(AMMETER_HOST_PYTHON3 python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endif()
set(AMMETER_LINUX_PROGRAM ${PROJECT_SOURCE_DIR}/build/ammeter-lab CACHE FILEPATH
    "The Linux build of the program, whose bench drawing the web build's is compared with")
foreach(scenario page bench answers all-keys calculator close no-webgl)
  add_test(NAME web_${scenario}
    COMMAND ${AMMETER_HOST_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/web_test.py
      ${PROJECT_BINARY_DIR}/site ${AMMETER_LINUX_PROGRAM} ${scenario})
  set_tests_properties(web_${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
    ENVIRONMENT "AMMETER_PRODUCT_NAME=${AMMETER_PRODUCT_NAME}")
endforeach()
