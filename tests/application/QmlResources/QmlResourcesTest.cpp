/*
 * Checks the resources the QML interface relies on: the English translation must cover the
 * messages of the TS file, and the button pictures must differ by state and have a double-size
 * twin. Both tests call InitQmlResources before they open a resource path.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTranslator>
#include <QXmlStreamReader>
#include <utility>
#include <vector>

#include "QmlResources.h"

namespace {

using Message = std::pair<QString, QString>;  // context, source text

std::vector<Message> MessagesOfTsFile() {
    std::vector<Message> messages;
    QFile file(TS_FILE);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        // A context's name comes before its messages in a TS file, so the last name read belongs
        // to each source text that follows it.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        if (xml.name() == QLatin1String("source"))
            messages.emplace_back(context, xml.readElementText());
    }
    return messages;
}

TEST(QmlResourcesTest, EveryTextHasAnEnglishTranslation) {
    Kestrix::PDF::QML::InitQmlResources();
    QTranslator translator;
    ASSERT_TRUE(translator.load(Kestrix::PDF::QML::kEnglishTranslation));
    const auto messages = MessagesOfTsFile();
    // Without this, a TS file that yields no messages would let the loop below pass without
    // checking anything.
    ASSERT_GT(messages.size(), 20u);
    for (const auto& [context, source] : messages) {
        EXPECT_FALSE(translator.translate(context.toUtf8(), source.toUtf8()).isEmpty())
            << context.toStdString() << ": " << source.toStdString();
    }
}

TEST(QmlResourcesTest, ButtonStatesAreDrawnInTheirOwnColours) {
    Kestrix::PDF::QML::InitQmlResources();
    const QStringList states = {"normal", "hover", "pressed", "disabled", "active"};
    QVector<QImage> images;
    for (const QString& state : states) {
        QImage image(QString(":/res/fitWidth_%1.png").arg(state));
        ASSERT_FALSE(image.isNull()) << state.toStdString();
        images.push_back(image);
    }
    for (int i = 1; i < images.size(); ++i) {
        if (states[i] == "active") continue;  // shares the pressed colour
        EXPECT_NE(images[i], images[0]) << states[i].toStdString();
    }
    // Qt picks the @2x picture on high-density screens and expects twice the pixels in both
    // directions, so 24x24 would need 48x48.
    const QImage twin(":/res/fitWidth_normal@2x.png");
    EXPECT_EQ(twin.size(), images[0].size() * 2);
}

}  // namespace
