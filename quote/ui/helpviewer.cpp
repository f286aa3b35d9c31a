#include "helpviewer.h"

#include "helptext.h"
#include "messageboxes.h"
#include "placement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace aphorel {

namespace {

const QString BoxTitle = QStringLiteral("Help");

// Where the file is, or an empty string when no folder holds it.
QString findHelpFile(const QString& helpFileName, const QStringList& searchFolders)
{
    for (const QString& folder : searchFolders) {
        const QFileInfo candidate(QDir(folder), helpFileName);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

QString missingFileText(const QString& helpFileName, const QStringList& searchFolders)
{
    QString text = QStringLiteral("Cannot find the help file \"%1\".\n\nIt was looked for in:").arg(helpFileName);
    for (const QString& folder : searchFolders)
        text += QStringLiteral("\n") + QDir::toNativeSeparators(QDir(folder).absolutePath());
    return text;
}

// Opening the file for reading is what the viewer itself will do next, so it is the test that
// counts: a file that exists but cannot be read is reported rather than shown blank.
bool isReadable(const QString& path, QString& errorText)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return true;
    errorText = file.errorString();
    return false;
}

} // namespace

HelpViewer* HelpViewer::showKeyword(QWidget* owner, MessageBoxes& messageBoxes, const QString& helpFileName,
                                    const QString& keyword, const QStringList& searchFolders)
{
    const QString path = findHelpFile(helpFileName, searchFolders);
    if (path.isEmpty()) {
        messageBoxes.show(missingFileText(helpFileName, searchFolders), MessageBoxStyle::Stop, BoxTitle);
        return nullptr;
    }
    QString errorText;
    if (!isReadable(path, errorText)) {
        messageBoxes.show(
            QStringLiteral("Cannot read the help file \"%1\":\n%2").arg(QDir::toNativeSeparators(path), errorText),
            MessageBoxStyle::Stop, BoxTitle);
        return nullptr;
    }

    // One viewer per owner, as the system viewer keeps one window per program.
    HelpViewer* viewer = owner ? owner->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    const bool isNew = viewer == nullptr;
    if (isNew)
        viewer = new HelpViewer(owner);
    viewer->showTopic(path, keyword);
    if (isNew)
        viewer->placeBeside(owner);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

QStringList HelpViewer::defaultSearchFolders()
{
    // Relative to the program rather than the configured prefix: a Debian package installs
    // under /usr whatever the build's prefix was.
    const QString programFolder = QCoreApplication::applicationDirPath();
    return { programFolder, QDir::cleanPath(programFolder + QStringLiteral("/" APHOREL_HELP_DIR_FROM_BINDIR)) };
}

HelpViewer::HelpViewer(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , m_browser(new HelpText(this))
    , m_contentsButton(new QPushButton(QStringLiteral("&Contents"), this))
    , m_backButton(new QPushButton(QStringLiteral("&Back"), this))
{
    // Owned by the program window, it closes with it; closing the viewer alone only hides it.
    setWindowTitle(QStringLiteral("Help"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    resize(520, 440);

    m_contentsButton->setAutoDefault(false);
    m_backButton->setAutoDefault(false);
    m_backButton->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_contentsButton);
    buttons->addWidget(m_backButton);
    buttons->addStretch();

    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_contentsButton, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(m_backButton, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_backButton, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    });
}

void HelpViewer::showTopic(const QString& path, const QString& keyword)
{
    QUrl topic = QUrl::fromLocalFile(path);
    topic.setFragment(keyword);
    // The file name does not say HTML, so the type is given.
    m_browser->setSource(topic, QTextDocument::HtmlResource);
    m_helpFilePath = path;
}

void HelpViewer::placeBeside(const QWidget* owner)
{
    // Beside the owner where the screen has room, so that the help hides none of the window
    // it explains; centred on the screen otherwise.
    const QScreen* screen = owner && owner->isVisible() ? monitorOf(*owner) : nullptr;
    if (!screen) {
        CenterForm(*this);
        return;
    }
    constexpr int Gap = 8;
    const QRect room = screen->availableGeometry();
    const QRect ownerPlace = shownFrameGeometry(*owner);
    int left = 0;
    if (ownerPlace.right() + Gap + width() <= room.right())
        left = ownerPlace.right() + Gap;
    else if (ownerPlace.left() - Gap - width() >= room.left())
        left = ownerPlace.left() - Gap - width();
    else {
        CenterForm(*this);
        return;
    }
    const int top = std::clamp(ownerPlace.top(), room.top(), std::max(room.top(), room.bottom() - height()));
    move(left, top);
}

void HelpViewer::showContents()
{
    showTopic(m_helpFilePath, QStringLiteral("Contents"));
}

} // namespace aphorel
