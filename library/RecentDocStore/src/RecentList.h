#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

#include "kestrix/ISettingsManager.h"

namespace Kestrix::PDF {

// (document path, preview file name) pairs, newest first.
using RecentEntries = std::deque<QPair<QString, QString>>;

// The stored form: a big-endian Qt 5.12 data stream of a 32-bit count, then the pairs.
QByteArray EncodeRecentList(const RecentEntries& entries);
// A count of 0 or less gives no entries; a value that ends early keeps the complete pairs.
RecentEntries DecodeRecentList(const QByteArray& bytes);

RecentEntries LoadRecentList(const App::ISettingsManager& settings);
void SaveRecentList(App::ISettingsManager& settings, const RecentEntries& entries);
// Stores update(the list stored now), reading and writing as one step of the store.
void UpdateRecentList(App::ISettingsManager& settings,
                      const std::function<RecentEntries(const RecentEntries&)>& update);

}  // namespace Kestrix::PDF
