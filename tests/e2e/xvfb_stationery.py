"""The stationery run of xvfb_driver.py: the stationery page worked on the desktop host under Xvfb.

  xvfb_driver.py stationery SCRIVLO LAYOUT FOLDER
                               the program in a fresh base folder holding a stored letter on
                               stationery 1 and "ContactTyp=0", with a Belvano 5 folder configured
                               whose new-form "papier0.txt" names a bare "logo5.png": the
                               "Briefpapier" tab shows slot 1; "Kopieren von" copies Belvano 5's
                               stationery with the logo's path made full; the next arrow shows
                               slot 2, whose editor builds a standard letterhead from typed data and
                               a logo, changes the sender line, moves and shrinks the logo and sets
                               the top margin to 80 mm, all found in "papier1.txt"; "Drucken" prints
                               it through the GTK dialog; the preview shows the letter on it; Alt+F4
                               ends the program with status 0 and the sibling's files unchanged.
                               LAYOUT gives every position and the headless picture of the states
                               the screen must equal. FOLDER keeps the screenshot
"""
import json
import os
import shutil
import subprocess
import tempfile
import time

from xvfb_catalogue import launch_layout, layout_report, need
from xvfb_contacts import digests
from xvfb_driver import (HERE, SCREEN_SIZE, SKIP, differing_pixels, fail, geometry_of,
                         missing_tools, poll, program_env, program_on_xvfb, run, save_screenshot, screen_pixel,
                         type_text, user_folders, wait_for_end, wait_until, window_named, write_png)

PAPIER_FILE = os.path.join(HERE, '..', 'oracles', 'papier_file.py')
PAGE_PREVIEW, PAGE_STATIONERY = 1, 4
COPY_MENU = 33003
EDIT = 32908
PRINT = 32785
IDC_PAPIER_X = 1440
IDC_PAPIER_TEXT = 1031
IDC_STANDARD_COMPANY = 1060
# The Belvano 5 fixture's colours, as the layout tool looks for them; the generator's logo.
COPIED_LOGO_COLOUR = (30, 90, 200)
COPIED_LINE_COLOUR = (20, 160, 60)
LOGO_COLOUR = (240, 140, 20)
LOGO_SIZE = (600, 300)
# A line's colour in the file: a COLORREF, red in the low byte.
LINE_COLORREF = COPIED_LINE_COLOUR[0] | COPIED_LINE_COLOUR[1] << 8 | COPIED_LINE_COLOUR[2] << 16
ROWS = 4
TOP_MARGIN = 80
PAGE_HEIGHT_MM = 297
MM_PER_POINT = 25.4 / 72
# How far a printed word may lie from where its item places it, in millimetres.
PRINT_TOLERANCE_MM = 1.5
# How many words of each kind of the layout tool's lines name what the line is about.
KEY_LENGTHS = {'tab': 1, 'item': 1, 'control': 1, 'keys': 1, 'dialog': 2, 'row': 1, 'probe': 1}
# Where the pointer rests between clicks: the layout tool's pictures have it in the same corner.
PARKED_POINTER = (str(SCREEN_SIZE[0] - 1), str(SCREEN_SIZE[1] - 1))


def sibling_fixture(home):
    """Belvano 5's folder below home: a new-form "papier0.txt" with a logo named bare, a text and
    a line, and "bilder/logo5.png"."""
    folder = os.path.join(home, 'Belvano5')
    os.makedirs(os.path.join(folder, 'daten'))
    os.makedirs(os.path.join(folder, 'bilder'))
    write_png(os.path.join(folder, 'bilder', 'logo5.png'), (200, 100), COPIED_LOGO_COLOUR)
    fields = {'name': 'Belvano Bogen', 'rand': [25, 50, 20, 25], 'rand2': [25, 30, 20, 25], 'items2': [
        {'typ': 1, 'name': 'logo5.png', 'draw': [1300, 100, 1900, 400]},
        {'typ': 2, 'name': 'Belvano Muster GmbH', 'size': 10, 'draw': [250, 150, 1200, 400]},
        {'typ': 3, 'draw': [250, 500, 1900, 530], 'color': LINE_COLORREF}]}
    written = subprocess.run(['python3', PAPIER_FILE, 'write', os.path.join(folder, 'daten', 'papier0.txt')],
                             input=json.dumps(fields), capture_output=True, encoding='utf-8', timeout=30)
    if written.returncode != 0:
        fail(f'the stationery oracle wrote no fixture: {written.stderr}')
    return folder


