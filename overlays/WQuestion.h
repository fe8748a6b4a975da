#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QVector>
#include <QWidget>

class QButtonGroup;
class QRandomGenerator;

// One question of an exam page: its text, its picture and its options in random places.
// The first option in the server's order is the right one.
class WQuestion : public QWidget {
    Q_OBJECT
public:
    // number counts from 1; pictures come only from dataFolder.
    WQuestion(int number, const QJsonObject& question, const QString& dataFolder, QWidget* parent = nullptr);

    // Where option i stands: place p is grid cell (p / 2, p % 2). Four places, or one per option
    // when there are more, shuffled by Fisher-Yates.
    static QVector<int> Places(int options, QRandomGenerator& random);

    // The chosen option's index in the server's order, or -1.
    int Selected() const;
    void Clear();

    const QByteArray id;  // 12 bytes; empty when "_id" is not 24 hex digits
    QButtonGroup* const group;
};
