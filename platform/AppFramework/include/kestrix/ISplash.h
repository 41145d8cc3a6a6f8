#pragma once

#include <string>

class QColor;
class QFont;

namespace Kestrix::App {

// The start-up splash the framework shows while the program loads.
class ISplash {
public:
    virtual ~ISplash() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void UpdateStatus(const std::string& status) = 0;
    virtual void SetStatusColor(const QColor& color) = 0;
    virtual void SetStatusFont(const QFont& font) = 0;
};

}  // namespace Kestrix::App

#include <cstdint>
#include <memory>

namespace Kestrix::App {

// Made by the executable, which decides what its splash looks like.
std::shared_ptr<ISplash> CreateSplash();
std::shared_ptr<ISplash> CreateSplash(std::int64_t x, std::int64_t y, std::int64_t width,
                                      std::int64_t height);

}  // namespace Kestrix::App
