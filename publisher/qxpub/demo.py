"""The demo course maker: real H.264/AAC media made by ffmpeg, pictures, the
course documents and two packages with their activation codes.

Every id, segment and code is derived from a fixed label, so a quick and a
full demo, made anywhere, carry the same ones.
"""

import argparse
import fcntl
import hashlib
import json
import os
import shutil
import subprocess
import sys
import time

from .tls import TlsFiles

MAKER_VERSION = 3  # bump when the layout or content changes
MARKER = ".demo-complete"
SEED = "quorvex-demo/1"
CODE_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"  # no 0/O, 1/I
FIRST_SYNC = 1718000000000  # initial synchronisation stamps count from here


def hex_id(label, digits=24):
    return hashlib.sha256((SEED + "/" + label).encode()).hexdigest()[:digits]


def activation_code(label):
    digest = hashlib.sha256((SEED + "/code/" + label).encode()).digest()
    chars = [CODE_ALPHABET[b % len(CODE_ALPHABET)] for b in digest[:12]]
    return "QX-" + "-".join("".join(chars[i:i + 4]) for i in (0, 4, 8))


# -- media -----------------------------------------------------------------

class Clip:
    """A video (with a low-complexity variant) or an audio file to make."""

    def __init__(self, name, seconds, size=None, low=None, chapters=(),
                 hue=0, tone=440, preset="veryfast", kbps=(0, 0), captions=None):
        self.name, self.seconds = name, seconds
        self.size, self.low = size, low
        self.chapters = list(chapters)
        # language tag -> sentences, spread evenly over the clip as timed text
        self.captions = captions or {}
        self.hue, self.tone, self.preset, self.kbps = hue, tone, preset, kbps

    @property
    def files(self):
        if self.size is None:
            return [self.name + ".mp4"]
        return [self.name + ".mp4", self.name + "L.mp4"]


# Captions of two videos, in English and Farsi, sentence for sentence.
WELCOME_CAPTIONS = {
    "eng": [
        "Welcome to the course.",
        "Here you will learn how colour works on screen.",
        "Each lesson is short, with chapters you can jump to.",
        "Turn the captions on or off with the C key.",
        "Click a line of the transcript to hear it again.",
        "Your place in every lesson is kept.",
        "Pass the checkpoint to open the lecture.",
        "Let's begin.",
    ],
    "fas": [
        "به این دوره خوش آمدید.",
        "در اینجا یاد می‌گیرید رنگ روی صفحه چگونه کار می‌کند.",
        "هر درس کوتاه است و فصل‌هایی دارد که می‌توانید به آن‌ها بروید.",
        "با کلید C زیرنویس را روشن یا خاموش کنید.",
        "روی سطری از متن گفتار بزنید تا دوباره آن را بشنوید.",
        "جای شما در هر درس نگه داشته می‌شود.",
        "از آزمون میانی بگذرید تا سخنرانی باز شود.",
        "بیایید شروع کنیم.",
    ],
}
EXAMPLE_CAPTIONS = {
    "eng": [
        "Here are two cameras that disagree about colour.",
        "First, we film the same chart with both.",
        "Then we compare the patches one by one.",
        "The second camera reads warmer, so we correct it.",
        "Now both agree within a small margin.",
        "That is the whole method.",
    ],
    "fas": [
        "این دو دوربین درباره رنگ با هم توافق ندارند.",
        "اول، یک نمودار را با هر دو فیلم می‌گیریم.",
        "سپس وصله‌ها را یکی‌یکی مقایسه می‌کنیم.",
        "دوربین دوم گرم‌تر می‌بیند، پس آن را اصلاح می‌کنیم.",
        "حالا هر دو با اختلافی کم هم‌خوان‌اند.",
        "روش همین است.",
    ],
}


