"""Shared fixture: one quick demo per test process, and a real stand-in
publisher started on free ports with its own state folder."""

import atexit
import http.client
import json
import os
import shutil
import signal
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PUBLISHER = os.path.dirname(HERE)
SERVE = os.path.join(PUBLISHER, "serve")
MAKE_DEMO = os.path.join(PUBLISHER, "make-demo")

_demo = None


def demo_folder():
    """A quick demo made once per process (QX_TEST_DEMO names a folder to
    reuse between runs)."""
    global _demo
    if _demo is None:
        folder = os.environ.get("QX_TEST_DEMO")
        if not folder:
            folder = tempfile.mkdtemp(prefix="qx-demo-")
            atexit.register(shutil.rmtree, folder, True)
        subprocess.run([sys.executable, MAKE_DEMO, folder, "--quick"],
                       check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        _demo = folder
    return _demo


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Demo:
    """Reads what the demo maker wrote, the way a test refers to it."""

    def __init__(self, folder):
        self.folder = folder
        self.codes = load_json(os.path.join(folder, "codes.json"))
        self.catalog = load_json(os.path.join(folder, "catalog.json"))
        self.single, self.bundle = self.codes["packages"]

    def item(self, label):
        return self.codes["items"][label]

    def content(self, cid):
        return load_json(os.path.join(self.folder, "courses", cid,
                                      "content.json"))

    def info(self, cid):
        return load_json(os.path.join(self.folder, "courses", cid, "info.json"))

    def entry(self, label):
        item = self.item(label)
        for e in self.content(item["cid"]):
            if e["_id"] == item["id"]:
                return e
        raise KeyError(label)

    def package_of(self, cid):
        for p in self.codes["packages"]:
            if any(c["cid"] == cid for c in p["courses"]):
                return p
        raise KeyError(cid)

    def media_path(self, label, low=0):
        item = self.item(label)
        files = self.catalog["courses"][item["cid"]]["media"][item["id"]]
        return os.path.join(self.folder, files[low])


class Answer:
    def __init__(self, status, headers, body):
        self.status, self.headers, self.body = status, headers, body

    def json(self):
        return json.loads(self.body)


class Server:
    """One stand-in publisher process on free ports."""

    def __init__(self, data=None):
        self.data = data or demo_folder()
        self.tmp = tempfile.mkdtemp(prefix="qx-serve-")
        self.ready_path = os.path.join(self.tmp, "ready.json")
        self.proc = subprocess.Popen(
            [sys.executable, SERVE, "--data", self.data,
             "--state", os.path.join(self.tmp, "state"),
             "--app-port", "0", "--content-port", "0", "--help-port", "0",
             "--control-port", "0", "--ready", self.ready_path],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 30
        while not os.path.exists(self.ready_path):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.proc.kill()
                raise RuntimeError("serve did not start: %s"
                                   % self.proc.stderr.read())
            time.sleep(0.05)
        self.ready = load_json(self.ready_path)
        self.stdout_line = self.proc.stdout.readline()
        self.ctx = ssl.create_default_context(cafile=self.ready["ca"])

    def stop(self):
        """SIGTERM; returns the exit code."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()
        self.proc.stderr.close()
        shutil.rmtree(self.tmp, True)
        return self.proc.returncode

    # -- plain requests ------------------------------------------------------

    def connection(self, service, tls, timeout=10):
        port = self.ready[service]
        if tls:
            return http.client.HTTPSConnection("127.0.0.1", port,
                                               context=self.ctx,
                                               timeout=timeout)
        return http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)

    def request(self, service, method, path, host, body=None, tls=True,
                headers=None, timeout=10):
        conn = self.connection(service, tls, timeout)
        try:
            h = {"Host": "%s:%d" % (host, self.ready[service])}
            h.update(headers or {})
            conn.request(method, path, body=body, headers=h)
            resp = conn.getresponse()
            return Answer(resp.status, resp.headers, resp.read())
        finally:
            conn.close()

    # -- application server --------------------------------------------------

    BASE_QUERY = "?p=1&v=33&u=5a17c0de00d1ce0000c0ffee"

    def app_get(self, path):
        return self.request("app", "GET", path + self.BASE_QUERY,
                            "app.localhost")

    def app_post(self, body):
        return self.request("app", "POST", "/" + self.BASE_QUERY,
                            "app.localhost", body=body,
                            headers={"Content-Type":
                                     "application/octet-stream"})

    # -- content servers -----------------------------------------------------

    def media(self, host, lid, seg, cid, name, query, tls=False, timeout=10):
        path = "/%s/%s/%s/%s.dulk?%s" % (lid, seg, cid, name, query)
        return self.request("content", "GET", path, "dl%d.localhost" % host,
                            tls=tls, timeout=timeout)

    # -- control -------------------------------------------------------------

    def control(self, method, path, obj=None):
        body = None if obj is None else json.dumps(obj).encode()
        answer = self.request("control", method, path, "127.0.0.1",
                              body=body, tls=False)
        return answer.status, answer.json()


# -- request bodies, built independently of the server's own parser ---------

class ServerTestCase(unittest.TestCase):
    """One stand-in publisher on free ports for all the tests of a class."""

    @classmethod
    def setUpClass(cls):
        cls.demo = Demo(demo_folder())
        cls.srv = Server(cls.demo.folder)

    @classmethod
    def tearDownClass(cls):
        cls.srv.stop()


def device(n):
    return bytes([n]) * 16


def unhex(text):
    return bytes.fromhex(text)


def activation(dev, code):
    return bytes([10, 1]) + dev + code.encode()


def course_request(dev, lid, cid, sync):
    return bytes([11, 1]) + dev + unhex(lid) + unhex(cid) + struct.pack(">q",
                                                                         sync)


def exam_start(lid, exam):
    return bytes([50, 1]) + unhex(lid) + unhex(exam)


def viewing_report(dev, lid, cid, mid, ranges, rid=None):
    rid = os.urandom(16) if rid is None else rid
    return (bytes([110, 1]) + dev + rid + unhex(lid) + unhex(cid) + unhex(mid)
            + b"".join(struct.pack(">hh", a, b) for a, b in ranges))


def exam_result(dev, lid, cid, exam, answers, correct=None, rid=None):
    if correct is None:
        correct = sum(1 for _, opt in answers if opt == 0)
    rid = os.urandom(16) if rid is None else rid
    return (bytes([111, 1]) + dev + rid + unhex(lid) + unhex(cid) + unhex(exam)
            + bytes([correct % 256])
            + b"".join(unhex(q) + bytes([opt]) for q, opt in answers))


def raw_exchange(port, data, timeout=5):
    """Sends raw bytes over plain TCP and returns whatever comes back."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(data)
        s.shutdown(socket.SHUT_WR)
        chunks = []
        while True:
            try:
                chunk = s.recv(65536)
            except socket.timeout:
                break
            if not chunk:
                break
            chunks.append(chunk)
        return b"".join(chunks)
