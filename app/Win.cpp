#include "Win.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QSqlError>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "app/DecoderEngine.h"
#include "app/core/Bidi.h"
#include "app/core/ErrorCode.h"
#include "app/core/Log.h"
#include "app/core/NoteStore.h"
#include "app/core/Progress.h"
#include "app/core/Server.h"
#include "app/core/Settings.h"
#include "app/core/Store.h"
#include "app/core/WDialog.h"
#include "library/MediaFiles.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/SNotes.h"
#include "library/STranscript.h"
#include "library/WAddCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "library/WText.h"
#include "media/Captions.h"
#include "media/WFoot.h"
#include "media/WGain.h"
#include "media/WHead.h"
#include "media/WMain.h"
#include "media/WRate.h"
#include "media/WSlider.h"
#include "overlays/BButton.h"
#include "overlays/MError.h"
#include "overlays/MExam.h"
#include "overlays/MNext.h"
#include "overlays/MText.h"
#include "overlays/SDownloads.h"
#include "overlays/WKeys.h"
#include "overlays/WNoteEdit.h"

namespace {
constexpr int kWide = 650;  // wider than this, the sidebar stands beside the player
constexpr int kSideWidth = 350;
constexpr int kGrip = 16;
constexpr int kRateMax = 35;  // rate steps 0..35: 0.5x to 4.0x
constexpr int kGainMax = 100;
// The publisher's answer to a device that has not activated the package.
constexpr int kNotActivatedStatus = 403;

// Nothing plays until the decoder's side is installed.
class IdleEngine : public Win::Engine {
public:
    void Play(WMedia*) override {}
    void Stop(bool) override {}
    bool SetPlaying(int) override { return false; }
    void Seek(int, int) override {}
    void SetRate(double) override {}
    void SetGain(double) override {}
    void SetSize(int, int) override {}
    void SetCourse(const QDir&, const QString&) override {}
    int Pending() const override { return 0; }
};

// A field the learner types in keeps every key: none of them is the window's then.
bool Typing(QWidget* focus) {
    if (auto* edit = qobject_cast<QTextEdit*>(focus))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(focus))
        return !edit->isReadOnly();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
}

qint16 Unit(int seconds) {
    return qint16(qBound<long>(-32768, std::lround(seconds / 5.0), 32767));
}
}  // namespace

