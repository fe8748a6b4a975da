/*
 * Shows one course's notes grouped under the items they belong to, and exports them as Markdown.
 * Load keeps the course ids, its title and guarded pointers to its items, then calls Reload.
 * Reload reads the course's notes from NoteStore and builds a heading for each item that has
 * notes, followed by one WNote row per note. Row signals edit or delete through NoteStore, and a
 * delete rebuilds the whole list. Export chooses a path, renders Sections through Markdown, writes
 * the bytes through QSaveFile and reports any failure in a dialog.
 */
#include "SNotes.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>

#include "core/Bidi.h"
#include "core/Log.h"
#include "library/Host.h"
#include "library/WContent.h"
#include "library/WNote.h"
#include "platform/Platform.h"
#include "widgets/BButton.h"
#include "widgets/BidiLabel.h"
#include "widgets/WDialog.h"
#include "widgets/WNoteEdit.h"

namespace {
// Characters that would turn a title into markup, a link or a list.
QString Escaped(const QString& text) {
    // Each listed character gets a backslash before it. For example, "C++ (intro)" becomes "C\+\+
    // \(intro\)". simplified() first collapses whitespace and line breaks, so a title stays on one
    // heading line.
    static const QString kMarkup = QStringLiteral("\\`*_{}[]()<>#+-!|~");
    QString out;
    for (const QChar c : text.simplified()) {
        if (kMarkup.contains(c))
            out += '\\';
        out += c;
    }
    return out;
}

// A file name out of a course title: no folder separators or characters some systems refuse.
QString FileName(const QString& course) {
    QString name = course.simplified();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("-"));
    return (name.isEmpty() ? QStringLiteral("notes") : name) + QStringLiteral(".md");
}
}  // namespace

SNotes::SNotes(QWidget* parent) : WPane(parent) {
    title_->setText(tr("Notes"));
    export_ = new BButton("export", tr("Export Notes"), 18, 30, 0, 0, headRow_);
    headRowLayout_->addWidget(export_);
    empty_ = new QLabel(tr("No Notes."), this);
    empty_->setObjectName("noResults");
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    empty_->setContentsMargins(10, 20, 10, 20);
    main_->insertWidget(1, empty_);  // right under the head
    connect(export_, &QPushButton::clicked, this, &SNotes::Export);
}

void SNotes::Load(const QByteArray& lid, const QByteArray& cid, const QString& course,
                  const QList<WContent*>& items) {
    lid_ = lid;
    cid_ = cid;
    course_ = course;
    items_.clear();
    // Held as QPointer: an item deleted after Load reads as null and is skipped by Sections and
    // Reload.
    for (WContent* item : items) items_.append(item);
    Reload();
}

QList<SNotes::Section> SNotes::Sections(bool* ok) const {
    const QList<NoteStore::Note> notes = NoteStore::List(lid_, cid_, ok);
    QList<Section> sections;
    // A note whose item the publisher took away stays stored, unseen, until the item comes back.
    for (const QPointer<WContent>& item : items_) {
        // An item with no id cannot be matched to any note.
        if (!item || item->id.isEmpty())
            continue;
        Section section{item->name, {}};
        // Sections follow the items' order; within an item, notes keep the order the store gave
        // them.
        for (const NoteStore::Note& note : notes)
            if (note.mid == item->id)
                section.second.append(note);
        if (!section.second.isEmpty())
            sections.append(section);
    }
    return sections;
}

