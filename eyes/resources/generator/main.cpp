/*
 * Renders each picture in memory, pairs it with a file name and writes every one as a PNG into the
 * output directory, creating that directory first if needed. Exit status 2 reports a wrong
 * argument count, and 1 a directory or file that could not be made. The first failed write stops
 * the run, and files already written stay in place.
 */
#include "eyeframes.h"
#include "icons.h"
#include "monster.h"
#include "pixelrepeat.h"
#include "tumbrix.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <utility>
#include <vector>

// Writes every picture of the desktop eyes into the directory given as the only argument.
int main(int argc, char** argv)
{
    using namespace glowerbox;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-directory\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates any missing parent directories.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // tumbrix.png is the only entry whose painter already returns a QImage; the others convert
    // their canvases with toImage.
    std::vector<std::pair<const char*, QImage>> pictures = {
        { "monster.png", paintMonster().toImage() },
        { "masks.png", paintMaskStrip().toImage() },
        { "surrounds.png", paintSurroundStrip().toImage() },
        { "eyeball.png", paintEyeball().toImage() },
        { "closed.png", paintClosedEye().toImage() },
        { "icon-eyes-32.png", paintEyesIcon(32).toImage() },
        { "icon-eyes-16.png", paintEyesIcon(16).toImage() },
        { "icon-floppy-32.png", paintFloppyIcon(32).toImage() },
        { "icon-floppy-16.png", paintFloppyIcon(16).toImage() },
        { "icon-cd-32.png", paintCompactDiscIcon(32).toImage() },
        { "icon-cd-16.png", paintCompactDiscIcon(16).toImage() },
        { "tumbrix.png", paintTumbrixTitle() },
    };
    // The desktop's larger icon sizes repeat the drawn pixels: 48 from 16, the rest from 32.
    const QImage eyes16 = paintEyesIcon(16).toImage();
    // The icons are painted again here rather than taken from the list. The whole-number factors
    // give 16 x 3 = 48 and 32 x 2, 4, 8 = 64, 128, 256.
    const QImage eyes32 = paintEyesIcon(32).toImage();
    pictures.insert(pictures.end(),
                    {
                        { "icon-eyes-48.png", repeatPixels(eyes16, 3) },
                        { "icon-eyes-64.png", repeatPixels(eyes32, 2) },
                        { "icon-eyes-128.png", repeatPixels(eyes32, 4) },
                        { "icon-eyes-256.png", repeatPixels(eyes32, 8) },
                    });
    for (const auto& [name, picture] : pictures) {
        // The file names are plain ASCII literals, so Latin-1 conversion keeps them unchanged.
        if (!picture.save(out.filePath(QString::fromLatin1(name)), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