Win::Win(QWidget* parent) : QWidget(parent), engine_(std::make_unique<DecoderEngine>(this)) {
    hide();
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setWindowModality(Qt::NonModal);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(QCoreApplication::applicationName());
    setFocusPolicy(Qt::ClickFocus);
    // Only the sidebar follows the interface direction; the player never mirrors.
    setLayoutDirection(Qt::LeftToRight);
    setMinimumSize(352, 198);
    resize(900, 600);

    RowLook::MakeMeasureFont();

    grid_ = new QGridLayout(this);
    grid_->setSpacing(1);
    grid_->setContentsMargins(1, 1, 1, 1);
    main_ = new WMain(this);
    grid_->addWidget(main_, 0, 0);
    engine_->SetPictures(main_->Pictures());
    WFoot* foot = main_->Foot();
    connect(foot->PlayButton(), &QPushButton::clicked, this, [this] { Play(-1); });
    connect(foot->SideButton(), &QPushButton::clicked, this, &Win::ToggleSidebar);
    connect(foot->NoteButton(), &QPushButton::clicked, this, &Win::AddNote);
    connect(foot->NoteEdit(), &WNoteEdit::Saved, this, &Win::SaveNote);
    connect(foot->NoteEdit(), &WNoteEdit::Cancelled, this, &Win::CloseNote);
    connect(main_->SideButton(), &QPushButton::clicked, this, &Win::ToggleSidebar);
    WHead* head = main_->Head();
    connect(head->PinButton(), &QPushButton::clicked, this, &Win::Pin);
    connect(head->MinButton(), &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(head->MaxButton(), &QPushButton::clicked, this, &QWidget::showMaximized);
    connect(head->NormButton(), &QPushButton::clicked, this, &QWidget::showNormal);
    connect(head->FullButton(), &QPushButton::clicked, this, &QWidget::showFullScreen);
    connect(head->CloseButton(), &QPushButton::clicked, this, &QWidget::close);
    connect(foot->Slider(), &QSlider::valueChanged, this, [this](int second) { engine_->Seek(second, 0); });
    connect(foot->Gain()->Slider(), &QSlider::valueChanged, this, [this](int v) {
        Settings::Get().pgain = v;
        engine_->SetGain(v / 100.0);
    });
    connect(foot->Rate()->Slider(), &QSlider::valueChanged, this, [this](int v) { Rate(v); });
    connect(main_, &WMain::RetryClicked, this, [this] {
        if (WMedia* media = media_)
            OpenItem(media);
    });
    connect(main_, &WMain::RedownloadClicked, this, [this] {
        if (WMedia* media = media_) {
            DeleteFiles(media);
            OpenItem(media);
        }
    });
    connect(main_->NextCard(), &MNext::Accepted, this, &Win::NextAccepted);
    connect(main_->TextPage(), &MText::ReadToEnd, this, &Win::ArticleRead);
    connect(main_->NextCard(), &MNext::Cancelled, main_, &WMain::ShowPicture);
    connect(main_->ErrorOverlay()->AddCourseButton(), &QPushButton::clicked, this, &Win::AddCourse);
    connect(main_, &WMain::ExamClicked, this, [this] {
        if (WExam* exam = exam_)
            OpenItem(exam);
    });
    // Narrow, the player and the sidebar share the height.
    grid_->setRowStretch(0, 1);
    side_ = new WSide(this);
    Layout();
    grip_ = new QSizeGrip(this);
    grip_->setFixedSize(kGrip, kGrip);
    grip_->move(width() - kGrip, height() - kGrip);
    show();

    setCursor(Qt::WaitCursor);
    QApplication::processEvents();

    RowLook::FillIcons();
    side_->Build();
    Captions* captions = main_->CaptionsModel();
    captions->SetClock([this] { return engine_->Clock(); });
    side_->SetCaptions(captions);
    if (STranscript* transcript = side_->Transcript())
        connect(transcript, &STranscript::SeekRequested, this,
                [this](int second) { engine_->Seek(second, 0); });

    qRegisterMetaType<WMedia*>("WMedia*");

    const qreal ratio = devicePixelRatioF();
    engine_->SetSize(qRound(main_->width() * ratio), qRound(main_->height() * ratio));
    main_->installEventFilter(this);

    Settings& s = Settings::Get();
    s.pgain = qBound(0, int(s.pgain), kGainMax);
    {
        const QSignalBlocker blocker(main_->Foot()->Gain()->Slider());
        main_->Foot()->Gain()->Step(s.pgain, false);
    }
    engine_->SetGain(s.pgain / 100.0);
    Rate(qBound(0, int(s.prate), kRateMax));

    // Reports made before a crash or while offline go out first, then the version check.
    server_ = new Server(this);
    sync_ = new CourseSync(server_, this);
    connect(this, &Win::ViewingReported, this, [this](const QByteArray& report, bool deferred) {
        server_->Upload(-1, lid_, cid_, report, deferred);
    });
    connect(main_->ExamPage(), &MExam::Done, this, &Win::ExamDone);
    main_->ExamPage()->SetRequest([this](const QByteArray& exam, std::function<void(int, int)> done) {
        server_->PostExam(lid_, exam, std::move(done));
    });
    server_->Replay();
    server_->CheckVersion([this](int code) {
        if (!code)
            return;
        main_->ShowError(code, 0, QString());
        if (code == ErrorCode::VersionUnsupported) {
            side_->hide();
            sideOpen_ = false;
            main_->SidebarShown(false);
        }
    });

    Platform& platform = Platform::Get();
    connect(&platform, &Platform::PlayPausePressed, this, [this] {
        if (Play(-1)) {
            activateWindow();
            raise();
        }
    });
    platform.ClaimPlayPauseKey(this);

    timer_ = startTimer(1000, Qt::CoarseTimer);
    setCursor(Qt::ArrowCursor);
    RestoreState();
}

Win::~Win() {
    Platform& platform = Platform::Get();
    platform.ReleasePlayPauseKey();
    platform.SetAwake(Platform::Awake::Nothing);
}

Platform::Awake Win::AwakeFor(bool playing, const WMedia* media) {
    if (!playing || !media)
        return Platform::Awake::Nothing;
    return media->audio ? Platform::Awake::System : Platform::Awake::SystemAndDisplay;
}

WContent* Win::ActiveItem() const {
    return active_;
}

WMedia* Win::CurrentMedia() const {
    return media_;
}

WExam* Win::CurrentExam() const {
    return exam_;
}

void Win::SetEngine(std::unique_ptr<Engine> engine) {
    engine_ = engine ? std::move(engine) : std::make_unique<IdleEngine>();
    engine_->SetPictures(main_->Pictures());
}

void Win::Layout() {
    const int state = width() > kWide ? 0 : 1;
    if (state == layoutState_)
        return;
    layoutState_ = state;
    main_->SidebarSide(state == 1);
    side_->setMaximumWidth(state == 0 ? kSideWidth : QWIDGETSIZE_MAX);
    grid_->removeWidget(side_);
    // Narrow, the player and the sidebar share the height; wide, there is no second row.
    grid_->setRowStretch(1, state == 0 ? 0 : 1);
    if (state == 0)
        grid_->addWidget(side_, 0, 1);
    else
        grid_->addWidget(side_, 1, 0);
}

// ---- Course ----

void Win::Course(const QByteArray& lid, const QByteArray& cid, bool) {
    if (busy_ || ExamRunning())
        return;
    busy_ = true;
    setCursor(Qt::WaitCursor);
    side_->setEnabled(false);
    main_->Loading(0, QString());
    QApplication::processEvents();

    CourseStore::Course stored;
    QSqlError error;
    if (!CourseStore::Read(lid, cid, &stored, &error)) {
        DbError(error);
        ClearError();  // takes the loading ring away
        Finish(0, 0, QString());
        busy_ = false;
        continue_.clear();
        return;
    }
    // The player lets go of the old tree's items before the new tree replaces them.
    CloseItem(false, false);
    main_->Loading(0, QString());  // closing the item emptied the area
    lid_ = lid;
    cid_ = cid;
    sync_->Open(stored, [this](const CourseSync::Result& result) { Opened(result); });
}

void Win::Opened(const CourseSync::Result& r) {
    // A store that cannot take the answer says so; the course still opens from the answer in hand.
    DbError(r.store);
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
        Finish(code, detail, QString());
        return;
    }
    folder_ = r.folder;
    user_ = r.user;
    seg_ = r.seg;
    engine_->SetCourse(folder_, CourseSync::ContentPrefix(lid_, seg_, cid_));
    const Settings& s = Settings::Get();
    if (s.vgpu)
        AllowGL();
    main_->PrepareSurface(s.vgpu, s.vhwd, s.vquality);
    // The picture on disk at once; the fetch below shows it again once it is current.
    main_->SetCourse(r.info.value("img").toString(), QDir(folder_.filePath("data")));
    QApplication::processEvents();
    courseName_ = r.info.value("name").toString();
    side_->ShowCourse(folder_, r.info, r.data, user_);
    if (SCourse* course = side_->Course()) {
        course->Expand(restoreSegments_);
        side_->Notes()->Load(lid_, cid_, courseName_, course->Items());
        // New content keeps the records of the items it still has; passes count as done.
        QList<QByteArray> ids, passed;
        for (WContent* item : course->Items()) {
            if (!item->Playable())
                continue;
            ids.append(item->id);
            if (item->kind == WContent::Exam && static_cast<WExam*>(item)->passed)
                passed.append(item->id);
        }
        Progress::Keep(lid_, cid_, ids, passed);
    }
    restoreSegments_.clear();
    Finish(0, 0, QString());
    ShowProgress();
    if (code)
        main_->ShowError(code, detail, QString());
    // Continue carries on even from the stored documents: the lesson may well be on disk.
    if (side_->Course())
        OpenItem(side_->Course()->Find(resume));
    sync_->FetchPictures(r, [this](const QString& picture, const QDir&) { main_->PictureArrived(picture); });
}