def clips(quick):
    if quick:
        return [
            Clip("welcome", 4, "640x360", "320x180",
                 [(0, "Hello"), (1, "What you will learn"),
                  (3, "How the course works")],
                 hue=0, preset="ultrafast", kbps=(600, 250),
                 captions=WELCOME_CAPTIONS),
            Clip("example", 5, "640x360", "320x180",
                 [(0, "The task"), (2, "Working it out"), (4, "Checking")],
                 hue=120, preset="ultrafast", kbps=(600, 250),
                 captions=EXAMPLE_CAPTIONS),
            Clip("talk", 5, tone=330),
            Clip("lecture", 60, "640x360", "426x240",
                 [(i * 15, "Part %d" % (i + 1)) for i in range(4)],
                 preset="ultrafast", kbps=(700, 300)),
        ]
    return [
        Clip("welcome", 30, "1280x720", "640x360",
             [(0, "Hello"), (10, "What you will learn"),
              (20, "How the course works")],
             hue=0, kbps=(1500, 500), captions=WELCOME_CAPTIONS),
        Clip("example", 40, "1280x720", "640x360",
             [(0, "The task"), (15, "Working it out"), (30, "Checking")],
             hue=120, kbps=(1500, 500), captions=EXAMPLE_CAPTIONS),
        Clip("talk", 45, tone=330),
        Clip("lecture", 600, "1920x1080", "1280x720",
             [(i * 120, "Part %d" % (i + 1)) for i in range(5)],
             preset="ultrafast", kbps=(2500, 1200)),
    ]


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error",
                    "-y"] + list(args), check=True)


def duration_ms(path):
    out = subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries", "format=duration",
         "-of", "default=noprint_wrappers=1:nokey=1", path],
        capture_output=True, text=True, check=True).stdout
    return int(float(out.strip()) * 1000)


def chapter_file(path, clip):
    lines = [";FFMETADATA1", "title=" + clip.name]
    ends = [t for t, _ in clip.chapters[1:]] + [clip.seconds]
    for (start, title), end in zip(clip.chapters, ends):
        lines += ["[CHAPTER]", "TIMEBASE=1/1000", "START=%d" % (start * 1000),
                  "END=%d" % (end * 1000), "title=" + title]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def srt_time(ms):
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60,
                                    ms // 1000 % 60, ms % 1000)


def caption_file(path, clip, sentences):
    """SubRip of the sentences back to back over the clip, at most one a second."""
    sentences = sentences[:clip.seconds]
    step = clip.seconds * 1000 // len(sentences)
    with open(path, "w", encoding="utf-8") as f:
        for i, text in enumerate(sentences):
            end = clip.seconds * 1000 if i == len(sentences) - 1 else (i + 1) * step
            f.write("%d\n%s --> %s\n%s\n\n" % (i + 1, srt_time(i * step),
                                               srt_time(end), text))


