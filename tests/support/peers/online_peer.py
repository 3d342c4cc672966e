#!/usr/bin/env python3
"""The online tests' peer: a cloud drive over HTTPS and a live change channel over WSS, both on
127.0.0.1, steered by one command per line on standard input.

    online_peer.py --workdir DIR

It shares nothing with the program's clients: the drive is http.server behind ssl, the live
channel is python3-websockets behind a TLS front of our own, the certificates come from
python3-cryptography. The command protocol is documented in tests/support/online_peer.h.
"""

import argparse
import asyncio
import base64
import datetime
import hashlib
import http.server
import ipaddress
import json
import os
import random
import select
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse

import websockets
import websockets.frames
import websockets.legacy.server
from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

LIFETIME_SECONDS = 15 * 60
HANDSHAKE_TIMEOUT = 5.0
CONNECTION_IDLE_TIMEOUT = 30.0
MAX_DELAY_MS = 60000
MAX_WAIT_MS = 60000
MAX_BODY = 256 * 1024 * 1024
DRIVE_ID = 42
START_TIME = "2026-03-02 09:00:00"
START_ACCOUNT = ("test-user", "test-pass")
WS_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
OTHER_HOST = "elsewhere.invalid"


# ---------------------------------------------------------------------------------------------
# Certificates

def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def _write_key_and_cert(folder, stem, key, cert):
    key_path = os.path.join(folder, stem + "-key.pem")
    cert_path = os.path.join(folder, stem + ".pem")
    with open(key_path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    with open(cert_path, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    return cert_path, key_path


def _make_ca(common_name):
    key = ec.generate_private_key(ec.SECP256R1())
    now = datetime.datetime.now(datetime.timezone.utc)
    cert = (x509.CertificateBuilder()
            .subject_name(_name(common_name)).issuer_name(_name(common_name))
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(days=1))
            .not_valid_after(now + datetime.timedelta(days=30))
            .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
            .add_extension(x509.KeyUsage(digital_signature=True, content_commitment=False,
                                         key_encipherment=False, data_encipherment=False,
                                         key_agreement=False, key_cert_sign=True, crl_sign=True,
                                         encipher_only=False, decipher_only=False), critical=True)
            .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()), critical=False)
            .sign(key, hashes.SHA256()))
    return key, cert


def _make_server_cert(ca_key, ca_cert, names, valid_from, valid_until):
    key = ec.generate_private_key(ec.SECP256R1())
    alt_names = []
    for name in names:
        try:
            alt_names.append(x509.IPAddress(ipaddress.ip_address(name)))
        except ValueError:
            alt_names.append(x509.DNSName(name))
    cert = (x509.CertificateBuilder()
            .subject_name(_name(names[0])).issuer_name(ca_cert.subject)
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(valid_from).not_valid_after(valid_until)
            .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
            .add_extension(x509.SubjectAlternativeName(alt_names), critical=False)
            .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
            .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()), critical=False)
            .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(ca_key.public_key()),
                           critical=False)
            .sign(ca_key, hashes.SHA256()))
    return key, cert


def make_certificates(folder):
    """Writes the test CA and the four server certificates; returns the CA file and, per
    certificate kind, the (cert, key) file pair."""
    now = datetime.datetime.now(datetime.timezone.utc)
    day = datetime.timedelta(days=1)
    ca_key, ca_cert = _make_ca("Online Peer Test CA")
    stranger_key, stranger_cert = _make_ca("Online Peer Unknown CA")
    ca_file, _ = _write_key_and_cert(folder, "ca", ca_key, ca_cert)
    local_names = ["127.0.0.1", "localhost"]
    kinds = {
        "good": _make_server_cert(ca_key, ca_cert, local_names, now - day, now + 30 * day),
        "unknown_ca": _make_server_cert(stranger_key, stranger_cert, local_names, now - day, now + 30 * day),
        "wrong_host": _make_server_cert(ca_key, ca_cert, [OTHER_HOST], now - day, now + 30 * day),
        "expired": _make_server_cert(ca_key, ca_cert, local_names, now - 30 * day, now - day),
    }
    files = {kind: _write_key_and_cert(folder, "server-" + kind, key, cert)
             for kind, (key, cert) in kinds.items()}
    return ca_file, files


