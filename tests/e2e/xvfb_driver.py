#!/usr/bin/env python3
"""Drives the demo window tree on the desktop host under Xvfb and checks what it receives.

  xvfb_driver.py demo DEMO     the end-to-end run (exit 77 when Xvfb or the X tools are missing)
  xvfb_driver.py host SCRIVLO  the program's choice of host: headless without $DISPLAY, and a
                               clear refusal of a display it cannot open
  xvfb_driver.py mfc PROGRAM PNG  the MFC layer on the desktop: a right-click menu chosen by a
                               click posts its command; a modal dialog from a template takes typed
                               text, Tab and Enter and hands it over by DDX while clicks on its
                               owner reach nothing; PNG keeps a screenshot of the filled-in dialog
  xvfb_driver.py gallery PROGRAM PNG  the controls gallery worked with the mouse and keys: typing,
                               a check box, a drop-down list, list-view rows, a header divider,
                               Tab and Space; the notifications and the edit's Windows-1252 bytes
                               must be the expected ones; PNG keeps a screenshot of the screen
  xvfb_driver.py rich PROGRAM PNG  typing into a rich-edit control: umlauts, brackets and Return
                               must arrive in the RTF it streams out; PNG keeps a screenshot
  xvfb_driver.py framework PROGRAM FOLDER  the framework dialog gallery in the Metro look: the help
                               pane follows the focused edit and collapses and expands, a link
                               posts its command, Space clicks a converted push button, Esc ends
                               it; then the framework's message boxes; and a second run at 144 DPI
                               must scale the bitmap static and the text metrics. FOLDER keeps the
                               screenshots
  xvfb_driver.py controls PROGRAM PNG  the framework controls gallery: untouched it must equal the
                               program's headless render; then a drop-down entry, a toggle, a flat
                               tab, a button-bar button, an image button, an option link and the
                               wheel over the preview must each be logged; PNG keeps a screenshot

  xvfb_driver.py lists PROGRAM PNG  the framework lists gallery in the flat look: header clicks
                               sort the integer column up and down, clicks select rows, a right
                               click's menu posts its command, check squares and the three-state
                               box cycle, a divider drag reaches the column strip and survives a
                               resize, the held spin repeats until released, the wheel scrolls the
                               group list and End shows the virtual list's last row; the program's
                               log keeps posted and sent messages apart. PNG keeps a screenshot

  xvfb_driver.py frame PROGRAM FOLDER  the framework's main window: the start page equals its
                               headless rendering; "Seite 2" and "Zurück" move through the
                               history; the settings sheet switches tabs and ends with Enter; the
                               import runs under the progress dialog and returns 7; a drop-down
                               entry is chosen; the about box ends with Esc; "MSG_OSTREVI" from the
                               bridge client ends the program only for its product number; the
                               classic look too equals its headless rendering. FOLDER keeps the
                               screenshots

  xvfb_driver.py startup SCRIVLO LAYOUT FOLDER  the program itself in a fresh base folder: the
                               maximized "Textverarbeitung" window fills the screen, the "Dokument"
                               tab is selected, the side bar and the caption bar show; a tab
                               click, the "Info" drop-down's "Handbuch" and "Zurück" twice move
                               between the pages, as the selected tab shows; "MSG_OVTEXT" 2 from
                               the bridge client ends it with status 0 and "LastDocID=0" stored.
                               LAYOUT prints where the window puts its tabs and items at the
                               screen's size. FOLDER keeps the screenshot

  xvfb_driver.py letters SCRIVLO LAYOUT FOLDER  the program in a base folder that LAYOUT seeded
                               with a stored 3-page letter on stationery with a PNG logo: the
                               "Vorschau" tab shows the logo and the letter's ink; "Ausgabe" →
                               "Drucken" prints the 3 pages through the GTK print dialog's
                               "Print to File", "[Firma]" unmerged; "PDF speichern" writes the
                               path typed into the GTK file chooser, which passes qpdf --check
                               with the bookmark "Konditionen" on page 2; "Ausgabe" → "PDF-Mail" starts a fake xdg-email with --utf8, the
                               absolute path of the 3-page pdf/<body name>.pdf and a mailto
                               address with the subject last;
                               Alt+F4 ends it with status 0. FOLDER keeps the screenshot

  xvfb_driver.py contacts SCRIVLO LAYOUT FOLDER  the contact list, search and filter over a
                               sibling's folder (xvfb_contacts.py says what it checks)

  xvfb_driver.py online SCRIVLO LAYOUT FOLDER  the contacts from the test peer's cloud drive: the
                               live channel, offline and back, and the caches at the exit
                               (xvfb_online.py says what it checks)

  xvfb_driver.py exit_message SCRIVLO SENDER  two instances of the program in base folders of
                               their own, and a sibling's broadcast (SENDER NAME WPARAM) whose wire
                               form the bridge client decodes: "MSG_OVTEXT" 3 and "MSG_OSTREVI" 8
                               leave both running; "MSG_OSTREVI" 25 and "MSG_OVTEXT" 2 end both:
                               their windows go and they exit with status 0, the latter with
                               "LastDocID=0" stored
  xvfb_driver.py strip PROGRAM PNG  the PDF page strip over a generated five-page file: its picture
                               equals the program's headless render, and three wheel notches move
                               page 2 up by 72 pixels, found by probing both renders; its print
                               button opens the desktop's print dialog, which Return confirms on
                               "Print to File", and the file holds the five pages. PNG keeps a
                               screenshot
  xvfb_driver.py letter SCRIVLO LAYOUT FOLDER  the letter editor worked as a user does, saved,
                               and found again after a restart (xvfb_letter_editor.py)
  xvfb_driver.py catalogue SCRIVLO LAYOUT FOLDER  the document catalogue, the open and save
                               dialogs and "/open" (xvfb_catalogue.py says what it checks)
  xvfb_driver.py serial SCRIVLO LAYOUT FOLDER  a serial letter for three ticked contacts printed
                               into one PDF (xvfb_catalogue.py)
  xvfb_driver.py manual SCRIVLO LAYOUT FOLDER  the manual page: opened from "Info", a chapter's
                               double click, and its print (xvfb_manual.py)
  xvfb_driver.py session_end SCRIVLO LAYOUT  SIGTERM and SIGHUP after typing keep the letter as
                               the recovery copy, which the next start offers
                               (xvfb_session_end.py)
  xvfb_driver.py options SCRIVLO LAYOUT SEEDER FOLDER  the options page: the settings sheet, "Neu",
                               the PDF mail, the contact source, the language and the hand-off to
                               the archive (xvfb_options.py)
  xvfb_driver.py backup_restore SCRIVLO LAYOUT SEEDER FOLDER  a backup through the GTK file
                               chooser, a changed setting and the restore of the backup
                               (xvfb_backup_restore.py)

The X server runs without a window manager, so client areas land exactly where the window layer
puts them, and the screen capture of the desktop window must equal the headless rendering of the
same tree pixel for pixel.
"""
import contextlib
import ctypes
import ctypes.util
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
# How long a desktop test waits for what it expects: a window, a line of the program's log, a
# screen that equals a rendering, a program's end. A loaded machine only slows the program down, so
# the limit is generous and a test fails only on what never comes; waits that check that something
# does not happen stay short.
WAIT_SECONDS = 60
# Typing: keys a step apart, and characters outside the keymap (umlauts, "€") further apart, as the
# rich-edit keyboard test types them.
TYPING_DELAY_MS = 40
KEYMAP_TYPING_DELAY_MS = 150


def fail(message, log=None):
    print('FAIL: ' + message)
    if log is not None:
        print('demo log:\n  ' + '\n  '.join(log.lines()))
    sys.exit(1)


class Log:
    """The demo's standard output, collected line by line while it runs."""

    def __init__(self, stream):
        self._lines = []
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._thread.start()

    def _read(self, stream):
        for line in stream:
            with self._lock:
                self._lines.append(line.rstrip('\n'))

    def lines(self):
        with self._lock:
            return list(self._lines)

    def wait_for(self, line, seconds=WAIT_SECONDS):
        return poll(lambda: line in self.lines(), seconds)


def start_xvfb():
    # -noreset: by default the server resets when its last client leaves, and a program connecting
    # during that reset is refused ("cannot open display"); a probe of the driver that connects and
    # leaves before the program has connected makes exactly that window.
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp',
         '-noreset'],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b''
    while not number.endswith(b'\n'):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        fail('Xvfb did not report a display')
    return server, ':' + number.decode().strip()


def missing_tools(*tools):
    """Whether one of the tools is missing; says which, for the skip."""
    for tool in tools:
        if not shutil.which(tool):
            print(f'SKIP: {tool} is not installed')
            return True
    return False


def program_env():
    """The environment the programs under test run in: without a display and, as on a fresh
    machine, without any locale, so that the program has to choose UTF-8 typing on its own."""
    env = {name: value for name, value in os.environ.items()
           if name not in ('LANG', 'LANGUAGE') and not name.startswith('LC_')}
    env.pop('DISPLAY', None)
    env['NO_AT_BRIDGE'] = '1'
    env['LSAN_OPTIONS'] = 'suppressions=' + os.path.join(HERE, 'lsan.supp')
    return env


@contextlib.contextmanager
def program_on_xvfb(args, extra_env=None, cwd=None):
    """Runs the program on a private Xvfb screen, with extra_env added to its environment and in
    the folder cwd (None: this one); yields its environment, process and output log, and stops
    both whatever happens."""
    env = {**program_env(), **(extra_env or {})}
    server, display = start_xvfb()
    env['DISPLAY'] = display
    process = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, encoding='utf-8', cwd=cwd)
    try:
        yield env, process, Log(process.stdout)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        server.terminate()
        server.wait()


def exit_status(process, log, failure='the program did not end'):
    """The status a program under test ends with; the test fails when it does not end."""
    try:
        return process.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        fail(failure, log)


def run(args, env, timeout=WAIT_SECONDS):
    """Runs a tool (xdotool, import, compare) that must take UTF-8 arguments such as typed text."""
    return subprocess.run(args, env={**env, 'LC_ALL': 'C.UTF-8'}, capture_output=True,
                          encoding='utf-8', timeout=timeout)


