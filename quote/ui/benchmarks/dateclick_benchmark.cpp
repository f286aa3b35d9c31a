// A click on the date caption with a settings file at the size limit, 1 MiB of a comment (0) or
// of keys (1) before the setting: how long the window takes to show the new mode, and how long
// the save that follows it off the window's thread takes (which the click once waited for).
// Run with QT_QPA_PLATFORM=offscreen.
#include "fakeservices.h"
#include "frmquote.h"
#include "inisettingsstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace aphorel {

namespace {

const QString Application = QStringLiteral("Aphorel");

enum class Filler { Comment, Keys };

QByteArray fileAtTheLimit(Filler filler)
{
    const QByteArray setting = "\n[Info]\nRandom=0\n";
    const qsizetype room = IniSettingsStore::SizeLimit - setting.size() - 64;
    if (filler == Filler::Comment)
        return "; " + QByteArray(room, 'x') + setting;
    QByteArray keys = "[Other]\n";
    for (int key = 0; keys.size() < room; ++key)
        keys += "key" + QByteArray::number(key) + "=value\n";
    return keys + setting;
}

struct LargeSettings {
    explicit LargeSettings(Filler filler)
        : store(folder.path())
    {
        const QString path = store.filePath(Application);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(fileAtTheLimit(filler));
    }
    QString stored() { return store.read(Application, QStringLiteral("Info"), QStringLiteral("Random"), {}); }

    QTemporaryDir folder;
    IniSettingsStore store;
};

void ClickRedrawsTheCaption(benchmark::State& state)
{
    LargeSettings settings(static_cast<Filler>(state.range(0)));
    FakeServices fakes;
    PlatformServices services { fakes.calendar,      fakes.clipboard,       fakes.clock,          fakes.desktopOpener,
                                fakes.instanceGuard, fakes.messageBoxes,    fakes.programControl, fakes.randomSource,
                                settings.store,      fakes.stringResources, fakes.windowFinder };
    fakes.calendar.setToday({ 2025, 3, 14 });
    frmQuote window(services);
    window.Load();
    window.show();
    for (auto _ : state) {
        const QString before = window.TheDate()->text();
        QTest::mouseClick(window.TheDate(), Qt::LeftButton, {}, QPoint(20, 5));
        window.TheDate()->repaint();
        state.PauseTiming();
        if (window.TheDate()->text() == before)
            state.SkipWithError("the caption did not change");
        // The save follows before the next click, so each click finds the file at rest.
        const QString wanted = window.selection().isRandom() ? QStringLiteral("-1") : QStringLiteral("0");
        while (settings.stored() != wanted)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
    }
}
BENCHMARK(ClickRedrawsTheCaption)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void SaveFollowingTheClick(benchmark::State& state)
{
    LargeSettings settings(static_cast<Filler>(state.range(0)));
    bool on = false;
    for (auto _ : state) {
        on = !on;
        settings.store.write(Application, QStringLiteral("Info"), QStringLiteral("Random"),
                             on ? QStringLiteral("-1") : QStringLiteral("0"));
    }
}
BENCHMARK(SaveFollowingTheClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

} // namespace aphorel

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
