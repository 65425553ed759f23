// The renderer's tests need the built renderer and module:
//   render_tests --renderer=PATH --module=PATH --passthrough-module=PATH [gtest options]
#include "tests/tools/RenderFixture.h"

#include <cstring>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--renderer=", 11) == 0) {
            rendertest::builtTools().renderer = argv[i] + 11;
        } else if (std::strncmp(argv[i], "--module=", 9) == 0) {
            rendertest::builtTools().module = argv[i] + 9;
        } else if (std::strncmp(argv[i], "--passthrough-module=", 21) == 0) {
            rendertest::builtTools().passThroughModule = argv[i] + 21;
        }
    }
    return RUN_ALL_TESTS();
}
