#pragma once

#include <QHash>
#include <QList>
#include <QTextBrowser>
#include <QTimer>

#include "ArticleDocument.h"
#include "core/PictureLoader.h"

class WText;

// An article over the player area: the item's name as a heading above its HTML, every picture
// in a centred paragraph of its own and never wider than the view. It shows only the course's
// own pictures, and a link opens only in the desktop browser, only for the web. Pictures are read
// on worker threads at the width they are shown at, and a page holds at most kPageBudget pixels
// of them: the pictures past it show a note in their place.
class MText : public QTextBrowser {
    Q_OBJECT
public:
    explicit MText(QWidget* parent = nullptr);

    void Show(WText* item);
    // A long article is built on a worker thread: the view is blank until Ready().
    void Show(const QString& name, const QString& html, const QString& dataFolder);
    bool Building() const { return building_; }

    // Positions of the characters that stand for pictures, in document order.
    const QList<int>& Pictures() const { return pictures_; }

    // Where a picture remembers its own width and height.
    static constexpr int kNaturalWidth = QTextFormat::UserProperty + 1;
    static constexpr int kNaturalHeight = QTextFormat::UserProperty + 2;
    // The pixels of pictures one article may hold decoded, some 256 MB: forty pictures of a
    // full-width 1000 x 1500, where real articles have a handful.
    static constexpr qint64 kPageBudget = qint64(64) << 20;
    // Pictures still being read; the pixels they and those read hold.
    int PicturesPending() const { return pending_; }
    qint64 PicturePixels() const { return used_; }
    // The picture's margin from the view's edges: the document margin on both sides and the
    // scroll bar's room.
    static constexpr int kSideRoom = 42;

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    // The learner has seen the article's end (at once for one that fits the view); once per Show.
    void ReadToEnd();
    // The article given to Show() is in the view.
    void Ready();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Picture {
        QSize natural;   // as the file announces it
        QSize asked;     // the size last asked of the loader, charged to the budget
        int serial = 0;  // of the last request; earlier answers are dropped
        bool reading = false;
    };

    void Adopt(ArticleDocument::Built& built);
    void Replace(QTextDocument* doc);
    void PlanPictures(QTextDocument* doc);
    void ReadPicture(const QString& name, const QSize& size);
    void Arrived(const QString& name, int serial, const QImage& image);
    void FitPictures(QTextDocument* doc);
    void Sharpen();
    void CheckEnd();

    QList<int> pictures_;
    QString data_;
    bool ended_ = true;
    bool building_ = false;
    QHash<QString, QSize> natural_;  // the pictures' sizes as their files announce them
    QHash<QString, Picture> read_;   // by the name the document gives the picture
    qint64 used_ = 0;
    int pending_ = 0;
    PictureLoader::Cancel page_;  // set once the page is left: its pictures are not read
    QTimer sharpen_;              // a widened view reads its pictures again, once it settles
};
