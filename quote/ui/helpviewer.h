#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace aphorel {

class MessageBoxes;

// Our stand-in for the system help viewer: a non-modal window owned by a program window that
// shows one topic of a help file, found by its keyword.
//
// A help file is HTML; each topic starts at a named anchor whose name is the topic's keyword,
// e.g. <a name="Contents"></a>, and topics link to each other with href="#Keyword".
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    // Shows the keyword's topic of the help file, in the owner's viewer window (made on first
    // use, then reused and raised). The file is looked for in each folder in turn; when it is
    // missing or unreadable, a box naming it says so and nothing else happens. Answers the
    // viewer, or nullptr when the file could not be shown.
    static HelpViewer* showKeyword(QWidget* owner, MessageBoxes& messageBoxes, const QString& helpFileName,
                                   const QString& keyword, const QStringList& searchFolders = defaultSearchFolders());

    // The program's own folder, then the installed data folder.
    static QStringList defaultSearchFolders();

    QTextBrowser* browser() const { return m_browser; }
    // The file on show, with its full path.
    QString helpFilePath() const { return m_helpFilePath; }

private:
    explicit HelpViewer(QWidget* owner);
    void showTopic(const QString& path, const QString& keyword);
    void placeBeside(const QWidget* owner);
    void showContents();

    QTextBrowser* m_browser;
    QPushButton* m_contentsButton;
    QPushButton* m_backButton;
    QString m_helpFilePath;
};

} // namespace aphorel
