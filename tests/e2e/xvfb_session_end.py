"""The end of a session on the desktop (xvfb_driver.py session_end SCRIVLO LAYOUT).

A logout or a shutdown ends the program with SIGTERM, a closed terminal with SIGHUP. For each, the
program starts in a base folder that LAYOUT seeded with one stored, empty letter; a user types a
line into the editor and the signal comes before any save. The program must end with status 0
and leave the recovery copy holding the line; the next start must offer it, and with Yes the
line is back: a second SIGTERM then keeps it again in a new recovery copy.
"""
import glob
import os
import shutil
import signal
import tempfile
import time

from xvfb_driver import SKIP, fail, missing_tools, program_on_xvfb, run, type_text, wait_for_end, wait_until
from xvfb_letter_editor import FIND_COMMAND, TEXT_CONTROL, centre, editor_layout, seed_letter

TYPED = 'Noch nicht gespeichert'


def recovery_bodies(base):
    """The recovery copy's body files in the base folder, whatever computer and user they name."""
    return glob.glob(os.path.join(base, 'tmp', 'recovery*.rtf'))


def wait_for_main_window(env, what, log):
    # Only that it shows: the maximized window may go and come back once while it takes the
    # screen, so no window id is kept.
    wait_until(lambda: run(['xdotool', 'search', '--onlyvisible', '--name', '^Textverarbeitung$'], env).stdout.split(),
               what, log)


def typing_handled(find_item, env, what, log):
    """Returns once the program has handled every key typed so far. A signal overtakes the keys
    still queued, but a click is handled after them: the find dialog it opens shows that the keys
    are in the letter, and Escape closes it again."""
    def find_dialog_shown():
        return run(['xdotool', 'search', '--onlyvisible', '--name', '^Text suchen$'], env).stdout.split()
    run(['xdotool', 'mousemove', '--sync', *map(str, centre(find_item)), 'click', '1'], env)
    wait_until(find_dialog_shown, f'{what}: no find dialog', log)
    run(['xdotool', 'key', 'Escape'], env)
    wait_until(lambda: not find_dialog_shown(), f'{what}: the find dialog stayed open', log)


def end_by(process, signal_number, env, what, log):
    process.send_signal(signal_number)
    wait_for_end([process], env, what, log)


def held_text(base, what):
    bodies = recovery_bodies(base)
    if len(bodies) != 1:
        fail(f'{what}: {len(bodies)} recovery copies in {base}/tmp, not one')
    with open(bodies[0], encoding='cp1252') as body:
        if TYPED not in body.read():
            fail(f'{what}: the recovery copy lacks the typed line')


def session_end(executable, layout_tool):
    if missing_tools('Xvfb', 'xdotool'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-session-')
    layout = editor_layout(layout_tool, work)
    text_area = layout[('control', TEXT_CONTROL)]
    for signal_number in (signal.SIGTERM, signal.SIGHUP):
        name = signal.Signals(signal_number).name
        folders, extra = seed_letter(layout_tool, work, name)
        base = folders['base']
        with program_on_xvfb([executable], extra, cwd=base) as (env, process, log):
            wait_for_main_window(env, f'{name}: no main window', log)
            time.sleep(1)
            run(['xdotool', 'mousemove', '--sync', *map(str, centre(text_area)), 'click', '1'], env)
            time.sleep(0.5)
            type_text(TYPED, env)
            typing_handled(layout[('item', FIND_COMMAND)], env, name, log)
            end_by(process, signal_number, env, f'{name} after typing', log)
        held_text(base, f'{name} after typing')

        with program_on_xvfb([executable], extra, cwd=base) as (env, process, log):
            # The question comes before the main window; Return answers its first button, Yes.
            def question_shown():
                return run(['xdotool', 'search', '--onlyvisible', '--name', '.'], env).stdout.split()
            wait_until(question_shown, f'{name}: the next start did not offer the recovery copy', log)
            time.sleep(0.5)
            run(['xdotool', 'key', 'Return'], env)
            wait_for_main_window(env, f'{name}: no main window after the answer', log)
            wait_until(lambda: not recovery_bodies(base), f'{name}: the offered copy stayed', log)
            time.sleep(1)
            end_by(process, signal.SIGTERM, env, f'{name}: SIGTERM after the restore', log)
        held_text(base, f'{name}: SIGTERM after the restore')
    shutil.rmtree(work, ignore_errors=True)
    return 0
