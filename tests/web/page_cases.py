"""The page itself: how it looks before Play, its poster, why it cannot start when it
cannot, how a run starts and ends, and what reaches the demo from the start screen."""
import os
import time

import browser
from browser_cases import (PINNED_QUERY, check, expect_exit, first_shot, pinned_frame,
                           play_box, press, settled_screenshot, wait_for_frame, wait_for_picture, wait_until)

TITLE = "\U0001F35E Tovira - by Darnek \U0001F35E"
ENTER = ("Enter", "Enter", 13, 0, "\r")

# Where the start screen's parts are, and whether they fit the viewport.
LAYOUT = """(() => {
  var box = e => { var r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  var version = document.querySelector('.version');
  return {
    viewport: [innerWidth, innerHeight], scrollWidth: document.documentElement.scrollWidth,
    title: document.getElementById('title').textContent, version: version.textContent,
    boxes: [box(document.getElementById('title')), box(play), box(document.getElementById('controls')), box(version)],
    controlRows: new Set(Array.from(document.getElementById('controls').children, e => e.offsetTop)).size,
    focused: document.activeElement === play,
  };
})()"""


def case_page_look(session):
    for width, height, mobile in ((480, 270, False), (390, 844, True)):
        session.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                          mobile=mobile)
        session.open()
        play_box(session)
        look = session.page.js(LAYOUT)
        where = f"at {width}x{height}"
        check(look["title"] == TITLE == session.page.js("document.title"), f"the title on the page {where}: {look}")
        check(look["version"] == "Version " + os.environ["VERSION"], f"the version {where}: {look['version']!r}")
        for left, top, right, bottom in look["boxes"]:
            check(0 <= left < right <= width and 0 <= top < bottom <= height, f"everything in view {where}: {look}")
        check(look["scrollWidth"] <= width, f"nothing wider than the page {where}: {look['scrollWidth']}")
        check(look["focused"], f"Play has the keyboard's focus {where}")
        if not mobile:
            check(look["controlRows"] == 1, f"the controls in one line {where}")
        # The poster shows behind the title, not a black page; in landscape its sky is at the top.
        check(session.page.js("(p => p.complete && p.naturalWidth == p.getAttribute('width') && "
                              "p.naturalHeight == p.getAttribute('height'))(document.getElementById('poster'))"),
              f"the poster loaded at the size the page gives it {where}")
        shot = session.page.screenshot()
        brightness, (red, green, blue), _, _ = first_shot.census(shot.width, shot.height, shot.rgb)
        check(brightness >= 20, f"the poster's light {where} (mean brightness {brightness:.0f})")
        if not mobile:
            check(blue >= 90 and blue > red and blue > green, f"the poster's blue sky at the top {where} "
                                                              f"({red:.0f} {green:.0f} {blue:.0f})")
    # Keyboard only: Enter on the focused button starts the demo.
    session.page.key(*ENTER)
    wait_for_picture(session)
    check(session.page.js("document.body.dataset.state") == "playing", "playing after Enter")


def case_poster_is_the_pinned_frame(session):
    session.open()
    name, frame, fps, seed = session.page.js("(p => [p.getAttribute('src'), p.dataset.frame, p.dataset.fps, "
                                             "p.dataset.seed])(document.getElementById('poster'))")
    with open(os.path.join(session.root, name), "rb") as f:
        poster = browser.decode_png(f.read())
    lacks = first_shot.lacks(poster.width, poster.height, poster.rgb)
    check(not lacks, "the poster lacks " + "; ".join(lacks))
    session.page.call("Emulation.setDeviceMetricsOverride", width=poster.width, height=poster.height,
                      deviceScaleFactor=1, mobile=False)
    session.open(f"?autoplay&capture={int(frame) / int(fps)}&seed={seed}&fps={fps}")
    wait_for_frame(session, poster, 150, "the pinned run's frame equal to the poster")


