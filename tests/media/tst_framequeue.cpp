#include <QThread>
#include <atomic>

#include "common/TestMain.h"
#include "media/FFmpeg.h"
#include "media/FrameQueue.h"

namespace {
AVFrame* Picture(int height = 1) {
    AVFrame* f = av_frame_alloc();
    f->width = 1;
    f->height = height;
    // A real buffer, so that a frame the queue forgets to free shows as a leak.
    f->format = AV_PIX_FMT_GRAY8;
    av_frame_get_buffer(f, 0);
    return f;
}

// Runs fn on a thread of its own; Wait() tells whether it has returned within the time.
class Worker : public QThread {
public:
    explicit Worker(std::function<void()> fn) : fn_(std::move(fn)) { start(); }
    ~Worker() override { wait(); }
    void run() override { fn_(); }

private:
    std::function<void()> fn_;
};
}  // namespace

class TestFrameQueue : public QObject {
    Q_OBJECT
private slots:
    void frameWhileNotRunningIsFreed() {
        FrameQueue q;
        q.Push(Picture());
        QCOMPARE(q.Count(), 0);
        q.Begin();
        q.Push(Picture());
        QCOMPARE(q.Count(), 1);
        q.Halt();
        q.Push(Picture());
        QCOMPARE(q.Count(), 1);
    }

    void producerWaitsOnceAboveTheLimit() {
        FrameQueue q;
        q.Begin();
        for (int i = 0; i <= FrameQueue::kLimit; ++i) q.Push(Picture());
        QCOMPARE(q.Count(), FrameQueue::kLimit + 1);
        std::atomic<bool> pushed{false};
        Worker producer([&] {
            q.Push(Picture());
            pushed = true;
        });
        QTest::qWait(100);
        QVERIFY(!pushed);
        AVFrame* f = q.Take();
        QVERIFY(f);
        av_frame_free(&f);
        QVERIFY(producer.wait(5000));
        QVERIFY(pushed);
        QCOMPARE(q.Count(), FrameQueue::kLimit + 1);
    }

    void clearFreesAndWakesTheProducer() {
        FrameQueue q;
        q.Begin();
        for (int i = 0; i <= FrameQueue::kLimit; ++i) q.Push(Picture());
        Worker producer([&] { q.Push(Picture()); });
        QTest::qWait(50);
        q.Clear();
        QVERIFY(producer.wait(5000));
        QVERIFY(q.Count() <= 1);
    }

    void takeKeepsOrderAndPauseHoldsTheConsumer() {
        FrameQueue q;
        q.Begin();
        q.Push(Picture(1));
        q.Push(Picture(2));
        ff::FramePtr first(q.Take());
        QCOMPARE(first->height, 1);
        q.SetPlaying(false);
        std::atomic<int> got{0};
        Worker consumer([&] {
            ff::FramePtr f(q.Take());
            got = f ? f->height : -1;
        });
        QTest::qWait(100);
        QCOMPARE(int(got), 0);
        q.SetPlaying(true);
        QVERIFY(consumer.wait(5000));
        QCOMPARE(int(got), 2);
    }

    void pausedConsumerTakesWhileSeeking() {
        FrameQueue q;
        q.Begin();
        q.SetPlaying(false);
        q.Push(Picture(7));
        std::atomic<int> got{0};
        Worker consumer([&] {
            ff::FramePtr f(q.Take());
            got = f ? f->height : -1;
        });
        QTest::qWait(50);
        q.SetSeeking(true);
        QVERIFY(consumer.wait(5000));
        QCOMPARE(int(got), 7);
    }

    // Halt must end every wait at once: the producer's, the paused consumer's and the
    // consumer waiting for frames.
    void haltWakesEveryWaiter() {
        FrameQueue q;
        q.Begin();
        for (int i = 0; i <= FrameQueue::kLimit; ++i) q.Push(Picture());
        FrameQueue empty;
        empty.Begin();
        FrameQueue paused;
        paused.Begin();
        paused.SetPlaying(false);

        Worker producer([&] { q.Push(Picture()); });
        std::atomic<bool> emptyDone{false}, pausedDone{false};
        Worker waitsForFrames([&] {
            ff::FramePtr f(empty.Take());
            emptyDone = !f;
        });
        Worker waitsForResume([&] {
            ff::FramePtr f(paused.Take());
            pausedDone = true;
        });
        QTest::qWait(100);
        QVERIFY(!producer.isFinished() && !waitsForFrames.isFinished() && !waitsForResume.isFinished());
        q.Halt();
        empty.Halt();
        paused.Halt();
        QVERIFY(producer.wait(5000));
        QVERIFY(waitsForFrames.wait(5000));
        QVERIFY(waitsForResume.wait(5000));
        QVERIFY(emptyDone);
        QVERIFY(pausedDone);
        QVERIFY(!q.Running());
        QVERIFY(q.Playing());
    }

    // The drain wait: true once the consumer has taken the last frame, or once halted with
    // frames still queued; false while frames wait and the queue runs.
    void waitEmptyEndsWithTheLastTakeOrAHalt() {
        FrameQueue q;
        q.Begin();
        QVERIFY(q.WaitEmpty(0));
        for (int i = 0; i < 3; ++i) q.Push(Picture());
        QVERIFY(!q.WaitEmpty(1));
        Worker consumer([&] {
            for (int i = 0; i < 3; ++i) ff::FramePtr f(q.Take());
        });
        while (!q.WaitEmpty(50)) {
        }
        QCOMPARE(q.Count(), 0);
        QVERIFY(consumer.wait(5000));

        q.Push(Picture());
        q.Halt();
        QVERIFY(q.WaitEmpty(0));
        QCOMPARE(q.Count(), 1);
    }
};

QX_TEST_MAIN(TestFrameQueue)
#include "tst_framequeue.moc"
