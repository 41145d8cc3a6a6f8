#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Kestrix::PDF::UI {

// A key combination as the shortcuts window lists it: a standard key of the platform, or key
// sequences given as text, each written natively and joined by `separator`.
struct ShortcutKey {
    std::optional<QKeySequence::StandardKey> standard;
    QStringList sequences;
    QString separator;

    QString NativeText() const;
};

struct ShortcutRow {
    const char* labelName;
    const char* text;  // translated in the context "ShortcutsWindow"
    const char* combinationName;
    ShortcutKey key;
    int labelStretch;
    int combinationStretch;
};

struct ShortcutSection {
    const char* titleName;
    const char* title;  // translated in the context "ShortcutsWindow"
    const char* frameName;
    std::vector<ShortcutRow> rows;
    int rowStretch;
};

// The program's keyboard shortcuts in the window's order, with the keys of this platform.
const std::vector<ShortcutSection>& ShortcutSections();

}  // namespace Kestrix::PDF::UI
