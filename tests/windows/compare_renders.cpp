// Compares two render files and requires bit identity; on a difference it
// prints the first one (record, channel, frame, both values) and fails.
// Usage: compare_renders <expected.bin> <actual.bin>
#include "tests/windows/RenderCompare.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <expected.bin> <actual.bin>\n", argv[0]);
        return 2;
    }
    std::vector<render::Record> expected, actual;
    if (!render::readRecords(argv[1], expected) || !render::readRecords(argv[2], actual)) {
        return 2;
    }
    if (expected.empty()) {
        std::printf("%s holds no records\n", argv[1]);
        return 1;
    }
    const std::string difference = render::firstDifference(expected, actual);
    if (!difference.empty()) {
        std::printf("%s\n", difference.c_str());
        return 1;
    }
    std::size_t frames = 0;
    for (const render::Record& r : expected) {
        frames += r.frames;
    }
    std::printf("%zu records identical (%zu stereo frames)\n", expected.size(), frames);
    return 0;
}
