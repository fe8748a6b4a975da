#include <QMutex>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>

#include "common/EngineTestMain.h"
#include "common/Worker.h"
#include "core/ErrorCode.h"
#include "engine/FFmpeg.h"
#include "engine/MediaFile.h"
#include "engine/ProgressiveInput.h"

namespace {
constexpr qint64 kMedia = 300000;  // bytes of media data, over two input buffers
constexpr qint64 kCache = 50000;   // what a wait waits for

// Random media data, so that a byte read from the wrong place shows.
QByteArray MediaData(qint64 n) {
    QByteArray data(int(n), '\0');
    QRandomGenerator random(7);
    for (char& c : data) c = char(random.generate() & 0xff);
    return data;
}

// A header of the format: its number, then filler no media byte is taken for.
QByteArray Header(int format) {
    QByteArray header(MediaFile::HeaderLength(format), 'H');
    header[0] = char(format);
    return header;
}

// The download: appends a whole file's bytes as the test releases them, from the test's
// thread, under the lock the reader reads with.
class HeldDownload : public ProgressiveInput::Download {
public:
    HeldDownload(QFile& file, int format, const QByteArray& media) : file_(file), media_(media) {
        Begin(format);
    }

    QMutex& Lock() override {
        // A restart that comes between the reader's look at the bytes present and its read.
        if (restartAfterLook_ && looked_) {
            restartAfterLook_ = false;
            Restart(restartFormat_);
        }
        return mutex_;
    }
    qint64 Present() const override {
        looked_ = true;
        return present_;
    }
    qint64 Expected() const override { return MediaFile::HeaderLength(format_) + media_.size(); }
    int HeaderLength() const override { return MediaFile::HeaderLength(format_); }
    bool Busy() const override { return busy_; }
    int ErrorCode() const override { return error_; }
    bool DataReady() const override { return present_ > MediaFile::HeaderLength(format_); }
    QString Status() override { return "fetching"; }
    void WaitForData(qint64 seen, int ms) override {
        QMutexLocker lock(&waitMutex_);
        if (present_ == seen && busy_ && error_ == 0)
            changed_.wait(&waitMutex_, ms);
    }

    // The file holds this many bytes of its whole (header included).
    void AppendTo(qint64 to) {
        {
            QMutexLocker lock(&mutex_);
            const QByteArray whole = Header(format_) + media_;
            QVERIFY(file_.seek(present_));
            QCOMPARE(file_.write(whole.mid(int(present_), int(to - present_))), to - present_);
            present_ = to;
        }
        Wake();
    }
    void Finish() {
        busy_ = false;
        Wake();
    }
    void Fail(int code) {
        error_ = code;
        Wake();
    }
    void Wake() {
        QMutexLocker lock(&waitMutex_);
        changed_.wakeAll();
    }
    void RestartAfterLook(int format) {
        restartFormat_ = format;
        looked_ = false;
        restartAfterLook_ = true;
    }

private:
    void Begin(int format) {
        format_ = format;
        present_ = 0;
        QVERIFY(file_.resize(0));
    }
    // The file is emptied and begins again, maybe in another format.
    void Restart(int format) {
        QMutexLocker lock(&mutex_);
        Begin(format);
    }

    QFile& file_;
    const QByteArray media_;
    QMutex mutex_;
    std::atomic<int> format_{0};
    std::atomic<qint64> present_{0};
    std::atomic<bool> busy_{true};
    std::atomic<int> error_{0};
    mutable std::atomic<bool> looked_{false};
    std::atomic<bool> restartAfterLook_{false};
    int restartFormat_ = 0;
    QMutex waitMutex_;
    QWaitCondition changed_;
};

// Reads until the end or an error; the error (AVERROR_EOF at the end) in *result.
QByteArray ReadToEnd(AVIOContext* io, int* result) {
    QByteArray out;
    QByteArray chunk(65536, '\0');
    for (;;) {
        const int n = avio_read(io, reinterpret_cast<unsigned char*>(chunk.data()), chunk.size());
        if (n <= 0) {
            *result = n;
            return out;
        }
        out.append(chunk.constData(), n);
    }
}
}  // namespace

