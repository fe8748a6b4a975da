/*
 * Builds the main window: lays out the player area and the sidebar, creates the server, the
 * playback control with its DecoderEngine, the session view and the course session, and wires
 * their signals together. Order matters in construction: playback exists before the session that
 * drives it, the window is shown and its events processed before the icons and the sidebar are
 * built, and settings are applied only after the wiring so that their signals reach the controls.
 * Closing stores the item, the settings and the open course with its unfolded segments, then
 * quits. The window also holds the downloads list, file deletion and the pause on focus loss.
 */
#include "Win.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QSqlError>
#include <QTimer>

#include "app/DecoderEngine.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "engine/Captions.h"
#include "engine/FrameSlot.h"
#include "library/MediaFiles.h"
#include "library/RowLook.h"
#include "library/SCourse.h"
#include "library/STranscript.h"
#include "library/WAddCourse.h"
#include "library/WExam.h"
#include "library/WMedia.h"
#include "library/WSide.h"
#include "overlays/MError.h"
#include "overlays/MExam.h"
#include "overlays/MText.h"
#include "overlays/SDownloads.h"
#include "player/WFoot.h"
#include "player/WGain.h"
#include "player/WHead.h"
#include "player/WMain.h"
#include "player/WRate.h"
#include "widgets/Accessible.h"
#include "widgets/BButton.h"
#include "widgets/StoreErrorDialog.h"
#include "widgets/WDialog.h"
#include "widgets/WNoteEdit.h"
#include "widgets/WSlider.h"

Win::Win(QWidget* parent) : QWidget(parent) {
    Accessible::Install();
    // Kept hidden while its flags and size are set; show() follows once the parts exist.
    hide();
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setWindowModality(Qt::NonModal);
    // Frameless: the head's own buttons minimize, maximize, restore and close.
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
    // Narrow, the player and the sidebar share the height.
    grid_->setRowStretch(0, 1);
    side_ = new WSide(this);
    chrome_ = new WindowChrome(this, main_, side_, grid_);
    server_ = new Server(this);
    playback_ = new PlaybackControl(this);
    // The engine reports to playback_, and SetEngine gives it the stored rate and gain.
    playback_->SetEngine(std::make_unique<DecoderEngine>(playback_));
    view_ = std::make_unique<SessionView>(this, main_, side_, chrome_, [this] { AllowGL(); });
    // The session is given raw pointers to server_, playback_ and the view, all of which exist by
    // now.
    session_ = new CourseSession(server_, playback_, view_.get(), this);
    show();

    setCursor(Qt::WaitCursor);
    // Lets the shown window and the wait cursor appear before the slower icon and sidebar
    // building.
    QApplication::processEvents();
    RowLook::FillIcons();
    side_->Build();
    input_ = new WindowInput(this, main_, side_, playback_, session_, chrome_);
    WireControls();
    WirePlayback();
    WireSession();
    // After the wiring: SetGain and SetRate emit GainChanged and RateChanged, which must already
    // reach the foot's controls.
    RestoreSettings();
    // Reports made before a crash or while offline go out first, then the version check.
    server_->Replay();
    CheckVersion();
    Platform& platform = Platform::Get();
    connect(&platform, &Platform::PlayPausePressed, this, [this] {
        // Only a press that starts playback brings the window forward; a pause from the desktop
        // leaves it where it is.
        if (playback_->Play(Engine::PlayRequest::Toggle)) {
            activateWindow();
            raise();
        }
    });
    platform.ClaimPlayPauseKey(this);
    // Drives timerEvent once a second to hide the bars while playing.
    timer_ = startTimer(1000, Qt::CoarseTimer);
    setCursor(Qt::ArrowCursor);
    RestoreState();
    // The player has the keys at start; without this the window's activation hands the focus to
    // the first button Tab reaches, and Space or Enter would press it.
    setFocus(Qt::OtherFocusReason);
}

Win::~Win() {
    // The player area and its slot go before the engine: no picture may reach the slot after.
    playback_->CurrentEngine().SetPictures(nullptr);
    // Deleted here so the session, which holds view_.get(), never outlives view_, since members
    // are destroyed before the QObject children.
    delete session_;
    Platform& platform = Platform::Get();
    platform.ReleasePlayPauseKey();
    // Nothing is kept awake once the window is gone.
    platform.SetAwake(Platform::Awake::Nothing);
}

