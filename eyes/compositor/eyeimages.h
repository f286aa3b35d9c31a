#pragma once

#include "eyepose.h"

#include <QImage>

namespace glowerbox {

// The five pictures the eyes are made of, in any format; EyeImages converts them once.
struct EyeImageSources {
    QImage masks; // 512 x 64: eight mask frames, white where the eye is open, black elsewhere
    QImage surrounds; // 512 x 64: eight lid-and-skin frames, black exactly where their mask is white
    QImage eyeball; // 64 x 64
    QImage closedEye; // 64 x 64
    QImage monster; // 192 x 220: the whole picture; its top-left 191 x 219 is the window
};

// The off-screen surfaces of the eyes, all Format_RGB32 and all made once in LoadEyeImages:
// the five pictures, the eye strip the two eyes are composed in and the frame surface the
// whole window picture is composed in. ComposeEyes draws into them, PaintEyesWindow shows them.
class EyeImages {
public:
    void LoadEyeImages(const EyeImageSources& sources);
    void FreeEyeImages();
    bool isLoaded() const { return m_loaded; }

    const QImage& masks() const { return m_masks; }
    const QImage& surrounds() const { return m_surrounds; }
    const QImage& eyeball() const { return m_eyeball; }
    const QImage& closedEye() const { return m_closedEye; }
    const QImage& monster() const { return m_monster; }
    const QImage& EyeStrip() const { return m_eyeStrip; }
    const QImage& FrameSurface() const { return m_frameSurface; }
    QImage& EyeStrip() { return m_eyeStrip; }
    QImage& FrameSurface() { return m_frameSurface; }

    // True after a tick that composed only the eye strip: the window then shows the newer
    // strip over the last full picture.
    bool stripAheadOfFrame() const { return m_stripAheadOfFrame; }
    void setStripAheadOfFrame(bool ahead) { m_stripAheadOfFrame = ahead; }

    // The open eyes the strip was last composed with, so that a timer tick asking for the
    // same eyes again can leave the window alone; forgotten when the strip shows closed eyes.
    bool stripShows(const EyePose& left, const EyePose& right) const
    {
        return m_stripHoldsOpenEyes && left == m_stripLeft && right == m_stripRight;
    }
    void setStripPoses(const EyePose& left, const EyePose& right)
    {
        m_stripHoldsOpenEyes = true;
        m_stripLeft = left;
        m_stripRight = right;
    }
    void forgetStripPoses() { m_stripHoldsOpenEyes = false; }

    // True once the monster has been laid into the frame surface.
    bool frameHoldsMonster() const { return m_frameHoldsMonster; }
    void setFrameHoldsMonster() { m_frameHoldsMonster = true; }

private:
    bool m_loaded = false;
    bool m_stripAheadOfFrame = false;
    bool m_stripHoldsOpenEyes = false;
    bool m_frameHoldsMonster = false;
    EyePose m_stripLeft;
    EyePose m_stripRight;
    QImage m_masks;
    QImage m_surrounds;
    QImage m_eyeball;
    QImage m_closedEye;
    QImage m_monster;
    QImage m_eyeStrip;
    QImage m_frameSurface;
};

} // namespace glowerbox
