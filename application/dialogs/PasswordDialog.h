#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Kestrix::PDF::UI {

// Asks for the password of one protected file. Its look comes from the application's style
// sheet through the widgets' object names; one dialog serves one attempt.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasswordDialog(const QString& fileName, QWidget* parent = nullptr);
    ~PasswordDialog() override;

    int exec() override;
    // The typed password as UTF-8; empty when nothing was typed.
    std::string GetPassword() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::UI
