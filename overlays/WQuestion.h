#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QVector>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QRandomGenerator;

// One question of an exam page: its text, its picture and its options in random places.
// The first option in the server's order is the right one, and nothing the learner, the
// keyboard or a screen reader can reach tells it before the exam ends: the options are made,
// named and focused in the order they stand on screen.
class WQuestion : public QWidget {
    Q_OBJECT
public:
    // More options than this are left out, so a document cannot build a page without end.
    static constexpr int kMaxOptions = 12;

    // number counts from 1 of count; pictures come only from dataFolder.
    WQuestion(int number, int count, const QJsonObject& question, const QString& dataFolder,
              QWidget* parent = nullptr);

    // Where option i stands: place p is grid cell (p / 2, p % 2). Four places, or one per option
    // when there are more, shuffled by Fisher-Yates.
    static QVector<int> Places(int options, QRandomGenerator& random);

    // The chosen option's index in the server's order, or -1.
    int Selected() const;
    void Clear();
    // After the exam: the right option's text turns green under the page's "#answer" style.
    void ShowAnswer();

    // The option buttons in the order they stand (reading order, row by row).
    const QList<QAbstractButton*>& Options() const { return options_; }
    // The text beside an option's button; clicking it chooses the option.
    QLabel* OptionLabel(QAbstractButton* option) const;

    const QByteArray id;        // 12 bytes; empty when "_id" is not 24 hex digits
    QButtonGroup* const group;  // ids are the options' indexes in the server's order

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Arrow keys walk the options in reading order, round, as Tab walks the page.
    void Step(QAbstractButton* from, int by);

    QList<QAbstractButton*> options_;
    QList<QLabel*> labels_;  // beside options_, one each
    QList<QWidget*> rows_;   // beside options_, one each
    QString hoveredLink_;
};
