// A media file's text tracks read whole, as the transcript reads them beside the playback,
// handed to the captions as the player hands them, and followed through the lesson; the same
// bytes also as one subtitle event's text.
#include <QDir>
#include <QFile>
#include <atomic>

#include "FuzzEnv.h"
#include "engine/Captions.h"
#include "engine/MediaFile.h"
#include "engine/Subtitles.h"

namespace {
QString path;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzEnv::Start(argc, argv);
    path = FuzzEnv::Root() + "/cues.dulk";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray(reinterpret_cast<const char*>(data), int(size));
    Subtitles::FromAss(bytes.constData());

    // The bytes are the media data; the header is the program's own and not under test.
    constexpr int kFormat = 3;
    QByteArray header(MediaFile::HeaderLength(kFormat), '\0');
    header[0] = char(kFormat);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(header + bytes) < 0)
        abort();
    file.close();
    const std::atomic<bool> stop{false};
    const QList<QList<Cue>> tracks = Subtitles::ReadAll(path, qint64(size), stop);

    Captions captions;
    QList<CaptionTrack> described;
    for (int i = 0; i < tracks.size(); ++i) described.append(CaptionTrack{});
    captions.SetTracks(described);
    for (int i = 0; i < tracks.size(); ++i) {
        Captions::Name(described[i], i + 1);
        captions.AddCues(i, tracks[i], true);
    }
    if (tracks.isEmpty())
        return 0;
    captions.Choose(0);
    captions.SetShown(true);
    const QList<Cue> cues = captions.Cues();
    for (const Cue& cue : cues) {
        captions.SetTime(cue.start);
        captions.Text();
        captions.SetTime(cue.end);
    }
    captions.SetTime(-1);
    return 0;
}
