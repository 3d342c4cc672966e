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

from xvfb_catalogue import centre, launch_layout, layout_report, need, start
from xvfb_contacts import digests
from xvfb_driver import (HERE, SKIP, fail, geometry_of, missing_tools, program_env, run, save_screenshot,
                         screen_pixel, type_text, user_folders, wait_for_end, wait_until, write_png)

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
    context, process, desk = start(executable, [], extra, folders['base'], work)
    try:
        layout, desk.references = layout_report(tool, layout_folders, KEY_LENGTHS)
        need(layout, ('tab', PAGE_STATIONERY), ('tab', PAGE_PREVIEW), ('item', COPY_MENU), ('item', EDIT),
             ('item', PRINT), ('control', 'title'), ('control', 'next'), ('keys', 'copy'),
             ('dialog', 'question', 'ok'), ('probe', 'copiedlogo'), ('probe', 'copiedline'),
             ('dialog', 'sheet', 'standard'), ('dialog', 'sheet', 'list'), ('dialog', 'sheet', 'name'),
             ('dialog', 'standard', 'ok'), ('row', 'sender'), ('row', 'logo'), ('dialog', 'text', IDC_PAPIER_TEXT),
             ('dialog', 'text', 'ok'), ('dialog', 'sheet', 'edit'), ('dialog', 'picture', IDC_PAPIER_X),
             ('dialog', 'picture', 'smaller'), ('dialog', 'picture', 'ok'), ('dialog', 'sheet', 'tab1'),
             ('dialog', 'sheet', 'top'), ('dialog', 'sheet', 'preview'), ('dialog', 'sheet', 'ok'),
             ('probe', 'logo'), ('probe', 'ink'), ('control', 'page'))
        desk.park()

        def new_window(besides):
            """The window that appears beside the main window and the ones named; focused, with its
            client origin on the screen."""
            found = []
            wait_until(lambda: found.extend(w for w in desk.others() if w not in besides) or found,
                       'no dialog appeared', desk.log)
            run(['xdotool', 'windowfocus', '--sync', found[0]], desk.env)
            return found[0], geometry_of(found[0], desk.env)[:2]

        def replace(rect, origin, text):
            """A field's text replaced by typing, as a user selects it all first."""
            desk.click(centre(rect, origin))
            desk.keys('ctrl+a')
            type_text(text, desk.env)

        def shows_colour(name):
            x, y, *colour = layout[('probe', name)]
            wait_until(lambda: screen_pixel(desk.env, x, y) == tuple(colour),
                       f'the screen shows {screen_pixel(desk.env, x, y)} at {x},{y}, not the {name} {colour}', desk.log)

        desk.step('the stationery page')
        desk.open_tab(PAGE_STATIONERY, layout[('tab', PAGE_STATIONERY)])
        desk.shows('stationery-slot1.png', layout[('control', 'title')])

        desk.step('the copy from Belvano 5')
        desk.menu_entry(layout[('item', COPY_MENU)], *['Down'] * layout[('keys', 'copy')][0], 'Return')
        question, origin = new_window([])
        desk.click(centre(layout[('dialog', 'question', 'ok')], origin))
        closing, _ = new_window([question])
        desk.keys('Return')
        desk.gone(closing, 'the closing box')
        for probe in ('copiedlogo', 'copiedline'):
            shows_colour(probe)
        copied = read_papier(folders['base'], 0)
        logo = os.path.join(sibling, 'bilder', 'logo5.png')
        if copied is None or copied['items2'][0]['name'] != logo:
            fail(f'the copied "papier0.txt" does not name {logo}: {copied}', desk.log)

        desk.step('the next slot and its editor')
        desk.click(centre(layout[('control', 'next')]))
        desk.shows('stationery-slot2.png', layout[('control', 'title')])
        desk.click(centre(layout[('item', EDIT)]))
        sheet, origin = desk.dialog('Briefpapier')

        desk.step('the generator')
        desk.click(centre(layout[('dialog', 'sheet', 'standard')], origin))
        generator, at = new_window([sheet])
        fields = {int(key[1]): text for key, text in layout.items() if key[0] == 'text' and key[1].isdigit()}
        for field, text in fields.items():
            desk.click(centre(layout[('dialog', 'standard', field)], at))
            type_text(text, desk.env)
        desk.click(centre(layout[('dialog', 'standard', 'ok')], at))
        desk.gone(generator, 'the generator')
        for part in ('list', 'name'):
            desk.shows('sheet-generated.png', layout[('dialog', 'sheet', part)], origin)

        desk.step('the sender line')
        desk.click((origin[0] + layout[('row', 'sender')][0], origin[1] + layout[('row', 'sender')][1]), repeat=2)
        text_dialog, at = new_window([sheet])
        replace(layout[('dialog', 'text', IDC_PAPIER_TEXT)], at, layout[('text', 'sender')])
        desk.click(centre(layout[('dialog', 'text', 'ok')], at))
        desk.gone(text_dialog, 'the text dialog')

        desk.step('the logo moved and made smaller')
        desk.click((origin[0] + layout[('row', 'logo')][0], origin[1] + layout[('row', 'logo')][1]))
        desk.click(centre(layout[('dialog', 'sheet', 'edit')], origin))
        picture, at = new_window([sheet])
        replace(layout[('dialog', 'picture', IDC_PAPIER_X)], at, layout[('text', 'x')])
        desk.keys('Tab')
        desk.click(centre(layout[('dialog', 'picture', 'smaller')], at))
        desk.click(centre(layout[('dialog', 'picture', 'ok')], at))
        desk.gone(picture, 'the picture dialog')

        desk.step('the top margin')
        desk.click(centre(layout[('dialog', 'sheet', 'tab1')], origin))
        replace(layout[('dialog', 'sheet', 'top')], origin, str(TOP_MARGIN))
        desk.keys('Tab')
        for part in ('top', 'preview'):
            desk.shows('sheet-margins.png', layout[('dialog', 'sheet', part)], origin)
        desk.click(centre(layout[('dialog', 'sheet', 'ok')], origin))
        desk.gone(sheet, 'the editor')
        designed = read_papier(folders['base'], 1)
        check_designed(designed, layout, fields, desk.log)

        desk.step('the print')
        desk.click(centre(layout[('item', PRINT)]))
        check_printed(desk.print_to_file(work, 1), designed, layout[('text', 'sender')], desk.env, desk.log)

        desk.step('the letter on it')
        desk.open_tab(PAGE_PREVIEW, layout[('tab', PAGE_PREVIEW)])
        for probe in ('logo', 'ink'):
            shows_colour(probe)
        _, page_top, _, page_bottom = layout[('control', 'page')]
        ink_mm = (layout[('probe', 'ink')][1] - page_top) * PAGE_HEIGHT_MM / (page_bottom - page_top)
        if ink_mm < TOP_MARGIN:
            fail(f'the letter\'s first ink lies at {ink_mm:.1f} mm, above the top margin of {TOP_MARGIN} mm', desk.log)
        save_screenshot(os.path.join(folder, 'stationery-e2e.png'), desk.env, desk.log)

        desk.step('the end')
        desk.close()
        wait_for_end([process], desk.env, 'closing the window', desk.log)
    finally:
        context.__exit__(None, None, None)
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
    logo = pictures[0]
    if (logo['x'], logo['size'], designed['rand'][1]) != (int(layout[('text', 'x')]), int(layout[('text', 'scale')]),
                                                         TOP_MARGIN):
        fail(f'"papier1.txt" has the logo at x {logo["x"]} in size {logo["size"]} and the top margin '
             f'{designed["rand"][1]}, not as typed: {designed}', log)


def check_printed(pdf, designed, sender_text, env, log):
    """The printed page holds the changed sender line where the file places it."""
    sender = next(item for item in designed['items'] if item['text'] == sender_text)
    words = run(['pdftotext', '-bbox', pdf, '-'], env).stdout
    first = sender['text'].split()[0]
    found = [float(line.split('xMin="')[1].split('"')[0]) * MM_PER_POINT for line in words.splitlines()
             if line.strip().endswith(f'>{first}</word>')]
    if not any(abs(x - sender['x']) <= PRINT_TOLERANCE_MM for x in found):
        fail(f'the print shows "{first}" at {found} mm, not at {sender["x"]} mm', log)
