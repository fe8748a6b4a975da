/*
 * Owns every layer of the player area and switches between them. Each show method (Started,
 * ShowError, ShowPicture, Stop, ShowView) first calls HideAll and then reveals its own layer. On
 * resize, Layout gives each layer its geometry, and FitSurface letterboxes the video. Pictures
 * arrive through FrameSlot's Ready signal, queued to this thread, and TakePicture hands them to
 * the surface. Chrome counts quiet ticks in ticks_ to hide the bars; caption and notice placement
 * depends on whether the controls show.
 */
#include "WMain.h"

#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/Captions.h"
#include "engine/FrameSlot.h"
#include "overlays/MError.h"
#include "overlays/MExam.h"
#include "overlays/MLoad.h"
#include "overlays/MText.h"
#include "player/LTime.h"
#include "player/MCaption.h"
#include "player/MImage.h"
#include "player/MVideoC.h"
#include "player/MVideoG.h"
#include "player/WFoot.h"
#include "player/WHead.h"
#include "player/WLogo.h"
#include "widgets/Accessible.h"
#include "widgets/BButton.h"

namespace {
// Compared with ==, so the bars hide on exactly the third quiet tick and later ticks leave them as
// they are.
constexpr int kQuietTicks = 3;  // seconds without activity before the bars step aside
// Distance in px of the sidebar button's top-left corner from the right and bottom edges.
constexpr int kSideButtonInset = 48;
constexpr int kCaptionGap = 6;      // px between the caption and the controls' title
constexpr int kCaptionBottom = 24;  // px below the caption while the controls are away
constexpr int kNoticeMs = 6000;     // long enough to read a sentence twice
}  // namespace

WMain::WMain(QWidget* parent) : QWidget(parent) {
    setObjectName("main");
    setMinimumSize(250, 197);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Created in stacking order, the lowest first.
    logo_ = new WLogo(this);
    head_ = new WHead(this);
    image_ = new MImage(this);
    load_ = new MLoad(this);
    caption_ = new MCaption(this);
    captions_ = new Captions(this);
    notice_ = new MCaption(this);
    notice_->setObjectName("notice");
    Accessible::SetRole(notice_, QAccessible::AlertMessage);
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(kNoticeMs);
    // The single-shot timer empties the notice kNoticeMs after the last ShowNotice, since each
    // call restarts it.
    connect(noticeTimer_, &QTimer::timeout, notice_, [this] { notice_->SetCue(QString()); });
    side_ = new BButton("side_on", tr("Toggle Sidebar"), 22, 34, 34, 0, this);
    side_->setStyleSheet("background: rgba(0, 0, 0, 0.4); border-radius: 3px");
    // Shown only together with a view, by ShowView.
    side_->hide();
    error_ = new MError(this);
    connect(error_->RetryButton(), &QPushButton::clicked, this, &WMain::RetryClicked);
    connect(error_->RedownloadButton(), &QPushButton::clicked, this, &WMain::RedownloadClicked);
    connect(error_->ExamButton(), &QPushButton::clicked, this, &WMain::ExamClicked);
    foot_ = new WFoot(this);
    connect(foot_->CaptionsButton(), &QPushButton::clicked, this, &WMain::CaptionsClicked);
    connect(captions_, &Captions::CurrentChanged, this, &WMain::ShowCaption);
    connect(captions_, &Captions::TracksChanged, this, [this] {
        foot_->SetCaptions(!captions_->Tracks().isEmpty(), captions_->Shown());
        ShowCaption();
    });
    // Raising the logo and then the head puts the head on top of every layer created so far.
    logo_->raise();
    head_->raise();
    pictures_ = new FrameSlot(this);
    // Queued, so TakePicture runs in this object's thread even when the player thread emits Ready.
    connect(pictures_, &FrameSlot::Ready, this, &WMain::TakePicture, Qt::QueuedConnection);
    exam_ = new MExam(this);
    text_ = new MText(this);
    AddView(exam_);
    AddView(text_);
    next_ = new MNext(this);
    AddView(next_);
    // Set only once every child exists; the ready_ guards in Chrome, Layout and the placement
    // methods make them do nothing if they are reached before this point.
    ready_ = true;
    HideAll();
    ShowSideIcons();
}

