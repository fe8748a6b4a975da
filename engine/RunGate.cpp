/*
 * Begin sets both the run and seek floors to one serial, Seeked only raises the seek floor, and
 * End refuses every report.
 */
#include "RunGate.h"

void RunGate::Begin(int serial) {
    active_ = true;
    run_ = seek_ = serial;
}

void RunGate::End() {
    active_ = false;
}

void RunGate::Seeked(int serial) {
    if (serial > seek_)
        seek_ = serial;
}

bool RunGate::Current(int serial) const {
    return active_ && serial >= run_;
}

bool RunGate::Fresh(int serial) const {
    return Current(serial) && serial >= seek_;
}
