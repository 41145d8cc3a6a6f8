#include "SceneGraphBackend.h"

#include <glog/logging.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace Kestrix::PDF {

namespace {
bool isSoftwareRasterizer(const QString& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
    return false;
}

// Loading an OpenGL driver to ask its name costs a few hundred milliseconds with llvmpipe; a
// machine without GPU device nodes can only have a software rasterizer anyway.
bool hasGpuDevices() {
    const QStringList nodes = QDir(QStringLiteral("/dev/dri"))
                                  .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")},
                                             QDir::System | QDir::Files);
    return !nodes.isEmpty() || QFile::exists(QStringLiteral("/dev/nvidiactl"));
}

// The renderer string of the default OpenGL driver; none when no context can be made current.
std::optional<QString> probeOpenGLRenderer() {
    QOpenGLContext context;
    if (!context.create()) return std::nullopt;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) return std::nullopt;
    const auto* name = context.functions()->glGetString(GL_RENDERER);
    const QString renderer = name ? QString::fromLatin1(reinterpret_cast<const char*>(name)) : "";
    context.doneCurrent();
    return renderer;
}
}  // namespace

SceneGraphBackend ChooseSceneGraphBackend(const QString& setting,
                                          const std::optional<QString>& renderer) {
    if (!renderer || setting.compare(QLatin1String("software"), Qt::CaseInsensitive) == 0)
        return SceneGraphBackend::Software;
    if (setting.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0)
        return SceneGraphBackend::OpenGL;
    return isSoftwareRasterizer(*renderer) ? SceneGraphBackend::Software
                                           : SceneGraphBackend::OpenGL;
}

void ApplySceneGraphBackend() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return;
    const QString setting = qEnvironmentVariable("FOLVEX_RENDERING");
    const bool softwareForced =
        setting.compare(QLatin1String("software"), Qt::CaseInsensitive) == 0;
    const bool openGLForced = setting.compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0;
    const bool probe = !softwareForced && (openGLForced || hasGpuDevices());
    const std::optional<QString> renderer =
        probe ? probeOpenGLRenderer() : std::optional<QString>();
    if (ChooseSceneGraphBackend(setting, renderer) == SceneGraphBackend::OpenGL) {
        LOG(INFO) << "The interface is drawn with OpenGL on " << renderer->toStdString();
        return;
    }
    LOG(INFO) << "The interface is drawn in software"
              << (renderer ? " (OpenGL renderer: " + renderer->toStdString() + ")" : "");
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    // Widget windows (the file dialogs) would otherwise ask for OpenGL-capable surfaces and load
    // the software rasterizer only for that: about 45 MB resident with llvmpipe, never given back.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

}  // namespace Kestrix::PDF
