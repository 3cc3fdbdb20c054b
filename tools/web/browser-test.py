#!/usr/bin/env python3
"""Plays the browser build (build/web/dist) in Debian's Chromium the way a phone player meets it.

Headless Chromium, software WebGL 2, a 780x360 CSS touch screen at device pixel ratio 3, driven
over the DevTools protocol on a pipe. It checks that the page says plainly why it cannot start
when WebGL 2 is missing or a download fails; that the menu fills the 2340x1080 drawing buffer
with a real picture and answers a tap; that on "Old Farm" the left stick walks the player and the
right stick aims while both thumbs are down, and a third finger taps pause; that a phone turned
upright is asked to turn back and pauses the game; that a game the bot banks is still banked
after a reload (IndexedDB); and that no console line is an error. Every wait has a limit and
says what it waited for. Usage: tools/web/browser-test.py [DIST_DIR] [--keep DIR] [--only NAME]
(DIR keeps the screenshots; NAME runs one check, repeatable).
"""

import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CSS_WIDTH, CSS_HEIGHT, PIXEL_RATIO = 780, 360, 3
# Software GL on a slow, loaded machine: generous limits, each named in its failure.
LOAD_TIMEOUT = 240
STEP_TIMEOUT = 90
BOT_GAME_TIMEOUT = 1200


class Failure(Exception):
    pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the dist. Under /broken/404/NAME/ or /broken/drop/NAME/ it serves the same folder
    but answers NAME with a 404, or drops the connection unanswered (a network failure)."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                      '.js': 'text/javascript'}

    def log_message(self, *args):
        pass

    def do_GET(self):
        parts = self.path.split('?', 1)[0].split('/')
        if len(parts) >= 5 and parts[1] == 'broken':
            mode, name = parts[2], parts[3]
            self.path = '/' + '/'.join(parts[4:])
            if parts[-1] == name:
                if mode == 'drop':
                    self.close_connection = True
                    return
                self.send_error(404)
                return
        super().do_GET()

    def end_headers(self):
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()


class QuietServer(http.server.ThreadingHTTPServer):
    """A page navigated away mid-download drops its connections: no traceback for that."""

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


