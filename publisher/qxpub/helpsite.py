"""The publisher's web site as far as the player links to it: the help pages
with their anchors, the program page, and each course's support and
download pages."""

import html
import posixpath
import re

from .httpbase import Handler, HttpError

LANGUAGES = {"en": "ltr", "fa": "rtl", "ar": "rtl", "ku": "rtl"}

# Network error codes the player's HTTP layer can report; each gets an
# anchor "net<code>" on the errors page.
NETWORK_CODES = (list(range(1, 7)) + [99] + list(range(101, 106)) + [199]
                 + list(range(201, 206)) + [299] + list(range(301, 303))
                 + [399] + list(range(401, 404)) + [499])

HELP_PAGES = {
    "": ("Player help", [
        ("start", "Getting started",
         "Add a course with the activation code from your purchase, then "
         "open it from the course list."),
        ("errors", "Errors", '<a href="errors">What an error message means</a>'),
        ("settings", "Settings", '<a href="setting">The settings screen</a>'),
        ("downloads", "Scheduled downloads",
         '<a href="downloads">Fetching files at night</a>'),
    ]),
    "errors": ("Error messages", [
        ("fopen", "The file cannot be opened",
         "Check that the storage folder exists and can be written."),
        ("fread", "The file cannot be read",
         "The storage drive may have been removed."),
        ("fwrite", "The file cannot be written",
         "The drive may be full or write protected."),
        ("fspace", "Not enough free space",
         "Free up space on the drive that holds the course."),
        ("fparse", "The file cannot be processed",
         "Delete the file and download it again."),
    ] + [("net%d" % c, "Network error %d" % c,
          "The program could not talk to the server. Check the connection "
          "and try again.") for c in NETWORK_CODES]),
    "setting": ("Settings", [
        ("player", "Player", "Playback speed, buffer and quality."),
        ("storage", "Storage", "Where new courses keep their files."),
        ("schedule", "Scheduled download",
         "Choose the hours in which queued files are fetched."),
    ]),
    "settings": ("Settings and sound", [
        ("aud-err", "Sound does not play",
         "Pick another audio device in the settings and try again."),
    ]),
    "downloads": ("Scheduled downloads", [
        ("queue", "The download list",
         "Right-click a lesson and choose Add to Download List."),
        ("window", "Download hours",
         "Files are fetched only inside the hours set in the settings, "
         "while the program runs."),
    ]),
}

PLAYER_PAGE = ("The player", [
    ("p1", "Download the player",
     "The newest version of the player for Windows and Linux."),
    ("net", "Connection problems",
     "The player needs a connection to open a course and to take online "
     "exams; lessons already downloaded play without one."),
])


def page(lang, title, sections, extra=""):
    direction = LANGUAGES.get(lang, "ltr")
    body = "".join(
        '<section id="%s"><h2>%s</h2><p>%s</p></section>\n'
        % (html.escape(anchor), html.escape(head), text)
        for anchor, head, text in sections)
    return ('<!DOCTYPE html>\n<html lang="%s" dir="%s"><head>'
            '<meta charset="utf-8"><title>%s</title></head>\n<body>'
            '<h1>%s</h1>\n%s%s</body></html>\n'
            % (lang, direction, html.escape(title), html.escape(title),
               body, extra))


class HelpHandler(Handler):
    server_kind = "help"

    def route(self, method):
        if method not in ("GET", "HEAD"):
            raise HttpError(405, "method not allowed")
        if self.begin_fault(self.pub.faults.take("help")):
            return
        path = self.url_path
        # Addresses such as .../player/help/../#p1 may arrive unresolved.
        norm = posixpath.normpath(path) if path != "/" else "/"
        parts = [p for p in norm.split("/") if p]
        if not parts:
            return self.html(page("en", "Quorvex publisher", [
                ("courses", "Courses",
                 "Our courses play in the Quorvex player."),
                ("help", "Help", " ".join(
                    '<a href="/%s/player/help/">%s</a>' % (l, l)
                    for l in LANGUAGES)),
            ]))
        lang = parts[0]
        if lang not in LANGUAGES:
            raise HttpError(404, "no such page")
        rest = parts[1:]
        if not rest:
            return self.html(page(lang, "Quorvex publisher", [
                ("player", "The player", '<a href="player/">The player</a>')]))
        if rest == ["player"]:
            return self.html(page(lang, *PLAYER_PAGE))
        if rest[:2] == ["player", "help"] and len(rest) <= 3:
            name = rest[2] if len(rest) == 3 else ""
            if name in HELP_PAGES:
                return self.html(page(lang, *HELP_PAGES[name]))
            raise HttpError(404, "no such help page")
        if len(rest) == 2 and all(re.fullmatch(r"[0-9a-f]{24}", p)
                                  for p in rest):
            return self.support(lang, *rest)
        if (len(rest) == 2 and re.fullmatch(r"[0-9a-f]{24}", rest[0])
                and re.fullmatch(r"[0-9a-f]{32}", rest[1])):
            return self.downloads(lang, *rest)
        raise HttpError(404, "no such page")

    def html(self, text):
        self.respond(200, text, "text/html; charset=utf-8")

    def support(self, lang, lid, cid):
        course = self.pub.catalog.course_of(lid, cid)
        if course is None:
            raise HttpError(404, "no such course")
        name = str(course.info.get("name", ""))
        self.html(page(lang, "Support: " + name, [
            ("contact", "Questions about this course",
             "Write to the course team; we answer within two working days."),
            ("faq", "Common questions",
             "Exams that need a connection say so on their first page."),
        ]))

    def downloads(self, lang, lid, seg):
        cat = self.pub.catalog
        pkg = cat.package(lid)
        if pkg is None:
            raise HttpError(404, "no such package")
        if seg != pkg["seg"]:
            raise HttpError(403, "wrong package access segment")
        sections = []
        for c in cat.courses_of(lid):
            items = "".join(
                "<li>%s</li>" % html.escape(str(e.get("name", "")))
                for e in c.data if isinstance(e, dict)
                and e.get("type") in ("vid", "aud") and e.get("stat"))
            sections.append((c.cid, str(c.info.get("name", "")),
                             "<ul>%s</ul>" % items))
        self.html(page(lang, "Downloads: " + str(pkg.get("name", "")),
                       sections))
