#pragma once

#include <QtGlobal>

class QFileDevice;
class QString;

// The layout of a course's media file: a header whose length depends on the format number in
// its first byte, then the media data exactly as the content servers hold it. Every reader and
// writer of such a file goes through here, so that the formats are known in one place.
namespace MediaFile {
inline constexpr int kFormats = 4;  // format numbers 0 to 3; any other is unknown
inline constexpr int kHeaderLengths[kFormats] = {186, 184, 186, 184};
inline constexpr int kCurrentFormat = 3;  // a new file is asked for and written in this one

inline constexpr bool Known(int format) {
    return format >= 0 && format < kFormats;
}
// format must be Known.
inline constexpr int HeaderLength(int format) {
    return kHeaderLengths[format];
}

// The shortest or the longest header of all formats.
inline constexpr int HeaderBound(bool longest) {
    int bound = kHeaderLengths[0];
    for (int length : kHeaderLengths)
        if (longest ? length > bound : length < bound)
            bound = length;
    return bound;
}
inline constexpr int kShortestHeader = HeaderBound(false);
inline constexpr int kLongestHeader = HeaderBound(true);

// What an open file's first byte says of it.
struct Header {
    bool read = false;  // false: the file could not be read
    int format = -1;
    int length = 0;   // of the header; 0 when the format is unknown
    qint64 size = 0;  // bytes the file holds

    bool Known() const { return length > 0; }
    // The header is all there: the media data can be read from length on.
    bool Whole() const { return Known() && size >= length; }
    qint64 Expected(qint64 mediaSize) const { return length + mediaSize; }
};

// Reads the header of an open file from its first byte; an empty file is one a download
// begins, in the current format. Moves the file's position.
Header ReadHeader(QFileDevice& file);
// The header of a file not there yet.
Header NewHeader();

// The bytes the volume of path lacks to take needed more; 0 when there is room or the
// system cannot tell.
qint64 Shortfall(const QString& path, qint64 needed);

// Writes n bytes at the file's position (at, unless negative). A short write is tried on once
// more, so that a full disk names its error; what stops short of n is a failure, whatever was
// written. written (if given) gets the bytes that went in.
bool Append(QFileDevice& file, qint64 at, const char* data, qint64 n, qint64* written = nullptr);
}  // namespace MediaFile
