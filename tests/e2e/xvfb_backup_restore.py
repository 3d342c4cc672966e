"""The backup run of xvfb_driver.py: backup and restore worked on the desktop host under Xvfb.

  xvfb_driver.py backup_restore SCRIVLO LAYOUT SEEDER FOLDER
        The program in the base folder SEEDER (the letters test's layout tool) seeds with a stored
        letter on stationery. "Daten jetzt sichern" writes the backup to the path typed into the
        GTK file chooser (backup-saved.png with the closing message); the outside reader lists it
        and its extraction equals every data file. The settings sheet's size box is changed and
        OK stores the new size. "Sicherung zurückholen" chooses the backup in the GTK file chooser,
        asks (restore-question.png), and after OK says it is done; after that message the
        program ends with status 0, and every data file equals the extraction again, data.ini
        with the backed-up size included. Restarted, the sheet's size box shows the backed-up size
        as before the change. LAYOUT gives every position; FOLDER keeps the screenshots.
"""
import filecmp
import os
import shutil
import subprocess
import tempfile
import time

from xvfb_catalogue import centre, need, start
from xvfb_driver import (HERE, SKIP, differing_pixels, fail, missing_tools, pixels_until_equal, run,
                         save_screenshot, type_text, wait_for_end, wait_until)
from xvfb_options import (BOX_FIRST_BUTTON, IDOK, NEW_SIZE, OPTION_BACKUP, OPTION_RESTORE, OPTION_SETTINGS,
                          PAGE_OPTIONS, below_tabs, choose_size, ini_items, new_window, options_layout,
                          seeded_folders)

BACKUP_FILE = os.path.join(HERE, '..', 'app', 'oracles', 'bk3_file.py')
# The number every header of this program's backups carries.
BACKUP_VERSION = 25


def backup_listing(backup):
    """The outside reader's listing: (kind, name) of every entry."""
    result = subprocess.run(['python3', BACKUP_FILE, 'list', backup], capture_output=True, encoding='utf-8',
                            timeout=60)
    if result.returncode != 0:
        fail(f'the backup reader refuses {backup}: {result.stderr}')
    lines = result.stdout.splitlines()
    entries = [line.split('\t') for line in lines[1:] if '\t' in line]
    return lines[0], [(int(kind), name) for kind, _, name in entries]


def extract(backup, folder):
    result = subprocess.run(['python3', BACKUP_FILE, 'extract', backup, folder], capture_output=True,
                            encoding='utf-8', timeout=60)
    if result.returncode != 0:
        fail(f'the backup reader cannot extract {backup}: {result.stderr}')


def differing_files(extracted, base):
    """The extracted files that differ from the program's files of the same name."""
    return [os.path.join(root, name) for root, _, names in os.walk(extracted) for name in names
            if not filecmp.cmp(os.path.join(root, name),
                               os.path.join(base, os.path.relpath(root, extracted), name), shallow=False)]


def choose_file(desk, before, path, what):
    """The GTK file chooser: the path typed into its name field, Return."""
    chooser, _ = new_window(desk, before, what)
    desk.keys('ctrl+a')
    type_text(path, desk.env, 20)
    desk.keys('Return')
    desk.gone(chooser, what)


def open_sheet(desk, link):
    desk.click(centre(link))
    return desk.dialog('Programmoptionen')


def size_box_shot(desk, layout, origin, path):
    left, top, right, bottom = layout[('dialog', 'sheet', 'size')]
    run(['import', '-window', 'root', '-crop', f'{right - left}x{bottom - top}+{origin[0] + left}+{origin[1] + top}',
         '+repage', path], desk.env)
    return path


def settled_size_box(desk, layout, origin, path):
    """The size box's picture once two captures half a second apart are equal: the sheet has
    painted it."""
    previous = path + '.previous.png'

    def settled():
        size_box_shot(desk, layout, origin, previous)
        time.sleep(0.5)
        return differing_pixels(size_box_shot(desk, layout, origin, path), previous, desk.env) == 0
    wait_until(settled, 'the sheet\'s size box did not settle', desk.log)
    return path


