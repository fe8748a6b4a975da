"""The binary request bodies that the player posts to the application server.

Every body starts with a kind byte and the format byte 1. The identification
fields are the 16-byte device id; a report (viewing report, exam result)
follows it with its own 16-byte identity, made once when the player stores
the report, so that a report sent again is known. Course data requests carry
no closing fields.
"""

import struct

FORMAT = 1
DEVICE_LEN = 16
REPORT_ID_LEN = 16
ID_LEN = 12

ACTIVATE = 10
COURSE = 11
EXAM_START = 50
VIEWING = 110
RESULT = 111

MAX_CODE_BYTES = 256


class BadBody(ValueError):
    """The body does not have the form its kind byte announces."""


class Reader:
    def __init__(self, body):
        self.body = body
        self.pos = 0

    def take(self, n, what):
        if self.pos + n > len(self.body):
            raise BadBody("body ends inside the %s" % what)
        chunk = self.body[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def rest(self):
        chunk = self.body[self.pos:]
        self.pos = len(self.body)
        return chunk

    def hex_id(self, what):
        return self.take(ID_LEN, what).hex()

    def end(self):
        if self.pos != len(self.body):
            raise BadBody("%d unexpected bytes after the %s fields"
                          % (len(self.body) - self.pos, "request"))


def parse(body):
    """Return a dict describing the request; raises BadBody."""
    if len(body) < 2:
        raise BadBody("body shorter than its two leading bytes")
    kind, fmt = body[0], body[1]
    if fmt != FORMAT:
        raise BadBody("unknown format byte %d" % fmt)
    r = Reader(body)
    r.take(2, "leading bytes")
    parser = _PARSERS.get(kind)
    if parser is None:
        raise BadBody("unknown request kind %d" % kind)
    req = parser(r)
    req["kind"] = kind
    return req


def _device(r):
    return r.take(DEVICE_LEN, "device id").hex()


def _report_id(r):
    return r.take(REPORT_ID_LEN, "report identity").hex()


def _activate(r):
    device = _device(r)
    raw = r.rest()
    if not raw or len(raw) > MAX_CODE_BYTES:
        raise BadBody("activation code missing or too long")
    try:
        code = raw.decode("utf-8")
    except UnicodeDecodeError:
        raise BadBody("activation code is not UTF-8") from None
    return {"device": device, "code": code}


def _course(r):
    req = {"device": _device(r), "lid": r.hex_id("package id"),
           "cid": r.hex_id("course id")}
    req["sync"] = struct.unpack(">q", r.take(8, "synchronisation stamp"))[0]
    r.end()
    return req


def _exam_start(r):
    req = {"lid": r.hex_id("package id"), "exam": r.hex_id("exam id")}
    r.end()
    return req


def _viewing(r):
    req = {"device": _device(r), "rid": _report_id(r),
           "lid": r.hex_id("package id"), "cid": r.hex_id("course id"),
           "mid": r.hex_id("media id")}
    raw = r.rest()
    if len(raw) % 4:
        raise BadBody("viewing ranges are not whole pairs")
    req["ranges"] = [list(p) for p in struct.iter_unpack(">hh", raw)]
    return req


def _result(r):
    req = {"device": _device(r), "rid": _report_id(r),
           "lid": r.hex_id("package id"), "cid": r.hex_id("course id"),
           "exam": r.hex_id("exam id"),
           "correct": r.take(1, "correct count")[0]}
    raw = r.rest()
    if len(raw) % (ID_LEN + 1):
        raise BadBody("answers are not whole (question, option) records")
    req["answers"] = [
        {"q": raw[i:i + ID_LEN].hex(), "opt": raw[i + ID_LEN]}
        for i in range(0, len(raw), ID_LEN + 1)]
    return req


_PARSERS = {
    ACTIVATE: _activate,
    COURSE: _course,
    EXAM_START: _exam_start,
    VIEWING: _viewing,
    RESULT: _result,
}
