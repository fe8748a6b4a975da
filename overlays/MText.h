#pragma once

#include <QList>
#include <QTextBrowser>

class WText;

// An article over the player area: the item's name as a heading above its HTML, every picture
// in a centred paragraph of its own and never wider than the view. It shows only the course's
// own pictures, and a link opens only in the desktop browser, only for the web.
class MText : public QTextBrowser {
    Q_OBJECT
public:
    explicit MText(QWidget* parent = nullptr);

    void Show(WText* item);
    void Show(const QString& name, const QString& html, const QString& dataFolder);
    // The breaks that stand before a picture or a preformatted block go.
    static QString Tidy(QString html);

    // Positions of the characters that stand for pictures, in document order.
    const QList<int>& Pictures() const { return pictures_; }

    // Where a picture remembers its own width.
    static constexpr int kNaturalWidth = QTextFormat::UserProperty + 1;
    // The picture's margin from the view's edges: the document margin on both sides and the
    // scroll bar's room.
    static constexpr int kSideRoom = 42;

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    // The learner has seen the article's end (at once for one that fits the view); once per Show.
    void ReadToEnd();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitPictures();
    void FindPictures();
    void CheckEnd();

    QList<int> pictures_;
    QString data_;
    bool ended_ = true;
};
