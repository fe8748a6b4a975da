#include <QFile>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>

#include "common/RecordingPlatform.h"
#include "common/TestMain.h"
#include "library/SafeHtml.h"
#include "overlays/ArticleDocument.h"
#include "overlays/MText.h"

namespace {
struct Picture {
    int block;  // index of its block
    int width;  // the width it is drawn at
    Qt::Alignment alignment;
    int charsInBlock;
};

QList<Picture> Pictures(MText& view) {
    QList<Picture> found;
    int index = 0;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next(), ++index)
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found.append({index, int(it.fragment().charFormat().toImageFormat().width()),
                              block.blockFormat().alignment(), block.length() - 1});
    return found;
}
}  // namespace

class TestMText : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;
    QString data_;

    void Save(const QString& name, int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(data_ + "/" + name));
    }

private slots:
    void initTestCase() {
        data_ = folder_.filePath("data");
        QVERIFY(QDir().mkpath(data_));
        Save("wide.png", 800, 200);
        Save("small.png", 50, 50);
        Save("b.png", 60, 30);
    }

    void tidy_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tidied");
        QTest::newRow("break, spaces, picture") << "a<br>  \n<img src='x'>"
                                                << "a<img src='x'>";
        QTest::newRow("closed break, pre") << "a<br/><pre>p</pre>"
                                           << "a<pre>p</pre>";
        QTest::newRow("break before text") << "a<br><p>b</p>"
                                           << "a<br><p>b</p>";
        QTest::newRow("break with a space inside") << "a<br /><img src='x'>"
                                                   << "a<br /><img src='x'>";
    }
    void tidy() {
        QFETCH(QString, html);
        QFETCH(QString, tidied);
        QCOMPARE(ArticleDocument::Tidy(html), tidied);
    }

    // The heading, the line height, and every picture in a centred paragraph of its own; two
    // pictures in a row each get one, and the text after a picture goes on in a plain one.
    void layout() {
        MText view;
        view.resize(1000, 600);
        view.Show("Charts <b>&</b>",
                  "<p>before<br> <img src='/img/small.png'><img src='/img/b.png'>after</p>", data_);
        const QTextBlock heading = view.document()->begin();
        QCOMPARE(heading.text(), QString("Charts <b>&</b>"));
        QCOMPARE(heading.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(heading.blockFormat().intProperty(QTextFormat::HeadingLevel), 2);
        const QList<Picture> pictures = Pictures(view);
        QCOMPARE(pictures.size(), 2);
        QCOMPARE(pictures[1].block, pictures[0].block + 1);
        for (const Picture& p : pictures) {
            QCOMPARE(p.charsInBlock, 1);
            QCOMPARE(p.alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
        QTextBlock before = view.document()->findBlockByNumber(pictures[0].block - 1);
        QTextBlock after = view.document()->findBlockByNumber(pictures[1].block + 1);
        QCOMPARE(before.text(), QString("before"));  // the break before the picture is gone
        QCOMPARE(after.text(), QString("after"));
        for (const QTextBlock& b : {heading, before, after}) {
            QCOMPARE(b.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
            QCOMPARE(b.blockFormat().lineHeight(), 125.0);
        }
        QCOMPARE(pictures[0].width, 50);
    }

    // A picture wider than the view is drawn at the view's width - 42 and grows back to its own
    // width, never beyond, when the view widens; a missing one takes no room.
    void widePictureFollowsTheView() {
        MText view;
        view.resize(400, 300);
        view.Show("Wide", "<p><img src='/img/wide.png'></p><p><img src='/img/gone.png'></p>", data_);
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(Pictures(view).size(), 1);  // a picture with no file is not kept
        QCOMPARE(Pictures(view)[0].width, 400 - 42);
        view.resize(1200, 300);
        QTRY_COMPARE(Pictures(view)[0].width, 800);
        view.resize(600, 300);
        QTRY_COMPARE(Pictures(view)[0].width, 600 - 42);
    }

    // Hostile articles: nothing outside the data folder is read, a link opens only the web in
    // the browser, and a device, a huge picture or deep nesting neither crash nor hang.
    void hostileArticle() {
        auto* platform = new RecordingPlatform;
        Platform::Install(platform);
        QTemporaryDir outside;
        QImage out(10, 10, QImage::Format_RGB32);
        out.fill(Qt::red);
        QVERIFY(out.save(outside.filePath("out.png")));
        QVERIFY(QFile::link(outside.filePath("out.png"), data_ + "/inside-link.png"));
        QVERIFY(QFile::link("/dev/zero", data_ + "/zero.png"));

        MText view;
        view.resize(500, 400);
        view.Show("Bad",
                  "<img src='/dev/zero'><img src='/img/zero.png'><img src='/img/inside-link.png'><img src='" +
                      outside.filePath("out.png") + "'><img src='http://example.org/a.png'>" +
                      "<a href='file:///etc/passwd'>f</a><a href='https://example.org/ok'>w</a>" +
                      "<p style='background-image: url(" + outside.filePath("out.png") + ")'>x</p>",
                  data_);
        QCOMPARE(Pictures(view).size(), 0);
        for (const QString& name :
             {QString("/dev/zero"), data_ + "/zero.png", data_ + "/inside-link.png",
              outside.filePath("out.png"), QString("/etc/passwd"), QString("http://example.org/a.png")})
            QVERIFY2(view.loadResource(QTextDocument::ImageResource, QUrl(name)).isNull(), qPrintable(name));
        QVERIFY(!view.loadResource(QTextDocument::ImageResource, QUrl(data_ + "/small.png")).isNull());
        QVERIFY(view.loadResource(QTextDocument::HtmlResource, QUrl(data_ + "/small.png")).isNull());

        emit view.anchorClicked(QUrl("file:///etc/passwd"));
        emit view.anchorClicked(QUrl("https://example.org/ok"));
        QCOMPARE(platform->urls, QStringList{"https://example.org/ok"});
        QVERIFY(view.source().isEmpty());
        Platform::Install(nullptr);
    }

    // An endless paragraph is laid out in parts, and reads as it was: every character kept in
    // order, parts cut at a space where there is one, never inside a surrogate pair.
    void longParagraphs_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << QString("some words ").repeated(4000);
        QTest::newRow("no space") << QString(30000, QChar('w'));
        QTest::newRow("surrogate pairs") << QString::fromUtf8("\xF0\x9D\x90\x80").repeated(12001);
        QTest::newRow("in a list") << "<ul><li>" + QString("item words ").repeated(2000) + "</li></ul>";
    }
    void longParagraphs() {
        QFETCH(QString, text);
        const ArticleDocument::Built built = ArticleDocument::Build("Long", text, data_, QFont());
        bool cut = false;
        const QString bounded = SafeHtml::Bound(text, SafeHtml::kArticle, &cut);
        QVERIFY(!cut);
        QString read;
        for (QTextBlock block = built.doc->begin(); block.isValid(); block = block.next()) {
            QVERIFY2(block.length() - 1 <= ArticleDocument::kMaxBlock,
                     qPrintable(QString::number(block.length())));
            QVERIFY(block.text().isEmpty() || !block.text().at(0).isLowSurrogate());
            if (block != built.doc->begin())
                read += block.text();
        }
        QTextDocument plain;
        plain.setHtml(bounded);
        QCOMPARE(read, plain.toPlainText().remove(QChar::ParagraphSeparator).remove('\n'));
        QVERIFY(built.doc->blockCount() > 2);
    }

    // A long article is built apart and shown when ready; a newer article wins over one still
    // being built, and the end is not reported before there is an article to read.
    void longArticleBuiltApart() {
        MText view;
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy ready(&view, &MText::Ready);
        QSignalSpy ended(&view, &MText::ReadToEnd);
        const QString longText = "<p>" + QString("first article ").repeated(20000) + "</p>";
        view.Show("First", longText, data_);
        QVERIFY(view.Building());
        QVERIFY(view.toPlainText().isEmpty());
        view.Show("Second", "<p>short</p>", data_);
        QVERIFY(!view.Building());
        QVERIFY(view.toPlainText().contains("short"));
        QTRY_COMPARE(ended.count(), 1);
        // The first build finishes on its worker; its article never replaces the second.
        view.Show("Third", longText, data_);
        QVERIFY(ready.wait(60000));
        QVERIFY(view.toPlainText().startsWith("Third"));
        QVERIFY(QTest::qWaitFor([] { return QThreadPool::globalInstance()->waitForDone(0); }, 60000));
        QCoreApplication::processEvents();
        QCOMPARE(ready.count(), 2);
        QVERIFY(view.toPlainText().startsWith("Third"));
        // The blank view fitted while the long ones were built; only the short one was read.
        QCOMPARE(ended.count(), 1);
    }

    // Markup nested thousands deep crashes the layout (tables) or stalls it (lists): it is read
    // as text. Closing tags of nothing open do not hide the depth; paragraphs left open, as
    // hand-written articles have them, are no nesting at all.
    void deepMarkup_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("flattened");
        QTest::newRow("tables") << "<table><tr><td>" << true;
        QTest::newRow("lists") << "<ul><li>" << true;
        QTest::newRow("stray closings") << "<table></div></p></li>" << true;
        QTest::newRow("open paragraphs") << "<p>text " << false;
    }
    void deepMarkup() {
        QFETCH(QString, level);
        QFETCH(bool, flattened);
        MText view;
        view.resize(500, 400);
        // Hundreds of levels: far past the depth limit, within the article's tag and cell limits
        // (past those the rest is cut, as the hostile text tests show).
        view.Show("Deep", level.repeated(400) + "end", data_);
        QTRY_VERIFY(!view.Building());
        QVERIFY(view.toPlainText().endsWith("end"));
        QCOMPARE(view.document()->blockCount() < 10, flattened);
    }
};

QX_TEST_MAIN(TestMText)
#include "tst_mtext.moc"