void Win::Continue(const QByteArray& lid, const QByteArray& cid, const QByteArray& item) {
    if (busy_ || ExamRunning())
        return;
    continue_ = item;
    Course(lid, cid, false);
}

void Win::MarkDone(WContent* item, bool done) {
    if (!item || !busy_ || !item->Playable() || item->kind == WContent::Exam)
        return;
    Progress::SetDone(lid_, cid_, item->id, done);
    ShowProgress();
}

void Win::ShowProgress() {
    if (busy_ && side_->Course())
        side_->Course()->ShowProgress(Progress::Course(lid_, cid_));
}

void Win::ArticleRead() {
    WContent* item = active_;
    if (!item || item->kind != WContent::Text || item->Done())
        return;
    Progress::SetDone(lid_, cid_, item->id, true);
    ShowProgress();
}

void Win::AddCourse() {
    const QByteArray lid = lid_, cid = cid_;
    WAddCourse::Open(this, server_, [this, lid, cid] {
        // Activated here at last: the course opens anew, now with its current documents.
        ClearError();
        if (busy_)
            CloseCourse(0, 0, QString());
        else
            side_->ShowCourses();
        Course(lid, cid, false);
    });
}

QNetworkAccessManager* Win::Network() const {
    return server_->Network();
}

void Win::Finish(int code, int systemCode, const QString& text) {
    QApplication::processEvents();
    if (code) {
        main_->ShowError(code, systemCode, text);
        busy_ = false;
    }
    setCursor(Qt::ArrowCursor);
    side_->setEnabled(true);
    QApplication::processEvents();
}

