#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonObject>

#include "library/SafeHtml.h"
#include "library/WSearch.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class WExam;
class WSegment;

// Base of the three item rows: media, text and exam. A row shows its number, name, time
// and icon; its description appears while it is the active item.
class WContent : public WSearch {
    Q_OBJECT
public:
    enum Kind { Media = 0, Text = 1, Exam = 2 };

    WContent(Kind kind, int number, const QJsonObject& entry, WSegment* segment, WExam* gate, int duration,
             const QDir& folder);

    // Makes the row's widgets once; a row holds only its values before. Needed before the row is
    // placed in a list; a row that turns active makes itself.
    void Realize();
    bool Realized() const { return headRow_ != nullptr; }

    // The item has a well-formed id; any other is listed but never opened.
    bool Playable() const;
    // The first playable item after item in items (course order); null at the end.
    static WContent* After(const QList<WContent*>& items, const WContent* item);
    // The row can be opened: it has no gating exam, or that exam is passed.
    bool Unlocked() const;

    // Highlights the row, shows its description and keeps its segment unfolded.
    void SetActive(bool active);
    bool Active() const { return active_; }

    bool search(const QString& text) override;

    // What the learner has done of the item: a mark once done, else a thin line for the share
    // watched (none at 0). The marks are made on first need: a long course has few of them.
    void ShowProgress(bool done, int percent);
    // The lock mark up front while the gating exam is not passed.
    void ShowLock();
    bool Done() const { return done_; }
    int Percent() const { return percent_; }

    // The row's context menu at a global position; nothing when it has no entries.
    void Menu(const QPoint& pos);
    // The entries Menu() would show, without running it: marking a lesson or an article done
    // or not done by hand.
    virtual QList<QAction*> MenuActions(QWidget* menu);

    QLabel* NameLabel() const { return nameLabel_; }
    QLabel* LockMark() const { return lockMark_; }
    QLabel* DoneMark() const { return doneMark_; }
    QProgressBar* SeenBar() const { return seenBar_; }
    QLabel* TimeLabel() const { return timeLabel_; }
    QLabel* IconLabel() const { return iconLabel_; }

    // "h:mm:ss" without a leading "0:" and a leading zero of the minutes: 7 s read 0:07.
    static QString TimeText(int seconds);
    // A description cleaned once within SafeHtml::kDescription, showing only the course's own
    // pictures (from the storage folder's data folder), starting with the mark of its own
    // direction; links in the build's colour when asked. Its visible text and direction come
    // from the cleaned text: the server's markup never reaches another parser.
    static SafeHtml::Cleaned Description(const QString& html, const QDir& folder, bool linkColour);
    // The text says something once its white space is gone.
    static bool HasVisibleText(const SafeHtml::Cleaned& cleaned);
    // A label showing a cleaned description, laid out in the description's direction; its web
    // links open in the desktop browser.
    static QLabel* MakeDescLabel(const SafeHtml::Cleaned& cleaned, QWidget* parent);

    const QDir folder;    // the course's storage folder
    const QByteArray id;  // 12 bytes; empty when "_id" was not 24 hex digits
    const QString type;   // "vid", "aud", "txt", "dls" or "exm"
    const Kind kind;
    const int number;             // item number as listed
    const int duration;           // seconds, 0 = none
    WSegment* const segment;      // none before the first segment
    WExam* const gate;            // the prerequisite exam before this item, if any
    QLabel* descLabel = nullptr;  // made when the row first becomes active

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Enter and Space open the item, the menu key its menu; the arrow back towards the reading
    // start goes to its segment's heading, Up and Down along the tree.
    void keyPressEvent(QKeyEvent* event) override;
    // Asks the main window to open this row.
    void Open();

private:
    void MakeDesc();
    // What a screen reader says of the row beside its name: kind, length and state.
    void Describe();

    bool descMade_ = false;
    QHBoxLayout* headRow_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* lockMark_ = nullptr;
    QLabel* doneMark_ = nullptr;
    QProgressBar* seenBar_ = nullptr;
    bool done_ = false;
    int percent_ = 0;
    QLabel* timeLabel_ = nullptr;
    QLabel* iconLabel_ = nullptr;
    bool active_ = false;
};