# Each way the page cannot start, how to bring it about, and what the page must then say.
CANNOT_START = [
    ("served from a file", lambda s: s.page.call("Page.navigate", url="file://" + s.root + "/index.html"),
     ["cannot run from a file", "serve this folder over HTTP", "scripts/run-web"]),
    ("no tovira.wasm", lambda s: (s.answer("/tovira.wasm", status=404), s.open()), ["tovira.wasm", "HTTP 404"]),
    ("no tovira.js", lambda s: (os.remove(os.path.join(s.root, "tovira.js")), s.open()), ["tovira.js", "scripts/run-web"]),
    ("no JavaScript", lambda s: (s.page.call("Emulation.setScriptExecutionDisabled", value=True), s.open()),
     ["allow JavaScript for this page"]),
]


def case_cannot_start(session):
    # Each case takes away what an earlier one loaded; nothing may come from the cache.
    session.page.call("Network.enable")
    session.page.call("Network.setCacheDisabled", cacheDisabled=True)
    for name, bring_about, sayings in CANNOT_START:
        bring_about(session)
        text = wait_until(f"the reason on the page ({name})",
                          lambda: (lambda t: t if all(x.lower() in t.lower() for x in sayings) else None)(
                              session.page.js("document.body ? document.body.innerText : ''")), 15)
        check("Loading" not in text and "Play" not in text.replace("Play again", ""),
              f"no Play button that cannot work ({name}): {text!r}")
        session.page.call("Emulation.setScriptExecutionDisabled", value=False)
    # No WebGL 2: the program says so as it starts, with the status of a failed start.
    session.page.call("Page.addScriptToEvaluateOnNewDocument", source=(
        "HTMLCanvasElement.prototype.getContext = (get => function (kind, ...rest) {"
        " return kind === 'webgl2' ? null : get.call(this, kind, ...rest); })(HTMLCanvasElement.prototype.getContext)"))
    os.symlink(os.path.join(os.environ["WEB_DIR"], "tovira.js"), os.path.join(session.root, "tovira.js"))
    session.rules.clear()
    session.open("?autoplay")
    expect_exit(session, "101", 15, "failed to build gl_window: the page could not make a WebGL 2 context")
    session.page.errors = [e for e in session.page.errors if "status of 404" not in e]


def case_octet_stream_wasm(session):
    session.answer("/tovira.wasm", content_type="application/octet-stream")
    session.open("?autoplay")
    wait_for_picture(session)
    press(session, "escape")
    expect_exit(session, "0", 10)
    check(session.page.js("report.textContent") == "Exit status 0", f"nothing but the status: "
                                                                    f"{session.page.js('report.textContent')!r}")


def case_play_again(session):
    session.open("?autoplay")
    for run in ("first", "second"):
        wait_for_picture(session)
        press(session, "escape")
        expect_exit(session, "0", 10)
        check(session.page.js("report.textContent") == "Exit status 0", f"the {run} run's end")
        wait_until("Play again ready with the keyboard's focus",
                   lambda: session.page.js("!again.disabled && document.activeElement === again"), 15)
        before = session.page.screenshot()
        session.page.key(*ENTER)
        wait_until(f"a new run after the {run}", lambda: session.page.js("document.body.dataset.state") == "playing", 10)
        check(session.page.exit_status() is None, "no exit status while the new run plays")
        check(settled_screenshot(session).rgb != before.rgb, "the new run draws")


def case_double_click_play(session):
    reference = pinned_frame()
    session.open("?" + PINNED_QUERY)
    box = play_box(session)
    # The double click's second click comes down where Play was: on the canvas.
    session.page.click(*box)
    session.page.click(*box, count=2)
    wait_for_frame(session, reference, 60, "the pinned frame of the first shot, not skipped")
    # A click of its own, later, skips as ever.
    time.sleep(0.6)
    session.page.click(*box)
    wait_until("the next shot after a click of its own", lambda: session.page.screenshot().rgb != reference.rgb, 20)
    check(session.page.exit_status() is None, "still running")