bool Win::DbError(const QSqlError& error) {
    const Store::Problem problem = Store::Classify(error);
    if (problem == Store::Problem::None)
        return false;
    qCWarning(lcStore) << "store error:" << error.nativeErrorCode() << error.text();
    auto* dialog = new WDialog(this);
    dialog->AddButton(tr("Close"));
    QString message;
    switch (problem) {
        case Store::Problem::Full:
            message = tr("DB Full.");
            break;
        case Store::Problem::ReadOnly:
            message = tr("DB Read Only %1.")
                          .arg(Bidi::Isolate(QDir::toNativeSeparators(Store::FilePath()).toHtmlEscaped()));
            break;
        case Store::Problem::Busy:
            message = tr("DB Busy.");
            break;
        default:
            message = tr("DB %1 Error.").arg(Bidi::Isolate(int(error.type()))) + "</div><div>" +
                      error.text().toHtmlEscaped();
            break;
    }
    // Only a damaged store is helped by a reset, and a reset loses the library: it asks first.
    if (problem == Store::Problem::Unreadable)
        dialog->AddButton(tr("Reset APP"), [this] {
            (new WDialog(this))
                ->AddButton(tr("Cancel"))
                ->AddButton(tr("Reset APP"), [] { Store::Reset(); })
                ->SetMessage(tr("Reset Confirm."), true);
        });
    dialog->SetMessage(message, true);
    return true;
}

void Win::CloseCourse(int code, int systemCode, const QString& text) {
    if (!busy_ || (code == 0 && ExamRunning()))
        return;
    CloseItem(true, false);
    busy_ = false;
    QApplication::processEvents();
    if (code)
        main_->ShowError(code, systemCode, text);
    else
        ShowIdle();
    ShowSidebar();
    side_->ShowCourses();
}

// ---- Playback ----

