/*
 * Checks page links that end in one of three ways: opened at once, put to the user, or refused
 * with a reason. The fixture opens a three-page document, clicks its links and catches opened
 * addresses in a recorder instead of the desktop. The policy tests then call the deciding
 * functions directly with a table of addresses and real files. A last test covers how a local link
 * is turned into the path that is opened.
 */
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include "TextModelFixture.h"
#include "model/LinkPolicy.h"

namespace Kestrix::PDF::Testing {
namespace {

// Stands in for the desktop's URL handlers, so nothing is launched.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    // The handler is registered by the text "open", so renaming this slot breaks the link without
    // a compile error.
    void open(const QUrl& url) { opened.push_back(url); }
};

// The rectangle is in page coordinates, with the origin at the bottom left; the helper Click
// converts such points to the view.
std::string link(const std::string& rect, const std::string& action) {
    return "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + rect + "] " + action + " >>";
}

class LinkTest : public TextModelTest {
protected:
    void SetUp() override {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(scheme, &m_recorder, "open");
        // The index of a page is not its object number: the three pages are objects 4, 6 and 8, so
        // a /Dest to 6 0 R shows page 1 and one to 8 0 R shows page 2.
        PageSpec clicked, target, turned;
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
        // Must happen before the recorder is destroyed, since the registration is global and keeps
        // a pointer to it.
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void Click(int page, double x, double y) {
        const QPointF p = ToView(page, x, y);
        // Hit testing comes first so that a wrong coordinate fails here with its numbers, not
        // later as a missing signal.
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
    Click(0, 30, 30);
    Click(2, 30, 720);  // a link on a quarter-turned page
    ASSERT_EQ(destinations.count(), 2);
    for (const auto& destination : destinations) {
        // Whichever page the link is on, the answer is in the target's measures: x stays 50, and y
        // counts from the top of a page 400 high.
        EXPECT_EQ(destination.at(0).toInt(), 1);
        EXPECT_NEAR(destination.at(1).toDouble(), 50, 0.5);
        EXPECT_NEAR(destination.at(2).toDouble(), 50, 0.5) << "400 - 350 on the smaller page";
    }
    destinations.clear();
    Click(0, 30, 220);  // to the quarter-turned page: its left edge is at the top
    ASSERT_EQ(destinations.count(), 1);
    EXPECT_EQ(destinations.at(0).at(0).toInt(), 2);
    // The target is turned by 90 degrees, so the coordinates swap: /XYZ 100 700 becomes 700 across
    // and 100 down.
    EXPECT_NEAR(destinations.at(0).at(1).toDouble(), 700, 0.5);
    EXPECT_NEAR(destinations.at(0).at(2).toDouble(), 100, 0.5);
    const QPointF outside = ToView(0, 580, 700);
    EXPECT_FALSE(answeredHitTest(
        *m_hub, m_id, [&] { return m_model->isInsideLinkArea(0, outside.x(), outside.y()); }));
}

TEST_F(LinkTest, OnlyWebAndMailLinksOpenWithoutAsking) {
    QSignalSpy asks(m_model.get(), &PagesModel::externalLinkConfirmationRequested);
    // Carries the address and the reason. It is separate from unknownError, which must stay silent
    // for a link that is merely refused.
    QSignalSpy refusals(m_model.get(), &PagesModel::linkRefused);
    QSignalSpy errors(m_model.get(), &PagesModel::unknownError);
    Click(0, 120, 30);
    Click(0, 520, 30);
    Click(0, 220, 30);
    Click(0, 30, 120);
    for (double x : {320, 420}) {  // Launch and JavaScript: nothing is followed or run
        Follow(0, ToView(0, x, 30));
    }
    // Six links were followed: two opened, one asked about, one refused, and the Launch and
    // JavaScript ones leave no trace in any of these lists.
    ASSERT_EQ(m_recorder.opened.size(), 2u);
    EXPECT_EQ(m_recorder.opened[0].toString(QUrl::FullyEncoded), "http://example.com/a%20b");
    EXPECT_EQ(m_recorder.opened[1].scheme(), "mailto");
    // Only the ftp link reaches the user. Asking about the desktop entry would offer a choice that
    // could not be carried out.
    ASSERT_EQ(asks.count(), 1);
    EXPECT_EQ(asks.at(0).at(0).toString(), "ftp://example.com/f");
    ASSERT_EQ(refusals.count(), 1) << "a desktop entry is refused without a question";
    EXPECT_EQ(refusals.at(0).at(0).toString(), "file:///tmp/run.desktop");
    EXPECT_EQ(refusals.at(0).at(1).toString(), "The link leads to a program.");
    EXPECT_EQ(errors.count(), 0);

    // Opening checks the policy itself and does not rely on the click having done so; the refusal
    // is signalled a second time and nothing new is recorded.
    EXPECT_FALSE(m_model->openExternalLink("file:///tmp/run.desktop"))
        << "nor does it open when asked for directly";
    EXPECT_EQ(refusals.count(), 2);
    EXPECT_TRUE(m_recorder.opened.size() == 2u);
}

TEST(LinkPolicyTest, SchemesMailFieldsAndLocalPrograms) {
    QTemporaryDir dir;
    // Creates an empty file, as only name and permissions count here. It returns a plain path
    // because the table builds several spellings of the address from it.
    auto makeFile = [&](const QString& name, QFile::Permissions permissions) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(permissions);
        return file.fileName();
    };
    const QString document = makeFile("notes.txt", QFile::ReadOwner | QFile::WriteOwner);
    const QString program =
        makeFile("tool", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString entry = makeFile("run.desktop", QFile::ReadOwner | QFile::WriteOwner);
    // The links are named like documents but lead to a program and a desktop entry. They are
    // asserted, since without them the rows below would test names that don't exist.
    ASSERT_TRUE(QFile::link(program, dir.filePath("tool-link.pdf")));
    ASSERT_TRUE(QFile::link(entry, dir.filePath("entry-link.pdf")));
    const QString base = QUrl::fromLocalFile(dir.path()).toString();
    const QString localhost = "file://localhost" + dir.path();
    // With both flags false the user is asked; no row sets both. Mail opens directly only with the
    // fields subject, body and cc, in either case; attach, attachment or bcc, or a question mark
    // hidden as %3F, leads to a question. For local files the thing reached decides: the program
    // is refused through a trailing slash, a double slash, localhost or a symbolic link. A file on
    // another host, a relative address, an empty one and an unlisted scheme such as javascript are
    // refused too.
    struct Case {
        QString url;
        bool direct;
        bool refused;
    } cases[] = {
        {"https://example.com", true, false},
        {"HTTP://example.com", true, false},
        {"mailto:a@b.c", true, false},
        {"mailto:a@b.c?subject=Hi&Body=Text&cc=d@e.f", true, false},
        {"mailto:a@b.c?attach=/etc/passwd", false, false},
        {"mailto:a@b.c?subject=Hi&attachment=~/.ssh/id_rsa", false, false},
        {"mailto:a@b.c?bcc=d@e.f", false, false},
        {"mailto:a@b.c%3Fattach=/etc/passwd", false, false},
        {"ftp://example.com", false, false},
        {base + "/notes.txt", false, false},
        {localhost + "/notes.txt", false, false},
        {base + "/", false, false},  // a folder opens in the file manager
        {base + "/tool", false, true},
        {localhost + "/tool", false, true},
        {base + "/tool/", false, true},
        {base + "//tool", false, true},
        {base + "/tool-link.pdf", false, true},
        {base + "/entry-link.pdf", false, true},
        {"file:///x/app.DESKTOP", false, true},
        {"file://server/share/notes.txt", false, true},
        {"notes.pdf", false, true},
        {"../manual.pdf#page=2", false, true},
        {"", false, true},
        {"javascript:alert(1)", false, true},
    };
    for (const Case& c : cases) {
        const QUrl url(c.url, QUrl::TolerantMode);
        EXPECT_EQ(OpensWithoutAsking(url), c.direct) << c.url.toStdString();
        // RefusalOf returns text, and an empty one means there is no objection, which is not the
        // same as permission to open without asking.
        EXPECT_EQ(!RefusalOf(url).isEmpty(), c.refused) << c.url.toStdString();
    }
}

TEST(LinkPolicyTest, LocalFilesOpenByTheirRealPath) {
    QTemporaryDir dir;
    QFile file(dir.filePath("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(file.fileName(), dir.filePath("shortcut.pdf")));
    // The temporary folder may itself lie behind a symbolic link, so the expected path is resolved
    // as well instead of being put together from dir.path().
    const QString real = QFileInfo(file.fileName()).canonicalFilePath();
    // One address differs by host name and trailing slash, the other goes through a symbolic link;
    // both must come out as the one real path. What was judged and what gets opened are then the
    // same file.
    for (const QString& url : {"file://localhost" + dir.path() + "/notes.txt/",
                               QUrl::fromLocalFile(dir.filePath("shortcut.pdf")).toString()})
        EXPECT_EQ(ResolvedLink(QUrl(url)).toLocalFile(), real) << url.toStdString();
    // An address that is not a local file comes back unchanged.
    EXPECT_EQ(ResolvedLink(QUrl("ftp://example.com/f")), QUrl("ftp://example.com/f"));
}

}  // namespace
}  // namespace Kestrix::PDF::Testing

#include "PageLinksTest.moc"
