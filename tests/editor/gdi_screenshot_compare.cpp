// Compares the Windows editor's GDI screenshot (written by the Windows editor
// host under Wine) with the raster's picture of the same state, pixel for
// pixel outside the status line (whose text the system font draws there).
// Usage: gdi_screenshot_compare <screenshot.png> <state.txt> <reference.png> [scale]
// state.txt holds one "index value" line per parameter the host was told of,
// applied in order; scale (1 or 2) is the screenshot's.
// Writes the raster's picture to reference.png; prints one PASS or FAIL line.
#include "editor/EditorLayout.h"
#include "tests/editor/ReferencePicture.h"
#include "gui/raster/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t bigEndian(const std::vector<uint8_t>& b, std::size_t at)
{
    return static_cast<uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
}

// An 8-bit RGB PNG whose rows all use filter 0, as our writer makes them.
bool readPng(const std::string& path, int32_t& width, int32_t& height, std::vector<uint32_t>& pixels)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (png.size() < 33 || std::string(png.begin() + 12, png.begin() + 16) != "IHDR" || png[24] != 8 || png[25] != 2) {
        return false;
    }
    width = static_cast<int32_t>(bigEndian(png, 16));
    height = static_cast<int32_t>(bigEndian(png, 20));
    std::vector<uint8_t> compressed;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian(png, at);
        if (at + 12 + length > png.size()) {
            return false;
        }
        if (std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8) == "IDAT") {
            compressed.insert(compressed.end(), png.begin() + static_cast<long>(at) + 8,
                              png.begin() + static_cast<long>(at + 8 + length));
        }
        at += 12 + length;
    }
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
    std::vector<uint8_t> raw(rowBytes * static_cast<std::size_t>(height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        rawSize != raw.size()) {
        return false;
    }
    pixels.clear();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = raw.data() + static_cast<std::size_t>(y) * rowBytes;
        if (row[0] != 0) {
            return false;
        }
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + 1 + 3 * x;
            pixels.push_back(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <screenshot.png> <state.txt> <reference.png> [scale]\n", argv[0]);
        return 2;
    }
    const int32_t scale = argc == 5 && std::string(argv[4]) == "2" ? 2 : 1;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> shot;
    if (!readPng(argv[1], width, height, shot) || width != editor::kEditorWidth * scale ||
        height != editor::kEditorHeight * scale) {
        std::printf("FAIL %s is no %d x %d screenshot of ours\n", argv[1], editor::kEditorWidth * scale,
                    editor::kEditorHeight * scale);
        return 1;
    }
    std::vector<editortest::Automation> changes;
    std::ifstream state(argv[2]);
    for (editortest::Automation change{}; state >> change.index >> change.value;) {
        changes.push_back(change);
    }
    const std::vector<uint32_t> reference = editortest::referencePicture(changes, editor::kEditorWidth, scale);
    gui::writePng(argv[3], width, height, reference.data());

    // The status line: the bottom 20 scale-1 rows (slot 125's row 0, 530, 0, 550).
    const int32_t statusTop = editor::editorRects()[editor::kStatusLineSlot].top * scale;
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int32_t y = 0; y < statusTop; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (shot[i] != reference[i]) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    if (differing != 0) {
        std::printf("FAIL %d pixels above the status line differ from the raster's picture, the first at "
                    "(%d, %d); see %s\n",
                    differing, firstX, firstY, argv[3]);
        return 1;
    }
    std::printf("PASS %d x %d pixels above the status line equal the raster's picture\n", width, statusTop);
    return 0;
}