void Win::Rate(int v) {
    Settings& s = Settings::Get();
    s.prate = v;
    engine_->SetRate((v + 5) / 10.0);
    WRate* control = main_->Foot()->Rate();
    {
        const QSignalBlocker blocker(control->Slider());
        control->Step(v, false);
    }
    control->ShowRate((v + 5) / 10.0);
    if (!s.pratea && v > 5) {
        (new WDialog(this))
            ->AddButton(tr("Understand"),
                        [] {
                            Settings& settings = Settings::Get();
                            settings.pratea = true;
                            settings.StoreInt("pratea", 1);
                        })
            ->SetMessage(tr("Rate Computation."), true);
    }
}

void Win::StepRate(int delta) {
    const int v = qBound(0, Settings::Get().prate + delta, kRateMax);
    if (v != Settings::Get().prate)
        Rate(v);
}

void Win::StepGain(int delta) {
    Settings& s = Settings::Get();
    const int v = qBound(0, s.pgain + delta, kGainMax);
    if (v == s.pgain)
        return;
    main_->Foot()->Gain()->Step(v, false);  // the slider's change sets the gain
}

bool Win::Play(int request) {
    main_->Chrome(true);
    playing_ = engine_->SetPlaying(request);
    main_->Foot()->SetPlaying(playing_);
    main_->CaptionsModel()->SetRunning(playing_);
    Platform& platform = Platform::Get();
    platform.SetAwake(AwakeFor(playing_, media_));
    platform.SetPlaybackStatus(playing_  ? Platform::PlaybackStatus::Playing
                               : active_ ? Platform::PlaybackStatus::Paused
                                         : Platform::PlaybackStatus::Stopped);
    return playing_;
}

void Win::OnStarted(const QByteArray&, int width, int height) {
    WMedia* media = media_;
    if (media) {
        main_->Foot()->ShowItem(media->Item());
        Platform::Get().SetNowPlaying({QString::fromLatin1(media->id.toHex()), media->name, courseName_,
                                       qint64(media->duration) * 1000000});
    }
    main_->Started(width, height, media && media->audio ? media->img : QString());
    if (startAt_ >= 0) {
        engine_->Seek(startAt_, 0);
        startAt_ = -1;
    }
}

void Win::OnPlaying(int seconds, bool jumped) {
    if (seconds < 0) {
        Play(seconds == -1 ? 1 : 0);
        ShowSidebar();
        if (seconds == -2)
            OfferNext();
        return;
    }
    if (jumped) {
        AddRange();
        rangeStart_ = seconds;
        main_->CaptionsModel()->SetTime(seconds);
    }
    position_ = seconds;
    main_->Foot()->SetPosition(seconds);
    Platform::Get().SetPlaybackPosition(qint64(seconds) * 1000000, jumped);
}

void Win::OfferNext() {
    WContent* ended = active_;
    if (!Settings::Get().autonext || !ended || ended->kind != WContent::Media || !side_->Course())
        return;
    WContent* next = side_->Course()->After(ended);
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
    main_->ShowNext(mode, next ? next->name : QString());
}

void Win::NextAccepted() {
    if (WContent* next = next_)
        OpenItem(next);
    else
        main_->ShowPicture();
}

void Win::OnDownloading(int seconds) {
    main_->Foot()->Slider()->SetDownloaded(seconds);
    if (STranscript* transcript = side_->Transcript())
        transcript->SetDownloaded(seconds);
}

void Win::OnTracks(const QList<CaptionTrack>& tracks) {
    main_->CaptionsModel()->SetTracks(tracks);
}

void Win::OnCues(int track, const QList<Cue>& cues, bool whole) {
    main_->CaptionsModel()->AddCues(track, cues, whole);
}

void Win::OnLoading(double progress, const QString& text) {
    main_->Loading(progress, text);
}

void Win::OnError(int code, int systemCode, const QString& text) {
    CloseItem(false, false);
    ShowSidebar();
    main_->ShowError(code, systemCode, text);
}

