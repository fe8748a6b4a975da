#include "Player.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/core/ErrorCode.h"
#include "app/core/Log.h"
#include "media/Decoder.h"
#include "media/FFmpeg.h"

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

void Player::Start(const Output& output, int serial, bool video) {
    wait();
    output_ = output;
    queue_.Begin(serial, video);
    start(QThread::TimeCriticalPriority);
}

void Player::run() {
    const QAudioFormat& format = output_.format;
    const int bytesPerFrame = format.channelCount() * format.sampleSize() / 8;

    auto output = std::make_unique<QAudioOutput>(output_.device, format);
    // 100 ms of audio: short enough to keep sound and picture together.
    output->setBufferSize(bytesPerFrame * format.sampleRate() / 10);
    QIODevice* device = output->start();
    if (!device || output->error() != QAudio::NoError) {
        Fail(output->error() == QAudio::NoError ? QAudio::OpenError : output->error());
        return;
    }
    const int period = std::max(output->periodSize(), bytesPerFrame);
    QByteArray fifo;
    fifo.reserve(2 * output->bufferSize());
    int fifoStart = 0;  // bytes at the front of fifo already written
    qCDebug(lcMedia) << "audio output" << format.sampleRate() << "Hz" << format.channelCount() << "ch"
                     << format.sampleSize() << "bit, period" << period << "buffer" << output->bufferSize();

    for (;;) {
        if (!queue_.Running())
            break;
        const FrameQueue::Entry taken = queue_.Take();
        ff::FramePtr frame(taken.frame);
        if (!frame || taken.stale)
            continue;
        if (frame->height != 0) {
            decoder_->EmitPaint(frame.release());
            continue;
        }
        // Paused, frames are taken only to show the new position's picture: the audio
        // before it is not heard.
        if (taken.paused)
            continue;
        ff::FramePtr audio = std::move(frame);
        if (const QAudio::Error state = Broken(*output)) {
            Fail(state);
            return;
        }
        fifo.append(reinterpret_cast<const char*>(audio->data[0]), bytesPerFrame * audio->nb_samples);
        audio.reset();
        while (fifo.size() - fifoStart >= period && queue_.Running()) {
            // Whole periods only; the short sleep avoids a blocking write. A device that
            // fails meanwhile never frees space: its error, or a long stall, ends the wait.
            QAudio::Error state = QAudio::NoError;
            QElapsedTimer stalled;
            stalled.start();
            for (int polls = 1;
                 output->bytesFree() < period && queue_.Running() && !(state = Broken(*output)); ++polls) {
                // Counting the polls too keeps a pause of the whole machine (sleep) from
                // looking like a stall.
                if (polls * kStallPoll >= kStall && stalled.hasExpired(kStall)) {
                    // The sound server may drop a stream whose device went away without
                    // telling the output: it then stays active and takes nothing, for ever.
                    state = QAudio::FatalError;
                    break;
                }
                QThread::msleep(kStallPoll);
                QCoreApplication::processEvents();
            }
            if (state) {
                Fail(state);
                return;
            }
            if (!queue_.Running())
                break;
            device->write(fifo.constData() + fifoStart, period);
            fifoStart += period;
            writtenUs_ += qint64(period) * 1000000 / (qint64(bytesPerFrame) * format.sampleRate());
        }
        if (fifoStart > 0) {
            fifo.remove(0, fifoStart);
            fifoStart = 0;
        }
    }
    output->stop();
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