def server_context(cert_and_key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(*cert_and_key)
    return context


# ---------------------------------------------------------------------------------------------
# State shared by the servers and the command loop

class Peer:
    def __init__(self):
        self.lock = threading.RLock()
        self.changed = threading.Condition(self.lock)
        self.stopping = threading.Event()
        self.drive_port = 0
        self.plain_port = 0
        self.reset_state()

    def reset_state(self):
        with self.lock:
            self.accounts = {START_ACCOUNT[0]: START_ACCOUNT[1]}
            self.tokens = {}  # token -> {"user", "expired"}
            self.token_counter = 0
            self.now = START_TIME
            self.tables = {}  # name -> {"rows": {id: row}, "next": int, "size": int or None}
            self.files = {}  # "folder/name" -> {"data64", "stamp"}
            self.folders = set()
            self.faults = []
            self.requests = []
            self.tls_failures = 0
            self.live_subscriptions = []
            self.live_pings = []
            self.live_close_codes = []
            self.live_received = []
            self.live_connections = 0
            self.changed.notify_all()

    # -- recording ------------------------------------------------------------------------

    def record_request(self, entry):
        with self.lock:
            entry["n"] = len(self.requests) + 1
            self.requests.append(entry)
            self.changed.notify_all()

    def record(self, attribute, value):
        with self.lock:
            getattr(self, attribute).append(value)
            self.changed.notify_all()

    def wait_for(self, attribute, count, timeout_ms):
        deadline = time.monotonic() + min(max(timeout_ms, 0), MAX_WAIT_MS) / 1000.0
        with self.lock:
            while True:
                have = getattr(self, attribute)
                have = have if isinstance(have, int) else len(have)
                left = deadline - time.monotonic()
                if have >= count or left <= 0:
                    return have >= count, have
                self.changed.wait(min(left, 0.5))

    # -- faults ---------------------------------------------------------------------------

    def take_fault(self, route, method):
        with self.lock:
            for fault in self.faults:
                if fault["count"] == 0:
                    continue
                if fault["route"] not in ("*", route):
                    continue
                if fault.get("method") and fault["method"].upper() != method:
                    continue
                if fault["count"] > 0:
                    fault["count"] -= 1
                return dict(fault)
            return None

    # -- accounts and tokens --------------------------------------------------------------

    def token_state(self, token):
        """"valid", "expired" or "unknown"."""
        with self.lock:
            entry = self.tokens.get(token)
            if entry is None:
                return "unknown"
            return "expired" if entry["expired"] else "valid"

    def login(self, user, password):
        with self.lock:
            if not user or self.accounts.get(user) != password:
                return None
            self.token_counter += 1
            token = "tok%d-%s" % (self.token_counter, os.urandom(8).hex())
            self.tokens[token] = {"user": user, "expired": False}
            return token

    # -- tables ---------------------------------------------------------------------------

    def table(self, name, create=False):
        with self.lock:
            if name not in self.tables and create:
                self.tables[name] = {"rows": {}, "next": 1, "size": None}
            return self.tables.get(name)

    def store_row(self, table, row):
        """Upserts a row (ids given or drawn from the table's next id) stamped with the server's
        time; returns the stored row."""
        row = dict(row)
        row_id = _as_int(row.get("id"))
        if row_id <= 0:
            row_id = table["next"]
        table["next"] = max(table["next"], row_id + 1)
        stored = dict(table["rows"].get(row_id, {}))
        stored.update(row)
        stored["id"] = row_id
        stored["stamp"] = self.now
        table["rows"][row_id] = stored
        return stored

    def table_status(self, table):
        rows = list(table["rows"].values())
        stamps = [str(r.get("stamp", "")) for r in rows]
        size = table["size"]
        if size is None:
            size = len(json.dumps(rows, ensure_ascii=False).encode("utf-8"))
        return {"rows": len(rows), "size": size,
                "time": max(stamps) if stamps else "0000-00-00 00:00:00", "next": table["next"]}


def _as_int(value):
    try:
        return int(value)
    except (TypeError, ValueError):
        return 0


FILTER_OPS = {
    "gte": lambda value, wanted: value >= wanted,
    "gt": lambda value, wanted: value > wanted,
    "lte": lambda value, wanted: value <= wanted,
    "lt": lambda value, wanted: value < wanted,
    "eq": lambda value, wanted: value == wanted,
    "ne": lambda value, wanted: value != wanted,
}


def compile_filter(conditions):
    """A test of a row for the "q" of an items query: {"field": {"op": value, ...}} or
    {"field": value} (equal); a row without the field, or of a type that does not compare, fails.
    Compiled once per query, since a generated table has a hundred thousand rows."""
    if not isinstance(conditions, dict):
        raise ValueError("q must be an object")
    tests = []
    for field, condition in conditions.items():
        for op, wanted in (condition.items() if isinstance(condition, dict) else [("eq", condition)]):
            if op not in FILTER_OPS:
                raise ValueError("unknown filter op " + op)
            tests.append((field, FILTER_OPS[op], wanted))

    def matches(row):
        for field, compare, wanted in tests:
            value = row.get(field)
            try:
                if value is None or not compare(value, wanted):
                    return False
            except TypeError:
                return False
        return True
    return matches


# ---------------------------------------------------------------------------------------------
# The drive over HTTP(S)

class RecordingReader:
    """Keeps the bytes of a request's head as they came, so that the recorder shows header lines
    exactly (a blank after the colon or none)."""

    def __init__(self, raw):
        self.raw = raw
        self.taken = bytearray()

    def readline(self, limit=-1):
        line = self.raw.readline(limit)
        self.taken += line
        return line

    def read(self, size=-1):
        return self.raw.read(size)

    def __getattr__(self, name):
        return getattr(self.raw, name)


class DriveServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, peer, service, port, tls_context):
        self.peer = peer
        self.service = service
        self.tls_context = tls_context
        self.connections = set()
        self.connections_lock = threading.Lock()
        super().__init__(("127.0.0.1", port), DriveHandler)

    def handle_error(self, request, client_address):
        pass  # a client that hangs up or refuses our certificate is part of the tests

    def drop_connections(self):
        with self.connections_lock:
            for connection in list(self.connections):
                _abort(connection)
            self.connections.clear()


def _abort(sock):
    """Closes a socket with a TCP reset."""
    try:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    except OSError:
        pass
    try:
        sock.close()
    except OSError:
        pass


class DriveHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = CONNECTION_IDLE_TIMEOUT
    server_version = "OnlinePeer/1"
    sys_version = ""

    def setup(self):
        if self.server.tls_context is not None:
            self.request.settimeout(HANDSHAKE_TIMEOUT)
            try:
                self.request = self.server.tls_context.wrap_socket(self.request, server_side=True)
            except (OSError, ssl.SSLError):
                with self.server.peer.lock:
                    self.server.peer.tls_failures += 1
                raise
        with self.server.connections_lock:
            self.server.connections.add(self.request)
        super().setup()
        self.rfile = RecordingReader(self.rfile)

    def finish(self):
        with self.server.connections_lock:
            self.server.connections.discard(self.request)
        try:
            super().finish()
        except OSError:
            pass

    def handle_one_request(self):
        self.rfile.taken = bytearray()
        super().handle_one_request()

    def log_message(self, format, *args):
        pass

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = lambda self: self.dispatch()

    def read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            body = bytearray()
            while len(body) <= MAX_BODY:
                size = int(self.rfile.readline(1024).split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline(1024) not in (b"\r\n", b"\n", b""):
                        pass
                    return bytes(body)
                body += self.rfile.read(size)
                self.rfile.readline(1024)
            raise ValueError("body too large")
        length = _as_int(self.headers.get("Content-Length"))
        return self.rfile.read(min(length, MAX_BODY)) if length > 0 else b""

    def dispatch(self):
        peer = self.server.peer
        body = self.read_body()
        head = bytes(self.rfile.taken).decode("latin-1").split("\r\n")
        header_lines = [line for line in head[1:] if line]
        peer.record_request({
            "service": self.server.service,
            "port": self.client_address[1],
            "line": head[0],
            "method": self.command,
            "path": self.path,
            "headers": header_lines,
            "body": body.decode("utf-8", "replace"),
            "body64": base64.b64encode(body).decode("ascii"),
        })
        path, _, query = self.path.partition("?")
        route = route_of(path)
        fault = peer.take_fault(route, self.command)
        if fault is not None and self.apply_fault(fault):
            return
        try:
            status, reply = serve_drive(peer, self.command, path, query, body,
                                        self.headers.get("apikey", "").strip())
        except Exception as error:  # a malformed request gets an answer, never a dropped line
            status, reply = 400, {"error": "%s: %s" % (type(error).__name__, error)}
        if fault is not None:
            reply = adjust_items_reply(fault, reply)
        self.send_json(status, reply)

    def send_bytes(self, status, data, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if status not in (204, 304):
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if status not in (204, 304):
            self.wfile.write(data)
        self.wfile.flush()

    def send_json(self, status, reply, headers=()):
        data = b"" if reply is None else json.dumps(reply, ensure_ascii=False).encode("utf-8")
        self.send_bytes(status, data, headers)

    def apply_fault(self, fault):
        """Answers the request as the fault says; FALSE when the normal answer follows (delays
        and the items figures)."""
        kind = fault["kind"]
        if kind == "status":
            status = fault.get("status", 500)
            reply = {"error": fault["error"]} if "error" in fault else None
            self.send_json(status, reply, fault.get("headers", []))
        elif kind == "reply":
            data = (base64.b64decode(fault["body64"]) if "body64" in fault
                    else fault.get("body", "").encode("utf-8"))
            self.send_bytes(fault.get("status", 200), data, fault.get("headers", []))
        elif kind == "no_token":
            self.send_json(200, {"drive": drive_of(self.server.peer)})
        elif kind == "malformed":
            self.send_bytes(fault.get("status", 200), b'{"found": 3, "items": [{"id": 1,')
        elif kind == "redirect":
            location = fault.get("location",
                                 "http://127.0.0.1:%d%s" % (self.server.peer.plain_port, self.path))
            self.send_json(fault.get("status", 302), None, [("Location", location)])
        elif kind == "delay":
            self.server.peer.stopping.wait(min(fault.get("ms", 0), MAX_DELAY_MS) / 1000.0)
            return False
        elif kind == "rst":
            data = b'{"found": 1, "rows": 1, "items": [{"id": 1, "name": "cut off'
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data) + 1000))
            self.end_headers()
            self.wfile.write(data)
            self.wfile.flush()
            self.close_connection = True
            _abort(self.request)
        elif kind == "close":
            self.close_connection = True
            _abort(self.request)
        elif kind == "raw":
            self.wfile.write(base64.b64decode(fault.get("body64", "")))
            self.wfile.flush()
            self.close_connection = True
        elif kind in ("found_beyond", "wrong_rows"):
            return False
        else:
            self.send_json(500, {"error": "unknown fault " + kind})
        return True


def route_of(path):
    """The name a fault is set for: "login", "health", "items", "tables", "files" or "other"."""
    if path == "/drive/login":
        return "login"
    parts = path.strip("/").split("/")
    if len(parts) >= 3 and parts[0] == "d" and parts[2] in ("health", "items", "tables", "files"):
        return parts[2]
    return "other"


def drive_of(peer):
    return {"id": DRIVE_ID, "url": "https://127.0.0.1:%d/d/%d/" % (peer.drive_port, DRIVE_ID)}


def adjust_items_reply(fault, reply):
    if not isinstance(reply, dict) or "found" not in reply:
        return reply
    if fault["kind"] == "found_beyond":
        reply["found"] += fault.get("add", 10)
    elif fault["kind"] == "wrong_rows":
        reply["rows"] = fault.get("rows", 0)
    return reply


def parse_query(query):
    """The query's parts by name, each value decoded with unquote (a "+" stays a "+")."""
    parts = {}
    for part in query.split("&") if query else []:
        name, _, value = part.partition("=")
        parts[name] = urllib.parse.unquote(value)
    return parts


def serve_drive(peer, method, path, query, body, apikey):
    if path == "/drive/login":
        if method != "POST":
            return 405, {"error": "method not allowed"}
        request = json.loads(body.decode("utf-8")) if body else {}
        token = peer.login(request.get("user"), request.get("password"))
        if token is None:
            return 401, {"error": "wrong user or password"}
        return 200, {"token": token, "drive": drive_of(peer)}
    parts = path.strip("/").split("/")
    if len(parts) < 3 or parts[0] != "d" or parts[1] != str(DRIVE_ID):
        return 404, {"error": "not found"}
    state = peer.token_state(apikey)
    if state == "unknown":
        return 401, {"error": "not logged in"}
    if state == "expired":
        return 408, {"error": "login expired"}
    resource, rest = parts[2], parts[3:]
    with peer.lock:
        if resource == "health" and not rest and method == "GET":
            return 200, {"success": 1}
        if resource == "items" and rest:
            return serve_items(peer, method, rest, parse_query(query), body)
        if resource == "tables" and not rest and method == "POST":
            return serve_tables(peer, json.loads(body.decode("utf-8")) if body else {})
        if resource == "files" and rest and method == "GET":
            return serve_files(peer, urllib.parse.unquote("/".join(rest)))
    return 404, {"error": "not found"}