def bind_missing_keys(text, env):
    """Gives each character of `text` that the X keymap lacks a key of its own, for as long as the
    program under test stays connected (the server resets its keymap when its last client goes).
    xdotool would map a spare key for such a character and take the mapping back after its delay;
    a program that a loaded machine slows reads the key only after that, as nothing. A key that
    keeps its mapping cannot be read too late. One free key stays for xdotool's own use."""
    x11 = ctypes.CDLL(ctypes.util.find_library('X11'))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(env['DISPLAY'].encode())
    if not display:
        fail(f'cannot open the display {env["DISPLAY"]} to map keys')
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per_key = ctypes.c_int()
        table = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per_key))
        rows = [[table[key * per_key.value + level] for level in range(per_key.value)] for key in range(count)]
        x11.XFree(table)
        mapped = {keysym for row in rows for keysym in row}
        free = [low.value + key for key, row in enumerate(rows) if not any(row)]
        # The keymap holds ASCII. Keysyms of Latin-1 characters are their code points; every other
        # character has the Unicode keysym of its code point.
        wanted = dict.fromkeys(ord(char) if ord(char) < 0x100 else 0x01000000 | ord(char)
                               for char in text if ord(char) > 0x7F)
        for keysym, keycode in zip([keysym for keysym in wanted if keysym not in mapped], free[1:]):
            x11.XChangeKeyboardMapping(display, keycode, 1, (ctypes.c_ulong * 1)(keysym), 1)
        x11.XSync(display, 0)
    finally:
        x11.XCloseDisplay(display)


def type_text(text, env, delay_ms=TYPING_DELAY_MS):
    """Types text into the window with the X focus, as a user's keyboard does."""
    bind_missing_keys(text, env)
    if any(ord(char) > 0x7F for char in text):
        delay_ms = max(delay_ms, KEYMAP_TYPING_DELAY_MS)
    run(['xdotool', 'type', '--delay', str(delay_ms), text], env)


def save_screenshot(screenshot, env, log):
    """Captures the whole screen into `screenshot`, once the last paint has landed."""
    time.sleep(0.5)
    os.makedirs(os.path.dirname(screenshot), exist_ok=True)
    run(['import', '-window', 'root', screenshot], env)
    if not os.path.exists(screenshot):
        fail(f'no screenshot at {screenshot}', log)


def differing_pixels(shot, reference, env):
    # compare prints the AE count on stderr; exit status 2 means it could not compare at all.
    result = run(['compare', '-metric', 'AE', shot, reference, 'null:'], env)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        return -1


def poll(condition, seconds=WAIT_SECONDS):
    """Whether the condition holds within `seconds`; it is asked again every 50 ms."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)
    return True


def wait_until(condition, what, log, seconds=WAIT_SECONDS):
    if not poll(condition, seconds):
        fail(what, log)


def pixels_until_equal(capture, reference, env):
    """Captures again until the capture equals `reference`. `capture` writes a picture and returns
    its path; the result is the number of pixels the last capture differed in, 0 once it came."""
    count = -1

    def equal():
        nonlocal count
        count = differing_pixels(capture(), reference, env)
        return count == 0
    poll(equal)
    return count


def matches_screen(window, reference, folder, env, log):
    shot = os.path.join(folder, 'shot.png')

    def capture():
        run(['import', '-window', window, shot], env)
        return shot
    count = pixels_until_equal(capture, reference, env)
    if count != 0:
        shutil.copy(shot, os.path.join(folder, 'last_shot.png'))
        fail(f'screen differs from {os.path.basename(reference)} in {count} pixels', log)


def demo(executable):
    if missing_tools('Xvfb', 'xdotool', 'import', 'compare'):
        return SKIP
    folder = tempfile.mkdtemp(prefix='scrivlo-e2e-')
    env = program_env()

    plain = os.path.join(folder, 'plain.png')
    dimmed = os.path.join(folder, 'overlay.png')
    for args in ([executable, '--render', plain], [executable, '--render', dimmed, '--overlay']):
        result = run(args, env)
        if result.returncode != 0:
            fail(f'headless render failed ({result.returncode}): {result.stderr}')
    if differing_pixels(plain, dimmed, env) <= 0:
        fail('the overlay changes nothing in the headless rendering')

    with program_on_xvfb([executable, '--gtk']) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the demo did not start', log)
        window = window_named('Scrivlo demo', env, log)
        geometry = dict(re.findall(r'(\w+)=(\d+)', run(['xdotool', 'getwindowgeometry', '--shell', window], env).stdout))
        left, top = int(geometry['X']), int(geometry['Y'])
        layout = {}
        for line in log.lines():
            parts = line.split()
            if parts[:1] == ['layout']:
                layout[parts[1]] = (int(parts[2]), int(parts[3]))
        if (int(geometry['WIDTH']), int(geometry['HEIGHT'])) != layout['main']:
            fail(f'window is {geometry["WIDTH"]}x{geometry["HEIGHT"]}, the client area {layout["main"]}', log)

        matches_screen(window, plain, folder, env, log)

        # A click lands on the child under it, in that child's client coordinates.
        for child, (x, y) in (('clipped', (30, 20)), ('unclipped', (100, 70))):
            child_left, child_top = layout[child]
            run(['xdotool', 'mousemove', '--sync', str(left + child_left + x), str(top + child_top + y),
                 'click', '1'], env)
            if not log.wait_for(f'WM_LBUTTONDOWN {child} {x} {y}'):
                fail(f'no click at {child} {x},{y}', log)

        # Typed text reaches the focus window in Windows-1252.
        run(['xdotool', 'windowfocus', '--sync', window], env)
        type_text('a\u00e4', env)
        for byte in ('0x61', '0xe4'):
            if not log.wait_for(f'WM_CHAR main {byte}'):
                fail(f'no WM_CHAR {byte}', log)

        run(['xdotool', 'mousemove', '--sync', str(left + 10), str(top + 10), 'click', '4'], env)
        if not log.wait_for('WM_MOUSEWHEEL main 120'):
            fail('no wheel notch of 120', log)

        # The layered overlay is composited into the top-level alike on both hosts.
        run(['xdotool', 'key', 'F2'], env)
        if not log.wait_for('overlay shown'):
            fail('F2 did not show the overlay', log)
        matches_screen(window, dimmed, folder, env, log)

        run(['xdotool', 'key', 'alt+F4'], env)
        if not log.wait_for('quit'):
            fail('Alt+F4 did not end the message loop', log)
        if exit_status(process, log) != 0:
            fail(f'the demo ended with {process.returncode}', log)
    shutil.rmtree(folder, ignore_errors=True)
    print('PASS')
    return 0


def host_choice(executable):
    env = dict(os.environ)
    env.pop('DISPLAY', None)
    env['LSAN_OPTIONS'] = 'suppressions=' + os.path.join(HERE, 'lsan.supp')
    result = run([executable], env)
    if result.returncode != 0:
        fail(f'without a display the program ended with {result.returncode}: {result.stderr}')
    # A display number nobody serves: no socket of that number exists.
    number = next(n for n in range(4242, 5000) if not os.path.exists(f'/tmp/.X11-unix/X{n}'))
    env['DISPLAY'] = f':{number}'
    result = run([executable], env)
    if result.returncode == 0 or f':{number}' not in result.stderr or 'cannot open display' not in result.stderr:
        fail(f'an unopenable display gave {result.returncode}: {result.stderr!r}')
    print('PASS')
    return 0


def window_named(name, env, log):
    def shown():
        return run(['xdotool', 'search', '--onlyvisible', '--name', f'^{name}$'], env).stdout.split()
    wait_until(shown, f'no window named "{name}"', log)
    return shown()[0]


def geometry_of(window, env):
    geometry = geometry_if_shown(window, env)
    if geometry is None:
        fail(f'window {window} has gone')
    return geometry


def geometry_if_shown(window, env):
    """A window's place and size; None once it has gone, as a window a search listed may close
    before it is asked."""
    values = dict(re.findall(r'(\w+)=(\d+)', run(['xdotool', 'getwindowgeometry', '--shell', window], env).stdout))
    if not {'X', 'Y', 'WIDTH', 'HEIGHT'} <= values.keys():
        return None
    return int(values['X']), int(values['Y']), int(values['WIDTH']), int(values['HEIGHT'])


def mfc(executable, screenshot):
    if missing_tools('Xvfb', 'xdotool', 'import'):
        return SKIP
    with program_on_xvfb([executable]) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the program did not start', log)
        frame = window_named('Scrivlo MFC demo', env, log)
        left, top, width, height = geometry_of(frame, env)

        # A right click opens the pop-up menu; a click on its second item posts that command.
        run(['xdotool', 'mousemove', '--sync', str(left + 60), str(top + 60), 'click', '3'], env)
        def items():
            return [parts[1:3] for parts in (line.split() for line in log.lines()) if parts[:1] == ['item']]
        wait_until(items, 'the pop-up menu did not open', log)
        run(['xdotool', 'mousemove', '--sync', *items()[-1], 'click', '1'], env)
        if not log.wait_for('command 33283'):
            fail('the chosen menu item posted no command', log)

        # F3 is the frame's accelerator for the modal dialog.
        run(['xdotool', 'windowfocus', '--sync', frame], env)
        run(['xdotool', 'key', 'F3'], env)
        if not log.wait_for('dialog shown'):
            fail('F3 did not open the dialog', log)
        dialog = window_named('Name', env, log)
        run(['xdotool', 'windowfocus', '--sync', dialog], env)
        type_text('Anna', env, 100)
        run(['xdotool', 'key', '--delay', '100', 'Tab'], env)
        type_text('Bern', env, 100)

        # A click on the owner, away from the dialog, reaches nothing while the dialog runs.
        d_left, d_top, d_width, d_height = geometry_of(dialog, env)
        spots = [(left + 10, top + 10), (left + width - 10, top + height - 10),
                 (left + 10, top + height - 10), (left + width - 10, top + 10)]
        outside = [(x, y) for x, y in spots
                   if not (d_left <= x < d_left + d_width and d_top <= y < d_top + d_height)]
        if not outside:
            fail('the dialog covers the whole owner', log)
        x, y = outside[0]
        run(['xdotool', 'mousemove', '--sync', str(x), str(y), 'click', '1'], env)

        # Let the typing show before the screenshot is taken.
        time.sleep(0.5)
        os.makedirs(os.path.dirname(screenshot), exist_ok=True)
        run(['import', '-window', dialog, screenshot], env)
        run(['xdotool', 'windowfocus', '--sync', dialog], env)
        run(['xdotool', 'key', 'Return'], env)
        if not log.wait_for('ddx Anna|Bern'):
            fail('the dialog did not hand over "Anna" and "Bern"', log)
        if not log.wait_for('result 1'):
            fail('Enter did not end the dialog with IDOK', log)
        if 'owner click' in log.lines():
            fail('a click on the owner reached it while the dialog ran', log)
        if not os.path.exists(screenshot):
            fail(f'no screenshot at {screenshot}', log)

        run(['xdotool', 'windowfocus', '--sync', frame], env)
        run(['xdotool', 'key', 'alt+F4'], env)
        if not log.wait_for('quit'):
            fail('Alt+F4 did not end the program', log)
        if exit_status(process, log) != 0:
            fail(f'the program ended with {process.returncode}', log)
    print('PASS')
    return 0


# What the gallery logs for each step of the controls run, in order. Focus moves are part of it:
# the push buttons send nothing when they gain or lose the focus, every other control does.
TYPED_TEXT = 'Grüße €'
TAB_CYCLE = [
    # From the report list round the dialog in template order and back to the report.
    'report NM_KILLFOCUS', 'ownerdata NM_SETFOCUS',
    'ownerdata NM_KILLFOCUS', 'icons NM_SETFOCUS',
    'icons NM_KILLFOCUS',
    'edit EN_SETFOCUS', 'edit EN_KILLFOCUS',
    'multiline EN_SETFOCUS', 'multiline EN_KILLFOCUS',
    'password EN_SETFOCUS', 'password EN_KILLFOCUS',
    'list LBN_SETFOCUS', 'list LBN_KILLFOCUS',
    'droplist CBN_SETFOCUS', 'droplist CBN_KILLFOCUS',
    'combo CBN_SETFOCUS', 'combo CBN_KILLFOCUS',
    'report NM_SETFOCUS',
]
# Tab presses that go round once: the controls above plus the tab control, OK, Cancel, the push
# button, the check box, both radio buttons (each is a tab stop) and the owner-drawn button.
TAB_CYCLE_PRESSES = 17
# From the report to the push button: the owner data, the icons, the tabs, OK, Cancel, Push.
TABS_TO_PUSH = 6


class Notifications:
    """The gallery's log as it streams in, checked step by step."""

    def __init__(self, log):
        self._log = log
        self.seen = []

    def _received(self):
        return [line[4:] for line in self._log.lines() if line.startswith('log ')]

    def expect(self, what, expected):
        want = len(self.seen) + len(expected)
        poll(lambda: len(self._received()) >= want)
        # Anything the step caused beyond the expected lines arrives within a few timer ticks.
        time.sleep(0.3)
        got = self._received()[len(self.seen):]
        if got != expected:
            fail(f'{what}: the gallery logged {got}, expected {expected}', self._log)
        self.seen += got


