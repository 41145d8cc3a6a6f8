/*
 * Builds the list of keyboard shortcuts once and hands the same list to each caller. The table
 * holds source texts and keys, not finished strings: its reader translates the texts and calls
 * NativeText when it shows them, so one list serves whatever language is set. Keys that differ
 * between macOS and the other desktops are chosen at compile time, through constants and a small
 * helper, before the sections are put together. Nothing here binds a key, so a change to a row
 * changes only what is listed, and the code that binds the key must be changed with it.
 */
#include "ShortcutsTable.h"

#include <QtGlobal>

#include "ShortcutText.h"

namespace Kestrix::PDF::UI {

// A standard key wins, and the sequences and separator are then ignored. Otherwise each sequence
// is converted on its own and the results are joined in list order: {"Page Up", "Up"} with "/"
// gives the native name of Page Up, a slash and the native name of Up. With neither a standard key
// nor sequences the text is empty.
QString ShortcutKey::NativeText() const {
    if (standard) return NativeShortcutText(*standard);
    QStringList texts;
    for (const QString& sequence : sequences) texts << NativeShortcutText(sequence);
    return texts.join(separator);
}

namespace {

// Sequences and separator stay empty because NativeText does not look at them once `standard` is
// set.
ShortcutKey Standard(QKeySequence::StandardKey key) {
    return {key, {}, {}};
}

// Leaves `standard` unset, which is what sends NativeText to the sequences. The separator matters
// only from two sequences on, so rows with a single one leave it out.
ShortcutKey Keys(const QStringList& sequences, const QString& separator = QString()) {
    return {std::nullopt, sequences, separator};
}

// macOS reads "Meta" as the control key; elsewhere the tabs are switched with Ctrl+Tab and the
// document's ends are reached with Home and End, as the document view binds them.
#ifdef Q_OS_MACOS
const char* const kNextTab = "Meta+Tab";
const char* const kPreviousTab = "Meta+Shift+Tab";
// Qt swaps the two modifiers on macOS, so "Ctrl" in this pair means the Command key: Command with
// the up or down arrow.
const char* const kDocumentBegin = "Ctrl+Up";
const char* const kDocumentEnd = "Ctrl+Down";
#else
const char* const kNextTab = "Ctrl+Tab";
const char* const kPreviousTab = "Ctrl+Shift+Tab";
const char* const kDocumentBegin = "Home";
const char* const kDocumentEnd = "End";
#endif

// The standard full-screen key has no binding on X11; the window binds F11 there.
ShortcutKey FullScreenKey() {
#ifdef Q_OS_MACOS
    return Standard(QKeySequence::FullScreen);
#else
    return Keys({"F11"});
#endif
}

// A row lists the label's object name, its text, the combination's object name, the key, and the
// stretch factors of label and combination; the number that closes a section is the stretch given
// to each of its rows. QT_TRANSLATE_NOOP only marks a text for the translation tools and returns
// it unchanged. Its context has to equal the one used for the lookup at display time, or the text
// stays untranslated. The style sheet finds the widgets by these object names, so renaming one
// here detaches it from its rules.
std::vector<ShortcutSection> BuildSections() {
    // Rows and sections keep plain pointers to these names and texts. That works because they are
    // string literals, which live as long as the program; text from a temporary QString would
    // leave the pointer dangling.
    return {
        {"fileShortcutsTitleLabel",
         QT_TRANSLATE_NOOP("ShortcutsWindow", "Work with files"),
         "fileShortcutsFrame",
         {
             {"createNewFileLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Create new file"),
              "createNewFileCombination", Standard(QKeySequence::New), 0, 0},
             {"openFileLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Open file"),
              "openFileCombination", Standard(QKeySequence::Open), 0, 0},
             {"saveFileLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Save"), "saveFileCombination",
              Standard(QKeySequence::Save), 0, 0},
             {"saveAsNewFileLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Save As"),
              "saveAsNewFileCombination", Keys({"Ctrl+Shift+S"}), 0, 0},
             {"printLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Print"), "printCombination",
              Standard(QKeySequence::Print), 0, 0},
             {"searchLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Search"), "searchCombination",
              Keys({"Ctrl+F"}), 0, 0},
             {"onlineReferenceLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Online-reference"),
              "onlineReferenceCombination", Keys({"F1"}), 0, 0},
         },
         0},
        {"textShortcutsTitleLabel",
         QT_TRANSLATE_NOOP("ShortcutsWindow", "Work with text"),
         "textShortcutsFrame",
         {
             {"editLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Edit"), "editCombination",
              Keys({"Ctrl+E"}), 0, 0},
             {"copyLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Copy"), "copyCombination",
              Standard(QKeySequence::Copy), 0, 0},
             {"cutLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Cut"), "cutCombination",
              Standard(QKeySequence::Cut), 0, 0},
             {"pasteLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Paste"), "pasteCombination",
              Standard(QKeySequence::Paste), 0, 0},
             {"undoLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Undo"), "undoCombination",
              Standard(QKeySequence::Undo), 0, 0},
             {"deleteLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Delete"), "deleteCombination",
              Standard(QKeySequence::Delete), 0, 0},
             {"selectAllLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Select all"),
              "selectAllCombination", Standard(QKeySequence::SelectAll), 0, 0},
         },
         0},
        {"tabsShortcutsTitleLabel",
         QT_TRANSLATE_NOOP("ShortcutsWindow", "Work with tabs"),
         "tabsShortcutsFrame",
         {
             {"newTabLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "New tab"), "newTabCombination",
              Keys({"Ctrl+T"}), 0, 0},
             {"closeTabLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Close tab"),
              "closeTabCombination", Keys({"Ctrl+W"}), 0, 0},
             {"closeAllTabsLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Close all tabs"),
              "closeAllTabsCombination", Keys({"Ctrl+Shift+W"}), 0, 0},
             {"transitionNextTabLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Next tab"),
              "transitionNextTabCombination", Keys({kNextTab}), 0, 0},
             {"transitionPreviousTabLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Previous tab"),
              "transitionPreviousTabCombination", Keys({kPreviousTab}), 0, 0},
         },
         0},
        {"zoomViewShortcutsTitleLabel",
         QT_TRANSLATE_NOOP("ShortcutsWindow", "Zoom/view"),
         "zoomViewShortcutsFrame",
         {
             {"zoomInLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Zoom in"), "zoomInCombination",
              Standard(QKeySequence::ZoomIn), 0, 0},
             {"zoomOutLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Zoom out"),
              "zoomOutCombination", Standard(QKeySequence::ZoomOut), 0, 0},
             {"fullscreenLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Fullscreen"),
              "fullscreenCombination", FullScreenKey(), 0, 0},
             {"stretchByWidthLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Stretch by width"),
              "stretchByWidthCombination", Keys({"Ctrl+1"}), 0, 0},
             {"stretchByHeightLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Stretch by height"),
              "stretchByHeightCombination", Keys({"Ctrl+2"}), 0, 0},
         },
         0},
        {"pagesNavigationTitleLabel",
         QT_TRANSLATE_NOOP("ShortcutsWindow", "Navigate by pages"),
         "pagesNavigationFrame",
         {
             {"pageBeginLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Go to the begin of document"),
              "pageBeginCombination", Keys({kDocumentBegin}), 0, 0},
             {"pageEndLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Go to the end of document"),
              "pageEndCombination", Keys({kDocumentEnd}), 100, 9},
             {"pageUpLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Go to page begin"),
              "pageUpCombination", Keys({"Page Up", "Up"}, "/"), 1, 1},
             {"pageDownLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Go to page end"),
              "pageDownCombination", Keys({"Page Down", "Down"}, "/"), 1, 1},
             {"nextOrPrevPageLabel", QT_TRANSLATE_NOOP("ShortcutsWindow", "Next/previous page"),
              "nextOrPrevPageCombination", Keys({"Left", "Right"}), 1, 1},
         },
         1},
    };
}

}  // namespace

// The list is built on the first call and then shared, and the language guarantees that
// simultaneous first calls build it only once. It is const and never rebuilt, so callers may keep
// references to its rows while the program runs.
const std::vector<ShortcutSection>& ShortcutSections() {
    static const std::vector<ShortcutSection> sections = BuildSections();
    return sections;
}

}  // namespace Kestrix::PDF::UI