void SNotes::Reload() {
    rows_.clear();
    auto* root = new QWidget;
    auto* layout = new QVBoxLayout(root);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 6, 0, 10);
    int shown = 0;
    bool read = false;
    // read records whether the store could be listed; it chooses the empty text and the export
    // state below.
    const QList<NoteStore::Note> notes = NoteStore::List(lid_, cid_, &read);
    for (const QPointer<WContent>& item : items_) {
        if (!item || item->id.isEmpty())
            continue;
        QList<NoteStore::Note> mine;
        for (const NoteStore::Note& note : notes)
            if (note.mid == item->id)
                mine.append(note);
        if (mine.isEmpty())
            continue;
        auto* heading = new QLabel(root);
        // PlainText and BidiLabel keep an item name from being read as markup and set its
        // direction.
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        heading->setContentsMargins(10, 8, 10, 2);
        heading->setStyleSheet("font-weight: bold");
        BidiLabel::SetText(heading, item->name);
        layout->addWidget(heading);
        for (const NoteStore::Note& note : mine) {
            auto* row = new WNote(note, root);
            rows_.append(row);
            layout->addWidget(row);
            ++shown;
            // If the item is gone by the time the note is opened, OpenAt is not called.
            QPointer<WContent> target = item;
            connect(row, &WNote::Opened, this, [this, target](int second) {
                if (Host* host = Host::Of(this); host && target)
                    host->OpenAt(target, second);
            });
            const qint64 id = note.id;
            // A successful save updates only this row, with no rebuild. A refused one leaves the
            // row's text as it was and returns focus to its field once the dialog closes.
            connect(row, &WNote::Edited, this, [this, row, id](const QString& text) {
                if (NoteStore::SetText(id, text))
                    row->SetText(text);
                else
                    Refused(tr("Note Not Saved."), row->Field());
            });
            connect(row, &WNote::Deleted, this, [this, id] {
                // A refused delete leaves the list untouched, row included.
                if (!NoteStore::Remove(id)) {
                    Refused(tr("Note Not Deleted."), nullptr);
                    return;
                }
                // Later: the row that asked is still on the stack.
                QMetaObject::invokeMethod(this, &SNotes::Reload, Qt::QueuedConnection);
            });
        }
    }
    layout->addStretch();
    SetContent(root);
    // A store that could not be read is no course without notes.
    empty_->setText(read ? tr("No Notes.") : tr("Notes Unreadable."));
    empty_->setVisible(shown == 0);
    // Export needs both a readable store and at least one note shown.
    export_->setEnabled(read && shown > 0);
}

void SNotes::Refused(const QString& message, QWidget* field) {
    // Guarded, so a field deleted or hidden before Close is not focused; a null field gets no
    // focus at all.
    QPointer<QWidget> back = field;
    (new WDialog(window()))
        ->AddButton(tr("Close"),
                    [back] {
                        if (back && back->isVisible())
                            back->setFocus();
                    })
        ->SetMessage(message, true);
}

QString SNotes::Markdown(const QString& course, const QList<Section>& sections) {
    // The course title becomes the top heading and each item name a second-level one. Both are
    // escaped, but note texts are written as they are.
    QString out = "# " + Escaped(course) + "\n";
    for (const Section& section : sections) {
        out += "\n## " + Escaped(section.first) + "\n\n";
        for (const NoteStore::Note& note : section.second) {
            // One list entry per note: its time in brackets, then its text collapsed to one line.
            // An empty text leaves just the time.
            out += "- [" + WNote::Time(note.second) + "]";
            const QString text = note.text.simplified();
            if (!text.isEmpty())
                out += ' ' + text;
            out += '\n';
        }
    }
    return out;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. A return of 0
// or less ends it with false, and empty bytes give true without any write.
bool SNotes::WriteAll(QIODevice& device, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

QString SNotes::Markdown() const {
    // Reads the store again rather than the rows shown.
    return Markdown(course_, Sections());
}

bool SNotes::Export() {
    Platform& platform = Platform::Get();
    const QString path = platform.ChooseSaveFile(window(), tr("Export Notes"),
                                                 QDir(platform.DocumentsFolder()).filePath(FileName(course_)),
                                                 tr("Markdown Files (*.md)"));
    // An empty path means the chooser was cancelled: nothing is written and nothing is reported.
    if (path.isEmpty())
        return false;
    // Notes are read again here, so the file holds what the store has now. When they cannot be
    // read, the file is never opened and the failure path runs.
    bool read = false;
    const QByteArray markdown = Markdown(course_, Sections(&read)).toUtf8();
    QSaveFile file(path);
    // Unbuffered, so a full disk refuses a write itself: a buffered write's failure shows only
    // when the commit flushes it, and the commit then puts a cut file in place all the same.
    if (read && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteAll(file, markdown) &&
        file.commit())
        return true;
    // The log tells a store that could not be read apart from a file error.
    qCWarning(lcUi) << "notes not exported:" << (read ? file.errorString() : QString("store unreadable"));
    // The earlier file of that name stays as it was.
    file.cancelWriting();
    (new WDialog(window()))
        ->AddButton(tr("Close"))
        ->SetMessage(
            tr("Notes Not Written %1.").arg(Bidi::Isolate(QDir::toNativeSeparators(path).toHtmlEscaped())),
            true);
    return false;
}
