#pragma once

#include <QSettings>

namespace Kestrix::App {

// QSettings that never leaves its file cut short. Qt 5 writes the file through a QSaveFile whose
// commit overlooks a flush failing at the close, as on a nearly full disk, and puts the cut file
// in place of a whole one. Every write, those the owner asks for and those Qt makes by itself, is
// read back: a file that lost lines gets back the bytes it held before.
class WholeFileSettings : public QSettings {
public:
    using QSettings::QSettings;

    // As sync(), keeping the file as it was when the new one came out cut.
    void SyncWhole();

protected:
    bool event(QEvent* event) override;
};

}  // namespace Kestrix::App
