#pragma once

#include <QLabel>

namespace aphorel {

// A label showing a pixel-art picture. On a scaled screen (a device pixel ratio of 1.5 or 2)
// QLabel scales its picture smoothly, which turns hard edges into blends of neighbouring
// colours; this one repeats whole pixels instead (nearest neighbour at the screen's ratio), so
// a picture drawn with five colours still shows those five. Text labels stay QLabel.
// The eyes keep a twin in eyes/sheet/pixelartlabel.h.
class PixelArtLabel : public QLabel {
    Q_OBJECT

public:
    explicit PixelArtLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace aphorel
