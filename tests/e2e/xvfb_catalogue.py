"""The document catalogue on the desktop (xvfb_driver.py catalogue|serial SCRIVLO LAYOUT FOLDER).

  catalogue  The program starts in a base folder that LAYOUT seeded with three rubrics and six
             letters, the two-page one on stationery with a PNG logo. A user opens "Katalog" (every
             rubric with its count, "Alle Dokumente" with six rows), picks a rubric, previews the
             two-page letter (logo, "Seite 2 von 2") and opens it (side bar), drags a letter onto
             another rubric, copies and pastes a letter and deletes the copy, creates the rubric
             "Angebote" with a symbol, prints the list to a file, saves a new letter into the new
             rubric, finds it in the open dialog's filter with its preview, and starts the program
             once more with "/open" to open the two-page letter and see it on "Vorschau".
  serial     The same seeded folder over a sibling's folder of 40 customers ("ContactTyp=10"); the
             current letter holds "[Firma]". Three ticked contacts, "Seriendruck": the choice shows
             "3 Kontakt(e) gewählt"; "Serienbrief drucken" to a file gives one PDF of three two-page
             letters, each with its contact's firm; the sibling's files stay as they were.

Every state is proven twice: the screen equals the program's own headless picture of that state
(or shows the logo at the point the headless preview shows it), and the files (the store read by
the outside record reader, "katalog.txt" by the outside rubric reader, bodies by cmp, PDFs by
poppler) hold what the state says. LAYOUT takes each step first on the headless host and reports
every position. FOLDER keeps the screenshots.
"""
import os
import shutil
import subprocess
import tempfile
import time

from xvfb_contacts import FIRMA, customers, digests, write_sibling_folder
from xvfb_driver import (HERE, PARKED_POINTER, SCREEN_SIZE, SKIP, fail, geometry_if_shown, geometry_of,
                         missing_tools, pdf_pages, pixels_until_equal, program_env, program_on_xvfb, run,
                         save_screenshot, screen_pixel, seed_letters, SELECTED_TAB_FILL, type_text, wait_for_end,
                         wait_until, window_named)

VDT_FILE = os.path.join(HERE, '..', 'framework', 'base', 'oracles', 'vdt_file.py')
PAYLOAD = os.path.join(HERE, '..', 'app', 'oracles', 'text_data_payload.py')
RUBRIC_FILE = os.path.join(HERE, '..', 'app', 'oracles', 'katalog_file.py')

PAGE_EDITOR, PAGE_PREVIEW, PAGE_CATALOGUE, PAGE_CONTACTS = 0, 1, 2, 3
CATALOGUE_MENU = 32997
DOCUMENTS_MENU = 32999
PRINT_LIST = 32785
NEW_DOCUMENT = 32792
OPEN_DOCUMENT = 32781
SAVE_MENU = 32986
SERIAL_PRINT = 33001
IDOK = 1
# Controls of the dialogs: the message box's first button, the rubric dialog's "Symbol wählen",
# the preview's page label, the serial choice's text and the open dialog's "Neues Dokument".
BOX_FIRST_BUTTON = 49159
CHOOSE_SYMBOL = 1068
PAGE_LABEL = 1005
SERIAL_CHOICE = 1005
NEW_DOCUMENT_BUTTON = 1128
# The seeded letters the layout tool reports by index: the two-page one, the dragged one and the
# copied one, as catalogue_layout_main.cpp names them; the rubric slots it lists and drops on.
LONG_LETTER, DRAGGED_LETTER, COPIED_LETTER = 2, 1, 0
LISTED_RUBRIC, DROP_RUBRIC = 0, 2
LETTER_TITLES = ['Anfrage Lieferung', 'Einladung Sommerfest', 'Jahresbericht', 'Rechnung 1042', 'Mahnung 1042',
                 'Mietvertrag']
