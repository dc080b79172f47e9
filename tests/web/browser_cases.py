"""The web build in headless Chromium: python3 browser_cases.py CASE.

Needs WEB_DIR (the built page), SOURCE_DIR, VERSION (the project's) and for the frame
comparisons CAPTURE (tovira-capture). Each case serves its own copy of the page and the
shader files. The playback cases are here; page_cases.py holds the page's own (its look,
its start and end), browser_quirks_cases.py what a browser does that a desktop does not.
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

import browser

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import first_shot

KEYS = {"space": (" ", "Space", 32), "b": ("b", "KeyB", 66), "r": ("r", "KeyR", 82), "escape": ("Escape", "Escape", 27)}
SOLID_FRAGMENT = "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(0.0, 1.0, 0.0, 1.0); }\n"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise Failure(f"no {what} within {seconds} s")


def mean_brightness(img):
    return sum(img.rgb) / len(img.rgb)


def wait_for_picture(session):
    """The demo running: a picture brighter than the first instants of the fade-in."""
    wait_until("picture", lambda: mean_brightness(session.page.screenshot()) >= 20, 60)


def press(session, name):
    session.page.key(*KEYS[name])


def expect_running(session):
    check(session.page.exit_status() is None, f"the program ended with status {session.page.exit_status()}: "
                                              f"{session.page.js('report.textContent')}")


def expect_exit(session, status, seconds, *messages):
    got = session.page.wait_for_exit(seconds)
    text = session.page.js("report.textContent")
    check(got == status, f"status {status} (got {got}): {text!r}")
    for message in messages:
        check(message in text, f"{message!r} on the page: {text!r}")
    check("abort" not in text.lower(), f"no abort: {text!r}")
    return text


def captured_frame(width, height, seconds, fps, seed):
    """The picture tovira-capture draws first from `seconds` on."""
    with tempfile.TemporaryDirectory() as frames:
        subprocess.run([os.environ["CAPTURE"], "--png", frames, "--size", f"{width}x{height}", "--fps", str(fps),
                        "--from", str(seconds), "--frames", "1", "--seed", str(seed), "--quiet"], check=True)
        names = os.listdir(frames)
        check(len(names) == 1, f"one captured frame, not {names}")
        with open(os.path.join(frames, names[0]), "rb") as f:
            return browser.decode_png(f.read())


def wait_for_frame(session, reference, seconds=60, what="frame equal to the capture"):
    """Frames before a pinned run's last differ from it; that one then stays."""
    differing = [-1]

    def matches():
        shot = session.page.screenshot()
        differing[0] = sum(a != b for a, b in zip(shot.rgb, reference.rgb)) if len(shot.rgb) == len(reference.rgb) else -1
        return differing[0] == 0

    try:
        wait_until(what, matches, seconds)
    except Failure as failure:
        raise Failure(f"{failure}: {differing[0]} of {len(reference.rgb)} bytes differ") from None


def longest_frame_gap(session, seconds):
    """The longest time in seconds between two animation frames over the next `seconds`: a
    frame time or so, however loaded the machine, unless something blocks the page."""
    return session.page.js("new Promise(done => { var last = performance.now(), t0 = last, gap = 0;"
                           " requestAnimationFrame(function f(now) { gap = Math.max(gap, now - last); last = now;"
                           f" if (now - t0 < {seconds * 1000}) requestAnimationFrame(f); else done(gap / 1000); }}); }})",
                           await_promise=True)


