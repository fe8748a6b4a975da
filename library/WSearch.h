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
    // Matching is a case-sensitive substring search on the name and the stored HTML.
    virtual bool search(const QString& text) = 0;

    // The row's own match, without touching its visibility.
    bool Matches(const QString& text) const {
        return text.isEmpty() || name.contains(text) || desc.contains(text);
    }

    const QString name;  // the entry's "name"
    const QString desc;  // the entry's "desc", HTML as stored
};
