"""What a browser does that a desktop window does not: the GPU context taken away, a heap
that must grow, a slow or failing server behind R, its own shortcuts, and a change of
the device pixel ratio alone."""
import os
import time

from browser_cases import (KEYS, PINNED_QUERY, SOLID_FRAGMENT, check, expect_exit, expect_running,
                           longest_frame_gap, pinned_frame, press, settled_screenshot, wait_for_frame,
                           wait_for_picture, wait_until)

LOSE_CONTEXT = ("window.loseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');"
                "loseContext.loseContext()")
SHADER_FILES = ("/src/shaders/vertex.glsl", "/src/shaders/fragment.glsl")


def is_dark(shot):
    """A mean brightness below 1 of 255."""
    return sum(shot.rgb) < len(shot.rgb)


def case_context_restored(session):
    reference = pinned_frame()
    session.open("?autoplay&" + PINNED_QUERY)
    wait_for_frame(session, reference)
    session.page.js(LOSE_CONTEXT)
    wait_until("black page while the context is lost", lambda: is_dark(session.page.screenshot()), 10)
    expect_running(session)
    session.page.js("loseContext.restoreContext()")
    # The pinned run stood at its last frame; the rebuilt program draws it again.
    wait_for_frame(session, reference, 20, "the same frame once the context is back")
    expect_running(session)


def case_context_lost_for_good(session):
    session.open("?autoplay")
    wait_for_picture(session)
    session.page.js(LOSE_CONTEXT)
    expect_exit(session, "101", 20, "the WebGL context was lost and did not come back within 5 s",
                "reload the page")