void Win::SetEngine(std::unique_ptr<Engine> engine) {
    playback_->SetEngine(std::move(engine));
    // A null engine becomes the idle one, whose SetPictures does nothing.
    playback_->CurrentEngine().SetPictures(main_->Pictures());
}

void Win::WireControls() {
    WFoot* foot = main_->Foot();
    connect(foot->PlayButton(), &QPushButton::clicked, this,
            [this] { input_->Do(KeyMap::Action::PlayPause); });
    connect(foot->SideButton(), &QPushButton::clicked, chrome_, &WindowChrome::ToggleSidebar);
    connect(main_->SideButton(), &QPushButton::clicked, chrome_, &WindowChrome::ToggleSidebar);
    connect(foot->NoteButton(), &QPushButton::clicked, this, [this] { input_->Do(KeyMap::Action::Note); });
    connect(foot->NoteEdit(), &WNoteEdit::Saved, session_, &CourseSession::SaveNote);
    connect(foot->NoteEdit(), &WNoteEdit::Cancelled, session_, &CourseSession::CancelNote);
    connect(foot->NoteEdit(), &QLineEdit::textChanged, session_, &CourseSession::SetNoteText);
    WHead* head = main_->Head();
    connect(head->PinButton(), &QPushButton::clicked, chrome_, &WindowChrome::Pin);
    connect(head->MinButton(), &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(head->MaxButton(), &QPushButton::clicked, this, &QWidget::showMaximized);
    connect(head->NormButton(), &QPushButton::clicked, this, &QWidget::showNormal);
    connect(head->FullButton(), &QPushButton::clicked, this, &QWidget::showFullScreen);
    connect(head->CloseButton(), &QPushButton::clicked, this, &QWidget::close);
    // Slider values are seconds and go straight to an exact seek.
    connect(foot->Slider(), &QSlider::valueChanged, playback_, &PlaybackControl::Seek);
    connect(foot->Gain()->Slider(), &QSlider::valueChanged, playback_, &PlaybackControl::SetGain);
    connect(foot->Rate()->Slider(), &QSlider::valueChanged, playback_, &PlaybackControl::SetRate);
    connect(main_->ErrorOverlay()->AddCourseButton(), &QPushButton::clicked, this, &Win::AddCourse);
    Captions* captions = main_->CaptionsModel();
    // Captions read the engine's clock when they need the time; it is NaN while nothing plays or a
    // seek has not landed.
    captions->SetClock([this] { return playback_->CurrentEngine().Clock(); });
    side_->SetCaptions(captions);
    if (STranscript* transcript = side_->Transcript())
        connect(transcript, &STranscript::SeekRequested, playback_, &PlaybackControl::Seek);
}

void Win::WirePlayback() {
    playback_->CurrentEngine().SetPictures(main_->Pictures());
    PlaybackControl* p = playback_;
    connect(p, &PlaybackControl::PlayingChanged, this, [this](bool playing) {
        main_->Chrome(true);
        main_->Foot()->SetPlaying(playing);
        main_->CaptionsModel()->SetRunning(playing);
    });
    connect(p, &PlaybackControl::Started, this, [this](int width, int height) {
        WMedia* media = session_->CurrentMedia();
        if (media)
            main_->Foot()->ShowItem(media->Item());
        // Audio items pass their picture to show in place of video; video items pass an empty
        // string.
        main_->Started(width, height, media && media->audio ? media->img : QString());
    });
    connect(p, &PlaybackControl::Opened, chrome_, &WindowChrome::ShowSidebar);
    connect(p, &PlaybackControl::Ended, chrome_, &WindowChrome::ShowSidebar);
    connect(p, &PlaybackControl::Failed, chrome_, &WindowChrome::ShowSidebar);
    connect(p, &PlaybackControl::PositionReported, this, [this](int second, bool jumped) {
        // Only jumps reset the captions' time; ordinary progress is left to the clock.
        if (jumped)
            main_->CaptionsModel()->SetTime(second);
        main_->Foot()->SetPosition(second);
    });
    connect(p, &PlaybackControl::Downloading, this, [this](int seconds) {
        main_->Foot()->Slider()->SetDownloaded(seconds);
        if (STranscript* transcript = side_->Transcript())
            transcript->SetDownloaded(seconds);
    });
    connect(p, &PlaybackControl::Loading, main_, &WMain::Loading);
    connect(p, &PlaybackControl::Notice, main_, &WMain::ShowNotice);
    connect(p, &PlaybackControl::Tracks, main_->CaptionsModel(), &Captions::SetTracks);
    connect(p, &PlaybackControl::Cues, main_->CaptionsModel(), &Captions::AddCues);
    connect(p, &PlaybackControl::RateChanged, this, &Win::ShowRate);
    connect(p, &PlaybackControl::GainChanged, this, [this](int v) {
        // The blocker keeps the slider change from feeding back into SetGain.
        const QSignalBlocker blocker(main_->Foot()->Gain()->Slider());
        main_->Foot()->Gain()->Step(v, false);
    });
}

void Win::WireSession() {
    CourseSession* s = session_;
    connect(s, &CourseSession::ViewingReported, this, [this](const QByteArray& report, bool deferred) {
        server_->Upload(Server::ReportKind::Viewing, session_->PackageId(), session_->CourseId(), report,
                        deferred);
    });
    connect(main_, &WMain::RetryClicked, this, [this] {
        if (WMedia* media = session_->CurrentMedia())
            session_->OpenItem(media);
    });
    connect(main_, &WMain::RedownloadClicked, this, [this] {
        if (WMedia* media = session_->CurrentMedia()) {
            // Deletes both files, which closes the item first when it is current, then opens it
            // again.
            DeleteFiles(media);
            session_->OpenItem(media);
        }
    });
    connect(main_, &WMain::ExamClicked, this, [this] {
        if (WExam* exam = session_->CurrentExam())
            session_->OpenItem(exam);
    });
    connect(main_->NextCard(), &MNext::Accepted, s, &CourseSession::NextAccepted);
    connect(main_->NextCard(), &MNext::Cancelled, s, &CourseSession::NextCancelled);
    connect(main_->TextPage(), &MText::ReadToEnd, s, &CourseSession::ArticleRead);
    connect(main_->ExamPage(), &MExam::Done, s, &CourseSession::ExamDone);
    main_->ExamPage()->SetRequest([this](const QByteArray& exam, std::function<void(int, int)> done) {
        // Exam results are posted under the current package id; done receives the server's two
        // result values.
        server_->PostExam(session_->PackageId(), exam, std::move(done));
    });
}

void Win::RestoreSettings() {
    const qreal ratio = devicePixelRatioF();
    // Device pixels: a 900-wide area at ratio 1.5 gives 1350.
    playback_->CurrentEngine().SetSize(qRound(main_->width() * ratio), qRound(main_->height() * ratio));
    Settings& s = Settings::Get();
    {
        const QSignalBlocker blocker(main_->Foot()->Gain()->Slider());
        playback_->SetGain(s.pgain);
    }
    // SetRate emits RateChanged, so ShowRate runs here as well and can show the rate notice at
    // start.
    playback_->SetRate(s.prate);
}

void Win::CheckVersion() {
    // The result goes through the session, which chooses how the notice is shown.
    server_->CheckVersion([this](int code) { session_->Notice(code); });
}

QNetworkAccessManager* Win::Network() const {
    return server_->Network();
}

bool Win::DbError(const QSqlError& error) {
    return StoreErrorDialog::Open(this, error);
}

void Win::ClearError() {
    main_->ShowError(0, 0, QString());
}

void Win::AddCourse() {
    // The ids are copied when the dialog opens, and the callback reopens that course.
    const QByteArray lid = session_->PackageId(), cid = session_->CourseId();
    WAddCourse::Open(this, server_, [this, lid, cid] {
        // Activated here at last: the course opens anew, now with its current documents.
        ClearError();
        if (session_->CourseOpen())
            session_->Close(0, 0, QString());
        else
            side_->ShowCourses();
        session_->Open(lid, cid);
    });
}

void Win::ShowRate(int v) {
    WRate* control = main_->Foot()->Rate();
    {
        const QSignalBlocker blocker(control->Slider());
        control->Step(v, false);
    }
    // Step 15, for example, shows 2.0.
    control->ShowRate((v + 5) / 10.0);
    // Any step above 5, faster than 1.0x, shows the notice until the learner accepts it once; the
    // acceptance is stored as pratea.
    if (!Settings::Get().pratea && v > 5) {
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

void Win::AllowGL() {
    // Runs at most once per process: after the attribute is cleared, later calls return here.
    if (!QCoreApplication::testAttribute(Qt::AA_ForceRasterWidgets))
        return;
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
    // A window not yet created will be made with the new setting, so no rebuild is needed.
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    // The native window keeps the surface kind it was made with.
    const Qt::WindowStates state = windowState();
    // State, geometry and visibility are saved before destroy and restored after create, so the
    // rebuild neither moves nor hides the window.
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

// ---- Downloads ----

WPane* Win::DownloadList(QWidget* parent) {
    auto* list = new SDownloads(parent);
    // Direct: the player opens the file only once the worker has left it.
    connect(session_, &CourseSession::DownloadsPaused, list, &SDownloads::SetPaused);
    connect(session_, &CourseSession::DownloadAdded, list, &SDownloads::Add);
    // The settings screen, built right after, hands over the stored window.
    connect(this, &Win::ScheduleChanged, list, &SDownloads::SetSchedule);
    connect(this, &Win::DownloadsDropped, list, &SDownloads::Drop);
    return list;
}

void Win::DeleteFiles(WMedia* media) {
    if (!media)
        return;
    if (media == session_->CurrentMedia())
        session_->CloseItem(false, false);
    // The download manager lets go of the file first, so nothing writes it once it is gone.
    DropDownloads(session_->PackageId(), session_->CourseId(), media->id);
    // Both paths of the item are removed, FilePath(false) and FilePath(true), and the outcome is
    // reported to the learner.
    MediaFiles::Report(this, MediaFiles::Remove({media->FilePath(false), media->FilePath(true)}));
}

// ---- Window events ----

void Win::timerEvent(QTimerEvent* event) {
    // Other timers go to the base class.
    if (event->timerId() != timer_)
        return QWidget::timerEvent(event);
    setAttribute(Qt::WA_Mapped);
    // The bars stay while a note is being written.
    if (playback_->Playing() && !main_->Foot()->NoteEdit()->isVisible())
        main_->Chrome(false);
}

void Win::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // The setting is read at each activation change, so turning it on or off takes effect at
        // once.
        if (Settings::Get().ppause)
            playback_->FocusChanged(isActiveWindow());
    } else if (event->type() == QEvent::WindowStateChange) {
        main_->Head()->SetWindowState(isMaximized(), isFullScreen());
        // Any change of window state shows the bars again.
        main_->Chrome(true);
    }
    QWidget::changeEvent(event);
}

void Win::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resize events can arrive during construction, before chrome_ is set.
    if (chrome_)
        chrome_->Resized();
}

void Win::closeEvent(QCloseEvent* event) {
    // The close is always refused: while an exam runs nothing happens, and otherwise the window
    // stores its state and quits the application itself.
    event->ignore();
    if (session_->ExamRunning())
        return;
    // First, before any queued report can run: the item's position, viewing and note are kept.
    session_->CloseItem(true, true);
    hide();
    Settings& s = Settings::Get();
    // Rate and gain are written to storage only here, although they change in memory whenever they
    // are set.
    s.StoreInt("prate", s.prate);
    s.StoreInt("pgain", s.pgain);
    chrome_->Store();
    StoreState();
    QCoreApplication::quit();
}

void Win::StoreState() {
    Settings& s = Settings::Get();
    const bool open = session_->CourseOpen();
    // Two hex ids joined by '/', or empty when no course is open; RestoreState splits the text on
    // '/' again.
    s.wcourse = open ? QString::fromLatin1(session_->PackageId().toHex() + '/' + session_->CourseId().toHex())
                     : QString();
    s.StoreText("wcourse", s.wcourse);
    QStringList segments;
    if (open && side_->Course())
        for (int index : side_->Course()->Expanded()) segments << QString::number(index);
    s.wsegs = segments.join(',');
    s.StoreText("wsegs", s.wsegs);
}

void Win::RestoreState() {
    chrome_->Restore();
    const Settings& s = Settings::Get();
    const QStringList course = s.wcourse.split('/');
    // Anything but exactly two parts means there is no course to reopen.
    if (course.size() != 2)
        return;
    QList<int> segments;
    // Empty parts are skipped, so an empty list restores no segments.
    for (const QString& index : s.wsegs.split(',', Qt::SkipEmptyParts)) segments << index.toInt();
    view_->RestoreSegments(segments);
    const QByteArray lid = QByteArray::fromHex(course[0].toLatin1());
    const QByteArray cid = QByteArray::fromHex(course[1].toLatin1());
    // Opened as the learner would, once the window is up and the decoder's side is in place.
    QTimer::singleShot(0, this, [this, lid, cid] { session_->Open(lid, cid); });
}
