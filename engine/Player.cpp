#include "Player.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>

#include "core/ErrorCode.h"
#include "core/Log.h"
#include "engine/Decoder.h"
#include "engine/FFmpeg.h"

Player::Output Player::Choose(const QAudioDeviceInfo& device, const QString& asample, int arate, bool mono,
                              int channels) {
    Output out;
    out.device = device;
    QAudioFormat f = device.isNull() ? QAudioFormat() : device.preferredFormat();
    f.setCodec("audio/pcm");
    f.setChannelCount(mono ? 1 : channels);
    if (arate != 0)
        f.setSampleRate(arate);
    if (asample == "Int16") {
        f.setSampleType(QAudioFormat::SignedInt);
        f.setSampleSize(16);
    } else if (asample == "Int32") {
        f.setSampleType(QAudioFormat::SignedInt);
        f.setSampleSize(32);
    } else if (asample == "Float") {
        f.setSampleType(QAudioFormat::Float);
    } else if (asample == "UInt8") {
        f.setSampleType(QAudioFormat::UnSignedInt);
    }
    switch (f.sampleType()) {
        case QAudioFormat::SignedInt:
            if (f.sampleSize() != 32)
                f.setSampleSize(16);
            out.sampleFormat = f.sampleSize() == 32 ? "s32" : "s16";
            break;
        case QAudioFormat::UnSignedInt:
            f.setSampleSize(8);
            out.sampleFormat = "u8";
            break;
        case QAudioFormat::Float:
            f.setSampleSize(32);
            out.sampleFormat = "flt";
            break;
        default:
            f.setSampleType(QAudioFormat::SignedInt);
            f.setSampleSize(16);
            out.sampleFormat = "s16";
            break;
    }
    out.format = f;
    return out;
}

Player::Player(Decoder* decoder) : decoder_(decoder) {
    setObjectName("player");
}

Player::~Player() {
    Halt();
    wait();
    Clear();
}

void Player::Start(const Output& output, int serial, bool video, bool audio, QSize rgb) {
    wait();
    output_ = output;
    audio_ = audio;
    rgb_ = rgb;
    queue_.Begin(serial, video);
    start(QThread::TimeCriticalPriority);
}

Player::Output Player::Opened() const {
    QMutexLocker lock(&openedMutex_);
    return opened_;
}

bool Player::Behind(double time, int serial) const {
    return publishedSerial_ == serial && time < published_ - kBehind;
}

void Player::run() {
    fifo_.clear();
    fifoStart_ = 0;
    taken_ = written_ = 0;
    marks_.clear();
    held_.clear();
    anchor_ = Anchor();
    painted_ = 0;
    wasPlaying_ = true;
    pictureTime_ = NAN;
    published_ = NAN;
    stallWaited_ = 0;
    roomWait_ = kStallPoll;
    dropped_ = 0;
    peakHeld_ = 0;
    stepPlaying_ = -1;
    stepMost_ = 0;
    wall_.start();
    stalled_.start();
    // Every way out leaves nothing held and the device closed on this thread.
    const auto done = qScopeGuard([this] {
        if (dropped_ != 0)
            qCDebug(lcMedia) << dropped_ << "pictures came too late to be shown";
        if (audioOutput_)
            audioOutput_->stop();
        audioOutput_.reset();
        device_ = nullptr;
        held_.clear();
        marks_.clear();
        queue_.SetHeld(0);
    });
    if (audio_) {
        const QAudioFormat& format = output_.format;
        bytesPerFrame_ = format.channelCount() * format.sampleSize() / 8;
        bytesPerSecond_ = double(bytesPerFrame_) * format.sampleRate();
    }
    if (rgb_.isValid() && queue_.Video())
        converter_.Prepare(rgb_.width(), rgb_.height());
    // The first picture goes out before the sound device opens, which takes a while on a busy
    // sound server; the sound that comes before it waits in the player's own buffer. A picture
    // that does not come (the pictures are damaged) keeps the sound waiting no longer than
    // kAudioAhead of it.
    while (queue_.Running() && queue_.Video() && painted_ == 0 && Unwritten() < kAudioAhead) {
        // Sound only once its lane is full: until then its decoding would take the cores the
        // first picture needs.
        const bool sound = queue_.ProducerWaiting(FrameQueue::kAudio);
        const int lanes = FrameQueue::kVideo | (sound ? FrameQueue::kAudio : 0);
        const FrameQueue::Entry taken = queue_.Take(kClockPoll, lanes);
        if (taken.frame)
            Take(taken);
    }
    if (!queue_.Running())
        return;
    if (audio_) {
        const QAudioFormat& format = output_.format;
        audioOutput_ = std::make_unique<QAudioOutput>(output_.device, format);
        // 100 ms of audio: short enough to keep sound and picture together.
        audioOutput_->setBufferSize(bytesPerFrame_ * format.sampleRate() / 10);
        device_ = audioOutput_->start();
        if (!device_ || audioOutput_->error() != QAudio::NoError) {
            Fail(audioOutput_->error() == QAudio::NoError ? QAudio::OpenError : audioOutput_->error());
            return;
        }
        {
            QMutexLocker lock(&openedMutex_);
            opened_ = {output_.device, audioOutput_->format(), output_.sampleFormat};
        }
        period_ = std::max(audioOutput_->periodSize(), bytesPerFrame_);
        fifo_.reserve(2 * audioOutput_->bufferSize());
        qCDebug(lcMedia) << "audio output" << format.sampleRate() << "Hz" << format.channelCount() << "ch"
                         << format.sampleSize() << "bit, period" << period_ << "buffer"
                         << audioOutput_->bufferSize();
    } else {
        qCDebug(lcMedia) << "no sound: pictures follow the wall clock";
    }

    while (queue_.Running()) {
        DropStale();
        const bool playing = queue_.Playing();
        if (playing != wasPlaying_) {
            // Paused, the clock stands; resumed, it runs on from where it stood.
            const double now = Clock();
            wasPlaying_ = playing;
            if (!std::isnan(now))
                anchor_ = {now, wall_.nsecsElapsed(), queue_.Newest()};
        }
        if (audio_ && !WriteAudio())
            return;
        int wait = ShowDue();
        Publish();
        queue_.SetHeld(int(held_.size()) + (taken_ > written_ ? 1 : 0));
        if (playing && taken_ > written_) {
            // Asleep until the device has room for the next write, rather than asking it.
            const int room = RoomWait();
            if (wait < 0 || wait > room)
                wait = room;
            roomWait_ = wait;
        }
        if (audio_)
            QCoreApplication::processEvents();
        if (const int lanes = Wanted()) {
            const FrameQueue::Entry taken = queue_.Take(wait, lanes);
            if (taken.frame)
                Take(taken);
        } else {
            queue_.Wait(wait < 0 ? kClockPoll : wait);
        }
    }
}

