#include "barbutton.h"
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

TEST(Accessibility, BarButtonsSayWhatTheyDo)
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
    }
}

TEST(Accessibility, QuotationAndDateCaptionAreReadAsShown)
{
    FakeServices fakes;
    fakes.calendar.setToday({ 2025, 3, 14 });
    frmQuote window(fakes.services());
    window.Load();
    const std::map<const QObject*, Spoken> tree = walk(window);
    const QLabel* labels[] = { window.Label1(0), window.Label1(1), window.Label1(2), window.TheDate() };
    for (const QLabel* label : labels) {
        const auto found = tree.find(label);
        ASSERT_NE(found, tree.end()) << label->text().toStdString();
        EXPECT_FALSE(found->second.name.isEmpty());
        EXPECT_EQ(found->second.name, label->text());
    }
    EXPECT_EQ(tree.at(window.TheDate()).name, QStringLiteral("Quote for March 14"));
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
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
