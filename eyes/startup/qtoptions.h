#pragma once

class QCommandLineParser;

namespace glowerbox {

// Makes the parser accept, without listing them in the help, the options QApplication and its
// X11 platform take from the command line themselves, so that they are not taken for mistakes.
// The viewer keeps a twin in quote/startup/qtoptions.h.
void acceptQtOptions(QCommandLineParser& parser);

} // namespace glowerbox
