/*
 * Ends the program by asking the running Qt event loop to return 0.
 */
#include "applicationprogramcontrol.h"

#include <QCoreApplication>

namespace aphorel {

void ApplicationProgramControl::endProgram()
{
    QCoreApplication::exit(0);
}

} // namespace aphorel
