#include "systemdesktopopener.h"

#include <QDesktopServices>
#include <QUrl>

void SystemDesktopOpener::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
