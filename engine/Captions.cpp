/*
 * Holds the caption state for the interface. SetTracks resets each track's cue list, flags and set
 * of seen cues, then picks a track by the stored language. AddCues fills a track either all at
 * once or by merging batches read during playback, skipping repeats. While running, a timer polls
 * the clock, and Update moves the current index, emitting a signal only when it changes. Choose
 * and SetShown write the choice back to Settings.
 */
#include "Captions.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/Settings.h"

namespace {
// Containers tag languages with ISO 639-2 codes; the locale names two-letter ones.
QString LocaleCode(const QString& tag) {
    // A tag missing from the table passes through lowercased, so "EN" becomes "en".
    static const QHash<QString, QString> codes{
        {"eng", "en"}, {"fas", "fa"}, {"per", "fa"}, {"ara", "ar"}, {"deu", "de"}, {"ger", "de"},
        {"fra", "fr"}, {"fre", "fr"}, {"spa", "es"}, {"ita", "it"}, {"por", "pt"}, {"rus", "ru"},
        {"tur", "tr"}, {"zho", "zh"}, {"chi", "zh"}, {"jpn", "ja"}, {"kor", "ko"}, {"hin", "hi"},
        {"urd", "ur"}, {"heb", "he"}, {"nld", "nl"}, {"dut", "nl"}, {"kur", "ku"}};
    const QString lower = tag.toLower();
    return codes.value(lower, lower);
}

// The start is rounded to milliseconds, so the same cue read again matches despite float noise;
// for example, 1.2344 s gives 1234.
QPair<qint64, QString> Key(const Cue& cue) {
    return {qRound64(cue.start * 1000), cue.text};
}

bool Earlier(const Cue& a, const Cue& b) {
    return a.start < b.start;
}
}  // namespace

Captions::Captions(QObject* parent) : QObject(parent) {
    timer_.setInterval(kTick);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // With no clock, or a NaN reading, the time and the current cue stay as they were.
        const double t = clock_ ? clock_() : NAN;
        if (!std::isnan(t))
            SetTime(t);
    });
}

// Take the first cue starting after t and walk back. With [0,5) and [1,2) at t=3, after is index
// 2, cue 1 has ended, so 0 is returned.
int Captions::At(const QList<Cue>& cues, double t) {
    auto after =
        std::upper_bound(cues.begin(), cues.end(), t, [](double v, const Cue& c) { return v < c.start; });
    // Cues may overlap: the latest started that has not ended shows.
    for (int i = int(after - cues.begin()) - 1; i >= 0; --i)
        if (cues[i].end > t)
            return i;
    return -1;
}

QString Captions::Name(const CaptionTrack& track, int number) {
    if (!track.title.isEmpty())
        return track.title;
    // "und" counts as no language, so the name falls back to the track number.
    if (!track.language.isEmpty() && track.language != "und") {
        const QLocale locale(LocaleCode(track.language));
        // English alone is named after a country ("American English") by its default locale.
        if (locale.language() == QLocale::English)
            return QLocale::languageToString(QLocale::English);
        // QLocale::C means the code was not recognised; the raw tag is shown instead.
        if (locale.language() != QLocale::C) {
            const QString name = locale.nativeLanguageName();
            if (!name.isEmpty())
                return name.left(1).toUpper() + name.mid(1);
        }
        return track.language;
    }
    return QCoreApplication::translate("Captions", "Track %1").arg(number);
}

void Captions::SetTracks(const QList<CaptionTrack>& tracks) {
    tracks_ = tracks;
    cues_ = QVector<QList<Cue>>(tracks.size());
    whole_ = QVector<bool>(tracks.size(), false);
    truncated_ = QVector<bool>(tracks.size(), false);
    known_ = QVector<QSet<QPair<qint64, QString>>>(tracks.size());
    const Settings& s = Settings::Get();
    chosen_ = tracks.isEmpty() ? -1 : 0;
    for (int i = 0; i < tracks.size(); ++i)
        if (!s.clang.isEmpty() && tracks[i].language == s.clang) {
            chosen_ = i;
            break;
        }
    shown_ = s.cshow;
    current_ = -1;
    // Restarts or stops the timer depending on whether there are tracks now.
    SetRunning(running_);
    emit TracksChanged();
    emit CuesChanged();
    Update();
}

