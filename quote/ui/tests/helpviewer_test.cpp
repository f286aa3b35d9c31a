/*
 * Tests the help viewer's showKeyword entry point against the shipped help file and against files
 * written into temporary folders. A call takes an owner widget, a message-box sink, the help file
 * name, a keyword and an ordered list of folders. It returns a viewer, reused for the same owner
 * and scrolled to the keyword's anchor, or nullptr after a single stop box that names the file.
 * Whether a heading is in view is worked out from the browser's document layout and scroll bar,
 * not from screen pixels.
 */
#include "helpviewer.h"

#include "recordingmessageboxes.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "qtprinters.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace aphorel {

namespace {

const QString HelpFileName = QStringLiteral("Aphorel.hlp");
// The help file as it ships.
const QString ShippedHelpFolder = QStringLiteral(APHOREL_HELP_SOURCE_DIR);

class HelpViewerTest : public testing::Test {
protected:
    HelpViewer* show(const QString& keyword, const QStringList& folders = { ShippedHelpFolder })
    {
        return HelpViewer::showKeyword(&m_owner, m_boxes, HelpFileName, keyword, folders);
    }

    // Where a heading (not a link of the same text) lies in the viewer's visible area: its top in viewport pixels, or
    // nullopt when no block of the document has that text.
    static std::optional<int> headingTop(const HelpViewer& viewer, const QString& heading)
    {
        // Looks only at blocks with a heading level, so a contents link with the same text is
        // passed over.
        QTextBrowser* browser = viewer.browser();
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
            if (block.text() == heading && block.blockFormat().headingLevel() > 0) {
                const QRectF box = browser->document()->documentLayout()->blockBoundingRect(block);
                // Block top in document coordinates minus the scroll offset gives its top in the
                // viewport. For example, a heading at 600 with the scroll bar at 580 sits at 20.
                return static_cast<int>(box.top()) - browser->verticalScrollBar()->value();
            }
        }
        return std::nullopt;
    }

    static bool isInView(const HelpViewer& viewer, const QString& heading)
    {
        const std::optional<int> top = headingTop(viewer, heading);
        // The 10 px margin at the bottom means a heading that barely peeks in below does not count
        // as in view.
        return top && *top >= 0 && *top < viewer.browser()->viewport()->height() - 10;
    }

    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Viewers made by show become children of m_owner, so they are deleted with it.
    QWidget m_owner;
    RecordingMessageBoxes m_boxes;
};

} // namespace

