#include "shell/wordstudyrun.h"

#include "controls/dialogs.h"
#include "platform/qtservices.h"
#include "shell/chosenunitcarry.h"
#include "shell/contentlocation.h"
#include "shell/fatalstop.h"
#include "shell/firstpaintprobe.h"
#include "shell/fonts.h"
#include "shell/formmain.h"
#include "shell/progressopener.h"
#include "progress/progressrecorder.h"
#include "shell/signalcloser.h"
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
#include "store/sdlaudiooutput.h"
#include "store/storeerror.h"
#include "study/effects/modtranseffects.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace ws {

int RunWordStudy(int argc, char** argv) {
    WordStudyApplication app(argc, argv);
    InstallFontSubstitutions();

    // The conversions outlive everything that uses them: a failure anywhere below must
    // still be able to scramble what this run made plain.
    std::unique_ptr<AppFolder> folderHolder;
    std::unique_ptr<mdu_MyCrypto> cryptoHolder;
    try {
        const QString installed = QCoreApplication::applicationDirPath();
        const QString userHome =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/wordstudy");
        // A second copy must not refresh the per-user copy under a running first one.
        std::unique_ptr<ContentLock> userLock;
        if (!ContentLocation::IsWritablePack(installed)) {
            QDir().mkpath(userHome);
            userLock = std::make_unique<ContentLock>(userHome);
        }
        const ContentLocation::Resolved content =
            ContentLocation::Resolve(installed, userHome, &ChosenUnitCarry::Carry);
        folderHolder = std::make_unique<AppFolder>(content.folder);
        AppFolder& folder = *folderHolder;
        const ContentLock lock(folder.root());
        const AppSettings settings = AppSettings::Load(folder);
        cryptoHolder = std::make_unique<mdu_MyCrypto>(folder);
        mdu_MyCrypto& crypto = *cryptoHolder;
        FatalStop::Watch(&crypto);
        // What a killed run left plain is scrambled before anything of this run is made plain.
        ContentSweep::Run(folder, crypto, settings.WordDatabaseName);

        SteppedTickClock clock;
        ThreadSleeper sleeper;
        uint64_t seed = 0;
        ClockRandom random = ClockRandom::FixedSeedFromEnvironment(&seed) ? ClockRandom(seed)
                                                                           : ClockRandom();
        QtPrompter prompter;
        if (!content.keptCopy.isEmpty())
            prompter.Ask(ContentLocation::KeptCopyNotice(content.keptCopy),
                         QStringLiteral("蓝桔英语"), PromptButtons::Ok, PromptIcon::Information);
        DesktopUrlOpener urls;
        QtTimerFactory timers;
        QtEventPump pump(clock);
        QtModalShower modal;
        SdlAudioOutput audio;
        Services services{&clock, &sleeper, &random, &prompter, &urls,
                          &timers, &pump,    &modal,  &audio};

        MdbTableReader reader;
        ModuleDB2 db(folder, crypto, settings, reader, prompter, sleeper);
        ModulePlaySound sound(folder, crypto, audio, sleeper);
        modTransEffects effects(clock, pump, random);

        // The child's results: per user, beside the per-user content copy, never content.
        ProgressRecorder progress(std::make_unique<ProgressStore>(ProgressStore::DefaultPath()));
        FormMain window({db, sound, effects, folder, crypto, settings, services, &progress});
        ProgressOpener opener(&window, progress, prompter);
        SetMainWindow(&window);
        // A signal, or the main window destroyed from outside, closes the program as the
        // close box would: the running transition ends, open dialogs close, every event loop
        // returns, and the files are scrambled below.
        bool closeRequested = false;
        const auto closeAsTheCloseBox = [&window, &closeRequested] {
            closeRequested = true;
            window.close();
            QApplication::closeAllWindows();
            QCoreApplication::exit(0);
        };
        SignalCloser closer(closeAsTheCloseBox);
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
        FatalStop::CleanUp();
        return status;
    } catch (const UnitWithoutWords&) {
        FatalStop::CleanUp();
        return 1;
    } catch (const StoreError& e) {
        FatalStop::Stop(e.message());
    } catch (const std::exception& e) {
        FatalStop::Stop(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace ws
