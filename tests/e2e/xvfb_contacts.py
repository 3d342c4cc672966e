"""The contacts run of xvfb_driver.py: the program over a sibling program's folder, worked on the
desktop host under Xvfb.

  xvfb_driver.py contacts SCRIVLO LAYOUT FOLDER  the program in a fresh base folder whose HOME
                               holds an invoicing 9 folder of 40 customers in three groups and
                               three countries (written by the outside record model, cp1252
                               umlauts included) and "ContactTyp=10": the "Kontakte" tab lists
                               the 40; the side bar's "Suchen..." finds "meier" with Enter, Enter;
                               "Anpassen" limits the list to one group and stores
                               "FilterGruppen=1"; two ticks survive a trip to another tab and
                               stand in "listen.txt"; a double click makes a third contact the
                               current one; Alt+F4 ends the program with status 0 and its id as
                               "LastContactID", and the sibling's files are unchanged. LAYOUT
                               gives every position and the headless picture of every state the
                               screen must equal. FOLDER keeps the screenshot
"""
import hashlib
import json
import os
import shutil
import subprocess
import tempfile
import time

from xvfb_driver import (HERE, SCREEN_SIZE, SKIP, fail, geometry_of, missing_tools, pixels_until_equal,
                         program_env, program_on_xvfb, run, save_screenshot, type_text, user_folders,
                         wait_for_end, wait_until, window_named)

RECORD_MODEL = os.path.join(HERE, '..', 'app', 'oracles', 'sibling_records.py')
PAGE_CONTACTS, PAGE_CATALOGUE = 3, 2
SEARCH_CONTACT = 32828
CUSTOMIZE = 32910
FILTER_GROUPS_ON = 1082
IDOK = 1
# The group the filter keeps; the layout tool ticks and chooses rows among its members.
FILTER_GROUP = 1
TICKED_ROWS = (0, 1)
CHOSEN_ROW = 2

# Line n of each file is group or country n: "symbol;name" and "code;name".
GROUPS = ['2;Gro\u00dfkunden', '6;Privatkunden', '7;H\u00e4ndler']
COUNTRIES = ['D;Deutschland', 'A;\u00d6sterreich', 'CH;Schweiz']
FIRST_NAMES = ['Anna', 'J\u00fcrgen', 'Beate', 'Bj\u00f6rn', 'Clara', 'Dieter', 'Erika', 'Frank']
LAST_NAMES = ['M\u00fcller', 'Schr\u00f6der', 'Wei\u00df', 'Kr\u00e4mer', 'Hoffmann', 'Bauer', 'G\u00f6tz',
              'Lange', 'Vogt', 'Zimmer']
STREETS = ['Hauptstra\u00dfe', 'Gartenweg', 'Am M\u00fchlbach', 'Lindenallee', 'B\u00e4ckergasse']
TOWNS = ['K\u00f6ln', 'Graz', 'Z\u00fcrich', 'M\u00fcnchen', 'Linz', 'Basel']
COMPANIES = ['', 'Schreinerei', 'B\u00fcro', '', 'G\u00e4rtnerei', 'Metallbau']
# The one customer the search text finds.
SEARCHED = 'Karl Meier'
SEARCH_TEXT = 'meier'
CUSTOMERS = 40
# Where the pointer rests between clicks: the layout tool's pictures have it in the same corner.
PARKED_POINTER = (str(SCREEN_SIZE[0] - 1), str(SCREEN_SIZE[1] - 1))
# Invoicing 9's record layout in the outside model, and its texts' positions.
LAYOUT = 'kunden6'
NUMMER, FIRMA, NAME, STRASSE, STADT, EMAIL = 0, 1, 2, 3, 4, 10


