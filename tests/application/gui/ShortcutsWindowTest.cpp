/*
 * Checks the window that lists the keyboard shortcuts by finding its labels by object name and by
 * measuring what is drawn. The texts and flags can be read from a window that was never shown,
 * while the alignment and language tests show it first because they need real geometry. A small
 * translator stands in for a language file and is installed while the window is open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTranslator>
#include <algorithm>
#include <map>

#include "ShortcutsWindow.h"

using Kestrix::PDF::UI::ShortcutsWindow;

namespace {

// A missing label gives a text with its name instead of a null pointer, so the comparison fails
// and says which label was not found.
QString LabelText(const QWidget& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(name);
    return label ? label->text() : QString("<no label %1>").arg(name);
}

// German for a few of the window's texts.
class GermanShortcuts : public QTranslator {
public:
    // An empty answer makes Qt fall back to the source text, so everything not listed here stays
    // English.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QString(context) != "ShortcutsWindow") return {};
        if (QString(source) == "Shortcuts") return "Tastenkürzel";
        // Far longer than "Save", which the check that the content grows depends on.
        if (QString(source) == "Save") return "Speichern unter dem bisherigen Namen der Datei";
        if (QString(source) == "Work with files") return "Dateien";
        return {};
    }
    // A translator without a loaded file counts as empty, and Qt sends no language change when
    // such a one is installed.
    bool isEmpty() const override { return false; }
};

TEST(ShortcutsWindowTest, ListsEveryShortcutInThePlatformsNotation) {
    const ShortcutsWindow window;
    EXPECT_EQ(window.windowTitle(), "Shortcuts");
    // Counts titles, descriptions and keys together, so adding or removing a row means adjusting
    // this number.
    EXPECT_EQ(window.findChildren<QLabel*>().size(), 63);
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"fileShortcutsTitleLabel", "Work with files"},
        {"saveFileLabel", "Save"},
        {"saveFileCombination", "Ctrl+S"},
        {"saveAsNewFileCombination", "Ctrl+Shift+S"},
        {"createNewFileCombination", "Ctrl+N"},
        {"onlineReferenceCombination", "F1"},
        {"deleteCombination", "Del"},
        {"zoomInCombination", "Ctrl++"},
        {"fullscreenCombination", "F11"},
        {"transitionNextTabCombination", "Ctrl+Tab"},
        {"transitionPreviousTabCombination", "Ctrl+Shift+Tab"},
        {"pageBeginCombination", "Home"},
        {"pageEndCombination", "End"},
        {"pageUpCombination", "PgUp/Up"},
        {"pageDownCombination", "PgDown/Down"},
        {"nextOrPrevPageLabel", "Next/previous page"},
        {"nextOrPrevPageCombination", "LeftRight"},
    };
    for (const auto& [name, text] : rows) EXPECT_EQ(LabelText(window, name), text) << name;
}

// The x in `in` just right of the last drawn column of the label's text.
int TextEnd(QLabel* label, const QWidget* in) {
    // Measured from the rendered pixels, because the label's own edge says nothing about where its
    // text ends. The top left pixel is taken as background, so no text may reach it.
    const QImage drawn = label->grab().toImage();
    const QRgb background = drawn.pixel(0, 0);
    // Searches columns from the right. If the last drawn one is column 39, the result is x = 40 in
    // the coordinates of `in`; a label with nothing drawn gives -1.
    for (int x = drawn.width() - 1; x >= 0; --x)
        for (int y = 0; y < drawn.height(); ++y)
            if (drawn.pixel(x, y) != background) return label->mapTo(in, QPoint(x + 1, 0)).x();
    return -1;
}

// Within each section the keys end at one right edge, whatever their row's layout.
TEST(ShortcutsWindowTest, EveryRowsKeysEndAtTheRightEdge) {
    ShortcutsWindow window;
    // Showing the window makes the layouts place the labels; before that their positions mean
    // nothing.
    window.show();
    // For each section, the label names with the x at which their text ends.
    std::map<const QWidget*, std::map<std::string, int>> endsBySection;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->objectName().endsWith("Combination"))
            endsBySection[label->parentWidget()][label->objectName().toStdString()] =
                TextEnd(label, label->parentWidget());
    // Also makes sure the loop below has something to compare, since it would pass on an empty
    // map.
    ASSERT_EQ(endsBySection.size(), 5u);
    for (const auto& [section, ends] : endsBySection) {
        int right = 0;
        for (const auto& entry : ends) right = std::max(right, entry.second);
        // Characters leave slightly different gaps at their right side, hence the tolerance. With
        // the furthest text at 200, an end at 198 passes and one at 197 fails.
        for (const auto& [name, end] : ends) EXPECT_NEAR(end, right, 2) << name;
    }
}

TEST(ShortcutsWindowTest, IsAnApplicationModalDialogWithOnlyACloseButton) {
    const ShortcutsWindow window;
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(window.findChild<QScrollArea*>("scrollArea")->widget()->objectName(),
              "scrollAreaContent");
    // Searching from the frame proves that the label lies inside it, not merely somewhere in the
    // window.
    EXPECT_NE(window.findChild<QWidget*>("pagesNavigationFrame")->findChild<QLabel*>("pageUpLabel"),
              nullptr);
}

TEST(ShortcutsWindowTest, FollowsALanguageChangeWhileOpen) {
    ShortcutsWindow window;
    window.show();
    const QWidget* content = window.findChild<QWidget*>("scrollAreaContent");
    const int contentWidth = content->width();
    GermanShortcuts german;
    QCoreApplication::installTranslator(&german);
    // The language change reaches the widgets, and their new layout takes effect, through events
    // that have to be processed first.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), "Tastenkürzel");
    EXPECT_EQ(LabelText(window, "saveFileLabel"), "Speichern unter dem bisherigen Namen der Datei");
    EXPECT_EQ(LabelText(window, "fileShortcutsTitleLabel"), "Dateien");
    EXPECT_EQ(LabelText(window, "saveFileCombination"), "Ctrl+S");
    EXPECT_GT(content->width(), contentWidth) << "the frames grow with the longer text";
    // Maps the right edge of the key into the content's coordinates, as a longer description could
    // push it out of view.
    const QLabel* combination = window.findChild<QLabel*>("saveFileCombination");
    EXPECT_LE(combination->mapTo(content, QPoint(combination->width(), 0)).x(), content->width())
        << "the key stays inside the content";
    // The translator is a local object registered with the whole application, so it is removed
    // here, which also tests the way back to English.
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(LabelText(window, "saveFileLabel"), "Save");
}

}  // namespace
