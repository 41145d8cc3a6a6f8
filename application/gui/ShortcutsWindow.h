#pragma once

#include <QDialog>
#include <memory>

namespace Kestrix::PDF::UI {

// Lists the program's keyboard shortcuts, each key combination in the platform's notation. It
// only shows text: the shortcuts themselves are bound elsewhere. Sizes and colours come from the
// application's style sheet through the widgets' object names.
class ShortcutsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ShortcutsWindow(QWidget* parent = nullptr);
    ~ShortcutsWindow() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::UI
