// vocoder-render: vocodes a voice recording with a carrier by loading the
// plug-in module and driving it as a host does. See usageText() for the
// command line.
#include "tools/render/Errors.h"
#include "tools/render/Options.h"
#include "tools/render/OutputCheck.h"
#include "tools/render/Render.h"

#include <cstdio>

int main(int argc, char** argv)
{
    try {
        const render::Options options = render::parseOptions(argc, argv);
        if (options.showHelp) {
            std::fputs(render::usageText().c_str(), stdout);
            return 0;
        }
        if (options.listParams) {
            render::listParameters(options, stdout);
            return 0;
        }
        if (options.modulatorPath.empty()) {
            render::writeSnapshotOnly(options);
            return 0;
        }
        const render::RenderSummary summary = render::renderFile(options);
        const std::string level = render::decibelsFullScale(summary.peak);
        std::printf("%s: peak %s\n", options.outputPath.c_str(), level.c_str());
        if (summary.peak > 1.0f) {
            std::fprintf(stderr,
                         "vocoder-render: warning: %s: peak %s is above full scale; the float "
                         "file keeps it, a conversion to fixed point clips it\n",
                         options.outputPath.c_str(), level.c_str());
        }
        return 0;
    } catch (const render::UsageError& error) {
        std::fprintf(stderr, "vocoder-render: %s\n", error.what());
        return 2;
    } catch (const render::RenderError& error) {
        std::fprintf(stderr, "vocoder-render: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vocoder-render: %s\n", error.what());
        return 1;
    }
}
