#include "tests/editor/ReferencePicture.h"

#include "editor/EditorLayout.h"
#include "editor/EditorView.h"
#include "formats/vst2/VocoderPlugin.h"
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
    vst::VocoderPlugin plugin(silentHost);
    for (const Automation& change : changes) {
        plugin.setParameter(change.index, change.value);
    }
    gui::RasterContext raster(width, editor::kEditorHeight);
    plugin.editorView().resized(width, editor::kEditorHeight);
    plugin.editorView().paintAll(raster);
    return {raster.pixels(), raster.pixels() + width * editor::kEditorHeight};
}

}  // namespace editortest
