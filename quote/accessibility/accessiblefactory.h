#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace aphorel {

// What assistive technologies meet for the viewer's own controls, which Qt cannot tell from
// their kind: the bar buttons are push buttons, the date caption a check box, the About
// window's addresses links. Anything else gets Qt's own interface (nullptr here). Install with
// QAccessible::installFactory before the first window shows.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object);

} // namespace aphorel
