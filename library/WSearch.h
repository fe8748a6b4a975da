#pragma once

#include <QFrame>
#include <QString>

// Base of every row the course screens can filter by search text.
class WSearch : public QFrame {
    Q_OBJECT
public:
    WSearch(const QString& name, const QString& desc, QWidget* parent = nullptr)
        : QFrame(parent), name(name), desc(desc) {}

    // Takes the lower-cased search text; returns whether the row stays visible.
    virtual bool search(const QString& text) = 0;

    const QString name;  // the entry's "name"
    const QString desc;  // the entry's "desc", HTML as stored
};
