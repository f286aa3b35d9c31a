#include "eyeimages.h"

#include "eyegeometry.h"

namespace glowerbox {

static QImage toSurface(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

void EyeImages::LoadEyeImages(const EyeImageSources& sources)
{
    m_masks = toSurface(sources.masks);
    m_surrounds = toSurface(sources.surrounds);
    m_eyeball = toSurface(sources.eyeball);
    m_closedEye = toSurface(sources.closedEye);
    m_monster = toSurface(sources.monster);
    // Cleared once so that no stray memory can ever reach the screen.
    m_eyeStrip = QImage(EyeGeometry::PictureSize, QImage::Format_RGB32);
    m_eyeStrip.fill(Qt::black);
    m_frameSurface = QImage(EyeGeometry::PictureSize, QImage::Format_RGB32);
    m_frameSurface.fill(Qt::black);
    m_stripAheadOfFrame = false;
    m_stripHoldsOpenEyes = false;
    m_frameHoldsMonster = false;
    m_loaded = true;
}

void EyeImages::FreeEyeImages()
{
    m_loaded = false;
    m_stripHoldsOpenEyes = false;
    m_frameHoldsMonster = false;
    m_masks = {};
    m_surrounds = {};
    m_eyeball = {};
    m_closedEye = {};
    m_monster = {};
    m_eyeStrip = {};
    m_frameSurface = {};
}

} // namespace glowerbox