def settled_screenshot(session):
    """A screenshot after a few more animation frames, so input sent before it has been handled."""
    session.page.js("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    time.sleep(0.5)
    return session.page.screenshot()


def case_loads_first_shot(session):
    session.page.call("Emulation.setDeviceMetricsOverride", width=240, height=135, deviceScaleFactor=1, mobile=False)
    session.open("?autoplay")
    check(session.page.js("document.title") == "\U0001F35E Tovira - by Darnek \U0001F35E", "the title")
    wait_for_picture(session)
    size = session.page.js("[canvas.width, canvas.height].join('x')")
    check(size == "240x135", f"a drawing buffer of the page's 240x135 device pixels, not {size}")
    time.sleep(2)  # past the fade-in
    lacks = []
    for _ in range(15):
        img = session.page.screenshot()
        lacks = first_shot.lacks(img.width, img.height, img.rgb)
        if not lacks:
            break
        time.sleep(0.3)
    check(not lacks, "the first shot lacks " + "; ".join(lacks))
    expect_running(session)


def play_box(session):
    wait_until("enabled Play button", lambda: session.page.js("!play.disabled && !play.hidden"), 30)
    return session.page.js("(r => [r.x + r.width / 2, r.y + r.height / 2])(play.getBoundingClientRect())")


def case_play_button(session):
    session.open()
    box = play_box(session)
    time.sleep(1)
    check(session.page.js("document.fullscreenElement") is None, "no full screen before Play")
    session.page.click(*box)
    wait_for_picture(session)
    check(session.page.js("start.hidden"), "the start screen hidden")
    check(session.page.js("canvas.style.cursor") == "none", "the cursor hidden over the canvas")
    check(session.page.js("document.fullscreenElement !== null"), "full screen after Play")
    expect_running(session)


def case_pause_and_resume(session):
    session.open("?autoplay")
    wait_for_picture(session)
    check(session.page.screenshot().rgb != settled_screenshot(session).rgb, "a moving picture before Space")
    press(session, "space")
    frozen = settled_screenshot(session)
    time.sleep(1)
    check(session.page.screenshot().rgb == frozen.rgb, "a frozen picture after Space")
    press(session, "b")
    wait_until("moving picture after B", lambda: session.page.screenshot().rgb != frozen.rgb, 10)
    expect_running(session)


def case_clicks_skip_shots(session):
    session.open("?autoplay")
    wait_for_picture(session)
    # Spaced as a person clicks, like the desktop cases' 100 ms.
    for _ in range(5):
        session.page.click(80, 45)
        time.sleep(0.1)
    time.sleep(1.5)
    expect_running(session)
    session.page.click(80, 45)
    status = session.page.wait_for_exit(30)
    check(status == "0", f"the sixth skip, past the last shot, ends with status 0 (got {status})")


def case_reload_shows_edit(session):
    session.open("?autoplay")
    wait_for_picture(session)
    press(session, "space")
    with open(session.shader_path("fragment.glsl"), "w") as f:
        f.write(SOLID_FRAGMENT)
    press(session, "r")
    img = settled_screenshot(session)
    check(set(zip(img.rgb[0::3], img.rgb[1::3], img.rgb[2::3])) == {(0, 255, 0)},
          "the edited fragment shader's solid green, while paused")
    expect_running(session)


def expect_reload_failure(session, expected_message):
    status = session.page.wait_for_exit(15)
    check(status == "101", f"status 101 after the failed reload (got {status})")
    text = session.page.js("report.textContent")
    check(text.startswith("Exit status 101") and expected_message in text, f"the message on the page: {text!r}")
    check(text.count("failed to reload shaders") == 1, f"the message once: {text!r}")


def case_reload_uncompilable(session):
    session.open("?autoplay")
    wait_for_picture(session)
    with open(session.shader_path("fragment.glsl"), "w") as f:
        f.write("#version 330 core\nthis is not GLSL\n")
    press(session, "r")
    # "#line 2" keeps the file's own line numbers in the log.
    expect_reload_failure(session, 'failed to reload shaders: ShaderError("')
    check(":2(" in session.page.js("report.textContent") or ":2:" in session.page.js("report.textContent"),
          "the log names line 2")


def case_reload_missing_file(session):
    session.open("?autoplay")
    wait_for_picture(session)
    os.remove(session.shader_path("vertex.glsl"))
    press(session, "r")
    expect_reload_failure(session, "failed to read shader source file: No such file or directory")
    # The browser logs the server's 404 for the file it could not fetch; nothing else may fail.
    session.page.errors = [e for e in session.page.errors if "status of 404" not in e]


def case_escape_ends(session):
    session.open("?autoplay")
    wait_for_picture(session)
    press(session, "escape")
    status = session.page.wait_for_exit(10)
    check(status == "0", f"Escape ends with status 0 (got {status})")
    check(session.page.js("report.textContent") == "Exit status 0", "no standard error text")


# The pinned run of the frame comparisons, at the sessions' 160x90.
PINNED = {"seconds": "3.5", "fps": 10, "seed": 5}
PINNED_QUERY = "capture={seconds}&seed={seed}&fps={fps}".format(**PINNED)


def pinned_frame():
    return captured_frame(160, 90, PINNED["seconds"], PINNED["fps"], PINNED["seed"])


def case_fixed_frame_matches_capture(session):
    reference = pinned_frame()
    session.open("?autoplay&" + PINNED_QUERY)
    wait_for_frame(session, reference)
    expect_running(session)


def case_whole_run_ends(session):
    session.open("?autoplay")
    started = time.monotonic()
    status = session.page.wait_for_exit(170)
    took = time.monotonic() - started
    print(f"the run took {took:.1f} s")
    check(status == "0", f"the run ends with status 0 (got {status})")
    check(104 <= took <= 135, f"the run took {took:.1f} s, not 104 to 135")


def find_case(name):
    import browser_quirks_cases
    import page_cases
    for module in (sys.modules[__name__], page_cases, browser_quirks_cases):
        if hasattr(module, "case_" + name):
            return getattr(module, "case_" + name)
    raise KeyError(f"no case {name}")


def main(name):
    case = find_case(name)
    session = browser.Session(os.environ["WEB_DIR"], os.environ["SOURCE_DIR"])
    try:
        case(session)
        check(not session.page.errors, "errors on the page: " + "; ".join(session.page.errors))
    except Failure as failure:
        print(f"FAIL: {name}: {failure}")
        return 1
    finally:
        session.close()
    print(f"PASS: {name}")
    return 0


if __name__ == "__main__":
    # Stopped with SIGTERM (as timeout(1) stops a case), the session still ends its browser
    # and removes its folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    # As the module the case files import, so that they share its Failure.
    import browser_cases
    sys.exit(browser_cases.main(sys.argv[1]))