def targets_of(log):
    targets = {}
    for line in log.lines():
        parts = line.split()
        if parts[:1] == ['at'] and len(parts) == 4:
            targets[parts[1]] = (parts[2], parts[3])
    return targets


def wait_for_target(log, name):
    wait_until(lambda: name in targets_of(log), f'the program never said where {name} is', log)
    return targets_of(log)[name]


def gallery(executable, screenshot):
    if missing_tools('Xvfb', 'xdotool', 'import'):
        return SKIP
    folder = tempfile.mkdtemp(prefix='scrivlo-gallery-')
    result_file = os.path.join(folder, 'result.txt')
    with program_on_xvfb([executable, result_file]) as (env, process, log):
        notes = Notifications(log)
        if not log.wait_for('ready'):
            fail('the gallery did not start', log)
        dialog = window_named('Controls', env, log)
        at = targets_of(log)

        def click(name, *extra):
            x, y = at[name]
            run(['xdotool', 'mousemove', '--sync', x, y, 'click', *extra, '1'], env)

        # Typing reaches the edit the click focused, in the edit's code page.
        run(['xdotool', 'windowfocus', '--sync', dialog], env)
        click('edit')
        notes.expect('a click on the edit', ['edit EN_SETFOCUS'])
        type_text(TYPED_TEXT, env)
        notes.expect(f'typing {TYPED_TEXT!r}', ['edit EN_UPDATE', 'edit EN_CHANGE'] * len(TYPED_TEXT))

        click('check')
        notes.expect('a click on the check box', ['edit EN_KILLFOCUS', 'check BN_CLICKED'])

        # The list opens on the press; the third item is picked by a click of its own.
        click('droplist')
        notes.expect('a click on the drop-down list', ['droplist CBN_SETFOCUS', 'droplist CBN_DROPDOWN'])
        at['droplist-item'] = wait_for_target(log, 'droplist-item')
        click('droplist-item')
        notes.expect('a click on the third item', [
            'droplist CBN_SELCHANGE sel 2', 'droplist CBN_SELENDOK sel 2', 'droplist CBN_CLOSEUP'])

        click('report-row')
        notes.expect('a click on row 3', [
            'droplist CBN_KILLFOCUS', 'report NM_SETFOCUS',
            'report LVN_ITEMCHANGED item 3 state 0x3 was 0x0', 'report NM_CLICK item 3'])
        # Far enough apart that the double click does not pair its first press with the click.
        time.sleep(1.0)
        click('report-row', '--repeat', '2', '--delay', '80')
        notes.expect('a double click on row 3', ['report NM_CLICK item 3', 'report NM_DBLCLK item 3'])

        # The divider follows the pointer; the final width is in place when the drag ends.
        x, y = at['report-divider']
        run(['xdotool', 'mousemove', '--sync', x, y, 'mousedown', '1',
             'mousemove', '--sync', str(int(x) + 40), y, 'mouseup', '1'], env)
        notes.expect('a divider dragged 40 px', [
            'report-header HDN_BEGINTRACK item 0 width 90',
            'report-header HDN_ITEMCHANGING item 0 width 130', 'report-header HDN_ITEMCHANGED item 0 width 130',
            'report-header HDN_ENDTRACK item 0 width 130'])

        run(['xdotool', 'key', '--delay', '100', *(['Tab'] * TAB_CYCLE_PRESSES)], env)
        notes.expect('Tab round the dialog', TAB_CYCLE)
        run(['xdotool', 'key', '--delay', '100', *(['Tab'] * TABS_TO_PUSH)], env)
        notes.expect('Tab to the push button', TAB_CYCLE[:5])
        run(['xdotool', 'key', 'space'], env)
        notes.expect('Space on the push button', ['push BN_CLICKED'])

        save_screenshot(screenshot, env, log)

        run(['xdotool', 'key', 'Escape'], env)
        notes.expect('Esc', ['cancel BN_CLICKED'])
        if not log.wait_for('result 2'):
            fail('Esc did not end the dialog with IDCANCEL', log)
        if exit_status(process, log) != 0:
            fail(f'the gallery ended with {process.returncode}', log)

    if not os.path.exists(result_file):
        fail('the gallery wrote no result file')
    with open(result_file, encoding='ascii') as result:
        kept = result.read().splitlines()
    if kept[:-1] != ['log ' + line for line in notes.seen]:
        fail(f'the log file differs from the streamed log: {kept[:-1]}')
    expected_bytes = 'edit' + ''.join(f' {byte:02X}' for byte in TYPED_TEXT.encode('cp1252'))
    if kept[-1:] != [expected_bytes]:
        fail(f'the edit holds {kept[-1:]}, expected {expected_bytes!r}')
    shutil.rmtree(folder, ignore_errors=True)
    print('PASS')
    return 0


def rich(executable, screenshot):
    if missing_tools('Xvfb', 'xdotool', 'import'):
        return SKIP
    folder = tempfile.mkdtemp(prefix='scrivlo-rich-')
    result_file = os.path.join(folder, 'typed.rtf')
    with program_on_xvfb([executable, result_file]) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the program did not start', log)
        frame = window_named('Scrivlo rich edit', env, log)
        x, y = wait_for_target_point(log)
        run(['xdotool', 'windowfocus', '--sync', frame], env)
        run(['xdotool', 'mousemove', '--sync', x, y, 'click', '1'], env)
        type_text('Grüße [Firma]', env)
        run(['xdotool', 'key', 'Return'], env)
        type_text('Zeile 2', env)

        save_screenshot(screenshot, env, log)

        run(['xdotool', 'key', 'F12'], env)
        if not log.wait_for('saved'):
            fail('F12 did not save the document', log)
        if not log.wait_for('quit'):
            fail('the frame did not close after saving', log)
        if exit_status(process, log) != 0:
            fail(f'the program ended with {process.returncode}', log)

    with open(result_file, 'rb') as result:
        rtf = result.read()
    # One run for the whole first line: the umlauts as lowercase hex escapes, the paragraph ended.
    for expected in (rb"Gr\'fc\'dfe [Firma]\par", b'Zeile 2'):
        if expected not in rtf:
            fail(f'the RTF lacks {expected!r}: {rtf!r}')
    shutil.rmtree(folder, ignore_errors=True)
    print('PASS')
    return 0


def wait_for_target_point(log):
    def points():
        return [tuple(parts[1:]) for parts in (line.split() for line in log.lines())
                if parts[:1] == ['at'] and len(parts) == 3]
    wait_until(points, 'the program never said where the control is', log)
    return points()[0]


# The help text of the gallery's name edit, and the ids the framework gallery reports.
NAME_HELP = 'Der Name steht auf dem Umschlag.'
LINK_TEXT_ID = 2011
PUSH_BUTTON_ID = 2036
BN_CLICKED = 0


