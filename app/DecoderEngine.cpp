#include "DecoderEngine.h"

#include "library/WMedia.h"
#include "media/Decoder.h"

DecoderEngine::DecoderEngine(Win* win) : decoder_(std::make_unique<Decoder>()) {
    // Emitted on the media threads; queued to the window, and dropped if it is gone.
    QObject::connect(decoder_.get(), &Decoder::Started, win, &Win::OnStarted, Qt::QueuedConnection);
    QObject::connect(decoder_.get(), &Decoder::Playing, win, &Win::OnPlaying, Qt::QueuedConnection);
    QObject::connect(decoder_.get(), &Decoder::Downloading, win, &Win::OnDownloading, Qt::QueuedConnection);
    QObject::connect(decoder_.get(), &Decoder::Loading, win, &Win::OnLoading, Qt::QueuedConnection);
    QObject::connect(decoder_.get(), &Decoder::Error, win, &Win::OnError, Qt::QueuedConnection);
}

DecoderEngine::~DecoderEngine() = default;

void DecoderEngine::Play(WMedia* item) {
    decoder_->Play(item->Item());
}

void DecoderEngine::Stop(bool final) {
    decoder_->Stop(final);
}

bool DecoderEngine::SetPlaying(int state) {
    return decoder_->SetPlaying(state);
}

void DecoderEngine::Seek(int second, int hint) {
    decoder_->Seek(second, hint);
}

void DecoderEngine::SetRate(double rate) {
    decoder_->SetRate(rate);
}

void DecoderEngine::SetGain(double gain) {
    decoder_->SetGain(gain);
}

void DecoderEngine::SetSize(int width, int height) {
    decoder_->SetSize(width, height);
}

void DecoderEngine::SetCourse(const QDir& folder, const QString& prefix) {
    decoder_->SetCourse(folder, prefix);
}

int DecoderEngine::Pending() const {
    return decoder_->Pending();
}
