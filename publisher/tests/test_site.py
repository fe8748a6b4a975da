"""Help site pages, the control interface, and the process itself."""

import json
import os
import re
import socket
import unittest

from . import support
from .support import activation, device, viewing_report


class HelpSiteTest(support.ServerTestCase):
    def get(self, path, tls=True, host="www.localhost"):
        return self.srv.request("help", "GET", path, host, tls=tls)

    def test_every_help_address_the_player_opens(self):
        # path, anchors the page must carry
        pages = [
            ("/player/help/", ["errors", "downloads"]),
            ("/player/help/setting", []),
            ("/player/help/settings", ["aud-err"]),
            ("/player/help/downloads", []),
            ("/player/help/errors", ["net1", "net99", "net203", "fopen",
                                     "fread", "fwrite", "fspace", "fparse"]),
            ("/player/", ["p1"]),
            ("/player/help/../", ["p1"]),
        ]
        for lang in ("en", "fa", "ar", "ku"):
            for path, anchors in pages:
                for tls in (True, False):
                    with self.subTest(lang=lang, path=path, tls=tls):
                        answer = self.get("/" + lang + path, tls=tls)
                        self.assertEqual(answer.status, 200)
                        self.assertEqual(answer.headers["Content-Type"],
                                         "text/html; charset=utf-8")
                        ids = re.findall(rb'id="([^"]+)"', answer.body)
                        for anchor in anchors:
                            self.assertIn(anchor.encode(), ids)
        # The application button opens the site host without its first label.
        self.assertEqual(self.get("/", host="localhost").status, 200)

    def test_course_support_and_download_pages(self):
        single, bundle = self.demo.single, self.demo.bundle
        cid = bundle["courses"][1]["cid"]
        cases = [
            ("/en/%s/%s" % (bundle["lid"], cid), 200),
            ("/fa/%s/%s" % (single["lid"], cid), 404),
            ("/en/%s/%s/" % (bundle["lid"], bundle["seg"]), 200),
            ("/en/%s/%s/" % (bundle["lid"], single["seg"]), 403),
            ("/en/%s/%s/" % ("ab" * 12, bundle["seg"]), 404),
            ("/xx/player/help/", 404),
            ("/en/player/help/nothing", 404),
        ]
        for path, status in cases:
            with self.subTest(path=path):
                self.assertEqual(self.get(path).status, status)
        page = self.get("/en/%s/%s/" % (bundle["lid"], bundle["seg"])).body
        for c in bundle["courses"]:
            self.assertIn(('id="%s"' % c["cid"]).encode(), page)


class ControlAndProcessTest(unittest.TestCase):
    def setUp(self):
        self.demo = support.Demo(support.demo_folder())
        self.srv = support.Server(self.demo.folder)

    def tearDown(self):
        self.srv.stop()

    def test_ready_file_and_clean_stop(self):
        ready = self.srv.ready
        self.assertEqual(json.loads(self.srv.stdout_line), ready)
        self.assertEqual(set(ready), {"app", "content", "help", "control",
                                      "ca", "pid"})
        self.assertTrue(os.path.isabs(ready["ca"]))
        self.assertEqual(ready["pid"], self.srv.proc.pid)
        # Every service listens on both loopback addresses.
        for service in ("app", "content", "help", "control"):
            for family, addr in ((socket.AF_INET, "127.0.0.1"),
                                 (socket.AF_INET6, "::1")):
                with self.subTest(service=service, addr=addr):
                    with socket.socket(family) as s:
                        s.settimeout(5)
                        s.connect((addr, ready[service]))
        self.assertEqual(self.srv.stop(), 0)

    def test_stop_while_a_connection_stalls(self):
        self.srv.control("POST", "/faults", {"host": "dl0", "stall": "headers",
                                             "seconds": 300})
        conn = self.srv.connection("content", False, 30)
        conn.request("GET", "/x/y.dulk", headers={"Host": "dl0.localhost"})
        conn.getresponse()
        # stop() kills after 10 s, which would show as a non-zero exit.
        self.assertEqual(self.srv.stop(), 0)
        conn.close()

    def test_reset_forgets_scripted_state(self):
        dev = device(9)
        single = self.demo.single
        self.srv.app_post(activation(dev, single["code"]))
        cid = single["courses"][0]["cid"]
        mid = self.demo.item("colour/welcome")["id"]
        report = viewing_report(dev, single["lid"], cid, mid, [(0, 1)])
        self.assertEqual(self.srv.app_post(report).status, 200)
        self.srv.control("POST", "/version", {"answer": "1-2"})
        self.srv.control("POST", "/x-wait", {"value": 5})
        self.srv.control("POST", "/faults", {"host": "dl3", "status": 404})
        self.srv.control("POST", "/bandwidth", {"global": 1000})
        self.srv.control("POST", "/course-changed", {"cid": cid})

        status, _ = self.srv.control("POST", "/reset",
                                     {"keep": ["activations"]})
        self.assertEqual(status, 200)
        state = self.srv.control("GET", "/state")[1]
        self.assertEqual((state["version"], state["x_wait"], state["faults"]),
                         ("33-33", None, []))
        self.assertEqual(state["bandwidth"], {"global": None, "hosts": {}})
        self.assertEqual(state["sync"][cid],
                         self.demo.catalog["courses"][cid]["sync"])
        self.assertEqual(self.srv.control("GET", "/reports")[1]["reports"], [])
        self.assertEqual(self.srv.app_post(report).status, 200)  # kept

        self.srv.control("POST", "/reset")
        self.assertEqual(self.srv.app_post(report).status, 403)
        self.assertEqual(self.srv.control("GET", "/activations")[1],
                         {"activations": {}})

    def test_control_refuses_bad_requests(self):
        cases = [
            ("GET", "/nothing", None, 404),
            ("GET", "/version", None, 405),
            ("POST", "/version", {"answer": 33}, 400),
            ("POST", "/x-wait", {}, 400),
            ("POST", "/x-wait", {"value": [1]}, 400),
            ("POST", "/bandwidth", {"global": -5}, 400),
            ("POST", "/bandwidth", {"hosts": [1]}, 400),
            ("POST", "/course-changed", {"cid": "ab" * 12}, 404),
            ("POST", "/course-changed", {"cid": "x", "data": {}}, 400),
            ("POST", "/reset", {"keep": "all"}, 400),
            ("GET", "/log?since=abc", None, 400),
        ]
        for method, path, body, status in cases:
            with self.subTest(method=method, path=path, body=body):
                self.assertEqual(self.srv.control(method, path, body)[0],
                                 status)
        answer = self.srv.request("control", "POST", "/version", "127.0.0.1",
                                  body=b"{not json", tls=False)
        self.assertEqual(answer.status, 400)
        self.assertEqual(self.srv.control("GET", "/state")[0], 200)


if __name__ == "__main__":
    unittest.main()