class TestProgressiveInput : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QByteArray media_ = MediaData(kMedia);
    std::atomic<bool> stopped_{false};
    std::atomic<bool> seekPosted_{false};
    std::atomic<int> waits_{0};  // Loading reports short of done

    QString Path() const { return dir_.filePath("item.dulk"); }
    ProgressiveInput::Hooks Hooks() {
        ProgressiveInput::Hooks hooks;
        hooks.stopped = [this] { return stopped_.load(); };
        hooks.seekPosted = [this] { return seekPosted_.load(); };
        hooks.loading = [this](double progress, const QString&) {
            if (progress < 1.0)
                ++waits_;
        };
        return hooks;
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        stopped_ = false;
        seekPosted_ = false;
        waits_ = 0;
    }

    // The media data and nothing else: the header is skipped and bytes after the media size
    // are not read, whether the file is complete or its download has ended.
    void readsTheMediaDataOnly_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("download");
        QTest::newRow("complete, format 0") << 0 << false;
        QTest::newRow("complete, format 3") << 3 << false;
        QTest::newRow("download ended, format 0") << 0 << true;
        QTest::newRow("download ended, format 3") << 3 << true;
    }
    void readsTheMediaDataOnly() {
        QFETCH(int, format);
        QFETCH(bool, download);
        QFile file(Path());
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        const QByteArray trailing(1000, 'T');
        std::unique_ptr<HeldDownload> held;
        std::unique_ptr<ProgressiveInput> input;
        if (download) {
            held = std::make_unique<HeldDownload>(file, format, media_);
            held->AppendTo(held->Expected());
            held->Finish();
            input = std::make_unique<ProgressiveInput>(file, *held, kMedia, kCache, Hooks());
        } else {
            QVERIFY(file.write(Header(format) + media_) > 0);
            input = std::make_unique<ProgressiveInput>(file, MediaFile::HeaderLength(format), kMedia,
                                                       [this] { return stopped_.load(); });
        }
        QVERIFY(file.seek(file.size()));
        QCOMPARE(file.write(trailing), qint64(trailing.size()));
        AVIOContext* io = input->Context();
        QVERIFY(io);

        int end = 0;
        QVERIFY(ReadToEnd(io, &end) == media_);
        QCOMPARE(end, AVERROR_EOF);
        QCOMPARE(avio_size(io), kMedia);
        // From the end, as a demuxer looks for a trailing index (avio_seek itself takes no
        // SEEK_END: straight through the callbacks).
        QCOMPARE(io->seek(io->opaque, -10, SEEK_END), int64_t(0));
        QByteArray last(100, '\0');
        QCOMPARE(io->read_packet(io->opaque, reinterpret_cast<uint8_t*>(last.data()), 100), 10);
        QVERIFY(last.left(10) == media_.right(10));
        QCOMPARE(io->read_packet(io->opaque, reinterpret_cast<uint8_t*>(last.data()), 100), AVERROR_EOF);
        QCOMPARE(avio_seek(io, 1000, SEEK_SET), qint64(1000));
        QByteArray some(100, '\0');
        QCOMPARE(avio_read(io, reinterpret_cast<unsigned char*>(some.data()), 100), 100);
        QVERIFY(some == media_.mid(1000, 100));
        QCOMPARE(waits_.load(), 0);
        QVERIFY(!input->HasError());
    }

    // A read beyond the bytes present waits, reporting, until the download brings the cache;
    // what it returns is the file's bytes.
    void readBeyondThePresentBytesWaitsForAnAppend() {
        QFile file(Path());
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        HeldDownload held(file, 3, media_);
        const qint64 header = held.HeaderLength();
        held.AppendTo(header + 1000);
        ProgressiveInput input(file, held, kMedia, kCache, Hooks());
        QByteArray got(4000, '\0');
        std::atomic<int> n{-1};
        std::atomic<bool> done{false};
        Worker reader([&] {
            n = avio_read(input.Context(), reinterpret_cast<unsigned char*>(got.data()), got.size());
            done = true;
        });
        // A read that does not return would hold the test at the reader's end.
        auto release = qScopeGuard([&] {
            stopped_ = true;
            held.Wake();
        });
        QTRY_VERIFY(waits_ >= 1);
        QVERIFY(!done);
        // Short of the cache, the wait goes on.
        held.AppendTo(header + 1000 + kCache / 2);
        QTRY_VERIFY(waits_ >= 2);
        QVERIFY(!done);
        held.AppendTo(header + 1000 + kCache);
        QVERIFY(reader.wait(30000));
        QCOMPARE(n.load(), got.size());
        QVERIFY(got == media_.left(got.size()));
        QVERIFY(!input.HasError());
    }

    // A wait is given up for a seek (to be tried again at the new position), a stop, or a
    // download that failed: the read returns at once, and a stop or a failure is parked.
    void waitGivesUp_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("parked");  // the parked error's code; -1: none
        QTest::newRow("seek posted") << "seek" << AVERROR(EAGAIN) << -1;
        QTest::newRow("stopped") << "stop" << AVERROR_EXIT << 0;
        QTest::newRow("download failed") << "fail" << AVERROR_EXIT << int(ErrorCode::FileWrite);
    }
    void waitGivesUp() {
        QFETCH(QString, cause);
        QFETCH(int, result);
        QFETCH(int, parked);
        QFile file(Path());
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        HeldDownload held(file, 3, media_);
        held.AppendTo(held.HeaderLength() + 1000);
        ProgressiveInput input(file, held, kMedia, kCache, Hooks());
        QByteArray got(4000, '\0');
        std::atomic<int> n{0};
        Worker reader([&] {
            n = avio_read(input.Context(), reinterpret_cast<unsigned char*>(got.data()), got.size());
        });
        // A read that does not return would hold the test at the reader's end.
        auto release = qScopeGuard([&] {
            stopped_ = true;
            held.Wake();
        });
        QTRY_VERIFY(waits_ >= 1);
        if (cause == "seek")
            seekPosted_ = true;
        else if (cause == "stop")
            stopped_ = true;
        else
            held.Fail(ErrorCode::FileWrite);
        held.Wake();
        QVERIFY(reader.wait(30000));
        QCOMPARE(n.load(), result);
        QCOMPARE(input.ErrorCode(), parked);
        const std::optional<EX> e = input.TakeError();
        QCOMPARE(e.has_value(), parked >= 0);
        QVERIFY(!input.HasError());
    }

    // Before the file opens, the run waits (reporting) for its header: what ends the wait is the
    // header coming whole, the download failing or ending short of it, or a stop.
    void awaitHeader_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("code");    // thrown; -1: none, the header is read
        QTest::addColumn<int>("detail");  // of what was thrown
        QTest::newRow("the header comes") << "append" << -1 << 0;
        QTest::newRow("the download fails") << "fail" << int(ErrorCode::Network) << 0;
        QTest::newRow("the download ends short")
            << "finish" << int(ErrorCode::FileRead) << ProgressiveInput::kShortHeader;
        QTest::newRow("stopped") << "stop" << 0 << 0;
    }
    void awaitHeader() {
        QFETCH(QString, then);
        QFETCH(int, code);
        QFETCH(int, detail);
        QFile file(Path());
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        HeldDownload held(file, 3, media_);
        held.AppendTo(10);
        std::optional<EX> thrown;
        MediaFile::Header header;
        Worker waiter([&] {
            try {
                header = ProgressiveInput::AwaitHeader(file, held, Hooks());
            } catch (const EX& e) {
                thrown = e;
            }
        });
        auto release = qScopeGuard([&] {
            stopped_ = true;
            held.Wake();
        });
        QTRY_VERIFY(waits_ >= 1);
        QVERIFY(!waiter.isFinished());
        if (then == "append")
            held.AppendTo(held.HeaderLength() + 1000);
        else if (then == "fail")
            held.Fail(ErrorCode::Network);
        else if (then == "finish")
            held.Finish();
        else
            stopped_ = true;
        held.Wake();
        QVERIFY(waiter.wait(30000));
        QCOMPARE(thrown.has_value(), code >= 0);
        if (thrown) {
            QCOMPARE(thrown->code, code);
            QCOMPARE(thrown->detail, detail);
        } else {
            QVERIFY(header.Whole());
            QCOMPARE(header.format, 3);
        }
    }

    // The download restarts the file (in another format) after the reader has seen enough
    // bytes and before it reads them: the read waits for the new file's bytes, never ends.
    void restartBetweenLookAndReadWaits() {
        QFile file(Path());
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        HeldDownload held(file, 0, media_);
        held.AppendTo(held.HeaderLength() + 200000);
        ProgressiveInput input(file, held, kMedia, kCache, Hooks());
        held.RestartAfterLook(3);
        QByteArray got(4000, '\0');
        std::atomic<int> n{0};
        Worker reader([&] {
            n = avio_read(input.Context(), reinterpret_cast<unsigned char*>(got.data()), got.size());
        });
        // A read that does not return would hold the test at the reader's end.
        auto release = qScopeGuard([&] {
            stopped_ = true;
            held.Wake();
        });
        QTRY_VERIFY(waits_ >= 1 || reader.isFinished());
        QVERIFY2(!reader.isFinished(), qPrintable(QString("the read returned %1").arg(n.load())));
        QCOMPARE(held.HeaderLength(), MediaFile::HeaderLength(3));
        held.AppendTo(held.HeaderLength() + kCache);
        QVERIFY(reader.wait(30000));
        QCOMPARE(n.load(), got.size());
        QVERIFY(got == media_.left(got.size()));
    }

    // Seconds available follow the audio index up to the bytes present, the whole duration
    // once all is there, and fall back when the file restarts.
    void secondsAvailable() {
        QFile file(Path());
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        HeldDownload held(file, 3, media_);
        const qint64 header = held.HeaderLength();
        ProgressiveInput input(file, held, kMedia, kCache, Hooks());
        // A packet every 10000 bytes, one every second (timestamps in ms).
        std::vector<std::pair<int64_t, int64_t>> index;
        for (int i = 0; i < 30; ++i) index.emplace_back(i * 10000, i * 1000);
        input.SetIndex(index, AVRational{1, 1000}, 31);

        const auto at = [&](qint64 media) {
            held.AppendTo(header + media);
            return input.Available();
        };
        QCOMPARE(at(0).seconds, -1);
        QCOMPARE(at(45000).seconds, 4);
        ProgressiveInput::Seconds s = at(205000);
        QCOMPARE(s.seconds, 20);
        QVERIFY(!s.fell);
        QCOMPARE(at(kMedia).seconds, 31);

        held.RestartAfterLook(3);
        static_cast<void>(held.Present());
        static_cast<void>(held.Lock());  // the restart happens here
        QCOMPARE(held.Present(), qint64(0));
        s = at(25000);
        QVERIFY(s.fell);
        QCOMPARE(s.seconds, 2);
        s = at(105000);
        QVERIFY(!s.fell);
        QCOMPARE(s.seconds, 10);
    }
};

QX_ENGINE_TEST_MAIN(TestProgressiveInput)
#include "tst_progressiveinput.moc"
