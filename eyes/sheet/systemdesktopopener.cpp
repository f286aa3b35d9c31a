/*
 * Passes each URL straight to QDesktopServices and ignores its result.
 */
#include "systemdesktopopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace glowerbox {

void SystemDesktopOpener::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

} // namespace glowerbox
