/*
 * Helpers for media tests. They make MP4 clips with the ffmpeg command and count their frames with
 * ffprobe, wrap a clip behind a format header, damage files, locate MP4 boxes, and build item
 * documents and decoders. Warnings captures logged warnings through a process-wide message
 * handler; its state is the three globals below, guarded by one mutex. Recorder stores each
 * decoder report in lists the test reads later.
 */
#include "MediaTools.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

#include "app/DecoderEngine.h"
#include "core/Settings.h"
#include "engine/MediaFile.h"
#include "library/WMedia.h"

namespace {
// Guards the warnings list, which the handler may append to from any thread.
QMutex warningsMutex;
// Non-null only while a Warnings object lives.
QStringList* warnings = nullptr;
QtMessageHandler previous = nullptr;

// Collects only warnings and critical messages, but always forwards every message to the handler
// that was installed before, so output is unchanged.
void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        QMutexLocker lock(&warningsMutex);
        if (warnings)
            warnings->append(text);
    }
    if (previous)
        previous(type, context, text);
}
}  // namespace

bool MediaTools::Ffmpeg(const QStringList& args) {
    QProcess p;
    // ffmpeg's own output goes straight to the test's output.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // The fixed options disable reading stdin, print errors only, and overwrite an existing output
    // file.
    p.start("ffmpeg", QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"} + args);
    // False when ffmpeg runs longer than 120 seconds, crashes or exits nonzero.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int MediaTools::FrameCount(const QString& path) {
    QProcess p;
    // -count_frames decodes the whole stream to count pictures; csv=p=0 prints the bare number.
    p.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=nb_read_frames", "-of", "csv=p=0", path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    bool ok = false;
    // Output that is not a number, such as the empty output of a file without video, gives -1.
    const int n = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toInt(&ok);
    return ok ? n : -1;
}

bool MediaTools::MakeClip(const QString& path, int seconds, bool video, const QString& layout) {
    QStringList args;
    const QString d = QString::number(seconds);
    // Video is input 0 when present and audio follows it. For example, seconds 3 and layout "mono"
    // give "sine=frequency=440:sample_rate=48000:duration=3,aformat=channel_layouts=mono".
    if (video)
        args << "-f"
             << "lavfi"
             << "-i"
             << "testsrc2=size=320x180:rate=30:duration=" + d;
    if (!layout.isEmpty())
        args << "-f"
             << "lavfi"
             << "-i"
             << QString("sine=frequency=440:sample_rate=48000:duration=%1,aformat=channel_layouts=%2")
                    .arg(d, layout);
    if (video)
        args << "-c:v"
             << "libx264"
             << "-preset"
             << "ultrafast"
             << "-pix_fmt"
             << "yuv420p"
             << "-g"
             << "30";
    if (!layout.isEmpty())
        args << "-c:a"
             << "aac"
             << "-b:a"
             << "96k";
    // +faststart moves the moov box before the media data.
    args << "-movflags"
         << "+faststart"
         << "-f"
         << "mp4" << path;
    return Ffmpeg(args);
}

qint64 MediaTools::Wrap(const QString& media, const QString& target, int format) {
    QFile in(media), out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    // The header is zero-filled to the format's length, and only its first byte is set.
    QByteArray header(MediaFile::HeaderLength(format), '\0');
    header[0] = char(format);
    const QByteArray data = in.readAll();
    out.write(header);
    out.write(data);
    // Counts the media bytes only, not the header.
    return data.size();
}

bool MediaTools::Truncate(const QString& path, qint64 bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.resize(bytes);
}

bool MediaTools::Overwrite(const QString& path, qint64 from, qint64 count, quint32 seed) {
    QFile f(path);
    // Rejects a negative start or a range past the current end, so the file never grows.
    if (!f.open(QIODevice::ReadWrite) || from < 0 || from + count > f.size() || !f.seek(from))
        return false;
    QByteArray bytes(int(count), '\0');
    // Seed 0 leaves the bytes zero; any other seed gives the same bytes on every run. Each 32-bit
    // draw keeps only its low byte.
    if (seed != 0) {
        QRandomGenerator rng(seed);
        for (char& c : bytes) c = char(rng.generate());
    }
    return f.write(bytes) == count;
}

QPair<qint64, qint64> MediaTools::Box(const QString& path, const QByteArray& type) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {-1, 0};
    const QByteArray data = f.readAll();
    // Walks the boxes in file order, into the containers an index lives in: a container's
    // children end where it ends, so the walk goes on with its next sibling.
    static const QList<QByteArray> containers{"moov", "trak", "mdia", "minf", "stbl"};
    qint64 at = 0;
    // A box header is 8 bytes: a big-endian 32-bit size, then the 4-byte type.
    while (at + 8 <= data.size()) {
        const qint64 size = qFromBigEndian<quint32>(data.constData() + at);
        const QByteArray name = data.mid(int(at) + 4, 4);
        // Sizes below 8 (0 for "to the end", 1 for a 64-bit size) and boxes running past the data
        // end the search.
        if (size < 8 || at + size > data.size())
            return {-1, 0};
        if (name == type)
            return {at, size};
        // For example, a moov at 32 of size 1000 moves the walk to 40, its first child; a
        // non-container of size 24 at 40 moves it to 64.
        at += containers.contains(name) ? 8 : size;
    }
    return {-1, 0};
}

