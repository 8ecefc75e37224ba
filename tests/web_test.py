#!/usr/bin/env python3
"""The web build in a real browser, used as a pupil uses it.

    python3 tests/web_test.py SITE LINUX_PROGRAM SCENARIO [ENGINE]

SITE is the web build's published folder (build-web/site), served here as a
school's web server serves it (tools/web/serve.py: the .wasm as
application/wasm, compressed); LINUX_PROGRAM the Linux build of the same
sources, whose screens the page's are compared with. ENGINE is the
browser that loads the page: chromium (the default), Debian's Chromium,
headless, through Selenium (harness.browser), or firefox (harness.firefox).
Every check reads the pixels of a screenshot of the page at places of the
window's client area, as the Linux tests do on X; every scenario ends with
the page's console free of errors.

  page        the page loads and shows the title screen in a 992 x 669
              window in the middle of the page
  bench       "Эксперимент", key 4 and the switch: the needle swings to its
              reading and rests; the bench drawing is then pixel for pixel
              the Linux build's in the same state, but for the resistance
              figure's letters' edges on the box one level apart
  screens     the title screen, "Ход работы" and "Эксперимент", the whole
              window with its texts, each pixel for pixel the Linux build's,
              but for the letters' edges blended onto a colour (the buttons'
              faces, the resistance figure's box) one level apart
  answers     the answers typed, a full stop becoming a comma: "Проверить"
              gives the green verdict; an empty reading brings the error box,
              and the verdict stays
  all-keys    plugging the fourth key brings the message box; the key stays
              open and the power goes off
  calculator  "Калькулятор" opens the program's own calculator, which counts
  close       "Закрыть" ends the program; the page says so and starts it again
  no-webgl    in a browser without WebGL the page says in Russian what is
              missing, instead of starting the program

Exits 0 when every check passed, 1 on the first failure (the screenshots are
kept in $AMMETER_E2E_KEEP or a temporary folder), 77 (skipped) where the
browser, its driver or Selenium are missing, or where the engine cannot be
started as the scenario needs.
"""

import os
import sys

from harness.browser import ENGINES, WebPupil, page_and_linux_arguments, page_state, session_class
from harness.core import Failure, report_failure_tail, run_session, skip, wait_for
from harness.facts import build_fact
from harness.pixels import plugged, screen_shown, switch_colour, verdict
from harness.pupil import Pupil, the_answers_are_judged, the_bench_works
from harness.window import BUTTON1, BUTTON2, BUTTON4, BUTTON5, CALCULATOR_BUTTON, CLIENT_SIZE, TASKS, answers, bench
from harness.xsession import Session

# The bench drawing Img_osn in the client area, and the resistance figure
# Lbl_Rm of task 1 on it, with room for its widest text.
BENCH_DRAWING = (*bench(8, 12), 641, 473)
RESISTANCE_FIGURE = (*bench(*TASKS[1]["rm_label"]), 60, 30)
# Where letters lie on a colour other than white, and how far apart the two
# builds may draw a pixel there, in each colour: Qt's raster blending rounds
# a letter's anti-aliased edge onto such a colour one level apart in the web
# build and the Linux build (onto the screens' white the two agree to the
# level). The push buttons' shaded faces (the strip along the bottom, the
# task buttons, «Проверить» and «Сброс») and the resistance figure on the box.
LETTERS_ON_COLOUR = ((0, 628, CLIENT_SIZE[0], 32), (672, 16, 137, 92), (*answers(664, 14), 136, 60),
                     RESISTANCE_FIGURE)
LETTER_EDGE_LEVELS = 1

# Whether the main window shows a title bar or a border on the page.
FRAMES_SCRIPT = """
const root = document.getElementById('screen').querySelector('#qt-shadow-container').shadowRoot;
const main = root.querySelector('.qt-window');
const bar = main.querySelector('.title-bar');
return (bar && bar.getBoundingClientRect().height > 0) || main.getBoundingClientRect().width > 992;
"""


def scenario_page(s, _linux):
    pupil = WebPupil(s)
    pupil.step("the page shows the title screen in a 992 x 669 window in its middle")
    pupil.expect_equal(screen_shown, "title", "the title screen")
    width, height, left, top, view_width, view_height = s.js(
        "const r = document.getElementById('screen').getBoundingClientRect();"
        "return [r.width, r.height, r.left, r.top, innerWidth, innerHeight];")
    if (width, height) != CLIENT_SIZE:
        raise Failure(f"the window is {width} x {height} on the page, not {CLIENT_SIZE[0]} x {CLIENT_SIZE[1]}")
    if abs(left - (view_width - width) / 2) > 1 or abs(top - (view_height - height) / 2) > 1:
        raise Failure(f"the window stands at {left}, {top}, not in the middle of the {view_width} x {view_height} page")
    if s.js(FRAMES_SCRIPT):
        raise Failure("the main window has a frame of its own on the page")
    pupil.step("the page is the program's own: its Russian title, its progress bar at the whole")
    title, language, share = s.js(
        "return [document.title, document.documentElement.lang, document.getElementById('progress').value];")
    if title != build_fact("AMMETER_PRODUCT_NAME") or language != "ru":
        raise Failure(f"the page is titled {title!r} in the language {language!r}")
    if share != 100:
        raise Failure(f"the progress bar stopped at {share} % although the program runs")


