// The window's load against real settings files: each class of stored text gives its mode, or
// the two error boxes with the file left as it was; only a click on the date caption writes.
#include "fakeservices.h"
#include "filecontent.h"
#include "frmquote.h"
#include "inisettingsstore.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace aphorel {

namespace {

// The three results a load can have: Dated shows today's caption, Random shows "Random Quotes",
// and TwoBoxes shows a "Warning!" box then an "Error" box and leaves the mode dated.
enum class Outcome { Dated, Random, TwoBoxes };

struct FileCase {
    const char* name;
    QByteArray content;
    Outcome outcome;
};

// The real store in a folder of its own; every other service a fake.
struct RealSettingsServices {
    // The store is rooted in the given folder, so each row reads and writes only its own temporary
    // file.
    explicit RealSettingsServices(const QString& root)
        : store(root)
    {
    }
    // Only the settings store is real; every other service comes from the fakes, in the order
    // PlatformServices takes them.
    PlatformServices services()
    {
        return { fakes.calendar,        fakes.clipboard,     fakes.clock,
                 fakes.desktopOpener,   fakes.instanceGuard, fakes.messageBoxes,
                 fakes.programControl,  fakes.randomSource,  store,
                 fakes.stringResources, fakes.windowFinder };
    }
    FakeServices fakes;
    IniSettingsStore store;
};

} // namespace

TEST(RandomSettingLoad, EachClassOfStoredTextGivesItsModeAndOnlyTheClickWrites)
{
    // Stored values are judged by value, not by text: "1e3" is on and "-0.0" is off; "TRUE" and
    // "false" are read as words. "yes", empty, blank, "&H10", "1e400" and raw bytes are each
    // expected to give the two boxes.
    const FileCase cases[] = {
        { "no file", {}, Outcome::Dated },
        { "stored on", "[Info]\nRandom=-1\n", Outcome::Random },
        { "stored off", "[Info]\nRandom=0\n", Outcome::Dated },
        { "a number by hand", "[Info]\nRandom = 1e3 \n", Outcome::Random },
        { "zero by hand", "[Info]\nRandom=-0.0\n", Outcome::Dated },
        { "a word in capitals", "[Info]\nRandom=TRUE\n", Outcome::Random },
        { "false", "[Info]\nRandom=false\n", Outcome::Dated },
        { "on past a stray line", "[Info]\nRandom=-1\nstray\n", Outcome::Random },
        { "yes", "[Info]\nRandom=yes\nOther=kept\n", Outcome::TwoBoxes },
        { "empty", "[Info]\nRandom=\n", Outcome::TwoBoxes },
        { "blanks", "[Info]\nRandom=\"   \"\n", Outcome::TwoBoxes },
        { "hexadecimal", "[Info]\nRandom=&H10\n", Outcome::TwoBoxes },
        { "huge", "[Info]\nRandom=1e400\n", Outcome::TwoBoxes },
        { "raw bytes", "[Info]\nRandom=\x01\xff\xfe\n", Outcome::TwoBoxes },
    };
    for (const FileCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A new folder, store and window for each row, so no file or state carries over to the
        // next row.
        QTemporaryDir root;
        RealSettingsServices platform(root.path());
        const QString path = platform.store.filePath(QStringLiteral("Aphorel"));
        // isNull rather than isEmpty: only the "no file" row leaves its content default-built, and
        // for it no file is written at all.
        if (!row.content.isNull()) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(row.content);
        }
        // With today fixed at 14 March 2025, a dated load must show exactly "Quote for March 14".
        platform.fakes.calendar.setToday({ 2025, 3, 14 });
        frmQuote window(platform.services());
        window.Load();

        const auto& boxes = platform.fakes.messageBoxes.boxes();
        switch (row.outcome) {
        case Outcome::Dated:
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_FALSE(window.selection().isRandom());
            EXPECT_EQ(window.TheDate()->text().toStdString(), "Quote for March 14");
            break;
        case Outcome::Random:
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_TRUE(window.selection().isRandom());
            EXPECT_EQ(window.TheDate()->text().toStdString(), "Random Quotes");
            break;
        case Outcome::TwoBoxes:
            ASSERT_EQ(boxes.size(), 2);
            EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("\r13\r"))) << boxes[0].text.toStdString();
            EXPECT_EQ(boxes[0].title.toStdString(), "Warning!");
            EXPECT_EQ(boxes[1].title.toStdString(), "Error");
            EXPECT_FALSE(window.selection().isRandom());
            break;
        }
        // Even a load that shows error boxes must leave the file byte for byte as it was.
        EXPECT_EQ(contentOf(path), row.content) << "the load changed the settings file";

        // The click stores the new mode, off the window's thread, and the next load reads it back.
        const bool wasRandom = window.selection().isRandom();
        // The click flips the mode at once, while the store is written later, so the check below
        // waits up to 5000 ms for the new value.
        QTest::mouseClick(window.TheDate(), Qt::LeftButton, {}, QPoint(20, 5));
        EXPECT_EQ(window.selection().isRandom(), !wasRandom);
        // Turning random on stores -1 and turning it off stores 0, the same forms as the texts in
        // the table; a two-box row starts dated, so its click stores -1.
        const QString wanted = wasRandom ? QStringLiteral("0") : QStringLiteral("-1");
        const auto stored = [&] {
            // The default "none" tells a missing key apart from any stored value.
            return platform.store.read(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Random"),
                                       QStringLiteral("none"));
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == wanted; }, 5000)) << stored().toStdString();
        // Only the "yes" row has Other=kept: the write must keep the section's other keys, even
        // after a load that rejected its Random value.
        if (row.content.contains("Other=kept")) {
            EXPECT_EQ(platform.store
                          .read(QStringLiteral("Aphorel"), QStringLiteral("Info"), QStringLiteral("Other"), QString())
                          .toStdString(),
                      "kept");
        }
    }
}

} // namespace aphorel