def backup_restore(executable, layout_tool, seeder, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'compare'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-backup-')
    layout, references = options_layout(layout_tool, seeder, work)
    need(layout, ('tab', PAGE_OPTIONS), ('dialog', 'box', BOX_FIRST_BUTTON), ('dialog', 'sheet', 'size'),
         ('dialog', 'sheet', IDOK), *(('link', 'german', command) for command in
                                      (OPTION_SETTINGS, OPTION_BACKUP, OPTION_RESTORE)))
    link = {key[2]: rect for key, rect in layout.items() if key[:2] == ('link', 'german')}
    folders, extra = seeded_folders(seeder, work, 'run')
    base = folders['base']
    backup = os.path.join(work, 'Sicherung.bk3')
    extracted = os.path.join(work, 'extracted')
    size_before = os.path.join(work, 'size-before.png')
    context, process, desk = start(executable, [], extra, base, work)
    try:
        desk.references = references
        desk.park()
        desk.open_tab(PAGE_OPTIONS, layout[('tab', PAGE_OPTIONS)])
        desk.shows('options-page.png', below_tabs(layout))

        desk.step('"Daten sichern"')
        before = set(desk.others())
        desk.click(centre(link[OPTION_BACKUP]))
        choose_file(desk, before, backup, 'the file chooser of the backup')
        box, _ = new_window(desk, before, 'the message after the backup')
        save_screenshot(os.path.join(folder, 'backup-saved.png'), desk.env, desk.log)
        desk.keys('Return')
        desk.gone(box, 'the message after the backup')
        heading, entries = backup_listing(backup)
        if heading != f'version {BACKUP_VERSION} count {len(entries)}':
            fail(f'the backup starts with "{heading}" for {len(entries)} entries', desk.log)
        names = {name for kind, name in entries if kind == 0}
        for wanted in ('documents.vdt', 'data.ini', 'papier0.txt'):
            if wanted not in names:
                fail(f'the backup ({heading}) lacks {wanted}: {entries}', desk.log)
        if not any(name.lower().endswith('.rtf') for name in names):
            fail(f'the backup holds no letter body: {entries}', desk.log)
        extract(backup, extracted)
        differing = differing_files(extracted, base)
        if differing:
            fail(f'the backup differs from the data in {differing}', desk.log)
        size_was = ini_items(base).get(('GLOBAL', 'DefFontSize'))

        desk.step('the size changed')
        sheet, origin = open_sheet(desk, link[OPTION_SETTINGS])
        settled_size_box(desk, layout, origin, size_before)
        choose_size(desk, layout, origin)
        # The picture shows the size: the new size changes it.
        changed = settled_size_box(desk, layout, origin, os.path.join(work, 'size-changed.png'))
        if differing_pixels(changed, size_before, desk.env) <= 0:
            fail('the sheet\'s size box looks the same with the new size', desk.log)
        desk.click(centre(layout[('dialog', 'sheet', IDOK)], origin))
        desk.gone(sheet, 'the settings sheet')
        if ini_items(base).get(('GLOBAL', 'DefFontSize')) != NEW_SIZE:
            fail(f'the sheet stored no "DefFontSize={NEW_SIZE}"', desk.log)

        desk.step('"Daten wiederherstellen"')
        before = set(desk.others())
        desk.click(centre(link[OPTION_RESTORE]))
        choose_file(desk, before, backup, 'the file chooser of the restore')
        question, origin = new_window(desk, before, 'the question before the restore')
        save_screenshot(os.path.join(folder, 'restore-question.png'), desk.env, desk.log)
        desk.click(centre(layout[('dialog', 'box', BOX_FIRST_BUTTON)], origin))
        desk.gone(question, 'the question before the restore')
        new_window(desk, before, 'the message after the restore')
        desk.keys('Return')
        wait_for_end([process], desk.env, 'the restore', desk.log)
    finally:
        context.__exit__(None, None, None)
    differing = differing_files(extracted, base)
    if differing:
        fail(f'after the restore these files differ from the backup: {differing}')
    if ini_items(base).get(('GLOBAL', 'DefFontSize')) != size_was:
        fail(f'the restored data.ini does not hold the backed-up size {size_was}')

    context, process, desk = start(executable, [], extra, base, work)
    try:
        desk.step('restarted')
        desk.park()
        desk.open_tab(PAGE_OPTIONS, layout[('tab', PAGE_OPTIONS)])
        sheet, origin = open_sheet(desk, link[OPTION_SETTINGS])
        count = pixels_until_equal(lambda: size_box_shot(desk, layout, origin, os.path.join(work, 'size-after.png')),
                                   size_before, desk.env)
        if count != 0:
            fail(f'the restarted sheet\'s size box differs from the backed-up one in {count} pixels', desk.log)
        desk.keys('Escape')
        desk.gone(sheet, 'the settings sheet')
        desk.close()
        wait_for_end([process], desk.env, 'closing the window', desk.log)
    finally:
        context.__exit__(None, None, None)
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0