NEW_RUBRIC = 'Angebote'
NEW_SYMBOL = 5
# The first free slot after the three seeded rubrics, which the new rubric takes.
NEW_SLOT = 3
NEW_TITLE = 'Angebot M\u00fcller'
NEW_BODY = 'AngebotMueller.rtf'
TYPED_LINE = 'Unser Angebot'
COPY_TITLE = 'Kopie ' + LETTER_TITLES[COPIED_LETTER]
# How many contacts the serial run ticks; each letter is two pages long.
TICKED = 3
LETTER_PAGES = 2
# How many keys of one kind the layout may name.
# Two clicks pair into a double click when they come this close in place and time; only such
# clicks wait for each other.
DOUBLE_CLICK_PIXELS = 8
DOUBLE_CLICK_SECONDS = 0.7
KEY_LENGTHS = {'letter': 1, 'tab': 1, 'item': 2, 'control': 1, 'row': 3, 'dialog': 2, 'probe': 1, 'keys': 1,
               'check': 2}


def launch_layout(layout_tool, folders, extra):
    """The layout tool over its seeded base folder, started to run beside the program's start-up;
    its pictures of the states go beside that folder."""
    return subprocess.Popen([layout_tool, str(SCREEN_SIZE[0]), str(SCREEN_SIZE[1])], env={**program_env(), **extra},
                            cwd=folders['base'], stdout=subprocess.PIPE, stderr=subprocess.PIPE, encoding='utf-8')


def layout_report(tool, folders, key_lengths=None):
    """What the launched layout tool reports, by key, and the folder of its pictures; key_lengths
    (this tool's KEY_LENGTHS by default) tells how many words of each kind of line make its key."""
    key_lengths = key_lengths or KEY_LENGTHS
    try:
        out, err = tool.communicate(timeout=240)
    except subprocess.TimeoutExpired:
        tool.kill()
        fail('the layout tool did not end')
    if tool.returncode != 0:
        fail(f'the layout tool failed ({tool.returncode}): {out}{err}')
    found = {}
    for line in out.splitlines():
        parts = line.split()
        if parts[:1] == ['text']:
            found[('text', parts[1])] = line.split(' ', 2)[2] if len(parts) > 2 else ''
        elif parts and parts[0] in key_lengths:
            length = key_lengths[parts[0]]
            key = tuple(int(part) if part.lstrip('-').isdigit() else part for part in parts[:length + 1])
            found[key] = tuple(int(value) for value in parts[length + 1:])
    return found, os.path.dirname(folders['base'])


def need(layout, *keys):
    for key in keys:
        if key not in layout:
            fail(f'the layout tool reported no {key}: {sorted(layout)}')


def store_records(base):
    """Every document record of the base folder's store, by id: title, file, rubric, through the
    outside readers."""
    dump = subprocess.run(['python3', VDT_FILE, 'dump', os.path.join(base, 'daten', 'documents.vdt')],
                          capture_output=True, encoding='utf-8', timeout=30).stdout
    records = {}
    for line in dump.splitlines():
        parts = line.split()
        if parts[:1] != ['record']:
            continue
        fields = subprocess.run(['python3', PAYLOAD, parts[5]], capture_output=True, encoding='utf-8',
                                timeout=30).stdout
        values = dict(field.split('\t', 1) for field in fields.splitlines())
        records[int(parts[1])] = (values['title'], values['file'], int(values['rubric']))
    return records


def rubric_lines(base):
    result = subprocess.run(['python3', RUBRIC_FILE, os.path.join(base, 'daten', 'katalog.txt')],
                            capture_output=True, encoding='utf-8', timeout=30)
    if result.returncode != 0:
        fail(f'the rubric reader refuses katalog.txt: {result.stderr}')
    return result.stdout.splitlines()


def centre(rect, origin=(0, 0)):
    left, top, right, bottom = rect
    return origin[0] + (left + right) // 2, origin[1] + (top + bottom) // 2


def printed_pdfs(folder):
    return [os.path.join(root, entry) for root, _, entries in os.walk(folder) for entry in entries
            if entry.endswith('.pdf')]


