/*
 * Fills the dialog with a scrollable column of titled frames, one for each section of the shortcut
 * table. Building happens once and creates the labels without text, recording for each a function
 * that yields it. Retranslate runs those functions and refits the frames, first from the
 * constructor and again on each language change. A label added here therefore needs an entry in
 * retranslateMap, or it stays empty.
 */
#include "ShortcutsWindow.h"

#include <kestrix/KFrame.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <vector>

#include "ShortcutsTable.h"

namespace Kestrix::PDF::UI {

namespace {
constexpr const char* kContext = "ShortcutsWindow";

// Giving the owner to the layout installs it there and hands over ownership. Margins and spacing
// are zeroed so that the layout adds no gaps of its own to the style sheet's sizes.
QVBoxLayout* TightColumn(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QLabel* NamedLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Keeps the pointer, not a copy, so `text` must outlive the window, as the table's literals do.
// The lookup happens at each call and so follows the language set then.
std::function<QString()> Translated(const char* text) {
    return [text] { return QCoreApplication::translate(kContext, text); };
}
}  // namespace

class ShortcutsWindow::Impl {
public:
    // Points at the dialog's widgets, which the dialog's object tree owns.
    struct UI {
        struct Row {
            QLabel* label;
            QLabel* combination;
        };
        struct Section {
            QLabel* title;
            KFrame* frame;
            std::vector<Row> rows;
        };
        QScrollArea* scrollArea = nullptr;
        KFrame* content = nullptr;
        std::vector<Section> sections;
    };

    // build() uses both `ui` and `retranslateMap`, so it runs in the body, when all members exist.
    explicit Impl(ShortcutsWindow* owner) : owner(owner), ui(std::make_unique<UI>()) { build(); }

    void Retranslate() {
        owner->setWindowTitle(QCoreApplication::translate(kContext, "Shortcuts"));
        for (const auto& [label, text] : retranslateMap) label->setText(text());
        // Inner frames first, so each outer frame fits the new size of what it holds.
        const QList<KFrame*> frames = ui->content->findChildren<KFrame*>();
        // findChildren lists a frame ahead of those nested in it, so walking the list backwards
        // reaches the inner ones first.
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) (*frame)->adjustSize();
        ui->content->adjustSize();
    }

    ShortcutsWindow* const owner;
    const std::unique_ptr<UI> ui;
    std::map<QLabel*, std::function<QString()>> retranslateMap;

private:
    void build() {
        ui->scrollArea = new QScrollArea(owner);
        ui->scrollArea->setObjectName("scrollArea");
        ui->content = new KFrame;
        ui->content->setObjectName("scrollAreaContent");
        QVBoxLayout* column = TightColumn(ui->content);
        for (const ShortcutSection& section : ShortcutSections()) {
            ui->sections.push_back(buildSection(section));
            column->addWidget(ui->sections.back().title, 0, Qt::AlignTop);
            column->addWidget(ui->sections.back().frame, 0, Qt::AlignTop);
        }
        column->addStretch();
        // `content` has no parent until this call; the scroll area now owns it, and with it the
        // labels and frames.
        ui->scrollArea->setWidget(ui->content);
    }

    UI::Section buildSection(const ShortcutSection& section) {
        UI::Section built{NamedLabel(section.titleName, ui->content), new KFrame(ui->content), {}};
        built.frame->setObjectName(section.frameName);
        retranslateMap[built.title] = Translated(section.title);
        QVBoxLayout* rows = TightColumn(built.frame);
        for (const ShortcutRow& row : section.rows) {
            auto* line = new QHBoxLayout;
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(0);
            UI::Row labels{NamedLabel(row.labelName, built.frame),
                           NamedLabel(row.combinationName, built.frame)};
            line->addWidget(labels.label, row.labelStretch, Qt::AlignTop);
            // With both stretch factors 0 this spacer takes the spare width and pushes the keys to
            // the right; with 100 and 9 the two labels share it in about that ratio.
            line->addStretch();
            // A row whose key column stretches still shows its keys at the right edge.
            labels.combination->setAlignment(Qt::AlignRight | Qt::AlignTop);
            line->addWidget(labels.combination, row.combinationStretch, Qt::AlignTop);
            rows->addLayout(line, section.rowStretch);
            retranslateMap[labels.label] = Translated(row.text);
            // Worked out anew each time: the native notation follows the language.
            retranslateMap[labels.combination] = [key = row.key] { return key.NativeText(); };
            built.rows.push_back(labels);
        }
        return built;
    }
};

ShortcutsWindow::ShortcutsWindow(QWidget* parent)
    : QDialog(parent), m_impl(std::make_unique<Impl>(this)) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    m_impl->Retranslate();
}

// Defined here, where Impl is complete, because unique_ptr cannot delete an incomplete type.
ShortcutsWindow::~ShortcutsWindow() = default;

void ShortcutsWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) m_impl->Retranslate();
    QDialog::changeEvent(event);
}

}  // namespace Kestrix::PDF::UI
