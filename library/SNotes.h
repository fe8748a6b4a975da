#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include "core/NoteStore.h"
#include "widgets/WPane.h"

class BButton;
class QIODevice;
class QLabel;
class WContent;
class WNote;

// The open course's notes and bookmarks, under the items they belong to in course order. A
// note opens its item at its second; it is edited and deleted in place; the whole set leaves
// as a Markdown file.
class SNotes : public WPane {
    Q_OBJECT
public:
    explicit SNotes(QWidget* parent = nullptr);

    // A course opened (its tree built anew): its notes from the store.
    void Load(const QByteArray& lid, const QByteArray& cid, const QString& course,
              const QList<WContent*>& items);
    // The store changed: the list again.
    void Reload();

    // A Markdown document: the course's title as the heading, each item with notes as a
    // heading of its own, and a "- [time] text" line per note. Titles are the publisher's:
    // their markup characters are escaped.
    using Section = QPair<QString, QList<NoteStore::Note>>;
    static QString Markdown(const QString& course, const QList<Section>& sections);
    QString Markdown() const;
    // Asks where, then writes the file; false when it could not be written (and says so). A
    // failed export leaves an earlier file of that name as it was.
    bool Export();
    // Writes every byte, however many writes it takes; false at the first write that takes none.
    static bool WriteAll(QIODevice& device, const QByteArray& bytes);

    BButton* ExportButton() const { return export_; }
    QLabel* Empty() const { return empty_; }
    QList<WNote*> Rows() const { return rows_; }

private:
    // ok false when the store could not be read.
    QList<Section> Sections(bool* ok = nullptr) const;
    // Says that the store refused a change; closing the message gives back the keyboard to the
    // field the text waits in, when there is one.
    void Refused(const QString& message, QWidget* field);

    QByteArray lid_, cid_;
    QString course_;
    // Rows of the course tree, which a new opening replaces: guarded.
    QList<QPointer<WContent>> items_;
    QList<WNote*> rows_;
    BButton* export_;
    QLabel* empty_;
};