class Desktop:
    """The program's screen and the user's hands: clicks, keys, and the proof that a region of the
    screen equals the headless picture of the same state."""

    def __init__(self, env, log, frame, work):
        self.env, self.log, self.frame, self.work = env, log, frame, work
        # The folder of the layout tool's pictures, once it has reported.
        self.references = None
        self.started = time.monotonic()
        self.last_click = (-DOUBLE_CLICK_PIXELS * 2, 0, 0.0)

    def step(self, name):
        """Says in the test's output which step began when, for a failure's reader."""
        print(f'step {name} at {time.monotonic() - self.started:.1f} s', flush=True)

    def park(self):
        run(['xdotool', 'mousemove', '--sync', *PARKED_POINTER], self.env)

    def click(self, point, repeat=1):
        last_x, last_y, last_time = self.last_click
        if abs(point[0] - last_x) <= DOUBLE_CLICK_PIXELS and abs(point[1] - last_y) <= DOUBLE_CLICK_PIXELS:
            time.sleep(max(0.0, last_time + DOUBLE_CLICK_SECONDS - time.monotonic()))
        run(['xdotool', 'mousemove', '--sync', str(point[0]), str(point[1]), 'click', '--repeat', str(repeat),
             '--delay', '80', '1'], self.env)
        self.last_click = (point[0], point[1], time.monotonic())
        self.park()

    def open_tab(self, tab, rect):
        """A click on a page's tab, and the wait until the header shows that tab selected."""
        self.click(centre(rect))
        wait_until(lambda: screen_pixel(self.env, rect[0] + 3, rect[1] + 3) == SELECTED_TAB_FILL,
                   f'tab {tab} did not become the selected one', self.log)

    def keys(self, *names):
        run(['xdotool', 'key', '--delay', '80', *names], self.env)
        time.sleep(0.3)

    def popups(self):
        """Every shown window but the main one, drop-down menus (which have no name) included."""
        shown = run(['xdotool', 'search', '--onlyvisible', '--class', '.'], self.env).stdout.split()
        return {window for window in shown if window != self.frame}

    def menu_entry(self, rect, *keys):
        """An entry of a caption bar item's drop-down, chosen by its keys once the drop-down shows."""
        before = self.popups()
        self.click(centre(rect))
        wait_until(lambda: self.popups() - before, 'the drop-down did not open', self.log)
        menu = self.popups() - before
        self.keys(*keys)
        wait_until(lambda: not menu & self.popups(), 'the drop-down stayed open', self.log)

    def others(self):
        """The shown windows wider than 100 pixels but the main one; a dialog that closes while
        they are listed is not among them."""
        shown = run(['xdotool', 'search', '--onlyvisible', '--name', '.'], self.env).stdout.split()
        geometries = {window: geometry_if_shown(window, self.env) for window in shown if window != self.frame}
        return [window for window, geometry in geometries.items() if geometry is not None and geometry[2] > 100]

    def dialog(self, title):
        """The dialog of that caption once shown, and its client origin on the screen."""
        window = window_named(title, self.env, self.log)
        run(['xdotool', 'windowfocus', '--sync', window], self.env)
        return window, geometry_of(window, self.env)[:2]

    def gone(self, window, what):
        wait_until(lambda: window not in self.others(), f'{what} stayed open', self.log)

    def shows(self, picture, rect, origin=(0, 0)):
        """The screen inside rect (of the picture's window, at origin on the screen) equals the
        same part of the layout tool's picture."""
        left, top, right, bottom = rect
        size = f'{right - left}x{bottom - top}'
        expected = os.path.join(self.work, 'expected.png')
        run(['convert', os.path.join(self.references, picture), '-crop', f'{size}+{left}+{top}', '+repage',
             expected], self.env)
        shot = os.path.join(self.work, 'shot.png')

        def capture():
            run(['import', '-window', 'root', '-crop', f'{size}+{origin[0] + left}+{origin[1] + top}', '+repage',
                 shot], self.env)
            return shot
        count = pixels_until_equal(capture, expected, self.env)
        if count != 0:
            shutil.copy(shot, os.path.join(self.work, 'last_shot.png'))
            fail(f'the screen differs from {picture} in {count} pixels ({self.work})', self.log)

    def shows_logo(self, probe, origin=(0, 0)):
        x, y, *colour = probe
        wait_until(lambda: screen_pixel(self.env, origin[0] + x, origin[1] + y) == tuple(colour),
                   f'no logo at {origin[0] + x},{origin[1] + y}', self.log)

    def print_to_file(self, folder, pages):
        """The GTK print dialog, worked as a user does: "Print to File" chosen, its proposed file
        kept, "Print". The one PDF it writes below folder once it has that many pages."""
        wait_until(lambda: self.others(), 'no print dialog appeared', self.log)
        time.sleep(1)
        self.keys('Down')
        time.sleep(0.7)
        self.keys('alt+p')
        wait_until(lambda: len(printed_pdfs(folder)) == 1 and pdf_pages(printed_pdfs(folder)[0], self.env) == pages,
                   f'printing to a file gave {printed_pdfs(folder)}, not one PDF of {pages} pages', self.log)
        wait_until(lambda: not self.others(), 'the print dialog stayed open', self.log)
        return printed_pdfs(folder)[0]

    def close(self):
        run(['xdotool', 'windowactivate', '--sync', self.frame], self.env)
        self.keys('alt+F4')


