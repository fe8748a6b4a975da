"""What the running servers remember: activations with each device's package
user document, the received reports, the request log and the answers that
tests may script (version, x-wait).

Kept in the state folder (DATA/state unless --state is given):
  activations.json   {device hex: {package id: package user document}}
  reports.jsonl      one decoded report per line, in the order received; a
                     report whose identity ("rid") is already there is
                     answered but not recorded again
"""

import collections
import copy
import json
import os
import threading
import time

DEFAULT_VERSION = "33-33"
LOG_LIMIT = 20000  # request log entries kept in memory; old ones drop off


def _write_atomic(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


class State:
    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        os.makedirs(self.folder, exist_ok=True)
        self.activations_path = os.path.join(self.folder, "activations.json")
        self.reports_path = os.path.join(self.folder, "reports.jsonl")
        self._lock = threading.Lock()
        self.version = DEFAULT_VERSION
        self.x_wait = None  # None: no header; int or text: sent as is
        self._log = collections.deque(maxlen=LOG_LIMIT)
        self._log_seq = 0
        self._arrivals = 0
        self._activations = {}
        self._reports = []
        self._report_ids = set()
        if os.path.isfile(self.activations_path):
            with open(self.activations_path, encoding="utf-8") as f:
                self._activations = json.load(f)
        if os.path.isfile(self.reports_path):
            with open(self.reports_path, encoding="utf-8") as f:
                self._reports = [json.loads(line) for line in f if line.strip()]
            self._report_ids = {r.get("rid") for r in self._reports}

    # -- activations -------------------------------------------------------

    def activate(self, device, lid):
        """Returns the device's package user document (a copy)."""
        with self._lock:
            docs = self._activations.setdefault(device, {})
            doc = docs.setdefault(lid, {"exams": []})
            self._save_activations()
            return copy.deepcopy(doc)

    def is_activated(self, device, lid):
        with self._lock:
            return lid in self._activations.get(device, {})

    def package_activated(self, lid):
        with self._lock:
            return any(lid in d for d in self._activations.values())

    def user_doc(self, device, lid):
        with self._lock:
            return copy.deepcopy(self._activations.get(device, {}).get(lid))

    def add_passed_exam(self, device, lid, exam_id):
        with self._lock:
            doc = self._activations.get(device, {}).get(lid)
            if doc is None:
                return
            exams = doc.setdefault("exams", [])
            if exam_id not in exams:
                exams.append(exam_id)
                self._save_activations()

    def activations(self):
        with self._lock:
            return copy.deepcopy(self._activations)

    def _save_activations(self):
        _write_atomic(self.activations_path,
                      json.dumps(self._activations, indent=1, sort_keys=True))

    # -- reports -----------------------------------------------------------

    def add_report(self, report):
        """Records a report unless one with its identity is already
        recorded; returns the record, or None for such a duplicate."""
        with self._lock:
            if report["rid"] in self._report_ids:
                return None
            self._report_ids.add(report["rid"])
            report = dict(report, seq=len(self._reports) + 1,
                          received=round(time.time(), 3))
            self._reports.append(report)
            with open(self.reports_path, "a", encoding="utf-8") as f:
                f.write(json.dumps(report, sort_keys=True) + "\n")
            return report

    def reports(self, since=0):
        with self._lock:
            return [r for r in self._reports if r["seq"] > since]

    # -- request log -------------------------------------------------------

    def next_arrival(self):
        with self._lock:
            self._arrivals += 1
            return self._arrivals

    def log_request(self, entry):
        with self._lock:
            self._log_seq += 1
            self._log.append(dict(entry, seq=self._log_seq,
                                  time=round(time.time(), 3)))

    def request_log(self, since=0):
        with self._lock:
            return [e for e in self._log if e["seq"] > since]

    # -- reset -------------------------------------------------------------

    def reset(self, keep=()):
        with self._lock:
            self.version = DEFAULT_VERSION
            self.x_wait = None
            # Sequence numbers keep counting so "since" stays meaningful.
            self._log.clear()
            if "activations" not in keep:
                self._activations = {}
                self._save_activations()
            if "reports" not in keep:
                self._reports = []
                self._report_ids = set()
                _write_atomic(self.reports_path, "")
