"""The options run of xvfb_driver.py: the options page worked on the desktop host under Xvfb.

  xvfb_driver.py options SCRIVLO LAYOUT SEEDER FOLDER
        The program in the base folder SEEDER (the letters test's layout tool) seeds with a stored letter,
        "ContactTyp=0", a HOME holding a Belvano 9 folder of 40 customers, the fake xdg-email first on PATH
        and a fake "kistrel2" in a folder whose path holds a blank and a quotation mark. The "Optionen" tab
        shows the page (options-page.png); "Programmoptionen" gets size 14, "Rand links" 25 and the
        placeholder "Firma" in the mail text (options-settings.png before OK), and OK stores them in
        data.ini, read by the outside ini reader; "Neu" shows the editor with 14; "PDF-Mail" hands the fake
        mail program the new text; "Kontakte" -> "Belvano 9" makes the contact page list the sibling's
        customers; "Sprach-Einstellungen" turns the page English (options-english.png) and back to German;
        "Archivieren" without the archive shows the notice (kistrel-notice.png; the dialog equals the
        headless picture) and starts nothing; with "Dokumentenarchiv" set to the fake's folder it hands the
        new document over: the fake records its working folder, argv [program, "/import:", import file], and
        the import file names the never-stored document, its PDF and number 1, and "NextNumber" is raised.
        Alt+F4 ends the program with status 0. LAYOUT gives every position and the headless picture of every
        state the screen must equal; FOLDER keeps the screenshots.
"""
import os
import shutil
import subprocess
import tempfile
import urllib.parse

from xvfb_catalogue import centre, need, start
from xvfb_contacts import customers, write_sibling_folder
from xvfb_driver import (FAKE_XDG_EMAIL, HERE, SCREEN_SIZE, SKIP, fail, geometry_of, missing_tools, pdf_pages,
                         program_env, save_screenshot, seed_letters, type_text, wait_for_end, wait_until)

INI_ITEMS = os.path.join(HERE, '..', 'app', 'oracles', 'ini_items_cp1252.py')

PAGE_CONTACTS, PAGE_OPTIONS = 3, 5
NEW_DOCUMENT = 32792
OUTPUT_MENU = 32970
OPTION_SETTINGS, OPTION_CONTACTS, OPTION_BACKUP, OPTION_RESTORE, OPTION_LANGUAGE, OPTION_ARCHIVE = (
    32945, 32852, 32953, 32957, 32902, 32979)
IDOK = 1
BOX_FIRST_BUTTON, BOX_SECOND_BUTTON = 49159, 49160
KISTREL_MANUAL, KISTREL_FOLDER = 1142, 1143
LANGUAGE_DROPDOWN = 20483
BELVANO9_ROW = 'row10'
NEW_SIZE = '14'
LEFT_MARGIN = '25'
PLACEHOLDER = '[Firma]'
# How far right of a link control's left edge a click lands on its text, as the layout tool clicks.
LINK_INSET = 30
KEY_LENGTHS = {'tab': 1, 'item': 1, 'link': 2, 'dialog': 2, 'keys': 2, 'downs': 1, 'control': 1}
KISTREL_FOLDER_NAME = 'Kistrel "2" Archiv'
FAKE_KISTREL = """#!/bin/sh
out="$SCRIVLO_TEST_RECORDS/kistrel.$$"
printf '%s\\0' "$(pwd)" "$0" "$@" > "$out.tmp" && mv "$out.tmp" "$out"
"""


def seeded_folders(seeder, work, name):
    """The letters test's base folder, with Belvano 9's folder below its HOME."""
    folders, extra = seed_letters(seeder, work, name)
    write_sibling_folder(folders['home'])
    return folders, extra


def options_layout(tool, seeder, work):
    """The layout tool's report over a seeded folder of its own, by key, and the folder of its
    pictures."""
    folders, extra = seeded_folders(seeder, work, 'layout')
    result = subprocess.run([tool, str(SCREEN_SIZE[0]), str(SCREEN_SIZE[1])], env={**program_env(), **extra},
                            cwd=folders['base'], capture_output=True, encoding='cp1252', timeout=240)
    if result.returncode != 0:
        fail(f'the layout tool failed ({result.returncode}): {result.stdout}{result.stderr}')
    found = {}
    for line in result.stdout.splitlines():
        parts = line.split()
        if parts[:1] == ['text']:
            found[('text', parts[1])] = line.split(' ', 2)[2] if len(parts) > 2 else ''
        elif parts and parts[0] in KEY_LENGTHS:
            length = KEY_LENGTHS[parts[0]]
            key = tuple(int(part) if part.lstrip('-').isdigit() else part for part in parts[:length + 1])
            found[key] = tuple(int(value) if value.lstrip('-').isdigit() else value
                               for value in parts[length + 1:])
    return found, os.path.dirname(folders['base'])


