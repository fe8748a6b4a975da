"""Starts every server of the stand-in publisher on loopback."""

import argparse
import errno
import json
import os
import signal
import socket
import sys
import threading

from .app import AppHandler
from .catalog import Catalog
from .content import ContentHandler
from .control import ControlHandler
from .faults import Bandwidth, Faults
from .helpsite import HelpHandler
from .httpbase import Listener
from .state import State
from .tls import TlsFiles

# (name, handler, connection mode, default port)
SERVICES = (
    ("app", AppHandler, "tls", 8443),
    ("content", ContentHandler, "sniff", 8802),
    ("help", HelpHandler, "sniff", 8801),
    ("control", ControlHandler, "plain", 8800),
)
PORT_TRIES = 50  # free-port picks for the 127.0.0.1 / ::1 pair
DEMO_PUBLISHER = "5a17c0de00d1ce0000c0ffee"  # the demo brand's publisher identifier


class Publisher:
    def __init__(self, data, state_dir=None, ports=None, verbose=False,
                 publisher=DEMO_PUBLISHER):
        self.data = os.path.abspath(data)
        self.verbose = verbose
        self.publisher_id = publisher
        self.stopping = threading.Event()
        self.tls = TlsFiles(os.path.join(self.data, "tls")).ensure()
        self.tls_context = self.tls.server_context()
        self.catalog = Catalog(self.data)
        self.state = State(state_dir or os.path.join(self.data, "state"))
        self.faults = Faults()
        self.bandwidth = Bandwidth(self.stopping)
        self.wanted = dict(ports or {})
        self.ports = {}
        self.listeners = []
        self.threads = []

    def start(self):
        for name, handler, mode, default in SERVICES:
            port = self.wanted.get(name, default)
            pair = self._bind_pair(port, handler, mode)
            self.ports[name] = pair[0].server_port
            self.listeners.extend(pair)
        for listener in self.listeners:
            t = threading.Thread(target=listener.serve_forever,
                                 kwargs={"poll_interval": 0.2},
                                 name="listen-%d" % listener.server_port,
                                 daemon=True)
            t.start()
            self.threads.append(t)

    def _bind_pair(self, port, handler, mode):
        """The same port on 127.0.0.1 and ::1."""
        for _ in range(PORT_TRIES if port == 0 else 1):
            v4 = Listener(("127.0.0.1", port), socket.AF_INET, handler, mode,
                          self)
            try:
                v6 = Listener(("::1", v4.server_port), socket.AF_INET6,
                              handler, mode, self)
                return [v4, v6]
            except OSError as e:
                if e.errno in (errno.EADDRNOTAVAIL, errno.EAFNOSUPPORT):
                    print("warning: no IPv6 loopback; listening on "
                          "127.0.0.1 only", file=sys.stderr)
                    return [v4]
                v4.server_close()
                if port != 0 or e.errno != errno.EADDRINUSE:
                    raise
        raise OSError(errno.EADDRINUSE, "no free port pair found")

    def ready_info(self):
        return dict(self.ports, ca=self.tls.ca, pid=os.getpid())

    def reset(self, keep=()):
        self.faults.clear()
        self.bandwidth.set(None, {})
        self.state.reset(keep)
        if "courses" not in keep:
            self.catalog.reset()

    def stop(self):
        self.stopping.set()
        for listener in self.listeners:
            listener.shutdown()
        for listener in self.listeners:
            listener.server_close()


def write_ready(path, info):
    tmp = path + ".tmp%d" % os.getpid()
    with open(tmp, "w") as f:
        json.dump(info, f)
        f.write("\n")
    os.replace(tmp, path)


def main(argv=None):
    p = argparse.ArgumentParser(
        prog="serve",
        description="Stand-in publisher: application, content, help and "
                    "control servers on loopback.")
    p.add_argument("--data", required=True,
                   help="data folder (made by make-demo)")
    p.add_argument("--state",
                   help="folder for activations and received reports "
                        "(default DATA/state)")
    for name, _, _, default in SERVICES:
        p.add_argument("--%s-port" % name, type=int, default=default,
                       help="default %d; 0 picks a free port" % default)
    p.add_argument("--ready", help="write the ports as JSON to this file "
                                   "once every socket listens")
    p.add_argument("--publisher", default=DEMO_PUBLISHER,
                   help="publisher identifier that the base address must "
                        "carry as u (default %s)" % DEMO_PUBLISHER)
    p.add_argument("--verbose", action="store_true",
                   help="print every request on stderr")
    args = p.parse_args(argv)

    ports = {name: getattr(args, "%s_port" % name)
             for name, _, _, _ in SERVICES}
    pub = Publisher(args.data, args.state, ports, args.verbose,
                    args.publisher)
    done = threading.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: done.set())
    try:
        pub.start()
    except OSError as e:
        print("serve: cannot listen: %s" % e, file=sys.stderr)
        return 1
    info = pub.ready_info()
    if args.ready:
        write_ready(args.ready, info)
    print(json.dumps(info), flush=True)
    while not done.wait(1):
        pass
    pub.stop()
    return 0
