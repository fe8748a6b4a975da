/*
 * Shared builders and probes for the library tests. Hex, Entry and Prereq build course-content
 * JSON entries. Store_ gives each test a fresh data folder with an opened store and a settings
 * record. AddCourse writes rows straight into the courses and packages tables through the default
 * database connection, so a store must be open first. The remaining helpers find visible dialogs
 * and buttons and read what label and tooltip text shows or links to.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QVariant>
#include <functional>
#include <memory>

#include "app/Win.h"
#include "common/TestMain.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "widgets/WDialog.h"

// Small builders shared by the library tests.
namespace Lib {
// 24 hex digits that differ by n.
inline QString Hex(int n, char fill = 'a') {
    // Twenty fill characters followed by n in at least four lowercase hex digits: Hex(1) ends
    // "0001" and Hex(999) ends "03e7"; from 0x10000 on, the result is longer than 24.
    return QString(24 - 4, QChar(fill)) + QString("%1").arg(n, 4, 16, QChar('0'));
}

inline QJsonObject Entry(const QString& type, int n, QJsonObject extra = {}) {
    // Each entry starts listed (stat 1) and is named after its type and number, such as "vid3";
    // only vid and aud also get two-element cdn and size arrays.
    QJsonObject e{{"_id", Hex(n)}, {"type", type}, {"name", type + QString::number(n)}, {"stat", 1}};
    if (type == "vid" || type == "aud") {
        e.insert("cdn", QJsonArray{3, 0});
        e.insert("size", QJsonArray{1000, 0});
    }
    // The extra keys are inserted last, so they override any default, including setting one to
    // null.
    for (auto it = extra.begin(); it != extra.end(); ++it) e.insert(it.key(), it.value());
    return e;
}

inline QJsonObject Prereq(int n) {
    // An exam whose exam.preq is 1, which the course-tree tests show gating the items that follow
    // it.
    return Entry("exm", n, {{"exam", QJsonObject{{"preq", 1}}}});
}

// A fresh store and settings record in a data folder of their own.
struct Store_ {
    explicit Store_(int run) {
        // The folder number comes from FreshDataFolder's own counter, not from run.
        Q_UNUSED(run);
        TestEnv::FreshDataFolder();
        opened = Store::Open();
        settings = std::make_unique<Settings>();
    }
    ~Store_() {
        // The settings record is destroyed while the store is still open, the reverse of
        // construction.
        settings.reset();
        Store::Close();
    }
    // The result of Store::Open; a test checks it before relying on the store.
    bool opened;
    std::unique_ptr<Settings> settings;
};

inline void AddCourse(const QString& lid, const QString& cid, const QJsonObject& info, const QJsonArray& data,
                      const QString& path, qint64 last, const QString& seg = QString(),
                      const QJsonObject& user = {}) {
    QSqlQuery q;
    q.prepare("REPLACE INTO courses (lid, cid, info, data, path, last) VALUES (?, ?, ?, ?, ?, ?)");
    // Ids are stored as the bytes their hex spells, so 24 hex digits become 12 bytes.
    q.addBindValue(QByteArray::fromHex(lid.toLatin1()));
    q.addBindValue(QByteArray::fromHex(cid.toLatin1()));
    // info and user are bound as UTF-8 text, while data is bound as raw compact JSON bytes.
    q.addBindValue(QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)));
    q.addBindValue(QJsonDocument(data).toJson(QJsonDocument::Compact));
    q.addBindValue(path);
    q.addBindValue(last);
    // On failure QVERIFY returns from this helper and marks the test failed, but the caller
    // continues.
    QVERIFY(q.exec());
    q.prepare("REPLACE INTO packages (lid, seg, data) VALUES (?, ?, ?)");
    q.addBindValue(QByteArray::fromHex(lid.toLatin1()));
    q.addBindValue(seg);
    q.addBindValue(QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact)));
    QVERIFY(q.exec());
}

inline void WriteFile(const QString& path, int bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

// The newest dialog opened on parent that is still shown.
// The visible dialog over the window that holds widget.
inline WDialog* OpenDialog(QWidget* widget) {
    // Scans from the end of the child list, so when several dialogs are visible the one listed
    // last is returned.
    const auto dialogs = widget->window()->findChildren<WDialog*>();
    for (int i = dialogs.size() - 1; i >= 0; --i)
        if (dialogs[i]->isVisible())
            return dialogs[i];
    return nullptr;
}

inline QPushButton* Button(QWidget* dialog, const QString& text) {
    // The text must match exactly, mnemonic ampersands included; the result is null when no button
    // matches.
    for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// What a rich-text label's document would load or follow, one "kind target" each: its
// pictures ("img"), background pictures ("bg") and links ("a").
inline QStringList Reaches(QLabel* label) {
    QStringList out;
    label->sizeHint();  // the label reads its text into its document only when laid out
    auto* doc = label->findChild<QTextDocument*>();
    if (!doc)
        return out;
    const auto bg = [&out](const QTextFormat& f) {
        if (f.hasProperty(QTextFormat::BackgroundImageUrl))
            out << "bg " + f.property(QTextFormat::BackgroundImageUrl).toString();
    };
    // Held in a std::function so the lambda can call itself. It covers every nested frame and, for
    // tables, each cell's format.
    std::function<void(QTextFrame*)> frames = [&](QTextFrame* frame) {
        bg(frame->frameFormat());
        if (auto* table = qobject_cast<QTextTable*>(frame))
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) bg(table->cellAt(r, c).format());
        for (QTextFrame* child : frame->childFrames()) frames(child);
    };
    frames(doc->rootFrame());
    // Each block's block and char formats are checked, and then each fragment's; image names and
    // non-empty link targets are added in document order.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        bg(b.blockFormat());
        bg(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            bg(f);
            if (f.isImageFormat())
                out << "img " + f.toImageFormat().name();
            if (f.isAnchor() && !f.anchorHref().isEmpty())
                out << "a " + f.anchorHref();
        }
    }
    return out;
}

// The text a tooltip shows.
inline QString TipText(const QString& tip) {
    // Rich tooltips are reduced to their plain text, so markup does not change the comparison.
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

inline QString MessageText(WDialog* dialog) {
    auto* label = qobject_cast<QLabel*>(dialog->Content());
    // The result is empty when the dialog's content is not a QLabel.
    return label ? label->text() : QString();
}
}  // namespace Lib