def make_clip(media_dir, clip):
    tmp = [os.path.join(media_dir, ".tmp-" + f) for f in clip.files]
    audio = ["-f", "lavfi", "-i",
             "sine=frequency=%d:beep_factor=4:sample_rate=48000:duration=%d"
             % (clip.tone, clip.seconds)]
    aac = ["-c:a", "aac", "-b:a", "128k", "-ac", "2"]
    mp4 = ["-movflags", "+faststart", "-f", "mp4"]
    if clip.size is None:
        ffmpeg(*audio, "-map", "0:a", *aac, *mp4, tmp[0])
    else:
        meta = os.path.join(media_dir, ".tmp-%s.chapters" % clip.name)
        chapter_file(meta, clip)
        # Caption files are inputs 3 on; each output carries them as MP4 timed text.
        subs, inputs, maps = [], [], []
        for n, (language, sentences) in enumerate(sorted(clip.captions.items())):
            path = os.path.join(media_dir, ".tmp-%s.%s.srt" % (clip.name, language))
            caption_file(path, clip, sentences)
            subs.append(path)
            inputs += ["-i", path]
            maps += ["-map", "%d:s" % (3 + n),
                     "-metadata:s:s:%d" % n, "language=" + language]
        if maps:
            maps += ["-c:s", "mov_text"]
        width, height = clip.low.split("x")
        video = ("testsrc2=size=%s:rate=30:duration=%d"
                 % (clip.size, clip.seconds))
        graph = "[0:v]%ssplit=2[hi][lo0];[lo0]scale=%s:%s[lo]" % (
            "hue=h=%d," % clip.hue if clip.hue else "", width, height)

        def h264(kbps):
            # A keyframe every 2 s, whatever the scene does.
            return ["-c:v", "libx264", "-preset", clip.preset,
                    "-pix_fmt", "yuv420p", "-b:v", "%dk" % kbps,
                    "-maxrate", "%dk" % (kbps * 6 // 5),
                    "-bufsize", "%dk" % (kbps * 2),
                    "-g", "60", "-keyint_min", "60", "-sc_threshold", "0"]

        ffmpeg("-f", "lavfi", "-i", video, *audio, "-i", meta, *inputs,
               "-filter_complex", graph,
               "-map", "[hi]", "-map", "1:a", "-map_chapters", "2", *maps,
               *h264(clip.kbps[0]), *aac, *mp4, tmp[0],
               "-map", "[lo]", "-map", "1:a", "-map_chapters", "2", *maps,
               *h264(clip.kbps[1]), *aac, *mp4, tmp[1])
        for path in [meta] + subs:
            os.remove(path)
    for t, f in zip(tmp, clip.files):
        os.replace(t, os.path.join(media_dir, f))


# -- pictures --------------------------------------------------------------

PICTURES = [
    ("cover-colour.jpg", "testsrc2=size=640x360", "hue=h=200"),
    ("cover-patterns.jpg", "mandelbrot=size=640x360", None),
    ("cover-sound.jpg", "colorspectrum=size=640x360", None),
    ("cover-charts.jpg", "smptehdbars=size=640x360", None),
    ("thumb-welcome.jpg", "testsrc2=size=480x270", None),
    ("thumb-example.jpg", "testsrc2=size=480x270", "hue=h=120"),
    ("thumb-lecture.jpg", "testsrc=size=480x270", None),
    ("thumb-clip.jpg", "rgbtestsrc=size=480x270", None),
    ("thumb-charts.jpg", "pal100bars=size=480x270", None),
    ("talk-cover.jpg", "colorchart=patch_size=64x64", None),
    ("tone-cover.png", "gradients=size=400x400:seed=7", None),
    ("article-figure-1.png", "colorchart=patch_size=48x48", None),
    ("article-figure-2.jpg", "smptebars=size=640x360", None),
    ("question-bars.png", "pal75bars=size=320x180", None),
]


def make_pictures(img_dir):
    args = []
    for _, source, _ in PICTURES:
        args += ["-f", "lavfi", "-i", source]
    for i, (name, _, flt) in enumerate(PICTURES):
        if flt:
            args += ["-filter_complex", "[%d:v]%s[p%d]" % (i, flt, i),
                     "-map", "[p%d]" % i]
        else:
            args += ["-map", "%d:v" % i]
        args += ["-frames:v", "1", "-update", "1"]
        if name.endswith(".jpg"):
            args += ["-q:v", "3", "-pix_fmt", "yuvj420p"]
        args.append(os.path.join(img_dir, ".tmp-" + name))
    ffmpeg(*args)
    for name, _, _ in PICTURES:
        os.replace(os.path.join(img_dir, ".tmp-" + name),
                   os.path.join(img_dir, name))


# -- documents -------------------------------------------------------------

ITEM_LABELS = {}  # entry id -> the label it was derived from


def item_id(label):
    ITEM_LABELS[hex_id(label)] = label
    return hex_id(label)

def inline_html(desc):
    """Descriptions are inline HTML: the player sets them inside a block of its own."""
    if desc.startswith("<p>") and desc.endswith("</p>") and desc.count("<p>") == 1:
        return desc[3:-4]
    return desc


def seg(label, name, desc):
    return {"_id": item_id(label), "type": "seg", "name": name, "desc": inline_html(desc),
            "stat": 1}


def media_entry(label, kind, name, desc, clip, info, cdn, img):
    normal, low = info[clip.name]
    entry = {"_id": item_id(label), "type": kind, "name": name, "desc": inline_html(desc),
             "stat": 1, "time": normal["time"],
             "size": [normal["size"], low["size"] if low else 0],
             "cdn": [cdn[0], cdn[1] if low else 0], "img": img}
    if clip.chapters:
        entry["items"] = [{"name": t, "time": s} for s, t in clip.chapters]
    return entry


def article(label, name, desc, minutes, html, imgs, kind="txt"):
    return {"_id": item_id(label), "type": kind, "name": name, "desc": inline_html(desc),
            "stat": 1, "time": minutes, "text": html, "imgs": imgs}


def exam(label, name, desc, settings, questions):
    items = []
    for i, (text, opts, img) in enumerate(questions, 1):
        q = {"_id": hex_id("%s/q%d" % (label, i)), "desc": text, "opts": opts}
        if img:
            q["img"] = img
        items.append(q)
    return {"_id": item_id(label), "type": "exm", "name": name, "desc": inline_html(desc),
            "stat": 1, "exam": settings, "items": items}


ARTICLE_HTML = (
    "<h2>Reading a colour chart</h2>"
    "<p>A colour chart is a grid of known colours. Filming it under your "
    "lights shows at once how your camera sees them.</p>"
    "<p><img src=\"/img/article-figure-1.png\" alt=\"colour chart\"></p>"
    "<p>Bars work the same way for levels: each bar has a known "
    "brightness, so a picture that is too dark or too bright is easy to "
    "spot.</p>"
    "<p><img src=\"/img/article-figure-2.jpg\" alt=\"test bars\"></p>"
    "<p>More on the <a href=\"https://www.localhost:8801/en/player/help/\">"
    "help pages</a>.</p>")

CHECKPOINT = [
    ("Which three colours does a screen mix to make every other colour?",
     ["Red, green and blue", "Red, yellow and blue", "Cyan, magenta and "
      "yellow", "Black and white"], None),
    ("What do the bars in this picture help you check?",
     ["Brightness levels", "Sound volume", "Frame rate", "File size"],
     "question-bars.png"),
    ("A picture looks too blue. What should you adjust?",
     ["White balance", "Frame rate", "Audio gain", "Aspect ratio"], None),
    ("What is <b>hue</b>?",
     ["The kind of colour, such as red or green", "How bright a colour is",
      "How grey a colour is", "The size of the picture"], None),
]

FINAL = [
    ("Adding red and green light gives...", ["Yellow", "Brown", "Blue",
                                              "Black"], None),
    ("Which picture is larger?", ["1920 &times; 1080", "1280 &times; 720",
                                  "640 &times; 360"], None),
    ("A keyframe is...", ["A picture that decodes on its own",
                          "The first chapter", "A subtitle", "A sound"], None),
    ("Frames per second measure...", ["How smooth motion looks",
                                      "How loud the sound is",
                                      "How many colours there are"], None),
    ("Low-complexity files are for...", ["Slower computers",
                                         "Printing", "Radio"], None),
]

QUIZ = [
    ("Pitch depends on...", ["Frequency", "Loudness", "Length"], None),
    ("A sine wave sounds...", ["Pure", "Noisy", "Silent"], None),
    ("Which is louder?", ["+6 dB", "0 dB", "-6 dB"], None),
]


def build_documents(info):
    """Returns (packages, courses) with every document in full."""
    by = {c.name: c for c in info["clips"]}
    m = info["media"]

    a1 = hex_id("course/colour")
    colour = [
        seg("colour/seg/start", "Getting started",
            "<p>Meet the course and the tools it uses.</p>"),
        media_entry("colour/welcome", "vid", "Welcome",
                    "<p>What this course covers, in three short chapters.</p>",
                    by["welcome"], m, (1, 1), "thumb-welcome.jpg"),
        media_entry("colour/talk", "aud", "A talk about light",
                    "<p>Listen while you look at the charts.</p>",
                    by["talk"], m, (1, 0), "talk-cover.jpg"),
        article("colour/article", "Reading colour charts",
                "<p>With two pictures.</p>", 4, ARTICLE_HTML,
                ["article-figure-1.png", "article-figure-2.jpg"]),
        seg("colour/seg/practice", "Practice",
            "<p>Try it yourself, then pass the checkpoint to go on.</p>"),
        media_entry("colour/example", "vid", "A worked example",
                    "<p>Matching two cameras step by step.</p>",
                    by["example"], m, (3, 3), "thumb-example.jpg"),
        exam("colour/checkpoint", "Checkpoint",
             "<p>Pass this to unlock the lecture.</p>",
             {"time": 5, "mark": 50, "wait": 1, "preq": 1, "online": 0},
             CHECKPOINT),
        seg("colour/seg/deep", "Deep dive",
            "<p>The full lecture and the final exam.</p>"),
        media_entry("colour/lecture", "vid", "The full lecture",
                    "<p>Ten minutes on light, colour and cameras.</p>",
                    by["lecture"], m, (5, 5), "thumb-lecture.jpg"),
        exam("colour/final", "Final exam",
             "<p>Taken online; a failed attempt waits 90 minutes.</p>",
             {"time": 10, "mark": 60, "wait": 90, "preq": 0, "online": 1},
             FINAL),
        article("colour/draft", "Coming soon", "", 1,
                "<p>Not published yet.</p>", []),
    ]
    colour[-1]["stat"] = 0

    b1, b2, b3 = (hex_id("course/patterns"), hex_id("course/sound"),
                  hex_id("course/charts"))
    patterns = [
        seg("patterns/seg/clips", "Clips", "<p>Moving test patterns.</p>"),
        # Held by server 1 only (hosts 2 and 3): host 0 refers elsewhere.
        media_entry("patterns/clip", "vid", "Patterns in motion",
                    "<p>A short clip with chapters.</p>", by["welcome"], m,
                    (2, 2), "thumb-clip.jpg"),
        article("patterns/notes", "Printable notes",
                "<p>Notes to keep beside you.</p>", 2,
                "<p>Watch the moving edges: they show how sharp the picture "
                "stays in motion.</p>", [], kind="dls"),
    ]
    sound = [
        seg("sound/seg/listen", "Listening", "<p>Tones and what they mean."
            "</p>"),
        media_entry("sound/tone", "aud", "Pure tones",
                    "<p>A beeping sine tone.</p>", by["talk"], m, (1, 0),
                    "tone-cover.png"),
        exam("sound/quiz", "Quick quiz", "<p>Three questions, no limit.</p>",
             {"time": 0, "mark": 50, "wait": 0, "preq": 0, "online": 0},
             QUIZ),
    ]
    charts = [
        seg("charts/seg/read", "Reading charts", "<p>Charts and bars.</p>"),
        # Normal file on servers 1 and 2, low variant on server 1 only.
        media_entry("charts/video", "vid", "Charts on screen",
                    "<p>The worked example again.</p>", by["example"], m,
                    (6, 2), "thumb-charts.jpg"),
        article("charts/article", "Reading colour charts",
                "<p>The same article, kept here for reference.</p>", 4,
                ARTICLE_HTML, ["article-figure-1.png", "article-figure-2.jpg"]),
    ]

    courses = {
        a1: ("colour", {"_id": a1, "name": "Colour and Light",
                        "desc": "How screens and cameras make colour. "
                                "Videos, a talk, an article and two exams.",
                        "img": "cover-colour.jpg"}, colour),
        b1: ("patterns", {"_id": b1, "name": "Patterns in Motion",
                          "desc": "Short clips of moving patterns.",
                          "img": "cover-patterns.jpg"}, patterns),
        b2: ("sound", {"_id": b2, "name": "Sound Basics",
                       "desc": "Tones, pitch and loudness.",
                       "img": "cover-sound.jpg"}, sound),
        b3: ("charts", {"_id": b3, "name": "Reading Test Charts",
                        "desc": "Bars and charts explained.",
                        "img": "cover-charts.jpg"}, charts),
    }
    packages = [
        ("single", "Colour and Light", [a1]),
        ("bundle", "Picture and Sound Bundle", [b1, b2, b3]),
    ]
    media_of = {  # item label -> clip name
        "colour/welcome": "welcome", "colour/talk": "talk",
        "colour/example": "example", "colour/lecture": "lecture",
        "patterns/clip": "welcome", "sound/tone": "talk",
        "charts/video": "example",
    }
    return packages, courses, media_of


def write_json(path, obj, indent=1):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=indent)
        f.write("\n")
    os.replace(tmp, path)


