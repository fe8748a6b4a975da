#include "Decoder.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Bidi.h"
#include "core/ErrorCode.h"
#include "core/Log.h"
#include "engine/ContentRequest.h"
#include "engine/CueReader.h"
#include "engine/Downloader.h"
#include "engine/FrameSink.h"
#include "engine/MediaFile.h"
#include "engine/MediaOpen.h"
#include "engine/Player.h"
#include "platform/Platform.h"

namespace {
constexpr int kShortHeaderDetail = 99;
constexpr int kEndMargin = 30;  // a saved position this close to the end starts over
// The stored name of the settings' first entry, which asks for the system's default device.
const QString kDefaultDevice = QStringLiteral("Default Output Device");
}  // namespace

Decoder::Decoder(const QString& device) {
    setObjectName("decoder");
    // The scaler's AVX2 path gathers bytes one lane at a time: measured slower than the SSSE3
    // one it then takes (1.7 against 1.3 ms per 720p picture to 960x540, bicubic).
    av_force_cpu_flags(av_get_cpu_flags() | AV_CPU_FLAG_SLOW_GATHER);
    qRegisterMetaType<QList<CaptionTrack>>("QList<CaptionTrack>");
    player_ = std::make_unique<Player>(this);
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
            Device(device);
            ready_ = true;
        },
        Qt::QueuedConnection);
}

Decoder::~Decoder() {
    if (isRunning())
        Stop(true);
    cueReader_.reset();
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
    QMutexLocker lock(&commandMutex_);
    rate_ = rate;
    player_->SetRate(rate);
    commands_.rate = rate;
}

void Decoder::SetGain(double gain) {
    QMutexLocker lock(&commandMutex_);
    gain_ = gain;
    commands_.gain = gain;
}

void Decoder::SetSize(int width, int height) {
    QMutexLocker lock(&commandMutex_);
    width_ = width;
    height_ = height;
    commands_.size = std::make_pair(width, height);
}

void Decoder::SetCourse(const QDir& folder, const QString& prefix) {
    folder_ = folder;
    prefix_ = prefix;
    downloader_->SetPrefix(prefix);
}

