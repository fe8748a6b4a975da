#include "WAddCourse.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "app/core/CourseJson.h"
#include "app/core/Log.h"
#include "app/core/WDialog.h"
#include "platform/Platform.h"

WAddCourse::WAddCourse(Server* server, QWidget* parent) : QWidget(parent), server_(server) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->setSpacing(10);
    code_ = new QLineEdit(this);
    code_->setPlaceholderText(tr("Activation Code"));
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

WDialog* WAddCourse::Open(QWidget* parent, Server* server, std::function<void()> added) {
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
    dialog->open();
    body->Code()->setFocus();
    return dialog;
}

QString WAddCourse::DefaultFolder(const QByteArray& lid) {
    return Platform::Get().DocumentsFolder() + "/Quorvex/" + CourseJson::Hex(lid);
}

bool WAddCourse::Store(const Server::Package& package) {
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return false;
    QSqlQuery q;
    q.prepare("REPLACE INTO packages (lid, seg, data) VALUES (?, ?, ?)");
    q.addBindValue(package.lid);
    q.addBindValue(package.seg);
    q.addBindValue(QString::fromUtf8(QJsonDocument(package.data).toJson(QJsonDocument::Compact)));
    bool ok = q.exec();

    const QString folder = QDir(DefaultFolder(package.lid)).absolutePath();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const auto& [cid, info] : package.courses) {
        if (!ok)
            break;
        // A course already in the library keeps the folder its files are in.
        QSqlQuery existing;
        existing.prepare("SELECT path FROM courses WHERE lid = ? AND cid = ?");
        existing.addBindValue(package.lid);
        existing.addBindValue(cid);
        QString path = package.courses.size() == 1 ? folder + "/" : folder + "/" + CourseJson::Hex(cid) + "/";
        if (existing.exec() && existing.next() && !existing.value(0).toString().isEmpty())
            path = existing.value(0).toString();
        QSqlQuery course;
        course.prepare("REPLACE INTO courses (lid, cid, info, path, last) VALUES (?, ?, ?, ?, ?)");
        course.addBindValue(package.lid);
        course.addBindValue(cid);
        course.addBindValue(QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)));
        course.addBindValue(path);
        course.addBindValue(now);
        ok = course.exec();
    }
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

void WAddCourse::Finish(const QString& message) {
    busy_ = false;
    code_->setEnabled(true);
    status_->setText(message);
    status_->setVisible(!message.isEmpty());
}

void WAddCourse::Submit() {
    const QString code = code_->text().trimmed();
    if (busy_ || code.isEmpty())
        return;
    busy_ = true;
    code_->setEnabled(false);
    status_->setText(tr("Add Checking."));
    status_->show();
    QNetworkReply* reply = server_->Post(Server::ActivationRequest(code));
    reply->setParent(this);  // closing the dialog aborts the request
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400 && status < 500)
            return Finish(tr("Add Wrong."));
        if (reply->error() != QNetworkReply::NoError)
            return Finish(tr("Add Net %1.").arg(int(reply->error())));
        const Server::Package package = Server::ReadActivation(reply->readAll());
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