void Captions::AddCues(int track, const QList<Cue>& cues, bool whole) {
    // Once a track has been read whole, batches from playback are ignored; a later whole read
    // still replaces it.
    if (track < 0 || track >= cues_.size() || (whole_[track] && !whole))
        return;
    QList<Cue>& list = cues_[track];
    const bool wasTruncated = truncated_[track];
    const int before = list.size();
    bool middle = false;  // a cue went in before those there were
    if (whole) {
        // The file's order is by start: what is kept is chosen before anything is sorted.
        list = cues.mid(0, Cue::kMaxPerTrack);
        for (Cue& cue : list) cue.text = Cue::Shortened(cue.text);
        std::stable_sort(list.begin(), list.end(), Earlier);
        truncated_[track] = cues.size() > Cue::kMaxPerTrack;
        whole_[track] = true;
        known_[track].clear();
    } else {
        for (const Cue& read : cues) {
            if (list.size() >= Cue::kMaxPerTrack) {
                truncated_[track] = true;
                break;
            }
            Cue cue = read;
            cue.text = Cue::Shortened(read.text);
            // A seek back reads the same cues again.
            const QPair<qint64, QString> key = Key(cue);
            if (known_[track].contains(key))
                continue;
            known_[track].insert(key);
            // Read in order, a cue goes at the end; of cues that start together the first read
            // stays first, as in the whole track.
            auto at = std::upper_bound(list.begin(), list.end(), cue, Earlier);
            // Inserting before the existing cues means listeners must reload rather than append.
            // For example, with starts 1, 5, 9 (before=3), a cue at 4 lands at 1, which is less
            // than 3.
            middle = middle || int(at - list.begin()) < before;
            list.insert(at, cue);
        }
        // Nothing new and no change in truncation: no signal.
        if (list.size() == before && truncated_[track] == wasTruncated)
            return;
    }
    // Other tracks store cues silently; they appear when chosen.
    if (track != chosen_)
        return;
    if (whole || middle) {
        // Indices have shifted, so resetting to -1 makes Update emit even if the new index matches
        // the old.
        current_ = -1;
        emit CuesChanged();
    } else {
        emit CuesAppended(before);
    }
    Update();
}

void Captions::Clear() {
    // Zeroed first, so the Update inside SetTracks looks up time 0.
    time_ = 0;
    SetTracks({});
}

void Captions::Choose(int track) {
    Settings& s = Settings::Get();
    // Out of range, including -1, hides captions but keeps the chosen track.
    if (track < 0 || track >= tracks_.size()) {
        SetShown(false);
        return;
    }
    const bool changed = track != chosen_;
    chosen_ = track;
    // The stored language is what SetTracks matches for the next item.
    s.clang = tracks_[track].language;
    s.StoreText("clang", s.clang);
    if (changed) {
        current_ = -1;
        emit CuesChanged();
    }
    SetShown(true);
    if (changed)
        emit TracksChanged();
}

void Captions::SetShown(bool shown) {
    Settings& s = Settings::Get();
    // The stored value is written even when shown_ already matches, since SetTracks may have
    // loaded an older value.
    if (s.cshow != shown) {
        s.cshow = shown;
        s.StoreInt("cshow", shown ? 1 : 0);
    }
    if (shown == shown_)
        return;
    shown_ = shown;
    emit TracksChanged();
    // Re-sent because Text depends on shown_, so the overlay must refresh.
    emit CurrentChanged(current_);
}

const QList<Cue>& Captions::Cues() const {
    // A static empty list keeps the returned reference valid.
    static const QList<Cue> none;
    return chosen_ >= 0 && chosen_ < cues_.size() ? cues_[chosen_] : none;
}

bool Captions::Truncated() const {
    return chosen_ >= 0 && chosen_ < truncated_.size() && truncated_[chosen_];
}

QString Captions::Text() const {
    if (!shown_ || chosen_ < 0 || current_ < 0)
        return QString();
    return cues_[chosen_][current_].text;
}

void Captions::SetTime(double t) {
    time_ = t;
    Update();
}

void Captions::SetRunning(bool running) {
    running_ = running;
    if (running && !tracks_.isEmpty())
        timer_.start();
    else
        timer_.stop();
}

void Captions::Update() {
    // At relies on the cues being sorted by start, which AddCues maintains.
    const int now = chosen_ >= 0 ? At(cues_[chosen_], time_) : -1;
    if (now == current_)
        return;
    current_ = now;
    emit CurrentChanged(now);
}