def ini_items(base):
    """data.ini's items through the outside reader: (section, name) -> value."""
    result = subprocess.run(['python3', INI_ITEMS, os.path.join(base, 'daten', 'data.ini')], capture_output=True,
                            encoding='utf-8', timeout=30)
    if result.returncode != 0:
        fail(f'the ini reader refuses data.ini: {result.stderr}')
    items = {}
    for line in result.stdout.splitlines():
        section, name, value = (bytes.fromhex(part).decode('cp1252') for part in line.split('\t'))
        items[(section, name)] = value
    return items


def link_point(rect, origin=(0, 0)):
    """A point on a link's first words, which its control's left end holds."""
    left, top, _, bottom = rect
    return origin[0] + left + LINK_INSET, origin[1] + (top + bottom) // 2


def below_tabs(layout):
    """The screen below the page's tab header, which every state of the page is compared in."""
    return 0, layout[('tab', PAGE_OPTIONS)][3], SCREEN_SIZE[0], SCREEN_SIZE[1]


def new_window(desk, before, what):
    """The one window shown since `before` was listed, and its client origin on the screen."""
    wait_until(lambda: len(set(desk.others()) - before) == 1, f'{what} did not appear', desk.log)
    window = (set(desk.others()) - before).pop()
    return window, geometry_of(window, desk.env)[:2]


def choose_size(desk, layout, origin):
    """The sheet's size box opened, the new size's first character pressed until it shows, Return."""
    desk.click(centre(layout[('dialog', 'sheet', 'size')], origin))
    presses = layout[('keys', 'size', int(NEW_SIZE[0]))][0]
    if presses < 0:
        fail(f'no presses make the headless size box show {NEW_SIZE}', desk.log)
    type_text(NEW_SIZE[0] * presses, desk.env, 60)
    desk.keys('Return')


def fake_programs(work, extra):
    """The fake mail program first on PATH and a fake archive program in a folder of its own; both
    record their arguments below the returned folder."""
    fake_bin = os.path.join(work, 'bin')
    records = os.path.join(work, 'records')
    archive = os.path.join(work, KISTREL_FOLDER_NAME)
    for made in (fake_bin, records, archive):
        os.makedirs(made)
    for path, text in ((os.path.join(fake_bin, 'xdg-email'), FAKE_XDG_EMAIL),
                       (os.path.join(archive, 'kistrel2'), FAKE_KISTREL)):
        with open(path, 'w') as out:
            out.write(text)
        os.chmod(path, 0o755)
    extra['PATH'] = fake_bin + ':' + os.environ.get('PATH', '/usr/bin:/bin')
    extra['SCRIVLO_TEST_RECORDS'] = records
    return records, archive


def recorded(records, prefix):
    """The arguments each finished start of a fake recorded, NUL-separated."""
    starts = []
    for entry in sorted(os.listdir(records)):
        if entry.startswith(prefix + '.') and not entry.endswith('.tmp'):
            with open(os.path.join(records, entry), 'rb') as data:
                starts.append(data.read().decode('utf-8').split('\0')[:-1])
    return starts


def mail_body(arguments):
    """The body of the mailto address, the mail program's last argument."""
    address = urllib.parse.urlsplit(arguments[-1])
    bodies = [urllib.parse.unquote(value) for field, _, value in
              (pair.partition('=') for pair in address.query.split('&')) if field == 'body']
    return bodies[0] if bodies else None


def choose_language(desk, layout, link, downs):
    """"Sprach-Einstellungen": the language drop-down opened, Down pressed `downs` times, Return,
    OK; the question about the dictionary answered "Nein"."""
    before = set(desk.others())
    desk.click(centre(link))
    dialog, origin = new_window(desk, before, 'the language dialog')
    opened = desk.popups()
    desk.click(centre(layout[('dialog', 'language', LANGUAGE_DROPDOWN)], origin))
    wait_until(lambda: desk.popups() - opened, 'the language drop-down did not open', desk.log)
    desk.keys(*(['Down'] * downs), 'Return')
    before = set(desk.others())
    desk.click(centre(layout[('dialog', 'language', IDOK)], origin))
    box, box_origin = new_window(desk, before - {dialog}, 'the question about the dictionary')
    desk.click(centre(layout[('dialog', 'dictionary', BOX_SECOND_BUTTON)], box_origin))
    desk.gone(box, 'the question about the dictionary')


