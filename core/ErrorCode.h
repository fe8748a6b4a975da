#pragma once

// The codes of the failures the user sees in the error overlay. A code travels as a plain int
// (the media run's EX, the Error signals, the overlay's Show), so these are unscoped and convert
// to int by themselves; the code alone picks the overlay's message, help page and buttons.
//
// 0 is no error: it hides the overlay, and a media run stopped on purpose carries it unreported.
// It stays a plain 0.
//
// Codes from FFmpegStep up name the FFmpeg step that failed; the detail is FFmpeg's negative
// error number. They stay numbers, grouped by stage:
//   600-603  opening the input (contexts, open, stream info)
//   610-613  the video decoder (find, allocate, parameters, open)
//   614-632  the video filter graph (716: creating its format filter)
//   640-643  the audio decoder (find, allocate, parameters, open)
//   644-662  the audio filter graph (660-662: its gap filler)
//   702-706  playing: filter commands (size, tempo, volume) and reading packets
//   713      handing a picture to the video filter graph
//
// A content or application server's HTTP status is shown as the code itself (for example 503)
// and stays a number; the overlay shows the caller's text or "Unknown error" for it.
namespace ErrorCode {
enum Code : int {
    NewVersion = 1,            // yellow notice: a newer program version exists
    Network = 3,               // a request to the application server failed; detail: the network error
    Audio = 4,                 // the audio output failed; detail: its error
    ExamNotPassed = 5,         // the item sits behind an exam not passed yet: "Go to Exam"
    NotActivated = 6,          // the publisher refuses the course to this device: "Add Course"
    FileOpen = 11,             // the media file cannot be opened; detail: the file error
    FileRead = 12,             // the media file cannot be positioned or read; detail: the file error
    FileWrite = 13,            // writing the downloaded part to the media file failed
    FileSpace = 14,            // too little free space; detail: megabytes missing, text: the volume
    FileParse = 15,            // the media file cannot be processed: retry or download it anew
    VersionUnsupported = 550,  // this program version is no longer supported: download the new one
    NotOnServers = 580,        // no content server has the file
    FormatTooNew = 581,        // the file's format number needs a newer program version
    UploadIncomplete = 582,    // the file is not completely uploaded to the content servers yet
    FFmpegStep = 600,          // first of the FFmpeg step codes above
};
}  // namespace ErrorCode
