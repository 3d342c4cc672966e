#!/usr/bin/env python3
"""Checks the online tests' peer with Python's own clients (http.client, ssl, websockets), so
that the peer's answers are known good before the program's clients are tested against it."""

import asyncio
import base64
import http.client
import json
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

import websockets

PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "online_peer.py")


class PeerProcess:
    def __init__(self):
        self.folder = tempfile.TemporaryDirectory()
        self.process = subprocess.Popen([sys.executable, PEER, "--workdir", self.folder.name],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.ready = json.loads(self.process.stdout.readline())
        self.context = ssl.create_default_context(cafile=self.ready["ca_file"])

    def command(self, name, args=None):
        line = name + ("" if args is None else " " + json.dumps(args))
        self.process.stdin.write(line.encode("utf-8") + b"\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def close(self):
        self.process.stdin.write(b"quit\n")
        self.process.stdin.close()
        self.process.wait(10)
        self.process.stdout.close()
        self.folder.cleanup()


class OnlinePeerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.peer = PeerProcess()

    @classmethod
    def tearDownClass(cls):
        cls.peer.close()

    def setUp(self):
        self.assertTrue(self.peer.command("reset")["ok"])

    def connection(self, port_name="drive_port", host="127.0.0.1", context=None):
        port = self.peer.ready[port_name]
        if port_name == "plain_port":
            return http.client.HTTPConnection(host, port, timeout=5)
        return http.client.HTTPSConnection(host, port, timeout=5, context=context or self.peer.context)

    def request(self, method, path, body=None, token=None, connection=None):
        connection = connection or self.connection()
        headers = {"Content-Type": "application/json"}
        if token:
            headers["apikey"] = token
        try:
            connection.request(method, path, None if body is None else json.dumps(body), headers)
            response = connection.getresponse()
            data = response.read()
        finally:
            connection.close()
        return response.status, json.loads(data) if data else None

    def login(self, user="test-user", password="test-pass"):
        status, reply = self.request("POST", "/drive/login", {"user": user, "password": password, "from": "t.1"})
        self.assertEqual(status, 200, reply)
        return reply["token"], reply["drive"]["url"]

    def test_login_gives_token_and_drive_and_checks_the_account(self):
        token, url = self.login()
        self.assertEqual(url, "https://127.0.0.1:%d/d/42/" % self.peer.ready["drive_port"])
        self.assertEqual(self.request("GET", "/d/42/health", token=token), (200, {"success": 1}))
        self.assertEqual(self.request("GET", "/d/42/health")[0], 401)
        self.assertEqual(self.request("POST", "/drive/login", {"user": "test-user", "password": "x"})[0], 401)
        self.peer.command("account_add", {"user": "neu", "password": "Grüße"})
        self.login("neu", "Grüße")
        self.peer.command("expire_tokens")
        self.assertEqual(self.request("GET", "/d/42/health", token=token)[0], 408)

    def test_items_pages_filters_and_fields(self):
        rows = [{"id": n, "name": "Kunde %d" % n, "stamp": "2026-01-0%d 10:00:00" % n} for n in range(1, 6)]
        self.peer.command("table_set", {"table": "b10_kunden", "rows": rows})
        token, _ = self.login()
        query = urllib.parse.quote(json.dumps({"stamp": {"gte": "2026-01-03 00:00:00"}}), safe="")
        status, reply = self.request("GET", "/d/42/items/b10_kunden?q=%s&limit=1,1" % query, token=token)
        self.assertEqual(status, 200)
        self.assertEqual((reply["found"], reply["rows"], reply["now"]), (3, 5, "2026-03-02 09:00:00"))
        self.assertEqual([r["id"] for r in reply["items"]], [4])
        status, reply = self.request("GET", "/d/42/items/b10_kunden?fields=id", token=token)
        self.assertEqual(reply["items"], [{"id": n} for n in range(1, 6)])
        self.assertEqual(self.request("GET", "/d/42/items/b10_kunden/2", token=token)[1]["name"], "Kunde 2")

    def test_generated_customers_have_the_invoicing_layout_and_repeat_per_seed(self):
        texts = ["nummer", "firma", "name", "strasse", "stadt", "tel1", "tel2", "ustid", "fax", "handy", "email",
                 "web", "blz", "kto", "inh", "bank", "iban", "bic", "lfirma", "lname", "lstrasse", "lstadt",
                 "zusatz1", "zusatz2", "zusatz3", "memo", "lieferantnr", "firma2", "lfirma2"]
        numbers = ["typ", "created", "gebdat", "anrede", "land", "lland", "lanrede", "artpreis", "rabatt",
                   "preisangabe", "papier", "frist", "mwsttyp", "guthaben", "blackstatus", "euid", "mandat", "nosepa"]

        def generated(seed):
            self.assertEqual(self.peer.command("kunden10_generate", {"table": "k", "count": 50, "seed": seed})["count"], 50)
            return self.peer.command("table_get", {"table": "k"})["rows"]

        rows = generated(7)
        self.assertEqual(rows, generated(7))
        self.assertNotEqual(rows, generated(8))
        self.assertEqual([r["id"] for r in rows], list(range(1, 51)))
        for row in rows:
            self.assertTrue(all(isinstance(row[k], str) for k in texts + ["_uuid", "leitcode"]), row)
            self.assertTrue(all(isinstance(row[k], int) for k in numbers), row)
            self.assertTrue(all(isinstance(g, int) for g in row["gruppen"]), row)
            self.assertTrue(all(set(z) == {"rid", "dt", "za", "bt", "tx"} for z in row["zahlungen"]), row)
            self.assertEqual(row["stamp"], "2026-03-02 09:00:00")
        self.assertTrue(any(set("äöüÄÖÜß") & set(r["name"]) for r in rows))
        sizes = [len(json.dumps(r, ensure_ascii=False).encode("utf-8")) for r in rows]
        self.assertTrue(600 < sum(sizes) / len(sizes) < 1500, sizes)

    def test_writes_stamp_rows_with_the_server_time(self):
        self.peer.command("table_set", {"table": "t", "rows": [{"id": 1, "a": 1}, {"id": 2, "a": 2}]})
        self.peer.command("time", {"set": "2026-05-01 08:00:00"})
        token, _ = self.login()
        status, reply = self.request("PUT", "/d/42/items/t", [{"id": 1, "a": 9, "stamp": "now()"}], token)
        self.assertEqual((status, reply), (200, [{"id": 1, "stamp": "2026-05-01 08:00:00"}]))
        status, reply = self.request("POST", "/d/42/items/t", [{"a": 3, "stamp": "now()"}], token)
        self.assertEqual(reply, [{"id": 3, "stamp": "2026-05-01 08:00:00"}])
        self.assertEqual(self.request("DELETE", "/d/42/items/t", [2, 7], token), (200, [2]))
        rows = self.peer.command("table_get", {"table": "t"})["rows"]
        self.assertEqual([(r["id"], r["a"]) for r in rows], [(1, 9), (3, 3)])
        status, reply = self.request("POST", "/d/42/tables", {"t": {"id": "id"}}, token)
        self.assertEqual(reply["t"]["status"]["rows"], 2)

    def test_downloads_in_both_alphabets(self):
        data = bytes(range(256))
        for alphabet, decode in (("std", base64.b64decode), ("url", base64.urlsafe_b64decode)):
            self.peer.command("file_put", {"folder": "docs", "name": "a b.pdf", "alphabet": alphabet,
                                           "data64": base64.b64encode(data).decode(), "stamp": "2025-12-24 18:30:00"})
            token, _ = self.login()
            status, reply = self.request("GET", "/d/42/files/docs/a%20b.pdf", token=token)
            self.assertEqual((status, decode(reply["data64"]), reply["stamp"]), (200, data, "2025-12-24 18:30:00"))
        self.assertEqual(self.request("GET", "/d/42/files/docs", token=token)[1][0]["name"], "a b.pdf")
        self.assertEqual(self.request("GET", "/d/42/files/docs/missing", token=token)[0], 404)

    def test_recorder_keeps_request_line_headers_body_and_port(self):
        raw = socket.create_connection(("127.0.0.1", self.peer.ready["drive_port"]), timeout=5)
        with self.peer.context.wrap_socket(raw, server_hostname="127.0.0.1") as tls:
            for request in (b"POST /drive/login HTTP/1.1\r\nHost: h\r\napikey:abc\r\nContent-Length: 3\r\n\r\n{\x00}",
                            b"GET /d/42/health HTTP/1.1\r\nHost: h\r\n\r\n"):
                tls.sendall(request)
                response = http.client.HTTPResponse(tls)
                response.begin()
                response.read()
            port = tls.getsockname()[1]
        requests = self.peer.command("requests")["requests"]
        self.assertEqual(requests[0]["line"], "POST /drive/login HTTP/1.1")
        self.assertEqual(requests[0]["headers"], ["Host: h", "apikey:abc", "Content-Length: 3"])
        self.assertEqual(base64.b64decode(requests[0]["body64"]), b"{\x00}")
        self.assertEqual([r["port"] for r in requests], [port, port])
        self.peer.command("requests_clear")
        self.assertEqual(self.peer.command("request_lines")["lines"], [])

    def test_faults_answer_as_set_and_then_stop(self):
        token, _ = self.login()
        cases = [
            ({"route": "health", "kind": "status", "status": 500, "error": "kaputt"}, 500, {"error": "kaputt"}),
            ({"route": "health", "kind": "status", "status": 204}, 204, None),
            ({"route": "login", "kind": "no_token"}, 200, None),
            ({"route": "health", "kind": "reply", "body": "{\"a\":"}, 200, "{\"a\":"),
        ]
        for fault, status, reply in cases:
            with self.subTest(fault=fault):
                self.peer.command("fault", fault)
                path = "/drive/login" if fault["route"] == "login" else "/d/42/health"
                connection = self.connection()
                connection.request("POST" if fault["route"] == "login" else "GET", path,
                                   json.dumps({"user": "test-user", "password": "test-pass"}), {"apikey": token})
                response = connection.getresponse()
                data = response.read().decode()
                connection.close()
                self.assertEqual(response.status, status)
                if fault["kind"] == "no_token":
                    self.assertNotIn("token", json.loads(data))
                elif isinstance(reply, str):
                    self.assertEqual(data, reply)
                else:
                    self.assertEqual(json.loads(data) if data else None, reply)
                self.assertEqual(self.request("GET", "/d/42/health", token=token)[0], 200)

    def test_reset_close_and_raw_bytes_break_the_reply(self):
        token, _ = self.login()
        for kind in ("rst", "close", "raw"):
            with self.subTest(kind=kind):
                self.peer.command("fault", {"route": "health", "kind": kind,
                                            "body64": base64.b64encode(b'{"success": 1}').decode()})
                with self.assertRaises((http.client.HTTPException, OSError)):
                    self.request("GET", "/d/42/health", token=token)

    def test_items_figures_can_lie(self):
        self.peer.command("table_set", {"table": "t", "rows": [{"id": 1}]})
        token, _ = self.login()
        self.peer.command("fault", {"route": "items", "kind": "found_beyond", "add": 5})
        self.peer.command("fault", {"route": "items", "kind": "wrong_rows", "rows": 9})
        self.assertEqual(self.request("GET", "/d/42/items/t", token=token)[1]["found"], 6)
        self.assertEqual(self.request("GET", "/d/42/items/t", token=token)[1]["rows"], 9)

    def test_down_refuses_and_up_serves_on_the_same_port(self):
        self.peer.command("down")
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.peer.ready["drive_port"]), timeout=5)
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.peer.ready["live_port"]), timeout=5)
        self.peer.command("up")
        self.login()

    def test_certificates(self):
        self.login()  # the good one, by address
        self.request("POST", "/drive/login", {}, connection=self.connection(host="localhost"))
        for port_name in ("unknown_ca_port", "wrong_host_port", "expired_port"):
            with self.subTest(port=port_name):
                with self.assertRaises(ssl.SSLCertVerificationError):
                    self.request("GET", "/", connection=self.connection(port_name))
        with self.assertRaises(ssl.SSLError):
            self.request("GET", "/", connection=http.client.HTTPSConnection(
                "127.0.0.1", self.peer.ready["plain_port"], timeout=5, context=self.peer.context))
        self.assertEqual(self.request("GET", "/d/42/health", connection=self.connection("plain_port"))[0], 401)
        self.assertEqual([r["service"] for r in self.peer.command("requests")["requests"]],
                         ["drive", "drive", "plain"])

    def test_live_channel_subscribes_pushes_and_withdraws(self):
        token = self.peer.command("token_add")["token"]
        url = "wss://127.0.0.1:%d/" % self.peer.ready["live_port"]

        async def client():
            async with websockets.connect(url, ssl=self.peer.context, ping_interval=None) as ws:
                await ws.send(json.dumps({"op": "subscribe", "token": "wrong"}))
                self.assertEqual(json.loads(await ws.recv())["operation"], "error")
                await ws.send(json.dumps({"op": "subscribe", "token": token}))
                self.assertEqual(json.loads(await ws.recv())["operation"], "subscribe")
                await ws.ping("7")
                push = await asyncio.to_thread(self.peer.command, "live_push",
                                               {"from": "x.1", "data": {"class": "t", "op": "delete", "ids": []},
                                                "fragments": 3})
                self.assertEqual(push["sent"], 1)
                self.assertEqual(json.loads(await ws.recv()),
                                 {"channelName": 42, "data": {"class": "t", "op": "delete", "ids": [], "from": "x.1"}})
                await asyncio.to_thread(self.peer.command, "live_withdraw")
                self.assertEqual(json.loads(await ws.recv()), {"operation": "unsubscribe"})
                answered = await asyncio.to_thread(self.peer.command, "live_ping", {"payload": "srv"})
                self.assertEqual(answered["answered"], 1)
                self.assertEqual(len(answered["round_trip_ns"]), 1)
                self.assertGreater(answered["round_trip_ns"][0], 0)
            await asyncio.to_thread(self.peer.command, "live_wait", {"what": "close_codes", "count": 1})

        asyncio.run(client())
        state = self.peer.command("live_state")
        self.assertEqual([s["accepted"] for s in state["subscriptions"]], [False, True])
        self.assertEqual((state["pings"], state["close_codes"]), (["7"], [1000]))

    def test_live_close_comes_from_the_server(self):
        url = "wss://127.0.0.1:%d/" % self.peer.ready["live_port"]

        async def client():
            async with websockets.connect(url, ssl=self.peer.context, ping_interval=None) as ws:
                await asyncio.to_thread(self.peer.command, "live_wait", {"what": "connections", "count": 1})
                closing = asyncio.create_task(asyncio.to_thread(
                    self.peer.command, "live_close", {"code": 1001, "reason": "bye"}))
                with self.assertRaises(websockets.ConnectionClosedOK):
                    await ws.recv()
                self.assertEqual((ws.close_code, ws.close_reason), (1001, "bye"))
                self.assertEqual((await closing)["answered"], 1)

        asyncio.run(client())

    def test_live_faults(self):
        url = "wss://127.0.0.1:%d/" % self.peer.ready["live_port"]
        self.peer.command("fault", {"route": "live", "kind": "non101"})
        self.peer.command("fault", {"route": "live", "kind": "bad_accept"})

        async def connect():
            async with websockets.connect(url, ssl=self.peer.context, ping_interval=None, close_timeout=1) as ws:
                await ws.close()

        with self.assertRaises(websockets.InvalidStatusCode):
            asyncio.run(connect())
        with self.assertRaises(websockets.InvalidHandshake):
            asyncio.run(connect())
        asyncio.run(connect())
        self.peer.command("fault", {"route": "live", "kind": "ignore_close"})
        started = time.monotonic()
        asyncio.run(connect())
        self.assertGreaterEqual(time.monotonic() - started, 0.9)  # the close went unanswered
        self.assertEqual(self.peer.command("live_state")["close_codes"], [1000, 1000])


if __name__ == "__main__":
    unittest.main()