def lines_starting(log, prefix):
    return [line[len(prefix):] for line in log.lines() if line.startswith(prefix)]


def wait_for_new(log, prefix, seen, what):
    """The first line with the prefix after the `seen` ones that came before."""
    wait_until(lambda: len(lines_starting(log, prefix)) > seen, f'{what}: no new "{prefix}" line', log)
    return lines_starting(log, prefix)[seen]


def framework_gallery(executable, folder):
    with program_on_xvfb([executable]) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the framework gallery did not start', log)
        dialog = window_named('Galerie', env, log)
        at = targets_of(log)

        def click(name):
            x, y = at[name]
            run(['xdotool', 'mousemove', '--sync', x, y, 'click', '1'], env)
            # Clicks stay apart, so that none pairs with the one before into a double click.
            time.sleep(0.6)

        run(['xdotool', 'windowfocus', '--sync', dialog], env)
        widths = lines_starting(log, 'width ')
        full_width = int(widths[-1])

        click('name-edit')
        if not log.wait_for('pane ' + NAME_HELP):
            fail('the help pane did not show the name edit\'s help', log)

        click('pane-collapse')
        narrow = int(wait_for_new(log, 'width ', len(widths), 'collapsing the help pane'))
        if narrow >= full_width:
            fail(f'collapsing the help pane left the dialog {narrow} px wide (was {full_width})', log)
        click('pane-expand')
        wide = int(wait_for_new(log, 'width ', len(widths) + 1, 'expanding the help pane'))
        if wide != full_width:
            fail(f'expanding the help pane made the dialog {wide} px wide, not {full_width}', log)

        click('link')
        if not log.wait_for(f'command {LINK_TEXT_ID} posted'):
            fail('the link did not post its command', log)

        focus_lines = len(lines_starting(log, 'focus '))
        for _ in range(80):
            run(['xdotool', 'key', 'Tab'], env)
            focused = wait_for_new(log, 'focus ', focus_lines, 'Tab')
            focus_lines += 1
            if focused == str(PUSH_BUTTON_ID):
                break
        else:
            fail('Tab never reached the push button', log)
        run(['xdotool', 'key', 'space'], env)
        if not log.wait_for(f'command {PUSH_BUTTON_ID} {BN_CLICKED}'):
            fail('Space did not click the push button', log)

        save_screenshot(os.path.join(folder, 'framework-dialog-e2e.png'), env, log)

        run(['xdotool', 'key', 'Escape'], env)
        if not log.wait_for('result 2'):
            fail('Esc did not end the gallery with IDCANCEL', log)

        # The framework's message boxes: after the gallery, in the same run.
        def click_box(name):
            x, y = targets_of(log)[name]
            run(['xdotool', 'mousemove', '--sync', x, y, 'click', '1'], env)

        if not log.wait_for('box shown 1'):
            fail('the Yes/No box did not come up', log)
        save_screenshot(os.path.join(folder, 'framework-messagebox-e2e.png'), env, log)
        # The focus is on the default button, so Enter presses "Nein" although "Ja" comes first.
        click_box('box-blank')
        run(['xdotool', 'key', 'Return'], env)
        if not log.wait_for('box result 1 7'):
            fail('Enter on the box with the second button as default did not answer IDNO', log)
        if not log.wait_for('box shown 2'):
            fail('the counting box did not come up', log)
        if not log.wait_for('box result 2 1'):
            fail('the countdown did not press OK', log)
        if not log.wait_for('box shown 3'):
            fail("the worker's box did not come up", log)
        click_box('box-ok')
        if not log.wait_for('box worker 1'):
            fail("a click on OK did not answer the worker's box with IDOK", log)

        if exit_status(process, log) != 0:
            fail(f'the framework gallery ended with {process.returncode}', log)


def framework_gallery_at_144_dpi(executable):
    with program_on_xvfb([executable], {'SCRIVLO_DPI': '144'}) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the framework gallery did not start at 144 DPI', log)
        # The 24 x 12 bitmap at one and a half times its size; text metrics by the DPI.
        for line in ('bitmap 36 18', 'metrics 22 9'):
            if line not in log.lines():
                fail(f'at 144 DPI the gallery did not report "{line}"', log)
        dialog = window_named('Galerie', env, log)
        run(['xdotool', 'windowfocus', '--sync', dialog, 'key', 'Escape'], env)
        if not log.wait_for('result 2'):
            fail('Esc did not end the gallery at 144 DPI', log)


def framework(executable, folder):
    if missing_tools('Xvfb', 'xdotool', 'import'):
        return SKIP
    framework_gallery(executable, folder)
    framework_gallery_at_144_dpi(executable)
    print('PASS')
    return 0


# The framework controls gallery's ids and commands (tests/framework/ui/fixtures/controls_gallery.h
# and framework_controls_gallery.h), and the scroll step of a wheel notch over the preview.
DROPDOWN_ID = 2207
TOGGLE_ID = 2206
FLAT_TAB_ID = 2215
FIRST_COMMAND = 0x9C40
BAR_COMMAND = FIRST_COMMAND + 10
IMAGE_COMMAND = FIRST_COMMAND + 20
WHEEL_STEP = 24


def rects_of(log):
    rects = {}
    for line in log.lines():
        parts = line.split()
        if parts[:1] == ['rect'] and len(parts) == 6:
            rects[parts[1]] = tuple(int(value) for value in parts[2:])
    return rects


def framework_controls(executable, screenshot):
    if missing_tools('Xvfb', 'xdotool', 'import', 'compare'):
        return SKIP
    folder = tempfile.mkdtemp(prefix='scrivlo-framework-controls-')
    reference = os.path.join(folder, 'headless.png')
    result = run([executable, '--render', reference], program_env())
    if result.returncode != 0:
        fail(f'headless render failed ({result.returncode}): {result.stderr}')

    with program_on_xvfb([executable]) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the framework controls gallery did not start', log)
        dialog = window_named('Steuerelemente', env, log)
        rects = rects_of(log)
        at = targets_of(log)

        # The pointer parked away from the gallery, which then looks as the headless render.
        left, top, width, height = geometry_of(dialog, env)
        park = (left + width + 10, top + height + 10) if left + width + 10 < 1280 and top + height + 10 < 1024 else (0, 0)
        run(['xdotool', 'mousemove', '--sync', str(park[0]), str(park[1])], env)
        matches_screen(dialog, reference, folder, env, log)

        expected = []

        def step(what, actions, line):
            run(['xdotool', *actions], env)
            expected.append('log ' + line)
            if not log.wait_for(expected[-1]):
                fail(f'{what}: no "{line}"', log)
            # Clicks stay apart, so that none pairs with the one before into a double click.
            time.sleep(0.6)

        def click_at(x, y):
            return ['mousemove', '--sync', str(x), str(y), 'click', '1']

        def centre(name):
            l, t, r, b = rects[name]
            return (l + r) // 2, (t + b) // 2

        run(['xdotool', *click_at(*centre('dropdown'))], env)
        x, y = wait_for_target(log, 'dropdown-entry-2')
        step('the drop-down\'s second entry', click_at(x, y), f'command {DROPDOWN_ID} 0 sel 1')

        step('the toggle\'s right half', click_at(*at['toggle-right']), f'command {TOGGLE_ID} 0 text true')
        step('the flat strip\'s second tab', click_at(*at['flattab-2']), f'command {FLAT_TAB_ID} 0 tab 1')
        step('the bar\'s first button', click_at(*at['bar-1']), f'command {BAR_COMMAND} 0')

        x, y = at['image-1']
        run(['xdotool', 'mousemove', '--sync', x, y], env)
        time.sleep(0.3)
        step('the first image button', ['click', '1'], f'command {IMAGE_COMMAND} 0')
        step('the first option link', click_at(*at['link-1']), f'command {FIRST_COMMAND} 0')

        # The wheel turns the focus window, as on Windows: a click gives the preview the focus.
        x, y = centre('preview')
        run(['xdotool', *click_at(x, y)], env)
        time.sleep(0.6)
        step('a wheel notch over the preview', ['click', '5'], f'scroll {WHEEL_STEP}')

        logged = [line for line in log.lines() if line.startswith('log ')]
        position = 0
        for line in logged:
            if position < len(expected) and line == expected[position]:
                position += 1
        if position != len(expected):
            fail(f'the gallery logged {logged}, which lacks {expected[position:]} in order', log)

        save_screenshot(screenshot, env, log)

        run(['xdotool', 'windowfocus', '--sync', dialog, 'key', 'Escape'], env)
        if not log.wait_for('result 2'):
            fail('Esc did not end the gallery with IDCANCEL', log)
        if exit_status(process, log) != 0:
            fail(f'the framework controls gallery ended with {process.returncode}', log)
    shutil.rmtree(folder, ignore_errors=True)
    print('PASS')
    return 0


# The framework lists gallery's ids (tests/framework/ui/fixtures/lists_gallery.h), the integer
# column's texts in both orders, and the group list's step per wheel notch.
COLORED_ID = 2301
VIRTUAL_ID = 2304
THREE_STATE_ID = 2306
SPIN_ID = 2307
REMOVE_COMMAND = 0x9D41
AMOUNTS_UP = ['-40', '12', '77', '505', '980', '1.250', '3.400']
VIRTUAL_ROWS = 1000
GROUP_STEP = 10


