#include "accessiblefactory.h"
#include "barbutton.h"
#include "barcommandrunner.h"
#include "eyeswindow.h"
#include "fakeservices.h"
#include "frmabout.h"
#include "frmquote.h"
#include "quotebuildsettings.h"
#include "resourceeyeimages.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>

// What a screen reader finds when it walks each window's accessibility tree from the top.

namespace {

using aphorel::BarCommandRunner;
using aphorel::FakeServices;
using aphorel::frmAbout;
using aphorel::frmQuote;
using glowerbox::EyesWindow;
using glowerbox::ResourceEyeImages;
namespace BuildSettings = aphorel::BuildSettings;

struct Spoken {
    QString name;
    QString description;
};

// Every object reachable from the window's interface, with what it says.
std::map<const QObject*, Spoken> walk(QWidget& window)
{
    std::map<const QObject*, Spoken> found;
    std::vector<QAccessibleInterface*> pending = { QAccessible::queryAccessibleInterface(&window) };
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        if (!node || !node->isValid())
            continue;
        found[node->object()] = { node->text(QAccessible::Name), node->text(QAccessible::Description) };
        for (int index = 0; index < node->childCount(); ++index)
            pending.push_back(node->child(index));
    }
    return found;
}

struct BarButtonSpeech {
    int index;
    const char* name;
    const char* description; // the button's hint
};

// Each bar button is a push button that a screen reader meets once: its caption and hover frame
// inside are no objects of their own, and it takes no keyboard focus, as the bar has none.
TEST(Accessibility, BarButtonsArePushButtonsThatSayWhatTheyDo)
{
    FakeServices fakes;
    frmQuote window(fakes.services());
    window.Load();
    const std::map<const QObject*, Spoken> tree = walk(window);
    const BarButtonSpeech expected[] = {
        { 0, "Close", "Close Aphorel" },           { 1, "About", "Information about Aphorel" },
        { 2, "Copy", "Copy Quote to Clipboard" },  { 3, "First Quote", "First Quote" },
        { 4, "Previous Quote", "Previous Quote" }, { 5, "Next Quote", "Next Quote" },
        { 6, "Today's Quote", "Today's Quote" },   { 7, "Help", "" },
    };
    for (const BarButtonSpeech& button : expected) {
        SCOPED_TRACE(button.index);
        const auto found = tree.find(window.pic(button.index));
        ASSERT_NE(found, tree.end()) << "not in the tree";
        EXPECT_EQ(found->second.name, QString::fromUtf8(button.name));
        EXPECT_EQ(found->second.description, QString::fromUtf8(button.description));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(window.pic(button.index));
        EXPECT_EQ(node->role(), QAccessible::Button);
        EXPECT_EQ(node->childCount(), 0);
        EXPECT_FALSE(node->state().focusable);
        ASSERT_NE(node->actionInterface(), nullptr);
        EXPECT_EQ(node->actionInterface()->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    }
    EXPECT_FALSE(tree.count(window.lblCaption(0))) << "the caption is met beside its button";
}

// The press runs from the event loop, so the assistive technology has its answer first, and
// through the command the mouse runs.
TEST(Accessibility, PressingABarButtonRunsItsCommand)
{
    FakeServices fakes;
    frmQuote window(fakes.services());
    window.Load();
    BarCommandRunner commands(window, fakes.services());
    QAccessibleInterface* copy = QAccessible::queryAccessibleInterface(window.pic(2));
    ASSERT_NE(copy->actionInterface(), nullptr);

    copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(fakes.clipboard.text().isEmpty()) << "ran before the answer";
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.clipboard.text(), commands.copiedText());
}

TEST(Accessibility, QuotationIsReadAsShown)
{
    FakeServices fakes;
    fakes.calendar.setToday({ 2025, 3, 14 });
    frmQuote window(fakes.services());
    window.Load();
    const std::map<const QObject*, Spoken> tree = walk(window);
    for (int index : { 0, 1, 2 }) {
        const QLabel* label = window.Label1(index);
        const auto found = tree.find(label);
        ASSERT_NE(found, tree.end()) << label->text().toStdString();
        EXPECT_FALSE(found->second.name.isEmpty());
        EXPECT_EQ(found->second.name, label->text());
    }
}

// The date caption is a check box named by the caption as shown, checked in random mode, that
// tells what checking it means as its description and toggles the mode as a click does.
TEST(Accessibility, DateCaptionIsACheckBoxNamedAsShown)
{
    FakeServices fakes;
    fakes.calendar.setToday({ 2025, 3, 14 });
    frmQuote window(fakes.services());
    window.Load();
    QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(window.TheDate());
    EXPECT_EQ(caption->role(), QAccessible::CheckBox);
    EXPECT_EQ(caption->text(QAccessible::Name), QStringLiteral("Quote for March 14"));
    EXPECT_EQ(caption->text(QAccessible::Description), QStringLiteral("Random quotes"));
    EXPECT_TRUE(caption->state().checkable);
    EXPECT_FALSE(caption->state().checked);
    ASSERT_NE(caption->actionInterface(), nullptr);

    caption->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(window.selection().isRandom());
    EXPECT_TRUE(caption->state().checked);
    EXPECT_EQ(caption->text(QAccessible::Name), QStringLiteral("Random Quotes"));
}

TEST(Accessibility, AboutWindowLinksNameTheirAddresses)
{
    FakeServices fakes;
    QWidget mainWindow;
    frmAbout about(fakes.services(), &mainWindow);
    about.Load();
    const std::map<const QObject*, Spoken> tree = walk(about);
    ASSERT_TRUE(tree.count(about.email()));
    ASSERT_TRUE(tree.count(about.url()));
    EXPECT_EQ(tree.at(about.email()).name, QString::fromUtf8(BuildSettings::ContactEmail));
    EXPECT_EQ(tree.at(about.url()).name, QString::fromUtf8(BuildSettings::WebAddress));

    for (QLabel* link : { about.email(), about.url() }) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(link);
        EXPECT_EQ(node->role(), QAccessible::Link);
        ASSERT_NE(node->actionInterface(), nullptr);
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.desktopOpener.opened(),
              (QList<QUrl> { QUrl(QStringLiteral("mailto:") + QString::fromUtf8(BuildSettings::ContactEmail)),
                             QUrl(QString::fromUtf8(BuildSettings::WebAddress)) }));
}

TEST(Accessibility, EyesWindowIsNamed)
{
    EyesWindow window(ResourceEyeImages());
    const std::map<const QObject*, Spoken> tree = walk(window);
    ASSERT_TRUE(tree.count(&window));
    EXPECT_EQ(tree.at(&window).name, QStringLiteral("Glowerkin '95"));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QAccessible::installFactory(aphorel::AccessibleFactory);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
