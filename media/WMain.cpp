/*
 * Lays out the player area: a cover label, loading and error overlays, an audio picture, the exam
 * and article pages, the controls foot and a video surface, each kept at the widget's full size or
 * bottom edge on every resize. Decoded pictures arrive through FrameSlot and reach the surface on
 * the GUI thread. The surface is rebuilt only when its settings change, and lowering keeps the
 * cover beneath it.
 */
#include "WMain.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "app/core/Log.h"
#include "media/FrameSlot.h"
#include "media/MImage.h"
#include "media/MVideoC.h"
#include "media/MVideoG.h"
#include "media/WFoot.h"
#include "overlays/BButton.h"
#include "overlays/MError.h"
#include "overlays/MExam.h"
#include "overlays/MLoad.h"
#include "overlays/MText.h"

WMain::WMain(QWidget* parent) : QWidget(parent) {
    setObjectName("main");
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cover_ = new QLabel(this);
    cover_->setAlignment(Qt::AlignCenter);
    cover_->hide();
    load_ = new MLoad(this);
    error_ = new MError(this);
    connect(error_->RetryButton(), &QPushButton::clicked, this, &WMain::RetryClicked);
    connect(error_->RedownloadButton(), &QPushButton::clicked, this, &WMain::RedownloadClicked);
    connect(error_->ExamButton(), &QPushButton::clicked, this, &WMain::ExamClicked);
    image_ = new MImage(this);
    foot_ = new WFoot(this);
    pictures_ = new FrameSlot(this);
    // Queued, so that ShowPicture runs in this widget's thread whichever thread emits Ready.
    connect(pictures_, &FrameSlot::Ready, this, &WMain::ShowPicture, Qt::QueuedConnection);
    // Pages lie over the picture, beneath the error overlay and the controls.
    exam_ = new MExam(this);
    text_ = new MText(this);
    exam_->stackUnder(error_);
    text_->stackUnder(error_);
}

void WMain::ShowExam(WExam* exam) {
    load_->Close();
    error_->Show(0, 0, QString());
    text_->hide();
    exam_->setGeometry(rect());
    exam_->Show(exam);
}

void WMain::ShowText(WText* text) {
    load_->Close();
    error_->Show(0, 0, QString());
    exam_->hide();
    text_->setGeometry(rect());
    text_->Show(text);
}

void WMain::HidePages() {
    exam_->hide();
    text_->hide();
}

void WMain::PrepareSurface(bool gpu, bool hardware, int quality) {
    // For example, gpu on, hardware off and quality 3 pack to 1 | 0 | 12 = 13. Hardware is only
    // part of this key, so changing it alone still makes a new surface.
    const int made = (gpu ? 1 : 0) | (hardware ? 2 : 0) | quality << 2;
    if (surface_ && made == surfaceMade_)
        return;
    // This frees the old surface; on the first call the pointer is null and nothing happens.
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
    surfaceWidget_->hide();
    surfaceWidget_->lower();
    cover_->lower();  // the cover stays beneath the picture
    FitSurface();
}

void WMain::Started(int width, int height, const QString& picture) {
    // Zero or negative dimensions mean an audio item, whose picture is shown; a video passes an
    // empty name and so hides the image.
    video_ = width > 0 && height > 0 ? QSize(width, height) : QSize();
    image_->SetImage(video_.isEmpty() ? picture : QString());
    if (!image_->isHidden())
        image_->stackUnder(foot_);
    if (!surface_)
        return;
    surface_->Start(width, height);
    FitSurface();
}

void WMain::ShowPicture() {
    // The frame comes out of the slot here; with no surface to take it, it is freed at once.
    AVFrame* frame = pictures_->Take();
    if (surface_)
        surface_->SetFrame(frame);
    else
        av_frame_free(&frame);
}

void WMain::FitSurface() {
    if (!surface_ || video_.isEmpty())
        return;
    // A 1920x1080 picture in an 800x600 area fits as 800x450 at (0, 75).
    const QSize fitted = video_.scaled(size(), Qt::KeepAspectRatio);
    surface_->Place(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void WMain::Loading(double progress, const QString& text) {
    error_->Show(0, 0, QString());
    load_->SetProgress(progress, text);
}

void WMain::ShowError(int code, int systemCode, const QString& text) {
    qCDebug(lcUi) << "player error" << code << systemCode;
    load_->Close();
    error_->Show(code, systemCode, text);
}

void WMain::SetCourse(const QString& picture, const QDir& data) {
    load_->Close();
    coverPicture_ = QPixmap(picture.isEmpty() ? QString() : data.filePath(picture));
    image_->SetFolder(data);
    FitCover();
    cover_->setVisible(!coverPicture_.isNull());
    cover_->lower();
}

void WMain::Chrome(bool reset) {
    if (reset) {
        ticks_ = 0;
        foot_->show();
        foot_->raise();
        return;
    }
    // Out of the way on the third quiet second of playback.
    if (++ticks_ == 3)
        foot_->hide();
}

void WMain::SidebarShown(bool open) {
    foot_->SideButton()->setIcon(QIcon(open ? ":/img/side_on.svg" : ":/img/side.svg"));
}

void WMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* overlay : {static_cast<QWidget*>(cover_), static_cast<QWidget*>(load_),
                             static_cast<QWidget*>(error_), static_cast<QWidget*>(image_)})
        overlay->setGeometry(rect());
    foot_->setGeometry(0, height() - foot_->height(), width(), foot_->height());
    exam_->setGeometry(rect());
    text_->setGeometry(rect());
    FitCover();
    FitSurface();
}

void WMain::FitCover() {
    // Scaled each time from the stored original, so repeated resizes do not blur it.
    cover_->setPixmap(coverPicture_.isNull()
                          ? QPixmap()
                          : coverPicture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
