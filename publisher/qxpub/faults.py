"""Scripted faults and bandwidth limits, set through the control interface."""

import threading
import time

ACTIONS = ("status", "cut_after", "stall", "body", "pad", "ignore_bytes")
STALL_MODES = ("accept", "headers")
MAX_STALL_SECONDS = 600
# An endless padded answer still ends: after this many bytes or seconds.
MAX_PAD_BYTES = 1 << 30
MAX_PAD_SECONDS = 60


class FaultError(ValueError):
    pass


class Fault:
    def __init__(self, fields):
        if not isinstance(fields, dict):
            raise FaultError("a fault is a JSON object")
        self.host = fields.get("host")
        if not isinstance(self.host, str) or not self.host:
            raise FaultError('"host" must name a host label such as "dl0", '
                             '"app", "help" or "*"')
        self.host = self.host.lower()
        self.item = fields.get("item")
        self.kind = fields.get("kind")
        self.count = fields.get("count", 1)
        if not isinstance(self.count, int) or self.count == 0 or self.count < -1:
            raise FaultError('"count" must be a positive integer, or -1 for '
                             'every request until cleared')
        actions = [a for a in ACTIONS if a in fields]
        if len(actions) != 1:
            raise FaultError('a fault has exactly one of "status", '
                             '"cut_after", "stall", "body", "pad", "ignore_bytes"')
        self.action = actions[0]
        self.status = fields.get("status")
        self.cut_after = fields.get("cut_after")
        self.stall = fields.get("stall")
        self.seconds = fields.get("seconds", 0)
        # "body": a 200 with this text instead of the answer (a captive portal's page);
        # "pad": the real answer followed by spaces; "ignore_bytes": the media from byte 0
        # whatever the client holds.
        self.body = fields.get("body")
        self.pad = fields.get("pad")
        self.ignore_bytes = fields.get("ignore_bytes")
        if self.action == "ignore_bytes" and self.ignore_bytes is not True:
            raise FaultError('"ignore_bytes" must be true')
        if self.action == "status" and not (isinstance(self.status, int)
                                            and 100 <= self.status <= 599):
            raise FaultError('"status" must be an HTTP status 100..599')
        if self.action == "cut_after" and not (
                isinstance(self.cut_after, int) and self.cut_after >= 0):
            raise FaultError('"cut_after" must be a byte count >= 0')
        if self.action == "body" and not isinstance(self.body, str):
            raise FaultError('"body" must be the text of the answer')
        if self.action == "pad" and not (
                isinstance(self.pad, int) and self.pad >= -1):
            raise FaultError('"pad" must be a byte count >= 0, or -1 for '
                             'no end')
        if self.action == "stall":
            if self.stall not in STALL_MODES:
                raise FaultError('"stall" must be "accept" or "headers"')
            if not (isinstance(self.seconds, (int, float))
                    and 0 <= self.seconds <= MAX_STALL_SECONDS):
                raise FaultError('"seconds" must be 0..%d' % MAX_STALL_SECONDS)

    def matches(self, host, item, kind):
        if self.host == "*":
            if not host.startswith("dl"):
                return False
        elif self.host != host:
            return False
        if self.item is not None and self.item != item:
            return False
        if self.kind is not None and self.kind != kind:
            return False
        return True

    def describe(self):
        d = {"host": self.host, "count": self.count, self.action:
             getattr(self, self.action)}
        if self.action == "stall":
            d["seconds"] = self.seconds
        if self.item is not None:
            d["item"] = self.item
        if self.kind is not None:
            d["kind"] = self.kind
        return d


class Faults:
    def __init__(self):
        self._lock = threading.Lock()
        self._faults = []

    def add(self, fields):
        fault = Fault(fields)
        with self._lock:
            self._faults.append(fault)
        return fault.describe()

    def take(self, host, item=None, kind=None):
        """The first armed fault for this request, used up by one count."""
        with self._lock:
            for f in self._faults:
                if f.matches(host, item, kind):
                    if f.count > 0:
                        f.count -= 1
                        if f.count == 0:
                            self._faults.remove(f)
                    return f
        return None

    def list(self):
        with self._lock:
            return [f.describe() for f in self._faults]

    def clear(self):
        with self._lock:
            self._faults = []


class Pacer:
    """Spaces out sends to a steady rate (bytes per second)."""

    def __init__(self, rate):
        self.rate = rate
        self._next = time.monotonic()
        self._lock = threading.Lock()

    def reserve(self, n):
        """Returns the moment at which n bytes may go."""
        with self._lock:
            now = time.monotonic()
            start = max(now, self._next)
            self._next = start + n / self.rate
            return start


class Bandwidth:
    """A global limit over all content traffic and one per content host."""

    def __init__(self, stop_event):
        self._lock = threading.Lock()
        self._global = None
        self._hosts = {}
        self._stop = stop_event

    def set(self, global_rate=None, hosts=None):
        def check(v):
            if v is not None and not (isinstance(v, (int, float)) and v > 0):
                raise FaultError("a rate is a positive number of bytes per "
                                 "second, or null for no limit")
            return v
        check(global_rate)
        for v in (hosts or {}).values():
            check(v)
        with self._lock:
            self._global = Pacer(global_rate) if global_rate else None
            self._hosts = {h.lower(): Pacer(v) for h, v in (hosts or {}).items()
                           if v}

    def describe(self):
        with self._lock:
            return {"global": self._global.rate if self._global else None,
                    "hosts": {h: p.rate for h, p in self._hosts.items()}}

    def limited(self, host):
        with self._lock:
            return self._global is not None or host in self._hosts

    def chunk_size(self, host, default):
        """Smaller chunks under a limit keep the pace smooth."""
        with self._lock:
            rates = [p.rate for p in (self._global, self._hosts.get(host))
                     if p is not None]
        if not rates:
            return default
        return max(1024, min(default, int(min(rates) / 20)))

    def wait(self, host, n):
        """Blocks until n bytes to this host are within the limits.
        Returns False when the server is stopping."""
        with self._lock:
            pacers = [p for p in (self._global, self._hosts.get(host))
                      if p is not None]
        when = max([p.reserve(n) for p in pacers], default=0)
        delay = when - time.monotonic()
        if delay > 0:
            return not self._stop.wait(delay)
        return not self._stop.is_set()
