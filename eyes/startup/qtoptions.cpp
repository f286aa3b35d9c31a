#include "qtoptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace glowerbox {

namespace {

struct QtOption {
    const char* name;
    bool takesValue;
};

// Qt 6's QCoreApplication, QGuiApplication, QApplication and xcb platform, each of which
// removes these from argv (with a leading "-" or "--"; "-style=fusion" works too).
constexpr QtOption qtOptions[] = {
    { "qmljsdebugger", true }, { "platform", true },     { "platformpluginpath", true },
    { "platformtheme", true }, { "plugin", true },       { "qwindowgeometry", true },
    { "qwindowicon", true },   { "qwindowtitle", true }, { "reverse", false },
    { "session", true },       { "testability", false }, { "display", true },
    { "name", true },          { "nograb", false },      { "dograb", false },
    { "visual", true },        { "geometry", true },     { "icon", true },
    { "title", true },         { "style", true },        { "stylesheet", true },
    { "widgetcount", false },
};

} // namespace

void acceptQtOptions(QCommandLineParser& parser)
{
    for (const QtOption& qtOption : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.name), QString(),
                                  qtOption.takesValue ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace glowerbox