def framework_lists(executable, screenshot):
    if missing_tools('Xvfb', 'xdotool', 'import'):
        return SKIP
    with program_on_xvfb([executable]) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the framework lists gallery did not start', log)
        dialog = window_named('Listen', env, log)
        at = targets_of(log)
        run(['xdotool', 'windowfocus', '--sync', dialog], env)

        def logged():
            return [line[4:] for line in log.lines() if line.startswith('log ')]

        last_act = [0]  # where the log stood when the last actions began

        def act(actions, pause=0.7):
            """Runs the xdotool actions and returns what the program logged meanwhile."""
            before = len(logged())
            last_act[0] = before
            run(['xdotool', *actions], env)
            # Clicks stay apart, so that none pairs with the one before into a double click.
            time.sleep(pause)
            return logged()[before:]

        pointer = []

        def click(name, button='1', *keys):
            # mousemove --sync waits for a motion, which never comes when the pointer is there.
            move = [] if pointer == [at[name]] else ['mousemove', '--sync', *at[name]]
            pointer[:] = [at[name]]
            held = [step for key in keys for step in ('keydown', key)]
            released = [step for key in keys for step in ('keyup', key)]
            return act([*move, *held, 'click', button, *released])

        def expect(what, got, expected):
            # On a busy machine the program may log after the pause: lines still missing from what
            # the last actions logged are waited for.
            if got != expected and got == expected[:len(got)]:
                poll(lambda: len(logged()) - last_act[0] >= len(expected))
                got = logged()[last_act[0]:]
            if got != expected:
                fail(f'{what}: the gallery logged {got}, expected {expected}', log)

        # The owner turns the direction round after each click of the integer header.
        expect('the first header click', click('amount-header'), ['order ' + ' '.join(AMOUNTS_UP)])
        expect('the second header click', click('amount-header'), ['order ' + ' '.join(AMOUNTS_UP[::-1])])

        # Selection changes arrive posted, the selection before the state, with the row.
        expect('a click on row 1', click('row-1'), [
            f'posted selchange 1 {COLORED_ID}', f'posted statechange 1 {COLORED_ID}', 'check 1 1'])
        # Row 1 keeps its selection and hands the focus on.
        expect('a Ctrl+click on row 3', click('row-3', '1', 'ctrl'), [
            f'posted statechange 1 {COLORED_ID}', 'check 1 1',
            f'posted selchange 3 {COLORED_ID}', f'posted statechange 3 {COLORED_ID}', 'check 3 0'])
        expect('a click on row 3\'s check square', click('check-3'),
               [f'posted statechange 3 {COLORED_ID}', 'check 3 1'])

        # The box starts in the third state: off, on, third state again, each click one posted
        # command after the sent click.
        for state in (0, 1, 2):
            expect(f'a click on the three-state box (to {state})', click('three-state'), [
                f'sent command {THREE_STATE_ID} 0', f'posted command {THREE_STATE_ID} 0', f'box {state}'])

        # The strip takes the dragged widths when the drag ends, and a wider list keeps them.
        columns = [line for line in logged() if line.startswith('columns ')][-1]
        widths = [int(value) for value in columns.split()[1:]]
        dragged = ' '.join(str(width) for width in [widths[0] + 40, *widths[1:]])
        x, y = at['divider']
        pointer.clear()
        expect('a divider dragged 40 px', act(['mousemove', '--sync', x, y, 'mousedown', '1',
                                               'mousemove', '--sync', str(int(x) + 40), y, 'mouseup', '1']),
               ['columns ' + dragged, 'strip ' + dragged])
        left, top, width, height = geometry_of(dialog, env)
        got = act(['windowsize', '--sync', dialog, str(width + 60), str(height)])
        if not got or not got[0].startswith('list-width ') or any(line.startswith(('columns', 'strip')) for line in got):
            fail(f'a wider dialog changed the dragged widths: {got}', log)

        # Held for about a second the spin repeats; after the release nothing more comes.
        x, y = at['spin-right']
        pointer.clear()
        got = act(['mousemove', '--sync', x, y, 'mousedown', '1', 'sleep', '1', 'mouseup', '1'])
        repeats = [line for line in got if line == f'posted command {SPIN_ID} 0']
        if len(repeats) < 5 or len(repeats) != len(got):
            fail(f'holding the spin logged {got}', log)
        before = len(logged())
        time.sleep(1.0)
        expect('after the spin\'s release', logged()[before:], [])

        # The wheel turns the focus window: a click in the group list's margin gives it the focus.
        click('groups')
        expect('three wheel notches over the group list', act(['click', '--repeat', '3', '--delay', '150', '5']),
               [f'groups {GROUP_STEP * notch}' for notch in (1, 2, 3)])
        click('virtual')
        got = act(['key', 'End'])
        last = VIRTUAL_ROWS - 1
        if f'posted selchange {last} {VIRTUAL_ID}' not in got or not any(
                line.startswith('virtual-top ') and int(line.split()[1]) > last - 20 for line in got):
            fail(f'End in the virtual list logged {got}', log)

        # A right click selects the row alone and opens the flat menu; its second item posts.
        x, y = at['row-2']
        run(['xdotool', 'mousemove', '--sync', x, y, 'click', '3'], env)
        x, y = wait_for_target(log, 'menu-2')
        got = act(['mousemove', '--sync', x, y, 'click', '1'])
        if f'posted command {REMOVE_COMMAND} 0' not in got:
            fail(f'the menu\'s second item logged {got}', log)

        save_screenshot(screenshot, env, log)

        run(['xdotool', 'windowfocus', '--sync', dialog, 'key', 'Escape'], env)
        if not log.wait_for('result 2'):
            fail('Esc did not end the gallery with IDCANCEL', log)
        if exit_status(process, log) != 0:
            fail(f'the framework lists gallery ended with {process.returncode}', log)
    print('PASS')
    return 0


# The demo frame's commands (tests/e2e/demo_frame/demo_frame_ids.h) and the framework's.
DEMO_SECOND_PAGE = 0xA101
DEMO_SETTINGS = 0xA102
DEMO_IMPORT = 0xA103
DEMO_VIEW = 0xA104
DEMO_VIEW_LIST = 0xA105
PAGE_BACK = 53262
FRAME_ABOUT = 53301
IDOK = 1
IDCANCEL = 2
IMPORT_RESULT = 7
# A screen point outside the frame, where the pointer rests while the screen is compared.
PARKED_POINTER = ('1270', '1015')
BRIDGE_CLIENT = os.path.join(HERE, '..', 'platform', 'win32', 'user', 'oracles', 'bridge_client.py')


def item_rects(log):
    """The bar items' screen rectangles as the last layout placed them."""
    rects = {}
    for line in log.lines():
        parts = line.split()
        if parts[:1] == ['item'] and len(parts) == 6:
            rects[int(parts[1])] = tuple(int(value) for value in parts[2:])
    return rects


def item_state(log, command):
    """The last reported "enabled checked" state of an item, as two characters, or None."""
    state = None
    for line in lines_starting(log, 'states '):
        for word in line.split():
            name, _, value = word.partition(':')
            if name == str(command):
                state = value
    return state