def inside(box, x, y):
    left, top, width, height = box
    return left <= x < left + width and top <= y < top + height


def on_the_linux_build(s, linux_program, act):
    """act(session, pupil) on the Linux build of the same sources, run beside
    the page under Xvfb: what it returns, and the Linux session, whose
    screenshots the caller keeps."""
    if not os.path.exists(linux_program):
        skip(f"no Linux build of the program at {linux_program} to compare with (sh tools/test.sh builds it)")
    linux_dir = os.path.join(s.workdir, "linux")
    os.mkdir(linux_dir)
    linux_session = Session(linux_program, linux_dir)
    try:
        linux_session.start_xvfb()
        linux_session.start_app()
        linux_session.find_window()
        return act(linux_session, Pupil(linux_session)), linux_session
    finally:
        linux_session.cleanup()


def differing_pixels(web_shot, linux_shot, box, forgiven):
    """The pixels of box (in the client area) that the page draws otherwise
    than the Linux build, all of them, and those that forgiven(x, y, web,
    linux) does not forgive."""
    left, top, width, height = box
    differing = [(x, y) for y in range(top, top + height) for x in range(left, left + width)
                 if web_shot.pixel(x, y) != linux_shot.pixel(x, y)]
    return differing, [(x, y) for x, y in differing
                       if not forgiven(x, y, web_shot.pixel(x, y), linux_shot.pixel(x, y))]


def letter_edge(x, y, web, linux):
    return (any(inside(box, x, y) for box in LETTERS_ON_COLOUR)
            and all(abs(a - b) <= LETTER_EDGE_LEVELS for a, b in zip(web, linux)))


def first_difference(count, what, x, y, web_shot, linux_shot, workdir):
    return (f"{count} pixels of {what} differ from the Linux build's, the first at {x},{y} of the client "
            f"area: {web_shot.pixel(x, y)} against {linux_shot.pixel(x, y)} (both screenshots kept in {workdir})")


def bench_after_key_4_and_the_switch(session, pupil):
    the_bench_works(pupil)
    return session.shot()


def scenario_bench(s, linux_program):
    pupil = WebPupil(s)
    web_shot = bench_after_key_4_and_the_switch(s, pupil)
    pupil.step("the bench of the Linux build in the same state, under Xvfb")
    linux_shot, linux_session = on_the_linux_build(s, linux_program, bench_after_key_4_and_the_switch)
    differing, unforgiven = differing_pixels(web_shot, linux_shot, BENCH_DRAWING, letter_edge)
    print(f"   {len(differing)} of {BENCH_DRAWING[2] * BENCH_DRAWING[3]} pixels differ, "
          f"{len(unforgiven)} of them more than a letter's edge on a colour", flush=True)
    s.last_shot = web_shot
    s.keep_last_shot("bench-web")
    linux_session.keep_last_shot("bench-linux")
    if unforgiven:
        raise Failure(first_difference(len(unforgiven), "the bench", *unforgiven[0], web_shot, linux_shot,
                                       s.workdir))


# The three screens, each with the button of the strip that shows it.
SCREENS = (("title", BUTTON4), ("procedure", BUTTON1), ("experiment", BUTTON2))


def scenario_screens(s, linux_program):
    def screens(session, pupil):
        shots = {}
        for screen, button in SCREENS:
            pupil.show(button, screen)
            shots[screen] = session.last_shot
        return shots

    pupil = WebPupil(s)
    pupil.step("the three screens on the Linux build, under Xvfb")
    linux, linux_session = on_the_linux_build(s, linux_program, screens)
    whole = (0, 0, *CLIENT_SIZE)
    for screen, button in SCREENS:
        pupil.step(f"the {screen} screen on the page pixel for pixel the Linux build's")
        s.click(button)
        found = []

        def drawn_alike(shot):
            found[:] = differing_pixels(shot, linux[screen], whole, letter_edge)
            return not found[1]
        try:
            pupil.expect(drawn_alike, f"the {screen} screen to be drawn as on the Linux build")
        except Failure:
            if not found:  # not a difference: the program had ended
                raise
        differing, unforgiven = found
        print(f"   {len(differing)} of {whole[2] * whole[3]} pixels differ, {len(unforgiven)} of them more than "
              f"a letter's edge on a colour", flush=True)
        web_shot = s.last_shot
        s.keep_last_shot(f"{screen}-web")
        linux_session.last_shot = linux[screen]
        linux_session.keep_last_shot(f"{screen}-linux")
        if unforgiven:
            raise Failure(first_difference(len(unforgiven), f"the {screen} screen", *unforgiven[0], web_shot,
                                           linux[screen], s.workdir))


