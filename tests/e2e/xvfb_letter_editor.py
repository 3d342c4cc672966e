"""The letter editor on the desktop (xvfb_driver.py letter SCRIVLO LAYOUT FOLDER).

The program starts in a base folder that LAYOUT seeded with one stored, empty letter without
stationery and default margins of 20 mm. A user writes a greeting, makes a word bold in another
face and size, centres a paragraph, drags the ruler's left marker, sets a tab on the ruler, sets
the right margin in "Absatz...", inserts a placeholder and pastes a picture file, replaces a word
throughout and saves. After a restart the text area shows the same letter, and the RTF on the
clipboard and the stored body file hold every format, read back by unrtf. Every position comes
from LAYOUT's headless rendering of the same page at the screen's size. FOLDER keeps the
screenshot.
"""
import os
import re
import shutil
import subprocess
import tempfile
import time
from html import unescape

from xvfb_driver import (PARKED_POINTER, SCREEN_SIZE, SKIP, fail, geometry_of, missing_tools, program_env,
                         program_on_xvfb, run, save_screenshot, type_text, user_folders, wait_for_end,
                         wait_until, window_named, write_png)

# The editor page's commands and controls that the driver uses.
SAVE_MENU = 32986
FIND_COMMAND = 32935
FORMAT_MENU = 32990
BOLD = 32777
CENTRE = 32814
PLACEHOLDER_MENU = 153
TEXT_CONTROL = 1003
FONT_BOX = 1008
SIZE_BOX = 1009
# The ruler points the layout tool reports: the left marker's start, its end and a new tab.
MARKER_FROM_MM = 20
MARKER_TO_MM = 30
TAB_MM = 80
PICTURE_SIZE = (120, 80)
PICTURE_COLOUR = (30, 120, 200)

GREETING = 'Sehr geehrte Damen und Herren,'
SECOND_LINE = 'Grüße aus Köln'
# How far a caret may reach in the comparison of two captures of the text area: a column this
# wide and a line this tall.
CARET_WIDTH = 3
CARET_HEIGHT = 40
CARETS = 2


def seed_letter(layout_tool, work, name):
    folders, extra = user_folders(work, name)
    result = subprocess.run([layout_tool, 'seed'], env={**program_env(), **extra}, cwd=folders['base'],
                            capture_output=True, encoding='utf-8', timeout=120)
    if result.returncode != 0:
        fail(f'seeding the letter failed ({result.returncode}): {result.stderr}')
    return folders, extra


def editor_layout(layout_tool, work):
    """The layout tool's report of the editor page in a seeded folder of its own."""
    folders, extra = seed_letter(layout_tool, work, 'layout')
    result = subprocess.run([layout_tool, str(SCREEN_SIZE[0]), str(SCREEN_SIZE[1])], env={**program_env(), **extra},
                            cwd=folders['base'], capture_output=True, encoding='utf-8', timeout=120)
    if result.returncode != 0:
        fail(f'the layout tool failed ({result.returncode}): {result.stdout}{result.stderr}')
    found = {}
    for line in result.stdout.splitlines():
        parts = line.split()
        if parts[:1] in (['item'], ['control'], ['button'], ['ruler']):
            found[(parts[0], int(parts[1]))] = tuple(int(value) for value in parts[2:])
        elif parts[:1] == ['word']:
            found[('word', parts[1])] = tuple(int(value) for value in parts[2:])
        elif parts[:1] == ['keys']:
            found[('keys', parts[1])] = (parts[2], int(parts[3]))
        elif parts[:1] == ['body']:
            found['body'] = parts[1]
    wanted = [('item', SAVE_MENU), ('item', FIND_COMMAND), ('item', FORMAT_MENU), ('button', BOLD),
              ('button', CENTRE), ('button', PLACEHOLDER_MENU), ('control', TEXT_CONTROL),
              ('ruler', MARKER_FROM_MM), ('ruler', MARKER_TO_MM), ('ruler', TAB_MM), ('word', 'Gruesse'),
              ('keys', 'font'), ('keys', 'size'), 'body']
    for key in wanted:
        if key not in found:
            fail(f'the layout tool reported no {key}: {result.stdout}')
    for box in ('font', 'size'):
        if found[('keys', box)][1] < 0:
            fail(f'the {box} box cannot reach the choice by keys: {result.stdout}')
    return found


def centre(rect):
    left, top, right, bottom = rect
    return (left + right) // 2, (top + bottom) // 2


def capture(env, rect, path):
    """The screen's pixels inside rect as rows of RGB bytes, also kept as a PNG."""
    left, top, right, bottom = rect
    run(['import', '-window', 'root', '-crop', f'{right - left}x{bottom - top}+{left}+{top}', path], env)
    data = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], capture_output=True, timeout=30).stdout
    width = right - left
    return [data[row * width * 3:(row + 1) * width * 3] for row in range(bottom - top)]


