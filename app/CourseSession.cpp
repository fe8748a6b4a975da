#include "CourseSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "app/PlaybackControl.h"
#include "core/CourseJson.h"
#include "core/ErrorCode.h"
#include "core/Log.h"
#include "core/NoteStore.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "library/WExam.h"
#include "library/WMedia.h"

namespace {
// The publisher's answer to a device that has not activated the package.
constexpr int kNotActivatedStatus = 403;

qint16 Unit(int seconds) {
    return qint16(qBound<long>(-32768, std::lround(seconds / 5.0), 32767));
}

// The name of an entry of a stored course, nested ones too; its id when the course has none.
QString FindName(const QJsonArray& entries, const QByteArray& id) {
    for (const QJsonValue& v : entries) {
        const QJsonObject entry = v.toObject();
        if (CourseJson::Id(entry.value("_id")) == id)
            return entry.value("name").toString();
        QString nested = FindName(entry.value("items").toArray(), id);
        if (!nested.isEmpty())
            return nested;
    }
    return QString();
}

QString ItemName(const QByteArray& lid, const QByteArray& cid, const QByteArray& id) {
    CourseStore::Course course;
    QString name;
    if (CourseStore::Read(lid, cid, &course))
        name = FindName(QJsonDocument::fromJson(course.data).array(), id);
    return name.isEmpty() ? CourseJson::Hex(id) : name;
}
}  // namespace

CourseSession::CourseSession(Server* server, PlaybackControl* playback, View* view, QObject* parent)
    : QObject(parent),
      server_(server),
      sync_(new CourseSync(server, this)),
      playback_(playback),
      view_(view) {
    connect(playback_, &PlaybackControl::PositionReported, this, &CourseSession::OnPosition);
    connect(playback_, &PlaybackControl::PlayingChanged, this, &CourseSession::OnPlayingChanged);
    connect(playback_, &PlaybackControl::Ended, this, &CourseSession::OnEnded);
    connect(playback_, &PlaybackControl::Failed, this, &CourseSession::OnFailed);
    connect(playback_, &PlaybackControl::Idle, this, &CourseSession::OnIdle);
    connect(server_, &Server::ExamResultRefused, this, &CourseSession::OnResultRefused);
    connect(playback_, &PlaybackControl::Started, this, [this] {
        if (startAt_ >= 0)
            playback_->Seek(startAt_);
        startAt_ = -1;
    });
}

// ---- The course ----

void CourseSession::Open(const QByteArray& lid, const QByteArray& cid) {
    if (state_ != State::Closed || ExamRunning())
        return;
    state_ = State::Opening;
    items_.clear();
    view_->ShowOpening();
    CourseStore::Course stored;
    QSqlError error;
    if (!CourseStore::Read(lid, cid, &stored, &error)) {
        state_ = State::Closed;
        continue_.clear();
        view_->StoreError(error);
        view_->OpeningEnded(false, 0, 0);
        return;
    }
    lid_ = lid;
    cid_ = cid;
    QPointer<CourseSession> self(this);
    sync_->Open(stored, [self](const CourseSync::Result& result) {
        if (self)
            self->Opened(result);
    });
}

void CourseSession::Opened(const CourseSync::Result& r) {
    // A store that cannot take the answer says so; the course still opens from the answer in hand.
    view_->StoreError(r.store);
    // Why the course shows its stored documents, or why it does not open.
    int code = 0;
    int detail = 0;
    if (r.status == kNotActivatedStatus) {
        code = ErrorCode::NotActivated;
    } else if (r.status) {
        code = r.status;
    } else if (r.network != QNetworkReply::NoError) {
        code = ErrorCode::Network;
        detail = int(r.network);
    }
    const QByteArray resume = continue_;
    continue_.clear();
    if (!r.open) {
        state_ = State::Closed;
        view_->OpeningEnded(false, code, detail);
        return;
    }
    folder_ = r.folder;
    user_ = r.user;
    seg_ = r.seg;
    name_ = r.info.value("name").toString();
    playback_->CurrentEngine().SetCourse(folder_, CourseSync::ContentPrefix(lid_, seg_, cid_));
    QPointer<CourseSession> self(this);
    const int opening = ++openings_;
    view_->ShowCourse(r, [self, opening, r, code, detail, resume](const QList<WContent*>& items) {
        // An opening given up, or overtaken by another, has no say over the tree.
        if (self && self->openings_ == opening && self->state_ == State::Opening)
            self->Shown(r, items, code, detail, resume);
    });
}