def build(folder, quick):
    media_dir = os.path.join(folder, "media")
    img_dir = os.path.join(folder, "img")
    for d in (media_dir, img_dir, os.path.join(folder, "courses")):
        os.makedirs(d, exist_ok=True)
    TlsFiles(os.path.join(folder, "tls")).ensure()

    all_clips = clips(quick)
    for clip in all_clips:
        t0 = time.monotonic()
        make_clip(media_dir, clip)
        print("made %s (%.1f s)" % (", ".join(clip.files),
                                    time.monotonic() - t0), file=sys.stderr)
    make_pictures(img_dir)

    info = {"clips": all_clips, "media": {}}
    for clip in all_clips:
        variants = []
        for f in clip.files:
            path = os.path.join(media_dir, f)
            variants.append({"file": "media/" + f,
                             "size": os.path.getsize(path),
                             "time": duration_ms(path)})
        info["media"][clip.name] = (variants[0],
                                    variants[1] if len(variants) > 1 else None)

    packages, courses, media_of = build_documents(info)
    catalog = {"maker": MAKER_VERSION, "packages": {}, "courses": {}}
    codes = {"quick": quick, "packages": [], "items": {}, "media": {}}
    for n, (cid, (label, cinfo, content)) in enumerate(sorted(courses.items())):
        cdir = os.path.join(folder, "courses", cid)
        os.makedirs(cdir, exist_ok=True)
        write_json(os.path.join(cdir, "info.json"), cinfo)
        write_json(os.path.join(cdir, "content.json"), content)
        media = {}
        for item_label, clip_name in media_of.items():
            if item_label.split("/")[0] == label:
                normal, low = info["media"][clip_name]
                media[hex_id(item_label)] = [normal["file"],
                                             low["file"] if low else None]
        catalog["courses"][cid] = {"lid": None, "sync": FIRST_SYNC + n,
                                   "media": media}
    for label, name, cids in packages:
        lid = hex_id("package/" + label)
        segment = hex_id("segment/" + label, 32)
        code = activation_code(label)
        catalog["packages"][lid] = {"name": name, "seg": segment,
                                    "codes": [code], "courses": cids}
        for cid in cids:
            catalog["courses"][cid]["lid"] = lid
        codes["packages"].append({
            "name": name, "lid": lid, "seg": segment, "code": code,
            "courses": [{"cid": cid, "name": courses[cid][1]["name"]}
                        for cid in cids]})
    for cid, (label, _, content) in courses.items():
        for e in content:
            codes["items"][ITEM_LABELS[e["_id"]]] = {
                "cid": cid, "id": e["_id"], "type": e["type"],
                "name": e["name"]}
    lecture = info["media"]["lecture"]
    codes["media"] = {
        "lecture": {"cid": hex_id("course/colour"),
                    "id": hex_id("colour/lecture"),
                    "file": lecture[0]["file"], "low": lecture[1]["file"]},
    }
    write_json(os.path.join(folder, "catalog.json"), catalog)
    write_json(os.path.join(folder, "codes.json"), codes)
    return codes