void Player::Take(const FrameQueue::Entry& taken) {
    ff::FramePtr frame(taken.frame);
    if (taken.stale)
        return;
    if (frame->height != 0) {
        // The first picture of a position shows at once: it is what a seek waits for.
        if (taken.paused || taken.serial > painted_)
            Show(std::move(frame), taken.time, taken.serial);
        else {
            held_.push_back({std::move(frame), taken.time, taken.serial});
            peakHeld_ = std::max<int>(peakHeld_, int(held_.size()));
        }
        return;
    }
    // A paused player takes no sound (FrameQueue::Take); a run without sound gets none.
    if (taken.paused || !audio_)
        return;
    const int bytes = bytesPerFrame_ * frame->nb_samples;
    const double perByte = std::isnan(taken.span) ? rate_ / bytesPerSecond_ : taken.span / bytes;
    marks_.push_back({taken_, taken.time, perByte, taken.serial});
    if (tap_)
        tap_({taken_, taken.time, perByte, taken.serial, frame->data[0], bytes});
    fifo_.append(reinterpret_cast<const char*>(frame->data[0]), bytes);
    taken_ += bytes;
}

void Player::DropStale() {
    const int newest = queue_.Newest();
    while (!held_.empty() && held_.front().serial < newest) held_.pop_front();
    if (!marks_.empty() && marks_.back().serial < newest && taken_ > written_) {
        // Sound of a position left behind that the device has not been given.
        fifo_.clear();
        fifoStart_ = 0;
        taken_ = written_;
        while (!marks_.empty() && marks_.back().byte >= written_) marks_.pop_back();
    }
}

bool Player::WriteAudio() {
    if (const QAudio::Error state = Broken(*audioOutput_)) {
        Fail(state);
        return false;
    }
    const int waiting = int(taken_ - written_);
    if (waiting == 0 || !queue_.Playing()) {
        stalled_.restart();
        stallWaited_ = 0;
        return true;
    }
    // Whole periods while more is coming; the rest once the device has room for all of it.
    const int free = audioOutput_->bytesFree();
    const int n = std::min(waiting, free - free % bytesPerFrame_);
    if (n >= std::min(waiting, period_)) {
        device_->write(fifo_.constData() + fifoStart_, n);
        fifoStart_ += n;
        written_ += n;
        writtenUs_ += qint64(n * 1000000.0 / bytesPerSecond_);
        if (fifoStart_ > fifo_.size() / 2) {
            fifo_.remove(0, fifoStart_);
            fifoStart_ = 0;
        }
        stalled_.restart();
        stallWaited_ = 0;
        return true;
    }
    // A device that fails meanwhile never frees space: its error, or a long stall, ends
    // playback. Counting the looks too keeps a pause of the whole machine (sleep) from
    // looking like a stall.
    stallWaited_ += roomWait_;
    if (stallWaited_ >= kStall && stalled_.hasExpired(kStall)) {
        // The sound server may drop a stream whose device went away without telling the
        // output: it then stays active and takes nothing, for ever.
        Fail(QAudio::FatalError);
        return false;
    }
    return true;
}

