#pragma once
// A small GIF89a writer: one global palette of up to 256 colours chosen by
// median cut over all frames, LZW-compressed frames, optional transparency
// (pixels with alpha below 128) and an endless loop for animations.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace gif {

// Encodes the frames (all of the first frame's size) as one GIF. With more
// than one frame the animation loops forever, each frame shown for
// delayCentiseconds.
QByteArray encode(const std::vector<QImage>& frames, int delayCentiseconds = 0);

// encode() written to a file; false when the file cannot be written.
bool write(const QString& path, const std::vector<QImage>& frames, int delayCentiseconds = 0);

}  // namespace gif