QJsonObject MediaTools::Entry(const QString& idHex, qint64 size, int cdn, bool audio) {
    return QJsonObject{{"_id", idHex},
                       {"type", audio ? "aud" : "vid"},
                       {"name", "test item"},
                       {"size", QJsonArray{double(size), 0}},
                       {"cdn", QJsonArray{cdn, 0}}};
}

std::unique_ptr<WMedia> MediaTools::Item(const QString& idHex, qint64 size, int cdn, bool audio,
                                         const QDir& folder) {
    return std::make_unique<WMedia>(1, Entry(idHex, size, cdn, audio), nullptr, nullptr, folder, nullptr);
}

MediaTools::Warnings::Warnings() {
    QMutexLocker lock(&warningsMutex);
    // The list exists before the handler is installed, so no early message is dropped.
    warnings = new QStringList;
    previous = qInstallMessageHandler(Collect);
}

MediaTools::Warnings::~Warnings() {
    // The old handler goes back first, so Collect stops receiving messages before the list is
    // deleted.
    qInstallMessageHandler(previous);
    QMutexLocker lock(&warningsMutex);
    delete warnings;
    warnings = nullptr;
}

QStringList MediaTools::Warnings::Take() {
    QMutexLocker lock(&warningsMutex);
    QStringList out;
    // The swap hands over what was collected and leaves the list empty for the next Take.
    if (warnings)
        std::swap(out, *warnings);
    return out;
}

std::unique_ptr<Decoder> MediaTools::MakeDecoder(const QDir& folder, const QString& prefix) {
    // Uses the audio device from the current settings.
    auto d = std::make_unique<Decoder>(Settings::Get().adevice);
    d->SetCourse(folder, prefix);
    d->SetSize(320, 180);
    return d;
}

RunSettings MediaTools::RunFor(const MediaItem& item) {
    return DecoderEngine::RunFor(item);
}

Recorder::Recorder(Decoder* decoder)
    : tap_(decoder, [this](ff::FramePtr frame) {
          // Noted on this recorder's thread, where the test reads the lists.
          QMetaObject::invokeMethod(
              this, [this, p = Picture{frame->width, frame->height, frame->pts}] { pictures.append(p); },
              Qt::QueuedConnection);
      }) {
    connect(decoder, &Decoder::Playing, this, [this](int second, bool jumped) {
        // The picture count is taken when the end report arrives, before the report is appended to
        // playing.
        if (second == -2)
            paintedAtEnd.append(pictures.size());
        playing.append(second);
        seeked.append(jumped);
    });
    connect(decoder, &Decoder::Loading, this, [this](double progress, const QString& text) {
        loading.append(progress);
        loadingTexts.append(text);
    });
    connect(decoder, &Decoder::Downloading, this, [this](int t) { downloading.append(t); });
    connect(decoder, &Decoder::Error, this, [this](int code, int detail, const QString& text) {
        // Flattened: each error adds its code, then its detail.
        errors << code << detail;
        errorTexts << text;
    });
    connect(decoder, &Decoder::Notice, this, [this](const QString& text) { notices.append(text); });
    connect(decoder, &Decoder::Started, this, [this](const QByteArray& id, int width, int height) {
        startedIds.append(id);
        ++started;
        startedWidth = width;
        startedHeight = height;
    });
}
