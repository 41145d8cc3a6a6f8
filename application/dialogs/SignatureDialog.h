#pragma once

#include <QDialog>
#include <QImage>

namespace Kestrix::PDF::UI {

// The drawn-signature dialog as the document registry runs it: run modally, it is accepted with
// a drawing, or rejected; its image button asks for an image file instead (and rejects).
class SignatureDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // The drawing, cropped to its strokes.
    virtual QImage GetImage() const = 0;

signals:
    void imageDialogRequested();
};

}  // namespace Kestrix::PDF::UI