void Win::AddRange() {
    if (position_ - rangeStart_ > 5)
        ranges_.append({Unit(rangeStart_), Unit(position_)});
}

void Win::AllowGL() {
    if (!QCoreApplication::testAttribute(Qt::AA_ForceRasterWidgets))
        return;
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    // The native window keeps the surface kind it was made with.
    const Qt::WindowStates state = windowState();
    const QRect frame = geometry();
    const bool shown = isVisible();
    hide();
    destroy();
    create();
    setGeometry(frame);
    setWindowState(state);
    if (shown)
        show();
}

void Win::OpenItem(WContent* item) {
    // An item without a well-formed id is refused, whoever asks (its row says why).
    if (!item || !item->Playable() || item == active_ || engine_->Pending() > 1 || ExamRunning())
        return;
    CloseItem(false, false);
    main_->Loading(0, QString());
    if (item->gate && !item->gate->passed) {
        exam_ = item->gate;
        main_->ShowError(ErrorCode::ExamNotPassed, 0, QString());
        return;
    }
    exam_ = item->gate;
    active_ = item;
    item->SetActive(true);
    Progress::Touch(lid_, cid_, item->id, item->name);
    switch (item->kind) {
        case WContent::Media: {
            auto* media = static_cast<WMedia*>(item);
            emit DownloadsPaused(true, media->id);
            media_ = media;
            engine_->Play(media);
            break;
        }
        case WContent::Text:
            main_->ShowText(static_cast<WText*>(item));
            break;
        case WContent::Exam:
            exam_ = static_cast<WExam*>(item);
            main_->ShowExam(exam_);
            break;
    }
}

void Win::OpenAt(WContent* item, int second) {
    if (!item)
        return;
    if (item == active_ && item == media_) {
        engine_->Seek(second, 0);
        return;
    }
    OpenItem(item);
    if (item == active_ && item->kind == WContent::Media)
        startAt_ = second;
}

void Win::CloseItem(bool keepView, bool deferReport) {
    Play(0);
    startAt_ = -1;
    CloseNote();
    if (active_) {
        active_->SetActive(false);
        if (active_->kind == WContent::Media) {
            auto* media = static_cast<WMedia*>(active_.data());
            Progress::SavePosition(media->id, position_);
            AddRange();
            rangeStart_ = 0;
            position_ = 0;
            if (!ranges_.isEmpty()) {
                emit ViewingReported(Server::ViewingReport(media->id, ranges_), deferReport);
                // The learner's own record counts what the publisher is told, each second once.
                QList<Progress::Span> spans;
                for (const auto& [from, to] : ranges_) spans.append({from * 5, to * 5});
                Progress::AddViewing(lid_, cid_, media->id, spans, media->duration);
                ranges_.clear();
                ShowProgress();
            }
            engine_->Stop(deferReport);
            emit DownloadsPaused(false, QByteArray());
            Platform::Get().SetNowPlaying({});
        }
    }
    main_->HidePages();
    if (!keepView)
        main_->ShowPicture();
    main_->CaptionsModel()->Clear();
    if (STranscript* transcript = side_->Transcript())
        transcript->SetDownloaded(0);
    active_ = nullptr;
    exam_ = nullptr;
}

void Win::AddDownload(WMedia* media, bool low) {
    if (media)
        emit DownloadAdded(lid_, cid_, media->id, low, media->Size(low), media->name);
}

WPane* Win::DownloadList(QWidget* parent) {
    auto* list = new SDownloads(parent);
    // Direct: the player opens the file only once the worker has left it.
    connect(this, &Win::DownloadsPaused, list, &SDownloads::SetPaused);
    connect(this, &Win::DownloadsDropped, list, &SDownloads::Drop);
    connect(this, &Win::DownloadAdded, list, &SDownloads::Add);
    // The settings screen, built right after, hands over the stored window.
    connect(this, &Win::ScheduleChanged, list, &SDownloads::SetSchedule);
    return list;
}

void Win::Schedule(int from, int till) {
    emit ScheduleChanged(from, till);
}

