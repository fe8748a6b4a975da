"""Content servers over real sockets: byte ranges in every format, query
checking, server roles, faults and the bandwidth limit."""

import http.client
import socket
import threading
import time
import unittest

from . import support

HEADER_LENGTHS = {0: 186, 1: 184, 2: 186, 3: 184}


class ContentTest(support.ServerTestCase):
    def setUp(self):
        self.srv.control("POST", "/reset")

    def fetch(self, label, host=0, low=False, query="bytes=0&r=0&f=3&v=33",
              tls=False, seg=None, timeout=10):
        item = self.demo.item(label)
        pkg = self.demo.package_of(item["cid"])
        name = item["id"] + ("L" if low else "")
        return self.srv.media(host, pkg["lid"], seg or pkg["seg"], item["cid"],
                              name, query, tls=tls, timeout=timeout)

    def media_bytes(self, label, low=0):
        with open(self.demo.media_path(label, low), "rb") as f:
            return f.read()

    # -- what a file is made of -----------------------------------------------

    def test_ranges_in_every_format(self):
        media = self.media_bytes("colour/welcome")
        for fmt, head in HEADER_LENGTHS.items():
            whole = self.fetch("colour/welcome",
                               query="bytes=0&r=0&f=%d&v=33" % fmt).body
            with self.subTest(format=fmt):
                self.assertEqual(len(whole), head + len(media))
                self.assertEqual(whole[0], fmt)
                self.assertEqual(whole[head:], media)
            starts = [1, head - 1, head, head + 1, head + 5000, len(whole) - 1,
                      len(whole)]
            for start in starts:
                with self.subTest(format=fmt, start=start):
                    answer = self.fetch(
                        "colour/welcome",
                        query="bytes=%d&r=2&f=%d&v=33" % (start, fmt))
                    self.assertEqual(answer.status, 200)
                    self.assertEqual(answer.body, whole[start:])

    def test_size_in_document_matches_what_is_served(self):
        for label in ("colour/welcome", "colour/lecture", "charts/video"):
            entry = self.demo.entry(label)
            for low in (0, 1):
                with self.subTest(item=label, low=low):
                    body = self.fetch(label, host=self.holder(entry, low),
                                      low=bool(low)).body
                    self.assertEqual(len(body) - 184, entry["size"][low])
                    self.assertEqual(body[184:], self.media_bytes(label, low))

    @staticmethod
    def holder(entry, low):
        mask = entry["cdn"][low] or 1
        return 2 * ((mask & -mask).bit_length() - 1)

    def test_query_keys_in_either_order_over_http_and_https(self):
        expect = self.fetch("colour/welcome").body
        for query in ("bytes=0&r=0&f=3&v=33", "r=0&f=3&v=33&bytes=0"):
            for tls in (False, True):
                with self.subTest(query=query, tls=tls):
                    self.assertEqual(self.fetch("colour/welcome", query=query,
                                                tls=tls).body, expect)

    # -- refusals ----------------------------------------------------------------

    def test_bad_queries(self):
        cases = [
            ("bytes=abc&r=0&f=3&v=33", 400),
            ("bytes=-1&r=0&f=3&v=33", 400),
            ("bytes=0x10&r=0&f=3&v=33", 400),
            ("bytes=1.5&r=0&f=3&v=33", 400),
            ("bytes=0&r=zero&f=3&v=33", 400),
            ("bytes=0&r=0&f=&v=33", 400),
            ("bytes=0&r=0&f=4&v=33", 400),
            ("bytes=0&r=0&f=3", 400),
            ("bytes=0&bytes=5&r=0&f=3&v=33", 400),
            ("bytes=%EF%BC%91&r=0&f=3&v=33", 400),  # a full-width digit
            ("bytes=99999999999&r=0&f=3&v=33", 500),  # beyond the end
        ]
        for query, status in cases:
            with self.subTest(query=query):
                self.assertEqual(self.fetch("colour/welcome",
                                            query=query).status, status)

    def test_wrong_addresses(self):
        item = self.demo.item("colour/welcome")
        single, bundle = self.demo.single, self.demo.bundle
        q = "bytes=0&r=0&f=3&v=33"
        cases = [
            ("wrong segment", 0, single["lid"], "0" * 32, item["cid"],
             item["id"], 403),
            ("other package's segment", 0, single["lid"], bundle["seg"],
             item["cid"], item["id"], 403),
            ("unknown package", 0, "ab" * 12, single["seg"], item["cid"],
             item["id"], 404),
            ("course of another package", 0, single["lid"], single["seg"],
             bundle["courses"][0]["cid"], item["id"], 404),
            ("unknown item", 0, single["lid"], single["seg"], item["cid"],
             "cd" * 12, 404),
            ("article is no media", 0, single["lid"], single["seg"],
             item["cid"], self.demo.item("colour/article")["id"], 404),
            ("audio has no low variant", 0, single["lid"], single["seg"],
             item["cid"], self.demo.item("colour/talk")["id"] + "L", 404),
        ]
        for name, host, lid, seg, cid, file, status in cases:
            with self.subTest(case=name):
                self.assertEqual(self.srv.media(host, lid, seg, cid, file,
                                                q).status, status)
        answer = self.srv.request("content", "GET", "/x?" + q,
                                  "app.localhost", tls=False)
        self.assertEqual(answer.status, 404)

    # -- server roles ------------------------------------------------------------

    def test_hosts_outside_the_mask_refer_to_a_holder(self):
        cases = [
            # item, low, {host: status}
            ("patterns/clip", False, {0: 302, 1: 302, 2: 200, 3: 200, 4: 302}),
            ("colour/welcome", False, {0: 200, 1: 200, 2: 300, 19: 300}),
            ("colour/lecture", True, {0: 200, 3: 300, 4: 200, 5: 200}),
            ("charts/video", False, {0: 302, 2: 200, 4: 200, 5: 200, 6: 302}),
            ("charts/video", True, {2: 200, 4: 302}),
        ]
        for label, low, hosts in cases:
            for host, status in hosts.items():
                with self.subTest(item=label, low=low, host=host):
                    answer = self.fetch(label, host=host, low=low)
                    self.assertEqual(answer.status, status)
                    if status != 200:
                        self.assertEqual(answer.body, b"")
                        self.assertIn("//dl%d.localhost:" % (status - 300),
                                      answer.headers["Location"])

    # -- faults --------------------------------------------------------------------

    def test_status_fault_for_next_requests_to_one_host(self):
        self.srv.control("POST", "/faults",
                         {"host": "dl1", "status": 503, "count": 2})
        statuses = [self.fetch("colour/welcome", host=h).status
                    for h in (1, 0, 1, 1)]
        self.assertEqual(statuses, [503, 200, 503, 200])
        self.assertEqual(self.srv.control("GET", "/faults")[1]["faults"], [])

    def test_fault_limited_to_one_item(self):
        welcome = self.demo.item("colour/welcome")["id"]
        self.srv.control("POST", "/faults", {"host": "*", "item": welcome,
                                             "status": 500, "count": -1})
        self.assertEqual(self.fetch("colour/welcome").status, 500)
        self.assertEqual(self.fetch("colour/welcome", host=1).status, 500)
        self.assertEqual(self.fetch("colour/example").status, 200)

    def test_connection_cut_after_some_bytes(self):
        self.srv.control("POST", "/faults", {"host": "dl0", "cut_after": 1000})
        whole = len(self.media_bytes("colour/welcome")) + 184
        for tls in (False, True):
            conn = self.srv.connection("content", tls)
            conn.request("GET", self.path("colour/welcome"),
                         headers={"Host": "dl0.localhost"})
            resp = conn.getresponse()
            self.assertEqual(resp.status, 200)
            self.assertEqual(int(resp.headers["Content-Length"]), whole)
            if not tls:
                with self.assertRaises(http.client.IncompleteRead) as cut:
                    resp.read()
                self.assertEqual(len(cut.exception.partial), 1000)
                self.srv.control("POST", "/faults",
                                 {"host": "dl0", "cut_after": 1000})
            else:
                try:
                    got = len(resp.read())
                except http.client.IncompleteRead as e:
                    got = len(e.partial)
                self.assertEqual(got, 1000)
            conn.close()
        # An earlier test's request may still be logged late: only the
        # entries of this one count.
        log = [e for e in self.srv.control("GET", "/log")[1]["log"]
               if "fault" in e]
        self.assertEqual([(e["bytes"], e["fault"]) for e in log],
                         [(1000, "cut_after")] * 2)

    def test_padded_media_answer_counts_its_padding(self):
        self.srv.control("POST", "/faults", {"host": "dl0", "pad": 10})
        answer = self.fetch("colour/welcome")
        whole = self.media_bytes("colour/welcome")
        self.assertEqual(int(answer.headers["Content-Length"]),
                         184 + len(whole) + 10)
        self.assertEqual(answer.body[184:], whole + b" " * 10)

    def test_held_answer_goes_on_when_released(self):
        self.srv.control("POST", "/faults",
                         {"host": "dl0", "hold_at": [100, 5000], "count": -1})
        whole = self.media_bytes("colour/welcome")
        # A plain socket: what has arrived at each hold is exactly known.
        sock = socket.create_connection(
            ("127.0.0.1", self.srv.ready["content"]), timeout=10)
        data = b""
        try:
            sock.sendall(("GET %s HTTP/1.1\r\nHost: dl0.localhost\r\n\r\n"
                          % self.path("colour/welcome")).encode())
            for hold in (100, 5000):
                deadline = time.monotonic() + 10
                while self.srv.control("GET", "/state")[1]["held"] != 1:
                    self.assertLess(time.monotonic(), deadline)
                    time.sleep(0.02)
                # Read until the hold point has arrived, then make sure nothing passes it.
                sock.settimeout(10)
                while len(data.partition(b"\r\n\r\n")[2]) < hold:
                    chunk = sock.recv(65536)
                    if not chunk:
                        break
                    data += chunk
                sock.settimeout(0.3)
                try:
                    data += sock.recv(65536)
                except (socket.timeout, TimeoutError):
                    pass
                self.assertEqual(len(data.partition(b"\r\n\r\n")[2]), hold)
                self.assertEqual(
                    self.srv.control("POST", "/release")[1]["released"], 1)
            sock.settimeout(10)
            while True:
                chunk = sock.recv(65536)
                if not chunk:
                    break
                data += chunk
        finally:
            sock.close()
        head, _, body = data.partition(b"\r\n\r\n")
        self.assertIn(b"Content-Length: %d" % (len(whole) + 184), head)
        self.assertEqual(body[184:], whole)
        self.assertEqual(self.srv.control("GET", "/state")[1]["held"], 0)

    def path(self, label, query="bytes=0&r=0&f=3&v=33"):
        item = self.demo.item(label)
        pkg = self.demo.package_of(item["cid"])
        return "/%s/%s/%s/%s.dulk?%s" % (pkg["lid"], pkg["seg"], item["cid"],
                                         item["id"], query)

    def test_stalls_hold_one_connection_not_the_others(self):
        for mode in ("accept", "headers"):
            with self.subTest(stall=mode):
                self.srv.control("POST", "/faults", {"host": "dl0",
                                                     "stall": mode,
                                                     "seconds": 3})
                stalled = {}

                def stalled_fetch():
                    conn = self.srv.connection("content", False, 1.0)
                    try:
                        conn.request("GET", self.path("colour/welcome"),
                                     headers={"Host": "dl0.localhost"})
                        resp = conn.getresponse()
                        stalled["status"] = resp.status
                        resp.read()
                    except (socket.timeout, TimeoutError) as e:
                        stalled["timeout"] = e
                    finally:
                        conn.close()
                t = threading.Thread(target=stalled_fetch)
                t.start()
                time.sleep(0.2)
                # Another host is served while that connection hangs.
                self.assertEqual(self.fetch("colour/welcome", host=1).status,
                                 200)
                t.join()
                self.assertIn("timeout", stalled)
                if mode == "headers":
                    self.assertEqual(stalled["status"], 200)
                else:
                    self.assertNotIn("status", stalled)

    def test_bad_faults_are_refused(self):
        cases = [
            {"status": 503},
            {"host": "dl0"},
            {"host": "dl0", "status": 99},
            {"host": "dl0", "status": 503, "cut_after": 5},
            {"host": "dl0", "stall": "forever"},
            {"host": "dl0", "stall": "accept", "seconds": -1},
            {"host": "dl0", "cut_after": -5},
            {"host": "dl0", "hold_at": [500, 100]},
            {"host": "dl0", "hold_at": -1},
            {"host": "dl0", "status": 503, "count": 0},
            [1, 2],
        ]
        for fields in cases:
            with self.subTest(fields=fields):
                status, body = self.srv.control("POST", "/faults", fields)
                self.assertEqual(status, 400)
                self.assertIn("error", body)
        self.assertEqual(self.srv.control("GET", "/faults")[1]["faults"], [])

    # -- bandwidth ----------------------------------------------------------------

    def test_bandwidth_limit_slows_delivery(self):
        # Coarse: 100 kB at 250 kB/s cannot arrive in much under 0.4 s.
        query = "bytes=%d&r=0&f=3&v=33"
        size = len(self.media_bytes("colour/welcome")) + 184
        start = size - 100_000
        cases = [({"global": 250_000}, 0), ({"hosts": {"dl1": 250_000}}, 1)]
        for limits, host in cases:
            with self.subTest(limits=limits):
                self.srv.control("POST", "/bandwidth", limits)
                t0 = time.monotonic()
                body = self.fetch("colour/welcome", host=host,
                                  query=query % start).body
                elapsed = time.monotonic() - t0
                self.assertEqual(len(body), 100_000)
                self.assertGreater(elapsed, 0.3)

    def test_client_that_hangs_up_mid_file_is_logged_as_aborted(self):
        self.srv.control("POST", "/bandwidth", {"hosts": {"dl0": 50_000}})
        conn = self.srv.connection("content", False)
        conn.request("GET", self.path("colour/welcome"),
                     headers={"Host": "dl0.localhost"})
        resp = conn.getresponse()
        resp.read(1000)
        conn.sock.shutdown(socket.SHUT_RDWR)
        conn.close()
        for _ in range(100):
            log = self.srv.control("GET", "/log")[1]["log"]
            ends = [e for e in log if e.get("aborted")]
            if ends:
                break
            time.sleep(0.1)
        self.assertEqual(len(ends), 1)
        self.assertEqual(ends[0]["status"], 200)
        self.assertLess(ends[0]["bytes"],
                        len(self.media_bytes("colour/welcome")))

    # -- the request log -------------------------------------------------------------

    def test_request_log_records_each_request(self):
        self.fetch("colour/welcome", host=1, query="r=4&f=3&v=33&bytes=10")
        self.fetch("colour/welcome", seg="f" * 32)
        # A request of an earlier test may be logged late; skip it. A request is logged once its
        # answer is out, so the client can be told before the log is.
        deadline = time.monotonic() + 10
        while True:
            log = [e for e in self.srv.control("GET", "/log")[1]["log"]
                   if e["query"] == "r=4&f=3&v=33&bytes=10"
                   or "f" * 32 in e["path"]]
            if len(log) >= 2 or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        self.assertEqual(len(log), 2)
        first = log[0]
        self.assertEqual((first["method"], first["host"].split(":")[0],
                          first["query"], first["status"], first["scheme"]),
                         ("GET", "dl1.localhost", "r=4&f=3&v=33&bytes=10", 200,
                          "http"))
        self.assertEqual(first["bytes"],
                         len(self.media_bytes("colour/welcome")) + 184 - 10)
        self.assertEqual(log[1]["status"], 403)
        since = self.srv.control("GET", "/log?since=%d" % first["seq"])[1]
        self.assertIn(log[1]["seq"], [e["seq"] for e in since["log"]])
        self.assertTrue(all(e["seq"] > first["seq"] for e in since["log"]))


if __name__ == "__main__":
    unittest.main()
