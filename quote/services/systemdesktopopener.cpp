#include "systemdesktopopener.h"

#include <QDesktopServices>

namespace aphorel {

void SystemDesktopOpener::openUrl(const QUrl& url)
{
    // Like the shell call it stands for, the answer is not used.
    QDesktopServices::openUrl(url);
}

} // namespace aphorel