class Browser:
    """Chromium with the DevTools protocol on fds 3 and 4, one page attached."""

    def __init__(self, profile_dir):
        r_to_browser, self._w = os.pipe()
        self._r, w_from_browser = os.pipe()
        flags = [
            '--headless', '--remote-debugging-pipe', f'--user-data-dir={profile_dir}',
            '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--no-first-run', '--no-default-browser-check', '--disable-quic',
            '--disable-extensions', '--disable-background-timer-throttling',
            '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
            '--autoplay-policy=no-user-gesture-required', '--mute-audio',
            f'--window-size={CSS_WIDTH},{CSS_HEIGHT}', 'about:blank',
        ]
        if os.geteuid() == 0:
            flags.append('--no-sandbox')
        chromium = shutil.which('chromium') or '/usr/bin/chromium'
        # The browser reads commands on fd 3 and writes answers on fd 4.
        self._proc = subprocess.Popen(
            ['bash', '-c', f'exec 3<&{r_to_browser} 4>&{w_from_browser}; exec "$@"', 'chromium',
             chromium, *flags],
            pass_fds=(r_to_browser, w_from_browser), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(r_to_browser)
        os.close(w_from_browser)
        self._next_id = 0
        self._answers = {}
        self._events = []
        self._lock = threading.Condition()
        self._closed = False
        threading.Thread(target=self._read, daemon=True).start()
        self.session = None

    def _read(self):
        buffer = b''
        while True:
            try:
                chunk = os.read(self._r, 1 << 16)
            except OSError:
                chunk = b''
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._lock.notify_all()
                return
            buffer += chunk
            while b'\0' in buffer:
                raw, buffer = buffer.split(b'\0', 1)
                message = json.loads(raw)
                with self._lock:
                    if 'id' in message:
                        self._answers[message['id']] = message
                    else:
                        self._events.append(message)
                    self._lock.notify_all()

    def send(self, method, params=None, session=True, timeout=STEP_TIMEOUT):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {'id': ident, 'method': method, 'params': params or {}}
        if session and self.session:
            message['sessionId'] = self.session
        os.write(self._w, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                left = deadline - time.monotonic()
                if self._closed or left <= 0:
                    raise Failure(f'Chromium did not answer {method} within {timeout} s'
                                  + (' (it exited)' if self._closed else ''))
                self._lock.wait(min(left, 1.0))
            answer = self._answers.pop(ident)
        if 'error' in answer:
            raise Failure(f'{method} failed: {answer["error"]}')
        return answer.get('result', {})

    def events(self):
        with self._lock:
            taken, self._events = self._events, []
        return taken

    def attach(self):
        deadline = time.monotonic() + STEP_TIMEOUT
        while True:
            pages = [t for t in self.send('Target.getTargets', session=False)['targetInfos']
                     if t['type'] == 'page']
            if pages:
                break
            if time.monotonic() > deadline:
                raise Failure('Chromium opened no page')
            time.sleep(0.2)
        self.session = self.send('Target.attachToTarget',
                                 {'targetId': pages[0]['targetId'], 'flatten': True},
                                 session=False)['sessionId']

    def close(self):
        try:
            self.send('Browser.close', session=False, timeout=10)
        except Failure:
            pass
        try:
            self._proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()
        os.close(self._w)


class Page:
    """The game's page: navigation, its report, touches, console lines."""

    def __init__(self, browser, base_url):
        self.b = browser
        self.base = base_url
        self.console = []  # (level, text)

    def setup(self):
        self.b.send('Runtime.enable')
        self.b.send('Page.enable')
        self.hold(upright=False)
        self.b.send('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def hold(self, upright):
        """The phone held sideways (780x360 CSS pixels) or upright (360x780)."""
        width, height = (CSS_HEIGHT, CSS_WIDTH) if upright else (CSS_WIDTH, CSS_HEIGHT)
        self.b.send('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': PIXEL_RATIO, 'mobile': True,
            'screenOrientation': {'type': 'portraitPrimary', 'angle': 0} if upright else
            {'type': 'landscapePrimary', 'angle': 90}})

    def pump(self):
        for event in self.b.events():
            method, params = event.get('method'), event.get('params', {})
            if method == 'Runtime.consoleAPICalled':
                text = ' '.join(str(a.get('value', a.get('description', '')))
                                for a in params.get('args', []))
                self.console.append((params.get('type', ''), text))
            elif method == 'Runtime.exceptionThrown':
                details = params.get('exceptionDetails', {})
                text = details.get('exception', {}).get('description') or details.get('text', '')
                self.console.append(('exception', text))

    def eval(self, expression):
        result = self.b.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                  'awaitPromise': True})
        self.pump()
        if 'exceptionDetails' in result:
            raise Failure(f'the page could not evaluate {expression!r}: '
                          f'{result["exceptionDetails"].get("text")}')
        return result.get('result', {}).get('value')

    def wait_for(self, what, predicate, timeout=STEP_TIMEOUT, interval=0.25):
        """Polls predicate() until it gives a true value; fails naming `what` on the limit."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            last = predicate()
            if last:
                return last
            time.sleep(interval)
        raise Failure(f'timed out after {timeout} s waiting for {what}'
                      + self.console_tail())

    def console_tail(self):
        self.pump()
        if not self.console:
            return ''
        return '\n  console:\n' + '\n'.join(f'    [{k}] {t}' for k, t in self.console[-15:])

    def open(self, query=''):
        self.b.send('Page.navigate', {'url': self.base + 'index.html' + query})
        self.wait_for('window.hordehunt.ready (the first frame drawn)',
                      lambda: self.eval('!!(window.hordehunt && window.hordehunt.ready)'),
                      timeout=LOAD_TIMEOUT, interval=0.5)

    def report(self):
        text = self.eval('JSON.stringify(window.hordehunt.report())')
        return json.loads(text)

    def buffer_size(self):
        return tuple(self.eval("[document.getElementById('canvas').width,"
                               "document.getElementById('canvas').height]"))

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: {id: (x, y)} in drawing-buffer px."""
        self.b.send('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': [
            {'x': x / PIXEL_RATIO, 'y': y / PIXEL_RATIO, 'id': ident, 'radiusX': 4, 'radiusY': 4,
             'force': 1} for ident, (x, y) in points.items()]})

    def screenshot(self, path):
        data = base64.b64decode(self.b.send('Page.captureScreenshot', {'format': 'png'})['data'])
        with open(path, 'wb') as f:
            f.write(data)
        return data


