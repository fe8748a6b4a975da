#include "WSide.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/Settings.h"
#include "library/Host.h"
#include "library/SCourse.h"
#include "library/SCourses.h"
#include "library/SNotes.h"
#include "library/SSettings.h"
#include "library/STranscript.h"
#include "media/Captions.h"
#include "overlays/BButton.h"

WSide::WSide(QWidget* parent) : QFrame(parent) {
    setObjectName("side");
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setFixedWidth(350);
    setLayoutDirection(Settings::Get().rtl ? Qt::RightToLeft : Qt::LeftToRight);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    courses_ = new SCourses(this);
    courses_->hide();
    layout_->addWidget(courses_);
    ShowCourses();
}

void WSide::Build() {
    Host* host = Host::Of(this);
    downloads_ = host ? host->DownloadList(this) : nullptr;
    if (!downloads_) {
        downloads_ = new WPane(this);
        downloads_->Title()->setText(QCoreApplication::translate("SDownloads", "Download List"));
    }
    layout_->addWidget(downloads_);
    settings_ = new SSettings(this);
    layout_->addWidget(settings_);
    course_ = new SCourse(this);
    layout_->addWidget(course_);
    notes_ = new SNotes(this);
    layout_->addWidget(notes_);
    transcript_ = new STranscript(this);
    layout_->addWidget(transcript_);
    transcriptButton_ =
        new BButton("transcript", QCoreApplication::translate("STranscript", "Transcript"), 20, 30);
    transcriptButton_->hide();
    course_->HeadRow()->addWidget(transcriptButton_);
    for (QWidget* screen :
         {static_cast<QWidget*>(downloads_), static_cast<QWidget*>(settings_), static_cast<QWidget*>(course_),
          static_cast<QWidget*>(notes_), static_cast<QWidget*>(transcript_)})
        screen->hide();
    connect(transcriptButton_, &QPushButton::clicked, this, &WSide::ShowTranscript);
    connect(transcript_->Back(), &QPushButton::clicked, this, &WSide::HideTranscript);

    connect(courses_->DownloadsButton(), &QPushButton::clicked, this, &WSide::ShowDownloads);
    connect(courses_->SettingsButton(), &QPushButton::clicked, this, &WSide::ShowSettings);
    connect(courses_, &SCourses::Changed, this, &WSide::ShowCourses);
    connect(downloads_->Back(), &QPushButton::clicked, this, &WSide::ShowCourses);
    connect(settings_->Back(), &QPushButton::clicked, this, &WSide::ShowCourses);
    connect(course_->NotesButton(), &QPushButton::clicked, this, &WSide::ShowNotes);
    connect(notes_->Back(), &QPushButton::clicked, this, [this] {
        notes_->hide();
        course_->show();
    });
    connect(course_->Back(), &QPushButton::clicked, this, [this] {
        if (Host* host = Host::Of(this))
            host->CloseCourse(0, 0, QString());
        else
            ShowCourses();
    });
}

void WSide::ShowCourses() {
    for (QWidget* screen :
         {static_cast<QWidget*>(course_), static_cast<QWidget*>(settings_), static_cast<QWidget*>(downloads_),
          static_cast<QWidget*>(notes_), static_cast<QWidget*>(transcript_)})
        if (screen)
            screen->hide();
    courses_->hide();
    courses_->Load();
}

void WSide::ShowDownloads() {
    if (Host* host = Host::Of(this))
        host->ClearError();
    courses_->hide();
    if (downloads_)
        downloads_->show();
}

void WSide::ShowSettings() {
    if (Host* host = Host::Of(this))
        host->ClearError();
    courses_->hide();
    if (downloads_)
        downloads_->hide();
    if (settings_)
        settings_->show();
}

void WSide::ShowCourse(const QDir& folder, const QJsonObject& info, const QJsonArray& content,
                       const QJsonObject& user) {
    courses_->Leave();
    if (settings_)
        settings_->hide();
    if (notes_)
        notes_->hide();
    if (transcript_)
        transcript_->hide();
    if (course_)
        course_->Build(folder, info, content, user);
}

void WSide::ShowNotes() {
    if (!notes_ || !course_)
        return;
    notes_->Reload();
    course_->hide();
    notes_->show();
}

bool WSide::Back() {
    for (WPane* screen : {static_cast<WPane*>(notes_), static_cast<WPane*>(transcript_), downloads_,
                          static_cast<WPane*>(settings_)})
        if (screen && screen->isVisible()) {
            screen->Back()->click();
            return true;
        }
    return false;
}

void WSide::ShowTranscript() {
    if (!transcript_ || !course_ || !course_->isVisible())
        return;
    course_->hide();
    transcript_->show();
}

void WSide::HideTranscript() {
    if (!transcript_ || !transcript_->isVisible())
        return;
    transcript_->hide();
    course_->show();
}

void WSide::SetCaptions(Captions* captions) {
    if (!transcript_)
        return;
    transcript_->SetCaptions(captions);
    connect(captions, &Captions::TracksChanged, this,
            [this, captions] { transcriptButton_->setVisible(!captions->Tracks().isEmpty()); });
}
