#include "Decoder.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Bidi.h"
#include "core/ErrorCode.h"
#include "core/Log.h"
#include "engine/AudioDecoder.h"
#include "engine/CueReader.h"
#include "engine/Downloader.h"
#include "engine/FrameSink.h"
#include "engine/MediaOpen.h"
#include "engine/Player.h"
#include "engine/VideoDecoder.h"

namespace {
constexpr int kEndMargin = 30;  // a saved position this close to the end starts over
}  // namespace

Decoder::Decoder(const QString& device) {
    setObjectName("decoder");
    // The scaler's AVX2 path gathers bytes one lane at a time: measured slower than the SSSE3
    // one it then takes (1.7 against 1.3 ms per 720p picture to 960x540, bicubic).
    av_force_cpu_flags(av_get_cpu_flags() | AV_CPU_FLAG_SLOW_GATHER);
    qRegisterMetaType<QList<CaptionTrack>>("QList<CaptionTrack>");
    player_ = std::make_unique<Player>(this);
    audio_ = std::make_unique<AudioDecoder>(*player_);
    video_ = std::make_unique<VideoDecoder>(*player_);
    for (StreamDecoder* stream :
         {static_cast<StreamDecoder*>(audio_.get()), static_cast<StreamDecoder*>(video_.get())})
        stream->Packets().SetStarvedHook([this] { Wake(); });
    cueReader_ = std::make_unique<CueReader>();
    connect(
        cueReader_.get(), &CueReader::Read, this,
        [this](int track, const QList<Cue>& cues, int serial) { emit Cues(track, cues, true, serial); },
        Qt::DirectConnection);
    downloader_ = std::make_unique<Downloader>(this, &file_);
    downloader_->start();
    moveToThread(this);
    start(QThread::TimeCriticalPriority);
    // Looking up a sound device connects to the sound server and lists every device, up to a
    // quarter of a second on a busy machine: made now, so that the first click does not wait.
    QMetaObject::invokeMethod(
        this,
        [this, device] {
            device_.Get(device);
            ready_ = true;
        },
        Qt::QueuedConnection);
}

Decoder::~Decoder() {
    if (isRunning())
        Stop(true);
    cueReader_.reset();
    audio_.reset();
    video_.reset();
    player_.reset();
    downloader_.reset();
}

// --- operations (user-interface thread) -------------------------------------------------

namespace {
// Raises an atomic to at least v.
void Raise(std::atomic<int>& a, int v) {
    int now = a;
    while (now < v && !a.compare_exchange_weak(now, v)) {
    }
}
}  // namespace

int Decoder::Play(const MediaItem& item, const RunSettings& settings) {
    ++pending_;
    Request r;
    r.id = item.id;
    r.size[0] = item.size[0];
    r.size[1] = item.size[1];
    r.cdn[0] = item.cdn[0];
    r.cdn[1] = item.cdn[1];
    r.folder = folder_;
    r.prefix = prefix_;
    r.settings = settings;
    r.serial = ++serial_;
    played_ = r.serial;
    QMetaObject::invokeMethod(
        this,
        [this, r] {
            Run(r);
            --pending_;
            emit Ended();
        },
        Qt::QueuedConnection);
    return r.serial;
}

void Decoder::Stop(bool final) {
    // Every run asked for so far is stopped, the queued ones included.
    const int serial = ++serial_;
    Raise(stopAt_, serial);
    player_->Queue().Advance(serial);
    player_->Halt();
    downloader_->Wake();
    Wake();
    if (final) {
        quit();
        wait();
    }
}

void Decoder::StopFlag() {
    Raise(stopAt_, run_);
    downloader_->Wake();
}

bool Decoder::SetPlaying(int state) {
    if (played_ <= stopAt_ || (!player_->Running() && state == 0))
        return false;
    if (state == -1)
        state = player_->Playing() ? 0 : 1;
    player_->SetPlaying(state == 1);
    return state == 1;
}

