"""The control interface: plain HTTP with JSON bodies on loopback, so that a
test can script the servers and read what they received. Endpoints are
listed in docs/protocol.md."""

import json

from .faults import FaultError
from .httpbase import Handler, HttpError


class ControlHandler(Handler):
    server_kind = "control"

    def route(self, method):
        routes = {
            ("GET", "/state"): self.get_state,
            ("POST", "/version"): self.set_version,
            ("POST", "/x-wait"): self.set_x_wait,
            ("GET", "/faults"): self.get_faults,
            ("POST", "/faults"): self.add_fault,
            ("DELETE", "/faults"): self.clear_faults,
            ("POST", "/release"): self.release,
            ("GET", "/bandwidth"): self.get_bandwidth,
            ("POST", "/bandwidth"): self.set_bandwidth,
            ("GET", "/reports"): self.get_reports,
            ("GET", "/log"): self.get_log,
            ("GET", "/activations"): self.get_activations,
            ("POST", "/course-changed"): self.course_changed,
            ("POST", "/reset"): self.reset,
        }
        handler = routes.get((method, self.url_path.rstrip("/") or "/"))
        if handler is None:
            if any(path == self.url_path.rstrip("/") for _, path in routes):
                raise HttpError(405, "method not allowed")
            raise HttpError(404, "no such endpoint")
        try:
            handler()
        except FaultError as e:
            raise HttpError(400, str(e)) from None

    def respond(self, status, body=b"", ctype="text/plain; charset=utf-8",
                headers=()):
        if status >= 400 and not ctype.startswith("application/json"):
            text = body.decode() if isinstance(body, bytes) else body
            body = json.dumps({"error": text.strip()})
            ctype = "application/json; charset=utf-8"
        super().respond(status, body, ctype, headers)

    def json_body(self):
        body = self.read_body()
        if not body:
            return {}
        try:
            obj = json.loads(body)
        except (ValueError, UnicodeDecodeError):
            raise HttpError(400, "body is not JSON") from None
        if not isinstance(obj, dict):
            raise HttpError(400, "body must be a JSON object")
        return obj

    def since(self):
        text = self.query_values().get("since", "0")
        if not (text.isascii() and text.isdigit()):
            raise HttpError(400, '"since" must be a whole number')
        return int(text)

    # -- endpoints ---------------------------------------------------------

    def get_state(self):
        pub = self.pub
        self.respond_json(200, {
            "version": pub.state.version,
            "x_wait": pub.state.x_wait,
            "faults": pub.faults.list(),
            "held": pub.faults.held(),
            "bandwidth": pub.bandwidth.describe(),
            "sync": {cid: c.sync for cid, c in pub.catalog.courses.items()},
        })

    def set_version(self):
        answer = self.json_body().get("answer")
        if not isinstance(answer, str):
            raise HttpError(400, '"answer" must be a string such as "33-33"')
        self.pub.state.version = answer
        self.respond_json(200, {"version": answer})

    def set_x_wait(self):
        body = self.json_body()
        if "value" not in body:
            raise HttpError(400, '"value" is required (null: no header)')
        value = body["value"]
        if value is not None and not isinstance(value, (int, str)):
            raise HttpError(400, '"value" must be an integer, a string or null')
        self.pub.state.x_wait = value
        self.respond_json(200, {"x_wait": value})

    def get_faults(self):
        self.respond_json(200, {"faults": self.pub.faults.list()})

    def add_fault(self):
        fault = self.pub.faults.add(self.json_body())
        self.respond_json(200, {"fault": fault})

    def clear_faults(self):
        self.pub.faults.clear()
        self.respond_json(200, {"faults": []})

    def release(self):
        self.respond_json(200, {"released": self.pub.faults.release()})

    def get_bandwidth(self):
        self.respond_json(200, self.pub.bandwidth.describe())

    def set_bandwidth(self):
        body = self.json_body()
        hosts = body.get("hosts") or {}
        if not isinstance(hosts, dict):
            raise HttpError(400, '"hosts" must map host labels to rates')
        self.pub.bandwidth.set(body.get("global"), hosts)
        self.respond_json(200, self.pub.bandwidth.describe())

    def get_reports(self):
        self.respond_json(200, {"reports": self.pub.state.reports(self.since())})

    def get_log(self):
        self.respond_json(200, {"log": self.pub.state.request_log(self.since())})

    def get_activations(self):
        self.respond_json(200, {"activations": self.pub.state.activations()})

    def course_changed(self):
        body = self.json_body()
        cid = body.get("cid")
        info, data = body.get("info"), body.get("data")
        if info is not None and not isinstance(info, dict):
            raise HttpError(400, '"info" must be an object')
        if data is not None and not isinstance(data, list):
            raise HttpError(400, '"data" must be an array')
        sync = self.pub.catalog.mark_changed(str(cid).lower(), info, data)
        if sync is None:
            raise HttpError(404, "no such course")
        self.respond_json(200, {"cid": str(cid).lower(), "sync": sync})

    def reset(self):
        keep = self.json_body().get("keep") or []
        if not isinstance(keep, list):
            raise HttpError(400, '"keep" must be a list')
        self.pub.reset(keep)
        self.respond_json(200, {"reset": True, "kept": keep})
