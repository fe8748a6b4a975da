#include "WAddCourse.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QVBoxLayout>

#include "core/Bidi.h"
#include "core/CourseJson.h"
#include "core/CourseStore.h"
#include "core/Log.h"
#include "platform/Platform.h"
#include "widgets/BidiLabel.h"
#include "widgets/StyleSheet.h"
#include "widgets/WDialog.h"

WAddCourse::WAddCourse(Server* server, QWidget* parent) : QWidget(parent), server_(server) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(10);
    code_ = new QLineEdit(this);
    code_->setPlaceholderText(tr("Activation Code"));
    StyleSheet::DimPlaceholder(code_);
    code_->setMaxLength(256);
    code_->setMinimumHeight(30);
    layout->addWidget(code_);
    status_ = new QLabel(this);
    status_->setObjectName("error");
    status_->setWordWrap(true);
    status_->hide();
    layout->addWidget(status_);
    connect(code_, &QLineEdit::returnPressed, this, &WAddCourse::Submit);
}

WDialog* WAddCourse::Open(QWidget* parent, Server* server, const std::function<void()>& added) {
    auto* dialog = new WDialog(parent);
    auto* body = new WAddCourse(server, dialog);
    connect(body, &WAddCourse::Added, dialog, [dialog, added] {
        dialog->close();
        dialog->deleteLater();
        if (added)
            added();
    });
    dialog->SetTitle(tr("Add Course"))
        ->SetContent(body)
        ->AddButton(tr("Cancel"))
        ->AddButton(
            tr("Add"), [body] { body->Submit(); }, false);
    // Escape rejects the dialog; deleting it also aborts a request still running.
    connect(dialog, &QDialog::rejected, dialog, &QObject::deleteLater);
    dialog->open();
    body->Code()->setFocus();
    return dialog;
}

QString WAddCourse::DefaultFolder(const QByteArray& lid) {
    return CourseStore::DefaultFolder(lid);
}

bool WAddCourse::Store(const Server::Package& package) {
    return CourseStore::AddPackage(package, QDir(DefaultFolder(package.lid)).absolutePath());
}

bool WAddCourse::event(QEvent* event) {
    const bool done = QWidget::event(event);
    // A window does not grow by itself for text that wraps; the error line would then be
    // squeezed over the field.
    QWidget* top = window();
    if (event->type() == QEvent::LayoutRequest && top != this && top->layout()) {
        top->layout()->activate();
        const int need = top->layout()->totalHeightForWidth(top->width());
        if (need > top->height())
            top->resize(top->width(), need);
    }
    return done;
}

QString WAddCourse::NormalCode(const QString& typed) {
    // What a learner types between groups: the keyboard's dashes, and what looks like one.
    auto joins = [](QChar c) {
        return c.category() == QChar::Punctuation_Dash || c == '_' || c == '.' || c == '/' || c == ',' ||
               c == QChar(0x060C) || c == QChar(0x2212);
    };
    bool dashed = false;
    for (const QChar c : typed) dashed = dashed || joins(c);
    QString code;
    bool gap = false;
    for (const QChar c : typed) {
        // With no dash typed, spaces stand for the dashes; with one, a space is a slip.
        if (joins(c) || (!dashed && c.isSpace())) {
            gap = !code.isEmpty();
        } else if (!c.isSpace()) {
            if (gap)
                code += '-';
            gap = false;
            code += c.isDigit() && c.digitValue() >= 0 ? QChar('0' + c.digitValue()) : c;
        }
    }
    return code.toUpper();
}

void WAddCourse::Finish(const QString& message) {
    busy_ = false;
    code_->setEnabled(true);
    BidiLabel::SetText(status_, message);
    status_->setVisible(!message.isEmpty());
    // The field was disabled while the code was checked, which took its focus: give it back with
    // the code selected, so the learner types the corrected one straight over it.
    if (!message.isEmpty()) {
        code_->setFocus();
        code_->selectAll();
    }
}

void WAddCourse::Submit() {
    const QString code = NormalCode(code_->text());
    if (busy_ || code.isEmpty())
        return;
    busy_ = true;
    code_->setEnabled(false);
    BidiLabel::SetText(status_, tr("Add Checking."));
    status_->show();
    QNetworkReply* reply = server_->Post(Server::ActivationRequest(code));
    reply->setParent(this);  // closing the dialog aborts the request
    Server::ReadBounded(reply, [this, reply](const QByteArray& body, bool whole) {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400 && status < 500)
            return Finish(tr("Add Wrong."));
        if (whole && reply->error() != QNetworkReply::NoError)
            return Finish(tr("Add Net %1.").arg(Bidi::Isolate(status > 0 ? status : int(reply->error()))));
        const Server::Package package = whole ? Server::ReadActivation(body) : Server::Package();
        if (package.lid.isEmpty()) {
            qCWarning(lcNet) << "activation answer refused: not a well-formed package";
            return Finish(tr("Add Bad."));
        }
        if (!Store(package))
            return Finish(tr("Add Store."));
        Finish(QString());
        emit Added();
    });
}