def png_pixels(data):
    """(width, height, rows of RGB(A) bytes) of an 8-bit truecolour PNG, unfiltered."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise Failure('the screenshot is not a PNG')
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], 'big')
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height = int.from_bytes(body[0:4], 'big'), int.from_bytes(body[4:8], 'big')
            depth, colour = body[8], body[9]
            if depth != 8 or colour not in (2, 6):
                raise Failure(f'unexpected screenshot format (depth {depth}, colour {colour})')
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b, c = previous[i], previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def picture_stats(data):
    """Distinct colours (in steps of 16) and the spread of brightness over a sample grid."""
    width, height, channels, rows = png_pixels(data)
    colours, values = set(), []
    for y in range(0, height, max(1, height // 90)):
        row = rows[y]
        for x in range(0, width, max(1, width // 160)):
            r, g, b = row[x * channels], row[x * channels + 1], row[x * channels + 2]
            colours.add((r >> 4, g >> 4, b >> 4))
            values.append(0.299 * r + 0.587 * g + 0.114 * b)
    mean = sum(values) / len(values)
    spread = (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5
    return len(colours), spread


def to_pixels(report, rect):
    """A report's rect (on the reference canvas, 720 units high) in drawing-buffer pixels."""
    scale = report['canvas']['screen'][1] / 720.0
    return [v * scale for v in rect]


def centre(rect):
    return rect[0] + rect[2] / 2, rect[1] + rect[3] / 2


def stick(report, side):
    """The left or right on-screen stick, its rect in drawing-buffer pixels."""
    sticks = report.get('canvas', {}).get('sticks') or []
    if len(sticks) < 2:
        return None
    ordered = sorted(sticks, key=lambda s: centre(s['rect'])[0])
    return ordered[0 if side == 'left' else -1]


def button(report, name):
    """The centre of a shown canvas button, in drawing-buffer pixels; None when not shown."""
    for b in report.get('canvas', {}).get('buttons', []):
        if b.get('name') == name:
            return centre(to_pixels(report, b['rect']))
    return None


def check_menu(page, keep):
    page.open()
    size = page.buffer_size()
    expected = (CSS_WIDTH * PIXEL_RATIO, CSS_HEIGHT * PIXEL_RATIO)
    if size != expected:
        raise Failure(f'the menu draws into a {size[0]}x{size[1]} buffer, not '
                      f'{expected[0]}x{expected[1]}')
    report = page.report()
    quality = report.get('render', {}).get('quality')
    if quality != 'high':
        raise Failure(f'the menu runs at quality {quality!r}, not the default "high"')
    time.sleep(1.0)  # a few frames past the first, so the room has settled
    colours, spread = picture_stats(page.screenshot(os.path.join(keep, 'menu.png')))
    if colours < 24 or spread < 8:
        raise Failure(f'the menu screenshot is not a picture ({colours} colours, '
                      f'brightness spread {spread:.1f}): see {keep}/menu.png')
    menu = report['menu']
    targets = [t for t in menu.get('targets', []) if t.get('pressable')]
    if not targets:
        raise Failure(f'the menu offers no pressable tap target: {menu.get("targets")}')
    x, y = centre(to_pixels(report, targets[0]['rect']))
    before = (menu.get('state'), menu.get('taps'))
    page.touch('touchStart', {1: (x, y)})
    time.sleep(0.15)
    page.touch('touchEnd', {})
    after = page.wait_for(f'the menu to answer a tap on {targets[0]["name"]!r}',
                          lambda: (lambda m: m if m.get('state') != before[0] else None)(
                              page.report()['menu']))
    print(f'   menu: {size[0]}x{size[1]}, {colours} colours; tap on {targets[0]["name"]!r} '
          f'took it from {before[0]!r} to {after.get("state")!r}')


