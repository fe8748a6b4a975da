"""What the publisher sells: packages, their courses, the course documents and
the files behind the media items, read from the data folder.

Layout (written by the demo course maker):
  catalog.json                 packages and the media files of every item
  courses/<cid>/info.json      course info document
  courses/<cid>/content.json   course content document
  media/<file>                 media data (MP4) named by catalog.json
  img/<name>                   pictures served under /img/
"""

import copy
import json
import os
import re
import threading
import time

HEX24 = re.compile(r"^[0-9a-f]{24}$")
HEX32 = re.compile(r"^[0-9a-f]{32}$")


class CatalogError(Exception):
    pass


class MediaFile:
    """One variant of a media item as the content servers hold it."""

    def __init__(self, lid, cid, mid, low, path, mask):
        self.lid, self.cid, self.mid, self.low = lid, cid, mid, low
        self.path = path
        self.size = os.path.getsize(path)
        self.mask = mask  # the item's current "cdn" value for this variant

    def held_by(self, host):
        """Host number N belongs to server N // 2; a mask of 0 counts as 1."""
        mask = self.mask or 1
        server = host // 2
        return 0 <= server < 10 and bool(mask >> server & 1)

    def first_holder(self):
        mask = self.mask or 1
        for k in range(10):
            if mask >> k & 1:
                return 2 * k
        return 0


class Course:
    def __init__(self, cid, lid, info, data, sync):
        self.cid, self.lid = cid, lid
        self.info, self.data, self.sync = info, data, sync

    def entry(self, item_id):
        for e in self.data:
            if isinstance(e, dict) and e.get("_id", "").lower() == item_id:
                return e
        return None


class Catalog:
    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        self.img_folder = os.path.join(self.folder, "img")
        self._lock = threading.Lock()
        self._load()

    # -- loading ---------------------------------------------------------

    def _load(self):
        path = os.path.join(self.folder, "catalog.json")
        self.packages = {}
        self.courses = {}
        self.media = {}
        self.codes = {}
        self._pristine = {}
        if not os.path.isfile(path):
            return
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        for lid, pkg in doc.get("packages", {}).items():
            if not HEX24.match(lid) or not HEX32.match(pkg.get("seg", "")):
                raise CatalogError("bad package %r" % lid)
            self.packages[lid] = pkg
            for code in pkg.get("codes", []):
                self.codes[code] = lid
        for cid, c in doc.get("courses", {}).items():
            lid = c["lid"]
            if lid not in self.packages or not HEX24.match(cid):
                raise CatalogError("bad course %r" % cid)
            cdir = os.path.join(self.folder, "courses", cid)
            with open(os.path.join(cdir, "info.json"), encoding="utf-8") as f:
                info = json.load(f)
            with open(os.path.join(cdir, "content.json"), encoding="utf-8") as f:
                data = json.load(f)
            course = Course(cid, lid, info, data, int(c.get("sync", 1)))
            self.courses[cid] = course
            for mid, files in c.get("media", {}).items():
                entry = course.entry(mid)
                if entry is None:
                    raise CatalogError("media %s not in course %s" % (mid, cid))
                for low, name in enumerate(files[:2]):
                    if name:
                        self.media[(cid, mid, low)] = MediaFile(
                            lid, cid, mid, low,
                            os.path.join(self.folder, name), 0)
        self._pristine = {cid: (copy.deepcopy(c.info), copy.deepcopy(c.data),
                                c.sync) for cid, c in self.courses.items()}

    # -- queries ---------------------------------------------------------

    def package_by_code(self, code):
        return self.codes.get(code.strip())

    def package(self, lid):
        return self.packages.get(lid)

    def course(self, cid):
        return self.courses.get(cid)

    def course_of(self, lid, cid):
        c = self.courses.get(cid)
        return c if c is not None and c.lid == lid else None

    def courses_of(self, lid):
        pkg = self.packages.get(lid) or {}
        return [self.courses[cid] for cid in pkg.get("courses", [])
                if cid in self.courses]

    def media_file(self, cid, mid, low):
        """The variant's file with the server mask of the current content
        document; None when the item is not (or no longer) published."""
        f = self.media.get((cid, mid, low))
        if f is None:
            return None
        with self._lock:
            entry = self.courses[cid].entry(mid)
            cdn = entry.get("cdn") if entry else None
            if not isinstance(cdn, list) or not cdn:
                return None
            mask = cdn[low] if low < len(cdn) else 0
        f = copy.copy(f)
        f.mask = mask if isinstance(mask, int) and mask >= 0 else 0
        return f

    def exam(self, lid, exam_id, cid=None):
        """The exam entry with that id in the package (or in one course)."""
        courses = [self.course_of(lid, cid)] if cid else self.courses_of(lid)
        for c in courses:
            if c is None:
                continue
            e = c.entry(exam_id)
            if e is not None and e.get("type") == "exm":
                return e
        return None

    def image_path(self, name):
        """Path of a picture, or None when the name could leave img/."""
        if (not name or "/" in name or "\\" in name or "\0" in name
                or name in (".", "..") or ".." in name
                or os.path.isabs(name) or ":" in name):
            return None
        return os.path.join(self.img_folder, name)

    # -- changes made through the control interface -----------------------

    def mark_changed(self, cid, info=None, data=None):
        with self._lock:
            c = self.courses.get(cid)
            if c is None:
                return None
            if info is not None:
                c.info = info
            if data is not None:
                c.data = data
            # Millisecond clock, but always moving forward.
            c.sync = max(c.sync + 1, int(time.time() * 1000))
            return c.sync

    def reset(self):
        with self._lock:
            for cid, (info, data, sync) in self._pristine.items():
                c = self.courses[cid]
                c.info, c.data, c.sync = (copy.deepcopy(info),
                                          copy.deepcopy(data), sync)
