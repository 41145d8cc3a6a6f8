#pragma once

namespace Kestrix::App {

// Turns on Qt's scaling for high-density screens; call before the application object exists.
void HighDpiFix();

}  // namespace Kestrix::App
