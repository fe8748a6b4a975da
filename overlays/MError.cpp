/*
 * An error overlay that turns an error code and its detail into an icon, a plain-text message and
 * a row of buttons. Show picks one of three display paths: ShowMessage sets the text and shows
 * each button whose flag is set, ShowHelp adds the help button and the anchor it opens, and
 * ShowUpdate is ShowHelp with a fixed anchor. The help button reads anchor_ only when clicked, so
 * it opens the anchor of the last ShowHelp. A code of 0 hides the overlay, and only the
 * new-version code gets the yellow icon.
 */
#include "MError.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Bidi.h"
#include "core/ErrorCode.h"
#include "platform/Platform.h"
#include "widgets/Accessible.h"
#include "widgets/BidiLabel.h"
#include "widgets/OverlayBox.h"
#include "widgets/Shell.h"

MError::MError(QWidget* parent) : QFrame(parent) {
    Accessible::SetRole(this, QAccessible::AlertMessage);
    // Both icons are rendered once at 80 px; Show only swaps which one the icon label holds.
    red_ = QIcon(":/img/error.svg").pixmap(80, 80);
    yellowPicture_ = QIcon(":/img/errory.svg").pixmap(80, 80);

    QVBoxLayout* layout = OverlayBox::Make(this);
    QWidget* box = layout->parentWidget();
    icon_ = new QLabel(box);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);
    message_ = new QLabel(box);
    message_->setWordWrap(true);
    // Messages carry outside text (a volume name, a decoder's words): never markup.
    message_->setTextFormat(Qt::PlainText);
    message_->setStyleSheet("font-size: 14px");
    message_->setAlignment(Qt::AlignCenter);
    layout->addWidget(message_);

    // AddButtons hands back the button row and sets foot_ to its bar, which ShowMessage shows or
    // hides as a whole.
    QHBoxLayout* btnLayout = OverlayBox::AddButtons(layout, &foot_);
    QWidget* btns = btnLayout->parentWidget();
    redownload_ = new QPushButton(tr("Redownload"), btns);
    retry_ = new QPushButton(tr("Retry"), btns);
    exam_ = new QPushButton(tr("Go to Exam"), btns);
    addCourse_ = new QPushButton(tr("Add Course"), btns);
    help_ = new QPushButton(btns);
    for (QPushButton* b : {redownload_, retry_, exam_, addCourse_, help_}) btnLayout->addWidget(b);
    layout->addStretch();

    // anchor_ is read at click time, so the button opens the anchor of the latest ShowHelp.
    connect(help_, &QPushButton::clicked, this,
            [this] { Platform::Get().OpenUrl(QUrl(Shell::HelpUrl("/player/help/" + anchor_))); });
    // Stays hidden until Show is called with a nonzero code.
    hide();
}

void MError::ShowMessage(const QString& text, int buttons) {
    BidiLabel::SetText(message_, text);
    retry_->setVisible(buttons & Retry);
    redownload_->setVisible(buttons & Redownload);
    exam_->setVisible(buttons & GoToExam);
    addCourse_->setVisible(buttons & AddCourse);
    // A plain message never offers help; ShowHelp shows the button again after this call.
    help_->hide();
    // The bar appears only when some flag is set, so a message with buttons 0 shows no empty
    // strip.
    foot_->setVisible(buttons != 0);
    show();
    raise();
    // The overlay appears where the learner may not be looking, and takes no focus.
    Accessible::Announce(this, text);
}

void MError::ShowHelp(const QString& text, const QString& anchor, int buttons, const QString& caption) {
    // Foot keeps the bar visible when the help button is its only button, e.g. Network passes 0,
    // which becomes 1 here.
    ShowMessage(text, buttons | Foot);
    help_->setText(caption);
    help_->show();
    anchor_ = anchor;
}

void MError::ShowUpdate(const QString& text) {
    // The anchor is resolved under the "/player/help/" path that the help button prefixes.
    ShowHelp(text, QString("../#p%1").arg(1), 0, tr("App DL"));
}

