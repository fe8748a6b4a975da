"""The demo course maker: documents that match the media, real H.264/AAC
files, fixed ids, and a second run that does nothing."""

import json
import os
import re
import subprocess
import sys
import unittest

from . import support

HEX24 = re.compile(r"^[0-9a-f]{24}$")


def probe(path):
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries",
         "stream=codec_type,codec_name,width,height:format=duration",
         "-show_chapters", "-of", "json", path],
        capture_output=True, text=True, check=True).stdout
    return json.loads(out)


class DemoTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.demo = support.Demo(support.demo_folder())

    def all_entries(self):
        for p in self.demo.codes["packages"]:
            for c in p["courses"]:
                for e in self.demo.content(c["cid"]):
                    yield c["cid"], e

    def test_fixed_ids_and_codes(self):
        # Written down in docs/protocol.md; tests elsewhere rely on them.
        expected = [
            ("ef419068c352878743b81931", "2f094c26537b8d85dd8d8bd56a321aca",
             "QX-9D5T-FLV7-SH99", ["a92864e3767572afe63a275b"]),
            ("739d9d16e64856ed98641585", "0434335a60a865bf8a329b2eb2e06f66",
             "QX-8AFD-HY96-746J", ["40cc5ac4f4d4035cc6cb41a6",
                                   "9070b4ab2e30d4dfe958588a",
                                   "ed5fc291645cc635dfffa07a"]),
        ]
        got = [(p["lid"], p["seg"], p["code"], [c["cid"] for c in p["courses"]])
               for p in self.demo.codes["packages"]]
        self.assertEqual(got, expected)

    def test_media_entries_match_their_files(self):
        seen = 0
        for cid, e in self.all_entries():
            if e["type"] not in ("vid", "aud"):
                continue
            seen += 1
            label = next(k for k, v in self.demo.codes["items"].items()
                         if v["id"] == e["_id"])
            with self.subTest(item=label):
                self.assertTrue(e["cdn"] and e["cdn"][0] > 0)
                self.assertEqual(e["size"][0], os.path.getsize(
                    self.demo.media_path(label)))
                info = probe(self.demo.media_path(label))
                codecs = {s["codec_type"]: s.get("codec_name")
                          for s in info["streams"]}
                self.assertEqual(codecs.get("audio"), "aac")
                duration_ms = float(info["format"]["duration"]) * 1000
                self.assertLessEqual(abs(duration_ms - e["time"]), 1)
                if e["type"] == "aud":
                    self.assertNotIn("video", codecs)
                    self.assertEqual(e["size"][1], 0)
                    continue
                self.assertEqual(codecs["video"], "h264")
                self.assertEqual(e["size"][1], os.path.getsize(
                    self.demo.media_path(label, 1)))
                low = probe(self.demo.media_path(label, 1))
                width = [s["width"] for s in info["streams"] if "width" in s]
                low_width = [s["width"] for s in low["streams"]
                             if "width" in s]
                self.assertLess(low_width[0], width[0])
                chapters = e["items"]
                self.assertGreaterEqual(len(chapters), 2)
                self.assertEqual(chapters[0]["time"], 0)
                self.assertTrue(all(c["time"] * 1000 < e["time"]
                                    for c in chapters))
                self.assertEqual([c["tags"]["title"] for c in info["chapters"]],
                                 [c["name"] for c in chapters])
        self.assertEqual(seen, 7)

    def test_two_videos_carry_captions_in_english_and_farsi(self):
        for label in ("colour/welcome", "colour/example"):
            for variant in (0, 1):
                with self.subTest(item=label, variant=variant):
                    out = subprocess.run(
                        ["ffprobe", "-v", "error", "-select_streams", "s",
                         "-show_entries", "stream=codec_name:stream_tags=language",
                         "-of", "json",
                         self.demo.media_path(label, variant)],
                        capture_output=True, text=True, check=True).stdout
                    streams = json.loads(out)["streams"]
                    self.assertEqual([(s["codec_name"], s["tags"]["language"])
                                      for s in streams],
                                     [("mov_text", "eng"), ("mov_text", "fas")])

    def test_media_start_with_their_index(self):
        # Progressive playback needs the moov box before the media data.
        for name in sorted(os.listdir(os.path.join(self.demo.folder, "media"))):
            with self.subTest(file=name):
                with open(os.path.join(self.demo.folder, "media", name),
                          "rb") as f:
                    head = f.read(4096)
                self.assertIn(b"moov", head)

    def test_documents_name_existing_pictures(self):
        img = os.path.join(self.demo.folder, "img")
        for p in self.demo.codes["packages"]:
            for c in p["courses"]:
                self.assertTrue(os.path.isfile(os.path.join(
                    img, self.demo.info(c["cid"])["img"])))
        kinds = set()
        for cid, e in self.all_entries():
            kinds.add(e["type"])
            with self.subTest(entry=e["_id"]):
                self.assertRegex(e["_id"], HEX24)
                self.assertIsInstance(e["stat"], int)
                names = [e.get("img")] + e.get("imgs", []) + [
                    q.get("img") for q in e.get("items", [])
                    if e["type"] == "exm"]
                for n in filter(None, names):
                    self.assertTrue(os.path.isfile(os.path.join(img, n)), n)
                if e["type"] in ("txt", "dls"):
                    refs = re.findall(r'src="/img/([^"]+)"', e["text"])
                    self.assertEqual(refs, e["imgs"])
                if e["type"] == "exm":
                    self.assertTrue(all(len(q["opts"]) <= 4
                                        for q in e["items"]))
        self.assertEqual(kinds, {"seg", "vid", "aud", "txt", "dls", "exm"})
        ids = [e["_id"] for _, e in self.all_entries()]
        self.assertEqual(len(ids), len(set(ids)))

    def test_exams_cover_offline_prerequisite_and_online(self):
        checkpoint = self.demo.entry("colour/checkpoint")["exam"]
        final = self.demo.entry("colour/final")["exam"]
        self.assertEqual((checkpoint["preq"], checkpoint["online"]), (1, 0))
        self.assertEqual(final["online"], 1)
        article = self.demo.entry("colour/article")
        self.assertEqual(len(article["imgs"]), 2)

    def test_second_run_does_nothing(self):
        marker = os.path.join(self.demo.folder, ".demo-complete")
        media = os.path.join(self.demo.folder, "media", "lecture.mp4")
        before = (os.stat(marker).st_mtime_ns, os.stat(media).st_mtime_ns)
        out = subprocess.run([sys.executable, support.MAKE_DEMO,
                              self.demo.folder, "--quick"],
                             capture_output=True, text=True, check=True)
        self.assertEqual((os.stat(marker).st_mtime_ns,
                          os.stat(media).st_mtime_ns), before)
        for p in self.demo.codes["packages"]:
            self.assertIn(p["code"], out.stdout)


if __name__ == "__main__":
    unittest.main()