def check_sticks(page):
    page.open('?scene=Old%20Farm&seed=5')
    report = page.wait_for('canvas.sticks to list a left and a right stick',
                           lambda: (lambda r: r if stick(r, 'left') else None)(page.report()))
    left, right = stick(report, 'left'), stick(report, 'right')
    start = report['player']['position']
    lx, ly = centre(left['rect'])
    reach = left['rect'][2] / 2
    page.touch('touchStart', {1: (lx, ly)})
    for step in range(1, 6):
        page.touch('touchMove', {1: (lx + reach * step / 5, ly)})
        time.sleep(0.05)

    def walked():
        r = page.report()
        moved = r['player']['position'][0] - start[0]
        return r if r['input']['axes']['Horizontal 1'] > 0.5 and moved >= 1.0 else None
    r = page.wait_for('the left stick to set "Horizontal 1" above 0.5 and walk the player a unit '
                      'along +x', walked)
    walked_x = r['player']['position'][0] - start[0]

    # A second thumb on the right stick while the first still holds the left one.
    rx, ry = centre(right['rect'])
    held = {1: (lx + reach, ly)}
    page.touch('touchMove', held)
    page.touch('touchStart', {**held, 2: (rx, ry)})
    for step in range(1, 6):
        page.touch('touchMove', {**held, 2: (rx, ry - right['rect'][3] / 2 * step / 5)})
        time.sleep(0.05)

    def aimed():
        axes = page.report()['input']['axes']
        return axes if abs(axes['Vertical 2']) > 0.5 and axes['Horizontal 1'] > 0.5 else None
    axes = page.wait_for('the right stick to set "Vertical 2" while the left stick is held',
                         aimed)

    # A third finger taps the pause button while both thumbs stay on the sticks.
    both = {**held, 2: (rx, ry - right['rect'][3] / 2)}
    pause = button(page.report(), 'Pause Button')
    if not pause:
        raise Failure('the map shows no pause button')
    page.touch('touchStart', {**both, 3: pause})
    time.sleep(0.15)
    page.touch('touchEnd', {3: pause})  # only the third finger lifts
    page.wait_for('a third finger on the pause button to pause the game, both sticks held',
                  lambda: page.report().get('game', {}).get('state') == 'paused')
    page.touch('touchEnd', {})
    resume = page.wait_for('the pause window\'s Resume button',
                           lambda: button(page.report(), 'Resume Button'))
    page.touch('touchStart', {1: resume})
    time.sleep(0.15)
    page.touch('touchEnd', {})
    page.wait_for('Resume to go back to the game',
                  lambda: page.report().get('game', {}).get('state') not in (None, 'paused'))
    print(f'   sticks: walked {walked_x:.2f} along +x; both held: Horizontal 1 '
          f'{axes["Horizontal 1"]:.2f}, Vertical 2 {axes["Vertical 2"]:.2f}; a third finger '
          f'paused the game')


def check_banked_game_survives_reload(page):
    page.open('?scene=Old%20Farm&autoplay=1&autoplay-rounds=1&until-scene=Main%20Menu'
              '&quality=low')

    def banked():
        r = page.report()
        games = [g for g in r.get('games', []) if g.get('end') == 'banked']
        return r if games and r.get('scene') == 'Main Menu' and page.eval(
            '!!window.hordehunt.stopped') else None
    r = page.wait_for('the bot to bank a game and the run to stop at the menu', banked,
                      timeout=BOT_GAME_TIMEOUT, interval=2.0)
    game = [g for g in r['games'] if g.get('end') == 'banked'][-1]
    money = r['money']
    if not game['banked'] or game['banked']['money'] <= 0 or money < game['banked']['money']:
        raise Failure(f'the banked game paid nothing or the money does not show it: '
                      f'game {game}, money {money}')
    page.wait_for('the data folder to be saved to IndexedDB',
                  lambda: page.eval('!!window.hordehunt.saved'))
    page.open()
    after = page.report()['money']
    if after != money:
        raise Failure(f'after a reload the money is {after}, not the {money} banked before it')
    print(f'   banked: {game["banked"]["money"]} after {game["rounds"]} round(s); '
          f'{after} still there after a reload')


def check_turned_upright(page):
    """A phone turned upright mid-game: the page asks to turn it back and the game pauses;
    turned back, the drawing buffer fills the screen again."""
    def pausable():
        if not page.eval('!!(window.hordehunt && window.hordehunt.ready)'):
            return False
        r = page.report()
        return r.get('scene') == 'Old Farm' and button(r, 'Pause Button')

    # The sticks' game, unless it has ended meanwhile (on a slow machine the player may die).
    if not pausable():
        page.open('?scene=Old%20Farm&seed=5')
        page.wait_for('the pause button on "Old Farm"', pausable)
    page.hold(upright=True)
    try:
        state = page.wait_for('the page to ask for the phone to be turned sideways', lambda: (
            lambda m: m if m and m['shown'] else None)(page.eval(TURN_STATE)))
        game = page.wait_for('the game to pause while the phone is upright', lambda: (
            lambda g: g if g.get('state') == 'paused' else None)(page.report().get('game', {})))
    finally:
        page.hold(upright=False)
    problems = []
    if 'sideways' not in state['text'] or not state['onTop'] or not state['inside']:
        problems.append(f'the request is not readable on top: {state}')
    if state['fontPx'] < 14:
        problems.append(f'the request is {state["fontPx"]} px')
    expected = (CSS_WIDTH * PIXEL_RATIO, CSS_HEIGHT * PIXEL_RATIO)
    page.wait_for(f'the drawing buffer to be {expected[0]}x{expected[1]} again, the request gone',
                  lambda: page.buffer_size() == expected and not page.eval(TURN_STATE)['shown'])
    if problems:
        raise Failure('; '.join(problems))
    print(f'   upright: {state["text"]!r}, the game {game["state"]}; sideways again: '
          f'{expected[0]}x{expected[1]}')


