#include "systemcalendar.h"

#include <QCoreApplication>

#include <cstdio>

// Prints the quote viewer's month name for the month given, in the language the environment
// (LANG, LC_TIME, LC_ALL) makes the system's; a fresh process per language, since Qt reads
// the environment once.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QString name = aphorel::SystemCalendar().monthName(QString::fromLatin1(argv[1]).toInt());
    std::fputs(name.toUtf8().constData(), stdout);
    return 0;
}