def serve_items(peer, method, rest, query, body):
    table = peer.table(rest[0])
    if table is None:
        return 404, {"error": "unknown table " + rest[0]}
    if len(rest) == 2 and method == "GET":
        row = table["rows"].get(_as_int(rest[1]))
        return (200, dict(row)) if row is not None else (404, {"error": "no such row"})
    if len(rest) != 1:
        return 404, {"error": "not found"}
    if method == "GET":
        rows = list(table["rows"].values())
        if "q" in query:
            matches = compile_filter(json.loads(query["q"]))
            rows = [r for r in rows if matches(r)]
        found = len(rows)
        if "limit" in query:
            offset, _, count = query["limit"].partition(",")
            rows = rows[_as_int(offset):_as_int(offset) + _as_int(count)]
        if query.get("fields"):
            names = query["fields"].split(",")
            rows = [{n: r[n] for n in names if n in r} for r in rows]
        return 200, {"found": found, "rows": len(table["rows"]), "now": peer.now, "items": rows}
    request = json.loads(body.decode("utf-8")) if body else None
    if method in ("PUT", "POST"):
        if not isinstance(request, list):
            return 400, {"error": "an array of rows expected"}
        answered = []
        for row in request:
            if method == "POST" and _as_int(row.get("id")) in table["rows"]:
                row = dict(row, id=0)
            stored = peer.store_row(table, row)
            answered.append({"id": stored["id"], "stamp": stored["stamp"]})
        return 200, answered
    if method == "DELETE":
        if request is None:
            table["rows"].clear()
            return 200, None
        removed = [i for i in map(_as_int, request) if table["rows"].pop(i, None) is not None]
        return 200, removed
    return 405, {"error": "method not allowed"}


def serve_tables(peer, descriptions):
    reply = {}
    for name in descriptions:
        reply[name] = {"status": peer.table_status(peer.table(name, create=True))}
    return 200, reply


def serve_files(peer, rest):
    if rest in peer.files:
        entry = peer.files[rest]
        return 200, {"data64": entry["data64"], "stamp": entry["stamp"]}
    if rest in peer.folders:
        prefix = rest + "/"
        return 200, [{"name": key[len(prefix):], "stamp": entry["stamp"]}
                     for key, entry in peer.files.items() if key.startswith(prefix)]
    return 404, {"error": "not found"}


# ---------------------------------------------------------------------------------------------
# The live channel: a TLS front on the live port hands each connection to the WebSocket server
# behind it, unless a fault asks for an answer that a WebSocket server would never give.

class RecordingProtocol(websockets.legacy.server.WebSocketServerProtocol):
    """Records what the client sends besides its messages: ping payloads and its close code."""

    async def read_frame(self, max_size):
        frame = await super().read_frame(max_size)
        peer = self.ws_server.peer
        if frame.opcode == websockets.frames.Opcode.PING:
            peer.record("live_pings", frame.data.decode("utf-8", "replace"))
        elif frame.opcode == websockets.frames.Opcode.CLOSE:
            code = struct.unpack("!H", frame.data[:2])[0] if len(frame.data) >= 2 else 1005
            peer.record("live_close_codes", code)
        return frame