def print_codes(codes, out=sys.stdout):
    for p in codes["packages"]:
        print("%s  %s  (package %s, %d course%s)" % (
            p["code"], p["name"], p["lid"], len(p["courses"]),
            "" if len(p["courses"]) == 1 else "s"), file=out)


def main(argv=None):
    p = argparse.ArgumentParser(prog="make-demo",
                                description="Make the demo courses.")
    p.add_argument("folder", help="data folder to fill")
    p.add_argument("--quick", action="store_true",
                   help="short media for integration tests")
    p.add_argument("--force", action="store_true",
                   help="make everything again even when complete")
    args = p.parse_args(argv)
    if not shutil.which("ffmpeg") or not shutil.which("openssl"):
        print("make-demo: needs the ffmpeg and openssl commands "
              "(apt-get install -y ffmpeg openssl)", file=sys.stderr)
        return 2
    folder = os.path.abspath(args.folder)
    os.makedirs(folder, exist_ok=True)
    marker = os.path.join(folder, MARKER)
    wanted = {"maker": MAKER_VERSION, "quick": args.quick}
    # Several test runs may share one folder: the first makes it, the
    # others wait and then find it complete.
    with open(os.path.join(folder, ".make-demo.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not args.force and os.path.isfile(marker):
            with open(marker) as f:
                try:
                    done = json.load(f)
                except ValueError:
                    done = None
            if done == wanted:
                with open(os.path.join(folder, "codes.json")) as f:
                    print_codes(json.load(f))
                return 0
        if os.path.exists(marker):
            os.remove(marker)
        t0 = time.monotonic()
        try:
            codes = build(folder, args.quick)
        except subprocess.CalledProcessError as e:
            print("make-demo: %s failed (exit %d)" % (e.cmd[0], e.returncode),
                  file=sys.stderr)
            return 1
        write_json(marker, wanted)
        print("demo made in %.1f s" % (time.monotonic() - t0), file=sys.stderr)
    print_codes(codes)
    return 0