int Decoder::Seek(int second, int hint) {
    bool unknown;  // a complete file of unknown length: any second may be there
    {
        QMutexLocker lock(&availableMutex_);
        unknown = opened_ && duration_ < 0 && downloader_->Present() >= downloader_->Expected();
    }
    int serial;
    {
        QMutexLocker lock(&commandMutex_);
        if (!opened_ || (second > available_ && !unknown))
            return 0;  // nothing to seek in, or not downloaded yet
        serial = PostSeek(second, hint, false);
    }
    if (serial)
        downloader_->Wake();  // a reader waiting for bytes gives up its wait for the seek
    return serial;
}

int Decoder::PostSeek(int target, int hint, bool rewind) {
    if (commands_.seek && !commands_.rewind)
        return 0;
    commands_.seek = true;
    commands_.rewind = rewind;
    commands_.target = target;
    commands_.hint = hint;
    commands_.serial = ++serial_;
    seekPosted_ = true;
    // Whatever is queued for the old position is dropped from now on.
    player_->Queue().Advance(commands_.serial);
    Wake();
    return commands_.serial;
}

Decoder::Commands Decoder::TakeCommands() {
    QMutexLocker lock(&commandMutex_);
    Commands c = commands_;
    commands_ = Commands();
    seekPosted_ = false;
    return c;
}

void Decoder::SetRate(double rate) {
    player_->SetRate(rate);
    audio_->SetRate(rate);
    video_->SetRate(rate);
}

void Decoder::SetGain(double gain) {
    audio_->SetGain(gain);
}

void Decoder::SetSize(int width, int height) {
    video_->SetSize(width, height);
}

void Decoder::SetCourse(const QDir& folder, const QString& prefix) {
    folder_ = folder;
    prefix_ = prefix;
    downloader_->SetPrefix(prefix);
}

void Decoder::SetSink(FrameSink* sink) {
    QMutexLocker lock(&sinkMutex_);
    sink_ = sink;
}

void Decoder::DropSink(FrameSink* sink) {
    QMutexLocker lock(&sinkMutex_);
    if (sink_ == sink)
        sink_ = nullptr;
}

void Decoder::Show(ff::FramePtr frame) {
    if (!firstPicture_.exchange(true))
        qCDebug(lcMedia) << "first picture";
    QMutexLocker lock(&sinkMutex_);
    if (sink_)
        sink_->Put(std::move(frame));
}

void Decoder::EmitError(int code, int detail) {
    // The device may have gone away: the next run looks it up again.
    if (code == ErrorCode::Audio)
        device_.Lost();
    emit Error(code, detail, QString(), run_);
}

int Decoder::Available() {
    int result;
    {
        QMutexLocker lock(&availableMutex_);
        if (!opened_ || !input_)
            return available_;
        const ProgressiveInput::Seconds s = input_->Available();
        result = s.seconds;
        // Raised only, so that reports made on two threads never go back; a file that
        // restarted goes back with it, so that the bar shows what is there.
        if (result == available_ || (result < available_ && !s.fell))
            return available_;
        available_ = result;
    }
    emit Downloading(result, run_);
    return result;
}

// --- a media run (decoder thread) -------------------------------------------------------

void Decoder::Run(const Request& request) {
    if (request.serial <= stopAt_)
        return;  // stopped before it began: not a trace of it reaches the window
    run_ = request.serial;
    serialNow_ = request.serial;
    settings_ = request.settings;
    try {
        Open(request);
        Loop();
    } catch (const EX& e) {
        if (e.code != 0 && !Stopped()) {
            qCDebug(lcMedia) << "run failed" << e.code << e.detail << e.message;
            emit Error(e.code, e.detail, e.message, request.serial);
        }
    }
    Cleanup();
}

void Decoder::Check() {
    if (std::optional<EX> e = input_->TakeError())
        throw *e;
}

void Decoder::CheckStreams() {
    if (std::optional<EX> e = audio_->TakeError())
        throw *e;
    if (std::optional<EX> e = video_->TakeError())
        throw *e;
}

