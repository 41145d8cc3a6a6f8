#pragma once

#include <QString>
#include <optional>

namespace Kestrix::PDF {

enum class SceneGraphBackend { OpenGL, Software };

// Qt Quick draws with OpenGL only on a hardware driver: a software rasterizer (llvmpipe,
// softpipe, swrast on machines without a GPU, VMs, remote desktops) costs far more CPU than Qt
// Quick's own software backend, and without OpenGL Qt Quick cannot start at all.
// `setting`: "software" or "opengl" force a backend (OpenGL still needs a context), anything
// else chooses by the driver. `renderer`: the OpenGL renderer's name, none without OpenGL.
SceneGraphBackend ChooseSceneGraphBackend(const QString& setting,
                                          const std::optional<QString>& renderer);

// Chooses the backend for this run from FOLVEX_RENDERING and the OpenGL driver (not asked on a
// machine without GPU devices), unless Qt's own QT_QUICK_BACKEND already names one. Call after the
// application object exists and before the first window; with the software backend, widget windows
// are made without OpenGL as well.
void ApplySceneGraphBackend();

}  // namespace Kestrix::PDF