def padded(text, megabytes):
    line = "// " + "x" * 76 + "\n"
    return text + line * (megabytes * 1024 * 1024 // len(line))


def case_reload_large_file(session):
    session.open("?autoplay")
    wait_for_picture(session)
    press(session, "space")
    with open(session.shader_path("fragment.glsl"), "w") as f:
        f.write(padded(SOLID_FRAGMENT, 20))
    press(session, "r")

    def green():
        expect_running(session)
        img = session.page.screenshot()
        return set(zip(img.rgb[0::3], img.rgb[1::3], img.rgb[2::3])) == {(0, 255, 0)}

    wait_until("the 20 MB fragment shader's solid green", green, 30)
    time.sleep(1)
    expect_running(session)


# Takes the instance's heap with blocks no smaller than `smallest` bytes, as far as it grows.
EAT_HEAP = """(smallest => {
  var taken = 0;
  for (var size = 256 << 20; size >= smallest; size >>= 1) while (current._malloc(size)) taken += size;
  return taken;
})(%d)"""


def case_reload_out_of_memory(session):
    cases = [
        # Room left for small things, none for a 3 MB file and its copies.
        (4 << 20, 3, 'failed to reload shaders: ShaderError("failed to read shader source file: '
                     'the file is too large to hold in memory")'),
        # No room at all: the first allocation that fails ends it.
        (8, 0, "out of memory: the page could not grow its memory any further"),
    ]
    for smallest, megabytes, message in cases:
        with open(session.shader_path("fragment.glsl"), "w") as f:
            f.write(padded(SOLID_FRAGMENT, megabytes))
        session.open("?autoplay")
        wait_for_picture(session)
        taken = session.page.js(EAT_HEAP % smallest)
        check(taken > 1 << 30, f"the heap grew past 1 GB before it ran out ({taken} bytes taken)")
        press(session, "r")
        expect_exit(session, "101", 20, message)


def case_reload_slow_server(session):
    with open(session.shader_path("fragment.glsl"), "w") as f:
        f.write(SOLID_FRAGMENT)
    for path in SHADER_FILES:
        session.answer(path, delay=5)
    session.open("?autoplay")
    wait_for_picture(session)
    started = time.monotonic()
    press(session, "r")
    took = time.monotonic() - started
    check(took < 2, f"the key handled at once, not after {took:.1f} s")
    gap = longest_frame_gap(session, 2)
    check(gap < 2, f"the page draws on while the files load (a gap of {gap:.1f} s between frames)")
    first = session.page.screenshot()
    check(settled_screenshot(session).rgb != first.rgb, "a moving picture while the files load")
    wait_until("the reloaded solid green", lambda: session.page.screenshot().pixel(80, 45) == (0, 255, 0), 20)
    # A tap is two R events, and each fetches both files.
    wait_until("both reloads' requests", lambda: all(session.requests.get(p) == 2 for p in SHADER_FILES), 10)
    time.sleep(1)
    check(all(session.requests.get(p) == 2 for p in SHADER_FILES), f"two requests of each file: {session.requests}")
    expect_running(session)


def case_reload_timeout(session):
    session.answer("/src/shaders/fragment.glsl", delay=30)
    session.open("?autoplay")
    wait_for_picture(session)
    started = time.monotonic()
    press(session, "r")
    gap = longest_frame_gap(session, 3)
    check(gap < 2, f"the page draws on while it waits (a gap of {gap:.1f} s between frames)")
    expect_exit(session, "101", 25, 'failed to reload shaders: ShaderError("failed to read shader source file: '
                                    'no answer from the server within 10 s")')
    took = time.monotonic() - started
    check(9 <= took <= 20, f"the end some 10 s after R, not {took:.1f} s")


def case_reload_server_error(session):
    session.answer("/src/shaders/vertex.glsl", status=500)
    session.open("?autoplay")
    wait_for_picture(session)
    press(session, "r")
    expect_exit(session, "101", 15, 'failed to reload shaders: ShaderError("failed to read shader source file: '
                                    'the server answered with HTTP status 500")')
    session.page.errors = [e for e in session.page.errors if "status of 500" not in e]


# Ctrl+R, Ctrl+Shift+R, Ctrl+B, Alt+B and Meta+R: the browser's, not the demo's.
SHORTCUTS = [("r", "KeyR", 82, 2), ("R", "KeyR", 82, 2 | 8), ("b", "KeyB", 66, 2), ("b", "KeyB", 66, 1),
             ("r", "KeyR", 82, 4)]


def case_browser_shortcuts(session):
    # With no shader files on the server, a reload would end the program.
    for name in ("vertex.glsl", "fragment.glsl"):
        os.remove(session.shader_path(name))
    session.open("?autoplay")
    wait_for_picture(session)
    press(session, "space")
    frozen = settled_screenshot(session)
    session.page.js("window.seen = []; addEventListener('keydown', e => seen.push(e.defaultPrevented))")
    for key, code, key_code, modifiers in SHORTCUTS:
        session.page.key(key, code, key_code, modifiers)
    check(settled_screenshot(session).rgb == frozen.rgb, "still paused: neither Ctrl+B nor Alt+B resumed")
    time.sleep(1)
    expect_running(session)
    check(session.page.js("seen") == [False] * len(SHORTCUTS), f"the defaults left to the browser: "
                                                               f"{session.page.js('seen')}")
    # The demo's own keys still reach it.
    session.page.key(*KEYS["b"])
    wait_until("moving picture after B", lambda: session.page.screenshot().rgb != frozen.rgb, 10)
    session.page.errors = [e for e in session.page.errors if "status of 404" not in e]


def case_pixel_ratio_change(session):
    session.open("?autoplay")
    wait_for_picture(session)
    check(session.page.js("[canvas.width, canvas.height]") == [160, 90], "160x90 device pixels at a ratio of 1")
    session.page.call("Emulation.setDeviceMetricsOverride", width=160, height=90, deviceScaleFactor=2, mobile=False)
    wait_until("a 320x180 drawing buffer at a ratio of 2",
               lambda: session.page.js("[canvas.width, canvas.height]") == [320, 180], 10)
    wait_for_picture(session)
    expect_running(session)