void Decoder::Open(const Request& request) {
    {
        // Rate, gain and size changes still apply; a seek was for the run before.
        QMutexLocker lock(&commandMutex_);
        commands_.seek = false;
        seekPosted_ = false;
    }
    lastPts_ = AV_NOPTS_VALUE;
    firstPicture_ = false;
    {
        QMutexLocker lock(&availableMutex_);
        available_ = -1;
        duration_ = -1;
    }
    emit Playing(kRunOpened, false, serialNow_);

    const bool low = settings_.low && request.size[1] != 0;
    const qint64 size = request.size[low ? 1 : 0];
    const int mask = request.cdn[low ? 1 : 0];
    const QString name = QString::fromLatin1(request.id.toHex()) + (low ? "L" : "");
    {
        QMutexLocker lock(&downloader_->Lock());
        file_.setFileName(request.folder.filePath(name + ".dulk"));
        // Unbuffered, so a full disk shows at the write that fails, not at a later flush.
        if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            throw EX{ErrorCode::FileOpen, int(file_.error()), {}};
    }
    qCDebug(lcMedia) << "run opens" << file_.fileName();

    reach_.SetServers(Downloader::Servers(mask), request.prefix);
    downloader_->Start(name, size, mask);
    ProgressiveInput::AwaitHeader(file_, *downloader_, InputHooks());
    mediaSize_ = size;

    OpenInput();
    if (Stopped())
        throw EX{0, 0, {}};

    opened_ = true;
    qCDebug(lcMedia) << "run opened, duration" << duration_;
    emit Started(request.id, video_->Width(), video_->Height(), run_);
    emit Tracks(subtitles_.Tracks(), run_);
    if (audio_->Opened() && device_.Missing())
        emit Notice(tr("Sound Device Missing %1.").arg(Bidi::Name(settings_.device)), run_);
    // A complete file gives the transcript all its cues now; a partial one, those played.
    if (!subtitles_.Tracks().isEmpty() && downloader_->Present() >= downloader_->Expected())
        cueReader_->Start(file_.fileName(), mediaSize_, run_);

    const int s = settings_.start;
    const int available = Available();
    if (s != 0 && s < available && duration_ - s > kEndMargin) {
        QMutexLocker lock(&commandMutex_);
        PostSeek(s, 0, false);
    }
}

ProgressiveInput::Hooks Decoder::InputHooks() {
    ProgressiveInput::Hooks hooks;
    hooks.stopped = [this] { return Stopped(); };
    hooks.seekPosted = [this] { return seekPosted_.load(); };
    hooks.loading = [this](double progress, const QString& status) { emit Loading(progress, status, run_); };
    hooks.drain = [this] { WaitDrained(); };
    hooks.quiet = [this](QElapsedTimer& quiet) { CheckReachable(quiet); };
    return hooks;
}

void Decoder::OpenInput() {
    {
        auto input = std::make_unique<ProgressiveInput>(file_, *downloader_, mediaSize_, settings_.cache,
                                                        InputHooks());
        QMutexLocker lock(&availableMutex_);
        input_ = std::move(input);
    }
    if (!input_->Context())
        throw EX{601, 0, {}};
    format_ = MediaOpen::Open(input_->Context(), MediaOpen::Probe::UnlessDescribed, [this] { Check(); });
    if (Stopped())
        throw EX{0, 0, {}};
    const MediaOpen::Streams played = MediaOpen::Pick(format_.get());
    if (played.video)
        video_->Open(played.video, settings_.gpu, settings_.quality);
    if (Stopped())
        throw EX{0, 0, {}};
    if (played.audio)
        SetupAudio(played.audio);
    if (!audio_->Opened() && !video_->Opened())
        throw EX{ErrorCode::FileParse, 0, {}};  // nothing to play: the run would end unseen and unheard
    subtitles_.Open(format_.get());
    {
        AVStream* audio = audio_->Stream();
        const int duration = MediaOpen::Duration(format_.get(), {audio, video_->Stream()}, mediaSize_);
        // A copy of the audio index: the downloader thread walks it, and FFmpeg may grow its
        // own while reading.
        std::vector<std::pair<int64_t, int64_t>> index;
        if (audio) {
            const int n = avformat_index_get_entries_count(audio);
            index.reserve(n);
            for (int i = 0; i < n; ++i) {
                const AVIndexEntry* e = avformat_index_get_entry(audio, i);
                index.emplace_back(e->pos, e->timestamp);
            }
        }
        input_->SetIndex(std::move(index), audio ? audio->time_base : AVRational{0, 1}, duration);
        QMutexLocker lock(&availableMutex_);
        duration_ = duration;
    }
    if (player_->Running()) {
        player_->Halt();
        player_->wait();
    }
    player_->Start(audioOut_, serialNow_, video_->Opened(), audio_->Opened(),
                   video_->Opened() && !settings_.gpu ? video_->Area() : QSize());
    // The stream that tells the position: the sound, or the pictures of a file without it.
    const auto report = [this](int second, bool seeked, int serial) { emit Playing(second, seeked, serial); };
    audio_->SetReport(report);
    video_->SetReport(audio_->Opened() ? StreamDecoder::Report() : report);
    audio_->Start(serialNow_);
    video_->Start(serialNow_);
    packet_.reset(av_packet_alloc());
    if (!packet_)
        throw EX{600, 0, {}};
}

