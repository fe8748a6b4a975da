#pragma once

#include <QAudioDeviceInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaType>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Cue.h"
#include "engine/EX.h"
#include "engine/FFmpeg.h"
#include "engine/MediaItem.h"
#include "engine/Player.h"
#include "engine/ProgressiveInput.h"
#include "engine/ReachCheck.h"
#include "engine/RunSettings.h"
#include "engine/SoundDevice.h"
#include "engine/Subtitles.h"

class AudioDecoder;
class CueReader;
class Downloader;
class FrameSink;
class StreamDecoder;
class VideoDecoder;

// Plays one media item at a time. Its own "decoder" thread opens the item's file (which may
// still be arriving), demultiplexes it and queues each played stream's packets; the streams
// are decoded and filtered on their own "audio" and "video" threads (AudioDecoder,
// VideoDecoder), which hand the frames, stamped with their media time, to the Player, which
// presents them against its clock. The "decoder" thread alone touches the demuxer and the
// input; it keeps the run's mailbox and serials.
//
// Threads: the operations are called on the user-interface thread, Available() also on the
// "decoder" and "downloader" threads. The signals are emitted from the "decoder", "audio",
// "video" and "player" threads; connect them queued (or auto) to receivers in the
// user-interface thread.
//
// Sound device: a configured device that is not there (an unplugged headset) gives way to the
// default device, and the run says so once it has started (Notice); only a machine without any
// output device fails the run, with the audio error.
//
// Damaged files: every run ends in a report. A file that yields no picture and no sound by its
// end, or holds nothing to play, fails with FileParse; a wait for bytes that no content server
// can be reached to bring fails with Network and the network error.
//
// Captions: the text subtitle tracks are reported once a run opens (Tracks), and their cues
// as they are read (Cues, those read back to back in one report); a file already complete is also read whole
// on the "cues" thread (Cues with whole set, one report per track).
//
// Pictures: each goes to the sink when its time comes, on the "player" thread (FrameSink tells
// the thread rules); with no sink it is freed.
class Decoder : public QThread {
    Q_OBJECT
public:
    // Longest sleep of the waits for downloaded bytes and for the queue to drain (each is
    // also woken by the event it waits for), and the period of their Loading reports.
    static constexpr int kPoll = ProgressiveInput::kPoll;
    // ms: longest sleep of the demuxer while every stream has enough packets queued; a
    // stream that runs out wakes it at once.
    static constexpr int kHungry = 10;
    // Playing's marks in place of a second: the run is ready to play, and it reached the end.
    static constexpr int kRunOpened = -1;
    static constexpr int kRunEnded = -2;

    // device: the sound device the first run is likely to use, looked up at once.
    explicit Decoder(const QString& device);
    ~Decoder() override;

    // User-interface thread. Every Play, Stop and accepted seek takes the next serial, which
    // Play and Seek return (Seek 0 when it refused); the reports carry the serial they were
    // made under, so a receiver can tell a stopped run's late reports and a position that a
    // seek has overtaken. The run plays with the settings given to its Play.
    int Play(const MediaItem& item, const RunSettings& settings);
    void Stop(bool final);
    bool SetPlaying(int state);
    int Seek(int second, int hint);
    void SetRate(double rate);
    void SetGain(double gain);
    void SetSize(int width, int height);
    void SetCourse(const QDir& folder, const QString& prefix);
    int Pending() const { return pending_; }

    // Any thread: the seconds of the file that can be played now.
    int Available();
    // Any thread: the sound system has been reached once (the first run no longer waits for it).
    bool Ready() const { return ready_; }

    // Any thread: where the pictures go from now on (null: they are freed). Returns once a
    // picture being handed to the old sink has arrived, so the old sink may go then.
    void SetSink(FrameSink* sink);
    // Any thread: as SetSink(nullptr) when the sink is this one; any other is left in place.
    void DropSink(FrameSink* sink);

    // For the Player.
    void Show(ff::FramePtr frame);
    void EmitError(int code, int detail);
    // Stops the run being played (and no later one).
    void StopFlag();
    Player* GetPlayer() const { return player_.get(); }

signals:
    void Started(const QByteArray& id, int width, int height, int serial);
    void Downloading(int t, int serial);
    void Loading(double progress, const QString& message, int serial);
    void Playing(int second, bool seeked, int serial);
    void Error(int code, int detail, const QString& message, int serial);
    // Something the learner should know that does not stop the run.
    void Notice(const QString& text, int serial);
    void Tracks(const QList<CaptionTrack>& tracks, int serial);
    void Cues(int track, const QList<Cue>& cues, bool whole, int serial);
    // A run has ended (or was dropped before it began): its file and download are let go.
    void Ended();

private:
    // What a run needs, copied on the user-interface thread when it is asked for.
    struct Request {
        QByteArray id;
        qint64 size[2];
        int cdn[2];
        QDir folder;
        QString prefix;  // of the content address
        RunSettings settings;
        int serial;
    };

