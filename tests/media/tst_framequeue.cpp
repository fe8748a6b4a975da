#include <QScopeGuard>
#include <QThread>
#include <atomic>

#include "common/EngineTestMain.h"
#include "common/Worker.h"
#include "engine/FFmpeg.h"
#include "engine/FrameQueue.h"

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

void CountFree(void* freed, uint8_t* data) {
    ++*static_cast<std::atomic<int>*>(freed);
    av_free(data);
}

// A picture whose buffer counts its release, so that a test sees the queue free it.
AVFrame* Counted(std::atomic<int>* freed) {
    constexpr int kBytes = 64;
    AVFrame* f = av_frame_alloc();
    f->width = 1;
    f->height = 1;
    f->format = AV_PIX_FMT_GRAY8;
    auto* data = static_cast<uint8_t*>(av_malloc(kBytes));
    f->buf[0] = av_buffer_create(data, kBytes, CountFree, freed, 0);
    f->data[0] = data;
    f->linesize[0] = kBytes;
    return f;
}

// A picture whose buffer is this many bytes.
AVFrame* Sized(qint64 bytes) {
    AVFrame* f = av_frame_alloc();
    f->width = 1;
    f->height = 1;
    f->format = AV_PIX_FMT_GRAY8;
    f->buf[0] = av_buffer_alloc(size_t(bytes));
    f->data[0] = f->buf[0]->data;
    f->linesize[0] = 1;
    return f;
}

AVFrame* Audio() {
    AVFrame* f = av_frame_alloc();
    f->format = AV_SAMPLE_FMT_S16;
    f->nb_samples = 16;
    av_channel_layout_default(&f->ch_layout, 1);
    av_frame_get_buffer(f, 0);
    return f;
}

}  // namespace

class TestFrameQueue : public QObject {
    Q_OBJECT
private slots:
    void frameWhileNotRunningIsFreed() {
        FrameQueue q;
        q.Push(Picture(), 1);
        QCOMPARE(q.Count(), 0);
        q.Begin(1, true);
        q.Push(Picture(), 1);
        QCOMPARE(q.Count(), 1);
        q.Halt();
        q.Push(Picture(), 1);
        QCOMPARE(q.Count(), 1);
    }

    // Each lane waits once above its own bound, and the other lane's producer goes on meanwhile:
    // neither decoder waits for the other.
    void producerWaitsOnceAboveItsLanesLimit_data() {
        QTest::addColumn<bool>("video");
        QTest::newRow("sound") << false;
        QTest::newRow("pictures") << true;
    }
    void producerWaitsOnceAboveItsLanesLimit() {
        QFETCH(bool, video);
        const auto make = [video] { return video ? Picture() : Audio(); };
        const auto other = [video] { return video ? Audio() : Picture(); };
        const int limit = video ? FrameQueue::kPictures : FrameQueue::kLimit;
        FrameQueue q;
        q.Begin(1, true);
        for (int i = 0; i <= limit; ++i) q.Push(make(), 1);
        QCOMPARE(q.Count(), limit + 1);
        std::atomic<bool> pushed{false};
        Worker producer([&] {
            q.Push(make(), 1);
            pushed = true;
        });
        auto release = qScopeGuard([&] { q.Halt(); });
        QTRY_VERIFY(q.ProducerWaiting(video ? FrameQueue::kVideo : FrameQueue::kAudio));
        QVERIFY(!q.ProducerWaiting(video ? FrameQueue::kAudio : FrameQueue::kVideo));
        QVERIFY(!pushed);
        q.Push(other(), 1);  // returns at once
        QCOMPARE(q.Count(), limit + 2);
        AVFrame* f = q.Take(-1, video ? FrameQueue::kVideo : FrameQueue::kAudio).frame;
        QVERIFY(f);
        QCOMPARE(f->height != 0, video);
        av_frame_free(&f);
        QVERIFY(producer.wait(5000));
        QVERIFY(pushed);
        QCOMPARE(q.Count(), limit + 2);
    }

