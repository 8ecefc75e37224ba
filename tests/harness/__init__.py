"""The shared machinery of the whole-program tests.

Each test script in tests/ is one scenario: it imports what it needs from
this package and holds only its own steps and checks. No test script imports
another.

    core           Failure and the skip status, waiting for a condition, the
                   processes a test starts, running a test and reporting it
    facts          the build's facts, the values the CMake files set once
                   (BUILD_DIR/facts.json, named by AMMETER_FACTS)
    window         the main window's title and the places of its controls
    pixels         screenshots, and what the pupil sees in them
    xsession       an X server of the test's own (Xvfb; Xorg with the dummy
                   driver, window managers, the display mode), the program
                   started on it and its window
    pupil          the pupil's actions and what must follow each of them
    accessibility  a desktop's session and accessibility buses, and a small
                   AT-SPI client (python3-dbus and python3-gi)
    wine           a Wine prefix of the test's own, and the Windows program
                   run in it on an X server

The scripts run as `python3 tests/NAME.py ...`: the folder of the script is
the first place Python looks for modules, so `import harness` finds this
package. Only the Python standard library is used, but by accessibility.
"""
