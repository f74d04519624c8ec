#!/usr/bin/env python3
"""The browser build, played in headless Chromium, against the native game on the same deal.

Serves the web build on 127.0.0.1, loads the page with a fixed seed, waits for the dealt table,
taps the stock with the mouse (as often as the native game needed for a card to have a move) and
that card with a finger, reloads, and checks that the game continued from its save. At each step the page's
picture is compared loosely with the native headless screenshot of the same step and the page's
game state with the native saved game. Exits 77 (skipped) when Chromium or the web build is missing,
unless SOLITAIRE_WEB_TEST=required.

The pictures of both sides, side by side, are left in the work folder for looking.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import images  # noqa: E402

SKIP = 77
WEB_FILES = ("index.html", "solitaire.js", "solitaire.wasm")
# Mean channel difference (0-255) over the coarse grid allowed between the page and the native
# game: the two draw through different renderers (WebGL against SDL's software one). The page
# sits near 0.6; another deal, or a tap that did nothing, only near 2, so the grid's cells count
# too: the clock, which ticks on its own, may change a few, a card in another place changes 20-30.
NATIVE_TOLERANCE = 3.0
MAX_CHANGED_CELLS = 4
# The same page before and after a reload differs only by the clock.
RELOAD_TOLERANCE = 1.0


class Failure(Exception):
    pass


def skip(why):
    # CI asks for the test outright: there a missing browser or build is a failure, not a skip.
    if os.environ.get("SOLITAIRE_WEB_TEST") == "required":
        print(f"web_browser: FAILED: {why} (SOLITAIRE_WEB_TEST=required)")
        sys.exit(1)
    print(f"web_browser: skipped: {why}")
    sys.exit(SKIP)


class Run:
    def __init__(self, options, page, server):
        self.o = options
        self.page = page
        self.server = server
        self.native = os.path.join(options.work_dir, "native")
        self.web = os.path.join(options.work_dir, "web")
        os.makedirs(self.web, exist_ok=True)
        self.figures = {}
        self.started = time.monotonic()

    def query(self, text):
        answer = self.page.evaluate(f"window.solitaireQuery ? window.solitaireQuery({json.dumps(text)}) : ''")
        if not answer:
            raise Failure(f"the page gave no answer to '{text}'")
        return json.loads(answer)

    def state(self):
        return self.query("state")

    def wait_ready(self, what, timeout):
        started = time.monotonic()
        if not self.page.wait_until("window.solitaireReady === true && !window.solitaireBeforeReload", timeout):
            raise Failure(f"{what}: no dealt table within {timeout} s")
        self.figures[f"{what}: to a dealt table (s)"] = round(time.monotonic() - started, 2)

    def matching_shot(self, name, reference, what, limit, tries=4):
        """The page's picture once it matches `reference` (it may still be moving at first: a few
        tries), saved as `name` and beside the reference for looking; a Failure when it never does."""
        for _ in range(tries):
            self.page.pump(0.4)
            shot_bytes = self.page.screenshot()
            shot = images.read_png(shot_bytes)
            difference = images.compare(reference, shot)
            if difference.mean <= limit and difference.changed_cells <= MAX_CHANGED_CELLS:
                break
        with open(os.path.join(self.web, name), "wb") as f:
            f.write(shot_bytes)
        beside = f"beside-{what.replace(' ', '-')}-{name}"
        images.write_png(os.path.join(self.o.work_dir, beside), images.side_by_side(reference, shot))
        print(f"  {name}: page against {what}: {difference}")
        if difference.mean > limit or difference.changed_cells > MAX_CHANGED_CELLS:
            raise Failure(f"{name}: the page's picture is too far from {what} ({difference}); "
                          f"see {beside} in {self.o.work_dir}")
        return shot

    def against_native(self, name, shot=None):
        native = images.load_png(os.path.join(self.native, name))
        if shot is None:
            return self.matching_shot(name, native, "native", NATIVE_TOLERANCE)
        difference = images.compare(native, shot)
        print(f"  {name}: page against native: {difference}")
        if difference.mean > NATIVE_TOLERANCE or difference.changed_cells > MAX_CHANGED_CELLS:
            raise Failure(f"{name}: the page's picture is too far from the native one ({difference})")
        return shot

    def expect_state(self, what, saved):
        """The page's game state agrees with the native saved game."""
        state = self.state()
        desk = saved["deskData"]
        expected = {"moves": saved["Step"], "score": saved["Score"], "stock": len(desk["Stock"]),
                    "waste": len(desk["Waste"])}
        got = {key: state.get(key) for key in expected}
        print(f"  {what}: page {got}, native {expected}")
        if got != expected:
            raise Failure(f"{what}: the page's game {got} differs from the native one {expected}")
        return state

    def centre_of(self, path):
        rect = self.query(f"rect {path}")
        if rect is None:
            raise Failure(f"the page has no '{path}' on screen")
        # In the page's CSS pixels, wherever the canvas stands.
        return rect["x"] + rect["w"] / 2, rect["y"] + rect["h"] / 2

    def wait_state_change(self, before, what, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.state() != before:
                return
            self.page.pump(0.1)
        raise Failure(f"{what}: the page's game did not change")

    def phase(self, text):
        print(f"[{time.monotonic() - self.started:5.1f} s] {text}")

    def play(self, probe):
        self.page.navigate(self.server.url(f"index.html?seed={self.o.seed}"))
        self.wait_ready("first load", 120)
        self.figures["first load: the page's own load to ready (ms)"] = self.page.evaluate("window.solitaireReadyMs")
        self.phase("dealt table:")
        self.against_native("dealt.png")
        dealt = self.expect_state("dealt", probe["dealt"])

        self.phase("the stock, tapped with the mouse:")
        x, y = self.centre_of("StockButton")
        state = dealt
        for _ in range(probe.get("stockTaps", 1)):
            self.page.click(x, y)
            self.wait_state_change(state, "stock tap")
            state = self.state()
        self.against_native("stock.png")
        after_stock = self.expect_state("stock tapped", probe["afterStock"])

        card = probe["card"]["id"]
        self.phase(f"Card{card}, tapped with a finger:")
        syncs = self.page.evaluate("window.solitaireSyncs || 0")
        x, y = self.centre_of(f"Card{card}")
        self.page.touch(x, y)
        self.wait_state_change(after_stock, "card tap")
        before_reload = self.against_native("moved.png")
        moved = self.expect_state("card moved", probe["afterCard"])
        self.phase("waiting for the save to reach the browser's storage")
        if not self.page.wait_until(f"(window.solitaireSyncs || 0) > {syncs}", 15):
            raise Failure("the move never reached the browser's storage (no 'saved to storage')")

        self.phase("reloaded:")
        self.page.evaluate("window.solitaireBeforeReload = true")
        self.page.reload()
        self.wait_ready("reload", 120)
        reloaded = self.state()
        print(f"  state after the reload {reloaded}, before {moved}")
        if reloaded != moved:
            raise Failure(f"the reload did not continue the saved game: {reloaded} instead of {moved}")
        after_reload = self.matching_shot("reloaded.png", before_reload, "before the reload", RELOAD_TOLERANCE)
        self.against_native("moved.png", after_reload)

        frame_ms = [float(t.split("frame ms:")[1]) for t in self.page.console_since(0) if "frame ms:" in t]
        if frame_ms:
            self.figures["frame (ms, median of the page's per-second means)"] = round(statistics.median(frame_ms), 2)
        if self.page.exceptions:
            raise Failure("the page threw: " + "; ".join(self.page.exceptions[:3]))


def run_probe(o):
    native = os.path.join(o.work_dir, "native")
    os.makedirs(native, exist_ok=True)
    log_path = os.path.join(native, "probe.log")
    with open(log_path, "wb") as log:
        code = subprocess.call([o.probe, "--width", str(o.width), "--height", str(o.height), "--seed", str(o.seed),
                                "--resources-dir", o.resources_dir, "--out", native],
                               stdout=log, stderr=subprocess.STDOUT, timeout=120)
    if code != 0:
        with open(log_path, errors="replace") as f:
            tail = f.readlines()[-15:]
        raise Failure(f"the native probe failed ({code}):\n" + "".join(tail))
    with open(os.path.join(native, "probe.json")) as f:
        return json.load(f)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web-dir", required=True, help="the web build's folder (index.html, solitaire.js, ...)")
    parser.add_argument("--probe", required=True, help="the native web_probe program")
    parser.add_argument("--resources-dir", required=True)
    parser.add_argument("--work-dir", required=True, help="where the pictures and logs go")
    parser.add_argument("--width", type=int, default=450)
    parser.add_argument("--height", type=int, default=800)
    parser.add_argument("--seed", type=int, default=3)
    o = parser.parse_args()

    chromium = browser.find_chromium()
    if not chromium:
        skip("no Chromium (install chromium-headless-shell: scripts/install-deps --web)")
    missing = [f for f in WEB_FILES if not os.path.isfile(os.path.join(o.web_dir, f))]
    if missing:
        skip(f"no web build in {o.web_dir} (missing {', '.join(missing)}; build it with `make web`)")

    os.makedirs(o.work_dir, exist_ok=True)
    started = time.monotonic()
    chrome = server = None
    page = None
    try:
        probe = run_probe(o)
        server = browser.StaticServer(o.web_dir)
        chrome = browser.Chromium(chromium, o.width, o.height, os.path.join(o.work_dir, "chromium.log"))
        page = chrome.page
        page.set_size(o.width, o.height)
        run = Run(o, page, server)
        run.play(probe)
        for name, value in run.figures.items():
            print(f"{name}: {value}")
        print(f"web_browser: passed in {time.monotonic() - started:.1f} s (pictures in {o.work_dir})")
        return 0
    except (Failure, browser.BrowserError, images.ImageError) as e:
        print(f"web_browser: FAILED: {e}")
        if page:
            with open(os.path.join(o.work_dir, "console.log"), "w") as f:
                f.write("\n".join(f"{t:8.2f} {line}" for t, line in page.console))
            print("last lines of the page's console:")
            for _, line in page.console[-25:]:
                print(f"  {line}")
        return 1
    finally:
        if chrome:
            chrome.close()
        if server:
            server.close()


if __name__ == "__main__":
    sys.exit(main())
