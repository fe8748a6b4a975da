#pragma once

#include <QDir>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>

#include "common/PictureTap.h"
#include "engine/Decoder.h"

class WMedia;

// Test media made by the ffmpeg command at test time, and a recorder of the decoder's signals.
namespace MediaTools {
// Runs ffmpeg with the arguments; true on success.
bool Ffmpeg(const QStringList& args);
// An MP4 of the given length from test sources; video 320x180 at 30 fps with a keyframe every
// second, AAC audio with the channel layout ("stereo", "mono", "5.1"; empty: no audio).
bool MakeClip(const QString& path, int seconds, bool video, const QString& layout = "stereo");
// The number of pictures of the file's first video stream, as ffprobe counts them; -1 on failure.
int FrameCount(const QString& path);
// Writes a media file: a header of the format's length (first byte the format number), then
// the media data; returns the size of the media data, or -1.
qint64 Wrap(const QString& media, const QString& target, int format = 3);
// Damage done to a clip (the media data, before Wrap), each true on success.
// Keeps the first bytes only.
bool Truncate(const QString& path, qint64 bytes);
// Overwrites count bytes from from with zeros, or with random bytes of the seed.
bool Overwrite(const QString& path, qint64 from, qint64 count, quint32 seed = 0);
// Where the first MP4 box of the type starts (its size and type included) and its length;
// {-1, 0} when there is none.
QPair<qint64, qint64> Box(const QString& path, const QByteArray& type);
// A media item of a course folder, as the course document describes it.
std::unique_ptr<WMedia> Item(const QString& idHex, qint64 size, int cdn = 1, bool audio = false,
                             const QDir& folder = QDir());
QJsonObject Entry(const QString& idHex, qint64 size, int cdn = 1, bool audio = false);
// A decoder for a course folder and content address, drawing into a 320x180 area.
std::unique_ptr<Decoder> MakeDecoder(const QDir& folder, const QString& prefix = QString());
// What the program's engine would play the item with, from the settings and the store now.
RunSettings RunFor(const MediaItem& item);
// Collects warnings logged while it lives (integration tests fail on unexpected ones).
class Warnings {
public:
    Warnings();
    ~Warnings();
    QStringList Take();
};
}  // namespace MediaTools

// Records what a decoder reports, and is its sink while it lives: notes every picture and frees it.
class Recorder : public QObject {
    Q_OBJECT
public:
    explicit Recorder(Decoder* decoder);

    struct Picture {
        int width, height;
        qint64 pts;
    };
    QList<int> playing;       // every Playing second, in order
    QList<bool> seeked;       // the seeked flag of every Playing report
    QList<Picture> pictures;  // every painted frame
    QList<int> paintedAtEnd;  // how many had been painted when each Playing(-2) came
    QList<double> loading;
    QStringList loadingTexts;
    QList<int> downloading;
    QList<int> errors;  // code, detail pairs
    QStringList errorTexts;
    QStringList notices;
    QList<QByteArray> startedIds;
    int started = 0;
    int startedWidth = -1, startedHeight = -1;

    bool Ended() const { return playing.contains(-2); }

private:
    // Last, so that it goes first: no picture is noted once the lists are going.
    PictureTap tap_;
};
