// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/wordstudyrun.h"

#include "controls/designedlook.h"
#include "controls/dialogs.h"
#include "controls/subsetfaces.h"
#include "platform/programtranslations.h"
#include "platform/qtservices.h"
#include "shell/afterfirstpaint.h"
#include "packs/packcatalog.h"
#include "packs/packsweep.h"
#include "packs/shippedpack.h"
#include "packs/startpack.h"
#include "shell/qttranslations.h"
#include "shell/classreportrun.h"
#include "shell/classsync.h"
#include "shell/fatalstop.h"
#include "shell/wordstudycommands.h"
#include "shell/firstpaintprobe.h"
#include "shell/fonts.h"
#include "shell/fontwarmup.h"
#include "shell/learnersession.h"
#include "shell/formmain.h"
#include "shell/chooserflow.h"
#include "shell/progressopener.h"
#include "progress/progressrecorder.h"
#include "progress/session.h"
#include "review/todaysreview.h"
#include "shell/signalcloser.h"
#include "shell/soundwait.h"
#include "shell/stylepixmaps.h"
#include "shell/warmingsleeper.h"
#include "shell/widgetservices.h"
#include "shell/windowlosswatch.h"
#include "store/appfolder.h"
#include "store/appsettings.h"
#include "store/contentlock.h"
#include "store/contentsweep.h"
#include "store/mdbtablereader.h"
#include "store/mdu_mycrypto.h"
#include "store/moduledb2.h"
#include "store/moduleplaysound.h"
#include "packs/packlocations.h"
#include "store/sdlaudiooutput.h"
#include "store/storeerror.h"
#include "study/effects/modtranseffects.h"

#include <QCoreApplication>
#include <QTimer>
#include <QDir>
#include <QTextStream>

#include <memory>
#include <optional>
#include <QGuiApplication>
#include <QScreen>