void Win::DeleteFiles(WMedia* media) {
    if (!media)
        return;
    if (media == media_)
        CloseItem(false, false);
    DropDownloads(lid_, cid_, media->id);
    MediaFiles::Report(this, MediaFiles::Remove({media->FilePath(false), media->FilePath(true)}));
}

void Win::ExamDone(WExam* exam, const QByteArray& record) {
    server_->Upload(-2, lid_, cid_, record, false);
    if (exam->passed) {
        user_ = CourseStore::AddPassedExam(lid_, user_, exam->id);
        Progress::SetDone(lid_, cid_, exam->id, true);
        ShowProgress();  // the items behind it lose their lock
    }
}

bool Win::ExamRunning() {
    if (!exam_ || !exam_->running)
        return false;
    (new WDialog(this))->AddButton(tr("Close"))->SetMessage(tr("Exam Active."), true);
    return true;
}

void Win::ShowIdle() {
    main_->Stop();
}

void Win::ClearError() {
    main_->ShowError(0, 0, QString());
}

void Win::Pin() {
    pinned_ = !pinned_;
    Platform::Get().SetTopmost(this, pinned_);
    main_->Head()->SetPinned(pinned_);
}

void Win::ToggleSidebar() {
    sideOpen_ = !side_->isVisible();
    side_->setVisible(sideOpen_);
    main_->SidebarShown(sideOpen_);
}

void Win::AddNote() {
    WMedia* media = media_;
    if (!media || active_ != media)
        return;
    main_->Chrome(true);
    main_->Foot()->OpenNote(position_);
}

void Win::SaveNote(const QString& text) {
    WMedia* media = media_;
    if (media && active_ == media)
        NoteStore::Add(lid_, cid_, media->id, main_->Foot()->NoteSecond(), text);
    CloseNote();
    if (SNotes* notes = side_->Notes())
        notes->Reload();
}

void Win::CloseNote() {
    WFoot* foot = main_->Foot();
    if (!foot->NoteEdit()->isVisible())
        return;
    foot->CloseNote();
    setFocus();  // the keys are the window's again
}

void Win::ShowKeys() {
    WKeys::Open(this);
}

void Win::Seek(int delta) {
    engine_->Seek(position_ + delta, delta < 0 ? 1 : 16);
}

void Win::ToggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void Win::ShowSidebar() {
    side_->show();
    sideOpen_ = true;
    main_->SidebarShown(true);
}

// ---- Events ----

void Win::keyPressEvent(QKeyEvent* event) {
    if (Typing(focusWidget())) {
        event->ignore();
        return;
    }
    main_->Chrome(true);
    // While the next-lesson card shows, Enter and Escape are its own.
    if (main_->NextCard()->isVisible() && main_->NextCard()->Key(event->key())) {
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_MediaPlay:
        case Qt::Key_MediaTogglePlayPause:
            Play(-1);
            break;
        case Qt::Key_BracketLeft:
            StepRate(-1);
            break;
        case Qt::Key_BracketRight:
            StepRate(1);
            break;
        case Qt::Key_Escape:
            if (isFullScreen()) {
                showNormal();
            } else if (main_->ErrorOverlay()->isVisible()) {
                ClearError();
            } else if (!side_->Back()) {
                event->ignore();
                return;
            }
            break;
        case Qt::Key_F11:
            ToggleFullScreen();
            break;
        case Qt::Key_N:
            AddNote();
            break;
        case Qt::Key_T:
            Pin();
            break;
        case Qt::Key_Question:
        case Qt::Key_F1:
            ShowKeys();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ToggleFullScreen();
            break;
        case Qt::Key_Left:
            Seek(-10);
            break;
        case Qt::Key_Right:
            Seek(10);
            break;
        case Qt::Key_Up:
            StepGain(1);
            break;
        case Qt::Key_Down:
            StepGain(-1);
            break;
        case Qt::Key_C:
            if (!main_->CaptionsModel()->Tracks().isEmpty())
                main_->CaptionsModel()->Toggle();
            break;
        default:
            event->ignore();
            return;
    }
    event->accept();
}

