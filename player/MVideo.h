#pragma once

#include <QPoint>
#include <QSize>

#include "engine/FFmpeg.h"

// A surface the pictures of a video item appear on. It owns at most one frame: a new one
// replaces and frees the old, and the surface frees the last when it goes.
class MVideo {
public:
    virtual ~MVideo() = default;
    // The rectangle the player area gives it, keeping the video's aspect ratio.
    virtual void Place(const QPoint& position, const QSize& size) = 0;
    // A video item starts: shown for a picture width above 0 (and the old picture dropped),
    // hidden otherwise.
    virtual void Start(int width, int height) = 0;
    // Takes the frame (or none) and redraws.
    virtual void SetFrame(AVFrame* frame) = 0;

    const AVFrame* Frame() const { return frame_.get(); }

protected:
    ff::FramePtr frame_;
};