void Decoder::SetupAudio(AVStream* stream) {
    audio_->Open(stream);
    const QAudioDeviceInfo device = device_.Get(settings_.device);
    // Without any device the graph would be built for a format of no rate and fail as if the
    // file were at fault.
    if (device.isNull())
        throw EX{ErrorCode::Audio, int(QAudio::OpenError), {}};
    audioOut_ = Player::Choose(device, settings_.sampleFormat, settings_.sampleRate, settings_.mono,
                               audio_->Channels());
    audio_->Build(audioOut_, settings_.amplify);
}

void Decoder::Loop() {
    while (!Stopped()) {
        if (const Commands c = TakeCommands(); c.seek)
            DoSeek(c);
        CheckStreams();
        if (Enough()) {
            WaitHungry();
            continue;
        }
        if (!packet_ && !(packet_ = ff::PacketPtr(av_packet_alloc())))
            throw EX{600, 0, {}};
        av_packet_unref(packet_.get());
        const int r = av_read_frame(format_.get(), packet_.get());
        // Cues read back to back go out together, before anything that may wait.
        if (r < 0 || subtitles_.TrackOf(packet_->stream_index) < 0)
            SendCues();
        if (input_->ErrorCode() == 0 && seekPosted_)
            input_->TakeError();  // the stop it parked was the seek's
        Check();
        if (r < 0) {
            if (Stopped())
                break;
            if (r == AVERROR(EAGAIN) || seekPosted_)
                continue;
            if (r != AVERROR_EOF)
                throw EX{706, r, {}};
            AtEnd();
            continue;
        }
        const int index = packet_->stream_index;
        if (AVStream* seekStream = video_->Opened() ? video_->Stream() : audio_->Stream();
            index == seekStream->index && packet_->pts != AV_NOPTS_VALUE)
            lastPts_ = packet_->pts;
        if (audio_->Opened() && index == audio_->Stream()->index)
            Feed(*audio_);
        else if (video_->Opened() && index == video_->Stream()->index)
            Feed(*video_);
        else if (const int track = subtitles_.TrackOf(index); track >= 0)
            SubtitlePacket(track);
    }
}

void Decoder::Feed(StreamDecoder& stream) {
    while (!stream.Packets().Put(packet_, serialNow_, kPoll)) {
        // Full: the stream is behind. A command or the stream's failure must not wait for it.
        if (Stopped() || seekPosted_ || stream.Failed())
            return;
    }
}

bool Decoder::Enough() {
    return (!audio_->Opened() || audio_->Packets().Enough()) &&
           (!video_->Opened() || video_->Packets().Enough());
}

void Decoder::WaitHungry() {
    QMutexLocker lock(&hungryMutex_);
    if (!Stopped() && !seekPosted_)
        hungry_.wait(&hungryMutex_, kHungry);
}

void Decoder::Wake() {
    QMutexLocker lock(&hungryMutex_);
    hungry_.wakeAll();
}

