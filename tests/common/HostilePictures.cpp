#include "HostilePictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include "Hostile.h"
#include "core/BuildSettings.h"
#include "core/PictureLoader.h"
#include "core/Server.h"
#include "core/Settings.h"
#include "core/Store.h"
#include "library/WCourse.h"
#include "overlays/MText.h"
#include "overlays/WQuestion.h"
#include "player/MImage.h"
#include "widgets/LImage.h"

namespace {
// Runs work on a thread of its own while the interface thread turns: making a hostile input
// is not what a row measures.
void OffThread(const std::function<void()>& work) {
    QThread* thread = QThread::create(work);
    thread->start();
    const bool finished = QTest::qWaitFor([thread] { return thread->isFinished(); }, 120000);
    if (!finished)
        thread->wait();  // a machine that slow still gets its input
    delete thread;
}

bool Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

quint32 Crc(const QByteArray& bytes) {
    quint32 c = 0xffffffffu;
    for (const char ch : bytes) {
        c ^= uchar(ch);
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

QByteArray Chunk(const char* type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(Crc(body), crc.data());
    return chunk + body + crc;
}

// A true PNG of width x height black pixels at one bit each: some 50 KB for 20000 x 20000.
QByteArray HugePng(int width, int height) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 1;  // bit depth; colour type 0, grey
    const QByteArray rows(qint64(height) * (1 + (width + 7) / 8), '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) +
           Chunk("IDAT", qCompress(rows, 9).mid(4)) + Chunk("IEND", QByteArray());
}

// A GIF whose header announces a 1 x 1 picture drawn on a screen of side x side.
QByteArray LyingGif(int side) {
    QByteArray gif("GIF89a");
    auto le16 = [&gif](int v) {
        gif.append(char(v & 255));
        gif.append(char(v >> 8));
    };
    le16(side);
    le16(side);
    gif.append("\x80\x00\x00", 3);    // two colours, background 0
    gif.append(QByteArray(6, '\0'));  // black, black
    gif.append(char(0x2c));           // the frame: at 0,0, 1 x 1
    le16(0);
    le16(0);
    le16(1);
    le16(1);
    gif.append('\0');
    gif.append("\x02\x02\x44\x01\x00\x3b", 6);  // clear, pixel 0, end; trailer
    return gif;
}

// A photograph-sized JPEG cut in half: the decoder fills the missing half with grey.
QByteArray TruncatedJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) memset(image.scanLine(y), y % 256, size_t(width));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(30);
    writer.write(image);
    return jpeg.left(jpeg.size() / 2);
}

// Writes the input a row names into folder as name; the article's many pictures as name0..N.
bool MakeInput(const QString& input, const QString& folder, const QString& name, int copies) {
    bool ok = false;
    OffThread([&] {
        const QString file = QDir(folder).filePath(name);
        if (input == "huge")
            ok = Write(file, HugePng(20000, 20000));
        else if (input == "lying")
            ok = Write(file, LyingGif(12000));
        else if (input == "truncated")
            ok = Write(file, TruncatedJpeg(8000, 2000));
        else if (input == "large") {
            QImage picture(4096, 4096, QImage::Format_RGB32);
            picture.fill(qRgb(30, 120, 200));
            ok = picture.save(file, "png");
            for (int i = 0; ok && i < copies; ++i) ok = QFile::copy(file, file + QString::number(i));
        }
    });
    return ok;
}

// Waits until no picture is being read and what was read has been handed over.
bool Settle() {
    const bool idle = QTest::qWaitFor([] { return PictureLoader::Idle(); }, 120000);
    QCoreApplication::sendPostedEvents();
    return idle;
}

// "where input [copies width]": shows the input where a picture from outside is shown and
// prints whether it was shown; the row's own check is that whether.
bool ShowPicture(const QString& arg) {
    const QStringList a = arg.split(' ');
    const QString where = a.value(0), input = a.value(1), expect = a.value(2);
    const int copies = a.value(3).toInt(), width = a.value(4).toInt();
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    QDir().mkpath(data);
    if (!MakeInput(input, data, "picture", copies))
        return false;
    QString shown;
    if (where == "audio") {
        MImage image;
        image.resize(800, 450);
        image.SetFolder(QDir(data));
        image.SetImage("picture");
        if (!Settle())
            return false;
        shown = image.isVisible() ? "shown" : "hidden";
    } else if (where == "cover") {
        if (!Store::Open())
            return false;
        Settings settings;  // the row's texts follow the interface's direction
        CourseStore::Course course;
        course.info = R"({"name":"Hostile","img":"picture"})";
        course.path = dir.path();
        WCourse row(nullptr, course, {});
        row.ShowPicture();
        if (!Settle())
            return false;
        shown = row.Cover()->isVisibleTo(&row) ? "shown" : "hidden";
    } else if (where == "question") {
        WQuestion question(1, 1, {{"desc", "Which?"}, {"img", "picture"}, {"opts", QJsonArray{"a", "b"}}},
                           data);
        if (!Settle())
            return false;
        shown = question.findChild<LImage*>("image")->PictureWidth() > 0 ? "shown" : "hidden";
    } else if (where == "article") {
        MText view;
        view.resize(width > 0 ? width : 1000, 700);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
        Hostile::WatchFromHere();
        QString html = "<p>Pictures:</p>";
        for (int i = 0; i < qMax(1, copies); ++i)
            html +=
                QString("<p><img src='/img/picture%1'></p>").arg(copies > 0 ? QString::number(i) : QString());
        view.Show("Hostile", html, data);
        if (!QTest::qWaitFor([&view] { return view.PicturesPending() == 0 && PictureLoader::Idle(); },
                             120000))
            return false;
        QCoreApplication::sendPostedEvents();
        const int notes = view.toPlainText().count("(A picture is not shown");
        qInfo("article: %d pictures, %d notes, %lld pixels held", int(view.Pictures().size()), notes,
              view.PicturePixels());
        if (view.PicturePixels() > MText::kPageBudget)
            return false;
        shown = view.PicturePixels() == 0 ? "hidden" : notes > 0 ? "some" : "shown";
    }
    qInfo("%s %s: %s", qPrintable(where), qPrintable(input), qPrintable(shown));
    return shown == expect;
}

// "port ca folder kind": asks the stand-in for a picture (or the version) whose answer the
// parent has made hostile; the picture must not be stored.
bool FetchAnswer(const QString& arg) {
    const QStringList a = arg.split(' ');
    BuildSettings b = BuildSettings::Compiled();
    b.app = QString("app.localhost:%1").arg(a.value(0));
    BuildSettings::Set(b);
    if (!Server::TrustCa(a.value(1)))
        return false;
    const QString folder = a.value(2);
    Server server;
    bool done = false;
    int code = -1;
    // The program has spoken to the publisher long before a hostile answer comes: the first
    // connection's set-up (the certificates, the TLS library) is not the answer's cost. The
    // warm-up asks for what the parent made no fault for.
    if (a.value(3) == "version")
        server.Image(QDir(folder).filePath("warm"), "warm.png", [&done] { done = true; });
    else
        server.CheckVersion([&done](int) { done = true; });
    if (!QTest::qWaitFor([&done] { return done; }, 60000))
        return false;
    done = false;
    Hostile::WatchFromHere();
    if (a.value(3) == "version")
        server.CheckVersion([&](int c) {
            code = c;
            done = true;
        });
    else
        server.Image(folder, HostilePictures::kFetchedName, [&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 120000) &&
           !QFile::exists(QDir(folder).filePath(HostilePictures::kFetchedName)) && code <= 0;
}

}  // namespace

bool HostilePictures::Register() {
    static const bool registered =
        Hostile::Register(kShow, ShowPicture) && Hostile::Register(kFetch, FetchAnswer);
    return registered;
}