class Pointer:
    """The user's mouse on the desktop, parked where the layout tool's pictures have it between
    clicks."""

    def __init__(self, env):
        self.env = env

    def park(self):
        run(['xdotool', 'mousemove', '--sync', *PARKED_POINTER], self.env)

    def click(self, x, y, repeat=1):
        run(['xdotool', 'mousemove', '--sync', str(x), str(y), 'click', '--repeat', str(repeat),
             '--delay', '80', '1'], self.env)
        # Clicks stay apart, so that none pairs with the one before into a double click.
        time.sleep(0.6)
        self.park()

    def click_rect(self, rect, origin=(0, 0)):
        left, top, right, bottom = rect
        self.click(origin[0] + (left + right) // 2, origin[1] + (top + bottom) // 2)


def customers():
    """The fixture's customers as the outside record model takes them."""
    records = []
    for i in range(CUSTOMERS):
        name = SEARCHED if i == 17 else f'{FIRST_NAMES[i % 8]} {LAST_NAMES[i % 10]}'
        company = COMPANIES[i % 6]
        texts = [''] * 29
        texts[NUMMER] = f'K-{1000 + i}'
        texts[FIRMA] = f'{company} {LAST_NAMES[(i + 3) % 10]}' if company else ''
        texts[NAME] = name
        texts[STRASSE] = f'{STREETS[i % 5]} {i + 1}'
        texts[STADT] = f'{10000 + 137 * i} {TOWNS[i % 6]}'
        texts[EMAIL] = f'kunde{i}@example.org'
        records.append({'id': 101 + i, 'anrede': i % 4, 'gruppen': [i % 3], 'land': i // 2 % 3, 'texts': texts})
    return records


def write_sibling_folder(home):
    """Invoicing 9's default folder below home: the record file through the outside model, the
    groups and countries in cp1252."""
    data = os.path.join(home, 'Ostrevi', 'Belvano9', 'daten')
    os.makedirs(data)
    written = subprocess.run(['python3', RECORD_MODEL, 'write', os.path.join(data, 'belvano9.vdt'), LAYOUT],
                             input=json.dumps(customers()), capture_output=True, encoding='utf-8')
    if written.returncode != 0:
        fail(f'the record model wrote no fixture: {written.stderr}')
    for name, lines in (('kundengruppen.txt', GROUPS), ('laender.txt', COUNTRIES)):
        with open(os.path.join(data, name), 'wb') as out:
            out.write(''.join(line + '\r\n' for line in lines).encode('cp1252'))
    return os.path.join(home, 'Ostrevi')


def seeded_folders(work, name):
    """A fresh base folder whose HOME holds the sibling folder and whose settings choose it."""
    folders, extra = user_folders(work, name)
    sibling = write_sibling_folder(folders['home'])
    os.makedirs(os.path.join(folders['base'], 'daten'))
    with open(os.path.join(folders['base'], 'daten', 'data.ini'), 'wb') as out:
        out.write(b'[GLOBAL]\r\nContactTyp=10\r\n')
    return folders, extra, sibling


def digests(folder):
    sums = {}
    for root, _, entries in os.walk(folder):
        for entry in entries:
            path = os.path.join(root, entry)
            with open(path, 'rb') as data:
                sums[os.path.relpath(path, folder)] = hashlib.sha256(data.read()).hexdigest()
    return sums


def contacts_layout(layout_tool, work, references):
    """The layout tool's report over a seeded folder of its own; it leaves its pictures of the
    states in references."""
    folders, extra, _ = seeded_folders(work, 'layout')
    result = subprocess.run([layout_tool, str(SCREEN_SIZE[0]), str(SCREEN_SIZE[1]), str(FILTER_GROUP), references],
                            env={**program_env(), **extra}, cwd=folders['base'], capture_output=True,
                            encoding='utf-8', timeout=180)
    if result.returncode != 0:
        fail(f'the layout tool failed ({result.returncode}): {result.stdout}{result.stderr}')
    found = {}
    for line in result.stdout.splitlines():
        parts = line.split()
        if parts[:1] in (['tab'], ['item'], ['button'], ['dialog'], ['group']):
            found[(parts[0], int(parts[1]))] = tuple(int(value) for value in parts[2:])
        elif parts[:1] in (['row'], ['check']):
            found[(parts[0], int(parts[1]))] = (int(parts[2]), int(parts[3]), int(parts[4]))
        elif parts[:1] in (['count'], ['filtered']):
            found[parts[0]] = line[len(parts[0]) + 1:]
        elif parts[:1] == ['found']:
            found['found'] = int(parts[1])
    wanted = [('tab', PAGE_CONTACTS), ('tab', PAGE_CATALOGUE), ('item', CUSTOMIZE), ('button', SEARCH_CONTACT),
              ('dialog', FILTER_GROUPS_ON), ('dialog', IDOK), ('group', FILTER_GROUP), 'count', 'filtered',
              'found']
    wanted += [(kind, row) for row in (*TICKED_ROWS, CHOSEN_ROW) for kind in ('row', 'check')]
    for key in wanted:
        if key not in found:
            fail(f'the layout tool reported no {key}: {result.stdout}')
    return found


def settings_lines(base):
    with open(os.path.join(base, 'daten', 'data.ini'), encoding='cp1252') as settings:
        return settings.read().splitlines()


def marked_ids(base):
    """The ids in "listen.txt": a count line, then one id a line."""
    path = os.path.join(base, 'daten', 'listen.txt')
    if not os.path.exists(path):
        return None
    with open(path, 'rb') as marks:
        lines = marks.read().decode('ascii').split('\r\n')
    return sorted(int(line) for line in lines[1:] if line)


def matches_below(top, reference, folder, env, log):
    """The screen below the row `top` equals the reference's. Above it lie the caption bar and
    the page's tab header, whose top line the desktop paints once more after the header when the
    page changes, which the headless run does not; the tabs are not what this test is about."""
    geometry = f'{SCREEN_SIZE[0]}x{SCREEN_SIZE[1] - top}+0+{top}'
    expected = os.path.join(folder, 'expected.png')
    run(['convert', reference, '-crop', geometry, '+repage', expected], env)
    shot = os.path.join(folder, 'shot.png')

    def capture():
        run(['import', '-window', 'root', '-crop', geometry, '+repage', shot], env)
        return shot
    count = pixels_until_equal(capture, expected, env)
    if count != 0:
        shutil.copy(shot, os.path.join(folder, 'last_shot.png'))
        fail(f'the screen below row {top} differs from {os.path.basename(reference)} in {count} pixels', log)


def contacts(executable, layout_tool, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'compare'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-contacts-')
    references = os.path.join(work, 'references')
    os.makedirs(references)
    layout = contacts_layout(layout_tool, work, references)
    # The pictures the screen must equal are the program's own: what they show is checked here.
    members = sum(FILTER_GROUP in record['gruppen'] for record in customers())
    for key, number in (('count', CUSTOMERS), ('filtered', members)):
        if layout[key] != f'{number} Kontakt(e)':
            fail(f'the headless page\'s {key} line is "{layout[key]}", not {number} contacts')
    searched = [record['id'] for record in customers() if SEARCH_TEXT in record['texts'][NAME].lower()]
    if [layout['found']] != searched:
        fail(f'the headless search found {layout["found"]}, not {searched}')
    folders, extra, sibling = seeded_folders(work, 'run')
    sums = digests(sibling)
    ticked = sorted(layout[('check', row)][0] for row in TICKED_ROWS)
    chosen = layout[('row', CHOSEN_ROW)][0]
    with program_on_xvfb([executable], extra, cwd=folders['base']) as (env, process, log):
        frame = window_named('Textverarbeitung', env, log)
        wait_until(lambda: geometry_of(frame, env) == (0, 0, *SCREEN_SIZE),
                   f'the maximized window lies at {geometry_of(frame, env)}, not on the whole screen', log)

        pointer = Pointer(env)
        park, click, click_rect = pointer.park, pointer.click, pointer.click_rect

        def shows(picture):
            matches_below(layout[('tab', PAGE_CONTACTS)][3], os.path.join(references, picture), work, env, log)

        def dialog(title):
            window = window_named(title, env, log)
            run(['xdotool', 'windowfocus', '--sync', window], env)
            return window

        park()
        click_rect(layout[('tab', PAGE_CONTACTS)])
        shows('contacts-list.png')

        click_rect(layout[('button', SEARCH_CONTACT)])
        dialog('Kontakt suchen')
        type_text(SEARCH_TEXT, env)
        run(['xdotool', 'key', 'Return'], env)
        time.sleep(0.5)
        run(['xdotool', 'key', 'Return'], env)
        shows('contacts-found.png')

        click_rect(layout[('item', CUSTOMIZE)])
        window = dialog('Liste anpassen')
        origin = geometry_of(window, env)[:2]
        click_rect(layout[('dialog', FILTER_GROUPS_ON)], origin)
        click(origin[0] + layout[('group', FILTER_GROUP)][0], origin[1] + layout[('group', FILTER_GROUP)][1])
        click_rect(layout[('dialog', IDOK)], origin)
        wait_until(lambda: 'FilterGruppen=1' in settings_lines(folders['base']),
                   f'the filter stored no "FilterGruppen=1": {settings_lines(folders["base"])}', log)
        shows('contacts-filtered.png')

        for row in TICKED_ROWS:
            _, x, y = layout[('check', row)]
            click(x, y)
        click_rect(layout[('tab', PAGE_CATALOGUE)])
        wait_until(lambda: marked_ids(folders['base']) == ticked,
                   f'"listen.txt" holds {marked_ids(folders["base"])}, not the ticked {ticked}', log)
        click_rect(layout[('tab', PAGE_CONTACTS)])
        shows('contacts-ticked.png')

        _, x, y = layout[('row', CHOSEN_ROW)]
        click(x, y, repeat=2)
        shows('contacts-chosen.png')
        save_screenshot(os.path.join(folder, 'contacts-e2e.png'), env, log)

        run(['xdotool', 'windowactivate', '--sync', frame], env)
        run(['xdotool', 'key', 'alt+F4'], env)
        wait_for_end([process], env, 'closing the window', log)
    if f'LastContactID={chosen}' not in settings_lines(folders['base']):
        fail(f'data.ini holds no "LastContactID={chosen}": {settings_lines(folders["base"])}')
    if digests(sibling) != sums:
        fail('the program changed the sibling\'s files')
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0
