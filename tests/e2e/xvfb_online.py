"""The online run of xvfb_driver.py: the program's contacts from the test peer's cloud drive, worked
on the desktop host under Xvfb.

  xvfb_driver.py online SCRIVLO LAYOUT FOLDER  the peer (tests/support/peers/online_peer.py) on
                               127.0.0.1 serves 40 customers with umlauts in "b10_kunden" and three
                               groups, three countries and stationery slot 0 as "b10_option" rows;
                               LAYOUT seeds a base folder whose HOME holds an invoicing 11 folder
                               (no record file) with the drive account enabled for this computer,
                               contact source 12 and the "Online" entries for the peer. The
                               "Kontakte" tab lists the 40 after a login and the items queries;
                               another client's change of customer 7, pushed over the live
                               channel, shows after a trip to another tab without an items query;
                               with the peer down and the live channel closed ("ws-log.txt"), a
                               double click on the row brings up the drive's box, and "Offline
                               starten" the red bar; with the peer back the bar turns green within
                               31 s; "Verbinden" hides it after a new login and subscription, and
                               the tab lists the 40 again after the stationery page, which reads
                               the options anew; Alt+F4 ends the program with status 0,
                               leaving "b10_kunden.bson" and "b10_option.bson", which the outside
                               model reads. LAYOUT reaches every state first on the headless host
                               against the same peer and gives every position and every picture
                               the screen must equal. FOLDER keeps online-e2e-offline.png and
                               online-e2e-reachable.png
"""
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

from xvfb_contacts import Pointer, matches_below
from xvfb_driver import (HERE, SCREEN_SIZE, SKIP, WAIT_SECONDS, fail, geometry_of, matches_screen, missing_tools,
                         program_env, program_on_xvfb, run, save_screenshot, user_folders, wait_for_end,
                         wait_until, window_named)

PEER = os.path.join(HERE, '..', 'support', 'peers', 'online_peer.py')
# The peer runs on Debian's Python, whose packages give it WebSockets and certificates.
PEER_PYTHON = '/usr/bin/python3'
BJSON = os.path.join(HERE, '..', 'framework', 'base', 'oracles', 'bjson.py')
PAGE_CATALOGUE, PAGE_CONTACTS, PAGE_STATIONERY = 2, 3, 4
BOX_OFFLINE = 49160  # IDC_UNI_BOX_BUTTON2: "Offline starten"
BAR_CONNECT = 2     # IDCANCEL of the cloud bar: "Verbinden"
CUSTOMER_TABLE, OPTION_TABLE = 'b10_kunden', 'b10_option'
CUSTOMERS = 40
UPDATED = 7
UPDATED_NAME = 'Gr\u00e4fin L\u00fcdersen-\u00d6hler'
# The client id the change comes from: another workstation's.
OTHER_CLIENT = 'buero-2.4711'
# The reachability worker asks the drive every 30 s: once the peer is back, the bar turns green
# before the next check has passed.
REACHABLE_SECONDS = 31

GROUPS = [{'index': 1, 'symbol': 2, 'name': 'Gro\u00dfkunden'}, {'index': 2, 'symbol': 6, 'name': 'Privatkunden'},
          {'index': 3, 'symbol': 7, 'name': 'H\u00e4ndler'}]
COUNTRIES = [{'index': 0, 'name': 'Deutschland'}, {'index': 1, 'name': '\u00d6sterreich'},
             {'index': 2, 'name': 'Schweiz'}]
PAPER = {'name': 'Briefbogen K\u00f6ln', 'rand': [25, 45, 20, 25], 'rand2': [25, 30, 20, 25], 'items': []}
FIRST_NAMES = ['Anna', 'J\u00fcrgen', 'Beate', 'Bj\u00f6rn', 'Clara', 'Dieter', 'Erika', 'Frank']
LAST_NAMES = ['M\u00fcller', 'Schr\u00f6der', 'Wei\u00df', 'Kr\u00e4mer', 'Hoffmann', 'Bauer', 'G\u00f6tz',
              'Lange', 'Vogt', 'Zimmer']
