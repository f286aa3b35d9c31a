/*
 * Turns a bar button release into its command. The window's barButtonReleased signal carries the
 * button index, which is cast to BarCommand and dispatched by run. Navigation commands first bring
 * the window's selection up to the current date and then load the target it computes. Close and
 * copy go through the platform services, and About and Help run only if someone has handed in a
 * function for them.
 */
#include "barcommandrunner.h"

#include "clipboard.h"
#include "frmquote.h"
#include "programcontrol.h"
#include "quotebuildsettings.h"
#include "stepbystep.h"

#include <QLabel>

namespace aphorel {

BarCommandRunner::BarCommandRunner(frmQuote& window, PlatformServices services)
    : QObject(&window)
    , m_window(window)
    , m_services(services)
{
    // The cast depends on BarCommand values equal to button indices. An index outside 0 to 7
    // matches no case in run, so nothing happens.
    connect(&window, &frmQuote::barButtonReleased, this, [this](int index) { run(static_cast<BarCommand>(index)); });
}

void BarCommandRunner::run(BarCommand command)
{
    // Every failure inside a command is passed over; LoadQuote handles its own.
    const QuoteSelection& selection = m_window.selection();
    switch (command) {
    case BarCommand::Close:
        tryStep([this] { m_services.programControl.endProgram(); });
        break;
    case BarCommand::About:
        if (m_showAbout)
            tryStep(m_showAbout);
        break;
    case BarCommand::Copy:
        copy();
        break;
    case BarCommand::First:
        // Catching up first makes the target follow today's month, not a month that has already
        // ended.
        m_window.catchUpWithDate();
        tryStep([&] { m_window.LoadQuote(selection.firstTarget()); });
        break;
    case BarCommand::Previous:
        m_window.catchUpWithDate();
        tryStep([&] { m_window.LoadQuote(selection.previousTarget()); });
        break;
    case BarCommand::Next:
        m_window.catchUpWithDate();
        tryStep([&] { m_window.LoadQuote(selection.nextTarget()); });
        break;
    case BarCommand::Today:
        m_window.catchUpWithDate();
        tryStep([&] { m_window.LoadQuote(selection.todayTarget()); });
        break;
    case BarCommand::Help:
        if (m_showHelp)
            tryStep(m_showHelp);
        break;
    }
}

QString BarCommandRunner::copiedText() const
{
    // For example, the result is topic, a blank line, quotation, a blank line, author, a blank
    // line, and then the maker and product names joined by a space.
    const QString lineBreaks = QStringLiteral("\r\n\r\n");
    return m_window.Label1(0)->text() + lineBreaks + m_window.Label1(1)->text() + lineBreaks
        + m_window.Label1(2)->text() + lineBreaks + QString::fromUtf8(BuildSettings::Maker) + QLatin1Char(' ')
        + QString::fromUtf8(BuildSettings::Product);
}

void BarCommandRunner::copy()
{
    // The clear and the setText each run in their own tryStep, in that order.
    tryStep([this] { m_services.clipboard.clear(); });
    tryStep([this] { m_services.clipboard.setText(copiedText()); });
}

} // namespace aphorel