void WMain::PrepareSurface(bool gpu, bool hardware, int quality) {
    // Packs the three settings into one key: gpu in bit 0, hardware in bit 1 and quality from bit
    // 2, so gpu with quality 3 and no hardware gives 1 | 12 = 13. hardware enters only the key, so
    // a change to it alone still rebuilds the surface.
    const int made = (gpu ? 1 : 0) | (hardware ? 2 : 0) | quality << 2;
    // surface_ starts null, so the first call always builds a surface.
    if (surface_ && made == surfaceMade_)
        return;
    // The old surface frees the picture it holds; one still in the slot goes to the new one.
    delete surfaceWidget_;
    surfaceMade_ = made;
    if (gpu) {
        auto* surface = new MVideoG(quality, this);
        surface_ = surface;
        surfaceWidget_ = surface;
    } else {
        auto* surface = new MVideoC(this);
        surface_ = surface;
        surfaceWidget_ = surface;
    }
    // A new surface starts hidden and below every sibling; Start later decides whether it shows.
    surfaceWidget_->hide();
    surfaceWidget_->lower();
    // Sized at once to the current area and to the last known video size.
    FitSurface();
}

void WMain::SetCourse(const QString& picture, const QDir& data) {
    load_->Close();
    image_->SetFolder(data);
    data_ = data;
    picture_ = picture;
    image_->SetImage(picture_);
}

void WMain::PictureArrived(const QString& picture) {
    picture_ = picture;
    // The learner may have opened an item meanwhile: the picture waits for it to close.
    bool idle = !controls_ && load_->isHidden() && error_->isHidden() && logo_->isHidden();
    for (const QWidget* view : views_) idle = idle && view->isHidden();
    if (idle)
        image_->SetImage(picture_);
}

void WMain::HideAll() {
    controls_ = false;
    load_->Close();
    error_->hide();
    for (QWidget* view : views_) view->hide();
    image_->hide();
    foot_->hide();
    side_->hide();
    caption_->hide();
    notice_->SetCue(QString());
    // surface_ is still null before the first PrepareSurface.
    if (surface_)
        surface_->Start(0, 0);
}

void WMain::Started(int width, int height, const QString& picture) {
    controls_ = true;
    // A zero size, as for audio, keeps the previous video_, which starts at 1280x720 and only
    // takes positive sizes, so FitSurface never divides by a zero height.
    if (width > 0 && height > 0)
        video_ = QSize(width, height);
    load_->Close();
    image_->hide();
    // For audio, the image layer gets the item's picture, or the course's when the item has none.
    if (width <= 0)
        image_->SetImage(picture.isEmpty() ? picture_ : picture);
    if (surface_)
        surface_->Start(width, height);  // hidden for an audio item
    if (!ready_)
        return;
    // The quiet count restarts, so the bars stay for the full three ticks after a start.
    ticks_ = 0;
    foot_->show();
    head_->show();
    setCursor(Qt::ArrowCursor);
    Layout();
    ShowCaption();
}

void WMain::TakePicture() {
    // Take empties the slot; release() passes the frame to the surface, which frees the pictures
    // it holds.
    ff::FramePtr frame = pictures_->Take();
    if (surface_)
        surface_->SetFrame(frame.release());
    // The first picture ends the loading display.
    if (load_->isVisible())
        load_->Close();
}

void WMain::Loading(double progress, const QString& text) {
    logo_->hide();
    error_->hide();
    load_->SetProgress(progress, text);
}

