"""Scripted faults and bandwidth limits, set through the control interface."""

import threading
import time

ACTIONS = ("status", "cut_after", "stall", "body", "pad", "ignore_bytes",
           "hold_at")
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
                             '"cut_after", "stall", "body", "pad", "ignore_bytes", '
                             '"hold_at"')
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
        # "hold_at": media answers stop before each of these positions in the
        # file until the control interface releases it, retries included, so
        # that a test decides when the bytes go instead of racing a limit.
        self.hold_at = fields.get("hold_at")
        if isinstance(self.hold_at, int) and not isinstance(self.hold_at,
                                                             bool):
            self.hold_at = [self.hold_at]
        if self.action == "hold_at" and not (
                isinstance(self.hold_at, list) and self.hold_at
                and all(isinstance(k, int) and not isinstance(k, bool)
                        and k >= 0 for k in self.hold_at)
                and self.hold_at == sorted(set(self.hold_at))):
            raise FaultError('"hold_at" must be a byte position >= 0, or a '
                             'rising list of them')
        self.passed = 0  # hold points released so far; guarded by Faults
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
        if self.action == "hold_at":
            # A hold nobody releases still ends.
            self.seconds = fields.get("seconds", MAX_STALL_SECONDS)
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
        if self.action in ("stall", "hold_at"):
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
        # Hold faults stay known after their count is used up: their points
        # hold every later answer too, until released.
        self._holding = []
        self._released = threading.Condition(self._lock)
        self._held = 0

    def add(self, fields):
        fault = Fault(fields)
        with self._lock:
            self._faults.append(fault)
            if fault.action == "hold_at":
                self._holding.append(fault)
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
            for f in self._holding:
                f.passed = len(f.hold_at)
            self._holding = []
            self._released.notify_all()

    def hold_point(self, fault):
        """The first position of a hold fault not released yet, or None."""
        with self._lock:
            if fault.passed < len(fault.hold_at):
                return fault.hold_at[fault.passed]
            return None

    def hold(self, fault, stop_event):
        """Blocks an answer at the fault's current point until it is
        released, the fault's seconds pass or the server stops. Returns False
        when the server is stopping."""
        end = time.monotonic() + fault.seconds
        with self._released:
            point = fault.passed
            self._held += 1
            try:
                while fault.passed == point and not stop_event.is_set():
                    left = end - time.monotonic()
                    if left <= 0:
                        break
                    # Short slices: a stop sets its event without notifying.
                    self._released.wait(min(left, 0.1))
            finally:
                self._held -= 1
        return not stop_event.is_set()

    def release(self):
        """Passes the current point of every hold fault; returns how many
        answers were held at it."""
        with self._lock:
            for f in self._holding:
                if f.passed < len(f.hold_at):
                    f.passed += 1
            self._released.notify_all()
            return self._held

    def held(self):
        with self._lock:
            return self._held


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