def start(executable, args, extra, base, work, first_window='Textverarbeitung'):
    """The program on Xvfb, the first window it shows (its maximized main window unless told)
    and the user's desktop."""
    context = program_on_xvfb([executable, *args], extra, cwd=base)
    env, process, log = context.__enter__()
    frame = window_named(first_window, env, log)
    if first_window == 'Textverarbeitung':
        wait_until(lambda: geometry_of(frame, env) == (0, 0, *SCREEN_SIZE),
                   f'the maximized window lies at {geometry_of(frame, env)}, not on the whole screen', log)
    return context, process, Desktop(env, log, frame, work)


def checked_layout(tool, folders):
    """The layout tool's report, with what its headless states show checked, so that the screen
    is held to the right ones."""
    layout, references = layout_report(tool, folders)
    need(layout, ('text', 'all'), ('text', 'preview'), ('text', 'paste'), ('text', 'saved'), ('keys', 'save'),
         ('keys', 'open'), ('probe', 'preview'), ('probe', 'open'), ('probe', 'vorschau'))
    for key, wanted in ((('text', 'all'), '4 6'), (('text', 'preview'), '<h1>Seite 2 von 2'),
                        (('text', 'paste'), COPY_TITLE), (('text', 'saved'), NEW_BODY)):
        if layout[key] != wanted:
            fail(f'the headless {key[1]} state shows "{layout[key]}", not "{wanted}"')
    if min(layout[('keys', 'save')][0], layout[('keys', 'open')][0]) < 0:
        fail('the headless rubric boxes never reach the new rubric')
    return layout, references