STREETS = ['Hauptstra\u00dfe', 'Gartenweg', 'Am M\u00fchlbach', 'Lindenallee', 'B\u00e4ckergasse']
TOWNS = ['K\u00f6ln', 'Graz', 'Z\u00fcrich', 'M\u00fcnchen', 'Linz', 'Basel']
COMPANIES = ['', 'Schreinerei', 'B\u00fcro', '', 'G\u00e4rtnerei', 'Metallbau']


def customer(number):
    """Customer `number` (1..40) as a row of "b10_kunden"."""
    i = number - 1
    company = COMPANIES[i % 6]
    return {'id': number, 'nummer': f'K-{1000 + number}',
            'firma': f'{company} {LAST_NAMES[(i + 3) % 10]}' if company else '',
            'name': f'{FIRST_NAMES[i % 8]} {LAST_NAMES[i % 10]}', 'strasse': f'{STREETS[i % 5]} {number}',
            'stadt': f'{10000 + 137 * i} {TOWNS[i % 6]}', 'email': f'kunde{number}@example.org', 'anrede': i % 4,
            'gruppen': [1 + i % 3], 'land': i // 2 % 3}


def option_row(number, name, value):
    """An option row whose value is a JSON text. Its umlauts are escapes: the lists' reader takes
    the text for UTF-8 and the stationery's for Windows-1252, and an escape reads the same in
    both."""
    return {'id': number, '_uuid': f'{name}:GLOBAL', 'section': 'GLOBAL', 'name': name, 'value': json.dumps(value)}


class Peer:
    """The test peer, steered by one command line at a time; every answer is waited for within a
    bound."""

    def __init__(self, workdir):
        self._process = subprocess.Popen([PEER_PYTHON, '-B', PEER, '--workdir', workdir], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, encoding='utf-8')
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.ready = self._answer('the ready line')

    def _read(self):
        for line in self._process.stdout:
            self._lines.put(line)

    def _answer(self, what):
        try:
            answer = json.loads(self._lines.get(timeout=WAIT_SECONDS))
        except queue.Empty:
            fail(f'the peer gave no answer to {what}')
        if not answer.get('ok'):
            fail(f'the peer refused {what}: {answer}')
        return answer

    def __call__(self, name, **args):
        self._process.stdin.write(f'{name} {json.dumps(args, ensure_ascii=False)}\n' if args else f'{name}\n')
        self._process.stdin.flush()
        return self._answer(name)

    def close(self):
        try:
            self('quit')
            self._process.wait(timeout=WAIT_SECONDS)
        finally:
            if self._process.poll() is None:
                self._process.kill()
                self._process.wait()

    def seed(self):
        """Back to the start state with the test's tables."""
        self('reset')
        self('table_set', table=CUSTOMER_TABLE, rows=[customer(n) for n in range(1, CUSTOMERS + 1)])
        self('table_set', table=OPTION_TABLE, rows=[
            option_row(1, 'kundengruppen.txt', {'items': GROUPS}), option_row(2, 'laender.txt', {'items': COUNTRIES}),
            option_row(3, 'papier0.txt', PAPER)])

    def push_update(self):
        """Another client changes customer 7 on the drive and says so over the live channel."""
        row = {**customer(UPDATED), 'name': UPDATED_NAME}
        stored = self('row_put', table=CUSTOMER_TABLE, row=row)['row']
        sent = self('live_push', data={'class': CUSTOMER_TABLE, 'op': 'update', 'items': [stored]},
                    **{'from': OTHER_CLIENT})['sent']
        if sent != 1:
            fail(f'the change reached {sent} live connections, not the program\'s one')

    def requests_since(self, number):
        return self('requests', since=number)['requests']

    def last_request(self):
        requests = self('requests')['requests']
        return requests[-1]['n'] if requests else 0

    def accepted_subscriptions(self):
        return sum(1 for entry in self('live_state')['subscriptions'] if entry['accepted'])


def paths_of(requests):
    return [request['path'] for request in requests]


def is_items_query(path, table):
    """Whether the request path asks for rows of the table, not for one row by its id."""
    return f'/items/{table}' in path and f'/items/{table}/' not in path


def seed_folders(layout_tool, peer, work, name):
    """A fresh base folder seeded by the layout tool for the peer's addresses."""
    folders, extra = user_folders(work, name)
    ready = peer.ready
    result = subprocess.run([layout_tool, 'seed', f'https://127.0.0.1:{ready["drive_port"]}',
                             f'wss://127.0.0.1:{ready["live_port"]}', ready['ca_file']],
                            env={**program_env(), **extra}, cwd=folders['base'], capture_output=True,
                            encoding='utf-8', timeout=120)
    if result.returncode != 0:
        fail(f'seeding the online folder failed ({result.returncode}): {result.stderr}')
    sibling = os.path.join(folders['home'], 'Ostrevi', 'Belvano11')
    if not os.path.isfile(os.path.join(sibling, 'daten', 'local.ini')):
        fail(f'the seed wrote no account below {sibling}')
    return folders, extra


def online_layout(layout_tool, peer, work):
    """The layout tool's report against the peer, which takes each step the tool waits for; the
    tool's pictures lie beside its base folder."""
    peer.seed()
    folders, extra = seed_folders(layout_tool, peer, work, 'layout')
    # Its complaints go to a file: a pipe nobody reads while it runs could fill and stop it.
    errors_path = os.path.join(work, 'layout-errors.txt')
    with open(errors_path, 'w') as errors:
        tool = subprocess.Popen([layout_tool, str(SCREEN_SIZE[0]), str(SCREEN_SIZE[1])],
                                env={**program_env(), **extra}, cwd=folders['base'], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=errors, encoding='cp1252')
    lines = queue.Queue()

    def read():
        for line in tool.stdout:
            lines.put(line.rstrip('\n'))
        lines.put(None)
    threading.Thread(target=read, daemon=True).start()
    steps = {'push': peer.push_update, 'down': lambda: peer('down'), 'up': lambda: peer('up')}
    found = {}
    output = []
    while True:
        try:
            line = lines.get(timeout=WAIT_SECONDS * 2)
        except queue.Empty:
            tool.kill()
            fail(f'the layout tool went silent: {output}')
        if line is None:
            break
        output.append(line)
        parts = line.split()
        if parts[:1] == ['await'] and parts[1] in steps:
            steps[parts[1]]()
            tool.stdin.write('done\n')
            tool.stdin.flush()
        elif parts[:1] in (['tab'], ['item'], ['bar']) or parts[:2] == ['box', str(BOX_OFFLINE)]:
            found[(parts[0], int(parts[1]))] = tuple(int(value) for value in parts[2:])
        elif parts[:1] in (['country'], ['group']):
            found[(parts[0], int(parts[1]))] = line[len(parts[0]) + len(parts[1]) + 2:]
        elif parts[:1] in (['count'], ['paper']):
            found[parts[0]] = line[len(parts[0]) + 1:]
        elif parts[:1] == ['name']:
            found[('name', parts[1])] = line[len('name ') + len(parts[1]) + 1:]
        elif parts[:2] == ['box', 'title']:
            found['title'] = line[len('box title '):]
        elif parts[:1] == ['row']:
            found[('row', int(parts[1]))] = (int(parts[2]), int(parts[3]))
    status = tool.wait(timeout=WAIT_SECONDS)
    if status != 0:
        with open(errors_path, encoding='cp1252') as errors:
            fail(f'the layout tool failed ({status}): {output} {errors.read()}')
    wanted = [('tab', PAGE_CONTACTS), ('tab', PAGE_CATALOGUE), ('tab', PAGE_STATIONERY), ('box', BOX_OFFLINE),
              ('bar', BAR_CONNECT), 'count', 'paper', ('name', 'before'), ('name', 'after'), 'title', ('row', UPDATED)]
    for key in wanted:
        if key not in found:
            fail(f'the layout tool reported no {key}: {output}')
    return found


def check_layout(layout):
    """What the tool's pictures show, checked against the peer's data."""
    expected = {'count': f'{CUSTOMERS} Kontakt(e)', 'paper': PAPER['name'],
                ('name', 'before'): customer(UPDATED)['name'],
                ('name', 'after'): UPDATED_NAME}
    expected.update({('country', country['index']): country['name'] for country in COUNTRIES})
    expected.update({('group', group['index']): group['name'] for group in GROUPS})
    for key, value in expected.items():
        if layout.get(key) != value:
            fail(f'the headless run shows {key} "{layout.get(key)}", not "{value}"')


def check_caches(base):
    """The exit's caches, read by the outside model: both tables whole, the change included."""
    rows = {}
    for table in (CUSTOMER_TABLE, OPTION_TABLE):
        path = os.path.join(base, 'daten', f'{table}.bson')
        if not os.path.isfile(path):
            fail(f'the exit wrote no {path}')
        decoded = subprocess.run(['python3', BJSON, 'decode', path], capture_output=True, encoding='utf-8')
        if decoded.returncode != 0:
            fail(f'bjson.py cannot read {path}: {decoded.stderr}')
        # The rows are an object keyed by their ids.
        items = json.loads(decoded.stdout)['items']
        if any(str(row.get('id')) != key for key, row in items.items()):
            fail(f'"{table}.bson" keys rows by other than their ids: {items}')
        rows[table] = {int(key): row for key, row in items.items()}
    if sorted(rows[CUSTOMER_TABLE]) != list(range(1, CUSTOMERS + 1)):
        fail(f'"{CUSTOMER_TABLE}.bson" holds the ids {sorted(rows[CUSTOMER_TABLE])}')
    if rows[CUSTOMER_TABLE][UPDATED]['name'] != UPDATED_NAME:
        fail(f'"{CUSTOMER_TABLE}.bson" holds customer {UPDATED} as {rows[CUSTOMER_TABLE][UPDATED]["name"]}')
    names = sorted(row['name'] for row in rows[OPTION_TABLE].values())
    if names != ['kundengruppen.txt', 'laender.txt', 'papier0.txt']:
        fail(f'"{OPTION_TABLE}.bson" holds {rows[OPTION_TABLE]}')


def socket_log(base):
    """The bytes of the live channel's log, which holds the messages as they came."""
    path = os.path.join(base, 'ws-log.txt')
    if not os.path.exists(path):
        return b''
    with open(path, 'rb') as log:
        return log.read()


def socket_closings(base):
    """How often the live channel's log says that its connection closed."""
    return socket_log(base).count(b'-- WebSocket closed')


def online(executable, layout_tool, folder):
    if missing_tools('Xvfb', 'xdotool', 'import', 'convert', 'compare'):
        return SKIP
    work = tempfile.mkdtemp(prefix='scrivlo-online-')
    peer = Peer(os.path.join(work, 'peer'))
    try:
        result = online_run(executable, layout_tool, folder, work, peer)
    finally:
        peer.close()
    shutil.rmtree(work, ignore_errors=True)
    return result


def online_run(executable, layout_tool, folder, work, peer):
    layout = online_layout(layout_tool, peer, work)
    check_layout(layout)
    references = os.path.join(work, 'layout')
    peer.seed()
    folders, extra = seed_folders(layout_tool, peer, work, 'run')
    if os.path.exists(os.path.join(folders['home'], 'Ostrevi', 'Belvano11', 'daten', 'belvano11.vdt')):
        fail('the sibling folder holds a record file: the customers would not have to come from the drive')
    with program_on_xvfb([executable], extra, cwd=folders['base']) as (env, process, log):
        frame = window_named('Textverarbeitung', env, log)
        wait_until(lambda: geometry_of(frame, env) == (0, 0, *SCREEN_SIZE),
                   f'the maximized window lies at {geometry_of(frame, env)}, not on the whole screen', log)

        pointer = Pointer(env)
        park, click, click_rect = pointer.park, pointer.click, pointer.click_rect

        def shows(picture):
            matches_below(layout[('tab', PAGE_CONTACTS)][3], os.path.join(references, picture), work, env, log)

        def reopen_contacts(other_page):
            click_rect(layout[('tab', other_page)])
            click_rect(layout[('tab', PAGE_CONTACTS)])

        # 1: the customers from the drive.
        park()
        click_rect(layout[('tab', PAGE_CONTACTS)])
        shows('online-list.png')
        paths = paths_of(peer.requests_since(0))
        for what, found in (('login', any(path == '/drive/login' for path in paths)),
                            (f'{CUSTOMER_TABLE} query', any(is_items_query(path, CUSTOMER_TABLE) for path in paths)),
                            (f'{OPTION_TABLE} query', any(is_items_query(path, OPTION_TABLE) for path in paths))):
            if not found:
                fail(f'the peer saw no {what}: {paths}', log)

        # 2: another client's change over the live channel.
        wait_until(lambda: peer.accepted_subscriptions() == 1, 'the program did not subscribe to the live channel', log)
        pushed = peer.last_request()
        peer.push_update()
        # The channel posts the change as soon as it has logged it, before any click that follows.
        wait_until(lambda: OTHER_CLIENT.encode() in socket_log(folders['base']),
                   'the live channel never received the change', log)
        reopen_contacts(PAGE_CATALOGUE)
        shows('online-updated.png')
        queries = [path for path in paths_of(peer.requests_since(pushed)) if '/items/' in path]
        if queries:
            fail(f'the change was read from the drive, not taken from the live channel: {queries}', log)

        # 3: the peer goes down; a row's double click asks the drive, and the user goes offline.
        closings = socket_closings(folders['base'])
        peer('down')
        wait_until(lambda: socket_closings(folders['base']) > closings,
                   '"ws-log.txt" never showed the live channel closed', log)
        click(*layout[('row', UPDATED)], repeat=2)
        box = box_window(frame, layout['title'], env, log)
        matches_screen(box, os.path.join(references, 'online-box.png'), work, env, log)
        click_rect(layout[('box', BOX_OFFLINE)], geometry_of(box, env)[:2])
        shows('online-offline.png')
        save_screenshot(os.path.join(folder, 'online-e2e-offline.png'), env, log)

        # 4: the peer is back; the bar's next check turns it green.
        logins_before = sum(path == '/drive/login' for path in paths_of(peer.requests_since(0)))
        subscriptions_before = peer.accepted_subscriptions()
        up = time.monotonic()
        peer('up')
        shows('online-reachable.png')
        if time.monotonic() - up > REACHABLE_SECONDS:
            fail(f'the bar turned green {time.monotonic() - up:.0f} s after the peer came back', log)
        save_screenshot(os.path.join(folder, 'online-e2e-reachable.png'), env, log)

        # 5: "Verbinden": a new login and subscription, and the customers again.
        click_rect(layout[('bar', BAR_CONNECT)])
        wait_until(lambda: peer.accepted_subscriptions() > subscriptions_before,
                   'the reconnect did not subscribe to the live channel again', log)
        if sum(path == '/drive/login' for path in paths_of(peer.requests_since(0))) <= logins_before:
            fail('the reconnect did not log in again', log)
        # The stationery page on the way reads the sibling's options from the new tables, whose
        # rows the exit then keeps: the tables read before the reconnect went without their caches.
        reopen_contacts(PAGE_STATIONERY)
        shows('online-reconnected.png')

        # 6: the exit writes the caches.
        run(['xdotool', 'windowactivate', '--sync', frame], env)
        run(['xdotool', 'key', 'alt+F4'], env)
        wait_for_end([process], env, 'closing the window', log)
    check_caches(folders['base'])
    print('PASS')
    return 0


def box_window(frame, title, env, log):
    """The shown window of that title other than the main window, which may share it."""
    def boxes():
        found = run(['xdotool', 'search', '--onlyvisible', '--name', f'^{title}$'], env).stdout.split()
        return [window for window in found if window != frame]
    wait_until(boxes, f'no box "{title}" came up', log)
    return boxes()[0]
