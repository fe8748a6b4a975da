"""The application server: version check, pictures, package activation,
course data, exam start, viewing reports and exam results."""

import mimetypes
import os

from . import envelope
from .httpbase import Handler, HttpError

PICTURE_TYPES = {".png": "image/png", ".jpg": "image/jpeg",
                 ".jpeg": "image/jpeg", ".gif": "image/gif",
                 ".webp": "image/webp", ".svg": "image/svg+xml"}


def percent(correct, total):
    """Share of correct answers in whole percent, halves rounded up."""
    if total == 0:
        return 0
    return (correct * 200 + total) // (2 * total)


class AppHandler(Handler):
    server_kind = "app"

    def route(self, method):
        # Read before any refusal, so that the client sees the answer.
        body = self.read_body() if method == "POST" else b""
        self.check_base_query()
        if method in ("GET", "HEAD"):
            if self.url_path == "/player/":
                return self.version()
            if self.url_path.startswith("/img/"):
                return self.picture(self.url_path[len("/img/"):])
            raise HttpError(404, "not found")
        if method == "POST" and self.url_path == "/":
            return self.post(body)
        if method == "POST":
            raise HttpError(404, "not found")
        raise HttpError(405, "method not allowed")

    def check_base_query(self):
        """Every request carries the base address's query as the player
        builds it: p=1, v=the player's version, u=the publisher id."""
        values = self.query_values()
        if sorted(values) != ["p", "u", "v"]:
            raise HttpError(400, "the query must carry p, v and u")
        if values["p"] != "1":
            raise HttpError(400, "unknown protocol p")
        if not (values["v"].isascii() and values["v"].isdigit()):
            raise HttpError(400, "the version v is not a number")
        if values["u"] != self.pub.publisher_id:
            raise HttpError(400, "unknown publisher u")

    def respond(self, status, body=b"", ctype="text/plain; charset=utf-8",
                headers=()):
        # A hold fault keeps the answer, made in full, before its first byte
        # until it is released: what it says was decided when it was made.
        fault = self.fault
        if fault is not None and fault.action == "hold_at" \
                and self.pub.faults.hold_point(fault) is not None:
            self.wfile.flush()
            if not self.pub.faults.hold(fault, self.pub.stopping):
                self.close_connection = True
                self.record(0, aborted=True)
                return
        super().respond(status, body, ctype, headers)

    # -- GET ---------------------------------------------------------------

    def version(self):
        if self.begin_fault(self.pub.faults.take("app", kind="version")):
            return
        self.respond(200, self.pub.state.version)

    def picture(self, name):
        if self.begin_fault(self.pub.faults.take("app", kind="img")):
            return
        path = self.pub.catalog.image_path(name)
        if path is None:
            raise HttpError(400, "bad picture name")
        try:
            with open(path, "rb") as f:
                data = f.read()
        except (FileNotFoundError, IsADirectoryError, NotADirectoryError):
            raise HttpError(404, "no such picture") from None
        ext = os.path.splitext(name)[1].lower()
        ctype = PICTURE_TYPES.get(ext) or mimetypes.guess_type(name)[0] \
            or "application/octet-stream"
        self.respond(200, data, ctype)

    # -- POST --------------------------------------------------------------

    def post(self, body):
        ctype = (self.headers.get("Content-Type") or "").split(";")[0]
        if ctype.strip().lower() != "application/octet-stream":
            raise HttpError(400, "the body must be application/octet-stream")
        try:
            req = envelope.parse(body)
        except envelope.BadBody as e:
            raise HttpError(400, str(e)) from None
        kind = req["kind"]
        self.log_extra["kind"] = kind
        if self.begin_fault(self.pub.faults.take("app", kind=kind)):
            return
        {envelope.ACTIVATE: self.activate,
         envelope.COURSE: self.course_data,
         envelope.EXAM_START: self.exam_start,
         envelope.VIEWING: self.viewing_report,
         envelope.RESULT: self.exam_result}[kind](req)

    def _activated(self, req):
        if not self.pub.state.is_activated(req["device"], req["lid"]):
            raise HttpError(403, "this device has not activated the package")
        course = self.pub.catalog.course_of(req["lid"], req["cid"])
        if course is None:
            raise HttpError(404, "no such course in the package")
        return course

    def activate(self, req):
        cat = self.pub.catalog
        lid = cat.package_by_code(req["code"])
        if lid is None:
            raise HttpError(404, "unknown activation code")
        doc = self.pub.state.activate(req["device"], lid)
        self.respond_json(200, {
            "lid": lid,
            "seg": cat.package(lid)["seg"],
            "data": doc,
            "crs": [{"_id": c.cid, "info": c.info}
                    for c in cat.courses_of(lid)],
        })

    def course_data(self, req):
        course = self._activated(req)
        answer = {
            "sync": course.sync,
            "lcn": {"data": self.pub.state.user_doc(req["device"], req["lid"]),
                    "seg": self.pub.catalog.package(req["lid"])["seg"]},
        }
        # A player that is up to date keeps its stored documents.
        if req["sync"] != course.sync:
            answer["crs"] = {"info": course.info, "data": course.data}
        self.respond_json(200, answer)

    def exam_start(self, req):
        if not self.pub.state.package_activated(req["lid"]):
            raise HttpError(403, "the package has not been activated")
        if self.pub.catalog.exam(req["lid"], req["exam"]) is None:
            raise HttpError(404, "no such exam in the package")
        wait = self.pub.state.x_wait
        headers = [] if wait is None else [("x-wait", str(wait))]
        self.respond(200, b"", headers=headers)

    def viewing_report(self, req):
        course = self._activated(req)
        entry = course.entry(req["mid"])
        if entry is None or entry.get("type") not in ("vid", "aud"):
            raise HttpError(404, "no such media item in the course")
        self._record({
            "kind": req["kind"], "device": req["device"], "rid": req["rid"],
            "lid": req["lid"], "cid": req["cid"], "mid": req["mid"],
            "ranges": req["ranges"]})
        self.respond(200, b"")

    def _record(self, report):
        """Records a report once; a report sent again is answered alike,
        since the player cannot know that its first answer arrived."""
        if self.pub.state.add_report(report) is None:
            self.log_extra["duplicate"] = True
            return False
        return True

    def exam_result(self, req):
        course = self._activated(req)
        entry = course.entry(req["exam"])
        if entry is None or entry.get("type") != "exm":
            raise HttpError(404, "no such exam in the course")
        questions = {}
        for q in entry.get("items") or []:
            if isinstance(q, dict) and isinstance(q.get("_id"), str):
                questions[q["_id"].lower()] = len(q.get("opts") or [])
        seen = set()
        for a in req["answers"]:
            if a["q"] not in questions or a["q"] in seen:
                raise HttpError(400, "answer for an unknown or repeated question")
            if a["opt"] >= questions[a["q"]]:
                raise HttpError(400, "answer outside the question's options")
            seen.add(a["q"])
        # Marked here from the answers, not from the count the player sends.
        counted = sum(1 for a in req["answers"] if a["opt"] == 0)
        exam = entry.get("exam") or {}
        mark = exam.get("mark", 0) if isinstance(exam.get("mark"), int) else 0
        passed = percent(counted, len(questions)) >= mark
        recorded = self._record({
            "kind": req["kind"], "device": req["device"], "rid": req["rid"],
            "lid": req["lid"], "cid": req["cid"], "exam": req["exam"],
            "correct": req["correct"], "answers": req["answers"],
            "counted": counted, "passed": passed})
        if recorded and passed:
            # Stored as the content document writes it: the player compares
            # the ids exactly.
            self.pub.state.add_passed_exam(req["device"], req["lid"],
                                           entry["_id"])
        self.respond(200, b"")