    // Big pictures fill the lane's bytes before its count: the producer waits once the pictures
    // it holds are over the byte limit, however few they are; sound still goes in.
    void producerWaitsOnceAboveTheBytes() {
        FrameQueue q;
        q.Begin(1, true);
        const qint64 half = FrameQueue::kBytes / 2 + 1;
        q.Push(Sized(half), 1);
        q.Push(Audio(), 1);
        q.Push(Sized(half), 1);
        QCOMPARE(q.Count(), 3);
        std::atomic<bool> pushed{false};
        Worker producer([&] {
            q.Push(Sized(1), 1);
            pushed = true;
        });
        auto release = qScopeGuard([&] { q.Halt(); });
        QTRY_VERIFY(q.ProducerWaiting());
        QVERIFY2(!pushed, "two big pictures are over the byte limit");
        q.Push(Audio(), 1);
        for (int i = 0; i < 2; ++i) {
            AVFrame* f = q.Take(-1, FrameQueue::kVideo).frame;
            av_frame_free(&f);
        }
        QVERIFY(producer.wait(5000));
        QVERIFY(pushed);
    }

    // Asked for both lanes, the consumer gets the frames in the order they were pushed;
    // asked for one, it passes the other by.
    void takeFollowsThePushesAcrossLanes() {
        FrameQueue q;
        q.Begin(1, true);
        q.Push(Audio(), 1);
        q.Push(Picture(7), 1);
        q.Push(Audio(), 1);
        ff::FramePtr picture(q.Take(0, FrameQueue::kVideo).frame);
        QVERIFY(picture && picture->height == 7);
        QVERIFY(!q.Take(0, FrameQueue::kVideo).frame);
        q.Push(Picture(8), 1);
        QList<int> heights;
        for (int i = 0; i < 3; ++i) {
            ff::FramePtr f(q.Take(0).frame);
            QVERIFY(f);
            heights << f->height;
        }
        QCOMPARE(heights, (QList<int>{0, 0, 8}));
    }

    void clearFreesAndWakesTheProducer() {
        FrameQueue q;
        q.Begin(1, true);
        std::atomic<int> freed{0};
        for (int i = 0; i <= FrameQueue::kPictures; ++i) q.Push(Counted(&freed), 1);
        std::atomic<bool> pushed{false};
        Worker producer([&] {
            q.Push(Picture(), 1);
            pushed = true;
        });
        // Whatever fails below, the producer is let go, so that the test ends.
        auto release = qScopeGuard([&] { q.Halt(); });
        QTRY_VERIFY(q.ProducerWaiting());
        QVERIFY2(!pushed, "the producer waits while the queue is full");
        QCOMPARE(int(freed), 0);
        q.Clear();
        QCOMPARE(int(freed), FrameQueue::kPictures + 1);
        QTRY_VERIFY(pushed);
        QVERIFY(producer.wait(5000));
        QCOMPARE(q.Count(), 1);
    }

    // A newer serial (a seek, a stop) makes the queued frames stale: a producer waiting with
    // a frame of the old position lets it go, and a paused consumer takes the stale frames
    // (only to drop them).
    void newerSerialReleasesTheProducerAndTheStaleFrames() {
        FrameQueue q;
        q.Begin(1, true);
        q.SetPlaying(false);
        for (int i = 0; i <= FrameQueue::kPictures; ++i) q.Push(Picture(), 1);
        // The first picture of the run is owed even while paused.
        FrameQueue::Entry first = q.Take();
        QVERIFY(first.frame && !first.stale && first.paused);
        av_frame_free(&first.frame);
        q.Push(Picture(), 1);
        std::atomic<bool> pushed{false};
        Worker producer([&] {
            q.Push(Picture(), 1);
            pushed = true;
        });
        QTRY_VERIFY(q.ProducerWaiting());
        QVERIFY(!pushed);
        q.Advance(2);
        QVERIFY(producer.wait(5000));
        QCOMPARE(q.Count(), FrameQueue::kPictures + 1);  // its frame was stale: freed, not queued
        int stale = 0;
        while (q.Count() > 0) {
            FrameQueue::Entry e = q.Take();
            QVERIFY(e.stale);
            av_frame_free(&e.frame);
            ++stale;
        }
        QCOMPARE(stale, FrameQueue::kPictures + 1);
    }