// Pictures used to be dropped whenever the queue ran low (3 frames or fewer), the sign
// that sound was starving when the queue's order was the only clock. The Player now holds
// pictures for their time and takes frames ahead, so a short queue says nothing; a picture
// already behind the clock is the sign that decoding lags, and dropping it before the
// scaler is where the time is saved.
bool Decoder::Drop(double n, double rate, bool seeking, bool late) {
    return n != 0 && !seeking && (std::fmod(n + 1, rate) >= 1 || late);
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

int Decoder::FileError() {
    QMutexLocker lock(&downloader_->Lock());
    return int(file_.error());
}

QAudioDeviceInfo Decoder::Device(const QString& name) {
    // A missing device is looked for at every run, so a headset plugged in again is used again.
    if (name != deviceName_ || missingDevice_ || deviceLost_.exchange(false)) {
        device_ = Platform::Get().AudioDevice(name);
        deviceName_ = name;
        // An unplugged headset must not cost the lesson its sound, let alone its file: the
        // default device plays, and the run says so.
        missingDevice_ = device_.isNull() && name != kDefaultDevice;
        if (missingDevice_) {
            qCDebug(lcMedia) << "sound device" << name << "not found; the default plays";
            device_ = Platform::Get().AudioDevice(kDefaultDevice);
        }
    }
    return device_;
}

void Decoder::EmitError(int code, int detail) {
    // The device may have gone away: the next run looks it up again.
    if (code == ErrorCode::Audio)
        deviceLost_ = true;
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

void Decoder::Open(const Request& request) {
    {
        // Rate, gain and size changes still apply; a seek was for the run before.
        QMutexLocker lock(&commandMutex_);
        commands_.seek = false;
        seekPosted_ = false;
    }
    seeked_ = false;
    audioNext_ = videoTarget_ = audioTarget_ = NAN;
    frames_ = 0;
    lastVideo_ = lastAudio_ = -1;
    lastPts_ = AV_NOPTS_VALUE;
    drained_ = false;
    decoded_ = 0;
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

    hosts_.clear();
    for (int server : Downloader::Servers(mask))
        for (int parity : {0, 1})
            hosts_.append(QString("http://dl%1").arg(2 * server + parity) +
                          request.prefix.section('/', 0, 0) + "/");
    if (!downloader_->Start(name, size, mask)) {
        QElapsedTimer reported;
        QElapsedTimer quiet;
        quiet.start();
        for (;;) {
            if (Stopped())
                throw EX{0, 0, {}};
            if (const int code = downloader_->ErrorCode()) {
                if (code == ErrorCode::FileSpace)
                    throw EX{code, downloader_->ErrorDetail(), downloader_->ErrorMessage()};
                throw EX{code, code == ErrorCode::FormatTooNew ? 0 : FileError(), {}};
            }
            if (downloader_->DataReady() || !downloader_->Busy())
                break;
            const qint64 seen = downloader_->Present();
            if (!reported.isValid() || reported.hasExpired(kPoll)) {
                emit Loading(0, downloader_->Status(), run_);
                reported.start();
            }
            downloader_->WaitForData(seen, kPoll);
            if (downloader_->Present() != seen)
                quiet.start();
            CheckReachable(quiet);
        }
    }

    MediaFile::Header header;
    {
        QMutexLocker lock(&downloader_->Lock());
        header = MediaFile::ReadHeader(file_);
    }
    if (!header.read)
        throw EX{ErrorCode::FileRead, FileError(), {}};
    if (!header.Known())
        throw EX{ErrorCode::FormatTooNew, 0, {}};
    if (!header.Whole())
        throw EX{ErrorCode::FileRead, kShortHeaderDetail, {}};
    mediaSize_ = size;
    if (Stopped())
        throw EX{0, 0, {}};

    OpenInput();
    if (Stopped())
        throw EX{0, 0, {}};

    opened_ = true;
    qCDebug(lcMedia) << "run opened, duration" << duration_;
    emit Started(request.id, videoCodec_ ? videoCodec_->width : 0, videoCodec_ ? videoCodec_->height : 0,
                 run_);
    emit Tracks(subtitles_.Tracks(), run_);
    if (audioStream_ && missingDevice_)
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

void Decoder::OpenInput() {
    ProgressiveInput::Hooks hooks;
    hooks.stopped = [this] { return Stopped(); };
    hooks.seekPosted = [this] { return seekPosted_.load(); };
    hooks.loading = [this](double progress, const QString& status) { emit Loading(progress, status, run_); };
    hooks.drain = [this] { WaitDrained(); };
    hooks.quiet = [this](QElapsedTimer& quiet) { CheckReachable(quiet); };
    {
        auto input = std::make_unique<ProgressiveInput>(file_, *downloader_, mediaSize_, settings_.cache,
                                                        std::move(hooks));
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
        SetupVideo(played.video);
    if (Stopped())
        throw EX{0, 0, {}};
    if (played.audio)
        SetupAudio(played.audio);
    if (!audioStream_ && !videoStream_)
        throw EX{ErrorCode::FileParse, 0, {}};  // nothing to play: the run would end unseen and unheard
    subtitles_.Open(format_.get());
    {
        const int duration = MediaOpen::Duration(format_.get(), {audioStream_, videoStream_}, mediaSize_);
        // A copy of the audio index: the downloader thread walks it, and FFmpeg may grow its
        // own while reading.
        std::vector<std::pair<int64_t, int64_t>> index;
        if (audioStream_) {
            const int n = avformat_index_get_entries_count(audioStream_);
            index.reserve(n);
            for (int i = 0; i < n; ++i) {
                const AVIndexEntry* e = avformat_index_get_entry(audioStream_, i);
                index.emplace_back(e->pos, e->timestamp);
            }
        }
        input_->SetIndex(std::move(index), audioBase_, duration);
        QMutexLocker lock(&availableMutex_);
        duration_ = duration;
    }
    if (audioStream_ || videoStream_) {
        if (player_->Running()) {
            player_->Halt();
            player_->wait();
        }
        player_->SetRate(rate_);
        player_->Start(audioOut_, serialNow_, videoStream_ != nullptr, audioStream_ != nullptr,
                       videoStream_ && !gpu_ ? QSize(width_, height_) : QSize());
    }
    packet_.reset(av_packet_alloc());
    videoFrame_ = ff::MakeFrame();
    audioFrame_ = ff::MakeFrame();
    if (!packet_ || !videoFrame_ || !audioFrame_)
        throw EX{600, 0, {}};
}

namespace {
ff::CodecPtr OpenCodec(AVStream* stream, int base, bool video) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        throw EX{base, 0, {}};
    ff::CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        throw EX{base + 1, 0, {}};
    int r = avcodec_parameters_to_context(ctx.get(), stream->codecpar);
    if (r < 0)
        throw EX{base + 2, r, {}};
    ctx->thread_count = 1;
    if (video)
        ctx->thread_type = FF_THREAD_FRAME;
    ctx->pkt_timebase = stream->time_base;
    r = avcodec_open2(ctx.get(), codec, nullptr);
    if (r < 0)
        throw EX{base + 3, r, {}};
    return ctx;
}
}  // namespace

void Decoder::SetupAudio(AVStream* stream) {
    audioGraph_.Reset();
    audioCodec_ = OpenCodec(stream, 640, false);
    AVCodecContext* c = audioCodec_.get();
    const char* sampleFormat = av_get_sample_fmt_name(c->sample_fmt);
    audioIn_ = {c->sample_rate, QString::fromLatin1(sampleFormat ? sampleFormat : "none"),
                c->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? c->ch_layout.u.mask : 0,
                c->ch_layout.nb_channels, stream->time_base};
    const QAudioDeviceInfo device = Device(settings_.device);
    // Without any device the graph would be built for a format of no rate and fail as if the
    // file were at fault.
    if (device.isNull())
        throw EX{ErrorCode::Audio, int(QAudio::OpenError), {}};
    const Player::Output out = Player::Choose(device, settings_.sampleFormat, settings_.sampleRate,
                                              settings_.mono, c->ch_layout.nb_channels);
    graphRate_ = rate_;
    audioGraph_.BuildAudio(audioIn_, graphRate_, FilterGraph::Volume(settings_.amplify, gain_),
                           out.format.sampleRate(), out.sampleFormat, out.format.channelCount());
    audioStream_ = stream;
    audioBase_ = stream->time_base;
    audioOut_ = out;
}

void Decoder::SetupVideo(AVStream* stream) {
    videoGraph_.Reset();
    videoCodec_ = OpenCodec(stream, 610, true);
    AVCodecContext* c = videoCodec_.get();
    const AVRational sar = c->sample_aspect_ratio.den ? c->sample_aspect_ratio : AVRational{0, 1};
    videoIn_ = {c->width, c->height, int(c->pix_fmt), sar, stream->time_base};
    gpu_ = settings_.gpu;
    // Unprobed, a decoder may not know its pixel format before its first picture: the graph
    // is built for that picture then.
    if (c->pix_fmt != AV_PIX_FMT_NONE)
        videoGraph_.BuildVideo(videoIn_, gpu_, width_, height_, settings_.quality);
    videoStream_ = stream;
    videoBase_ = stream->time_base;
    const AVRational fps = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    frameStep_ = fps.num > 0 && fps.den > 0 ? av_q2d(av_inv_q(fps)) : 0;
}

void Decoder::Loop() {
    while (!Stopped()) {
        const Commands c = TakeCommands();
        if (c.seek)
            DoSeek(c);
        if (c.size && videoStream_ && !gpu_ && videoGraph_.Source()) {
            if (int r = videoGraph_.Command("vscale", "w", QString::number(c.size->first)); r < 0)
                throw EX{702, r, {}};
            if (int r = videoGraph_.Command("vscale", "h", QString::number(c.size->second)); r < 0)
                throw EX{703, r, {}};
        }
        if (c.rate && audioStream_ && *c.rate != graphRate_)
            Retime(*c.rate);
        if (c.gain && audioStream_) {
            const double volume = FilterGraph::Volume(settings_.amplify, *c.gain);
            if (int r = audioGraph_.Command("avolume", "volume", FilterGraph::Number(volume)); r < 0)
                throw EX{705, r, {}};
        }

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
            Drain();
            // A file that plays nothing to its end is damaged: silence with no picture and no
            // word would leave the learner waiting.
            if (decoded_ == 0 && !Stopped() && !seekPosted_)
                throw EX{ErrorCode::FileParse, 0, {}};
            AtEnd();
            continue;
        }
        if (AVStream* seekStream = videoStream_ ? videoStream_ : audioStream_;
            seekStream && packet_->stream_index == seekStream->index && packet_->pts != AV_NOPTS_VALUE)
            lastPts_ = packet_->pts;
        if (audioStream_ && packet_->stream_index == audioStream_->index)
            AudioPacket();
        else if (videoStream_ && packet_->stream_index == videoStream_->index)
            VideoPacket();
        else if (const int track = subtitles_.TrackOf(packet_->stream_index); track >= 0)
            SubtitlePacket(track);
    }
}

void Decoder::DoSeek(const Commands& c) {
    qCDebug(lcMedia) << "seek to" << c.target << "hint" << c.hint;
    AVStream* stream = videoStream_ ? videoStream_ : audioStream_;
    if (stream) {
        int64_t ts = int64_t(c.target) * stream->time_base.den / stream->time_base.num;
        if (stream->duration != AV_NOPTS_VALUE)
            ts = std::min<int64_t>(ts, stream->duration);
        ts = std::max<int64_t>(ts, 0);
        // Always from the keyframe at or before the target, whatever the direction: past the
        // last keyframe there is none ahead to land on.
        const int flags = AVSEEK_FLAG_BACKWARD | (videoStream_ ? 0 : AVSEEK_FLAG_ANY);
        const int r = av_seek_frame(format_.get(), stream->index, ts, flags);
        videoTarget_ = audioTarget_ = NAN;
        if (r < 0 && !Stopped() && !seekPosted_) {
            qCWarning(lcMedia) << "seek to" << c.target << "failed" << r << "; playback stays";
            // The failed attempt may have read on: go back to where playback was.
            if (lastPts_ != AV_NOPTS_VALUE)
                av_seek_frame(format_.get(), stream->index, lastPts_, flags);
        } else if (r >= 0) {
            videoTarget_ = audioTarget_ = ts * av_q2d(stream->time_base);
        }
        if (videoCodec_)
            avcodec_flush_buffers(videoCodec_.get());
    }
    subtitles_.Flush();
    // A seek that the stop interrupted ends the run below; any other callback state is moot.
    if (input_->HasError() && input_->ErrorCode() != 0)
        Check();
    if (audioCodec_)
        avcodec_flush_buffers(audioCodec_.get());
    avformat_flush(format_.get());
    // New graphs: the tempo stage holds sound of the old position, and after the end of the
    // file the graphs take no more frames.
    RebuildGraphs();
    drained_ = false;
    // The input buffer stays: what it holds may be where the seek put the demuxer (a flush
    // would skip it).
    input_->ClearFailure();
    // From here on the frames and positions belong to the new position.
    player_->Clear();
    serialNow_ = c.serial;
    frames_ = 0;
    lastAudio_ = -1;
    audioNext_ = NAN;
    seeked_ = true;
    if (Stopped())
        throw EX{0, 0, {}};
}

void Decoder::WaitDrained() {
    while (!Stopped() && !seekPosted_ && !player_->Queue().WaitEmpty(kPoll)) {
    }
}

void Decoder::RestUntilCommand() {
    while (!Stopped() && !seekPosted_) QThread::msleep(kPoll);
}

void Decoder::AtEnd() {
    WaitDrained();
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

void Decoder::AudioPacket() {
    if (avcodec_send_packet(audioCodec_.get(), packet_.get()) < 0)
        return;
    if (packet_->pts != AV_NOPTS_VALUE) {
        const double start = packet_->pts * av_q2d(audioBase_);
        // Sound before the seek's target is not heard, so it is not the position either.
        if (std::isnan(audioTarget_) || start + packet_->duration * av_q2d(audioBase_) > audioTarget_)
            Report(std::isnan(audioTarget_) ? start : std::max(start, audioTarget_));
    }
    AudioFrames();
}

void Decoder::Report(double seconds) {
    const int position = int(seconds);
    if (position != lastAudio_) {
        lastAudio_ = position;
        emit Playing(position, seeked_, serialNow_);
        seeked_ = false;
    }
}

void Decoder::SubtitlePacket(int track) {
    if (subtitles_.Collect(track, packet_.get()))
        SendCues();
}

void Decoder::SendCues() {
    for (const auto& [track, cues] : subtitles_.TakeCollected()) emit Cues(track, cues, false, run_);
}

void Decoder::AudioFrames() {
    while (avcodec_receive_frame(audioCodec_.get(), audioFrame_.get()) >= 0) {
        AVFrame* f = audioFrame_.get();
        // A stream that changes its format midway would overrun the graph's buffers: drop it.
        const char* name = av_get_sample_fmt_name(AVSampleFormat(f->format));
        if (f->sample_rate != audioIn_.sampleRate || !name || audioIn_.sampleFormat != QLatin1String(name) ||
            f->ch_layout.nb_channels != audioIn_.channels) {
            av_frame_unref(f);
            continue;
        }
        if (!audioIn_.layoutMask) {
            // The source was given a layout of the channel count; the frames must carry the same.
            av_channel_layout_uninit(&f->ch_layout);
            f->ch_layout = FilterGraph::SourceLayout(audioIn_);
        }
        // The graph fills and trims by these: the frame's own time, not the sample count.
        f->pts = f->best_effort_timestamp;
        if (std::isnan(audioNext_) && f->pts != AV_NOPTS_VALUE)
            audioNext_ =
                f->pts * av_q2d(audioBase_) + FilterGraph::TempoLead(audioIn_.sampleRate, graphRate_);
        const int r = av_buffersrc_add_frame_flags(
            audioGraph_.Source(), f, AV_BUFFERSRC_FLAG_KEEP_REF | AV_BUFFERSRC_FLAG_NO_CHECK_FORMAT);
        av_frame_unref(f);
        if (r >= 0)
            Pull(audioGraph_);
    }
}

void Decoder::VideoPacket() {
    if (avcodec_send_packet(videoCodec_.get(), packet_.get()) < 0)
        return;
    // A file without sound has its position told by its pictures.
    if (!audioStream_ && packet_->pts != AV_NOPTS_VALUE) {
        const double at = packet_->pts * av_q2d(videoBase_);
        if (std::isnan(videoTarget_) || at + frameStep_ > videoTarget_)
            Report(std::isnan(videoTarget_) ? at : std::max(at, videoTarget_));
    }
    VideoFrames();
}

void Decoder::VideoFrames() {
    for (;;) {
        av_frame_unref(videoFrame_.get());
        if (avcodec_receive_frame(videoCodec_.get(), videoFrame_.get()) < 0)
            return;
        AVFrame* f = videoFrame_.get();
        f->pts = f->best_effort_timestamp;
        const double time = f->pts == AV_NOPTS_VALUE ? NAN : f->pts * av_q2d(videoBase_);
        if (!std::isnan(videoTarget_)) {
            if (time + frameStep_ <= videoTarget_)
                continue;  // before the picture the seek aimed at
            qCDebug(lcMedia) << "seek landed on the picture at" << time << "for" << videoTarget_;
            videoTarget_ = NAN;
        }
        const double n = frames_;
        frames_ = n + 1;
        if (Drop(n, rate_, player_->Seeking(), player_->Behind(time, serialNow_)))
            continue;
        if (!videoGraph_.Source()) {
            const AVRational sar = f->sample_aspect_ratio.den ? f->sample_aspect_ratio : AVRational{0, 1};
            videoIn_ = {f->width, f->height, f->format, sar, videoBase_};
            videoGraph_.BuildVideo(videoIn_, gpu_, width_, height_, settings_.quality);
        }
        if (f->width != videoIn_.width || f->height != videoIn_.height || f->format != videoIn_.pixelFormat)
            continue;  // a picture the graph was not built for
        const int r = av_buffersrc_add_frame_flags(
            videoGraph_.Source(), f, AV_BUFFERSRC_FLAG_KEEP_REF | AV_BUFFERSRC_FLAG_NO_CHECK_FORMAT);
        if (r < 0)
            throw EX{713, r, {}};
        Pull(videoGraph_);
    }
}

void Decoder::Pull(FilterGraph& graph) {
    for (;;) {
        ff::FramePtr out = ff::MakeFrame();
        if (!out || av_buffersink_get_frame(graph.Sink(), out.get()) < 0)
            return;
        ++decoded_;
        double time = NAN;
        // Media seconds the sound covers; the player's clock runs through it at this pace.
        const double span = &graph == &audioGraph_ ? out->nb_samples * graphRate_ / out->sample_rate : NAN;
        if (Stamp(graph, out.get(), &time) && player_->Running())
            player_->Push(out.release(), serialNow_, time, span);
    }
}

bool Decoder::Stamp(FilterGraph& graph, AVFrame* frame, double* time) {
    if (&graph == &videoGraph_) {
        if (frame->pts != AV_NOPTS_VALUE)
            *time = frame->pts * av_q2d(av_buffersink_get_time_base(graph.Sink()));
        return true;
    }
    const double step = graphRate_ / frame->sample_rate;  // media seconds per sample
    *time = audioNext_;
    audioNext_ += frame->nb_samples * step;
    if (std::isnan(audioTarget_) || std::isnan(*time))
        return true;
    if (audioNext_ <= audioTarget_)
        return false;  // wholly before the seek's target
    // The graph's output is packed (one plane): cut the samples before the target.
    const int skip = std::clamp(int((audioTarget_ - *time) / step), 0, frame->nb_samples);
    audioTarget_ = NAN;
    if (skip > 0) {
        if (av_frame_make_writable(frame) < 0)
            return false;
        const int bytes =
            av_get_bytes_per_sample(AVSampleFormat(frame->format)) * frame->ch_layout.nb_channels;
        std::memmove(frame->data[0], frame->data[0] + skip * bytes, size_t(frame->nb_samples - skip) * bytes);
        frame->nb_samples -= skip;
        *time += skip * step;
    }
    return true;
}

void Decoder::Drain() {
    if (drained_)
        return;
    drained_ = true;
    // A target beyond the last picture or sample: what the decoders still hold is all there is.
    videoTarget_ = audioTarget_ = NAN;
    if (videoCodec_ && avcodec_send_packet(videoCodec_.get(), nullptr) >= 0) {
        VideoFrames();
        if (videoGraph_.Source() && av_buffersrc_add_frame_flags(videoGraph_.Source(), nullptr, 0) >= 0)
            Pull(videoGraph_);
    }
    if (audioCodec_ && avcodec_send_packet(audioCodec_.get(), nullptr) >= 0) {
        AudioFrames();
        if (av_buffersrc_add_frame_flags(audioGraph_.Source(), nullptr, 0) >= 0)
            Pull(audioGraph_);
    }
}

void Decoder::Retime(double rate) {
    // The tempo stage holds sound it has taken at the old pace: let it out at that pace, then
    // go on at the new one from the next frame's own time. A command would have the stage
    // turn out sound of both paces under one count.
    if (audioGraph_.Source() && !drained_ &&
        av_buffersrc_add_frame_flags(audioGraph_.Source(), nullptr, 0) >= 0)
        Pull(audioGraph_);
    graphRate_ = rate;
    audioGraph_.BuildAudio(audioIn_, graphRate_, FilterGraph::Volume(settings_.amplify, gain_),
                           audioOut_.format.sampleRate(), audioOut_.sampleFormat,
                           audioOut_.format.channelCount());
    audioNext_ = NAN;
}

void Decoder::RebuildGraphs() {
    if (videoStream_ && videoIn_.pixelFormat != AV_PIX_FMT_NONE)
        videoGraph_.BuildVideo(videoIn_, gpu_, width_, height_, settings_.quality);
    if (audioStream_) {
        graphRate_ = rate_;
        audioGraph_.BuildAudio(audioIn_, graphRate_, FilterGraph::Volume(settings_.amplify, gain_),
                               audioOut_.format.sampleRate(), audioOut_.sampleFormat,
                               audioOut_.format.channelCount());
    }
}

void Decoder::CheckReachable(QElapsedTimer& quiet) {
    if (!quiet.hasExpired(kQuiet) || !downloader_->Busy())
        return;
    // The downloader retries a failed request for as long as the run lasts, as it should for a
    // server that answers badly; a server that does not answer at all would keep the learner
    // before a loading ring for ever. Any answer, whatever its status, is a server there.
    if (!probe_)
        probe_ = std::make_unique<ContentRequest>();
    int error = 0;
    QElapsedTimer asked;
    asked.start();
    for (const QString& host : hosts_) {
        if (Stopped() || seekPosted_)
            return;
        const int left = kProbeTimeout - int(asked.elapsed());
        if (left <= 0)
            break;
        const ContentRequest::Answer answer = probe_->Get(
            host, left, 0, [](const char*, qint64) { return false; },
            [this] { return Stopped() || seekPosted_.load(); });
        if (answer.status != 0) {
            quiet.start();
            return;
        }
        error = answer.error;
    }
    if (Stopped() || seekPosted_)
        return;
    qCDebug(lcMedia) << "no content server answers" << hosts_ << error;
    throw EX{ErrorCode::Network, error, {}};
}

void Decoder::Cleanup() {
    cueReader_->Cancel();
    subtitles_.Reset();
    player_->Halt();
    player_->Clear();
    downloader_->Stop();
    {
        QMutexLocker lock(&downloader_->Lock());
        file_.close();
    }
    audioStream_ = videoStream_ = nullptr;
    {
        QMutexLocker lock(&availableMutex_);
        opened_ = false;
    }
    audioGraph_.Reset();
    videoGraph_.Reset();
    audioCodec_.reset();
    videoCodec_.reset();
    packet_.reset();
    videoFrame_.reset();
    audioFrame_.reset();
    format_.reset();
    {
        QMutexLocker lock(&availableMutex_);
        input_.reset();
    }
}