def options(executable, layout_tool, seeder, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'compare', 'pdfinfo'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-options-')
    layout, references = options_layout(layout_tool, seeder, work)
    need(layout, ('tab', PAGE_OPTIONS), ('tab', PAGE_CONTACTS), ('item', NEW_DOCUMENT), ('item', OUTPUT_MENU),
         ('control', 'size'), ('text', 'mail'), ('text', 'size'), ('downs', 'english'), ('downs', 'german'),
         *(('link', language, command) for language in ('german', 'english')
           for command in (OPTION_SETTINGS, OPTION_CONTACTS, OPTION_LANGUAGE, OPTION_ARCHIVE)))
    # The pictures the screen must equal are the program's own: what they show is checked here.
    if layout[('text', 'size')] != NEW_SIZE or PLACEHOLDER not in layout[('text', 'mail')]:
        fail(f'the headless sheet gave size {layout[("text", "size")]} and mail "{layout[("text", "mail")]}"')
    if min(layout[('downs', 'english')][0], layout[('downs', 'german')][0]) < 0:
        fail('the headless language drop-down never reached English and German again')
    ids = [record['id'] for record in customers()]
    if layout[('text', 'count')] != f'{len(ids)} Kontakt(e)' or int(layout[('text', 'first')]) != ids[0]:
        fail(f'the headless contact page shows "{layout[("text", "count")]}", '
             f'first contact {layout[("text", "first")]}')
    folders, extra = seeded_folders(seeder, work, 'run')
    base = folders['base']
    records, archive = fake_programs(work, extra)
    context, process, desk = start(executable, [], extra, base, work)
    try:
        desk.references = references
        desk.park()
        link = {key[1:]: rect for key, rect in layout.items() if key[0] == 'link'}

        desk.step('the options page')
        desk.open_tab(PAGE_OPTIONS, layout[('tab', PAGE_OPTIONS)])
        desk.shows('options-page.png', below_tabs(layout))
        save_screenshot(os.path.join(folder, 'options-page.png'), desk.env, desk.log)

        desk.step('"Programmoptionen"')
        desk.click(centre(link[('german', OPTION_SETTINGS)]))
        sheet, origin = desk.dialog('Programmoptionen')
        choose_size(desk, layout, origin)
        desk.click(centre(layout[('dialog', 'sheet', 'tab1')], origin))
        desk.click(centre(layout[('dialog', 'sheet', 'left')], origin))
        desk.keys('End', 'shift+Home')
        type_text(LEFT_MARGIN, desk.env)
        desk.click(centre(layout[('dialog', 'sheet', 'tab2')], origin))
        desk.click(centre(layout[('dialog', 'sheet', 'mail')], origin))
        desk.keys('ctrl+End')
        opened = desk.popups()
        desk.click(link_point(layout[('dialog', 'sheet', 'variable')], origin))
        wait_until(lambda: desk.popups() - opened, 'the placeholder menu did not open', desk.log)
        menu = desk.popups() - opened
        desk.click(centre(layout[('dialog', 'sheet', 'firma')], origin))
        wait_until(lambda: not menu & desk.popups(), 'the placeholder menu stayed open', desk.log)
        save_screenshot(os.path.join(folder, 'options-settings.png'), desk.env, desk.log)
        desk.click(centre(layout[('dialog', 'sheet', IDOK)], origin))
        desk.gone(sheet, 'the settings sheet')
        stored = ini_items(base)
        mail = layout[('text', 'mail')].replace('|', '<br>')
        for name, value in (('DefFontSize', NEW_SIZE), ('MailText', mail)):
            if stored.get(('GLOBAL', name)) != value:
                fail(f'data.ini holds {name}={stored.get(("GLOBAL", name))}, not {value}', desk.log)
        if not stored.get(('GLOBAL', 'DefRand'), '').startswith(LEFT_MARGIN + ','):
            fail(f'data.ini holds DefRand={stored.get(("GLOBAL", "DefRand"))}, not a left margin of 25', desk.log)

        desk.step('"Neu"')
        desk.click(centre(layout[('item', NEW_DOCUMENT)]))
        desk.shows('editor-new.png', layout[('control', 'size')])
        desk.open_tab(PAGE_OPTIONS, layout[('tab', PAGE_OPTIONS)])

        desk.step('"PDF-Mail"')
        desk.menu_entry(layout[('item', OUTPUT_MENU)], 'm')
        wait_until(lambda: recorded(records, 'xdg-email'), 'the mail program was not started', desk.log)
        body = mail_body(recorded(records, 'xdg-email')[0])
        if body is None or body.replace('\r\n', '|').replace('\n', '|') != layout[('text', 'mail')]:
            fail(f'the mail program got the body {body!r}, not the new mail text', desk.log)

        desk.step('"Kontakte" -> "Belvano 9"')
        desk.click(centre(link[('german', OPTION_CONTACTS)]))
        dialog, origin = desk.dialog('Kontakte')
        desk.click(centre(layout[('dialog', 'kontakt', BELVANO9_ROW)], origin))
        desk.click(centre(layout[('dialog', 'kontakt', IDOK)], origin))
        desk.gone(dialog, 'the contact dialog')
        desk.open_tab(PAGE_CONTACTS, layout[('tab', PAGE_CONTACTS)])
        desk.shows('contacts-belvano.png', below_tabs(layout))
        if ini_items(base).get(('GLOBAL', 'ContactTyp')) != '10':
            fail('data.ini does not hold "ContactTyp=10"', desk.log)

        desk.step('English and back')
        desk.open_tab(PAGE_OPTIONS, layout[('tab', PAGE_OPTIONS)])
        choose_language(desk, layout, link[('german', OPTION_LANGUAGE)], layout[('downs', 'english')][0])
        desk.shows('options-english.png', below_tabs(layout))
        save_screenshot(os.path.join(folder, 'options-english.png'), desk.env, desk.log)
        choose_language(desk, layout, link[('english', OPTION_LANGUAGE)], layout[('downs', 'german')][0])
        desk.shows('options-german.png', below_tabs(layout))

        desk.step('"Archivieren" without the archive')
        desk.menu_entry(layout[('item', OUTPUT_MENU)], 'a')
        notice, origin = desk.dialog('Archivieren')
        desk.shows('notice.png', (0, 0, *geometry_of(notice, desk.env)[2:]), origin)
        save_screenshot(os.path.join(folder, 'kistrel-notice.png'), desk.env, desk.log)
        desk.keys('Return')
        desk.gone(notice, 'the notice')
        if recorded(records, 'kistrel') or os.path.exists(os.path.join(base, 'daten', 'kistrelimport.txt')):
            fail('the hand-off without the archive started a program or wrote its file', desk.log)

        desk.step('"Dokumentenarchiv", "Archivieren"')
        desk.click(centre(link[('german', OPTION_ARCHIVE)]))
        dialog, origin = desk.dialog('Optionen Archiv')
        desk.click(centre(layout[('dialog', 'kistrel', KISTREL_MANUAL)], origin))
        desk.click(centre(layout[('dialog', 'kistrel', KISTREL_FOLDER)], origin))
        desk.keys('ctrl+a')
        type_text(archive, desk.env, 20)
        desk.click(centre(layout[('dialog', 'kistrel', IDOK)], origin))
        desk.gone(dialog, 'the archive\'s options')
        desk.menu_entry(layout[('item', OUTPUT_MENU)], 'a')
        wait_until(lambda: recorded(records, 'kistrel'), 'the archive program was not started', desk.log)
        import_file = os.path.join(base, 'daten', 'kistrelimport.txt')
        started = recorded(records, 'kistrel')
        if started != [[archive, os.path.join(archive, 'kistrel2'), '/import:', import_file]]:
            fail(f'the archive program was started as {started}', desk.log)
        with open(import_file, 'rb') as data:
            lines = dict(line.split('=', 1) for line in data.read().decode('cp1252').split('\r\n') if line)
        # The new document was never stored: it has no id, and its PDF is made for the hand-off.
        if (lines.get('textid') != '0' or lines.get('number') != '1' or not lines.get('pdffile')
                or not pdf_pages(lines['pdffile'], desk.env)):
            fail(f'the import file holds {lines}, not the new document, number 1 and a PDF', desk.log)
        stored = ini_items(base)
        if stored.get(('GLOBAL', 'NextNumber')) != '2':
            fail('the hand-off did not raise "NextNumber" to 2', desk.log)
        # The archive's folder is the user's own setting, never the shared data's.
        if [key for key in stored if key[1].startswith('Kistrel')]:
            fail(f'data.ini gained the archive\'s settings: {sorted(stored)}', desk.log)

        desk.step('the end')
        desk.close()
        wait_for_end([process], desk.env, 'closing the window', desk.log)
    finally:
        context.__exit__(None, None, None)
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0
