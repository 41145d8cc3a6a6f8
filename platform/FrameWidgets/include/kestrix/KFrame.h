#pragma once

#include <QFrame>

namespace Kestrix {

// A frame styled through its object name by the application's style sheet.
class KFrame : public QFrame {
    Q_OBJECT
public:
    explicit KFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};

}  // namespace Kestrix