def main_frame(executable, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'compare'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-frame-')
    reference = os.path.join(work, 'frame-metro-headless.png')
    result = run([executable, '--render', reference], program_env())
    if result.returncode != 0:
        fail(f'headless render failed ({result.returncode}): {result.stderr}')
    # A runtime folder of its own, so that the bridge socket is found by the program's id.
    runtime = os.path.join(work, 'runtime')
    os.mkdir(runtime, 0o700)
    with program_on_xvfb([executable], {'XDG_RUNTIME_DIR': runtime}) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the demo frame did not start', log)
        frame = window_named('Textverarbeitung', env, log)
        run(['xdotool', 'mousemove', '--sync', *PARKED_POINTER], env)
        matches_screen(frame, reference, work, env, log)

        def click_item(command):
            rect = item_rects(log).get(command)
            if rect is None:
                fail(f'no bar item {command} was placed', log)
            left, top, right, bottom = rect
            run(['xdotool', 'mousemove', '--sync', str((left + right) // 2), str((top + bottom) // 2),
                 'click', '1'], env)
            # Clicks stay apart, so that none pairs with the one before into a double click.
            time.sleep(0.6)

        click_item(DEMO_SECOND_PAGE)
        if not log.wait_for('page 2 history 1'):
            fail('"Seite 2" did not show page 2', log)
        save_screenshot(os.path.join(folder, 'frame-e2e.png'), env, log)

        click_item(PAGE_BACK)
        if not log.wait_for('page 1 history 0'):
            fail('"Zurück" did not bring page 1 back', log)
        wait_until(lambda: item_state(log, PAGE_BACK) == '00', '"Zurück" stayed enabled with an empty history', log)

        click_item(DEMO_SETTINGS)
        if not log.wait_for('dialog settings shown'):
            fail('the settings sheet did not open', log)
        tabs = {int(parts[0]): (parts[1], parts[2]) for parts in
                (line.split() for line in lines_starting(log, 'sheet tab '))}
        if sorted(tabs) != [1, 2, 3]:
            fail(f'the sheet reported tabs {sorted(tabs)}, not three', log)
        run(['xdotool', 'mousemove', '--sync', *tabs[2], 'click', '1'], env)
        wait_until(lambda: any(line.startswith('2 header') and 'Ansicht' in line
                               for line in lines_starting(log, 'sheet page ')),
                   'the second tab did not head the sheet with its name', log)
        save_screenshot(os.path.join(folder, 'frame-e2e-sheet.png'), env, log)
        # Without a window manager the keyboard goes where the X focus is: on the sheet. The click
        # left the focus on the tab strip, an owner-drawn button that Enter would press; Tab moves
        # it into the page first.
        run(['xdotool', 'windowfocus', '--sync', window_named('Einstellungen', env, log), 'key', 'Tab', 'Return'], env)
        if not log.wait_for(f'dialog settings closed {IDOK}'):
            fail('Enter did not close the sheet with IDOK', log)

        click_item(DEMO_IMPORT)
        if not log.wait_for('import step 20'):
            fail('the import did not start counting', log)
        save_screenshot(os.path.join(folder, 'frame-e2e-progress.png'), env, log)
        if any(line.startswith('dialog import closed') for line in log.lines()):
            fail('the import ended before its screenshot was taken', log)
        if not log.wait_for(f'dialog import closed {IMPORT_RESULT}'):
            fail(f'the import did not end with {IMPORT_RESULT}', log)
        steps = [int(line) for line in lines_starting(log, 'import step ')]
        if steps != sorted(steps) or steps[-1] != 100:
            fail(f'the import counted {steps}', log)

        click_item(DEMO_VIEW)
        run(['xdotool', 'key', 'Down', 'Return'], env)
        if not log.wait_for(f'view entry {DEMO_VIEW_LIST}'):
            fail('the drop-down entry was not chosen', log)

        click_item(FRAME_ABOUT)
        if not log.wait_for('dialog about opened'):
            fail('"Info" did not open the about dialog', log)
        time.sleep(0.5)
        run(['xdotool', 'key', 'Escape'], env)
        if not log.wait_for(f'dialog about closed {IDCANCEL}'):
            fail('Esc did not close the about dialog', log)

        socket_path = os.path.join(runtime, 'Ostrevi', f'wm-{process.pid}.sock')
        wait_until(lambda: os.path.exists(socket_path), f'no bridge socket at {socket_path}', log)
        run(['python3', BRIDGE_CLIENT, 'send', socket_path, 'MSG_OSTREVI:7:0'], env)
        time.sleep(1)
        if process.poll() is not None:
            fail(f'"MSG_OSTREVI" for product 7 ended the demo ({process.returncode})', log)
        run(['python3', BRIDGE_CLIENT, 'send', socket_path, 'MSG_OSTREVI:8:0'], env)
        status = exit_status(process, log, '"MSG_OSTREVI" for product 8 did not end the demo')
        if status != 0:
            fail(f'the demo ended with {status} after "MSG_OSTREVI"', log)

    # The classic look: rebar, tool bar, status bar and left bar land on the desktop as rendered.
    classic = os.path.join(work, 'frame-classic-headless.png')
    result = run([executable, '--render', classic, '--classic'], program_env())
    if result.returncode != 0:
        fail(f'headless classic render failed ({result.returncode}): {result.stderr}')
    with program_on_xvfb([executable, '--classic']) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the demo frame did not start in the classic look', log)
        frame = window_named('Textverarbeitung', env, log)
        run(['xdotool', 'mousemove', '--sync', *PARKED_POINTER], env)
        matches_screen(frame, classic, work, env, log)
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0


# The program's commands and colours that the start-up run looks for.
PAGE_INFO = 32993
SELECTED_TAB_FILL = (60, 60, 60)
SIDE_BAR_LINE_COLOUR = 2
PAGE_EDITOR, PAGE_CATALOGUE, PAGE_MANUAL = 0, 2, 6
SCREEN_SIZE = (1280, 1024)


def user_folders(work, name):
    """A fresh base folder with its own HOME, XDG folders and TMPDIR, and the environment that
    names them; the program takes German from the locale, as on the machines it is made for."""
    folders = {key: os.path.join(work, name, key) for key in ('base', 'home', 'config', 'runtime', 'tmp')}
    for folder in folders.values():
        os.makedirs(folder, 0o700)
    env = {'HOME': folders['home'], 'XDG_CONFIG_HOME': folders['config'], 'XDG_RUNTIME_DIR': folders['runtime'],
           'TMPDIR': folders['tmp'], 'LANG': 'de_DE.UTF-8'}
    return folders, env


def startup_layout(layout, work, size):
    """What the program's headless layout tool reports at the screen's size: tabs, items and
    probes by name, in client coordinates of the main window."""
    folders, extra = user_folders(work, 'layout')
    result = subprocess.run([layout, str(size[0]), str(size[1])], env={**program_env(), **extra},
                            cwd=folders['base'], capture_output=True, encoding='utf-8', timeout=120)
    if result.returncode != 0:
        fail(f'the layout tool failed ({result.returncode}): {result.stderr}')
    found = {}
    for line in result.stdout.splitlines():
        parts = line.split()
        if parts[:1] in (['tab'], ['item'], ['colour']):
            found[(parts[0], int(parts[1]))] = tuple(int(value) for value in parts[2:])
        elif parts[:1] == ['sidebar']:
            found['sidebar'] = tuple(int(value) for value in parts[1:])
        elif parts[:1] == ['probe']:
            found[('probe', parts[1])] = tuple(int(value) for value in parts[2:])
    return found


def screen_pixel(env, x, y):
    """The colour of one screen pixel as (r, g, b)."""
    text = run(['import', '-window', 'root', '-crop', f'1x1+{x}+{y}', '-depth', '8', 'txt:-'], env).stdout
    match = re.search(r'#([0-9A-Fa-f]{6})', text)
    if not match:
        return None
    value = int(match.group(1), 16)
    return (value >> 16, (value >> 8) & 0xFF, value & 0xFF)


def startup(executable, layout_tool, folder):
    if missing_tools('Xvfb', 'xdotool', 'import'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-startup-')
    layout = startup_layout(layout_tool, work, SCREEN_SIZE)
    folders, extra = user_folders(work, 'run')
    with program_on_xvfb([executable], extra, cwd=folders['base']) as (env, process, log):
        frame = window_named('Textverarbeitung', env, log)
        # The window maps where the layer put it and then takes the screen, as no window manager
        # maximizes it.
        wait_until(lambda: geometry_of(frame, env) == (0, 0, *SCREEN_SIZE),
                   f'the maximized window lies at {geometry_of(frame, env)}, not on the whole screen', log)

        def tab_point(tab, dx=3, dy=3):
            tab_left, tab_top, _, _ = layout[('tab', tab)]
            return tab_left + dx, tab_top + dy

        def selected_tabs():
            return [tab for tab in range(7) if screen_pixel(env, *tab_point(tab)) == SELECTED_TAB_FILL]

        def wait_for_page(page, what):
            wait_until(lambda: selected_tabs() == [page], f'{what}: the selected tabs are {selected_tabs()}, not [{page}]', log)

        def click(x, y):
            run(['xdotool', 'mousemove', '--sync', str(x), str(y), 'click', '1'], env)
            # Clicks stay apart, so that none pairs with the one before into a double click; the
            # pointer leaves, so that no tab shows the hover fill.
            time.sleep(0.6)
            run(['xdotool', 'mousemove', '--sync', *PARKED_POINTER], env)

        def click_rect(rect):
            rect_left, rect_top, rect_right, rect_bottom = rect
            click((rect_left + rect_right) // 2, (rect_top + rect_bottom) // 2)

        run(['xdotool', 'mousemove', '--sync', *PARKED_POINTER], env)
        wait_for_page(PAGE_EDITOR, 'the start')
        if sorted(key[1] for key in layout if key[0] == 'tab') != list(range(7)):
            fail(f'the page header has not seven tabs: {sorted(layout)}', log)
        side_left, side_top, _, side_bottom = layout['sidebar']
        line = screen_pixel(env, side_left, (side_top + side_bottom) // 2)
        if line != layout[('colour', SIDE_BAR_LINE_COLOUR)]:
            fail(f'the side bar\'s left line shows {line}, not colour {SIDE_BAR_LINE_COLOUR}', log)
        bar_x, bar_y, *bar_colour = layout[('probe', 'captionbar')]
        if screen_pixel(env, bar_x, bar_y) != tuple(bar_colour):
            fail(f'the caption bar shows {screen_pixel(env, bar_x, bar_y)} at {bar_x},{bar_y}, not {bar_colour}', log)

        click_rect(layout[('tab', PAGE_CATALOGUE)])
        wait_for_page(PAGE_CATALOGUE, 'a click on "Katalog"')
        click_rect(layout[('item', PAGE_INFO)])
        time.sleep(0.5)
        run(['xdotool', 'key', 'Down', 'Return'], env)
        wait_for_page(PAGE_MANUAL, '"Handbuch" of the "Info" drop-down')
        click_rect(layout[('item', PAGE_BACK)])
        wait_for_page(PAGE_CATALOGUE, 'the first "Zurück"')
        click_rect(layout[('item', PAGE_BACK)])
        wait_for_page(PAGE_EDITOR, 'the second "Zurück"')
        save_screenshot(os.path.join(folder, 'startup-e2e.png'), env, log)

        socket_path = os.path.join(folders['runtime'], 'Ostrevi', f'wm-{process.pid}.sock')
        wait_until(lambda: os.path.exists(socket_path), f'no bridge socket at {socket_path}', log)
        run(['python3', BRIDGE_CLIENT, 'send', socket_path, 'MSG_OVTEXT:2:0'], env)
        wait_for_end([process], env, '"MSG_OVTEXT" 2', log)
    check_last_document_stored(folders['base'])
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0


def write_png(path, size, colour):
    """A plain RGB picture of one colour, written with nothing but zlib."""
    width, height = size
    rows = b''.join(b'\0' + bytes(colour) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                  + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


# The letters test's logo colour, which its layout tool looks for; the tool's ink is the letter's.
LOGO_COLOUR = (200, 30, 40)
PAGE_PREVIEW = 1
OUTPUT_MENU = 32970
FAKE_XDG_EMAIL = """#!/bin/sh
out="$SCRIVLO_TEST_RECORDS/xdg-email.$$"
printf '%s\\0' "$@" > "$out.tmp" && mv "$out.tmp" "$out"
"""


def seed_letters(layout_tool, work, name):
    """A base folder with the stored 3-page letter (the layout tool's seeding) on stationery 0:
    a PNG logo, two letterhead lines and a rule."""
    folders, extra = user_folders(work, name)
    result = subprocess.run([layout_tool, 'seed'], env={**program_env(), **extra}, cwd=folders['base'],
                            capture_output=True, encoding='utf-8', timeout=120)
    if result.returncode != 0:
        fail(f'seeding the letter failed ({result.returncode}): {result.stderr}')
    logo = os.path.join(work, name, 'logo.png')
    write_png(logo, (120, 60), LOGO_COLOUR)
    with open(os.path.join(folders['base'], 'daten', 'papier0.txt'), 'w', newline='\r\n') as out:
        out.write('name=Testbogen\nrand=25,60,20,25\nrand2=25,30,20,25\n'
                  f'item2=1;{logo};1400;100;100;0;0;0;Arial;0;0;1900;400;0\n'
                  'item2=2;Muster Lager GmbH<br>Hauptstrasse 1;250;150;10;0;0;1;Arial;0;0;1200;400;0\n'
                  'item2=3;;250;2800;100;0;0;0;Arial;0;0;1900;2810;0\n')
    return folders, extra


def letters_layout(layout_tool, work):
    """The layout tool's report of the preview page in a seeded folder of its own."""
    folders, extra = seed_letters(layout_tool, work, 'layout')
    result = subprocess.run([layout_tool, str(SCREEN_SIZE[0]), str(SCREEN_SIZE[1])], env={**program_env(), **extra},
                            cwd=folders['base'], capture_output=True, encoding='utf-8', timeout=120)
    if result.returncode != 0:
        fail(f'the layout tool failed ({result.returncode}): {result.stderr}')
    found = {}
    for line in result.stdout.splitlines():
        parts = line.split()
        if parts[:1] in (['tab'], ['item']):
            found[(parts[0], int(parts[1]))] = tuple(int(value) for value in parts[2:])
        elif parts[:1] == ['probe']:
            found[('probe', parts[1])] = tuple(int(value) for value in parts[2:])
        elif parts[:1] == ['body']:
            found['body'] = line[len('body '):]
    for key in (('probe', 'logo'), ('probe', 'ink'), ('item', OUTPUT_MENU), ('tab', PAGE_PREVIEW), 'body'):
        if key not in found:
            fail(f'the layout tool reported no {key}: {result.stdout}')
    return found


def pdf_pages(path, env):
    match = re.search(r'^Pages:\s+(\d+)', run(['pdfinfo', path], env).stdout, re.M)
    return int(match.group(1)) if match else None


def letters(executable, layout_tool, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'qpdf', 'pdfinfo', 'pdftotext'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-letters-')
    layout = letters_layout(layout_tool, work)
    folders, extra = seed_letters(layout_tool, work, 'run')
    fake_bin = os.path.join(work, 'bin')
    records = os.path.join(work, 'records')
    os.makedirs(fake_bin)
    os.makedirs(records)
    with open(os.path.join(fake_bin, 'xdg-email'), 'w') as out:
        out.write(FAKE_XDG_EMAIL)
    os.chmod(os.path.join(fake_bin, 'xdg-email'), 0o755)
    extra['PATH'] = fake_bin + ':' + os.environ.get('PATH', '/usr/bin:/bin')
    extra['SCRIVLO_TEST_RECORDS'] = records
    name = layout['body']
    with program_on_xvfb([executable], extra, cwd=folders['base']) as (env, process, log):
        frame = window_named('Textverarbeitung', env, log)
        wait_until(lambda: geometry_of(frame, env) == (0, 0, *SCREEN_SIZE),
                   f'the maximized window lies at {geometry_of(frame, env)}, not on the whole screen', log)

        def click_rect(rect):
            rect_left, rect_top, rect_right, rect_bottom = rect
            run(['xdotool', 'mousemove', '--sync', str((rect_left + rect_right) // 2),
                 str((rect_top + rect_bottom) // 2), 'click', '1'], env)
            time.sleep(0.6)
            run(['xdotool', 'mousemove', '--sync', *PARKED_POINTER], env)

        def shows(probe):
            x, y, *colour = layout[('probe', probe)]
            return screen_pixel(env, x, y) == tuple(colour)

        def other_windows():
            shown = run(['xdotool', 'search', '--onlyvisible', '--name', '.'], env).stdout.split()
            return [window for window in shown if window != frame and geometry_of(window, env)[2] > 100]

        def output_command(key):
            click_rect(layout[('item', OUTPUT_MENU)])
            time.sleep(0.5)
            run(['xdotool', 'key', key], env)

        run(['xdotool', 'mousemove', '--sync', *PARKED_POINTER], env)
        click_rect(layout[('tab', PAGE_PREVIEW)])
        wait_until(lambda: shows('logo'), f'the preview shows no logo at {layout[("probe", "logo")]}', log)
        wait_until(lambda: shows('ink'), f'the preview shows no letter ink at {layout[("probe", "ink")]}', log)
        save_screenshot(os.path.join(folder, 'letters-preview.png'), env, log)

        # The print dialog lists "Print to File" alone: a user selects it, keeps the file it
        # proposes and presses "Print".
        output_command('d')
        wait_until(lambda: other_windows(), 'no print dialog appeared', log)
        time.sleep(1)
        run(['xdotool', 'key', 'Down'], env)
        time.sleep(1)
        run(['xdotool', 'key', 'alt+p'], env)

        def printed():
            return [os.path.join(root, entry) for root, _, entries in os.walk(work) for entry in entries
                    if entry.endswith('.pdf')]
        wait_until(lambda: printed() and pdf_pages(printed()[0], env) == 3,
                   f'printing to a file gave {printed()}, not one 3-page PDF', log)
        text = run(['pdftotext', printed()[0], '-'], env).stdout
        for expected in ('[Firma]', 'Seite 3 Zeile 12', 'Muster Lager GmbH'):
            if expected not in text:
                fail(f'the printed PDF lacks "{expected}": {text}', log)
        for pdf in printed():
            os.remove(pdf)
        wait_until(lambda: not other_windows(), 'the print dialog stayed open', log)
        saved = os.path.join(work, 'gespeichert.pdf')
        output_command('p')
        wait_until(lambda: other_windows(), 'no file chooser appeared', log)
        time.sleep(1)
        run(['xdotool', 'key', 'ctrl+a'], env)
        type_text(saved, env, 20)
        run(['xdotool', 'key', 'Return'], env)
        wait_until(lambda: os.path.exists(saved), f'no PDF at {saved}', log)
        wait_until(lambda: pdf_pages(saved, env) == 3, f'{saved} has {pdf_pages(saved, env)} pages, not 3', log)
        check = run(['qpdf', '--check', saved], env)
        if check.returncode != 0:
            fail(f'qpdf --check fails on {saved}: {check.stdout}{check.stderr}', log)
        outline = run(['qpdf', '--json', '--json-key=outlines', saved], env).stdout
        marks = [(item['title'], item['destpageposfrom1']) for item in json.loads(outline)['outlines']]
        if marks != [('Konditionen', 2)]:
            fail(f'the bookmarks of {saved} are {marks}, not "Konditionen" on page 2', log)

        output_command('m')
        mailed = os.path.join(folders['base'], 'pdf', name + '.pdf')

        def record():
            found = [entry for entry in os.listdir(records) if not entry.endswith('.tmp')]
            if not found:
                return None
            with open(os.path.join(records, found[0]), 'rb') as data:
                return data.read().decode('utf-8').split('\0')[:-1]
        wait_until(lambda: record() is not None, 'the mail program was not started', log)
        arguments = record()
        for pair in (['--utf8'], ['--attach', mailed]):
            if not any(arguments[i:i + len(pair)] == pair for i in range(len(arguments))):
                fail(f'the mail program got {arguments}, without {pair}', log)
        address = urllib.parse.urlsplit(arguments[-1])
        subjects = [urllib.parse.unquote(value) for field, _, value in
                    (pair.partition('=') for pair in address.query.split('&')) if field == 'subject']
        if address.scheme != 'mailto' or subjects != [name + '.pdf']:
            fail(f'the mail program got {arguments}, without the subject {name}.pdf in a mailto address last', log)
        if pdf_pages(mailed, env) != 3:
            fail(f'{mailed} has {pdf_pages(mailed, env)} pages, not 3', log)
        run(['xdotool', 'windowactivate', '--sync', frame], env)
        run(['xdotool', 'key', 'alt+F4'], env)
        wait_for_end([process], env, 'closing the window', log)
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0


# How long the sanitizers of the test build may take over a process that has closed its window.
SANITIZER_EXIT_SECONDS = 60


def wait_for_end(processes, env, what, log=None):
    """The programs' windows go after the message; then each process ends with status 0 (the
    sanitizers' work at exit is not the program's, so it gets a bound of its own)."""
    def windows_left():
        found = run(['xdotool', 'search', '--onlyvisible', '--name', '^Textverarbeitung$'], env).stdout.split()
        return len(found)
    wait_until(lambda: windows_left() == 0, f'{what}: a window was still shown {WAIT_SECONDS} s later', log)
    for process in processes:
        try:
            status = process.wait(timeout=SANITIZER_EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            fail(f'{what}: a program closed its window but did not end', log)
        if status != 0:
            fail(f'{what} ended a program with {status}', log)


def check_last_document_stored(base):
    with open(os.path.join(base, 'daten', 'data.ini'), encoding='cp1252') as settings:
        lines = settings.read().splitlines()
    if 'LastDocID=0' not in lines:
        fail(f'data.ini in {base} holds no "LastDocID=0": {lines}')


# A socket name of the bridge that no process can own: above the largest process id.
WIRE_PEER = 'wm-4194305.sock'


class WirePeer:
    """A listener in the bridge folder, as a process of the user would have: it keeps the bytes of
    each record the sender writes to it."""

    def __init__(self, folder):
        os.makedirs(folder, 0o700, exist_ok=True)
        self.path = os.path.join(folder, WIRE_PEER)
        self.records = []
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
        self._socket.bind(self.path)
        self._socket.listen(4)
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while True:
            try:
                connection, _ = self._socket.accept()
            except OSError:
                return
            with connection:
                self.records.append(connection.recv(1024))

    def close(self):
        self._socket.close()
        os.unlink(self.path)


def exit_message(executable, sender):
    if missing_tools('Xvfb', 'xdotool'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-exit-')
    # One runtime folder for every process: the bridge reaches the processes of one user there.
    runtime = os.path.join(work, 'runtime')
    os.mkdir(runtime, 0o700)
    server, display = start_xvfb()
    programs = []
    try:
        def start_pair(name):
            pair = []
            for index in (1, 2):
                folders, extra = user_folders(work, f'{name}-{index}')
                env = {**program_env(), **extra, 'XDG_RUNTIME_DIR': runtime, 'DISPLAY': display}
                process = subprocess.Popen([executable], env=env, cwd=folders['base'], stdout=subprocess.DEVNULL)
                programs.append(process)
                pair.append((process, folders['base']))
            for process, _ in pair:
                socket_path = os.path.join(runtime, 'Ostrevi', f'wm-{process.pid}.sock')
                wait_until(lambda: os.path.exists(socket_path) or process.poll() is not None,
                           f'no bridge socket at {socket_path}', None)
            env = {**program_env(), 'XDG_RUNTIME_DIR': runtime, 'DISPLAY': display}
            wait_until(lambda: len(run(['xdotool', 'search', '--onlyvisible', '--name', '^Textverarbeitung$'],
                                       env).stdout.split()) == 2, 'the two main windows did not show', None)
            return pair

        def broadcast(name, wparam):
            peer = WirePeer(os.path.join(runtime, 'Ostrevi'))
            try:
                env = {**program_env(), 'XDG_RUNTIME_DIR': runtime}
                result = run([sender, name, str(wparam)], env)
                if result.returncode != 0:
                    fail(f'the sender of {name} {wparam} failed: {result.stderr}')
                wait_until(lambda: len(peer.records) == 1,
                           f'the listener received {len(peer.records)} records for {name} {wparam}, not one', None)
                decoded = run(['python3', BRIDGE_CLIENT, 'decode', peer.records[0].hex()], env).stdout.strip()
                expected = f'{name.encode("cp1252").hex()} {wparam} 0'
                if decoded != expected:
                    fail(f'{name} {wparam} crossed as "{decoded}", not "{expected}"')
            finally:
                peer.close()

        def check_running(pair, what):
            time.sleep(1)
            for process, _ in pair:
                if process.poll() is not None:
                    fail(f'{what} ended an instance ({process.returncode})')

        def check_ended(pair, what):
            wait_for_end([process for process, _ in pair], {**program_env(), 'DISPLAY': display}, what)

        pair = start_pair('first')
        for name, wparam in (('MSG_OVTEXT', 3), ('MSG_OSTREVI', 8)):
            broadcast(name, wparam)
            check_running(pair, f'{name} {wparam}')
        broadcast('MSG_OSTREVI', 25)
        check_ended(pair, 'MSG_OSTREVI 25')

        pair = start_pair('second')
        broadcast('MSG_OVTEXT', 2)
        check_ended(pair, 'MSG_OVTEXT 2')
        for _, base in pair:
            check_last_document_stored(base)
    finally:
        for process in programs:
            if process.poll() is None:
                process.kill()
                process.wait()
        server.terminate()
        server.wait()
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0


# Three notches of 120 move the strip by 24 pixels each.
STRIP_WHEEL_SHIFT = 72


def rect_crop(image, rect, top_shift, height, out, env):
    """The part of `image` inside rect (left, top, right, bottom), top_shift rows further down and
    `height` rows high, as its own image."""
    left, top, right, _ = rect
    run(['convert', image, '-crop', f'{right - left}x{height}+{left}+{top + top_shift}', '+repage', out], env)
    return out


def column_colours(image, x, top, height, env):
    """The colours of one pixel column of `image`, top down, as hex texts."""
    text = run(['convert', image, '-crop', f'1x{height}+{x}+{top}', '+repage', 'txt:-'], env).stdout
    return [colour.upper() for colour in re.findall(r'#([0-9A-Fa-f]{6})', text)]


def first_row_of(colours, colour):
    """The first row of a column that shows the colour, None when none does."""
    return colours.index(colour) if colour in colours else None


def pdf_strip(executable, screenshot):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'compare', 'pdfinfo', 'pdftotext'):
        return SKIP
    folder = tempfile.mkdtemp(prefix='scrivlo-pdf-strip-')
    pdf = os.path.join(folder, 'strip.pdf')
    reference = os.path.join(folder, 'headless.png')
    for args, what in (([executable, '--make', pdf], 'writing the PDF file'),
                       ([executable, '--render', reference, pdf], 'the headless render')):
        result = run(args, program_env())
        if result.returncode != 0:
            fail(f'{what} failed ({result.returncode}): {result.stderr}')

    job = os.path.join(folder, 'job.pdf')
    with program_on_xvfb([executable, pdf, job]) as (env, process, log):
        if not log.wait_for('ready'):
            fail('the strip program did not start', log)
        frame = window_named('PDF-Streifen', env, log)
        # Where the strip shows in the frame's window, which the headless render shows too.
        frame_left, frame_top, _, _ = geometry_of(frame, env)
        left, top, right, bottom = rects_of(log)['strip']
        left, top, right, bottom = left - frame_left, top - frame_top, right - frame_left, bottom - frame_top
        strip = (left, top, right, bottom)
        x, y = wait_for_target(log, 'strip')
        height = bottom - top
        centre = (right - left) // 2

        # Untouched, the strip looks as the headless render shows it.
        expected = rect_crop(reference, strip, 0, height, os.path.join(folder, 'expected.png'), env)
        shot = os.path.join(folder, 'shot.png')
        before = os.path.join(folder, 'before.png')
        def capture_strip():
            run(['import', '-window', frame, shot], env)
            return rect_crop(shot, strip, 0, height, before, env)
        count = pixels_until_equal(capture_strip, expected, env)
        if count != 0:
            fail(f'the strip differs from its headless render in {count} pixels', log)
        # The strip's last row shows page 2's box; page 1's box fills the upper part.
        column = column_colours(reference, left + centre, top, height, env)
        second_page = column[-1]
        if second_page in (column[height // 4], 'FFFFFF'):
            fail('page 2 does not show at the bottom of the headless render of the strip', log)
        top_before = first_row_of(column, second_page)

        run(['xdotool', 'mousemove', '--sync', x, y], env)
        run(['xdotool', 'click', '--repeat', '3', '--delay', '150', '5'], env)
        if not log.wait_for(f'log scroll {STRIP_WHEEL_SHIFT}'):
            fail(f'three wheel notches did not scroll by {STRIP_WHEEL_SHIFT}', log)
        time.sleep(0.5)
        scrolls = lines_starting(log, 'log scroll ')
        if scrolls[-1] != str(STRIP_WHEEL_SHIFT):
            fail(f'the strip scrolled on to {scrolls}', log)

        # Page 2 moved up by the shift, and so did everything else the strip showed.
        after = os.path.join(folder, 'after.png')
        moved = os.path.join(folder, 'moved.png')
        def capture_scrolled():
            run(['import', '-window', frame, shot], env)
            return rect_crop(shot, strip, 0, height - STRIP_WHEEL_SHIFT, after, env)
        moved_reference = rect_crop(reference, strip, STRIP_WHEEL_SHIFT, height - STRIP_WHEEL_SHIFT, moved, env)
        count = pixels_until_equal(capture_scrolled, moved_reference, env)
        if count != 0:
            fail(f'the scrolled strip differs from the render moved up by {STRIP_WHEEL_SHIFT} in {count} pixels', log)
        top_after = first_row_of(column_colours(shot, left + centre, top, height, env), second_page)
        if top_after != top_before - STRIP_WHEEL_SHIFT:
            fail(f'page 2 starts at row {top_after} after the wheel, at {top_before} before', log)
        print(f'page 2 rose from row {top_before} to row {top_after}')
        save_screenshot(screenshot, env, log)

        # The desktop's print dialog lists its printers a moment after it shows; Return prints
        # once "Print to File", chosen beforehand, is in the list.
        x, y = wait_for_target(log, 'print')
        run(['xdotool', 'mousemove', '--sync', x, y, 'click', '1'], env)
        dialog = window_named('Drucken', env, log)
        def confirmed():
            run(['xdotool', 'windowfocus', '--sync', dialog, 'key', 'Return'], env)
            return log.wait_for('log printed', seconds=1)
        wait_until(confirmed, 'Return did not confirm the print dialog', log)
        if exit_status(process, log) != 0:
            fail(f'the strip program ended with {process.returncode}', log)
    if not os.path.exists(job):
        fail('printing wrote no file')
    pages = re.search(r'^Pages:\s+(\d+)$', run(['pdfinfo', job], program_env()).stdout, re.M)
    if not pages or pages.group(1) != '5':
        fail(f'the printed file has {pages.group(1) if pages else "no"} pages, not 5')
    text = run(['pdftotext', '-f', '3', '-l', '3', job, '-'], program_env()).stdout
    if 'Testseite 3' not in text:
        fail(f'the printed page 3 lacks its text: {text!r}')
    shutil.rmtree(folder, ignore_errors=True)
    print('PASS')
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == 'mfc':
        return mfc(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == 'gallery':
        return gallery(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == 'framework':
        return framework(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == 'controls':
        return framework_controls(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == 'lists':
        return framework_lists(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == 'frame':
        return main_frame(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == 'exit_message':
        return exit_message(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 5 and sys.argv[1] == 'startup':
        return startup(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) == 5 and sys.argv[1] == 'letters':
        return letters(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) == 5 and sys.argv[1] == 'contacts':
        import xvfb_contacts
        return xvfb_contacts.contacts(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) == 5 and sys.argv[1] == 'online':
        import xvfb_online
        return xvfb_online.online(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) == 4 and sys.argv[1] == 'rich':
        return rich(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 4 and sys.argv[1] == 'strip':
        return pdf_strip(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 5 and sys.argv[1] == 'letter':
        import xvfb_letter_editor
        return xvfb_letter_editor.letter(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) == 5 and sys.argv[1] in ('catalogue', 'serial'):
        import xvfb_catalogue
        run_of = xvfb_catalogue.catalogue if sys.argv[1] == 'catalogue' else xvfb_catalogue.serial
        return run_of(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) == 5 and sys.argv[1] == 'stationery':
        import xvfb_stationery
        return xvfb_stationery.stationery(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) == 5 and sys.argv[1] == 'manual':
        import xvfb_manual
        return xvfb_manual.manual(sys.argv[2], sys.argv[3], sys.argv[4])
    if len(sys.argv) == 6 and sys.argv[1] == 'options':
        import xvfb_options
        return xvfb_options.options(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    if len(sys.argv) == 6 and sys.argv[1] == 'backup_restore':
        import xvfb_backup_restore
        return xvfb_backup_restore.backup_restore(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    if len(sys.argv) == 4 and sys.argv[1] == 'session_end':
        import xvfb_session_end
        return xvfb_session_end.session_end(sys.argv[2], sys.argv[3])
    if len(sys.argv) != 3 or sys.argv[1] not in ('demo', 'host'):
        print(__doc__)
        return 2
    return demo(sys.argv[2]) if sys.argv[1] == 'demo' else host_choice(sys.argv[2])


if __name__ == '__main__':
    sys.exit(main())
