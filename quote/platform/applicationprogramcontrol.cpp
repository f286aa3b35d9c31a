/*
 * Ends the program by making Qt's event loop return zero.
 */
#include "applicationprogramcontrol.h"

#include <QCoreApplication>

void ApplicationProgramControl::endProgram()
{
    QCoreApplication::exit(0);
}