def seeded_folders(layout_tool, work, name):
    """A fresh base folder seeded by the layout tool, the Belvano 5 folder and the logo below its
    HOME."""
    folders, extra = user_folders(work, name)
    seeded = subprocess.run([layout_tool, 'seed'], env={**program_env(), **extra}, cwd=folders['base'],
                            capture_output=True, encoding='utf-8', timeout=120)
    if seeded.returncode != 0:
        fail(f'seeding failed ({seeded.returncode}): {seeded.stderr}')
    sibling = sibling_fixture(folders['home'])
    write_png(os.path.join(folders['home'], 'logo.png'), LOGO_SIZE, LOGO_COLOUR)
    return folders, extra, sibling


def read_papier(base, slot):
    result = subprocess.run(['python3', PAPIER_FILE, os.path.join(base, 'daten', f'papier{slot}.txt')],
                            capture_output=True, encoding='utf-8', timeout=30)
    return json.loads(result.stdout) if result.returncode == 0 else None


def stationery(executable, layout_tool, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'compare', 'pdftotext'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-stationery-')
    layout_folders, layout_extra, _ = seeded_folders(layout_tool, work, 'layout')
    tool = launch_layout(layout_tool, layout_folders, layout_extra)
    folders, extra, sibling = seeded_folders(layout_tool, work, 'run')
    sums = digests(sibling)
    with program_on_xvfb([executable], extra, cwd=folders['base']) as (env, process, log):
        frame = window_named('Textverarbeitung', env, log)
        layout, pictures = layout_report(tool, layout_folders, KEY_LENGTHS)
        need(layout, ('tab', PAGE_STATIONERY), ('tab', PAGE_PREVIEW), ('item', COPY_MENU), ('item', EDIT),
             ('item', PRINT), ('control', 'title'), ('control', 'next'), ('keys', 'copy'),
             ('dialog', 'question', 'ok'), ('probe', 'copiedlogo'), ('probe', 'copiedline'),
             ('dialog', 'sheet', 'standard'), ('dialog', 'sheet', 'list'), ('dialog', 'sheet', 'name'), ('dialog', 'standard', 'ok'), ('row', 'sender'), ('row', 'logo'),
             ('dialog', 'text', IDC_PAPIER_TEXT), ('dialog', 'text', 'ok'), ('dialog', 'sheet', 'edit'),
             ('dialog', 'picture', IDC_PAPIER_X), ('dialog', 'picture', 'smaller'), ('dialog', 'picture', 'ok'),
             ('dialog', 'sheet', 'tab1'), ('dialog', 'sheet', 'top'), ('dialog', 'sheet', 'preview'),
             ('dialog', 'sheet', 'ok'), ('probe', 'logo'), ('probe', 'ink'), ('control', 'page'))
        wait_until(lambda: geometry_of(frame, env) == (0, 0, *SCREEN_SIZE),
                   f'the maximized window lies at {geometry_of(frame, env)}, not on the whole screen', log)
        desk = Desk(env, log, frame, work, layout)
        desk.park()

        # Step 1: the page on slot 1.
        desk.click_rect(layout[('tab', PAGE_STATIONERY)])
        desk.shows(layout[('control', 'title')], os.path.join(pictures, 'stationery-slot1.png'), 'the title of slot 1')

        # Step 2: "Kopieren von" > "Von Belvano 5 kopieren", OK in the question and the closing box.
        desk.click_rect(layout[('item', COPY_MENU)])
        time.sleep(0.5)
        run(['xdotool', 'key', *['Down'] * layout[('keys', 'copy')][0], 'Return'], env)
        question = desk.dialog()
        desk.click_rect(layout[('dialog', 'question', 'ok')], geometry_of(question, env)[:2])
        closing = desk.dialog(besides=[question])
        run(['xdotool', 'key', 'Return'], env)
        desk.gone(closing, 'the closing box')
        for probe in ('copiedlogo', 'copiedline'):
            desk.probe(probe)
        copied = read_papier(folders['base'], 0)
        logo = os.path.join(sibling, 'bilder', 'logo5.png')
        if copied is None or copied['items2'][0]['name'] != logo:
            fail(f'the copied "papier0.txt" does not name {logo}: {copied}', log)

        # Step 3: the next slot and its editor.
        desk.click_rect(layout[('control', 'next')])
        desk.shows(layout[('control', 'title')], os.path.join(pictures, 'stationery-slot2.png'), 'the title of slot 2')
        desk.click_rect(layout[('item', EDIT)])
        sheet = window_named('Briefpapier', env, log)
        origin = geometry_of(sheet, env)[:2]

        # Step 4: the generator.
        desk.click_rect(layout[('dialog', 'sheet', 'standard')], origin)
        generator = desk.dialog(besides=[sheet])
        at = geometry_of(generator, env)[:2]
        fields = {int(key[1]): text for key, text in layout.items() if key[0] == 'text' and key[1].isdigit()}
        for field, text in fields.items():
            desk.click_rect(layout[('dialog', 'standard', field)], at)
            type_text(text, env)
        desk.click_rect(layout[('dialog', 'standard', 'ok')], at)
        desk.gone(generator, 'the generator')
        for part in ('list', 'name'):
            desk.shows(layout[('dialog', 'sheet', part)], os.path.join(pictures, 'sheet-generated.png'),
                       f'the generated letterhead\'s {part}', sheet)

        # Step 5: the sender line's text.
        desk.click(*[origin[i] + layout[('row', 'sender')][i] for i in (0, 1)], repeat=2)
        text_dialog = desk.dialog(besides=[sheet])
        at = geometry_of(text_dialog, env)[:2]
        desk.click_rect(layout[('dialog', 'text', IDC_PAPIER_TEXT)], at)
        run(['xdotool', 'key', 'ctrl+a'], env)
        type_text(layout[('text', 'sender')], env)
        desk.click_rect(layout[('dialog', 'text', 'ok')], at)
        desk.gone(text_dialog, 'the text dialog')

        # Step 6: the logo moved left and made smaller.
        desk.click(*[origin[i] + layout[('row', 'logo')][i] for i in (0, 1)])
        desk.click_rect(layout[('dialog', 'sheet', 'edit')], origin)
        picture = desk.dialog(besides=[sheet])
        at = geometry_of(picture, env)[:2]
        desk.click_rect(layout[('dialog', 'picture', IDC_PAPIER_X)], at)
        run(['xdotool', 'key', 'ctrl+a'], env)
        type_text(layout[('text', 'x')], env)
        run(['xdotool', 'key', 'Tab'], env)
        desk.click_rect(layout[('dialog', 'picture', 'smaller')], at)
        desk.click_rect(layout[('dialog', 'picture', 'ok')], at)
        desk.gone(picture, 'the picture dialog')

        # Step 7: the first page's top margin.
        x, y = layout[('dialog', 'sheet', 'tab1')][:2]
        desk.click(origin[0] + x, origin[1] + y)
        desk.click_rect(layout[('dialog', 'sheet', 'top')], origin)
        run(['xdotool', 'key', 'ctrl+a'], env)
        type_text(str(TOP_MARGIN), env)
        run(['xdotool', 'key', 'Tab'], env)
        margins = os.path.join(pictures, 'sheet-margins.png')
        for part in ('top', 'preview'):
            desk.shows(layout[('dialog', 'sheet', part)], margins, f'the margins page\'s {part}', sheet)

        # Step 8: OK saves the slot.
        desk.click_rect(layout[('dialog', 'sheet', 'ok')], origin)
        desk.gone(sheet, 'the editor')
        designed = read_papier(folders['base'], 1)
        check_designed(designed, layout, fields, log)

        # Step 9: "Drucken" through the GTK print dialog, to a file.
        desk.click_rect(layout[('item', PRINT)])
        wait_until(lambda: desk.others(), 'no print dialog appeared', log)
        time.sleep(1)
        run(['xdotool', 'key', 'Down'], env)
        time.sleep(1)
        run(['xdotool', 'key', 'alt+p'], env)
        printed = desk.printed()
        wait_until(lambda: printed(), 'printing to a file gave no PDF', log)
        check_printed(printed()[0], designed, env, log)
        wait_until(lambda: not desk.others(), 'the print dialog stayed open', log)

        # Step 10: the letter's preview on the designed stationery.
        desk.click_rect(layout[('tab', PAGE_PREVIEW)])
        for probe in ('logo', 'ink'):
            desk.probe(probe)
        _, page_top, _, page_bottom = layout[('control', 'page')]
        ink_mm = (layout[('probe', 'ink')][1] - page_top) * PAGE_HEIGHT_MM / (page_bottom - page_top)
        if ink_mm < TOP_MARGIN:
            fail(f'the letter\'s first ink lies at {ink_mm:.1f} mm, above the top margin of {TOP_MARGIN} mm', log)
        save_screenshot(os.path.join(folder, 'stationery-e2e.png'), env, log)

        # Step 11: the end.
        run(['xdotool', 'windowactivate', '--sync', frame], env)
        run(['xdotool', 'key', 'alt+F4'], env)
        wait_for_end([process], env, 'closing the window', log)
    if digests(sibling) != sums:
        fail('the program changed the Belvano 5 folder')
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0


def check_designed(designed, layout, fields, log):
    """papier1.txt: the generated rows, the changed sender, the moved and smaller logo, the margin."""
    if designed is None or designed['form'] != 'classic':
        fail(f'"papier1.txt" is no classic stationery: {designed}', log)
    company = fields[IDC_STANDARD_COMPANY]
    items = [item for item in designed['items'] if item['kind'] in (1, 2)]
    pictures = [item for item in items if item['kind'] == 1]
    if len(items) != ROWS or designed['name'] != company or len(pictures) != 1:
        fail(f'"papier1.txt" does not hold the generated letterhead of {company}: {designed}', log)
    if not any(item['text'] == layout[('text', 'sender')] for item in items):
        fail(f'"papier1.txt" lacks the changed sender line: {designed}', log)
    if pictures[0]['x'] != int(layout[('text', 'x')]) or designed['rand'][1] != TOP_MARGIN:
        fail(f'"papier1.txt" has the logo at x {pictures[0]["x"]} and the top margin {designed["rand"][1]}', log)


def check_printed(pdf, designed, env, log):
    """The printed page holds the changed sender line where the file places it."""
    sender = next(item for item in designed['items'] if item['kind'] == 2)
    words = run(['pdftotext', '-bbox', pdf, '-'], env).stdout
    first = sender['text'].split()[0]
    found = [float(line.split('xMin="')[1].split('"')[0]) * MM_PER_POINT for line in words.splitlines()
             if line.strip().endswith(f'>{first}</word>')]
    if not any(abs(x - sender['x']) <= PRINT_TOLERANCE_MM for x in found):
        fail(f'the print shows "{first}" at {found} mm, not at {sender["x"]} mm', log)


class Desk:
    """The clicks, keys and looks of one run on the screen."""

    def __init__(self, env, log, frame, work, layout):
        self.env, self.log, self.frame, self.work, self.layout = env, log, frame, work, layout

    def park(self):
        run(['xdotool', 'mousemove', '--sync', *PARKED_POINTER], self.env)

    def click(self, x, y, repeat=1):
        run(['xdotool', 'mousemove', '--sync', str(x), str(y), 'click', '--repeat', str(repeat), '--delay', '80',
             '1'], self.env)
        # Clicks stay apart, so that none pairs with the one before into a double click.
        time.sleep(0.6)
        self.park()

    def click_rect(self, rect, origin=(0, 0)):
        left, top, right, bottom = rect
        self.click(origin[0] + (left + right) // 2, origin[1] + (top + bottom) // 2)

    def others(self):
        shown = run(['xdotool', 'search', '--onlyvisible', '--name', '.'], self.env).stdout.split()
        return [window for window in shown if window != self.frame and geometry_of(window, self.env)[2] > 100]

    def dialog(self, besides=()):
        """The window that appears over the main window and the ones named; focused."""
        found = []
        wait_until(lambda: found.extend(w for w in self.others() if w not in besides) or found,
                   'no dialog appeared', self.log)
        run(['xdotool', 'windowfocus', '--sync', found[0]], self.env)
        return found[0]

    def gone(self, window, what):
        wait_until(lambda: window not in self.others(), f'{what} stayed open', self.log)

    def probe(self, name):
        x, y, *colour = self.layout[('probe', name)]
        wait_until(lambda: screen_pixel(self.env, x, y) == tuple(colour),
                   f'the screen shows {screen_pixel(self.env, x, y)} at {x},{y}, not the {name} {colour}', self.log)

    def shows(self, rect, reference, what, window=None):
        """The screen's part rect (of window's client area, else of the main window) equals the
        same part of the reference picture."""
        left, top, right, bottom = rect
        origin = geometry_of(window, self.env)[:2] if window else (0, 0)
        expected = os.path.join(self.work, 'expected.png')
        run(['convert', reference, '-crop', f'{right - left}x{bottom - top}+{left}+{top}', '+repage', expected],
            self.env)
        shot = os.path.join(self.work, 'shot.png')
        geometry = f'{right - left}x{bottom - top}+{origin[0] + left}+{origin[1] + top}'
        count = -1

        def equal():
            nonlocal count
            run(['import', '-window', 'root', '-crop', geometry, '+repage', shot], self.env)
            count = differing_pixels(shot, expected, self.env)
            return count == 0
        if not poll(equal):
            fail(f'{what} differs from {os.path.basename(reference)} in {count} pixels', self.log)

    def printed(self):
        return lambda: [os.path.join(root, entry) for root, _, entries in os.walk(self.work) for entry in entries
                        if entry.endswith('.pdf')]
