#include "Win.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QSqlError>
#include <QTextEdit>
#include <QTimer>

#include "app/DecoderEngine.h"
#include "app/core/Bidi.h"
#include "app/core/ErrorCode.h"
#include "app/core/Log.h"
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
#include "overlays/MText.h"
#include "overlays/SDownloads.h"
#include "overlays/WKeys.h"
#include "overlays/WNoteEdit.h"

namespace {
// A field the learner types in keeps every key: none of them is the window's then.
bool Typing(QWidget* focus) {
    if (auto* edit = qobject_cast<QTextEdit*>(focus))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(focus))
        return !edit->isReadOnly();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
}
}  // namespace

Win::Win(QWidget* parent) : QWidget(parent) {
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
    // Narrow, the player and the sidebar share the height.
    grid_->setRowStretch(0, 1);
    side_ = new WSide(this);
    chrome_ = new WindowChrome(this, main_, side_, grid_);
    server_ = new Server(this);
    playback_ = new PlaybackControl(this);
    playback_->SetEngine(std::make_unique<DecoderEngine>(playback_));
    session_ = new CourseSession(server_, playback_, this, this);
    show();

    setCursor(Qt::WaitCursor);
    QApplication::processEvents();
    RowLook::FillIcons();
    side_->Build();
    WireControls();
    WirePlayback();
    WireSession();
    RestoreSettings();
    main_->installEventFilter(this);
    // Reports made before a crash or while offline go out first, then the version check.
    server_->Replay();
    CheckVersion();
    Platform& platform = Platform::Get();
    connect(&platform, &Platform::PlayPausePressed, this, [this] {
        if (playback_->Play(Engine::PlayRequest::Toggle)) {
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

void Win::WireControls() {
    WFoot* foot = main_->Foot();
    connect(foot->PlayButton(), &QPushButton::clicked, this, [this] { Do(KeyMap::Action::PlayPause); });
    connect(foot->SideButton(), &QPushButton::clicked, chrome_, &WindowChrome::ToggleSidebar);
    connect(main_->SideButton(), &QPushButton::clicked, chrome_, &WindowChrome::ToggleSidebar);
    connect(foot->NoteButton(), &QPushButton::clicked, this, [this] { Do(KeyMap::Action::Note); });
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
    connect(foot->Slider(), &QSlider::valueChanged, playback_, &PlaybackControl::Seek);
    connect(foot->Gain()->Slider(), &QSlider::valueChanged, playback_, &PlaybackControl::SetGain);
    connect(foot->Rate()->Slider(), &QSlider::valueChanged, playback_, &PlaybackControl::SetRate);
    connect(main_->ErrorOverlay()->AddCourseButton(), &QPushButton::clicked, this, &Win::AddCourse);
    Captions* captions = main_->CaptionsModel();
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
        main_->Started(width, height, media && media->audio ? media->img : QString());
    });
    connect(p, &PlaybackControl::Opened, chrome_, &WindowChrome::ShowSidebar);
    connect(p, &PlaybackControl::Ended, chrome_, &WindowChrome::ShowSidebar);
    connect(p, &PlaybackControl::Failed, chrome_, &WindowChrome::ShowSidebar);
    connect(p, &PlaybackControl::PositionReported, this, [this](int second, bool jumped) {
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
    connect(p, &PlaybackControl::Tracks, main_->CaptionsModel(), &Captions::SetTracks);
    connect(p, &PlaybackControl::Cues, main_->CaptionsModel(), &Captions::AddCues);
    connect(p, &PlaybackControl::RateChanged, this, &Win::ShowRate);
    connect(p, &PlaybackControl::GainChanged, this, [this](int v) {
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
        server_->PostExam(session_->PackageId(), exam, std::move(done));
    });
}

void Win::RestoreSettings() {
    const qreal ratio = devicePixelRatioF();
    playback_->CurrentEngine().SetSize(qRound(main_->width() * ratio), qRound(main_->height() * ratio));
    Settings& s = Settings::Get();
    {
        const QSignalBlocker blocker(main_->Foot()->Gain()->Slider());
        playback_->SetGain(s.pgain);
    }
    playback_->SetRate(s.prate);
}

void Win::CheckVersion() {
    server_->CheckVersion([this](int code) {
        if (!code)
            return;
        // An exam under way keeps its page: the notice waits for the next start.
        if (session_->CurrentExam() && session_->CurrentExam()->running)
            return;
        main_->ShowError(code, 0, QString());
        if (code == ErrorCode::VersionUnsupported)
            chrome_->HideSidebar();
    });
}

QNetworkAccessManager* Win::Network() const {
    return server_->Network();
}

// ---- What the session shows ----

void Win::ShowOpening() {
    setCursor(Qt::WaitCursor);
    side_->setEnabled(false);
    main_->Loading(0, QString());
}

QList<WContent*> Win::ShowCourse(const CourseSync::Result& r) {
    const Settings& s = Settings::Get();
    if (s.vgpu)
        AllowGL();
    main_->PrepareSurface(s.vgpu, s.vhwd, s.vquality);
    // The picture on disk at once; the fetch shows it again once it is current.
    main_->SetCourse(r.info.value("img").toString(), QDir(r.folder.filePath("data")));
    side_->ShowCourse(r.folder, r.info, r.data, r.user);
    SCourse* course = side_->Course();
    if (!course)
        return {};
    course->Expand(restoreSegments_);
    restoreSegments_.clear();
    side_->Notes()->Load(session_->PackageId(), session_->CourseId(), session_->CourseName(),
                         course->Items());
    return course->Items();
}

void Win::OpeningEnded(int code, int detail) {
    if (code)
        main_->ShowError(code, detail, QString());
    else if (!session_->CourseOpen())
        ClearError();  // takes the loading ring away
    setCursor(Qt::ArrowCursor);
    side_->setEnabled(true);
}

void Win::PictureArrived(const QString& name) {
    main_->PictureArrived(name);
}

void Win::ShowLibrary(int code, int detail, const QString& text) {
    if (code)
        main_->ShowError(code, detail, text);
    else
        main_->Stop();
    chrome_->ShowSidebar();
    side_->ShowCourses();
}

void Win::ShowItem(WContent* item) {
    main_->Loading(0, QString());
    if (item->kind == WContent::Text)
        main_->ShowText(static_cast<WText*>(item));
    else if (item->kind == WContent::Exam)
        main_->ShowExam(static_cast<WExam*>(item));
}

void Win::ItemClosed(bool keepView) {
    main_->HidePages();
    if (!keepView)
        main_->ShowPicture();
    main_->CaptionsModel()->Clear();
    if (STranscript* transcript = side_->Transcript())
        transcript->SetDownloaded(0);
}

void Win::ShowNext(MNext::Mode mode, const QString& name) {
    main_->ShowNext(mode, name);
}

void Win::ShowError(int code, int detail, const QString& text) {
    main_->ShowError(code, detail, text);
}

void Win::ShowProgress(const QHash<QByteArray, Progress::Item>& items) {
    if (SCourse* course = side_->Course())
        course->ShowProgress(items);
}

void Win::NotesChanged() {
    if (SNotes* notes = side_->Notes())
        notes->Reload();
}

void Win::ShowNoteField(int second) {
    main_->Chrome(true);
    main_->Foot()->OpenNote(second);
}

void Win::CloseNoteField() {
    WFoot* foot = main_->Foot();
    if (!foot->NoteEdit()->isVisible())
        return;
    const QSignalBlocker blocker(foot->NoteEdit());  // emptying it is not the learner's edit
    foot->CloseNote();
    setFocus();  // the keys are the window's again
}

void Win::NoteRefused() {
    (new WDialog(this))->AddButton(tr("Close"))->SetMessage(tr("Note Not Stored."), true);
}

void Win::ExamRunningNotice() {
    (new WDialog(this))->AddButton(tr("Close"))->SetMessage(tr("Exam Active."), true);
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

void Win::ClearError() {
    main_->ShowError(0, 0, QString());
}

void Win::AddCourse() {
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
    control->ShowRate((v + 5) / 10.0);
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
    MediaFiles::Report(this, MediaFiles::Remove({media->FilePath(false), media->FilePath(true)}));
}

// ---- Keys, gestures and window events ----

void Win::Do(KeyMap::Action action) {
    using A = KeyMap::Action;
    switch (action) {
        case A::PlayPause:
            main_->Chrome(true);
            playback_->Play(Engine::PlayRequest::Toggle);
            break;
        case A::Back:
            playback_->SeekBy(-KeyMap::kSeekStep);
            break;
        case A::Ahead:
            playback_->SeekBy(KeyMap::kSeekStep);
            break;
        case A::GainUp:
            playback_->StepGain(1);
            break;
        case A::GainDown:
            playback_->StepGain(-1);
            break;
        case A::Slower:
            playback_->StepRate(-1);
            break;
        case A::Faster:
            playback_->StepRate(1);
            break;
        case A::FullScreen:
            chrome_->ToggleFullScreen();
            break;
        case A::Captions:
            if (!main_->CaptionsModel()->Tracks().isEmpty())
                main_->CaptionsModel()->Toggle();
            break;
        case A::Note:
            main_->Chrome(true);
            session_->AddNote();
            break;
        case A::Pin:
            chrome_->Pin();
            break;
        case A::Keys:
            WKeys::Open(this);
            break;
        case A::Escape:
        case A::MoveWindow:
        case A::None:
            break;
    }
}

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
    const KeyMap::Action action = KeyMap::ForKey(event->key());
    if (action == KeyMap::Action::Escape) {
        if (isFullScreen())
            showNormal();
        else if (main_->ErrorOverlay()->isVisible())
            ClearError();
        else if (!side_->Back())
            return event->ignore();
    } else if (action == KeyMap::Action::None) {
        return event->ignore();
    }
    Do(action);
    event->accept();
}

void Win::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton)
        Do(KeyMap::ForGesture(KeyMap::Gesture::BackButton));
    else if (event->button() == Qt::ForwardButton)
        Do(KeyMap::ForGesture(KeyMap::Gesture::ForwardButton));
    else
        event->ignore();
}

bool Win::eventFilter(QObject* watched, QEvent* event) {
    if (watched != main_)
        return QWidget::eventFilter(watched, event);
    using G = KeyMap::Gesture;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            chrome_->Press(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            chrome_->Release();
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                Do(KeyMap::ForGesture(G::MiddleClick));
            return true;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Do(KeyMap::ForGesture(G::DoubleClick));
            return true;
        case QEvent::MouseMove:
            chrome_->Move(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Wheel:
            playback_->StepGain(static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 ? 1 : -1);
            return true;
        case QEvent::HoverMove:
            main_->Chrome(true);
            return true;
        case QEvent::Resize: {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            const qreal ratio = devicePixelRatioF();
            playback_->CurrentEngine().SetSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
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
    if (playback_->Playing() && !main_->Foot()->NoteEdit()->isVisible())
        main_->Chrome(false);
}

void Win::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (Settings::Get().ppause)
            playback_->FocusChanged(isActiveWindow());
    } else if (event->type() == QEvent::WindowStateChange) {
        main_->Head()->SetWindowState(isMaximized(), isFullScreen());
        main_->Chrome(true);
    }
    QWidget::changeEvent(event);
}

void Win::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (chrome_)
        chrome_->Resized();
}

void Win::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (session_->ExamRunning())
        return;
    // First, before any queued report can run: the item's position, viewing and note are kept.
    session_->CloseItem(true, true);
    hide();
    Settings& s = Settings::Get();
    s.StoreInt("prate", s.prate);
    s.StoreInt("pgain", s.pgain);
    chrome_->Store();
    StoreState();
    QCoreApplication::quit();
}

void Win::StoreState() {
    Settings& s = Settings::Get();
    const bool open = session_->CourseOpen();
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
    if (course.size() != 2)
        return;
    for (const QString& index : s.wsegs.split(',', Qt::SkipEmptyParts)) restoreSegments_ << index.toInt();
    const QByteArray lid = QByteArray::fromHex(course[0].toLatin1());
    const QByteArray cid = QByteArray::fromHex(course[1].toLatin1());
    // Opened as the learner would, once the window is up and the decoder's side is in place.
    QTimer::singleShot(0, this, [this, lid, cid] { session_->Open(lid, cid); });
}