int Player::RoomWait() {
    const int free = audioOutput_->bytesFree();
    const int need = std::min(int(taken_ - written_), period_) - free;
    if (need <= 0)
        return kStallPoll;
    return std::max(kStallPoll, int(std::ceil(need * 1000.0 / bytesPerSecond_)));
}

qint64 Player::Played() {
    if (!audioOutput_)
        return -1;
    const qint64 inDevice = std::max(0, audioOutput_->bufferSize() - audioOutput_->bytesFree());
    const qint64 measured = std::max<qint64>(0, written_ - inDevice);
    const qint64 now = wall_.nsecsElapsed();
    if (measured != stepPlaying_ || !queue_.Playing()) {
        if (stepPlaying_ >= 0 && measured > stepPlaying_)
            stepMost_ =
                std::max(stepMost_, std::min<qint64>(measured - stepPlaying_, audioOutput_->bufferSize()));
        stepPlaying_ = measured;
        stepWall_ = now;
        return measured;
    }
    // Not before the device has been seen to move (it starts late and after every pause),
    // and never past what it was given.
    const qint64 since = std::min(stepMost_, qint64((now - stepWall_) / 1e9 * bytesPerSecond_));
    return std::min(written_, measured + since - since % bytesPerFrame_);
}

double Player::PlayedSeconds() {
    const qint64 played = Played();
    return played < 0 ? NAN : played / bytesPerSecond_;
}

double Player::Clock() {
    const int serial = queue_.Newest();
    const qint64 now = wall_.nsecsElapsed();
    const qint64 playing = Played();
    if (playing >= 0) {
        while (marks_.size() > 1 && marks_[1].byte <= playing) marks_.pop_front();
        // While the device plays sound of this position, that sound is the clock; when it runs
        // dry (at the end, or the decoder is late) the clock runs on from its last reading.
        if (playing < written_ && !marks_.empty() && marks_.front().byte <= playing &&
            marks_.front().serial == serial && !std::isnan(marks_.front().time)) {
            const double t = marks_.front().time + (playing - marks_.front().byte) * marks_.front().perByte;
            anchor_ = {t, now, serial};
            return t;
        }
    }
    if (anchor_.serial != serial || std::isnan(anchor_.time))
        return NAN;
    if (!wasPlaying_)
        return anchor_.time;
    return anchor_.time + (now - anchor_.wall) / 1e9 * rate_;
}

int Player::ShowDue() {
    if (!queue_.Playing())
        return held_.empty() ? -1 : kClockPoll;
    while (!held_.empty()) {
        const double clock = Clock();
        Held& front = held_.front();
        if (std::isnan(front.time) || std::isnan(clock)) {
            Show(std::move(front.frame), front.time, front.serial);
            held_.pop_front();
            continue;
        }
        const double early = front.time - clock;
        if (early > kDue)
            return std::min(kClockPoll, int(std::ceil(early * 1000 / rate_)));
        // Late: when the picture after it is due as well, this one would show for no time.
        if (held_.size() > 1 && held_[1].time - clock <= kDue) {
            held_.pop_front();
            ++dropped_;
            continue;
        }
        if (!audio_ && early < -kResync) {
            qCDebug(lcMedia) << "pictures" << -early << "s late: the clock follows them";
            anchor_ = {front.time, wall_.nsecsElapsed(), front.serial};
        }
        Show(std::move(front.frame), front.time, front.serial);
        held_.pop_front();
    }
    return -1;
}

void Player::Show(ff::FramePtr frame, double time, int serial) {
    // Until the sound of a new position plays, the clock starts from its first picture.
    if (anchor_.serial != serial || std::isnan(anchor_.time))
        anchor_ = {time, wall_.nsecsElapsed(), serial};
    painted_ = serial;
    pictureTime_ = time;
    if (rgb_.isValid() && !(frame = converter_.Convert(std::move(frame))))
        return;
    decoder_->Show(std::move(frame));
}

int Player::Wanted() const {
    if (!audio_)
        return held_.empty() ? FrameQueue::kBoth : 0;  // the next picture in hand, no more
    int lanes = Unwritten() < kAudioLow ? FrameQueue::kAudio : 0;
    if (queue_.Video() && int(held_.size()) < kHeldPictures)
        lanes |= FrameQueue::kVideo;
    return lanes;
}

double Player::Unwritten() const {
    return audio_ ? (taken_ - written_) / bytesPerSecond_ * rate_ : 0;
}

void Player::Publish() {
    const double now = Clock();
    published_ = now;
    publishedSerial_ = queue_.Newest();
}

QAudio::Error Player::Broken(const QAudioOutput& output) {
    const QAudio::Error state = output.error();
    return state == QAudio::UnderrunError ? QAudio::NoError : state;
}

void Player::Fail(int state) {
    qCWarning(lcMedia) << "audio output failed, state" << state;
    decoder_->StopFlag();
    Halt();
    decoder_->EmitError(ErrorCode::Audio, state);
}
