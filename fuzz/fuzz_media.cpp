// A complete media file of a course, opened by the decoder as a lesson is: its header, then the
// container through the decoder's own input, probed, its streams set up and its first packets
// decoded, until the run starts or fails. Without a sound device, as on a machine that has none. One decoder
// plays every input, as the program's does.
#include <QDir>
#include <QFile>
#include <atomic>
#include <cstdlib>

#include "FuzzEnv.h"
#include "engine/Decoder.h"
#include "engine/MediaFile.h"
#include "engine/MediaItem.h"
#include "platform/NativePlatform.h"

namespace {
// The machine without a sound device: a run that has sound fails at it, after the container
// and its streams were read. A real sound server in the fuzzer would be shared between runs
// and torn down under running streams at exit, failing for reasons of its own.
class Silent : public NativePlatform {
public:
    QAudioDeviceInfo AudioDevice(const QString&) override { return {}; }
    QList<QAudioDeviceInfo> AudioDevices() override { return {}; }
};

const QString kId = "0000000000000000000f0220";
QDir folder;
Decoder* decoder = nullptr;
// Set on the decoder's threads, read on this one.
std::atomic<int> ended{0};
std::atomic<bool> reported{false};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzEnv::Start(argc, argv);
    Platform::Install(new Silent);
    folder = QDir(FuzzEnv::Root() + "/course");
    folder.mkpath("data");
    decoder = new Decoder(RunSettings().device);
    decoder->SetCourse(folder, QString());
    decoder->SetSize(320, 180);
    QObject::connect(decoder, &Decoder::Started, [](auto...) { reported = true; });
    QObject::connect(decoder, &Decoder::Error, [](auto...) { reported = true; });
    QObject::connect(decoder, &Decoder::Ended, [] { ++ended; });
    // No sink: the pictures are freed as they come.
    // Its threads stop before the process ends, as the program's window stops them.
    std::atexit([] { delete decoder; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;  // an item without a file is not played
    // The bytes are the media data; the header is the program's own and not under test.
    constexpr int kFormat = 3;
    QByteArray header(MediaFile::HeaderLength(kFormat), '\0');
    header[0] = char(kFormat);
    QFile file(folder.filePath(kId + ".dulk"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(header + QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size))) < 0)
        abort();
    file.close();

    MediaItem item;
    item.id = QByteArray::fromHex(kId.toLatin1());
    item.size[0] = qint64(size);
    item.cdn[0] = 1;
    item.name = "lesson";
    reported = false;
    const int before = ended.load();
    decoder->Play(item, RunSettings());
    // Every run ends in a report: a run that gives none within the time is a finding.
    if (!FuzzEnv::Until([] { return reported.load(); }, 5000))
        abort();
    decoder->Stop(false);
    if (!FuzzEnv::Until([&] { return ended > before; }, 5000))
        abort();
    return 0;
}
