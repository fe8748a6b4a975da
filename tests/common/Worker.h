#pragma once

#include <QThread>
#include <functional>
#include <utility>

// Runs fn on a thread of its own, from construction; destruction waits for it to return.
class Worker : public QThread {
public:
    explicit Worker(std::function<void()> fn) : fn_(std::move(fn)) { start(); }
    ~Worker() override { wait(); }
    void run() override { fn_(); }

private:
    std::function<void()> fn_;
};
