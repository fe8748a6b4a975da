"""Application server over real TLS sockets: every request kind, the device
check, bad bodies and pictures."""

import os
import socket
import ssl
import threading
import time
import unittest

from publisher.qxpub import state

from . import support
from .support import (activation, course_request, device, exam_result,
                      exam_start, viewing_report)


class AppServerTest(support.ServerTestCase):
    def setUp(self):
        self.srv.control("POST", "/reset")
        self.single = self.demo.single
        self.lid = self.single["lid"]
        self.cid = self.single["courses"][0]["cid"]

    def activate(self, dev, code=None):
        answer = self.srv.app_post(activation(dev, code or self.single["code"]))
        self.assertEqual(answer.status, 200, answer.body)
        return answer.json()

    # -- version and pictures ----------------------------------------------

    def test_version_answer_is_scriptable(self):
        self.assertEqual(self.srv.app_get("/player/").body, b"33-33")
        self.srv.control("POST", "/version", {"answer": "30-34"})
        self.assertEqual(self.srv.app_get("/player/").body, b"30-34")

    def test_picture_is_served_byte_for_byte(self):
        answer = self.srv.app_get("/img/cover-colour.jpg")
        self.assertEqual(answer.status, 200)
        self.assertEqual(answer.headers["Content-Type"], "image/jpeg")
        with open(os.path.join(self.demo.folder, "img", "cover-colour.jpg"),
                  "rb") as f:
            self.assertEqual(answer.body, f.read())

    def test_hostile_picture_names_are_refused(self):
        cases = [
            ("%2e%2e%2fcatalog.json", 400),
            ("..%2fcodes.json", 400),
            ("..", 400),
            ("..%5ccatalog.json", 400),
            ("%2fetc%2fpasswd", 400),
            ("sub/cover-colour.jpg", 400),
            ("C:%5cwindows", 400),
            ("no-such-picture.png", 404),
            ("", 400),
        ]
        for name, status in cases:
            with self.subTest(name=name):
                answer = self.srv.app_get("/img/" + name)
                self.assertEqual(answer.status, status, answer.body)
                self.assertNotIn(b"packages", answer.body)

    # -- activation ----------------------------------------------------------

    def test_activation_returns_package_documents(self):
        for package in (self.demo.single, self.demo.bundle):
            with self.subTest(package=package["name"]):
                answer = self.activate(device(1), package["code"])
                self.assertEqual(answer["lid"], package["lid"])
                self.assertEqual(answer["seg"], package["seg"])
                self.assertEqual(answer["data"], {"exams": []})
                self.assertEqual([c["_id"] for c in answer["crs"]],
                                 [c["cid"] for c in package["courses"]])
                for c in answer["crs"]:
                    self.assertEqual(c["info"], self.demo.info(c["_id"]))

    def test_wrong_activation_code_is_404(self):
        answer = self.srv.app_post(activation(device(1), "QX-NOPE-NOPE-NOPE"))
        self.assertEqual(answer.status, 404)

    # -- the device check ----------------------------------------------------

    def test_device_that_did_not_activate_gets_403(self):
        self.activate(device(1))
        exam = self.demo.item("colour/final")["id"]
        mid = self.demo.item("colour/welcome")["id"]
        stranger = device(2)
        bodies = {
            "course data": course_request(stranger, self.lid, self.cid, 0),
            "viewing report": viewing_report(stranger, self.lid, self.cid,
                                             mid, [(0, 2)]),
            "exam result": exam_result(stranger, self.lid, self.cid, exam, []),
        }
        for name, body in bodies.items():
            with self.subTest(request=name):
                self.assertEqual(self.srv.app_post(body).status, 403)
        # Exam starts carry no device id: only an activated package counts.
        bundle_exam = self.demo.item("sound/quiz")["id"]
        self.assertEqual(self.srv.app_post(
            exam_start(self.demo.bundle["lid"], bundle_exam)).status, 403)
        self.assertEqual(self.srv.control("GET", "/reports")[1]["reports"], [])

    # -- course data -----------------------------------------------------------

    def test_course_data_carries_documents_and_sync_stamp(self):
        self.activate(device(1))
        answer = self.srv.app_post(course_request(device(1), self.lid,
                                                  self.cid, 0))
        self.assertEqual(answer.status, 200)
        doc = answer.json()
        self.assertEqual(doc["crs"]["info"], self.demo.info(self.cid))
        self.assertEqual(doc["crs"]["data"], self.demo.content(self.cid))
        self.assertEqual(doc["lcn"], {"data": {"exams": []},
                                      "seg": self.single["seg"]})
        stamp = doc["sync"]
        self.assertIsInstance(stamp, int)

        # Up to date: no course part, same stamp.
        same = self.srv.app_post(course_request(device(1), self.lid,
                                                self.cid, stamp)).json()
        self.assertNotIn("crs", same)
        self.assertEqual(same["sync"], stamp)

        # A changed course gets a new stamp and is sent again.
        info = dict(self.demo.info(self.cid), name="Colour and Light, 2nd ed.")
        status, changed = self.srv.control(
            "POST", "/course-changed", {"cid": self.cid, "info": info})
        self.assertEqual(status, 200)
        self.assertGreater(changed["sync"], stamp)
        fresh = self.srv.app_post(course_request(device(1), self.lid,
                                                 self.cid, stamp)).json()
        self.assertEqual(fresh["sync"], changed["sync"])
        self.assertEqual(fresh["crs"]["info"]["name"],
                         "Colour and Light, 2nd ed.")

    def test_course_of_another_package_is_404(self):
        self.activate(device(1))
        other = self.demo.bundle["courses"][0]["cid"]
        answer = self.srv.app_post(course_request(device(1), self.lid, other,
                                                  0))
        self.assertEqual(answer.status, 404)

    # -- exams -----------------------------------------------------------------

    def test_exam_start_sends_scripted_wait(self):
        self.activate(device(1))
        body = exam_start(self.lid, self.demo.item("colour/final")["id"])
        answer = self.srv.app_post(body)
        self.assertEqual(answer.status, 200)
        self.assertIsNone(answer.headers.get("x-wait"))
        for value, header in ((120, "120"), ("soon", "soon"), (0, "0")):
            self.srv.control("POST", "/x-wait", {"value": value})
            self.assertEqual(self.srv.app_post(body).headers.get("x-wait"),
                             header)
        unknown = exam_start(self.lid, "ab" * 12)
        self.assertEqual(self.srv.app_post(unknown).status, 404)

    def test_exam_results_are_marked_and_passes_kept(self):
        dev = device(3)
        self.activate(dev)
        final = self.demo.entry("colour/final")
        qs = [q["_id"] for q in final["items"]]
        # Mark 60 over five questions: two right fail, three right pass.
        fail = [(qs[0], 0), (qs[1], 0), (qs[2], 1)]
        pass_ = [(qs[0], 0), (qs[1], 0), (qs[2], 0), (qs[3], 2)]
        for answers in (fail, pass_):
            self.assertEqual(self.srv.app_post(exam_result(
                dev, self.lid, self.cid, final["_id"], answers)).status, 200)
        reports = self.srv.control("GET", "/reports")[1]["reports"]
        self.assertEqual([(r["kind"], r["counted"], r["passed"])
                          for r in reports], [(111, 2, False), (111, 3, True)])
        self.assertEqual(reports[1]["answers"][3], {"q": qs[3], "opt": 2})
        doc = self.srv.app_post(course_request(dev, self.lid, self.cid,
                                               0)).json()
        self.assertEqual(doc["lcn"]["data"]["exams"], [final["_id"]])

    def test_exam_result_with_foreign_answers_is_400(self):
        dev = device(3)
        self.activate(dev)
        final = self.demo.entry("colour/final")
        q0 = final["items"][0]["_id"]
        cases = {
            "unknown question": [("cd" * 12, 0)],
            "option out of range": [(q0, len(final["items"][0]["opts"]))],
            "question twice": [(q0, 0), (q0, 1)],
        }
        for name, answers in cases.items():
            with self.subTest(case=name):
                body = exam_result(dev, self.lid, self.cid, final["_id"],
                                   answers)
                self.assertEqual(self.srv.app_post(body).status, 400)

    # -- viewing reports ---------------------------------------------------------

    def test_viewing_reports_are_logged_in_order(self):
        dev = device(4)
        self.activate(dev)
        welcome = self.demo.item("colour/welcome")["id"]
        talk = self.demo.item("colour/talk")["id"]
        sent = [(welcome, [(0, 3), (5, 9)]), (talk, [(-1, 32767)]),
                (welcome, [])]
        for mid, ranges in sent:
            answer = self.srv.app_post(viewing_report(dev, self.lid, self.cid,
                                                      mid, ranges))
            self.assertEqual(answer.status, 200)
        reports = self.srv.control("GET", "/reports")[1]["reports"]
        self.assertEqual([(r["mid"], [tuple(p) for p in r["ranges"]])
                          for r in reports], sent)
        self.assertEqual([r["seq"] for r in reports], [1, 2, 3])
        self.assertTrue(all(r["device"] == dev.hex() for r in reports))
        # The same records are in the log file of the state folder.
        with open(os.path.join(self.srv.tmp, "state", "reports.jsonl")) as f:
            self.assertEqual(len(f.readlines()), 3)
        # An article is not a media item.
        article = self.demo.item("colour/article")["id"]
        self.assertEqual(self.srv.app_post(viewing_report(
            dev, self.lid, self.cid, article, [(0, 1)])).status, 404)

    def test_a_report_sent_again_is_recorded_once(self):
        dev = device(7)
        self.activate(dev)
        mid = self.demo.item("colour/welcome")["id"]
        final = self.demo.entry("colour/final")
        passing = [(q["_id"], 0) for q in final["items"]]
        first = viewing_report(dev, self.lid, self.cid, mid, [(0, 1)],
                               rid=bytes(range(16)))
        # Another report with the same content but its own identity counts.
        second = viewing_report(dev, self.lid, self.cid, mid, [(0, 1)],
                                rid=bytes(range(1, 17)))
        result = exam_result(dev, self.lid, self.cid, final["_id"], passing)
        for body in (first, first, second, result, result, first):
            self.assertEqual(self.srv.app_post(body).status, 200)
        reports = self.srv.control("GET", "/reports")[1]["reports"]
        self.assertEqual([(r["kind"], r["rid"]) for r in reports],
                         [(110, bytes(range(16)).hex()),
                          (110, bytes(range(1, 17)).hex()),
                          (111, result[18:34].hex())])
        duplicates = [e for e in self.srv.control("GET", "/log")[1]["log"]
                      if e.get("duplicate")]
        self.assertEqual(len(duplicates), 3)
        # The record survives a restart of the server on the same state.
        restarted = state.State(os.path.join(self.srv.tmp, "state"))
        self.assertIsNone(restarted.add_report(dict(reports[0])))

    def test_base_query_and_content_type_are_checked(self):
        dev = device(8)
        self.activate(dev)
        body = course_request(dev, self.lid, self.cid, 0)
        octet = {"Content-Type": "application/octet-stream"}
        good = "p=1&v=33&u=5a17c0de00d1ce0000c0ffee"
        queries = {
            "no query": "",
            "p missing": "v=33&u=5a17c0de00d1ce0000c0ffee",
            "v missing": "p=1&u=5a17c0de00d1ce0000c0ffee",
            "u missing": "p=1&v=33",
            "wrong p": "p=2&v=33&u=5a17c0de00d1ce0000c0ffee",
            "v not a number": "p=1&v=%252&u=5a17c0de00d1ce0000c0ffee",
            "another publisher": "p=1&v=33&u=000000000000000000000000",
            "key twice": good + "&p=1",
            "unknown key": good + "&x=1",
        }
        for name, query in queries.items():
            with self.subTest(query=name):
                for method, path, data, headers in (
                        ("POST", "/", body, octet),
                        ("GET", "/player/", None, {}),
                        ("GET", "/img/cover-colour.jpg", None, {})):
                    answer = self.srv.request("app", method, path + "?" + query,
                                              "app.localhost", body=data,
                                              headers=headers)
                    self.assertEqual(answer.status, 400, (method, path))
        for ctype in (None, "text/plain", "application/json",
                      "application/x-www-form-urlencoded"):
            with self.subTest(content_type=ctype):
                headers = {} if ctype is None else {"Content-Type": ctype}
                answer = self.srv.request("app", "POST", "/?" + good,
                                          "app.localhost", body=body,
                                          headers=headers)
                self.assertEqual(answer.status, 400)
        # Versions other than the player's own pass: old players ask too.
        answer = self.srv.request("app", "GET", "/player/?p=1&v=30&u="
                                  "5a17c0de00d1ce0000c0ffee", "app.localhost")
        self.assertEqual(answer.status, 200)
        self.assertEqual(self.srv.app_post(body).status, 200)

    # -- bad bodies ----------------------------------------------------------------

    def test_malformed_bodies_get_400(self):
        dev = device(5)
        self.activate(dev)
        mid = self.demo.item("colour/welcome")["id"]
        good_course = course_request(dev, self.lid, self.cid, 0)
        good_view = viewing_report(dev, self.lid, self.cid, mid, [(0, 1)])
        cases = {
            "empty": b"",
            "one byte": b"\x0b",
            "wrong format byte": b"\x0b\x02" + good_course[2:],
            "unknown kind": b"\x63\x01" + bytes(40),
            "course request cut short": good_course[:-3],
            "course request with extra bytes": good_course + b"\x00",
            "half a viewing range": good_view + b"\x00\x01",
            "exam start too short": exam_start(self.lid, mid)[:-1],
            "activation without code": activation(dev, ""),
            "activation code not UTF-8": bytes([10, 1]) + dev + b"\xff\xfe",
            "result without count": bytes([111, 1]) + dev + bytes.fromhex(
                self.lid + self.cid + mid),
        }
        for name, body in cases.items():
            with self.subTest(case=name):
                self.assertEqual(self.srv.app_post(body).status, 400)
        self.assertEqual(self.srv.app_get("/player/").status, 200)

    def test_oversized_and_truncated_bodies_leave_server_running(self):
        answer = self.srv.app_post(bytes([110, 1]) + bytes((1 << 20) + 1))
        self.assertEqual(answer.status, 413)
        # Promise 100 bytes, send 10, hang up.
        raw = socket.create_connection(("127.0.0.1", self.srv.ready["app"]))
        tls = self.srv.ctx.wrap_socket(raw, server_hostname="app.localhost")
        tls.sendall(b"POST / HTTP/1.1\r\nHost: app.localhost\r\n"
                    b"Content-Length: 100\r\n\r\n" + bytes(10))
        tls.close()
        # Plain text on the TLS port is dropped, not answered.
        with socket.create_connection(("127.0.0.1", self.srv.ready["app"]),
                                      timeout=5) as s:
            s.sendall(b"GET /player/ HTTP/1.1\r\nHost: x\r\n\r\n")
            data = b""
            try:
                data = s.recv(100)
            except (ConnectionError, socket.timeout):
                pass
            self.assertFalse(data.startswith(b"HTTP/"))
        self.assertEqual(self.srv.app_get("/player/").body, b"33-33")

    def test_scripted_app_fault_hits_one_request_kind(self):
        dev = device(6)
        self.activate(dev)
        self.srv.control("POST", "/faults",
                         {"host": "app", "kind": 11, "status": 503})
        body = course_request(dev, self.lid, self.cid, 0)
        self.assertEqual(self.srv.app_get("/player/").status, 200)
        self.assertEqual(self.srv.app_post(body).status, 503)
        self.assertEqual(self.srv.app_post(body).status, 200)

    def test_held_answer_says_what_it_said_when_it_was_made(self):
        # A course answer held while a pass is recorded still lacks the
        # pass: it was made first, as a slow answer on the road would be.
        dev = device(8)
        self.activate(dev)
        final = self.demo.entry("colour/final")
        passing = [(q["_id"], 0) for q in final["items"]]
        self.srv.control("POST", "/faults",
                         {"host": "app", "kind": 11, "hold_at": [0]})
        held = {}

        def ask():
            held["answer"] = self.srv.app_post(
                course_request(dev, self.lid, self.cid, 0))

        asker = threading.Thread(target=ask)
        asker.start()
        deadline = time.monotonic() + 10
        while self.srv.control("GET", "/state")[1]["held"] != 1:
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.02)
        self.assertEqual(self.srv.app_post(exam_result(
            dev, self.lid, self.cid, final["_id"], passing)).status, 200)
        self.assertEqual(self.srv.control("POST", "/release")[1]["released"],
                         1)
        asker.join(10)
        self.assertEqual(held["answer"].json()["lcn"]["data"]["exams"], [])
        # The next answer is made after the pass.
        doc = self.srv.app_post(course_request(dev, self.lid, self.cid,
                                               0)).json()
        self.assertEqual(doc["lcn"]["data"]["exams"], [final["_id"]])
        # The log lists the held request last (it ended last) but counts
        # its arrival first.
        log = [e for e in self.srv.control("GET", "/log")[1]["log"]
               if e.get("kind") in (11, 111)]
        self.assertEqual([e["kind"] for e in log], [111, 11, 11])
        self.assertEqual([e["kind"] for e in sorted(log,
                                                    key=lambda e: e["arrival"])],
                         [11, 111, 11])

    def test_body_and_pad_faults_replace_or_grow_the_answer(self):
        dev = device(7)
        self.activate(dev)
        body = course_request(dev, self.lid, self.cid, 0)
        status, _ = self.srv.control("POST", "/faults", {
            "host": "app", "kind": 11, "body": "<html>busy</html>"})
        self.assertEqual(status, 200)
        answer = self.srv.app_post(body)
        self.assertEqual((answer.status, answer.body),
                         (200, b"<html>busy</html>"))
        self.srv.control("POST", "/faults",
                         {"host": "app", "kind": 11, "pad": 100000})
        answer = self.srv.app_post(body)
        self.assertEqual(answer.status, 200)
        self.assertTrue(answer.body.endswith(b" " * 100000))
        self.assertIn("crs", answer.json())  # still the real answer
        for bad in ({"pad": -2}, {"pad": "x"}, {"body": 5}):
            status, _ = self.srv.control("POST", "/faults",
                                         dict(bad, host="app"))
            self.assertEqual(status, 400, bad)

    def test_real_host_names_with_certificate_checks(self):
        try:
            socket.getaddrinfo("app.localhost", None)
        except socket.gaierror:
            self.skipTest("app.localhost does not resolve (libnss-myhostname)")
        import http.client
        ctx = ssl.create_default_context(cafile=self.srv.ready["ca"])
        conn = http.client.HTTPSConnection(
            "app.localhost", self.srv.ready["app"], context=ctx, timeout=10)
        conn.request("GET", "/player/" + self.srv.BASE_QUERY)
        self.assertEqual(conn.getresponse().read(), b"33-33")
        conn.close()
        # A name the certificate does not carry fails the check.
        raw = socket.create_connection(("127.0.0.1", self.srv.ready["app"]))
        with self.assertRaises(ssl.SSLCertVerificationError):
            ctx.wrap_socket(raw, server_hostname="evil.localhost")
        raw.close()


if __name__ == "__main__":
    unittest.main()