    // Paused after a seek, the consumer takes the new position's first picture and nothing
    // else: its sound waits in its lane for the resume. Without video it takes none.
    void pausedConsumerTakesUpToTheNewPicture_data() {
        QTest::addColumn<bool>("video");
        QTest::newRow("video") << true;
        QTest::newRow("audio only") << false;
    }
    void pausedConsumerTakesUpToTheNewPicture() {
        QFETCH(bool, video);
        FrameQueue q;
        q.Begin(1, video);
        q.Push(Picture(5), 1);
        ff::FramePtr shown(q.Take().frame);
        QCOMPARE(shown->height, 5);
        q.SetPlaying(false);
        q.Advance(2);
        q.Push(Audio(), 2);
        if (video)
            q.Push(Picture(6), 2);
        q.Push(Audio(), 2);
        std::atomic<int> taken{0};
        std::atomic<int> takenPaused{0};  // what a Take handed out while paused
        std::atomic<bool> stale{false};
        Worker consumer([&] {
            for (;;) {
                FrameQueue::Entry e = q.Take();
                if (!e.frame)
                    return;
                if (e.paused)
                    ++takenPaused;
                stale = stale || e.stale;
                av_frame_free(&e.frame);
                ++taken;
            }
        });
        auto halt = qScopeGuard([&] { q.Halt(); });  // a failed check still lets the consumer go
        const int expected = video ? 1 : 0;
        const int pushed = video ? 3 : 2;
        QTRY_COMPARE(int(takenPaused), expected);
        // Held with frames still queued: only the pause can hold it there.
        QTRY_VERIFY(q.ConsumerWaiting());
        QCOMPARE(q.Count(), pushed - expected);
        q.SetPlaying(true);
        // Everything is taken once playing: had the paused consumer gone further, more of it
        // would carry the paused mark.
        QTRY_COMPARE(int(taken), pushed);
        QCOMPARE(int(takenPaused), expected);
        QCOMPARE(q.Count(), 0);
        QVERIFY(!stale);
        q.Halt();
        QVERIFY(consumer.wait(5000));
    }

    void takeKeepsOrderAndPauseHoldsTheConsumer() {
        FrameQueue q;
        q.Begin(1, true);
        q.Push(Picture(1), 1);
        q.Push(Picture(2), 1);
        ff::FramePtr first(q.Take().frame);
        QCOMPARE(first->height, 1);
        q.SetPlaying(false);
        std::atomic<int> got{0};
        std::atomic<bool> whilePaused{true};
        Worker consumer([&] {
            const FrameQueue::Entry e = q.Take();
            ff::FramePtr f(e.frame);
            whilePaused = e.paused;
            got = f ? f->height : -1;
        });
        auto halt = qScopeGuard([&] { q.Halt(); });  // a failed check still lets the consumer go
        // Waiting with a frame in the queue: the pause holds it.
        QTRY_VERIFY(q.ConsumerWaiting());
        QCOMPARE(q.Count(), 1);
        q.SetPlaying(true);
        QVERIFY(consumer.wait(5000));
        QCOMPARE(int(got), 2);
        // Taken only once playing: a Take that let it through during the pause marks it paused.
        QVERIFY(!whilePaused);
    }

    // Halt must end every wait at once: the producer's, the paused consumer's and the
    // consumer waiting for frames.
    void haltWakesEveryWaiter() {
        FrameQueue q;
        q.Begin(1, true);
        for (int i = 0; i <= FrameQueue::kPictures; ++i) q.Push(Picture(), 1);
        FrameQueue empty;
        empty.Begin(1, true);
        FrameQueue paused;
        paused.Begin(1, true);
        paused.SetPlaying(false);

        Worker producer([&] { q.Push(Picture(), 1); });
        std::atomic<bool> emptyDone{false}, pausedDone{false};
        Worker waitsForFrames([&] {
            ff::FramePtr f(empty.Take().frame);
            emptyDone = !f;
        });
        Worker waitsForResume([&] {
            ff::FramePtr f(paused.Take().frame);
            pausedDone = true;
        });
        QTRY_VERIFY(q.ProducerWaiting());
        QTRY_VERIFY(empty.ConsumerWaiting());
        QTRY_VERIFY(paused.ConsumerWaiting());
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
        q.Begin(1, true);
        QVERIFY(q.WaitEmpty(0));
        for (int i = 0; i < 3; ++i) q.Push(Picture(), 1);
        QVERIFY(!q.WaitEmpty(1));
        Worker consumer([&] {
            for (int i = 0; i < 3; ++i) ff::FramePtr f(q.Take().frame);
        });
        while (!q.WaitEmpty(50)) {
        }
        QCOMPARE(q.Count(), 0);
        QVERIFY(consumer.wait(5000));

        q.Push(Picture(), 1);
        q.Halt();
        QVERIFY(q.WaitEmpty(0));
        QCOMPARE(q.Count(), 1);
    }
};

QX_ENGINE_TEST_MAIN(TestFrameQueue)
#include "tst_framequeue.moc"
