#pragma once

#include "barcommand.h"
#include "platformservices.h"

#include <QObject>
#include <QString>

#include <functional>

namespace aphorel {

class frmQuote;

// Runs the command of a bar button when a mouse button goes up on it. The About window and
// the help viewer are not this class's business: whoever builds them hands in how to show them.
class BarCommandRunner : public QObject {
    Q_OBJECT

public:
    BarCommandRunner(frmQuote& window, PlatformServices services);

    void setShowAbout(std::function<void()> showAbout) { m_showAbout = std::move(showAbout); }
    void setShowHelp(std::function<void()> showHelp) { m_showHelp = std::move(showHelp); }

    void run(BarCommand command);

    // The clipboard text of the quotation on show: topic, quotation, author and the product
    // line, separated by blank lines with CR LF breaks, nothing after the product line.
    QString copiedText() const;

private:
    void copy();

    frmQuote& m_window;
    PlatformServices m_services;
    std::function<void()> m_showAbout;
    std::function<void()> m_showHelp;
};

} // namespace aphorel
