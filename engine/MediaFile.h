#pragma once

// The layout of a course's media file: a header whose length depends on the format number in
// its first byte, then the media data exactly as the content servers hold it.
namespace MediaFile {
inline constexpr int kFormats = 4;  // format numbers 0 to 3; any other is unknown
inline constexpr int kHeaderLengths[kFormats] = {186, 184, 186, 184};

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
}  // namespace MediaFile