void WMain::ShowError(int code, int systemCode, const QString& text) {
    // Code 0 clears the loading and error overlays but leaves the rest of the screen as it is.
    if (!code) {
        load_->Close();
        error_->Show(0, 0, QString());
        return;
    }
    qCDebug(lcUi) << "player error" << code << systemCode;
    HideAll();
    logo_->hide();
    error_->Show(code, systemCode, text);
}

void WMain::ShowPicture() {
    HideAll();
    logo_->hide();
    image_->SetImage(picture_);
}

void WMain::Stop() {
    HideAll();
    logo_->show();
}

void WMain::AddView(QWidget* view) {
    view->setParent(this);
    view->hide();
    // Placed just under the sidebar button, so the button, the error overlay and the controls, all
    // created after it, stay above every view.
    view->stackUnder(side_);
    view->setGeometry(rect());
    views_.append(view);
}

void WMain::ShowView(QWidget* view) {
    HideAll();
    logo_->hide();
    side_->show();
    if (view)
        view->show();
    // Resets the quiet count and shows the head; the foot stays hidden because HideAll cleared
    // controls_.
    Chrome(true);
}

void WMain::ShowExam(WExam* exam) {
    ShowView(exam_);
    exam_->Show(exam);
    // The page raises itself; the window has no frame, so its buttons must stay above.
    head_->raise();
}

void WMain::ShowText(WText* text) {
    ShowView(text_);
    text_->Show(text);
    head_->raise();
}

void WMain::HidePages() {
    exam_->hide();
    text_->hide();
}

void WMain::ShowNext(MNext::Mode mode, const QString& name) {
    ShowView(next_);
    next_->Show(mode, name);
}

void WMain::Chrome(bool reset) {
    if (!ready_)
        return;
    int idle = 0;
    // The bars stay while a control on them has the keyboard's focus: hidden, it would lose it.
    const QWidget* focus = QApplication::focusWidget();
    // A reset, or focus inside either bar, zeroes the count; otherwise the count grows, and only
    // the tick that reaches kQuietTicks goes on to hide anything.
    if (reset || (focus && (foot_->isAncestorOf(focus) || head_->isAncestorOf(focus)))) {
        ticks_ = 0;
    } else {
        idle = ++ticks_;
        if (idle != kQuietTicks)
            return;
    }
    // Traced: a reset gives idle 0, so the head shows, and the foot shows if an item is on screen;
    // calls 1 and 2 return early; call 3 gives idle 3 and hides both.
    foot_->setVisible(controls_ && idle == 0);
    PlaceCaption();
    // The cursor changes only when the head's visibility does; it is blank only in full screen
    // with the bars hidden.
    if (head_->isVisible() != (idle == 0)) {
        head_->setVisible(idle == 0);
        const QWidget* win = window();
        setCursor(win->isFullScreen() && idle ? Qt::BlankCursor : Qt::ArrowCursor);
    }
}

void WMain::CaptionsClicked() {
    // With no track or one track the button just toggles captions; the menu appears only for two
    // or more.
    if (captions_->Tracks().size() < 2) {
        captions_->Toggle();
        return;
    }
    QMenu* menu = CaptionMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPushButton* button = foot_->CaptionsButton();
    // Opened with its bottom at the button's top, so the menu rises above the bar.
    menu->popup(button->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->sizeHint().height()));
}

QMenu* WMain::CaptionMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    auto* group = new QActionGroup(menu);
    // Each entry is checkable and in one exclusive group, so checking one unchecks the rest;
    // triggering an entry chooses its track, -1 for off.
    const auto add = [&](const QString& name, int track, bool on) {
        QAction* action = menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(on);
        group->addAction(action);
        connect(action, &QAction::triggered, captions_, [this, track] { captions_->Choose(track); });
    };
    add(tr("Captions Off"), -1, !captions_->Shown());
    const QList<CaptionTrack>& tracks = captions_->Tracks();
    for (int i = 0; i < tracks.size(); ++i)
        add(Captions::Name(tracks[i], i + 1), i, captions_->Shown() && captions_->Chosen() == i);
    return menu;
}