def differences_beyond_carets(before, after):
    """The differing pixels that no caret explains: differences are grouped into runs of adjacent
    columns, and at most CARETS runs, each at most a caret wide and a line tall, are masked."""
    if len(before) != len(after):
        return ['the captures differ in size']
    columns = {}
    for y, (row_a, row_b) in enumerate(zip(before, after)):
        if row_a == row_b:
            continue
        for x in range(min(len(row_a), len(row_b)) // 3):
            if row_a[3 * x:3 * x + 3] != row_b[3 * x:3 * x + 3]:
                columns.setdefault(x, []).append(y)
    runs = []
    for x in sorted(columns):
        if runs and x == runs[-1][-1] + 1:
            runs[-1].append(x)
        else:
            runs.append([x])
    unexplained = []
    for index, run_columns in enumerate(runs):
        rows = [y for x in run_columns for y in columns[x]]
        if index >= CARETS or len(run_columns) > CARET_WIDTH or max(rows) - min(rows) >= CARET_HEIGHT:
            unexplained.append((run_columns[0], run_columns[-1], min(rows), max(rows)))
    return unexplained


def check_rtf(rtf, what, env, work):
    """The letter's formats in RTF bytes, through unrtf as a reader we did not write."""
    source = os.path.join(work, 'check.rtf')
    with open(source, 'wb') as out:
        out.write(rtf)
    # unrtf writes the pictures it meets into its working folder.
    html = unescape(subprocess.run(['unrtf', '--html', source], env={**env, 'LC_ALL': 'C.UTF-8'}, cwd=work,
                                   capture_output=True, encoding='utf-8', timeout=30).stdout)
    # The formats that open right before the word are the word's own.
    opened = re.search(r'((?:<[^>]+>)+)Grüße', html)
    if not opened or not all(tag in opened.group(1) for tag in ('<b>', 'face="Times New Roman"', 'font-size:16pt')):
        fail(f'{what}: unrtf shows no bold "Grüße" in Times New Roman at 16 pt:\n{html}')
    if 'Freunde' not in html or 'Herren' in html:
        fail(f'{what}: "Herren" was not replaced by "Freunde":\n{html}')
    # The placeholder in one piece is one run: no group or control word splits it.
    text = rtf.decode('cp1252', errors='replace')
    for word in ('\\qc', '\\li1700', '\\tx4535', '\\ri1700', '[Firma]', '{\\pict'):
        if word not in text:
            fail(f'{what}: the RTF lacks "{word}":\n{text}')


def letter(executable, layout_tool, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'xclip', 'unrtf'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-letter-')
    layout = editor_layout(layout_tool, work)
    folders, extra = seed_letter(layout_tool, work, 'run')
    picture = os.path.join(work, 'bild.png')
    write_png(picture, PICTURE_SIZE, PICTURE_COLOUR)
    text_area = layout[('control', TEXT_CONTROL)]
    shot_before = os.path.join(work, 'before.png')

    with program_on_xvfb([executable], extra, cwd=folders['base']) as (env, process, log):
        frame = window_named('Textverarbeitung', env, log)
        wait_until(lambda: geometry_of(frame, env) == (0, 0, *SCREEN_SIZE),
                   f'the maximized window lies at {geometry_of(frame, env)}, not on the whole screen', log)

        def move(x, y):
            run(['xdotool', 'mousemove', '--sync', str(x), str(y)], env)

        def click(x, y, repeat=1):
            move(x, y)
            run(['xdotool', 'click', '--repeat', str(repeat), '--delay', '80', '1'], env)
            # Clicks stay apart, so that none pairs with the next into a double click.
            time.sleep(0.6)

        def click_rect(rect):
            click(*centre(rect))
            move(*PARKED_POINTER)

        def keys(*names):
            run(['xdotool', 'key', '--delay', '60', *names], env)
            time.sleep(0.3)

        def type_line(text):
            type_text(text, env)
            time.sleep(0.3)

        def menu_entry(item, key):
            click_rect(layout[item])
            time.sleep(0.5)
            keys(key)

        def dialog_shown():
            shown = run(['xdotool', 'search', '--onlyvisible', '--name', '.'], env).stdout.split()
            return [window for window in shown if window != frame and geometry_of(window, env)[2] > 100]

        def choose_by_keys(box):
            char, presses = layout[('keys', box)]
            click_rect(layout[('control', box_control[box])])
            if presses:
                type_text(char * presses, env, 60)
            keys('Return')

        box_control = {'font': FONT_BOX, 'size': SIZE_BOX}
        time.sleep(1)
        # 1-2: the stored empty letter is open on the editor page; the greeting is typed.
        click(text_area[0] + 20, text_area[1] + 10)
        type_line(GREETING)
        keys('Return')
        type_line(SECOND_LINE)
        keys('Return')
        # 3: the word bold, in another face and size.
        click(*layout[('word', 'Gruesse')], repeat=2)
        click_rect(layout[('button', BOLD)])
        choose_by_keys('font')
        choose_by_keys('size')
        # 4: the second paragraph centred.
        click_rect(layout[('button', CENTRE)])
        # 5: the empty third paragraph; its left marker dragged from 20 to 30 mm, a tab at 80 mm.
        click(text_area[0] + 20, text_area[1] + 10)
        keys('ctrl+End')
        from_x, from_y = layout[('ruler', MARKER_FROM_MM)]
        to_x, _ = layout[('ruler', MARKER_TO_MM)]
        move(from_x, from_y)
        run(['xdotool', 'mousedown', '1'], env)
        for x in range(from_x, to_x + 1, 4):
            move(x, from_y)
        move(to_x, from_y)
        run(['xdotool', 'mouseup', '1'], env)
        time.sleep(0.6)
        click(*layout[('ruler', TAB_MM)])
        move(*PARKED_POINTER)
        keys('Tab')
        type_line('Betrag')
        # 6: "Rand rechts:" 30 mm in "Absatz..." of the "Format" drop-down.
        menu_entry(('item', FORMAT_MENU), 'a')
        wait_until(dialog_shown, 'no paragraph dialog appeared', log)
        time.sleep(0.5)
        keys('Tab', 'End', 'shift+Home')
        type_line('30')
        keys('Return')
        wait_until(lambda: not dialog_shown(), 'the paragraph dialog stayed open', log)
        # 7: the company placeholder, then a picture file pasted from a file manager's copy.
        menu_entry(('button', PLACEHOLDER_MENU), 'Down')
        keys('Down', 'Return')
        clipboard = subprocess.Popen(['xclip', '-selection', 'clipboard', '-t', 'text/uri-list', '-i'],
                                     stdin=subprocess.PIPE, env=env)
        clipboard.communicate(f'file://{picture}\r\n'.encode(), timeout=10)
        time.sleep(0.5)
        keys('ctrl+v')
        # 8: "Herren" replaced throughout from the start, and the count confirmed.
        keys('ctrl+Home')
        click_rect(layout[('item', FIND_COMMAND)])
        wait_until(dialog_shown, 'no find dialog appeared', log)
        time.sleep(0.5)
        type_line('Herren')
        keys('Tab', 'space', 'Tab')
        type_line('Freunde')
        keys('Tab', 'Tab', 'space')
        time.sleep(1)
        wait_until(dialog_shown, 'no message on the replacements', log)
        keys('Return')
        wait_until(lambda: not dialog_shown(), 'the message on the replacements stayed open', log)
        # 9: saved from the "Speichern" drop-down; the window closes without a question.
        menu_entry(('item', SAVE_MENU), 's')
        time.sleep(1)
        save_screenshot(os.path.join(folder, 'letter-e2e.png'), env, log)
        before = capture(env, text_area, shot_before)
        run(['xdotool', 'windowactivate', '--sync', frame], env)
        keys('alt+F4')
        wait_for_end([process], env, 'closing the saved letter', log)

    body_path = os.path.join(folders['base'], 'daten', layout['body'])
    with program_on_xvfb([executable], extra, cwd=folders['base']) as (env, process, log):
        frame = window_named('Textverarbeitung', env, log)
        wait_until(lambda: geometry_of(frame, env) == (0, 0, *SCREEN_SIZE),
                   f'the maximized window lies at {geometry_of(frame, env)}, not on the whole screen', log)
        # 10: the restarted program shows the letter as it was, carets aside.
        shot_after = os.path.join(work, 'after.png')

        def differences():
            return differences_beyond_carets(before, capture(env, text_area, shot_after))
        wait_until(lambda: not differences(), 'the restarted text area differs from the saved one', log)
        # 11: the whole text copied as RTF.
        run(['xdotool', 'mousemove', '--sync', str(text_area[0] + 20), str(text_area[1] + 10), 'click', '1'], env)
        time.sleep(0.6)
        run(['xdotool', 'key', '--delay', '100', 'ctrl+a', 'ctrl+c'], env)
        time.sleep(1)
        copied = subprocess.run(['xclip', '-selection', 'clipboard', '-o', '-t', 'text/rtf'], env=env,
                                capture_output=True, timeout=10).stdout
        check_rtf(copied, 'the clipboard', env, work)
        run(['xdotool', 'key', 'alt+F4'], env)
        wait_for_end([process], env, 'closing the unchanged letter', log)
    with open(body_path, 'rb') as stored:
        check_rtf(stored.read(), f'the body file {body_path}', program_env(), work)
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0