bool MError::SoundStep(int code) {
    // Sound-stage codes are a range plus two single codes; Show checks them before the general
    // FFmpeg branch so they send the learner to the sound settings.
    return (code >= 644 && code <= 662) || code == 704 || code == 705;
}

bool MError::FileStep(int code) {
    // Opening and probing the input, the decoders of its streams, reading its packets.
    return code == 602 || code == 603 || (code >= 610 && code <= 613) || (code >= 640 && code <= 643) ||
           code == 706;
}

void MError::Show(int code, int detail, const QString& text) {
    if (code == 0) {
        hide();
        return;
    }
    // Only the new-version notice is yellow; every other code shows the red icon.
    yellow_ = code == ErrorCode::NewVersion;
    icon_->setPixmap(yellow_ ? yellowPicture_ : red_);
    // Each known code returns through one display path; anything else falls through to the step,
    // text and unknown cases below.
    switch (code) {
        case ErrorCode::NewVersion:
            return ShowUpdate(tr("App UpNew."));
        case ErrorCode::Network:
            return ShowHelp(tr("App Net %1.").arg(Bidi::Isolate(detail)), QString("errors#net%1").arg(detail),
                            0, tr("Net Help"));
        case ErrorCode::Audio:
            return ShowHelp(tr("App Aduio %1.").arg(Bidi::Isolate(detail)), "settings#aud-err", 0,
                            tr("Err Help"));
        case ErrorCode::ExamNotPassed:
            return ShowMessage(tr("App Exam."), GoToExam);
        case ErrorCode::NotActivated:
            return ShowMessage(tr("App Activate."), AddCourse);
        case ErrorCode::FileOpen:
            return ShowHelp(tr("File Open %1.").arg(Bidi::Isolate(detail)), "errors#fopen", Retry,
                            tr("Err Help"));
        case ErrorCode::FileRead:
            return ShowHelp(tr("File Read %1.").arg(Bidi::Isolate(detail)), "errors#fread", Retry,
                            tr("Err Help"));
        case ErrorCode::FileWrite:
            return ShowHelp(tr("File Write %1.").arg(Bidi::Isolate(detail)), "errors#fwrite", Retry,
                            tr("Err Help"));
        case ErrorCode::FileSpace:
            return ShowHelp(tr("File Space %1 < %2.").arg(Bidi::Name(text), Bidi::Isolate(detail)),
                            "errors#fspace", Retry, tr("Err Help"));
        case ErrorCode::FileParse:
            return ShowHelp(tr("File Parse."), "errors#fparse", Retry | Redownload, tr("Err Help"));
        case ErrorCode::VersionUnsupported:
            return ShowUpdate(tr("App UpReq."));
        case ErrorCode::NotOnServers:
            return ShowMessage(tr("DL Unknown."), 0);
        case ErrorCode::FormatTooNew:
            return ShowUpdate(tr("DL UpReq."));
        case ErrorCode::UploadIncomplete:
            return ShowMessage(tr("DL Incomplete."), 0);
        default:
            break;
    }
    // The detail is negated as a 64-bit value so an INT_MIN detail cannot overflow; code 645 with
    // detail -22 gives "645-22".
    const QString step = QString("%1-%2").arg(code).arg(-qint64(detail));
    // The sound's own stages fail for the device's sake (a format it cannot take), never the
    // file's: the learner is sent to the sound settings, and the file stays.
    if (SoundStep(code))
        return ShowHelp(tr("App Aduio %1.").arg(Bidi::Isolate(step)), "settings#aud-err", Retry,
                        tr("Err Help"));
    // Downloading the file again can help only when the file is what failed.
    if (code >= ErrorCode::FFmpegStep)
        return ShowMessage(tr("App Play %1.").arg(Bidi::Isolate(step)),
                           FileStep(code) ? Retry | Redownload : Retry);
    // A caller's own text is shown without buttons only when no step rule above matched.
    if (!text.isEmpty())
        return ShowMessage(text, 0);
    // The raw detail is shown here without negation, e.g. code 9 with detail 3 gives "9-3".
    ShowMessage(tr("Unknown Error %1.").arg(Bidi::Isolate(QString("%1-%2").arg(code).arg(detail))), 0);
}
