#include <QClipboard>
#include <QGuiApplication>

#include "TextModelFixture.h"

namespace Kestrix::PDF::Testing {
namespace {

QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

class SelectionTest : public TextModelTest {
protected:
    void SetUp() override {
        PageSpec first, second, third, partly;
        first.content = TextAt(72, 700, "Alpha beta") + TextAt(72, 650, "Gamma");
        second.content = TextAt(72, 700, "Second tail");
        third.content = TextAt(72, 700, "Third head");
        // Over "head" only.
        third.annotationObjects = {
            "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [135 690 200 730] /A << /S "
            "/URI /URI (https://example.com/) >> >>"};
        // A run that starts left of the page: only what lies on the page is selectable.
        partly.content = TextAt(-200, 700, "Hidden") + TextAt(72, 600, "Shown");
        Open({first, second, third, partly});
        QGuiApplication::clipboard()->setText("untouched");
    }

    // Whether the press started a selection once the page's text arrived.
    bool Press(int page, int symbol) { return PressAt(page, SymbolCentre(page, symbol)); }
    bool PressAt(int page, const QPointF& p) {
        const bool asked = m_model->startTextSelection(page, p.x(), p.y());
        AnswersArrived();
        return asked && m_model->isAnyTextSelected();
    }
    bool Drag(int page, int symbol) {
        const QPointF p = SymbolCentre(page, symbol);
        return m_model->changeTextSelection(page, p.x(), p.y());
    }
    QString Copy() {
        m_model->copySelectedTextToClipboard();
        AnswersArrived();
        return clipboardText();
    }
};

TEST_F(SelectionTest, DragsSelectAndCopyTheirText) {
    struct Case {
        const char* name;
        int press;
        int drag;  // -1: no movement
        QString copied;
        bool textFirst = true;  // false: the pointer moves and lets go before the text arrives
    } cases[] = {
        {"forward over a word", 6, 9, "beta"},
        {"backward", 9, 6, "beta"},
        {"over the line end", 8, 13, "ta\r\nGa"},
        {"press without movement", 3, -1, "untouched"},
        {"dragged before the text arrived", 6, 9, "beta", false},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText("untouched");
        m_model->deselectText();
        if (c.textFirst) {
            ASSERT_TRUE(Press(0, c.press)) << c.name;
        } else {
            const QPointF p = SymbolCentre(0, c.press);
            ASSERT_TRUE(m_model->startTextSelection(0, p.x(), p.y())) << c.name;
        }
        if (c.drag >= 0) EXPECT_TRUE(Drag(0, c.drag)) << c.name;
        m_model->stopTextSelection();
        AnswersArrived();
        EXPECT_TRUE(m_model->isAnyTextSelected()) << c.name;
        EXPECT_EQ(Copy(), c.copied) << c.name;
    }
}

TEST_F(SelectionTest, PressOnAWordGapHitsAndOutsideTextMisses) {
    EXPECT_TRUE(Press(0, 5));  // the space of "Alpha beta"
    EXPECT_FALSE(PressAt(0, ToView(0, 400, 100)));
    EXPECT_FALSE(m_model->isAnyTextSelected()) << "a press reloads the page and clears it";
    m_model->stopTextSelection();
    EXPECT_FALSE(Drag(0, 2)) << "no selection runs";
}

TEST_F(SelectionTest, DragOntoTheNextPageJoinsBothPages) {
    ASSERT_TRUE(Press(1, 7));  // "tail"
    ASSERT_TRUE(Press(2, 0));
    EXPECT_TRUE(m_model->extendTextSelectionToEnd(1));
    EXPECT_TRUE(m_model->extendTextSelectionToBegin(2));
    EXPECT_TRUE(Drag(2, 4));  // "Third"
    m_model->stopTextSelection();
    EXPECT_EQ(Copy(), "tail\nThird");
    m_model->deselectText();
    EXPECT_FALSE(m_model->isAnyTextSelected());
}

// Held on a link, the press is a click on it; next to it, one on the text.
TEST_F(SelectionTest, APressOnALinkSelectsNothing) {
    EXPECT_FALSE(Press(2, 7));  // the "e" of "head"
    m_model->stopTextSelection();
    m_model->deselectText();
    EXPECT_TRUE(Press(2, 2));
}

// Pointer positions of a drag, page by page, given the way the page view reports them: a move
// onto another page starts the selection there and extends both pages toward each other.
struct PointerAt {
    int page;
    QPointF at;
};

TEST_F(SelectionTest, DragsAcrossPagesCopyEveryPartTheyCovered) {
    const PointerAt beta{0, SymbolCentre(0, 6)};
    const PointerAt gamma{0, SymbolCentre(0, 12)};
    const PointerAt belowFirstText{0, ToView(0, 300, 100)};
    const PointerAt leftOfAlpha{0, ToView(0, 30, 705)};
    const PointerAt offText{0, ToView(0, 300, 400)};
    const PointerAt aboveSecondText{1, ToView(1, 300, 800)};
    const PointerAt second{1, SymbolCentre(1, 0)};
    const PointerAt secondEnd{1, SymbolCentre(1, 5)};  // the "d" of "Second"
    struct Case {
        const char* name;
        PointerAt press;
        std::vector<PointerAt> moves;
        QString copied;
    } cases[] = {
        {"down through the next page's top margin onto its text",
         beta,
         {aboveSecondText, secondEnd},
         "beta\r\nGamma\nSecond"},
        {"down, let go above the next page's text", beta, {aboveSecondText}, "beta\r\nGamma"},
        {"up through the page's bottom margin",
         secondEnd,
         {second, belowFirstText, gamma},
         "Gamma\nSecond"},
        {"from left of a line's first glyph", leftOfAlpha, {{0, SymbolCentre(0, 4)}}, "Alpha"},
        {"from off the text, wherever the drag goes",
         offText,
         {aboveSecondText, secondEnd},
         "untouched"},
    };
    for (const bool textFirst : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (textFirst ? "" : ", text arriving late"));
            QGuiApplication::clipboard()->setText("untouched");
            m_model->stopTextSelection();
            m_model->deselectText();
            int current = c.press.page;
            m_model->startTextSelection(current, c.press.at.x(), c.press.at.y());
            for (const PointerAt& move : c.moves) {
                if (textFirst) AnswersArrived();
                if (move.page == current) {
                    m_model->changeTextSelection(current, move.at.x(), move.at.y());
                    continue;
                }
                m_model->startTextSelection(move.page, move.at.x(), move.at.y());
                const int earlier = std::min(current, move.page);
                m_model->extendTextSelectionToEnd(earlier);
                m_model->extendTextSelectionToBegin(earlier == current ? move.page : current);
                current = move.page;
            }
            m_model->stopTextSelection();
            AnswersArrived();
            EXPECT_EQ(Copy(), c.copied);
        }
    }
}