class LiveChannel:
    def __init__(self, peer, tls_context):
        self.peer = peer
        self.tls_context = tls_context
        self.loop = asyncio.new_event_loop()
        self.sockets = {}  # websocket -> {"token", "channel", "subscribed"}
        self.pipes = set()  # open front connections, dropped by "live_drop" and "down"
        self.pipes_lock = threading.Lock()
        self.listener = None
        self.port = 0
        ready = threading.Event()
        threading.Thread(target=self._run_loop, args=(ready,), daemon=True).start()
        ready.wait(10)
        self.open_front(0)

    def _run_loop(self, ready):
        asyncio.set_event_loop(self.loop)
        server = self.loop.run_until_complete(websockets.serve(
            self._session, "127.0.0.1", 0, create_protocol=RecordingProtocol,
            ping_interval=None, max_size=None, compression=None))
        server.peer = self.peer
        self.backend_port = server.sockets[0].getsockname()[1]
        ready.set()
        self.loop.run_forever()

    def call(self, coroutine, timeout=10):
        return asyncio.run_coroutine_threadsafe(coroutine, self.loop).result(timeout)

    # -- the WebSocket side ---------------------------------------------------------------

    async def _session(self, websocket):
        self.sockets[websocket] = {"token": None, "channel": 0, "subscribed": False}
        with self.peer.lock:
            self.peer.live_connections += 1
            self.peer.changed.notify_all()
        try:
            async for message in websocket:
                await self._on_message(websocket, message)
        except websockets.ConnectionClosed:
            pass
        finally:
            self.sockets.pop(websocket, None)

    async def _on_message(self, websocket, message):
        text = message if isinstance(message, str) else message.decode("utf-8", "replace")
        self.peer.record("live_received", text)
        try:
            request = json.loads(text)
        except ValueError:
            return
        if not isinstance(request, dict) or request.get("op") != "subscribe":
            return
        token = request.get("token")
        accepted = isinstance(token, str) and self.peer.token_state(token) == "valid"
        self.peer.record("live_subscriptions", {"token": token, "accepted": accepted})
        if accepted:
            self.sockets[websocket].update(token=token, channel=DRIVE_ID, subscribed=True)
            await websocket.send(json.dumps({"operation": "subscribe", "success": True}))
        else:
            await websocket.send(json.dumps({"operation": "error", "error": "invalid token"}))

    async def send_all(self, text, fragments, everyone):
        """Sends a text to every subscribed connection (every connection when everyone is set),
        split into that many fragments; returns the count of connections reached."""
        sent = 0
        for websocket, state in list(self.sockets.items()):
            if not (everyone or state["subscribed"]):
                continue
            if fragments > 1:
                step = max(1, -(-len(text) // fragments))
                pieces = [text[i:i + step] for i in range(0, len(text), step)]
                await websocket.send(pieces)
            else:
                await websocket.send(text)
            sent += 1
        return sent

    async def counts(self):
        return len(self.sockets), sum(1 for state in self.sockets.values() if state["subscribed"])

    async def withdraw(self):
        withdrawn = 0
        for websocket, state in list(self.sockets.items()):
            if state["subscribed"]:
                state["subscribed"] = False
                await websocket.send(json.dumps({"operation": "unsubscribe"}))
                withdrawn += 1
        return withdrawn

    async def close_all(self, code, reason, timeout):
        """Starts the close handshake on every connection; returns how many there were and how
        many clients answered within the time-out (the others close later on their own)."""
        closing = [asyncio.ensure_future(websocket.close(code, reason)) for websocket in list(self.sockets)]
        if not closing:
            return 0, 0
        done, _ = await asyncio.wait(closing, timeout=timeout)
        return len(closing), len(done)

    async def ping(self, payload, timeout):
        """Pings every connection; the count of pongs and, per pong, the nanoseconds from the ping
        leaving to its pong arriving (CLOCK_MONOTONIC)."""
        round_trips = []
        for websocket in list(self.sockets):
            try:
                sent = time.monotonic_ns()
                await asyncio.wait_for(await websocket.ping(payload), timeout)
                round_trips.append(time.monotonic_ns() - sent)
            except (asyncio.TimeoutError, websockets.ConnectionClosed):
                pass
        return round_trips

    # -- the TLS front ----------------------------------------------------------------------

    def open_front(self, port):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", port))
        listener.listen(16)
        listener.settimeout(0.5)
        self.listener = listener
        self.port = listener.getsockname()[1]
        threading.Thread(target=self._accept_loop, args=(listener,), daemon=True).start()

    def close_front(self):
        if self.listener is not None:
            # Shutting the listener down first stops it at once, even while its accept waits.
            try:
                self.listener.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            self.listener.close()
            self.listener = None
        self.drop()

    def drop(self):
        with self.pipes_lock:
            for sock in list(self.pipes):
                _abort(sock)
            self.pipes.clear()

    def _accept_loop(self, listener):
        while not self.peer.stopping.is_set():
            try:
                client, _ = listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return  # closed by "down"
            threading.Thread(target=self._serve_client, args=(client,), daemon=True).start()

    def _serve_client(self, client):
        with self.pipes_lock:
            self.pipes.add(client)
        tls = None
        try:
            client.settimeout(HANDSHAKE_TIMEOUT)
            try:
                tls = self.tls_context.wrap_socket(client, server_side=True)
            except (OSError, ssl.SSLError):
                return
            with self.pipes_lock:
                self.pipes.discard(client)
                self.pipes.add(tls)
            fault = self.peer.take_fault("live", "GET")
            if fault is None:
                self._pipe(tls)
            else:
                self._raw(tls, fault["kind"])
        finally:
            with self.pipes_lock:
                self.pipes.discard(client)
                if tls is not None:
                    self.pipes.discard(tls)
                    tls.close()  # without a reset, so that a raw answer arrives whole
            _abort(client)

    def _pipe(self, tls):
        """Copies bytes both ways between the client and the WebSocket server until either side
        ends, the peer stops or the connection idles for the idle time-out."""
        backend = socket.create_connection(("127.0.0.1", self.backend_port), timeout=HANDSHAKE_TIMEOUT)
        try:
            tls.setblocking(False)
            backend.setblocking(False)
            idle_since = time.monotonic()
            while not self.peer.stopping.is_set():
                if time.monotonic() - idle_since > LIFETIME_SECONDS:
                    return
                ready = [tls] if tls.pending() else select.select([tls, backend], [], [], 0.5)[0]
                for source in ready:
                    target = backend if source is tls else tls
                    try:
                        data = source.recv(65536)
                    except (ssl.SSLWantReadError, BlockingIOError):
                        continue
                    if not data:
                        return
                    target.setblocking(True)
                    target.sendall(data)
                    target.setblocking(False)
                    idle_since = time.monotonic()
        except OSError:
            return
        finally:
            _abort(backend)
            with self.pipes_lock:
                self.pipes.discard(tls)
            _abort(tls)

    def _raw(self, tls, kind):
        """Answers an upgrade request as no WebSocket server would."""
        tls.settimeout(HANDSHAKE_TIMEOUT)
        head = b""
        try:
            while b"\r\n\r\n" not in head and len(head) < 65536:
                data = tls.recv(4096)
                if not data:
                    return
                head += data
            key = ""
            for line in head.decode("latin-1").split("\r\n"):
                name, _, value = line.partition(":")
                if name.strip().lower() == "sec-websocket-key":
                    key = value.strip()
            if kind == "non101":
                text = b"no upgrade here"
                tls.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Type: text/plain\r\nContent-Length: "
                            + str(len(text)).encode() + b"\r\nConnection: close\r\n\r\n" + text)
                return
            accept = base64.b64encode(hashlib.sha1((key + WS_GUID).encode()).digest()).decode()
            if kind == "bad_accept":
                accept = base64.b64encode(hashlib.sha1(b"not the key").digest()).decode()
            tls.sendall(("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                         "Connection: Upgrade\r\nSec-WebSocket-Accept: %s\r\n\r\n" % accept).encode())
            self._ignore_until_closed(tls)
        except OSError:
            return

    def _ignore_until_closed(self, tls):
        """Reads frames and answers none, the close frame included, until the client hangs up."""
        buffer = b""
        deadline = time.monotonic() + CONNECTION_IDLE_TIMEOUT
        tls.settimeout(0.5)
        while time.monotonic() < deadline and not self.peer.stopping.is_set():
            try:
                data = tls.recv(65536)
            except socket.timeout:
                continue
            if not data:
                return
            buffer += data
            while len(buffer) >= 2:
                frame = _parse_client_frame(buffer)
                if frame is None:
                    break
                opcode, payload, used = frame
                buffer = buffer[used:]
                if opcode == 9:
                    self.peer.record("live_pings", payload.decode("utf-8", "replace"))
                elif opcode == 8:
                    self.peer.record("live_close_codes",
                                     struct.unpack("!H", payload[:2])[0] if len(payload) >= 2 else 1005)
                elif opcode in (0, 1):
                    self.peer.record("live_received", payload.decode("utf-8", "replace"))


def _parse_client_frame(buffer):
    """(opcode, unmasked payload, bytes used) of the first whole frame, or None."""
    opcode = buffer[0] & 0x0F
    masked = buffer[1] & 0x80
    length = buffer[1] & 0x7F
    at = 2
    if length == 126:
        if len(buffer) < 4:
            return None
        length = struct.unpack("!H", buffer[2:4])[0]
        at = 4
    elif length == 127:
        if len(buffer) < 10:
            return None
        length = struct.unpack("!Q", buffer[2:10])[0]
        at = 10
    mask = b""
    if masked:
        if len(buffer) < at + 4:
            return None
        mask = buffer[at:at + 4]
        at += 4
    if len(buffer) < at + length:
        return None
    payload = buffer[at:at + length]
    if masked:
        payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
    return opcode, payload, at + length


# ---------------------------------------------------------------------------------------------
# Commands

class Commands:
    def __init__(self, peer, drive_servers, live):
        self.peer = peer
        self.servers = drive_servers  # service name -> DriveServer
        self.live = live
        self.ports = {name: server.server_address[1] for name, server in drive_servers.items()}
        self.contexts = {name: server.tls_context for name, server in drive_servers.items()}

    def run(self, line):
        name, _, argument = line.strip().partition(" ")
        handler = getattr(self, "cmd_" + name, None)
        if handler is None:
            return {"ok": False, "error": "unknown command " + name}
        try:
            args = json.loads(argument) if argument.strip() else {}
            reply = handler(args)
        except Exception as error:  # every command gets its one reply line

            return {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}
        result = {"ok": True}
        result.update(reply or {})
        return result

    # -- life -----------------------------------------------------------------------------

    def cmd_reset(self, args):
        self.cmd_up({})
        self.live.drop()
        for server in self.servers.values():
            server.drop_connections()
        self.peer.reset_state()

    # -- accounts, time -------------------------------------------------------------------

    def cmd_account_add(self, args):
        with self.peer.lock:
            self.peer.accounts[args["user"]] = args["password"]

    def cmd_account_remove(self, args):
        with self.peer.lock:
            self.peer.accounts.pop(args["user"], None)

    def cmd_tokens(self, args):
        with self.peer.lock:
            return {"tokens": [t for t, e in self.peer.tokens.items() if not e["expired"]]}

    def cmd_token_add(self, args):
        """A valid token without a login (the given one, or a new one), for clients tested
        without the drive client."""
        with self.peer.lock:
            self.peer.token_counter += 1
            token = args.get("token") or "tok%d-%s" % (self.peer.token_counter, os.urandom(8).hex())
            self.peer.tokens[token] = {"user": args.get("user", START_ACCOUNT[0]), "expired": False}
            return {"token": token}

    def cmd_expire_tokens(self, args):
        with self.peer.lock:
            for entry in self.peer.tokens.values():
                entry["expired"] = True
            return {"expired": len(self.peer.tokens)}

    def cmd_time(self, args):
        with self.peer.lock:
            if "set" in args:
                datetime.datetime.strptime(args["set"], "%Y-%m-%d %H:%M:%S")
                self.peer.now = args["set"]
            if "advance" in args:
                now = datetime.datetime.strptime(self.peer.now, "%Y-%m-%d %H:%M:%S")
                now += datetime.timedelta(seconds=args["advance"])
                self.peer.now = now.strftime("%Y-%m-%d %H:%M:%S")
            return {"now": self.peer.now}

    # -- tables and files -----------------------------------------------------------------

    def cmd_table_set(self, args):
        with self.peer.lock:
            self.peer.tables.pop(args["table"], None)
            table = self.peer.table(args["table"], create=True)
            table["size"] = args.get("size")
            for row in args.get("rows", []):
                stamp = row.get("stamp")
                stored = self.peer.store_row(table, row)
                if stamp and stamp != "now()":
                    stored["stamp"] = stamp
            return {"count": len(table["rows"])}

    def cmd_table_generate(self, args):
        """Fills a table with generated customer rows of realistic sizes, the same for a seed."""
        generator = random.Random(args.get("seed", 1))
        first = ["Jürgen", "Änne", "Björn", "Sören", "Grete", "Ömer", "Lüder", "Käthe", "Hans", "Maria"]
        last = ["Müller", "Schäfer", "Größner", "Weiß", "Köhler", "Bäcker", "Schmidt", "Nußbaum"]
        streets = ["Hauptstraße", "Lindenallee", "Am Mühlbach", "Königsweg", "Gartenstraße"]
        towns = ["München", "Köln", "Lübeck", "Nürnberg", "Düsseldorf", "Göttingen"]
        rows = []
        for n in range(1, _as_int(args["count"]) + 1):
            given, family = generator.choice(first), generator.choice(last)
            rows.append({"id": n, "nummer": 10000 + n, "vorname": given, "name": family,
                         "firma": "%s %s GmbH" % (family, generator.choice(towns)),
                         "strasse": "%s %d" % (generator.choice(streets), generator.randint(1, 199)),
                         "plz": "%05d" % generator.randint(1000, 99999), "ort": generator.choice(towns),
                         "email": "%s.%s@mail.test" % (given.lower(), family.lower()),
                         "telefon": "0%d %d" % (generator.randint(30, 999), generator.randint(100000, 9999999)),
                         "gruppe": generator.randint(0, 3), "notiz": "x" * generator.randint(0, 120)})
        return self.cmd_table_set({"table": args["table"], "rows": rows})

    def cmd_kunden10_generate(self, args):
        """Fills a table with generated rows of the invoicing customers' layout ("b10_kunden"):
        every field the program reads, texts with umlauts, most delivery, bank and extra fields
        empty as in a real customer file, a few payments; the same rows for a seed. The rows are
        stored as they are made, so that a hundred thousand of them exist only once."""
        generator = random.Random(args.get("seed", 1))
        given = ["Jürgen", "Änne", "Björn", "Sören", "Grete", "Ömer", "Lüder", "Käthe", "Hans", "Maria"]
        family = ["Müller", "Schäfer", "Größner", "Weiß", "Köhler", "Bäcker", "Schmidt", "Nußbaum"]
        trades = ["Bäckerei", "Schreinerei", "Gärtnerei", "Steuerbüro", "Fahrschule", "Küchenstudio"]
        streets = ["Hauptstraße", "Lindenallee", "Am Mühlbach", "Königsweg", "Gartenstraße"]
        towns = ["München", "Köln", "Lübeck", "Nürnberg", "Düsseldorf", "Göttingen"]
        banks = ["Sparkasse Köln", "Volksbank Lübeck", "Stadtsparkasse München"]

        def phone():
            return "0%d %d" % (generator.randint(30, 999), generator.randint(100000, 9999999))

        def date():
            return generator.randint(1990, 2025) * 10000 + generator.randint(1, 12) * 100 + generator.randint(1, 28)

        with self.peer.lock:
            self.peer.tables.pop(args["table"], None)
            table = self.peer.table(args["table"], create=True)
            for n in range(1, _as_int(args["count"]) + 1):
                first, last, town = generator.choice(given), generator.choice(family), generator.choice(towns)
                company = generator.random() < 0.4
                banked = generator.random() < 0.3
                row = {"id": n, "_uuid": "%024x" % generator.getrandbits(96), "typ": generator.randint(0, 2),
                       "created": date(), "gebdat": date() if generator.random() < 0.2 else 0,
                       "anrede": generator.randint(0, 3), "gruppen": sorted(generator.sample(range(20), 2)),
                       "nummer": str(10000 + n),
                       "firma": "%s %s" % (generator.choice(trades), last) if company else "",
                       "name": "%s %s" % (first, last),
                       "strasse": "%s %d" % (generator.choice(streets), generator.randint(1, 199)),
                       "stadt": "%05d %s" % (generator.randint(1000, 99999), town),
                       "tel1": phone(), "tel2": phone() if generator.random() < 0.3 else "", "ustid": "",
                       "fax": "", "handy": phone() if generator.random() < 0.5 else "",
                       "email": "%s.%s@mail.test" % (first.lower(), last.lower()),
                       "web": "www.%s.test" % last.lower() if company else "",
                       "blz": "", "kto": "", "inh": "%s %s" % (first, last) if banked else "",
                       "bank": generator.choice(banks) if banked else "",
                       "iban": "DE%020d" % generator.getrandbits(64) if banked else "",
                       "bic": "COLSDE33XXX" if banked else "",
                       "lfirma": "", "lname": "", "lstrasse": "", "lstadt": "",
                       "zusatz1": "", "zusatz2": "", "zusatz3": "",
                       "memo": "Rückruf erwünscht, " * generator.randint(0, 4),
                       "lieferantnr": "", "firma2": "", "lfirma2": "",
                       "land": 0, "lland": 0, "lanrede": 0,
                       "zahlungen": [{"rid": generator.randint(1, 99999), "dt": date(), "za": generator.randint(0, 3),
                                      "bt": generator.randint(100, 500000), "tx": "Überweisung"}
                                     for _ in range(generator.choice([0, 0, 1, 2]))],
                       "artpreis": 0, "rabatt": generator.choice([0, 0, 0, 3, 5]), "preisangabe": 0, "papier": 0,
                       "frist": generator.choice([14, 30]), "mwsttyp": 0, "guthaben": 0, "blackstatus": 0,
                       "euid": 0, "mandat": 0, "nosepa": 0, "leitcode": ""}
                self.peer.store_row(table, row)
            return {"count": len(table["rows"])}

    def cmd_table_get(self, args):
        with self.peer.lock:
            table = self.peer.table(args["table"])
            if table is None:
                raise KeyError("unknown table " + args["table"])
            return {"rows": [dict(r) for r in table["rows"].values()], "status": self.peer.table_status(table)}

    def cmd_row_put(self, args):
        with self.peer.lock:
            return {"row": dict(self.peer.store_row(self.peer.table(args["table"], create=True), args["row"]))}

    def cmd_row_delete(self, args):
        with self.peer.lock:
            rows = self.peer.table(args["table"], create=True)["rows"]
            return {"removed": [i for i in args["ids"] if rows.pop(_as_int(i), None) is not None]}

    def cmd_file_put(self, args):
        data = (args["text"].encode("utf-8") if "text" in args else base64.b64decode(args["data64"]))
        encode = base64.urlsafe_b64encode if args.get("alphabet") == "url" else base64.b64encode
        with self.peer.lock:
            self.peer.folders.add(args["folder"])
            self.peer.files[args["folder"] + "/" + args["name"]] = {
                "data64": encode(data).decode("ascii"), "stamp": args.get("stamp", self.peer.now)}
            return {"data64": self.peer.files[args["folder"] + "/" + args["name"]]["data64"]}

    # -- faults ---------------------------------------------------------------------------

    def cmd_fault(self, args):
        fault = {"route": args.get("route", "*"), "kind": args["kind"], "count": args.get("count", 1)}
        fault.update({k: v for k, v in args.items() if k not in fault})
        with self.peer.lock:
            self.peer.faults.append(fault)

    def cmd_faults_clear(self, args):
        with self.peer.lock:
            self.peer.faults = []

    # -- the recorder ---------------------------------------------------------------------

    def cmd_requests(self, args):
        with self.peer.lock:
            since = args.get("since", 0)
            return {"requests": [dict(r) for r in self.peer.requests if r["n"] > since],
                    "tls_failures": self.peer.tls_failures}

    def cmd_request_lines(self, args):
        with self.peer.lock:
            return {"lines": [r["line"] for r in self.peer.requests]}

    def cmd_requests_clear(self, args):
        with self.peer.lock:
            self.peer.requests = []
            self.peer.tls_failures = 0

    def cmd_wait_requests(self, args):
        reached, count = self.peer.wait_for("requests", args["count"], args.get("timeout_ms", 5000))
        return {"reached": reached, "count": count}

    # -- services up and down -------------------------------------------------------------

    def _services(self, args):
        service = args.get("service", "all")
        if service not in ("all", "drive", "live"):
            raise ValueError("unknown service " + service)
        return service in ("all", "drive"), service in ("all", "live")

    def cmd_down(self, args):
        drive, live = self._services(args)
        if drive and self.servers.get("drive") is not None:
            server = self.servers["drive"]
            self.servers["drive"] = None
            server.shutdown()
            server.server_close()
            server.drop_connections()
        if live and self.live.listener is not None:
            self.live.close_front()

    def cmd_up(self, args):
        drive, live = self._services(args)
        if drive and self.servers.get("drive") is None:
            server = DriveServer(self.peer, "drive", self.ports["drive"], self.contexts["drive"])
            threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True).start()
            self.servers["drive"] = server
        if live and self.live.listener is None:
            self.live.open_front(self.live.port)

    # -- the live channel -----------------------------------------------------------------

    def cmd_live_push(self, args):
        """Sends a change message: "data" with "from" added, for "channel" (a number, or a text
        when "channel_text" is set)."""
        data = dict(args.get("data", {}))
        data["from"] = args.get("from", "other-client.1")
        channel = args.get("channel", DRIVE_ID)
        message = {"channelName": str(channel) if args.get("channel_text") else channel, "data": data}
        stamp = time.monotonic_ns()
        sent = self.live.call(self.live.send_all(json.dumps(message, ensure_ascii=False),
                                                 args.get("fragments", 1), args.get("everyone", False)))
        return {"sent": sent, "stamp_ns": stamp}

    def cmd_live_send(self, args):
        sent = self.live.call(self.live.send_all(args["text"], args.get("fragments", 1),
                                                 args.get("everyone", True)))
        return {"sent": sent}

    def cmd_live_withdraw(self, args):
        return {"withdrawn": self.live.call(self.live.withdraw())}

    def cmd_live_ping(self, args):
        timeout = min(args.get("timeout_ms", 5000), MAX_WAIT_MS) / 1000.0
        round_trips = self.live.call(self.live.ping(args.get("payload", "peer"), timeout), timeout + 5)
        return {"answered": len(round_trips), "round_trip_ns": round_trips}

    def cmd_live_close(self, args):
        timeout = min(args.get("timeout_ms", 2000), MAX_WAIT_MS) / 1000.0
        closed, answered = self.live.call(self.live.close_all(args.get("code", 1000), args.get("reason", ""),
                                                               timeout), timeout + 5)
        return {"closed": closed, "answered": answered}

    def cmd_live_drop(self, args):
        self.live.drop()

    def cmd_live_state(self, args):
        open_count, subscribed = self.live.call(self.live.counts())
        with self.peer.lock:
            return {"connections": self.peer.live_connections, "open": open_count, "subscribed": subscribed,
                    "subscriptions": list(self.peer.live_subscriptions),
                    "pings": list(self.peer.live_pings),
                    "close_codes": list(self.peer.live_close_codes),
                    "received": list(self.peer.live_received)}

    def cmd_live_wait(self, args):
        names = {"connections": "live_connections", "subscriptions": "live_subscriptions",
                 "pings": "live_pings", "close_codes": "live_close_codes", "received": "live_received"}
        reached, count = self.peer.wait_for(names[args["what"]], args["count"], args.get("timeout_ms", 5000))
        state = self.cmd_live_state({})
        state.update(reached=reached, count=count)
        return state


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workdir", required=True)
    options = parser.parse_args()
    os.makedirs(options.workdir, exist_ok=True)
    ca_file, certificates = make_certificates(options.workdir)

    peer = Peer()
    good = server_context(certificates["good"])
    servers = {
        "drive": DriveServer(peer, "drive", 0, good),
        "plain": DriveServer(peer, "plain", 0, None),
        "unknown_ca": DriveServer(peer, "unknown_ca", 0, server_context(certificates["unknown_ca"])),
        "wrong_host": DriveServer(peer, "wrong_host", 0, server_context(certificates["wrong_host"])),
        "expired": DriveServer(peer, "expired", 0, server_context(certificates["expired"])),
    }
    for server in servers.values():
        threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True).start()
    peer.drive_port = servers["drive"].server_address[1]
    peer.plain_port = servers["plain"].server_address[1]
    live = LiveChannel(peer, good)
    commands = Commands(peer, servers, live)

    ready = {"ok": True, "ca_file": ca_file, "live_port": live.port}
    ready.update({name + "_port": port for name, port in commands.ports.items()})
    answer(ready)

    deadline = time.monotonic() + LIFETIME_SECONDS
    pending = b""
    while time.monotonic() < deadline:
        if b"\n" not in pending:
            if not select.select([0], [], [], 1.0)[0]:
                continue
            data = os.read(0, 65536)
            if not data:
                break
            pending += data
            continue
        line, _, pending = pending.partition(b"\n")
        if line.strip() == b"quit":
            answer({"ok": True})
            break
        if line.strip():
            answer(commands.run(line.decode("utf-8")))
    peer.stopping.set()
    os._exit(0)


def answer(reply):
    sys.stdout.buffer.write(json.dumps(reply, ensure_ascii=False).encode("utf-8") + b"\n")
    sys.stdout.buffer.flush()


if __name__ == "__main__":
    main()
