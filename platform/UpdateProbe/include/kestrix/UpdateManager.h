#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace Kestrix::App {

class IUpdateObserver {
public:
    virtual ~IUpdateObserver() = default;
    virtual void OnUpdateCheckFinished(bool updateAvailable) = 0;
};

// Updates come from the system's package manager: the check downloads and runs nothing. A
// silent check ends quietly; otherwise the user is told where updates come from.
class UpdateManager {
public:
    using Presenter = std::function<void(QWidget* parent, bool silent)>;

    static void CheckForUpdates(QWidget* parent, bool silent,
                                const std::function<QWidget*()>& dialogFactory,
                                const std::vector<IUpdateObserver*>& observers);

    // Replaces how a check is shown (tests record calls); an empty presenter restores the
    // information box.
    static void SetPresenter(Presenter presenter);
};

}  // namespace Kestrix::App
