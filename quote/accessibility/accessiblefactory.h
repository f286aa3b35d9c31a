#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace aphorel {

// What assistive technologies meet for the viewer's own controls, which Qt cannot tell from
// their kind: the main window is a dialog that reads what it shows and says what its commands
// change, its quote labels belong together, the bar buttons are push buttons, the date
// caption a check box, the About window's addresses links, the help page a document read
// line by line. Anything else gets Qt's own
// interface (nullptr here). Install with QAccessible::installFactory before the first window
// is made: an interface, once asked for, is kept for the object's life.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object);

} // namespace aphorel
