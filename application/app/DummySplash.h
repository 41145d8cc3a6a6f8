#pragma once

#include <kestrix/ISplash.h>

namespace Kestrix::App {

// The program shows no splash: its window appears fast enough.
class DummySplash : public ISplash {
public:
    void Show() override {}
    void Hide() override {}
    void UpdateStatus(const std::string&) override {}
    void SetStatusColor(const QColor&) override {}
    void SetStatusFont(const QFont&) override {}
};

}  // namespace Kestrix::App
