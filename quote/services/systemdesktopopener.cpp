#include "systemdesktopopener.h"

#include <QDesktopServices>

namespace aphorel {

void SystemDesktopOpener::open(const QUrl& url)
{
    // Like the shell call it stands for, the answer is not used.
    QDesktopServices::openUrl(url);
}

} // namespace aphorel
