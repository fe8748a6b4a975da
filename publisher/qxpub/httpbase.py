"""Threaded listeners (plain, TLS, or either by the first byte) and the
request handler base that every server of the stand-in shares."""

import http.server
import json
import socket
import socketserver
import ssl
import sys
import time
import traceback
import urllib.parse

from . import faults

MAX_BODY = 1 << 20  # request bodies above 1 MiB are refused
MAX_DRAIN = 16 << 20  # a refused body up to this size is read and dropped
FIRST_BYTE_TIMEOUT = 15  # seconds a new connection may stay silent
IDLE_TIMEOUT = 60  # seconds a kept-alive connection may idle
BODY_TIMEOUT = 15  # seconds a started body may pause before it counts as lost
TLS_RECORD = 0x16  # first byte of a TLS handshake record


class HttpError(Exception):
    def __init__(self, status, message=""):
        super().__init__(message)
        self.status = status
        self.message = message


class Listener(socketserver.ThreadingMixIn, http.server.HTTPServer):
    """mode: "plain", "tls", or "sniff" (TLS when the first byte is 0x16).
    The handshake runs in the connection's own thread, so a client that
    stalls mid-handshake never holds up the accept loop."""

    daemon_threads = True
    allow_reuse_address = True
    block_on_close = False

    def __init__(self, address, family, handler, mode, publisher):
        self.address_family = family
        self.mode = mode
        self.publisher = publisher
        super().__init__(address, handler)

    def server_bind(self):
        if self.address_family == socket.AF_INET6:
            self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
        # HTTPServer.server_bind would look up the host's full name, which
        # can hang on a machine without a name server.
        socketserver.TCPServer.server_bind(self)
        self.server_name = "localhost"
        self.server_port = self.socket.getsockname()[1]

    def finish_request(self, request, client_address):
        try:
            request.settimeout(FIRST_BYTE_TIMEOUT)
            if self.mode == "sniff":
                first = request.recv(1, socket.MSG_PEEK)
                if not first:
                    return
                use_tls = first[0] == TLS_RECORD
            else:
                use_tls = self.mode == "tls"
            if use_tls:
                request = self.publisher.tls_context.wrap_socket(
                    request, server_side=True)
        except (OSError, ssl.SSLError):
            return  # silent or failed handshake: drop the connection
        self.RequestHandlerClass(request, client_address, self)

    def handle_error(self, request, client_address):
        if self.publisher.verbose:
            super().handle_error(request, client_address)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "QxPublisher/1.0"
    timeout = IDLE_TIMEOUT
    server_kind = "?"  # "app", "content", "help", "control"

    # -- plumbing ----------------------------------------------------------

    def version_string(self):
        return self.server_version

    @property
    def pub(self):
        return self.server.publisher

    @property
    def scheme(self):
        return "https" if isinstance(self.connection, ssl.SSLSocket) else "http"

    def log_message(self, fmt, *args):
        if self.pub.verbose:
            sys.stderr.write("%s %s %s\n" % (self.server_kind,
                                              self.address_string(),
                                              fmt % args))

    def parse_target(self):
        parts = urllib.parse.urlsplit(self.path)
        self.url_path = urllib.parse.unquote(parts.path)
        self.raw_path = parts.path
        self.query = parts.query
        self.host = (self.headers.get("Host") or "").strip().lower()
        name = self.host
        if name.startswith("["):
            name = name[1:name.find("]")] if "]" in name else name
        elif ":" in name:
            name = name.rsplit(":", 1)[0]
        self.host_name = name
        self.host_label = name.split(".", 1)[0] if "." in name else name
        self.bytes_sent = 0
        self.status_sent = 0
        self.fault = None
        self.log_extra = {}
        self.logged = False
        # The log lists requests as they end; this is the order they came in.
        self.arrival = self.pub.state.next_arrival()

    def do_GET(self):
        self.dispatch("GET")

    def do_HEAD(self):
        self.dispatch("HEAD")

    def do_POST(self):
        self.dispatch("POST")

    def do_PUT(self):
        self.dispatch("PUT")

    def do_DELETE(self):
        self.dispatch("DELETE")

    def dispatch(self, method):
        self.parse_target()
        try:
            self.route(method)
        except HttpError as e:
            self.respond(e.status, (e.message or "") + "\n")
        except (ConnectionError, TimeoutError, ssl.SSLError):
            # The client went away (or stopped reading) mid-answer.
            self.close_connection = True
            self.record(self.status_sent, aborted=True)
        except Exception:  # a fault here must never stop the server
            traceback.print_exc()
            if not self.logged:
                try:
                    self.respond(500, "internal error\n")
                except OSError:
                    self.close_connection = True
        if not self.logged:
            self.record(0)

    def route(self, method):
        raise HttpError(404, "not found")

    # -- answers -----------------------------------------------------------

    def record(self, status, **extra):
        if self.logged:
            return
        self.logged = True
        entry = {"server": self.server_kind, "scheme": self.scheme,
                 "method": self.command, "host": self.host,
                 "path": self.url_path, "query": self.query,
                 "status": status, "bytes": self.bytes_sent,
                 "arrival": self.arrival}
        entry.update(self.log_extra)
        entry.update(extra)
        if self.server_kind != "control":
            self.pub.state.log_request(entry)

    def start_answer(self, status, length, ctype="application/octet-stream",
                     headers=()):
        self.status_sent = status
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(length))
        for name, value in headers:
            self.send_header(name, value)
        if self.close_connection:
            self.send_header("Connection", "close")
        self.end_headers()

    def respond(self, status, body=b"", ctype="text/plain; charset=utf-8",
                headers=()):
        if isinstance(body, str):
            body = body.encode("utf-8")
        if status >= 400:
            # The body of a refused request may still sit unread on the
            # socket; a fresh connection is the safe way on.
            self.close_connection = True
        fault = self.fault
        if fault is not None and fault.action == "pad":
            return self.respond_padded(status, body, ctype, headers, fault.pad)
        if fault is not None and fault.action in ("cut_after", "stall"):
            self.close_connection = True
        self.start_answer(status, len(body), ctype, headers)
        if self.command != "HEAD":
            if fault is not None and fault.action == "cut_after":
                body = body[:fault.cut_after]
            elif fault is not None and fault.action == "stall":
                self.wfile.flush()
                self.pub.stopping.wait(fault.seconds)
                body = b""
            self.wfile.write(body)
            self.bytes_sent += len(body)
        self.record(status)

    def respond_padded(self, status, body, ctype, headers, pad):
        """The real answer followed by pad spaces, sent as they go; pad -1
        sends spaces without a Content-Length until the client leaves (or a
        bound is reached)."""
        self.close_connection = True
        self.status_sent = status
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        if pad >= 0:
            self.send_header("Content-Length", str(len(body) + pad))
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.bytes_sent += len(body)
        left = pad if pad >= 0 else faults.MAX_PAD_BYTES
        end = time.monotonic() + faults.MAX_PAD_SECONDS
        spaces = b" " * 65536
        while left > 0 and not self.pub.stopping.is_set() \
                and time.monotonic() < end:
            n = min(left, len(spaces))
            self.wfile.write(spaces[:n])
            self.bytes_sent += n
            left -= n
        self.record(status)

    def begin_fault(self, fault):
        """Acts on a fault that replaces the answer. True when the request
        is done; cuts and header stalls happen later, while answering."""
        self.fault = fault
        if fault is None:
            return False
        self.log_extra["fault"] = fault.action
        if fault.action == "status":
            self.fault = None
            self.respond(fault.status, "scripted fault\n")
            return True
        if fault.action == "body":
            self.fault = None
            self.respond(200, fault.body, "text/html; charset=utf-8")
            return True
        if fault.action == "stall" and fault.stall == "accept":
            self.close_connection = True
            self.pub.stopping.wait(fault.seconds)
            self.record(0)
            return True
        return False

    def respond_json(self, status, obj, headers=()):
        self.respond(status, json.dumps(obj, ensure_ascii=False),
                     "application/json; charset=utf-8", headers)

    def read_body(self):
        if "chunked" in (self.headers.get("Transfer-Encoding") or "").lower():
            raise HttpError(411, "send the body with a Content-Length")
        length = self.headers.get("Content-Length")
        if length is None:
            return b""  # HTTP/1.1: no length and no chunking is no body
        try:
            n = int(length)
        except ValueError:
            raise HttpError(400, "bad Content-Length") from None
        if n < 0:
            raise HttpError(400, "bad Content-Length")
        if n > MAX_BODY:
            self.close_connection = True
            if n <= MAX_DRAIN:
                # Reading it first lets the client see the answer instead
                # of a reset connection.
                self.connection.settimeout(BODY_TIMEOUT)
                try:
                    left = n
                    while left > 0:
                        chunk = self.rfile.read1(min(left, 65536))
                        if not chunk:
                            break
                        left -= len(chunk)
                except TimeoutError:
                    pass
            raise HttpError(413, "body larger than %d bytes" % MAX_BODY)
        body = b""
        self.connection.settimeout(BODY_TIMEOUT)
        try:
            while len(body) < n:
                chunk = self.rfile.read1(n - len(body))
                if not chunk:
                    self.close_connection = True
                    raise HttpError(400, "body shorter than its Content-Length")
                body += chunk
        except TimeoutError:
            self.close_connection = True
            raise HttpError(408, "body did not arrive in time") from None
        finally:
            self.connection.settimeout(self.timeout)
        return body

    def query_values(self):
        """Query keys with single values; a repeated key is refused."""
        out = {}
        for key, value in urllib.parse.parse_qsl(self.query,
                                                 keep_blank_values=True):
            if key in out:
                raise HttpError(400, "query key %r given twice" % key)
            out[key] = value
        return out