def scenario_answers(s, _linux):
    pupil = WebPupil(s)
    the_bench_works(pupil)
    the_answers_are_judged(pupil, "right", "wrong")
    pupil.close_box()
    pupil.expect_equal(verdict, "wrong", "the verdict to keep what it showed")
    s.assert_running()


def scenario_all_keys(s, _linux):
    pupil = WebPupil(s)
    the_bench_works(pupil)
    pupil.step("keys 1 to 3 as well: the fourth plug brings the message box")
    pupil.plug(2)
    pupil.expect(lambda shot: plugged(shot, 1, 2), "the plug of key 2")
    pupil.plug(3)
    pupil.expect(lambda shot: plugged(shot, 1, 3), "the plug of key 3")
    pupil.plug(1)
    pupil.modal_box()
    pupil.close_box()
    pupil.step("the key stays open, the power goes off, the needle returns to zero")
    pupil.expect(lambda shot: not plugged(shot, 1, 1), "no plug over the first gap")
    pupil.expect_equal(switch_colour, "off", "the switch to show off")
    pupil.needle_rests_at(1, 0)
    s.assert_running()


def scenario_calculator(s, _linux):
    pupil = WebPupil(s)
    pupil.step("«Калькулятор» opens the program's own calculator, framed, on the page")
    s.click(CALCULATOR_BUTTON)
    wait_for(lambda: len(s.windows()) == 2, "the calculator to open")
    calculator = s.shot()
    pupil.step("it counts: 7 × 6 = typed on the keyboard changes what it shows")
    s.type_text("7*6")
    s.key("Return")
    pupil.expect(lambda shot: shot.crop(0, 0, *CLIENT_SIZE) != calculator.crop(0, 0, *CLIENT_SIZE),
                 "the calculator to show the result")
    s.assert_running()


def scenario_close(s, _linux):
    pupil = WebPupil(s)
    pupil.step("«Закрыть» ends the program; the page says so")
    s.click(BUTTON5)
    wait_for(lambda: s.state() == "ended", "the page to say that the program has ended")
    if "Программа закрыта" not in s.notice_text():
        raise Failure(f"the page says {s.notice_text()!r} after «Закрыть»")
    pupil.step("«Запустить снова» starts it again, at the title screen")
    s.js("document.getElementById('restart').click();")
    wait_for(lambda: page_state(s) == "running", "the program to start again")
    pupil.expect_equal(screen_shown, "title", "the title screen")



def scenario_no_webgl(s, _linux):
    s.step = "the page in a browser without WebGL"
    text = s.notice_text()
    if "WebGL" not in text or "браузер" not in text:
        raise Failure(f"the page says {text!r} where WebGL is missing")


SCENARIOS = {"page": scenario_page, "bench": scenario_bench, "screens": scenario_screens,
             "answers": scenario_answers, "all-keys": scenario_all_keys, "calculator": scenario_calculator,
             "close": scenario_close, "no-webgl": scenario_no_webgl}
# What each engine is started without, and what the page must then say.
BROWSER_FLAGS = {"chromium": {"no-webgl": ("--disable-webgl", "--disable-webgl2")}}
PAGE_STATE = {"no-webgl": "unsupported"}


def main():
    arguments = page_and_linux_arguments(__doc__, SCENARIOS)
    if arguments is None:
        return 2
    site, linux_program, scenario, engine = arguments
    flags = BROWSER_FLAGS.get(engine, {})
    if scenario in BROWSER_FLAGS[ENGINES[0]] and scenario not in flags:
        skip(f"no way to start {engine} as the {scenario} scenario needs")
    session_type = session_class(engine)

    def run(session):
        session.start()
        session.open_page(PAGE_STATE.get(scenario, "running"))
        SCENARIOS[scenario](session, linux_program)
        session.check_console()

    def report(failure, session, workdir):
        session.save_console()
        report_failure_tail(failure, session, workdir)

    return run_session(lambda workdir: session_type(site, workdir, flags.get(scenario, ())), run, report,
                       f"{scenario} in {engine}", f"ammeter-web-{scenario}-",
                       keep=os.environ.get("AMMETER_E2E_KEEP"))


if __name__ == "__main__":
    sys.exit(main())