TEST_F(SelectionTest, SelectAllTakesWhatLiesOnThePage) {
    m_model->selectAllTextInPage(3);
    m_model->selectAllTextInPage(0);
    // Lines of a page end as the engine's text has them; pages are joined by one line feed.
    EXPECT_EQ(Copy(), "Alpha beta\r\nGamma\nShown");
}

// The keys act at once while a click's text is still with the worker: the later selection wins.
TEST_F(SelectionTest, SelectAllStandsWhenTheTextOfAClickBeforeItArrivesLater) {
    const QPointF p = SymbolCentre(0, 6);
    ASSERT_TRUE(m_model->startTextSelection(0, p.x(), p.y()));
    m_model->stopTextSelection();
    m_model->selectAllTextInPage(0);
    AnswersArrived();
    EXPECT_EQ(Copy(), "Alpha beta\r\nGamma");
}

TEST_F(SelectionTest, PagesWithoutTextSelectNothing) {
    PageSpec blank;
    Open({blank});
    m_model->selectAllTextInPage(0);
    AnswersArrived();
    EXPECT_FALSE(m_model->isAnyTextSelected());
    EXPECT_FALSE(PressAt(0, QPointF(100, 100)));
    EXPECT_FALSE(m_model->startTextSelection(5, 100, 100)) << "no such page";
    EXPECT_EQ(Copy(), "untouched");
}

}  // namespace
}  // namespace Kestrix::PDF::Testing