    // A seek asked of the running run, taken whole by the decoder thread between packets, so
    // that none is lost between reading and clearing. The rate, gain and size go straight to
    // the stream that applies them.
    struct Commands {
        bool seek = false;
        bool rewind = false;  // the seek is the decoder's own return to the start
        int target = 0;
        int hint = 0;
        int serial = 0;
    };

    void Run(const Request& request);
    void Open(const Request& request);
    void OpenInput();
    ProgressiveInput::Hooks InputHooks();
    void SetupAudio(AVStream* stream);
    // While waiting for bytes: once ReachCheck::kQuiet has passed since quiet was started
    // without any, asks the content servers of the run and throws the network error when none
    // answers.
    void CheckReachable(QElapsedTimer& quiet);
    void Loop();
    Commands TakeCommands();
    // Posts a seek under the next serial; false when one is pending (a user's seek replaces
    // the decoder's own rewind). Called with commandMutex_ held.
    int PostSeek(int target, int hint, bool rewind);
    bool Stopped() const { return run_ <= stopAt_; }
    void DoSeek(const Commands& c);
    void AtEnd();
    void RestUntilCommand();
    // Queues the packet read for its stream, waiting for room while nothing else needs doing.
    void Feed(StreamDecoder& stream);
    // Every played stream has a second's worth queued (or its end): nothing to read now.
    bool Enough();
    // Sleeps until a stream runs out of packets, a command comes, or kHungry ms.
    void WaitHungry();
    void Wake();
    void SubtitlePacket(int track);
    void SendCues();
    void Cleanup();
    void Check();         // throws the error a read of the input left behind
    void CheckStreams();  // throws the error that ended a stream's thread
    // Until everything read so far has been decoded and the player has given it out.
    void WaitDrained();

    std::unique_ptr<Player> player_;
    std::unique_ptr<AudioDecoder> audio_;
    std::unique_ptr<VideoDecoder> video_;
    std::unique_ptr<Downloader> downloader_;
    std::unique_ptr<CueReader> cueReader_;

    // The next serial: taken by Play, Stop and Seek (user-interface thread) and by the
    // decoder thread's own rewind.
    std::atomic<int> serial_{0};
    // Runs whose serial is at or below this are stopped: raised by Stop (user-interface
    // thread) and by an audio failure (player thread), never lowered.
    std::atomic<int> stopAt_{0};
    // The serial of the run being played, and of the last Play; written by the decoder
    // thread and the user-interface thread respectively.
    std::atomic<int> run_{0};
    std::atomic<int> played_{0};
    std::atomic<int> pending_{0};
    std::atomic<bool> ready_{false};  // written by the decoder thread
    // Guarded by commandMutex_; seekPosted_ mirrors commands_.seek for the lock-free waits.
    QMutex commandMutex_;
    Commands commands_;
    std::atomic<bool> seekPosted_{false};
    QDir folder_;     // user-interface thread
    QString prefix_;  // user-interface thread
    // Woken when a stream's packet queue runs empty or a command comes.
    QMutex hungryMutex_;
    QWaitCondition hungry_;

    // Decoder thread.
    RunSettings settings_;  // of the run being played
    int serialNow_ = 0;     // the serial the packets are read under
    ReachCheck reach_;
    int64_t lastPts_ = AV_NOPTS_VALUE;  // of the last packet read on the stream seeks go by
    qint64 mediaSize_ = 0;
    Player::Output audioOut_;  // the audio set-up's choice, for the Player's start
    SoundDevice device_;       // Lost also on the player thread
    std::atomic<bool> firstPicture_{false};

    // Held while a picture is handed over, so that a change of sink waits for it.
    QMutex sinkMutex_;
    FrameSink* sink_ = nullptr;  // guarded by sinkMutex_

    // Shared with Available(); guarded by availableMutex_. input_ is made and let go by the
    // decoder thread under it, and read by Available() on any thread.
    QMutex availableMutex_;
    std::atomic<bool> opened_{false};
    std::atomic<int> available_{-1};
    int duration_ = -1;

    // The media file; shared with the downloader, every access under its Lock().
    QFile file_;

    // FFmpeg state of the run; decoder thread. Declared so that the format context goes
    // before the input it reads through.
    std::unique_ptr<ProgressiveInput> input_;
    ff::FormatPtr format_;
    Subtitles subtitles_;
    ff::PacketPtr packet_;
};
