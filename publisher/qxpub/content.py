"""The content servers: media files from a byte position, in the format asked
for, with per-host roles, bandwidth limits and scripted faults."""

import os
import re
import struct

from .httpbase import Handler, HttpError

# Header length per format number; the first byte is the format number.
HEADER_LENGTHS = (186, 184, 186, 184)
MEDIA_PATH = re.compile(
    r"^/([0-9a-fA-F]{24})/([^/]*)/([0-9a-fA-F]{24})/([0-9a-fA-F]{24})(L?)\.dulk$")
CONTENT_HOST = re.compile(r"^dl(\d{1,4})$")
QUERY_KEYS = ("bytes", "r", "f", "v")
CHUNK = 64 * 1024


def media_header(fmt, mid, low, size):
    """The file header: format number, then our own description of the file
    (the player skips everything after the first byte), zero padded."""
    head = (bytes([fmt]) + b"QXM" + bytes.fromhex(mid) + bytes([low])
            + struct.pack(">Q", size))
    return head + bytes(HEADER_LENGTHS[fmt] - len(head))


class ContentHandler(Handler):
    server_kind = "content"

    def route(self, method):
        if method not in ("GET", "HEAD"):
            raise HttpError(405, "method not allowed")
        host_match = CONTENT_HOST.match(self.host_label)
        match = MEDIA_PATH.match(self.url_path)
        item = match.group(4).lower() if match else None
        if self.begin_fault(self.pub.faults.take(self.host_label, item=item)):
            return
        if host_match is None:
            raise HttpError(404, "not a content host")
        if match is None:
            raise HttpError(404, "not a media address")
        host = int(host_match.group(1))
        lid, seg, cid, mid = (match.group(i).lower() for i in (1, 2, 3, 4))
        low = 1 if match.group(5) else 0

        cat = self.pub.catalog
        pkg = cat.package(lid)
        if pkg is None:
            raise HttpError(404, "no such package")
        if seg != pkg["seg"]:
            raise HttpError(403, "wrong package access segment")
        if cat.course_of(lid, cid) is None:
            raise HttpError(404, "no such course in the package")
        media = cat.media_file(cid, mid, low)
        if media is None:
            raise HttpError(404, "no such media file")

        q = self.query_values()
        values = {}
        for key in QUERY_KEYS:
            text = q.get(key)
            if text is None or not (text.isascii() and text.isdigit()):
                raise HttpError(400, "query key %r missing or not a decimal "
                                "number" % key)
            values[key] = int(text)
        fmt = values["f"]
        if fmt >= len(HEADER_LENGTHS):
            raise HttpError(400, "unknown format %d" % fmt)
        self.log_extra.update(item=mid, low=low, start=values["bytes"],
                              format=fmt)

        if not media.held_by(host):
            # Points to the first host that holds the file; the download
            # manager moves to host (status - 300), the player drops this one.
            holder = media.first_holder()
            where = "%s://dl%d.%s:%d%s?%s" % (
                self.scheme, holder, self.host_name.split(".", 1)[1]
                if "." in self.host_name else "localhost",
                self.server.server_port, self.raw_path, self.query)
            self.respond(300 + holder, b"", headers=[("Location", where)])
            return
        self.send_media(media, fmt, values["bytes"])

    def send_media(self, media, fmt, start):
        if self.fault is not None and self.fault.action == "ignore_bytes":
            start = 0
        try:
            f = open(media.path, "rb")
        except OSError:
            raise HttpError(404, "media file missing on this server") from None
        with f:
            size = os.fstat(f.fileno()).st_size
            header = media_header(fmt, media.mid, media.low, size)
            total = len(header) + size
            if start > total:
                # The client holds more than the file has: its copy is not
                # ours, so it must start again from byte 0.
                raise HttpError(500, "byte position beyond the end")
            fault = self.fault
            if fault is not None:
                self.close_connection = True
            # A padded answer says and sends more than the file holds.
            pad = fault.pad if fault is not None and fault.action == "pad" \
                and fault.pad > 0 else 0
            self.start_answer(200, total - start + pad)
            if self.command == "HEAD":
                self.record(200)
                return
            if fault is not None and fault.action == "stall":
                self.wfile.flush()
                self.pub.stopping.wait(fault.seconds)
                self.record(200)
                return
            limit = total - start
            if fault is not None and fault.action == "cut_after":
                limit = min(limit, fault.cut_after)
            if start < len(header):
                first = header[start:]
                f.seek(0)
            else:
                first = b""
                f.seek(start - len(header))
            self.stream(first, f, limit, start)
            if pad and self.bytes_sent == limit:
                self.wfile.write(b" " * pad)
                self.bytes_sent += pad
            self.record(200)

    def stream(self, first, f, limit, start):
        bw = self.pub.bandwidth
        host = self.host_label
        chunk_size = bw.chunk_size(host, CHUNK)
        faults = self.pub.faults
        hold = self.fault if self.fault is not None \
            and self.fault.action == "hold_at" else None
        pending = first
        while self.bytes_sent < limit:
            point = faults.hold_point(hold) if hold is not None else None
            if point is not None and start + self.bytes_sent >= point:
                self.wfile.flush()
                if not faults.hold(hold, self.pub.stopping):
                    self.close_connection = True
                    return
                continue
            if not pending:
                pending = f.read(chunk_size)
                if not pending:
                    break
            step = min(chunk_size, limit - self.bytes_sent)
            if point is not None:
                step = min(step, point - start - self.bytes_sent)
            piece = pending[:step]
            pending = pending[len(piece):]
            if not bw.wait(host, len(piece)):
                self.close_connection = True
                return
            self.wfile.write(piece)
            self.bytes_sent += len(piece)
        self.wfile.flush()
