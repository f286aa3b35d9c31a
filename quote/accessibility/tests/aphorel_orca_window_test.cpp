#include "orcascreenreader.h"
#include "quotebuildsettings.h"
#include "xsession.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The viewer as Orca speaks it to a blind user: Orca itself runs on the test's session, and
// what it says is checked as it says it.

namespace aphorel {

using namespace std::chrono_literals;

namespace {

const QString mainTitle = QStringLiteral("Kestrova Aphorel  ");
const QString press = QStringLiteral("Press");
// Orca answers within a second on an idle machine; a loaded one takes many times that.
constexpr auto Deadline = 60s;

class AphorelOrca : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.isRunning());
        ASSERT_TRUE(m_orca.error().isEmpty()) << m_orca.error().toStdString();
        m_session.movePointer(0, 0);
    }

    // Starts the viewer, brings its window to the front and answers it as the accessibility
    // bus shows it.
    Accessible startAphorel(const QProcessEnvironment& extraEnvironment = {})
    {
        QProcessEnvironment environment = ScreenReader::programEnvironment();
        environment.insert(extraEnvironment);
        m_session.start(QStringLiteral(APHOREL_PATH), {}, {}, environment);
        m_application = m_orca.reader().waitForApplication(QStringLiteral("aphorel"), Deadline);
        const QString window = m_session.waitForWindow(mainTitle, Deadline);
        if (window.isEmpty())
            return {};
        m_session.activate(window);
        return m_application.find(named(mainTitle));
    }

    QString quotation(const Accessible& window) const
    {
        const std::vector<Accessible> labels = window.findAll(withRole(ATSPI_ROLE_LABEL));
        return labels.size() == 3 ? labels[1].name() : QString();
    }

    // What Orca says of the window, which names its title first.
    QString waitForWindowSpoken() { return m_orca.waitForSpeechContaining(mainTitle.trimmed(), Deadline); }

    std::string spoken() { return m_orca.describeSpoken().toStdString(); }

    XSession m_session;
    OrcaScreenReader m_orca { m_session };
    Accessible m_application;
};

} // namespace

// As the window opens Orca reads it as a dialog: its title, then the topic, the quotation, the
// author and the date caption.
TEST_F(AphorelOrca, OpeningTheViewerSpeaksItsQuotation)
{
    const Accessible window = startAphorel();
    ASSERT_FALSE(window.isNull()) << "no main window";
    const QString said = waitForWindowSpoken();
    ASSERT_FALSE(said.isEmpty()) << "Orca said nothing of the window: " << spoken();
    for (const Accessible& label : window.findAll(withRole(ATSPI_ROLE_LABEL)))
        EXPECT_TRUE(said.contains(label.name().simplified()))
            << label.name().toStdString() << " in " << said.toStdString();
    EXPECT_TRUE(said.contains(window.find(withRole(ATSPI_ROLE_CHECK_BOX)).name())) << said.toStdString();
}

// Next Quote pressed as flat review or voice control presses it: Orca speaks the new quotation.
// The date caption's toggle: Orca speaks the new mode.
TEST_F(AphorelOrca, NextQuoteAndTheCaptionSpeakWhatTheyChanged)
{
    const Accessible window = startAphorel();
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(waitForWindowSpoken().isEmpty()) << spoken();
    const QString before = quotation(window);

    m_orca.forgetSpoken();
    ASSERT_TRUE(window.find(named(QStringLiteral("Next Quote"))).doAction(press));
    QString after;
    ASSERT_TRUE(m_orca.reader().waitUntil([&] { return (after = quotation(window)) != before; }, Deadline));
    EXPECT_FALSE(m_orca.waitForSpeechContaining(after.simplified(), Deadline).isEmpty())
        << "the new quotation was not spoken: " << spoken();

    m_orca.forgetSpoken();
    ASSERT_TRUE(window.find(withRole(ATSPI_ROLE_CHECK_BOX)).doAction(QStringLiteral("Toggle")));
    EXPECT_FALSE(m_orca.waitForSpeechContaining(QStringLiteral("Random Quotes"), Deadline).isEmpty())
        << "the new mode was not spoken: " << spoken();
}

// Tab in the About window reaches the addresses, each spoken as a link, and Return opens one.
TEST_F(AphorelOrca, TabInAboutReachesALinkSpokenAsALink)
{
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString opened = tools.filePath(QStringLiteral("opened.txt"));
    QFile opener(tools.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
    opener.close();
    ASSERT_TRUE(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment path;
    path.insert(QStringLiteral("PATH"), tools.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));

    const Accessible window = startAphorel(path);
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(waitForWindowSpoken().isEmpty()) << spoken();
    m_orca.forgetSpoken();
    ASSERT_TRUE(window.find(named(QStringLiteral("About"))).doAction(press));
    ASSERT_FALSE(m_orca.waitForSpeechContaining(QStringLiteral("OK push button"), Deadline).isEmpty())
        << "the About window's OK button was not spoken: " << spoken();

    const QString email = QString::fromUtf8(BuildSettings::ContactEmail);
    const auto spokenAsLink = [&](const QString& said) {
        return said.contains(email) && said.contains(QStringLiteral("link"));
    };
    // From OK the postal address, then the e-mail address. Each Tab waits for what Orca says of
    // the place it reached, past its echo of the key.
    bool reached = false;
    for (int tab = 0; tab < 3 && !reached; ++tab) {
        m_orca.forgetSpoken();
        m_session.key(QStringLiteral("Tab"));
        ASSERT_FALSE(
            m_orca.waitForSpeech([](const QString& said) { return said.trimmed() != QStringLiteral("tab"); }, Deadline)
                .isEmpty())
            << "Orca said nothing of what Tab reached: " << spoken();
        reached = !m_orca.waitForSpeech(spokenAsLink, 2s).isEmpty();
    }
    ASSERT_TRUE(reached) << "Tab reached no link spoken as one: " << spoken();

    m_session.key(QStringLiteral("Return"));
    const auto openedAddresses = [&] {
        QFile record(opened);
        return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()).trimmed() : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return !openedAddresses().isEmpty(); }, Deadline));
    EXPECT_EQ(openedAddresses(), QStringLiteral("mailto:") + email);
}

// Help opens with its title and its first line spoken, not the whole help file at once, and
// an arrow key reads the next line.
TEST_F(AphorelOrca, HelpSpeaksItsTitleAndFirstLineThenALineAtATime)
{
    const Accessible window = startAphorel();
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(waitForWindowSpoken().isEmpty()) << spoken();
    m_orca.forgetSpoken();
    ASSERT_TRUE(window.find(named(QStringLiteral("Help"))).doAction(press));
    ASSERT_FALSE(m_orca.waitForSpeechContaining(QStringLiteral("Aphorel Help: Contents"), Deadline).isEmpty())
        << "the help's first line was not spoken: " << spoken();

    m_orca.forgetSpoken();
    m_session.key(QStringLiteral("Down"));
    const QString next = m_orca.waitForSpeechContaining(QStringLiteral("Aphorel shows you"), Deadline);
    EXPECT_FALSE(next.isEmpty()) << "Down read no next line: " << spoken();
    // A line on the screen, not the paragraph and the rest of the file.
    EXPECT_LT(next.size(), 120) << next.toStdString();
    for (const QString& said : m_orca.spoken())
        EXPECT_LT(said.size(), 500) << "a long utterance: " << said.left(200).toStdString();
}

} // namespace aphorel