void CourseSession::Shown(const CourseSync::Result& r, const QList<WContent*>& items, int code, int detail,
                          const QByteArray& resume) {
    items_ = items;
    // New content keeps the records of the items it still has; passes count as done.
    QList<QByteArray> ids, passed;
    WContent* resumed = nullptr;
    for (WContent* item : items_) {
        if (!item->Playable())
            continue;
        ids.append(item->id);
        if (item->kind == WContent::Exam && static_cast<WExam*>(item)->passed)
            passed.append(item->id);
        if (!resume.isEmpty() && item->id == resume)
            resumed = item;
    }
    Progress::Keep(lid_, cid_, ids, passed);
    state_ = State::Open;
    view_->OpeningEnded(true, 0, 0);
    ShowProgress();
    if (code)
        view_->ShowError(code, detail, QString());
    // Continue carries on even from the stored documents: the lesson may well be on disk.
    OpenItem(resumed);
    QPointer<CourseSession> self(this);
    sync_->FetchPictures(r, [self](const QString& picture, const QDir&) {
        if (self)
            self->view_->PictureArrived(picture);
    });
}

void CourseSession::Continue(const QByteArray& lid, const QByteArray& cid, const QByteArray& item) {
    if (state_ != State::Closed || ExamRunning())
        return;
    continue_ = item;
    Open(lid, cid);
}

void CourseSession::Close(int code, int detail, const QString& text) {
    if (!CourseOpen() || (code == 0 && ExamRunning()))
        return;
    CloseItem(true, false);
    state_ = State::Closed;
    items_.clear();
    view_->ShowLibrary(code, detail, text);
}

void CourseSession::ShowProgress() {
    if (CourseOpen())
        view_->ShowProgress(Progress::Course(lid_, cid_));
}

void CourseSession::MarkDone(WContent* item, bool done) {
    if (!item || !CourseOpen() || !item->Playable() || item->kind == WContent::Exam)
        return;
    Progress::SetDone(lid_, cid_, item->id, done);
    ShowProgress();
}

void CourseSession::ArticleRead() {
    WContent* item = active_;
    if (!item || item->kind != WContent::Text || item->Done())
        return;
    Progress::SetDone(lid_, cid_, item->id, true);
    ShowProgress();
}

void CourseSession::ExamDone(WExam* exam, const QByteArray& record) {
    server_->Upload(Server::ReportKind::ExamResult, lid_, cid_, record, false);
    if (exam->passed) {
        user_ = CourseStore::AddPassedExam(lid_, user_, exam->id);
        Progress::SetDone(lid_, cid_, exam->id, true);
        ShowProgress();  // the items behind it lose their lock
    }
}

void CourseSession::OnResultRefused(const QByteArray& lid, const QByteArray& cid, const QByteArray& exam) {
    // Its pass was only ours: the publisher will never hold it, so the items behind the exam
    // lock again now rather than at some later opening, and the learner is told why. A pass the
    // publisher holds from elsewhere comes back with its next answer.
    const bool open = CourseOpen() && lid == lid_;
    const QJsonObject user = CourseStore::RemovePassedExam(lid, open ? user_ : CourseStore::User(lid), exam);
    Progress::SetDone(lid, cid, exam, false);
    QString name;
    if (open) {
        user_ = user;
        for (WContent* item : items_)
            if (item->kind == WContent::Exam && item->id == exam) {
                static_cast<WExam*>(item)->passed = false;
                name = item->name;
            }
        ShowProgress();
    }
    if (name.isEmpty())
        name = ItemName(lid, cid, exam);
    view_->ResultRefused(name);
}

bool CourseSession::ExamRunning() {
    if (!exam_ || !exam_->running)
        return false;
    view_->ExamRunningNotice();
    return true;
}

void CourseSession::Notice(int code) {
    if (exam_ && exam_->running)
        notice_ = code;
    else if (code)
        view_->ShowNotice(code);
}

void CourseSession::AddDownload(WMedia* media, bool low) {
    if (media)
        emit DownloadAdded(lid_, cid_, media->id, low, media->Size(low), media->name);
}

// ---- The item ----

void CourseSession::OpenItem(WContent* item) {
    // An item without a well-formed id is refused, whoever asks (its row says why).
    if (!item || !CourseOpen() || !item->Playable() || item == active_ ||
        playback_->CurrentEngine().Pending() > 1 || ExamRunning())
        return;
    CloseItem(false, false);
    if (item->gate && !item->gate->passed) {
        exam_ = item->gate;
        view_->ShowError(ErrorCode::ExamNotPassed, 0, QString());
        return;
    }
    exam_ = item->gate;
    active_ = item;
    item->SetActive(true);
    Progress::Touch(lid_, cid_, item->id, item->name);
    view_->ShowItem(item);
    switch (item->kind) {
        case WContent::Media: {
            auto* media = static_cast<WMedia*>(item);
            state_ = State::Starting;
            media_ = media;
            emit DownloadsPaused(true, media->id);
            playback_->Start(media, name_);
            break;
        }
        case WContent::Text:
            state_ = State::Showing;
            break;
        case WContent::Exam:
            state_ = State::Showing;
            exam_ = static_cast<WExam*>(item);
            break;
    }
}

void CourseSession::OpenAt(WContent* item, int second) {
    if (!item)
        return;
    if (item == active_ && item == media_) {
        playback_->Seek(second);
        return;
    }
    OpenItem(item);
    if (item == active_ && item->kind == WContent::Media)
        startAt_ = second;
}

