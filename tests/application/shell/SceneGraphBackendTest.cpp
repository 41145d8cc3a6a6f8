/*
 * Runs a table of settings and OpenGL renderer names through the function that chooses between
 * hardware and software drawing.
 */
#include <gtest/gtest.h>

#include "SceneGraphBackend.h"

using Kestrix::PDF::ChooseSceneGraphBackend;
using Kestrix::PDF::SceneGraphBackend;

namespace {

TEST(SceneGraphBackend, OpenGLOnlyOnAHardwareDriverUnlessForced) {
    constexpr auto GL = SceneGraphBackend::OpenGL;
    constexpr auto SW = SceneGraphBackend::Software;
    const std::optional<QString> none;
    struct Case {
        const char* setting;
        // No value means that there is no OpenGL at all, which differs from an empty name: the
        // first gives Software, the second OpenGL.
        std::optional<QString> renderer;
        SceneGraphBackend expected;
    };
    // The AMD and SVGA3D rows contain "LLVM" and still expect OpenGL, so that word alone must not
    // mark a software renderer. The setting is compared without regard to case, and an unknown one
    // such as "vulkan" leaves the choice to the renderer. "opengl" overrides llvmpipe but cannot
    // help where OpenGL is absent.
    const Case cases[] = {
        {"", QString("llvmpipe (LLVM 15.0.6, 256 bits)"), SW},
        {"", QString("softpipe"), SW},
        {"", QString("Software Rasterizer"), SW},
        {"", QString("Mesa DRI swrast"), SW},
        {"", none, SW},
        {"", QString("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), GL},
        {"", QString("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)"), GL},
        {"", QString("NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2"), GL},
        {"", QString("SVGA3D; build: RELEASE; LLVM;"), GL},
        {"", QString(""), GL},
        {"software", QString("Mesa Intel(R) UHD Graphics 620"), SW},
        {"SOFTWARE", QString("NVIDIA GeForce GTX 1060"), SW},
        {"opengl", QString("llvmpipe (LLVM 15.0.6, 256 bits)"), GL},
        {"OpenGL", none, SW},
        {"vulkan", QString("llvmpipe (LLVM 15.0.6, 256 bits)"), SW},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSceneGraphBackend(c.setting, c.renderer), c.expected)
            << c.setting << " / " << (c.renderer ? c.renderer->toStdString() : "no OpenGL");
}

}  // namespace