TURN_STATE = r"""(() => {
  const turn = document.getElementById('turn');
  const box = turn.getBoundingClientRect();
  const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
  const line = turn.querySelector('div:last-child');
  return {
    shown: getComputedStyle(turn).display !== 'none',
    text: turn.innerText.replace(/\s+/g, ' ').trim(),
    onTop: !!top && (top === turn || turn.contains(top)),
    inside: box.width > 0 && box.height > 0 && box.right <= innerWidth && box.bottom <= innerHeight,
    fontPx: parseFloat(getComputedStyle(line).fontSize),
  };
})()"""


# What the page's failure message looks like to a player: its text, whether it is on top and
# inside the window, its size and contrast, and whether the game went on to start regardless.
MESSAGE_STATE = r"""(() => {
  const cover = document.getElementById('cover');
  const line = document.getElementById('status');
  if (!cover || !line) return null;
  const rgb = (text) => (text.match(/[\d.]+/g) || []).slice(0, 3).map(Number);
  const luminance = (c) => {
    const [r, g, b] = c.map((v) => {
      v /= 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const style = getComputedStyle(line);
  const box = line.getBoundingClientRect();
  const x = box.left + box.width / 2, y = box.top + box.height / 2;
  const top = document.elementFromPoint(x, y);
  const fg = luminance(rgb(style.color));
  const bg = luminance(rgb(getComputedStyle(cover).backgroundColor));
  return {
    failed: cover.classList.contains('failed'),
    text: line.innerText.trim(),
    onTop: !!top && (top === line || line.contains(top) || top === cover),
    inside: box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0 &&
            box.right <= innerWidth && box.bottom <= innerHeight,
    fontPx: parseFloat(style.fontSize),
    contrast: (Math.max(fg, bg) + 0.05) / (Math.min(fg, bg) + 0.05),
    ready: !!(window.hordehunt && window.hordehunt.ready),
  };
})()"""

# The game's canvas (or every canvas) gives no WebGL 2 context, as in a browser without it.
REFUSE_WEBGL2 = """(() => {
  const create = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    if (/^webgl2$/i.test(type) && (%s)) return null;
    return create.call(this, type, ...rest);
  };
})();"""

# (name, page path, canvases refused WebGL 2 (a JS condition on `this`), words of the message)
FAILURES = [
    ('no WebGL 2', 'index.html', 'true', 'needs WebGL 2'),
    ('the game canvas refused WebGL 2', 'index.html', "this.id === 'canvas'", 'WebGL 2'),
    ('hordehunt.data answers 404', 'broken/404/hordehunt.data/index.html', None,
     'could not be downloaded (hordehunt.data: not found'),
    ('hordehunt.data connection dropped', 'broken/drop/hordehunt.data/index.html', None,
     'could not be downloaded (hordehunt.data: the connection failed'),
    ('hordehunt.wasm answers 404', 'broken/404/hordehunt.wasm/index.html', None,
     'could not be downloaded (hordehunt.wasm'),
    ('hordehunt.wasm connection dropped', 'broken/drop/hordehunt.wasm/index.html', None,
     'could not be downloaded (hordehunt.wasm: the connection failed'),
    ('hordehunt.js answers 404', 'broken/404/hordehunt.js/index.html', None,
     'could not be downloaded (hordehunt.js'),
]
FAILURE_TIMEOUT = 60
SETTLE = 0.5  # the message must still stand this long after it shows


