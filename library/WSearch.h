#pragma once

#include <QFrame>
#include <QString>

// Base of every row the course screens can filter by search text.
class WSearch : public QFrame {
    Q_OBJECT
public:
    WSearch(const QString& name, const QString& desc, QWidget* parent = nullptr)
        : QFrame(parent), name(name), desc(desc) {}

    // Shows or hides the row for the search text; returns whether it stays visible.
    // Matching is a substring search without regard to case on the name and the stored HTML.
    virtual bool search(const QString& text) = 0;

    // The row's own match, without touching its visibility.
    bool Matches(const QString& text) const { return Matches(text, name, desc); }
    static bool Matches(const QString& text, const QString& name, const QString& desc) {
        return text.isEmpty() || name.contains(text, Qt::CaseInsensitive) ||
               desc.contains(text, Qt::CaseInsensitive);
    }

    const QString name;  // the entry's "name"
    const QString desc;  // the entry's "desc", HTML as stored
};
