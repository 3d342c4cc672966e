"""The manual run of xvfb_driver.py: the manual page worked on the desktop host under Xvfb.

  xvfb_driver.py manual SCRIVLO LAYOUT FOLDER
                               the program in a fresh base folder: "Info" -> "Handbuch" shows the
                               manual page (manual-page.png in FOLDER); a double click on a later
                               chapter shows its page at the top of the strip, as the layout tool's
                               picture of the same state does; "Ausgabe" -> "Drucken" prints the
                               manual through the GTK dialog's "Print to File", every page; Alt+F4
                               ends the program with status 0. LAYOUT gives every position.
"""
import os
import shutil
import tempfile

from xvfb_catalogue import launch_layout, layout_report, need, start
from xvfb_driver import (PAGE_INFO, PAGE_MANUAL, SELECTED_TAB_FILL, SKIP, missing_tools, save_screenshot,
                         screen_pixel, user_folders, wait_for_end, wait_until)

KEY_LENGTHS = {'tab': 1, 'item': 1, 'output': 0, 'row': 0, 'viewer': 0, 'pages': 0}


def manual(executable, layout_tool, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'compare', 'pdfinfo'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-manual-')
    layout_folders, layout_extra = user_folders(work, 'layout')
    tool = launch_layout(layout_tool, layout_folders, layout_extra)
    folders, extra = user_folders(work, 'run')
    context, process, desk = start(executable, [], extra, folders['base'], work)
    try:
        layout, desk.references = layout_report(tool, layout_folders, KEY_LENGTHS)
        need(layout, ('tab', PAGE_MANUAL), ('item', PAGE_INFO), ('output',), ('row',), ('viewer',), ('pages',))
        desk.park()

        desk.step('"Info" -> "Handbuch"')
        desk.menu_entry(layout[('item', PAGE_INFO)], 'Down', 'Return')
        tab = layout[('tab', PAGE_MANUAL)]
        wait_until(lambda: screen_pixel(desk.env, tab[0] + 3, tab[1] + 3) == SELECTED_TAB_FILL,
                   'the manual\'s tab did not become the selected one', desk.log)
        save_screenshot(os.path.join(folder, 'manual-page.png'), desk.env, desk.log)

        desk.step('a later chapter')
        _, _, x, y = layout[('row',)]
        desk.click((x, y), repeat=2)
        desk.shows('manual-jump.png', layout[('viewer',)])

        desk.step('"Ausgabe" -> "Drucken"')
        desk.menu_entry(layout[('output',)], 'Down', 'Return')
        desk.print_to_file(work, layout[('pages',)][0])

        desk.step('the end')
        desk.close()
        wait_for_end([process], desk.env, 'closing the window', desk.log)
    finally:
        context.__exit__(None, None, None)
    shutil.rmtree(work, ignore_errors=True)
    print('PASS')
    return 0
