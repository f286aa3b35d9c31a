#pragma once

#include <QLabel>

namespace glowerbox {

// A label showing a pixel-art picture. On a scaled screen (a device pixel ratio of 1.5 or 2)
// QLabel scales its picture smoothly, which turns hard edges into blends of neighbouring
// colours; this one repeats whole pixels instead (nearest neighbour at the screen's ratio), so
// a 16-colour icon still shows its 16 colours. Text labels stay QLabel.
// The viewer keeps a twin in quote/ui/pixelartlabel.h.
class PixelArtLabel : public QLabel {
    Q_OBJECT

public:
    explicit PixelArtLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace glowerbox