namespace ws {

namespace {

// One run of the program on one pack, from opening it to closing the window. Returns the
// exit status; `*switchTo` is set when the user chose a unit of another pack, after every
// file of this pack has been scrambled (the lock goes with the return). `*learner`: the child
// chosen in an earlier run of this process, who is not asked again after a pack switch.
int RunOnPack(WordStudyApplication& app, const QString& installed, const PackLocations& packs,
              const StartPack& start, std::optional<QString>* switchTo, qint64* learner) {
    // The conversions outlive everything that uses them: a failure anywhere below must
    // still be able to scramble what this run made plain.
    AppFolder folder(start.folder);
    const ContentLock lock(folder.root());
    const AppSettings settings = AppSettings::Load(folder);
    mdu_MyCrypto crypto(folder);
    FatalStop::Watch(&crypto);
    struct Unwatch {
        ~Unwatch() {
            FatalStop::CleanUp();
            FatalStop::Watch(nullptr);
        }
    } unwatch;
    // What a killed run left plain is scrambled before anything of this run is made plain.
    ContentSweep::Run(folder, crypto, settings.WordDatabaseName);

    SteppedTickClock clock;
    ThreadSleeper sleeper;
    uint64_t seed = 0;
    ClockRandom random = ClockRandom::FixedSeedFromEnvironment(&seed) ? ClockRandom(seed)
                                                                       : ClockRandom();
    QtPrompter prompter;
    for (const QString& notice : start.notices)
        prompter.Ask(notice, QStringLiteral("蓝桔英语"), PromptButtons::Ok,
                     PromptIcon::Information);
    DesktopUrlOpener urls;
    QtTimerFactory timers;
    QtEventPump pump(clock);
    QtModalShower modal;
    SdlAudioOutput audio;
    SoundWait soundWait;
    audio.SetWait(&soundWait);
    Services services{&clock, &sleeper, &random, &prompter, &urls,
                      &timers, &pump,    &modal,  &audio};

    MdbTableReader reader;
    // Filled in once the window exists; the reader's first load waits before it is shown.
    std::function<void()> warm;
    WarmingSleeper dbSleeper(sleeper, [&warm] {
        if (warm) warm();
    });
    ModuleDB2 db(folder, crypto, settings, reader, prompter, dbSleeper);
    ModulePlaySound sound(folder, crypto, audio, sleeper);
    modTransEffects effects(clock, pump, random);

    // Who learns in which pack: the window's session, which the recorder, the review, the
    // report and the class sync are handed and each hears change.
    Session session({0, start.name});
    // The child's results: per user, beside the per-user content copy, never content.
    // Answers name the pack they were given in: its name, empty for the sample pack (the
    // answers of a store from before packs were named go to the pack open at the upgrade).
    ProgressRecorder progress(
        std::make_unique<ProgressStore>(
            StoreTarget{StoreDriver::SQLite, ProgressStore::DefaultPath(), {},
                        StoreTarget::kWindowBusyTimeoutMs},
            start.name),
        std::function<QDateTime()>{}, &timers, &session);
    bool closeRequested = false;
    FormMain* shown = nullptr;
    const auto closeAsTheCloseBox = [&shown, &closeRequested] {
        closeRequested = true;
        if (shown) shown->close();
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    };
    const PackCatalog catalog(packs, installed);
    ChooserFlow packChooser(db, services, &catalog, start.name, [&](const QString& name) {
        *switchTo = name;
        // Leaves the chooser's caller first; then the window closes as the close box would
        // close it.
        QTimer::singleShot(0, &app, closeAsTheCloseBox);
    });
    packChooser.onPackRenamed = [&progress](const QString& from, const QString& to) {
        return progress.RenamePack(from, to);
    };
    LearnerSession learners(
        progress, modal,
        [&shown](const QString& title) {
            if (shown) shown->setWindowTitle(title);
        },
        learner);
    FormMainDeps deps{db, sound, effects, folder, crypto, settings, services, &progress};
    deps.packs = &packChooser;
    deps.packName = start.name;
    deps.learners = &learners;
    TodaysReview review(progress, session, {}, packs.ReviewSessionWords(kReviewSessionWords));
    deps.review = &review;
    const ClassSync* classSync = nullptr;
    deps.syncMark = [&classSync] { return classSync ? classSync->Mark() : QString(); };
    FormMain window(deps);
    warm = [&window, &db] { WarmWindowTexts(&window, db); };
    shown = &window;
    ProgressOpener opener(&window, progress, prompter,
                          [&learners, &window] { learners.ChooseAtStart(&window); });
    // The review's first read of every answer, on its own thread once the window is up.
    new AfterFirstPaint(&window, {[&progress, &review] {
                            if (progress.Open()) review.Preload(progress.store()->path());
                        }});
    const ClassSync sync(&window, ProgressStore::DefaultPath(), prompter, session);
    classSync = &sync;
    SetMainWindow(&window);
    // A signal, or the main window destroyed from outside, closes the program as the
    // close box would: the running transition ends, open dialogs close, every event loop
    // returns, and the files are scrambled below.
    SignalCloser closer([&] {
        switchTo->reset();
        closeAsTheCloseBox();
    });
    WindowLossWatch lossWatch(&window, closeAsTheCloseBox);
    std::unique_ptr<FirstPaintProbe> probe;
    if (FirstPaintProbe::Requested()) probe = std::make_unique<FirstPaintProbe>("Picture1");
    window.Form_Initialize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    // A signal handled during start-up (the first word's transition lets events run) has
    // closed the window before the event loop was running.
    const int status = closeRequested ? 0 : app.exec();
    SetMainWindow(nullptr);
    return status;
}

}  // namespace

int RunWordStudy(int argc, char** argv) {
    // The command line first: --help and the commands need no display.
    const CommandLine commands = WordStudyCommands();
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (args.value(0) == QLatin1String("--class-report") &&
        (args.size() == 1 || args[1].startsWith(QLatin1Char('-'))))
        return RunClassReport(argc, argv);
    if (!commands.Parse(args).startWindow) {
        // A command speaks the terminal's language: parsed again once its catalog is in.
        const QCoreApplication core(argc, argv);
        const ProgramTranslations translations({QString::fromLatin1(ProgramTranslations::kCatalog)},
                                               ProgramTranslations::When::ChineseLocale);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return commands.Execute(commands.Parse(args), out, err);
    }
    FontWarmup fontWarmup(SubsetFaces::DefaultFolder());
    WordStudyApplication app(argc, argv);
    ApplyDesignedLook();
    fontWarmup.Finish();
    InstallFontSubstitutions();
    PreloadStylePixmaps();
    const QtTranslations qtTranslations;
    const ProgramTranslations programTranslations({QString::fromLatin1(ProgramTranslations::kCatalog)},
                                                  ProgramTranslations::When::Always);
    const FontDatabaseWarmup fontDatabaseWarmup;
    const QString installed = ShippedSamplePack(QCoreApplication::applicationDirPath());
    const PackLocations packs(PackLocations::DefaultUserDataHome(),
                              PackLocations::DefaultUserConfigHome());
    // What a killed install or run left beside and in the user's packs.
    PackSweep::Run(packs);
    // The pack to return to when another one fails to open.
    std::optional<QString> fallback;
    qint64 learner = 0;
    for (;;) {
        std::optional<QString> switchTo;
        try {
            const StartPack start = StartPack::Choose(installed, packs);
            const int status = RunOnPack(app, installed, packs, start, &switchTo, &learner);
            if (!switchTo) return status;
            fallback = start.name;
        } catch (const UnitWithoutWords&) {
            FatalStop::CleanUp();
            if (!fallback) return 1;
        } catch (const AlreadyRunning& e) {
            // Another copy of the program works on the pack: nothing went wrong here.
            FatalStop::CleanUp();
            if (!fallback) {
                ShowMessageBox(e.message(), QStringLiteral("蓝桔英语"), PromptButtons::Ok,
                               PromptIcon::Information);
                return 1;
            }
            ShowMessageBox(QStringLiteral("无法打开所选的词库，仍学习原来的词库。\n\n") + e.message(),
                           QStringLiteral("蓝桔英语"), PromptButtons::Ok, PromptIcon::Information);
        } catch (const StoreError& e) {
            if (!fallback) FatalStop::Stop(e.message());
            ShowMessageBox(QStringLiteral("无法打开所选的词库，仍学习原来的词库。\n\n") + e.message(),
                           QStringLiteral("蓝桔英语"), PromptButtons::Ok, PromptIcon::Critical);
        } catch (const std::exception& e) {
            FatalStop::Stop(QString::fromLocal8Bit(e.what()));
        }
        if (!switchTo && fallback) {
            // The switch failed: back to the pack the program had, opened as at start-up.
            try {
                packs.SetLastChosen(*fallback);
            } catch (const StoreError& e) {
                FatalStop::Stop(e.message());
            }
            fallback.reset();
        }
    }
}

}  // namespace ws
