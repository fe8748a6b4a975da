#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QTextDocument;

// The document of an article, ready to show: the server's markup cleaned within its limits, the
// item's name as a centred heading, the line height, every picture in a centred paragraph of its
// own. No paragraph is longer than kMaxBlock characters: the view lays a document out a paragraph
// at a time, so one endless paragraph would hold the interface thread for the whole of it.
// Nothing here touches a widget; a long article is built on a worker thread.
class ArticleDocument {
public:
    struct Built {
        std::unique_ptr<QTextDocument> doc;
        QList<int> pictures;            // positions of the characters that stand for pictures
        QHash<QString, QSize> natural;  // each picture's size as its file announces it
    };
    using Done = std::function<void(Built&)>;

    static constexpr int kMaxBlock = 8000;
    // Markup up to this many characters is built at once, a few milliseconds; longer markup on a
    // worker thread.
    static constexpr int kAtOnce = 16 * 1024;

    // Blocks; callable on any thread.
    static Built Build(const QString& name, const QString& html, const QString& dataFolder,
                       const QFont& font);
    // Builds at once or on a worker thread, and calls done on context's thread while context
    // lives and cancelled is not set.
    static void Start(const QString& name, const QString& html, const QString& dataFolder, const QFont& font,
                      QObject* context, const std::shared_ptr<std::atomic_bool>& cancelled, const Done& done);
    // Positions of the characters that stand for pictures in doc, in document order.
    static QList<int> FindPictures(const QTextDocument& doc);
    // The breaks that stand before a picture or a preformatted block go.
    static QString Tidy(QString html);
};
