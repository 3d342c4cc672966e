#!/usr/bin/env python3
"""Drives the demo window tree on the desktop host under Xvfb and checks what it receives.

  xvfb_driver.py demo DEMO     the end-to-end run (exit 77 when Xvfb or the X tools are missing)
  xvfb_driver.py host SCRIVLO  the program's choice of host: headless without $DISPLAY, and a
                               clear refusal of a display it cannot open
  xvfb_driver.py mfc PROGRAM PNG  the MFC layer on the desktop: a right-click menu chosen by a
                               click posts its command; a modal dialog from a template takes typed
                               text, Tab and Enter and hands it over by DDX while clicks on its
                               owner reach nothing; PNG keeps a screenshot of the filled-in dialog

The X server runs without a window manager, so client areas land exactly where the window layer
puts them, and the screen capture of the desktop window must equal the headless rendering of the
same tree pixel for pixel.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))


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

    def wait_for(self, line, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if line in self.lines():
                return True
            time.sleep(0.05)
        return False


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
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


def run(args, env, timeout=30):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout)


def differing_pixels(shot, reference, env):
    # compare prints the AE count on stderr; exit status 2 means it could not compare at all.
    result = run(['compare', '-metric', 'AE', shot, reference, 'null:'], env)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        return -1


def matches_screen(window, reference, folder, env, log):
    shot = os.path.join(folder, 'shot.png')
    count = -1
    for _ in range(50):
        run(['import', '-window', window, shot], env)
        count = differing_pixels(shot, reference, env)
        if count == 0:
            return
        time.sleep(0.1)
    kept = os.path.join(folder, 'last_shot.png')
    shutil.copy(shot, kept)
    fail(f'screen differs from {os.path.basename(reference)} in {count} pixels', log)


def demo(executable):
    for tool in ('Xvfb', 'xdotool', 'import', 'compare'):
        if not shutil.which(tool):
            print(f'SKIP: {tool} is not installed')
            return SKIP
    folder = tempfile.mkdtemp(prefix='scrivlo-e2e-')
    env = dict(os.environ)
    env.pop('DISPLAY', None)
    env['NO_AT_BRIDGE'] = '1'
    env['LSAN_OPTIONS'] = 'suppressions=' + os.path.join(HERE, 'lsan.supp')

    plain = os.path.join(folder, 'plain.png')
    dimmed = os.path.join(folder, 'overlay.png')
    for args in ([executable, '--render', plain], [executable, '--render', dimmed, '--overlay']):
        result = run(args, env)
        if result.returncode != 0:
            fail(f'headless render failed ({result.returncode}): {result.stderr}')
    if differing_pixels(plain, dimmed, env) <= 0:
        fail('the overlay changes nothing in the headless rendering')

    server, display = start_xvfb()
    env['DISPLAY'] = display
    process = subprocess.Popen([executable, '--gtk'], env=env, stdout=subprocess.PIPE, text=True)
    log = Log(process.stdout)
    try:
        if not log.wait_for('ready'):
            fail('the demo did not start', log)
        found = run(['xdotool', 'search', '--sync', '--onlyvisible', '--name', '^Scrivlo demo$'], env)
        window = found.stdout.split()[0] if found.stdout.split() else ''
        if not window:
            fail('no window named "Scrivlo demo"', log)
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
        run(['xdotool', 'type', '--delay', '150', 'a\u00e4'], env)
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
        if process.wait(timeout=30) != 0:
            fail(f'the demo ended with {process.returncode}', log)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        server.terminate()
        server.wait()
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
    found = run(['xdotool', 'search', '--sync', '--onlyvisible', '--name', f'^{name}$'], env)
    ids = found.stdout.split()
    if not ids:
        fail(f'no window named "{name}"', log)
    return ids[0]


def geometry_of(window, env):
    values = dict(re.findall(r'(\w+)=(\d+)', run(['xdotool', 'getwindowgeometry', '--shell', window], env).stdout))
    return int(values['X']), int(values['Y']), int(values['WIDTH']), int(values['HEIGHT'])


def mfc(executable, screenshot):
    for tool in ('Xvfb', 'xdotool', 'import'):
        if not shutil.which(tool):
            print(f'SKIP: {tool} is not installed')
            return SKIP
    env = dict(os.environ)
    env.pop('DISPLAY', None)
    env['NO_AT_BRIDGE'] = '1'
    env['LSAN_OPTIONS'] = 'suppressions=' + os.path.join(HERE, 'lsan.supp')
    server, display = start_xvfb()
    env['DISPLAY'] = display
    process = subprocess.Popen([executable], env=env, stdout=subprocess.PIPE, text=True)
    log = Log(process.stdout)
    try:
        if not log.wait_for('ready'):
            fail('the program did not start', log)
        frame = window_named('Scrivlo MFC demo', env, log)
        left, top, width, height = geometry_of(frame, env)

        # A right click opens the pop-up menu; a click on its second item posts that command.
        run(['xdotool', 'mousemove', '--sync', str(left + 60), str(top + 60), 'click', '3'], env)
        deadline = time.monotonic() + 20
        item = None
        while item is None and time.monotonic() < deadline:
            for line in log.lines():
                parts = line.split()
                if parts[:1] == ['item']:
                    item = (int(parts[1]), int(parts[2]))
            time.sleep(0.05)
        if item is None:
            fail('the pop-up menu did not open', log)
        run(['xdotool', 'mousemove', '--sync', str(item[0]), str(item[1]), 'click', '1'], env)
        if not log.wait_for('command 33283'):
            fail('the chosen menu item posted no command', log)

        # F3 is the frame's accelerator for the modal dialog.
        run(['xdotool', 'windowfocus', '--sync', frame], env)
        run(['xdotool', 'key', 'F3'], env)
        if not log.wait_for('dialog shown'):
            fail('F3 did not open the dialog', log)
        dialog = window_named('Name', env, log)
        run(['xdotool', 'windowfocus', '--sync', dialog], env)
        run(['xdotool', 'type', '--delay', '100', 'Anna'], env)
        run(['xdotool', 'key', '--delay', '100', 'Tab'], env)
        run(['xdotool', 'type', '--delay', '100', 'Bern'], env)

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
        if process.wait(timeout=30) != 0:
            fail(f'the program ended with {process.returncode}', log)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        server.terminate()
        server.wait()
    print('PASS')
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == 'mfc':
        return mfc(sys.argv[2], sys.argv[3])
    if len(sys.argv) != 3 or sys.argv[1] not in ('demo', 'host'):
        print(__doc__)
        return 2
    return demo(sys.argv[2]) if sys.argv[1] == 'demo' else host_choice(sys.argv[2])


if __name__ == '__main__':
    sys.exit(main())
