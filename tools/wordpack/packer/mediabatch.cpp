// SPDX-License-Identifier: GPL-3.0-or-later
#include "packer/mediabatch.h"

#include "packer/soundconverter.h"
#include "packer/speechsynthesizer.h"

#include "files/durablewrite.h"
#include "store/contentkind.h"
#include "store/mdu_mycrypto.h"
#include "store/storeerror.h"
#include "text/wordkey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>

#include <deque>

namespace ws {

namespace {

// Runs one picture job and one sound job per word on a thread pool and gathers their outcomes into
// a report in the words' order. Each job converts its source, or speaks the word, scrambles the
// bytes and writes them, leaving a JobResult in its own slot. Workers announce finished slots
// through a locked queue and a semaphore, while the calling thread takes them out and reports
// progress. Write errors travel as text in the JobResult and are thrown only after the pool has
// finished.
enum class Done { None, Converted, Copied, Synthesised };

struct JobResult {
    // Stays None for a job that was never queued or produced nothing, which the final count takes
    // as missing.
    Done done = Done::None;
    QStringList warnings;
    QString error;
};

// Scrambled in memory and written whole and flushed: the staging folder is renamed into
// place afterwards, and nothing plain ever reaches the disk.
QString WriteScrambled(const QString& root, ContentKind kind, const QString& word, QByteArray data) {
    const ContentKindFacts& facts = FactsOf(kind);
    const QString path = root + QLatin1Char('/') + QLatin1String(facts.folder) + QLatin1Char('/') + word +
                         QLatin1String(facts.scrambledExtension);
    // Scrambling changes the bytes in place, which is why data is taken by value.
    mdu_MyCrypto::ScrambleInMemory(data);
    // Runs on a pool thread, where an escaping exception would end the program, so the failure
    // goes back as text and Run throws it later.
    try {
        files::WriteSynced(path, data);
    } catch (const StoreError& e) {
        return e.message();
    }
    return QString();
}

JobResult PictureJob(const MediaWord& w, const QString& root, PictureConverter::Fit fit) {
    JobResult r;
    if (w.picture.isEmpty()) return r;
    const PictureConverter::Outcome o = PictureConverter::Convert(w.picture, fit);
    r.warnings = o.warnings;
    // The warnings go back with done still None, so an unreadable picture counts as missing and
    // does not stop the build.
    if (o.kind == PictureConverter::Outcome::Unreadable) return r;
    r.error = WriteScrambled(root, ContentKind::Picture, w.name, o.jpeg);
    r.done = o.kind == PictureConverter::Outcome::Copied ? Done::Copied : Done::Converted;
    return r;
}

JobResult SoundJob(const MediaWord& w, const QString& root, bool speak, int maxSeconds) {
    JobResult r;
    QByteArray wav;
    if (!w.sound.isEmpty()) {
        SoundConverter::Outcome o = SoundConverter::Convert(w.sound, maxSeconds);
        r.warnings = o.warnings;
        if (o.kind == SoundConverter::Outcome::Converted) {
            wav = std::move(o.wav);
            r.done = Done::Converted;
        }
    }
    // Reached without a recording and also when the recording could not be converted; in the
    // second case its warnings stay beside the spoken sound.
    if (wav.isEmpty() && speak) {
        bool cut = false;
        wav = SoundConverter::Finish(SpeechSynthesizer::Speak(TidyEnglish(w.name)), maxSeconds, &cut);
        if (!wav.isEmpty()) r.done = Done::Synthesised;
        if (cut)
            r.warnings << QCoreApplication::translate("wordpack", "\"%1\" takes longer than %2 s to say; only its first %2 s are packed")
                              .arg(w.name)
                              .arg(maxSeconds);
    }
    if (!wav.isEmpty()) r.error = WriteScrambled(root, ContentKind::Sound, w.name, wav);
    return r;
}

}  // namespace

MediaReport MediaBatch::Run(const std::vector<MediaWord>& words, const QString& root, const Options& options,
                            const std::function<void(const MediaProgress&)>& onProgress) {
    const int n = static_cast<int>(words.size());
    // Slot 2i is word i's picture, 2i + 1 its sound; each job writes only its own slot.
    std::vector<JobResult> results(static_cast<size_t>(2 * n));
    QMutex finishedLock;
    // Slot numbers in the order the jobs finish, which differs from run to run; only progress
    // depends on it.
    std::deque<int> finished;
    QSemaphore ready;
    // Must stay declared after everything the jobs refer to. If onProgress throws, the pool is
    // destroyed first and its destructor waits for the running jobs while results, lock and queue
    // still exist.
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    // Sounds first: speech takes turns on one voice, so it should not be left for the end.
    // A job with nothing to do is done at once.
    int queued = 0;
    // Jobs still open per word, 0 to 2. Only the calling thread touches it, so it needs no lock.
    std::vector<int> left(static_cast<size_t>(n), 0);
    for (int job : {1, 0})
        for (int i = 0; i < n; ++i) {
            const MediaWord& w = words[size_t(i)];
            if (job == 0 ? w.picture.isEmpty() : (w.sound.isEmpty() && !options.speakMissing)) continue;
            ++queued;
            ++left[size_t(i)];
            // i and job are copied because they change while the job waits; the rest is held by
            // reference and outlives the pool.
            pool.start([&, i, job] {
                const size_t slot = static_cast<size_t>(2 * i + job);
                results[slot] = job == 0 ? PictureJob(words[size_t(i)], root, options.fit)
                                         : SoundJob(words[size_t(i)], root, options.speakMissing, options.maxSeconds);
                {
                    QMutexLocker lock(&finishedLock);
                    finished.push_back(int(slot));
                }
                // Released only after the slot is in the queue, so whoever acquires always finds
                // an entry at the front.
                ready.release();
            });
        }

    MediaProgress progress;
    progress.words = n;
    // A word with no queued job counts as done from the start, otherwise wordsDone would never
    // reach words.
    for (int i = 0; i < n; ++i) progress.wordsDone += left[size_t(i)] == 0;
    // With nothing queued the loop below does not run, so this is the only report.
    if (onProgress && queued == 0) onProgress(progress);
    for (int k = 0; k < queued; ++k) {
        // Waiting here keeps onProgress on the calling thread, one call at a time. Taking the lock
        // next also makes the worker's finished slot visible to this thread.
        ready.acquire();
        int slot;
        {
            QMutexLocker lock(&finishedLock);
            slot = finished.front();
            finished.pop_front();
        }
        // Odd slots are sounds: slot 7 is the sound of word 3, as 7 / 2 gives 3.
        if (results[size_t(slot)].done != Done::None) ++(slot % 2 ? progress.sounds : progress.pictures);
        if (--left[size_t(slot / 2)] == 0) ++progress.wordsDone;
        if (onProgress) onProgress(progress);
    }
    pool.waitForDone();

    MediaReport report;
    MediaCounts& counts = report.counts;
    for (int i = 0; i < n; ++i) {
        const JobResult& picture = results[size_t(2 * i)];
        const JobResult& sound = results[size_t(2 * i + 1)];
        // Checked in list order, so with several failures the earliest word's error is thrown,
        // whichever job failed first.
        for (const JobResult* r : {&picture, &sound})
            if (!r->error.isEmpty()) throw StoreError(r->error);
        report.warnings << picture.warnings << sound.warnings;
        switch (picture.done) {
        case Done::Copied: ++counts.picturesCopied; break;
        case Done::None: ++counts.picturesMissing; break;
        default: ++counts.picturesConverted; break;
        }
        switch (sound.done) {
        case Done::Synthesised:
            ++counts.soundsSynthesised;
            report.synthesised << words[size_t(i)].name;
            break;
        case Done::None:
            ++counts.soundsMissing;
            report.silent << words[size_t(i)].name;
            break;
        default: ++counts.soundsConverted; break;
        }
    }
    return report;
}

}  // namespace ws