void CourseSession::CloseItem(bool keepView, bool deferReport) {
    next_ = nullptr;
    // What was typed is kept at its own second; a note the store refused keeps its field open.
    if (KeepNote())
        view_->CloseNoteField();
    playback_->Play(Engine::PlayRequest::Pause);
    startAt_ = -1;
    if (WContent* item = active_) {
        item->SetActive(false);
        if (WMedia* media = media_) {
            StorePosition();
            ReportViewing(media, deferReport);
            playback_->Stop(deferReport);
        }
    }
    active_ = nullptr;
    media_ = nullptr;
    exam_ = nullptr;
    position_ = stored_ = rangeStart_ = -1;
    if (CourseOpen())
        state_ = State::Open;
    view_->ItemClosed(keepView);
    if (notice_) {
        view_->ShowNotice(notice_);
        notice_ = 0;
    }
}

void CourseSession::StorePosition() {
    // Before the run's first report the position is unknown: the stored one stays.
    WMedia* media = media_;
    if (!media || position_ < 0 || position_ == stored_)
        return;
    // A refused write is tried again at the next report.
    if (Progress::SavePosition(media->id, position_))
        stored_ = position_;
}

void CourseSession::AddRange() {
    if (rangeStart_ >= 0 && position_ - rangeStart_ > 5)
        ranges_.append({Unit(rangeStart_), Unit(position_)});
}

void CourseSession::ReportViewing(WMedia* media, bool deferReport) {
    AddRange();
    if (ranges_.isEmpty())
        return;
    emit ViewingReported(Server::ViewingReport(media->id, ranges_), deferReport);
    // The learner's own record counts what the publisher is told, each second once.
    QList<Progress::Span> spans;
    for (const auto& [from, to] : ranges_) spans.append({from * 5, to * 5});
    Progress::AddViewing(lid_, cid_, media->id, spans, media->duration);
    ranges_.clear();
    ShowProgress();
}

void CourseSession::OnPosition(int second, bool jumped) {
    if (!media_)
        return;
    if (state_ == State::Starting) {
        state_ = State::Playing;
        rangeStart_ = second;
    }
    if (jumped) {
        AddRange();
        rangeStart_ = second;
    }
    position_ = second;
    if (jumped || std::abs(position_ - stored_) >= kPositionEvery)
        StorePosition();
}

void CourseSession::OnPlayingChanged(bool playing) {
    if (!playing)
        StorePosition();
}

void CourseSession::OnEnded() {
    OfferNext();
}

void CourseSession::OnFailed(int code, int detail, const QString& text) {
    CloseItem(false, false);
    view_->ShowError(code, detail, text);
}

void CourseSession::OnIdle() {
    // The engine has let go of the file: the download manager may write again.
    if (!media_)
        emit DownloadsPaused(false, QByteArray());
}

// ---- The next lesson ----

void CourseSession::OfferNext() {
    WContent* ended = active_;
    if (!Settings::Get().autonext || !ended || ended->kind != WContent::Media)
        return;
    WContent* next = WContent::After(items_, ended);
    // The lesson is over: its position and viewing go out now, whatever the learner chooses.
    CloseItem(true, false);
    MNext::Mode mode = MNext::Next;
    if (!next) {
        mode = MNext::Complete;
    } else if (next->kind == WContent::Exam) {
        mode = MNext::Exam;
    } else if (!next->Unlocked()) {
        // Locked behind an exam not yet passed: that exam is what comes next.
        next = next->gate;
        mode = MNext::Exam;
    }
    next_ = next;
    view_->ShowNext(mode, next ? next->name : QString());
}

void CourseSession::NextAccepted() {
    WContent* next = next_;
    next_ = nullptr;
    if (next)
        OpenItem(next);
}

void CourseSession::NextCancelled() {
    next_ = nullptr;
    // Put away after its offer was taken, the card leaves the lesson it opened alone.
    if (!active_)
        view_->ItemClosed(false);
}

// ---- Notes ----

void CourseSession::AddNote() {
    WMedia* media = media_;
    if (!media || active_ != media || note_.open)
        return;
    note_ = {true, lid_, cid_, media->id, qMax(0, position_), QString()};
    view_->ShowNoteField(note_.second);
}

void CourseSession::SaveNote(const QString& text) {
    if (!note_.open)
        return;
    note_.text = text;
    // Enter on an empty field is a bookmark.
    if (StoreNote())
        view_->CloseNoteField();
}

void CourseSession::CancelNote() {
    note_ = {};
    view_->CloseNoteField();
}

bool CourseSession::KeepNote() {
    if (!note_.open)
        return true;
    if (note_.text.trimmed().isEmpty()) {
        note_ = {};
        return true;
    }
    return StoreNote();
}

bool CourseSession::StoreNote() {
    if (NoteStore::Add(note_.lid, note_.cid, note_.mid, note_.second, note_.text) == 0) {
        qCWarning(lcStore) << "note not stored";
        view_->NoteRefused();
        return false;
    }
    note_ = {};
    view_->NotesChanged();
    return true;
}
