// Bitmaps on platforms without resource sections: the BMP bytes are compiled
// into the module and decoded once, the scale-1 picture when the Bitmap is
// made, its scale-2 twin when first drawn. A missing id is reported with one
// line on standard error; a plug-in must not pop a modal box on a host whose
// windows it does not own. A missing twin is not reported: the doubled
// scale-1 picture stands in.
#include "gui/Bitmap.h"

#include "gui/BmpDecoder.h"
#include "resources/ArtworkIds.h"
#include "resources/EmbeddedBitmaps.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace gui {

Bitmap::Bitmap(int32_t resourceId) : id(resourceId)
{
    const resources::EmbeddedBitmap* resource = resources::findEmbeddedBitmap(resourceId);
    DecodedImage image;
    if (resource == nullptr || !decodeBmp(resource->data, resource->size, image)) {
        std::fputs("qev\n", stderr);
        return;
    }
    width = image.width;
    height = image.height;
    pixelData = std::move(image.pixels);
}

Bitmap::Bitmap(int32_t widthIn, int32_t heightIn, const uint32_t* pixelsIn, const uint32_t* twinPixelsIn)
{
    if (widthIn <= 0 || heightIn <= 0 || pixelsIn == nullptr) {
        return;
    }
    width = widthIn;
    height = heightIn;
    const std::size_t count = static_cast<std::size_t>(widthIn) * static_cast<std::size_t>(heightIn);
    pixelData.assign(pixelsIn, pixelsIn + count);
    if (twinPixelsIn != nullptr) {
        twin.pixelData.assign(twinPixelsIn, twinPixelsIn + 4 * count);
        twin.drawn = true;
        twin.made = true;
    }
}

Bitmap::~Bitmap() = default;

const uint32_t* Bitmap::pixels() const
{
    return pixelData.empty() ? nullptr : pixelData.data();
}

// A twin of any other size than twice the bitmap's is taken as missing.
void Bitmap::makeTwin() const
{
    twin.made = true;
    if (pixelData.empty()) {
        return;
    }
    if (id > 0 && id <= INT32_MAX - resources::kScale2IdOffset) {
        const resources::EmbeddedBitmap* resource = resources::findEmbeddedBitmap(id + resources::kScale2IdOffset);
        DecodedImage image;
        if (resource != nullptr && decodeBmp(resource->data, resource->size, image) && image.width == 2 * width &&
            image.height == 2 * height) {
            twin.pixelData = std::move(image.pixels);
            twin.drawn = true;
            return;
        }
    }
    twin.pixelData = doublePixels(width, height, pixelData.data());
}

const uint32_t* Bitmap::twinPixels() const
{
    if (!twin.made) {
        makeTwin();
    }
    return twin.pixelData.empty() ? nullptr : twin.pixelData.data();
}

void* Bitmap::twinMemoryContext() const
{
    return nullptr;
}

}  // namespace gui