def check_failure_messages(page, keep):
    """Each way the page can fail to start shows a plain message a player can read, and stops."""
    try:
        for case in FAILURES:
            check_failure_message(page, keep, *case)
    finally:
        # The failures' own console lines are expected; the game's checks start from a clean
        # slate.
        page.pump()
        page.console.clear()


def check_failure_message(page, keep, name, path, refused, words):
    """One row of FAILURES: the message shows, says `words`, can be read and stays put."""
    script = None
    if refused:
        script = page.b.send('Page.addScriptToEvaluateOnNewDocument',
                             {'source': REFUSE_WEBGL2 % refused})['identifier']
    try:
        page.b.send('Page.navigate', {'url': page.base + path})
        shown = page.wait_for(f'the page to say why it cannot start ({name})',
                              lambda: (lambda m: m if m and m['failed'] else None)(
                                  page.eval(MESSAGE_STATE)), timeout=FAILURE_TIMEOUT)
        time.sleep(SETTLE)
        state = page.eval(MESSAGE_STATE)
    finally:
        if script:
            page.b.send('Page.removeScriptToEvaluateOnNewDocument', {'identifier': script})
    if keep:
        page.screenshot(os.path.join(keep, 'failed-' + '-'.join(name.split()[:3]) + '.png'))
    problems = []
    if words not in state['text']:
        problems.append(f'it does not say {words!r}')
    if state['text'] != shown['text'] or not state['failed']:
        problems.append(f'it changed to {state["text"]!r} after showing')
    if not state['onTop'] or not state['inside']:
        problems.append('it is hidden or outside the window')
    if state['fontPx'] < 14 or state['contrast'] < 4.5:
        problems.append(f'it is too small or faint ({state["fontPx"]} px, contrast '
                        f'{state["contrast"]:.1f})')
    if state['ready']:
        problems.append('the game started anyway')
    if problems:
        raise Failure(f'{name}: ' + '; '.join(problems) + f': {state["text"]!r}')
    print(f'   {name}: {state["text"]!r}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('dist', nargs='?', default=os.path.join(ROOT, 'build/web/dist'))
    parser.add_argument('--keep', help='folder for the screenshots (default: a temporary one)')
    parser.add_argument('--only', metavar='NAME', action='append',
                        help='run only this check (failure, menu, sticks, upright, banked); '
                             'repeatable')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dist, 'index.html')):
        print(f'error: {args.dist} has no index.html: run tools/web/build.sh first', file=sys.stderr)
        return 2

    work = tempfile.mkdtemp(prefix='hordehunt-browser-')
    keep = args.keep or os.path.join(work, 'shots')
    os.makedirs(keep, exist_ok=True)
    server = QuietServer(('127.0.0.1', 0), functools.partial(QuietHandler, directory=args.dist))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f'http://127.0.0.1:{server.server_address[1]}/'
    browser = Browser(os.path.join(work, 'profile'))
    failures = []
    page = None
    try:
        browser.attach()
        page = Page(browser, base)
        page.setup()
        checks = [
            # The failure pages' screenshots are kept only when asked for: they cost time.
            ('failure messages', lambda: check_failure_messages(page, args.keep)),
            ('menu', lambda: check_menu(page, keep)),
            ('sticks', lambda: check_sticks(page)),
            ('upright', lambda: check_turned_upright(page)),
            ('banked game', lambda: check_banked_game_survives_reload(page)),
        ]
        if args.only:
            checks = [c for c in checks if c[0].split()[0] in args.only]
        for name, check in checks:
            started = time.monotonic()
            try:
                check()
                print(f'ok {name} ({time.monotonic() - started:.1f} s)')
            except Failure as e:
                failures.append(name)
                print(f'FAILED {name}: {e}', file=sys.stderr)
        page.pump()
        errors = [t for level, t in page.console if level == 'exception' or
                  t.lstrip().lower().startswith('error')]
        if errors:
            failures.append('console')
            print('FAILED console: error lines:\n  ' + '\n  '.join(errors[:20]), file=sys.stderr)
        else:
            print('ok console (no error lines)')
    except Failure as e:
        failures.append('browser')
        print(f'FAILED browser: {e}', file=sys.stderr)
    finally:
        browser.close()
        server.shutdown()
        # The browser's profile goes either way; --keep keeps only the screenshots.
        shutil.rmtree(work, ignore_errors=True)
    print('browser: ' + ('FAILED: ' + ', '.join(failures) if failures else 'every check passed'))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