def catalogue_run(executable, tool, layout_folders, folders, extra, folder, work):
    base = folders['base']
    data = os.path.join(base, 'daten')
    context, process, desk = start(executable, [], extra, base, work)
    try:
        layout, desk.references = checked_layout(tool, layout_folders)
        letter = {index: layout[('letter', index)][0] for index in range(len(LETTER_TITLES))}
        lists = (layout[('control', 'rubrics')][0], layout[('control', 'rubrics')][1],
                 layout[('control', 'documents')][2], layout[('control', 'documents')][3])
        item = {key[2]: rect for key, rect in layout.items() if key[0] == 'item'}
        editor_item = {key[2]: rect for key, rect in layout.items() if key[:2] == ('item', 'editor')}
        desk.park()
        # 1-2: the rubrics with their counts and all six letters, then one rubric's letters.
        desk.step('1-2')
        desk.open_tab(PAGE_CATALOGUE, layout[('tab', PAGE_CATALOGUE)])
        desk.shows('catalogue-all.png', lists)
        desk.click(layout[('row', 'all', 'rubric', LISTED_RUBRIC)])
        desk.shows('catalogue-listed.png', lists)

        # 3: the preview of the two-page letter, its second page, and "Dokument öffnen".
        desk.step('3')
        desk.click(layout[('row', 'listed', 'document', letter[LONG_LETTER])], repeat=2)
        window, origin = desk.dialog('Vorschau')
        desk.shows_logo(layout[('probe', 'preview')], origin)
        desk.click(centre(layout[('dialog', 'preview', 'next')], origin))
        desk.shows('preview-page2.png', layout[('dialog', 'preview', PAGE_LABEL)], origin)
        desk.click(centre(layout[('dialog', 'preview', IDOK)], origin))
        desk.gone(window, 'the preview')
        desk.shows('opened.png', layout[('control', 'sidebar')])

        # 4: a letter dragged onto another rubric.
        desk.step('4')
        desk.open_tab(PAGE_CATALOGUE, layout[('tab', PAGE_CATALOGUE)])
        start_x, start_y = layout[('row', 'back', 'document', letter[DRAGGED_LETTER])]
        end_x, end_y = layout[('row', 'back', 'rubric', DROP_RUBRIC)]
        run(['xdotool', 'mousemove', '--sync', str(start_x), str(start_y), 'mousedown', '1'], desk.env)
        for step in range(1, 11):
            run(['xdotool', 'mousemove', '--sync', str(start_x + (end_x - start_x) * step // 10),
                 str(start_y + (end_y - start_y) * step // 10)], desk.env)
            time.sleep(0.05)
        run(['xdotool', 'mouseup', '1'], desk.env)
        desk.park()
        desk.shows('catalogue-dragged.png', lists)
        moved = store_records(base)[letter[DRAGGED_LETTER]]
        if moved[2] != DROP_RUBRIC:
            fail(f'the dragged letter is stored as {moved}, not in rubric {DROP_RUBRIC}', desk.log)

        # 5: a copy pasted through the save dialog, then deleted.
        desk.step('5')
        desk.click(layout[('row', 'dragged', 'document', letter[COPIED_LETTER])])
        desk.menu_entry(item[DOCUMENTS_MENU], 'k')
        desk.menu_entry(item[DOCUMENTS_MENU], 'e')
        window, _ = desk.dialog('Speichern')
        desk.keys('Return')
        desk.gone(window, 'the save dialog of the copy')
        desk.shows('catalogue-pasted.png', lists)
        copies = {record_id: record for record_id, record in store_records(base).items() if record[0] == COPY_TITLE}
        if len(copies) != 1:
            fail(f'the store holds {copies} as copies', desk.log)
        copy_id, (_, copy_file, _) = next(iter(copies.items()))
        source = store_records(base)[letter[COPIED_LETTER]][1]
        if run(['cmp', os.path.join(data, copy_file), os.path.join(data, source)], desk.env).returncode != 0:
            fail(f'the copy\'s body {copy_file} differs from {source}', desk.log)
        desk.menu_entry(item[DOCUMENTS_MENU], 'l')
        wait_until(lambda: desk.others(), 'no question before the delete', desk.log)
        box = desk.others()[0]
        desk.click(centre(layout[('dialog', 'box', BOX_FIRST_BUTTON)], geometry_of(box, desk.env)[:2]))
        desk.gone(box, 'the question before the delete')
        desk.shows('catalogue-deleted.png', lists)
        if copy_id in store_records(base) or os.path.exists(os.path.join(data, copy_file)):
            fail(f'the deleted copy {copy_id} or its body {copy_file} is still there', desk.log)

        # 6: a new rubric with a name and a symbol.
        desk.step('6')
        desk.menu_entry(item[CATALOGUE_MENU], 'n')
        window, origin = desk.dialog('Rubrik \u00e4ndern')
        type_text(NEW_RUBRIC, desk.env)
        desk.click(centre(layout[('dialog', 'rubric', CHOOSE_SYMBOL)], origin))
        symbols, symbols_origin = desk.dialog('Symbol w\u00e4hlen')
        desk.click(centre(layout[('dialog', 'symbols', 'symbol')], symbols_origin), repeat=2)
        desk.gone(symbols, 'the symbol dialog')
        desk.click(centre(layout[('dialog', 'rubric', IDOK)], origin))
        desk.gone(window, 'the rubric dialog')
        desk.shows('catalogue-new-rubric.png', lists)
        if f'{NEW_SLOT}\t{NEW_RUBRIC}\t{NEW_SYMBOL}' not in rubric_lines(base):
            fail(f'katalog.txt holds {rubric_lines(base)}, without "{NEW_RUBRIC};{NEW_SYMBOL}" in slot {NEW_SLOT}', desk.log)

        # 7: the listed rubric's letters printed to a file.
        desk.step('7')
        desk.click(layout[('row', 'created', 'rubric', LISTED_RUBRIC)])
        desk.click(centre(item[PRINT_LIST]))
        pdf = desk.print_to_file(work, 1)
        text = run(['pdftotext', pdf, '-'], desk.env).stdout
        listed = [LETTER_TITLES[COPIED_LETTER], LETTER_TITLES[LONG_LETTER]]
        if 'Briefe' not in text or any(text.count(title) != 1 for title in listed) \
                or LETTER_TITLES[DRAGGED_LETTER] in text:
            fail(f'the printed list is not "Briefe" with {listed} once each: {text}', desk.log)
        os.remove(pdf)

        # 8: a new letter saved under a title in the new rubric, listed there.
        desk.step('8')
        desk.open_tab(PAGE_EDITOR, layout[('tab', PAGE_EDITOR)])
        desk.click(centre(editor_item[NEW_DOCUMENT]))
        text_area = layout[('control', 'text')]
        desk.click((text_area[0] + 20, text_area[1] + 10))
        type_text(TYPED_LINE, desk.env)
        desk.menu_entry(editor_item[SAVE_MENU], 's')
        window, _ = desk.dialog('Speichern')
        type_text(NEW_TITLE, desk.env)
        desk.keys('Tab', *['Down'] * layout[('keys', 'save')][0])
        desk.keys('Return')
        desk.gone(window, 'the save dialog')
        wait_until(lambda: os.path.exists(os.path.join(data, NEW_BODY)), f'no {NEW_BODY} in {data}', desk.log)
        saved = [record_id for record_id, record in store_records(base).items() if record == (NEW_TITLE, NEW_BODY, NEW_SLOT)]
        if len(saved) != 1:
            fail(f'the store holds no "{NEW_TITLE}" in rubric {NEW_SLOT}: {store_records(base)}', desk.log)
        desk.open_tab(PAGE_CATALOGUE, layout[('tab', PAGE_CATALOGUE)])
        desk.click(layout[('row', 'filed', 'rubric', NEW_SLOT)])
        desk.shows('catalogue-filed.png', lists)
        save_screenshot(os.path.join(folder, 'catalogue-e2e.png'), desk.env, desk.log)

        # 9: the open dialog filtered to the new rubric, its letter selected and previewed.
        desk.step('9')
        desk.open_tab(PAGE_EDITOR, layout[('tab', PAGE_EDITOR)])
        desk.click(centre(editor_item[OPEN_DOCUMENT]))
        window, origin = desk.dialog('Dokument \u00f6ffnen')
        desk.keys(*['Down'] * layout[('keys', 'open')][0])
        x, y = layout[('row', 'open', 'document', saved[0])]
        desk.click((origin[0] + x, origin[1] + y))
        desk.shows_logo(layout[('probe', 'open')], origin)
        save_screenshot(os.path.join(folder, 'open-dialog-e2e.png'), desk.env, desk.log)
        desk.keys('Return')
        desk.gone(window, 'the open dialog')

        # 10: closed with status 0, the opened letter remembered.
        desk.step('10')
        desk.close()
        wait_for_end([process], desk.env, 'closing the window', desk.log)
    finally:
        context.__exit__(None, None, None)
    with open(os.path.join(data, 'data.ini'), encoding='cp1252') as settings:
        lines = settings.read().splitlines()
    if f'LastDocID={saved[0]}' not in lines:
        fail(f'data.ini holds no "LastDocID={saved[0]}": {lines}')

    # 11: "/open" offers "Neues Dokument"; the chosen letter shows on "Vorschau".
    references = desk.references
    context, process, desk = start(executable, ['/open'], extra, base, work, 'Dokument \u00f6ffnen')
    desk.references = references
    try:
        desk.step('11')
        window, origin = desk.dialog('Dokument \u00f6ffnen')
        desk.frame = None
        desk.shows('open-start.png', layout[('dialog', 'start', NEW_DOCUMENT_BUTTON)], origin)
        x, y = layout[('row', 'start', 'document', letter[LONG_LETTER])]
        desk.click((origin[0] + x, origin[1] + y))
        desk.keys('Return')
        desk.gone(window, 'the open dialog at the start')
        desk.frame = window_named('Textverarbeitung', desk.env, desk.log)
        desk.open_tab(PAGE_PREVIEW, layout[('tab', PAGE_PREVIEW)])
        desk.shows_logo(layout[('probe', 'vorschau')])
        desk.close()
        wait_for_end([process], desk.env, 'closing the window', desk.log)
    finally:
        context.__exit__(None, None, None)


def seeded(layout_tool, work, name, serial):
    """A base folder with the seeded letters and the stationery; for the serial run also the
    sibling's folder of 40 customers, chosen as the contact source."""
    folders, extra = seed_letters(layout_tool, work, name)
    sibling = None
    if serial:
        sibling = write_sibling_folder(folders['home'])
        path = os.path.join(folders['base'], 'daten', 'data.ini')
        with open(path, 'rb') as settings:
            text = settings.read()
        with open(path, 'wb') as settings:
            settings.write(text.replace(b'ContactTyp=0', b'ContactTyp=10'))
    return folders, extra, sibling


def catalogue(executable, layout_tool, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'compare', 'pdftotext', 'pdfinfo', 'cmp'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-catalogue-')
    layout_folders, layout_extra, _ = seeded(layout_tool, work, 'layout', False)
    folders, extra, _ = seeded(layout_tool, work, 'run', False)
    tool = launch_layout(layout_tool, layout_folders, layout_extra)
    try:
        catalogue_run(executable, tool, layout_folders, folders, extra, folder, work)
    finally:
        if tool.poll() is None:
            tool.kill()
            tool.wait()
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0


def serial(executable, layout_tool, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'compare', 'pdftotext', 'pdfinfo'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-serial-')
    layout_folders, layout_extra, _ = seeded(layout_tool, work, 'layout', True)
    folders, extra, sibling = seeded(layout_tool, work, 'run', True)
    sums = digests(sibling)
    firms = {record['id']: record['texts'][FIRMA] for record in customers()}
    tool = launch_layout(layout_tool, layout_folders, layout_extra)
    context, process, desk = start(executable, [], extra, folders['base'], work)
    try:
        layout, desk.references = layout_report(tool, layout_folders)
        checks = sorted((key[1], key[2], point) for key, point in layout.items() if key[0] == 'check')
        if len(checks) != TICKED:
            fail(f'the layout tool ticked {checks}, not {TICKED} rows')
        need(layout, ('dialog', 'choice', 'link'), ('dialog', 'choice', SERIAL_CHOICE),
             ('item', 'contacts', SERIAL_PRINT))
        desk.park()
        desk.open_tab(PAGE_CONTACTS, layout[('tab', PAGE_CONTACTS)])
        for _, _, point in checks:
            desk.click(point)
        desk.click(centre(layout[('item', 'contacts', SERIAL_PRINT)]))
        window, origin = desk.dialog('Drucken')
        desk.shows('serial-choice.png', layout[('dialog', 'choice', SERIAL_CHOICE)], origin)
        save_screenshot(os.path.join(folder, 'serial-letter-e2e.png'), desk.env, desk.log)
        desk.click(centre(layout[('dialog', 'choice', 'link')], origin))
        pdf = desk.print_to_file(work, TICKED * LETTER_PAGES)
        whole = run(['pdftotext', pdf, '-'], desk.env).stdout
        if '[Firma]' in whole:
            fail(f'the serial letter left "[Firma]" unmerged: {whole}', desk.log)
        for index, (_, contact, _) in enumerate(checks):
            first = index * LETTER_PAGES + 1
            pages = run(['pdftotext', '-f', str(first), '-l', str(first + LETTER_PAGES - 1), pdf, '-'], desk.env).stdout
            others = [firms[other] for _, other, _ in checks if other != contact]
            if firms[contact] not in pages or any(firm in pages for firm in others) or 'Seite 2' not in pages:
                fail(f'letter {index + 1} (pages {first}-{first + 1}) is not the one for "{firms[contact]}": {pages}',
                     desk.log)
        desk.close()
        wait_for_end([process], desk.env, 'closing the window', desk.log)
    finally:
        context.__exit__(None, None, None)
        if tool.poll() is None:
            tool.kill()
            tool.wait()
    if digests(sibling) != sums:
        fail('the program changed the sibling\'s files')
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0
