#pragma once

// Hostile pictures for Hostile::Run, shared by the tests and the bench. Register() before
// Hostile::RunChildIfAsked.
namespace HostilePictures {

// "where input expect [copies width]": makes the input (huge: a true 20000 x 20000 PNG of
// 50 KB; lying: a GIF announcing 1 x 1 on a 12000 x 12000 screen; truncated: half an
// 8000 x 2000 JPEG; large: 4096 x 4096 PNGs, copies of them) and shows it where pictures from
// outside are shown (audio, cover, question, article, at width). Holds when whether it was
// shown is expect (shown, hidden, or some for an article that showed some and notes).
constexpr const char* kShow = "pictures-show";
// "port ca folder kind": asks the stand-in on port (trusting ca) for a picture into folder, or
// for the version (kind "version"), an answer the caller has made hostile. Holds when nothing
// is stored and no version is announced.
constexpr const char* kFetch = "pictures-fetch";
// The picture kFetch asks for.
constexpr const char* kFetchedName = "talk-cover.jpg";

bool Register();

}  // namespace HostilePictures