TEST_F(HelpViewerTest, OpensTheShippedFileAtTheContentsTopic)
{
    // The owner is shown first, so the viewer opens beside a visible window.
    m_owner.show();
    HelpViewer* viewer = show(QStringLiteral("Contents"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_EQ(viewer->parentWidget(), &m_owner);
    EXPECT_EQ(viewer->windowModality(), Qt::NonModal) << "the main window would stop taking input";
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Aphorel Help"));
    EXPECT_EQ(viewer->browser()->source().fragment(), QStringLiteral("Contents"));
    EXPECT_TRUE(isInView(*viewer, QStringLiteral("Aphorel Help: Contents")));
}

struct TopicCase {
    const char* keyword;
    const char* heading;
    const char* mentions;
};

// Each topic the contents lists is reachable by its keyword, scrolled into view, and says
// what it is there for.
TEST_F(HelpViewerTest, EveryTopicOpensAtItsKeyword)
{
    // The owner is resized before any viewer opens, and all topics below reuse the single viewer
    // this owner gets.
    m_owner.resize(400, 300);
    const TopicCase topics[] = {
        { "Window", "The Aphorel window", "Quote for" },
        { "Buttons", "The buttons", "clipboard" },
        { "Random", "Random quotations", "Random Quotes" },
        { "Setting", "Where Aphorel keeps its setting", "Aphorel/Aphorel.ini" },
        { "About", "The About window", "e-mail" },
        { "Trouble", "When something goes wrong", "Aphorel.hlp" },
    };
    for (const TopicCase& topic : topics) {
        SCOPED_TRACE(topic.keyword);
        HelpViewer* viewer = show(QString::fromLatin1(topic.keyword));
        ASSERT_NE(viewer, nullptr);
        QTest::qWait(20); // the scroll to the anchor settles after layout
        EXPECT_TRUE(isInView(*viewer, QString::fromLatin1(topic.heading)));
        EXPECT_TRUE(viewer->browser()->toPlainText().contains(QString::fromLatin1(topic.mentions)));
    }
    // Random lies far enough down that the contents heading must have scrolled out of view. This
    // catches a viewer that opens at the top and stays there.
    HelpViewer* viewer = show(QStringLiteral("Random"));
    QTest::qWait(20);
    EXPECT_FALSE(isInView(*viewer, QStringLiteral("Aphorel Help: Contents"))) << "did not scroll to the topic";
}

TEST_F(HelpViewerTest, ButtonsTopicHasARowForEveryBarButton)
{
    HelpViewer* viewer = show(QStringLiteral("Buttons"));
    ASSERT_NE(viewer, nullptr);
    QStringList cells;
    for (QTextBlock block = viewer->browser()->document()->begin(); block.isValid(); block = block.next())
        cells.append(block.text());
    // Each caption must be a block of its own, as a table cell is, not just a substring of the
    // text.
    for (const char* caption : { "Close", "Copy", "Help", "About", "<<", "<", ">", ">>" })
        EXPECT_TRUE(cells.contains(QString::fromLatin1(caption))) << caption;
}

TEST_F(HelpViewerTest, KeepsOneViewerPerOwner)
{
    HelpViewer* first = show(QStringLiteral("Contents"));
    // The second call reuses the first viewer and moves it to the new keyword rather than opening
    // another.
    HelpViewer* again = show(QStringLiteral("Random"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(m_owner.findChildren<HelpViewer*>().size(), 1);

    QWidget otherOwner;
    HelpViewer* other = HelpViewer::showKeyword(&otherOwner, m_boxes, HelpFileName, QStringLiteral("Contents"),
                                                { ShippedHelpFolder });
    EXPECT_NE(other, first);
}

struct PlacementCase {
    const char* name;
    QPoint ownerPlace;
    enum class Side { Right, Left, Centred } side;
};

TEST_F(HelpViewerTest, OpensBesideItsOwnerWhereThereIsRoom)
{
    // Available geometry leaves out areas the desktop reserves, so a viewer placed inside it is
    // not hidden by them.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize ownerSize(200, 150);
    // An owner near the left edge gets its viewer on its right, and one near the right edge gets
    // it on its left. An owner in the middle has no room on either side, so its viewer is centred
    // on the screen within 2 px.
    const PlacementCase cases[] = {
        { "owner at the left", screen.topLeft() + QPoint(10, 10), PlacementCase::Side::Right },
        { "owner at the right", QPoint(screen.right() - 210, screen.top() + 10), PlacementCase::Side::Left },
        { "owner in the middle", screen.center() - QPoint(100, 75), PlacementCase::Side::Centred },
    };
    for (const PlacementCase& row : cases) {
        SCOPED_TRACE(row.name);
        QWidget owner;
        owner.setGeometry(QRect(row.ownerPlace, ownerSize));
        owner.show();
        HelpViewer* viewer = HelpViewer::showKeyword(&owner, m_boxes, HelpFileName, QStringLiteral("Contents"),
                                                     { ShippedHelpFolder });
        ASSERT_NE(viewer, nullptr);
        const QRect place = viewer->frameGeometry();
        switch (row.side) {
        case PlacementCase::Side::Right:
            EXPECT_GT(place.left(), owner.frameGeometry().right());
            EXPECT_TRUE(screen.contains(place));
            break;
        case PlacementCase::Side::Left:
            EXPECT_LT(place.right(), owner.frameGeometry().left());
            EXPECT_TRUE(screen.contains(place));
            break;
        case PlacementCase::Side::Centred:
            EXPECT_NEAR(place.center().x(), screen.center().x(), 2);
            EXPECT_NEAR(place.center().y(), screen.center().y(), 2);
            break;
        }
    }
}

TEST_F(HelpViewerTest, ReportsAMissingFileByName)
{
    // The empty folder has no help file, so the box must name the file in double quotes and the
    // folder searched, and no viewer is left behind.
    QTemporaryDir empty;
    const QString folder = empty.path();
    EXPECT_EQ(show(QStringLiteral("Contents"), { folder }), nullptr);
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    const RecordingMessageBoxes::Box& box = m_boxes.boxes().front();
    EXPECT_EQ(box.style, MessageBoxStyle::Stop);
    EXPECT_TRUE(box.text.contains(QStringLiteral("\"Aphorel.hlp\""))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(folder)) << box.text.toStdString();
    EXPECT_TRUE(m_owner.findChildren<HelpViewer*>().isEmpty());
}

TEST_F(HelpViewerTest, ReportsAnUnreadableFileByName)
{
    // The superuser can read files whatever their permissions, so the unreadable case cannot
    // happen for it.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not stop the superuser";
    QTemporaryDir folder;
    const QString path = folder.filePath(HelpFileName);
    writeFile(path, "<a name=\"Contents\"></a>Secret");
    // With every permission cleared, the file exists but cannot be opened, and the box names its
    // full path.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    EXPECT_EQ(show(QStringLiteral("Contents"), { folder.path() }), nullptr);
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(m_boxes.boxes().front().text.contains(path)) << m_boxes.boxes().front().text.toStdString();
}

TEST_F(HelpViewerTest, LooksInTheProgramFolderBeforeTheDataFolder)
{
    QTemporaryDir programFolder;
    QTemporaryDir dataFolder;
    writeFile(dataFolder.filePath(HelpFileName), "<a name=\"Contents\"></a><p>installed copy</p>");

    // The program folder, listed first, has no help file yet, so the search must go on to the data
    // folder.
    HelpViewer* viewer = show(QStringLiteral("Contents"), { programFolder.path(), dataFolder.path() });
    ASSERT_NE(viewer, nullptr) << "the data folder was not searched";
    EXPECT_EQ(viewer->helpFilePath(), dataFolder.filePath(HelpFileName));
    EXPECT_TRUE(viewer->browser()->toPlainText().contains(QStringLiteral("installed copy")));

    writeFile(programFolder.filePath(HelpFileName), "<a name=\"Contents\"></a><p>program copy</p>");
    // Once the program folder holds a copy, it wins, and the same owner's viewer loads it from
    // there.
    viewer = show(QStringLiteral("Contents"), { programFolder.path(), dataFolder.path() });
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->helpFilePath(), programFolder.filePath(HelpFileName));
    EXPECT_TRUE(viewer->browser()->toPlainText().contains(QStringLiteral("program copy")));
}

TEST_F(HelpViewerTest, DefaultFoldersAreTheProgramFolderThenTheDataFolder)
{
    const QStringList folders = HelpViewer::defaultSearchFolders();
    ASSERT_EQ(folders.size(), 2);
    // The first folder is the running program's own directory, and the second ends in "/aphorel".
    EXPECT_EQ(folders.at(0), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(folders.at(1).endsWith(QStringLiteral("/aphorel"))) << folders.at(1).toStdString();
}

} // namespace aphorel
