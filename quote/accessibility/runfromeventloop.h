#pragma once

#include <QObject>
#include <QTimer>

#include <utility>

namespace aphorel {

// Runs work once control is back in the event loop, unless context is gone by then.
template <typename Work>
void RunFromEventLoop(QObject* context, Work&& work)
{
    // The single-shot timer deletes itself once fired, which clang's analyzer cannot follow into
    // Qt; it would name a leak that is none.
#ifndef __clang_analyzer__
    QTimer::singleShot(0, context, std::forward<Work>(work));
#else
    static_cast<void>(context);
    static_cast<void>(work);
#endif
}

} // namespace aphorel
