#include "tests/editor/ReferencePicture.h"

#include "editor/EditorLayout.h"
#include "gui/TopContainer.h"
#include "core/VocoderPlugin.h"
#include "gui/raster/RasterContext.h"

namespace editortest {
namespace {

intptr_t VST_CALL silentHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

}  // namespace

std::vector<uint32_t> referencePicture(const std::vector<Automation>& changes, int32_t width)
{
    core::VocoderPlugin plugin(silentHost);
    for (const Automation& change : changes) {
        plugin.setParameter(change.index, change.value);
    }
    gui::RasterContext raster(width, editor::kEditorHeight);
    plugin.getTopContainer()->setSize(width, editor::kEditorHeight);
    plugin.getTopContainer()->drawAll(raster);
    return {raster.pixels(), raster.pixels() + width * editor::kEditorHeight};
}

}  // namespace editortest
