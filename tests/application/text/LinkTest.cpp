/*
 * Clicks links in a three-page document and checks where they lead, then checks the rules on which
 * addresses may open. The fixture routes desktop URL opening to a recorder, so a followed link
 * becomes an entry in a list. A click first confirms that the point is on a link, then follows it
 * and waits for the answer to arrive. Destinations, questions and errors are observed as signals
 * of the page model.
 */
#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include "TextModelFixture.h"
#include "model/text/LinkPolicy.h"

namespace Kestrix::PDF::Testing {
namespace {

// Stands in for the desktop's URL handlers, so nothing is launched.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    // setUrlHandler finds this by the name "open", so it must stay a slot with that name and a
    // single QUrl argument.
    void open(const QUrl& url) { opened.push_back(url); }
};

// The action is pasted in as it stands, so it can be either a /Dest entry or an /A dictionary.
std::string link(const std::string& rect, const std::string& action) {
    return "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + rect + "] " + action + " >>";
}

class LinkTest : public TextModelTest {
protected:
    void SetUp() override {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(scheme, &m_recorder, "open");
        PageSpec clicked, target, turned;
        // Pages take every second object number, so 6 0 R in a destination is page index 1 and 8 0
        // R is index 2. The rectangles don't overlap, so a point picks out one link.
        clicked.annotationObjects = {
            link("10 10 60 60", "/Dest [6 0 R /XYZ 50 350 0]"),
            link("100 10 150 60", "/A << /S /URI /URI (http://example.com/a b) >>"),
            link("200 10 250 60", "/A << /S /URI /URI (file:///tmp/run.desktop) >>"),
            link("300 10 350 60", "/A << /S /Launch /F (calc.exe) >>"),
            link("400 10 450 60", "/A << /S /JavaScript /JS (app.alert(1)) >>"),
            link("500 10 550 60", "/A << /S /URI /URI (mailto:someone@example.com) >>"),
            link("10 100 60 150", "/A << /S /URI /URI (ftp://example.com/f) >>"),
            link("10 200 60 250", "/Dest [8 0 R /XYZ 100 700 0]"),
        };
        target.mediaBox = "0 0 300 400";
        turned.rotate = 90;
        turned.annotationObjects = {link("10 700 60 750", "/Dest [6 0 R /XYZ 50 350 0]")};
        Open({clicked, target, turned});
    }
    void TearDown() override {
        // The handlers point at the recorder, which dies with the fixture; left registered, they
        // would outlive it.
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void Click(int page, double x, double y) {
        const QPointF p = ToView(page, x, y);
        // A failed ASSERT only leaves this helper: the link is not followed, and the test body
        // carries on.
        ASSERT_TRUE(answeredHitTest(*m_hub, m_id,
                                    [&] { return m_model->isInsideLinkArea(page, p.x(), p.y()); }))
            << x << "," << y;
        Follow(page, p);
    }

    // The link is followed once the worker's answer is back on this thread.
    void Follow(int page, const QPointF& p) {
        m_model->handleLink(page, p.x(), p.y());
        AnswersArrived();
    }

    UrlRecorder m_recorder;
};

TEST_F(LinkTest, DestinationsUseTheTargetPagesGeometry) {
    QSignalSpy destinations(m_model.get(), &PagesModel::showDestination);
    // Both links aim at the same spot, x 50 and y 350 on the 300 by 400 page, so both signals must
    // agree even though one starts on a turned page.
    Click(0, 30, 30);
    Click(2, 30, 720);  // a link on a quarter-turned page
    ASSERT_EQ(destinations.count(), 2);
    for (const auto& destination : destinations) {
        EXPECT_EQ(destination.at(0).toInt(), 1);
        EXPECT_NEAR(destination.at(1).toDouble(), 50, 0.5);
        EXPECT_NEAR(destination.at(2).toDouble(), 50, 0.5) << "400 - 350 on the smaller page";
    }
    destinations.clear();
    Click(0, 30, 220);  // to the quarter-turned page: its left edge is at the top
    ASSERT_EQ(destinations.count(), 1);
    EXPECT_EQ(destinations.at(0).at(0).toInt(), 2);
    // After a quarter turn clockwise the bottom edge is at the left, so page y becomes the view's
    // x and page x its distance from the top: (100, 700) turns into (700, 100).
    EXPECT_NEAR(destinations.at(0).at(1).toDouble(), 700, 0.5);
    EXPECT_NEAR(destinations.at(0).at(2).toDouble(), 100, 0.5);
    const QPointF outside = ToView(0, 580, 700);
    EXPECT_FALSE(answeredHitTest(
        *m_hub, m_id, [&] { return m_model->isInsideLinkArea(0, outside.x(), outside.y()); }));
}

TEST_F(LinkTest, OnlyWebAndMailLinksOpenWithoutAsking) {
    QSignalSpy asks(m_model.get(), &PagesModel::externalLinkConfirmationRequested);
    QSignalSpy errors(m_model.get(), &PagesModel::unknownError);
    // The order of these clicks gives the indexes below: the web and mail links are opened entries
    // 0 and 1, the desktop entry and the ftp link are questions 0 and 1.
    Click(0, 120, 30);
    Click(0, 520, 30);
    Click(0, 220, 30);
    Click(0, 30, 120);
    for (double x : {320, 420}) {  // Launch and JavaScript: nothing is followed or run
        // Follow, not Click, because nothing is claimed here about whether such a point counts as
        // a link.
        Follow(0, ToView(0, x, 30));
    }
    ASSERT_EQ(m_recorder.opened.size(), 2u);
    // The document has a bare space in the address; it must leave encoded.
    EXPECT_EQ(m_recorder.opened[0].toString(QUrl::FullyEncoded), "http://example.com/a%20b");
    EXPECT_EQ(m_recorder.opened[1].scheme(), "mailto");
    ASSERT_EQ(asks.count(), 2);
    EXPECT_EQ(asks.at(1).at(0).toString(), "ftp://example.com/f");
    EXPECT_EQ(errors.count(), 0);

    // The rule is applied again at opening time, so agreeing to the question is not enough.
    EXPECT_FALSE(m_model->openExternalLink(asks.at(0).at(0).toString()))
        << "a desktop entry never opens";
    EXPECT_TRUE(m_recorder.opened.size() == 2u);
}

TEST(LinkPolicyTest, SchemesAndLocalPrograms) {
    QTemporaryDir dir;
    // The files must really exist, because a local program is recognised by its execute
    // permission, not by its name.
    auto makeFile = [&](const QString& name, QFile::Permissions permissions) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(permissions);
        return QUrl::fromLocalFile(file.fileName()).toString().toStdString();
    };
    // Both strings must stay alive as long as the table, which only keeps pointers into them.
    const std::string document = makeFile("notes.txt", QFile::ReadOwner | QFile::WriteOwner);
    const std::string program =
        makeFile("tool", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Three outcomes: open at once, open after a question, or never. Notes.txt and tool differ
    // only in permission, which moves tool from the second to the third. The upper-case rows show
    // that neither scheme nor extension depends on case.
    struct Case {
        const char* url;
        bool direct;
        bool afterConfirmation;
    } cases[] = {
        {"https://example.com", true, true},
        {"HTTP://example.com", true, true},
        {"mailto:a@b.c", true, true},
        {"ftp://example.com", false, true},
        {document.c_str(), false, true},
        {program.c_str(), false, false},
        {"file:///x/app.DESKTOP", false, false},
        {"", false, false},
        {"javascript:alert(1)", false, false},
    };
    for (const Case& c : cases) {
        const QUrl url(QString::fromLatin1(c.url), QUrl::TolerantMode);
        EXPECT_EQ(OpensWithoutAsking(url), c.direct) << c.url;
        EXPECT_EQ(MayOpenAfterConfirmation(url), c.afterConfirmation) << c.url;
    }
}

}  // namespace
}  // namespace Kestrix::PDF::Testing

#include "LinkTest.moc"
