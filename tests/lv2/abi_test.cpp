// Our declarations of the LV2 binary interface (formats/lv2/lv2_abi.h) lay
// out every record exactly as the published headers do, and name the same
// URIs: compiled against Debian's lv2-dev, the headers the hosts are built with.
#include "formats/lv2/lv2_abi.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

// Same size, and every member at the same offset with the same size.
#define SAME_MEMBER(ours, theirs, a, b)                                                                                \
    static_assert(offsetof(ours, a) == offsetof(theirs, b), #ours "::" #a " offset");                                  \
    static_assert(sizeof(ours::a) == sizeof(theirs::b), #ours "::" #a " size")

static_assert(sizeof(lv2::Feature) == sizeof(LV2_Feature));
SAME_MEMBER(lv2::Feature, LV2_Feature, uri, URI);
SAME_MEMBER(lv2::Feature, LV2_Feature, data, data);

static_assert(sizeof(lv2::Descriptor) == sizeof(LV2_Descriptor));
SAME_MEMBER(lv2::Descriptor, LV2_Descriptor, uri, URI);
SAME_MEMBER(lv2::Descriptor, LV2_Descriptor, instantiate, instantiate);
SAME_MEMBER(lv2::Descriptor, LV2_Descriptor, connectPort, connect_port);
SAME_MEMBER(lv2::Descriptor, LV2_Descriptor, activate, activate);
SAME_MEMBER(lv2::Descriptor, LV2_Descriptor, run, run);
SAME_MEMBER(lv2::Descriptor, LV2_Descriptor, deactivate, deactivate);
SAME_MEMBER(lv2::Descriptor, LV2_Descriptor, cleanup, cleanup);
SAME_MEMBER(lv2::Descriptor, LV2_Descriptor, extensionData, extension_data);

static_assert(sizeof(lv2::UiDescriptor) == sizeof(LV2UI_Descriptor));
SAME_MEMBER(lv2::UiDescriptor, LV2UI_Descriptor, uri, URI);
SAME_MEMBER(lv2::UiDescriptor, LV2UI_Descriptor, instantiate, instantiate);
SAME_MEMBER(lv2::UiDescriptor, LV2UI_Descriptor, cleanup, cleanup);
SAME_MEMBER(lv2::UiDescriptor, LV2UI_Descriptor, portEvent, port_event);
SAME_MEMBER(lv2::UiDescriptor, LV2UI_Descriptor, extensionData, extension_data);

static_assert(sizeof(lv2::UiResize) == sizeof(LV2UI_Resize));
SAME_MEMBER(lv2::UiResize, LV2UI_Resize, handle, handle);
SAME_MEMBER(lv2::UiResize, LV2UI_Resize, uiResize, ui_resize);
static_assert(sizeof(lv2::UiIdleInterface) == sizeof(LV2UI_Idle_Interface));
SAME_MEMBER(lv2::UiIdleInterface, LV2UI_Idle_Interface, idle, idle);
static_assert(sizeof(lv2::UridMap) == sizeof(LV2_URID_Map));
SAME_MEMBER(lv2::UridMap, LV2_URID_Map, handle, handle);
SAME_MEMBER(lv2::UridMap, LV2_URID_Map, map, map);
static_assert(sizeof(lv2::OptionsOption) == sizeof(LV2_Options_Option));
SAME_MEMBER(lv2::OptionsOption, LV2_Options_Option, context, context);
SAME_MEMBER(lv2::OptionsOption, LV2_Options_Option, subject, subject);
SAME_MEMBER(lv2::OptionsOption, LV2_Options_Option, key, key);
SAME_MEMBER(lv2::OptionsOption, LV2_Options_Option, size, size);
SAME_MEMBER(lv2::OptionsOption, LV2_Options_Option, type, type);
SAME_MEMBER(lv2::OptionsOption, LV2_Options_Option, value, value);
static_assert(sizeof(lv2::UiTouch) == sizeof(LV2UI_Touch));
SAME_MEMBER(lv2::UiTouch, LV2UI_Touch, handle, handle);
SAME_MEMBER(lv2::UiTouch, LV2UI_Touch, touch, touch);

// The function types take and give the same things: each of ours converts to
// the published one only when parameter and result types agree.
static_assert(std::is_same_v<decltype(lv2::Descriptor::run), decltype(LV2_Descriptor::run)>);
static_assert(std::is_same_v<decltype(lv2::Descriptor::connectPort), decltype(LV2_Descriptor::connect_port)>);
static_assert(std::is_same_v<lv2::UiWriteFunction, LV2UI_Write_Function>);
static_assert(std::is_same_v<decltype(lv2::UiDescriptor::portEvent), decltype(LV2UI_Descriptor::port_event)>);
static_assert(std::is_same_v<decltype(lv2::UiTouch::touch), decltype(LV2UI_Touch::touch)>);
static_assert(std::is_same_v<decltype(lv2::UiResize::uiResize), decltype(LV2UI_Resize::ui_resize)>);
static_assert(std::is_same_v<decltype(lv2::UiIdleInterface::idle), decltype(LV2UI_Idle_Interface::idle)>);

TEST(Lv2Abi, UrisAreThePublishedOnes)
{
    EXPECT_STREQ(lv2::kHardRtCapableUri, LV2_CORE__hardRTCapable);
    EXPECT_STREQ(lv2::kUiParentUri, LV2_UI__parent);
    EXPECT_STREQ(lv2::kUiResizeUri, LV2_UI__resize);
    EXPECT_STREQ(lv2::kUiIdleInterfaceUri, LV2_UI__idleInterface);
    EXPECT_STREQ(lv2::kUiTouchUri, LV2_UI__touch);
    EXPECT_STREQ(lv2::kUiScaleFactorUri, LV2_UI__scaleFactor);
    EXPECT_STREQ(lv2::kUridMapUri, LV2_URID__map);
    EXPECT_STREQ(lv2::kOptionsUri, LV2_OPTIONS__options);
    EXPECT_STREQ(lv2::kAtomFloatUri, LV2_ATOM__Float);
    EXPECT_STREQ(lv2::kUiX11Uri, LV2_UI__X11UI);
    EXPECT_STREQ(lv2::kDescriptorSymbol, "lv2_descriptor");
    EXPECT_STREQ(lv2::kUiDescriptorSymbol, "lv2ui_descriptor");
    EXPECT_EQ(lv2::kFloatProtocol, 0u);
}