void Win::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton)
        Seek(-10);
    else if (event->button() == Qt::ForwardButton)
        Seek(10);
    else
        event->ignore();
}

bool Win::eventFilter(QObject* watched, QEvent* event) {
    if (watched != main_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            dragging_ = e->button() == Qt::LeftButton && !isFullScreen();
            if (dragging_)
                dragOrigin_ = e->globalPos();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            dragging_ = false;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                ToggleFullScreen();
            return true;
        }
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Play(-1);
            return true;
        case QEvent::MouseMove:
            if (dragging_) {
                const QPoint global = static_cast<QMouseEvent*>(event)->globalPos();
                move(pos() + global - dragOrigin_);
                dragOrigin_ = global;
            }
            return true;
        case QEvent::Wheel:
            StepGain(static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 ? 1 : -1);
            return true;
        case QEvent::HoverMove:
            main_->Chrome(true);
            return true;
        case QEvent::Resize: {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            const qreal ratio = devicePixelRatioF();
            engine_->SetSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
            return false;
        }
        default:
            return false;
    }
}

void Win::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_)
        return QWidget::timerEvent(event);
    setAttribute(Qt::WA_Mapped);
    // The bars stay while a note is being written.
    if (playing_ && !main_->Foot()->NoteEdit()->isVisible())
        main_->Chrome(false);
}

void Win::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (Settings::Get().ppause)
            Play(isActiveWindow() ? 1 : 0);
    } else if (event->type() == QEvent::WindowStateChange) {
        main_->Head()->SetWindowState(isMaximized(), isFullScreen());
        main_->Chrome(true);
    }
    QWidget::changeEvent(event);
}

void Win::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!grip_)
        return;
    Layout();
    grip_->move(width() - kGrip, height() - kGrip);
}

void Win::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (ExamRunning())
        return;
    hide();
    QApplication::processEvents();
    CloseItem(true, true);
    Settings& s = Settings::Get();
    s.StoreInt("prate", s.prate);
    s.StoreInt("pgain", s.pgain);
    StoreState();
    QCoreApplication::quit();
}

void Win::StoreState() {
    Settings& s = Settings::Get();
    // Maximised or full screen, the size to come back to is the normal one.
    s.wrect = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    s.StoreRect("wrect", s.wrect);
    s.wside = sideOpen_;
    s.StoreInt("wside", sideOpen_);
    s.wcourse = busy_ ? QString::fromLatin1(lid_.toHex() + '/' + cid_.toHex()) : QString();
    s.StoreText("wcourse", s.wcourse);
    QStringList segments;
    if (busy_ && side_->Course())
        for (int index : side_->Course()->Expanded()) segments << QString::number(index);
    s.wsegs = segments.join(',');
    s.StoreText("wsegs", s.wsegs);
}

void Win::RestoreState() {
    const Settings& s = Settings::Get();
    // A window left on a screen that is gone comes back at its size only.
    if (s.wrect.width() >= minimumWidth() && s.wrect.height() >= minimumHeight()) {
        bool onScreen = false;
        for (const QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(s.wrect);
        if (onScreen)
            setGeometry(s.wrect);
        else
            resize(s.wrect.size());
    }
    if (!s.wside) {
        side_->hide();
        sideOpen_ = false;
        main_->SidebarShown(false);
    }
    const QStringList course = s.wcourse.split('/');
    if (course.size() != 2)
        return;
    for (const QString& index : s.wsegs.split(',', Qt::SkipEmptyParts)) restoreSegments_ << index.toInt();
    const QByteArray lid = QByteArray::fromHex(course[0].toLatin1());
    const QByteArray cid = QByteArray::fromHex(course[1].toLatin1());
    // Opened as the learner would, once the window is up and the decoder's side is in place.
    QTimer::singleShot(0, this, [this, lid, cid] { Course(lid, cid, false); });
}