void Decoder::DoSeek(const Commands& c) {
    qCDebug(lcMedia) << "seek to" << c.target << "hint" << c.hint;
    double target = NAN;
    if (AVStream* stream = video_->Opened() ? video_->Stream() : audio_->Stream()) {
        int64_t ts = int64_t(c.target) * stream->time_base.den / stream->time_base.num;
        if (stream->duration != AV_NOPTS_VALUE)
            ts = std::min<int64_t>(ts, stream->duration);
        ts = std::max<int64_t>(ts, 0);
        // Always from the keyframe at or before the target, whatever the direction: past the
        // last keyframe there is none ahead to land on.
        const int flags = AVSEEK_FLAG_BACKWARD | (video_->Opened() ? 0 : AVSEEK_FLAG_ANY);
        const int r = av_seek_frame(format_.get(), stream->index, ts, flags);
        if (r < 0 && !Stopped() && !seekPosted_) {
            qCWarning(lcMedia) << "seek to" << c.target << "failed" << r << "; playback stays";
            // The failed attempt may have read on: go back to where playback was.
            if (lastPts_ != AV_NOPTS_VALUE)
                av_seek_frame(format_.get(), stream->index, lastPts_, flags);
        } else if (r >= 0) {
            target = ts * av_q2d(stream->time_base);
        }
    }
    subtitles_.Flush();
    // A seek that the stop interrupted ends the run below; any other callback state is moot.
    if (input_->HasError() && input_->ErrorCode() != 0)
        Check();
    avformat_flush(format_.get());
    // The input buffer stays: what it holds may be where the seek put the demuxer (a flush
    // would skip it).
    input_->ClearFailure();
    // From here on the packets and frames belong to the new position; each stream starts it
    // over (codec flushed, graph rebuilt) at its first packet.
    player_->Clear();
    serialNow_ = c.serial;
    audio_->Seek(c.serial, target);
    video_->Seek(c.serial, target);
    if (Stopped())
        throw EX{0, 0, {}};
}

void Decoder::WaitDrained() {
    while (!Stopped() && !seekPosted_ && !audio_->Failed() && !video_->Failed()) {
        if (!audio_->Idle() || !video_->Idle())
            WaitHungry();  // a stream that runs dry wakes it
        else if (player_->Queue().WaitEmpty(kPoll))
            return;
    }
}

void Decoder::RestUntilCommand() {
    while (!Stopped() && !seekPosted_) QThread::msleep(kPoll);
}

void Decoder::AtEnd() {
    // The decoders and graphs give up what they still hold, so the lesson keeps its last
    // pictures and sound.
    audio_->Packets().PutEnd(serialNow_);
    video_->Packets().PutEnd(serialNow_);
    WaitDrained();
    CheckStreams();
    // A file that plays nothing to its end is damaged: silence with no picture and no word
    // would leave the learner waiting.
    if (audio_->Decoded() + video_->Decoded() == 0 && !Stopped() && !seekPosted_)
        throw EX{ErrorCode::FileParse, 0, {}};
    bool rewound = false;
    {
        QMutexLocker lock(&commandMutex_);
        // A seek that came while the queue drained wins: this end is no longer the news.
        if (seekPosted_ || Stopped())
            return;
        if (player_->Running()) {
            player_->SetPlaying(false);
            // Rewound and paused at the start, showing its first picture.
            rewound = available_ >= 0 && PostSeek(0, 0, true);
        }
    }
    emit Playing(kRunEnded, false, serialNow_);
    if (rewound)
        return;
    // Nothing paces a file without sound, and a file that ends before any second is
    // available cannot be rewound: rest until a seek or a stop instead of reading it over.
    RestUntilCommand();
}

void Decoder::SubtitlePacket(int track) {
    if (subtitles_.Collect(track, packet_.get()))
        SendCues();
}

void Decoder::SendCues() {
    for (const auto& [track, cues] : subtitles_.TakeCollected()) emit Cues(track, cues, false, run_);
}

void Decoder::CheckReachable(QElapsedTimer& quiet) {
    if (downloader_->Busy())
        reach_.Check(quiet, [this] { return Stopped() || seekPosted_.load(); });
}

void Decoder::Cleanup() {
    cueReader_->Cancel();
    subtitles_.Reset();
    player_->Halt();
    audio_->Finish();
    video_->Finish();
    player_->Clear();
    downloader_->Stop();
    {
        QMutexLocker lock(&downloader_->Lock());
        file_.close();
    }
    {
        QMutexLocker lock(&availableMutex_);
        opened_ = false;
    }
    packet_.reset();
    format_.reset();
    {
        QMutexLocker lock(&availableMutex_);
        input_.reset();
    }
}
