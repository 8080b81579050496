#include "render/png_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <new>

namespace surfaces {

std::optional<std::string> EncodePng(const FramePicture& picture)
{
    const std::size_t size = static_cast<std::size_t>(picture.Width) * picture.Height * 4;
    if (picture.Width <= 0 || picture.Height <= 0 || picture.Rgba.size() != size)
        return std::nullopt;
    // Qt reports a failed allocation as a null image (and a failed save) or,
    // for its byte arrays, as std::bad_alloc.
    try {
        const QImage image(picture.Rgba.data(), picture.Width, picture.Height, picture.Width * 4,
            QImage::Format_RGBX8888);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return std::nullopt;
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace surfaces
