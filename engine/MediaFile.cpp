/*
 * Builds a media file's header description from its first byte, measures how much space a volume
 * lacks, and writes a whole buffer at a position with retries.
 */
#include "MediaFile.h"

#include <QFileDevice>
#include <QString>

#include "platform/Platform.h"

namespace MediaFile {

Header NewHeader() {
    return Header{true, kCurrentFormat, HeaderLength(kCurrentFormat), 0};
}

Header ReadHeader(QFileDevice& file) {
    Header h = NewHeader();
    h.size = file.size();
    // An empty file keeps NewHeader's current format, as a download begins; a failed seek or read
    // returns early with read false.
    if (h.size > 0) {
        char first = 0;
        if (!file.seek(0) || !file.getChar(&first)) {
            h.read = false;
            return h;
        }
        h.format = static_cast<unsigned char>(first);
    }
    // A first byte of 4 or more gives length 0, so Known() and Whole() are false.
    h.length = Known(h.format) ? HeaderLength(h.format) : 0;
    return h;
}

qint64 Shortfall(const QString& path, qint64 needed) {
    const qint64 free = Platform::Get().FreeSpace(path);
    // A negative free means the system cannot tell and gives 0; free 100 with needed 150 gives 50.
    return free >= 0 && free < needed ? needed - free : 0;
}

bool Append(QFileDevice& file, qint64 at, const char* data, qint64 n, qint64* written) {
    qint64 done = 0;
    // A negative at writes from the current position; a failed seek writes nothing, so the result
    // is false. A write returning 0 or less ends the loop.
    if (at < 0 || file.seek(at))
        for (qint64 w = 0; done < n; done += w)
            if ((w = file.write(data + done, n - done)) <= 0)
                break;
    if (written)
        *written = done;
    return done == n;
}

}  // namespace MediaFile
