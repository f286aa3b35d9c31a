#include "banner.h"
#include "quoteicon.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

// Writes the quote viewer's pictures into a directory: quote-artgen output-directory maker-name
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s output-directory maker-name\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const std::optional<QImage> banner = paintBanner(QString::fromUtf8(argv[2]));
    if (!banner) {
        std::fprintf(stderr, "the banner has no drawn letters for the maker's name \"%s\"\n", argv[2]);
        return 1;
    }
    const bool written = banner->save(out.filePath(QStringLiteral("banner.png")), "PNG")
        && paintQuoteIcon(32).save(out.filePath(QStringLiteral("aphorel-32.png")), "PNG")
        && paintQuoteIcon(16).save(out.filePath(QStringLiteral("aphorel-16.png")), "PNG");
    if (!written) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