void WMain::ShowCaption() {
    bool covered = false;
    // Any visible view (article, exam or next card) covers the picture, so the caption is emptied
    // under it as well as when no item is on screen.
    for (const QWidget* view : views_) covered = covered || view->isVisible();
    caption_->SetCue(controls_ && !covered ? captions_->Text() : QString());
    PlaceCaption();
}

void WMain::ShowNotice(const QString& text) {
    notice_->SetCue(text);
    notice_->raise();
    PlaceNotice();
    noticeTimer_->start();
    Accessible::Announce(notice_, text);
}

void WMain::PlaceNotice() {
    if (!ready_ || notice_->isHidden())
        return;
    // Placed with bottom 0 for its size, then moved down to 6 px below the head's bottom edge.
    notice_->Place(size(), 0);
    notice_->move(notice_->x(), head_->geometry().bottom() + kCaptionGap);
}

void WMain::PlaceCaption() {
    if (!ready_ || caption_->isHidden())
        return;
    // Above the title of the controls while they show, else near the bottom.
    const int bottom = foot_->isVisible()
                           ? foot_->y() + std::min(foot_->Title()->y(), foot_->Time()->y()) - kCaptionGap
                           : height() - kCaptionBottom;
    caption_->Place(size(), bottom);
}

void WMain::SidebarSide(bool narrow) {
    narrow_ = narrow;
    ShowSideIcons();
}

void WMain::SidebarShown(bool open) {
    sideOpen_ = open;
    ShowSideIcons();
}

void WMain::ShowSideIcons() {
    if (!ready_)
        return;
    // A closed sidebar shows one picture; an open one shows the vertical variant when narrow, that
    // is, when the sidebar lies below the player.
    const QIcon icon(!sideOpen_ ? ":/img/side.svg" : narrow_ ? ":/img/side_on_v.svg" : ":/img/side_on.svg");
    side_->setIcon(icon);
    // Both sidebar buttons, the one over the views and the one in the controls, show the same
    // icon.
    foot_->SideButton()->setIcon(icon);
}

void WMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void WMain::Layout() {
    const int w = width(), h = height();
    logo_->setGeometry(rect());
    head_->setGeometry(0, 0, w, head_->height());
    head_->setFixedWidth(w);
    if (!ready_)
        return;
    FitSurface();
    for (QWidget* overlay :
         {static_cast<QWidget*>(load_), static_cast<QWidget*>(image_), static_cast<QWidget*>(error_)})
        overlay->setGeometry(rect());
    // The article and the exam lie below the title bar, which stays over them: a reader must
    // be able to close the window, and no line of the page hides behind the bar.
    for (QWidget* view : views_)
        view->setGeometry(view == exam_ || view == text_ ? rect().adjusted(0, head_->height(), 0, 0)
                                                         : rect());
    side_->move(w - kSideButtonInset, h - kSideButtonInset);
    foot_->setFixedWidth(w);
    // The controls sit against the bottom edge at their fixed height.
    foot_->move(0, h - foot_->height());
    PlaceCaption();
    PlaceNotice();
}

void WMain::FitSurface() {
    if (!surface_)
        return;
    // The picture keeps its aspect ratio: as high as the area when it is the taller, else as wide.
    const int w = width(), h = height();
    // For example, a 1000x500 area and a 1280x720 video give w1 = round(500*1280/720) = 889 and h1
    // = round(1000*720/1280) = 563. Since 500 < 563, the picture is 889x500 at x 55, with bars
    // left and right.
    const int w1 = int(std::lround(double(h) * video_.width() / video_.height()));
    const int h1 = int(std::lround(double(w) * video_.height() / video_.width()));
    // Otherwise the picture takes the full width and is centred vertically.
    if (h < h1)
        surface_->Place(QPoint((w - w1) / 2, 0), QSize(w1, h));
    else
        surface_->Place(QPoint(0, (h - h1) / 2), QSize(w, h1));
}
