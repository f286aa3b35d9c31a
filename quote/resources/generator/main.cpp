/*
 * A command-line tool that writes the banner and the quote icons as PNG files into a folder,
 * creating the folder when it is missing. The exit status is 2 for wrong usage, and 1 when the
 * folder, the banner or any file fails. The 16 and 32 pixel icons are painted directly, and the
 * 48, 64, 128 and 256 pixel ones are enlarged copies of them.
 */
#include "banner.h"
#include "pixelrepeat.h"
#include "quoteicon.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

// Writes the quote viewer's pictures into a directory: quote-artgen output-directory maker-name
int main(int argc, char** argv)
{
    using namespace aphorel;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s output-directory maker-name\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes every missing parent folder.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const std::optional<QImage> banner = paintBanner(QString::fromUtf8(argv[2]));
    if (!banner) {
        std::fprintf(stderr, "the banner has no drawn letters for the maker's name \"%s\"\n", argv[2]);
        return 1;
    }
    const QImage icon32 = paintQuoteIcon(32);
    const QImage icon16 = paintQuoteIcon(16);
    // The desktop's larger icon sizes repeat the drawn pixels: 48 from 16, the rest from 32.
    const bool written = banner->save(out.filePath(QStringLiteral("banner.png")), "PNG")
        && icon32.save(out.filePath(QStringLiteral("aphorel-32.png")), "PNG")
        && icon16.save(out.filePath(QStringLiteral("aphorel-16.png")), "PNG")
        && repeatPixels(icon16, 3).save(out.filePath(QStringLiteral("aphorel-48.png")), "PNG")
        && repeatPixels(icon32, 2).save(out.filePath(QStringLiteral("aphorel-64.png")), "PNG")
        && repeatPixels(icon32, 4).save(out.filePath(QStringLiteral("aphorel-128.png")), "PNG")
        && repeatPixels(icon32, 8).save(out.filePath(QStringLiteral("aphorel-256.png")), "PNG");
    if (!written) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
