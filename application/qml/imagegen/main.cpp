// folvex_imagegen MANIFEST GLYPH_DIR OUTPUT_DIR QRC_FILE
// Writes every image of the manifest at 1x and @2x and a resource file listing them under "/res".
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "ImageManifest.h"
#include "ImageRenderer.h"

namespace {

// Returns 1 so that main can print the message and leave with a failing exit code in one
// statement.
int Fail(const QString& message) {
    std::fprintf(stderr, "folvex_imagegen: %s\n", qPrintable(message));
    return 1;
}

struct Output {
    QString fileName;
    QColor color;
};

QVector<Output> OutputsOf(const ImageFamily& family) {
    // A family without states gives one image under its bare name. The invalid colour makes
    // RenderGlyph keep the glyph's own colours.
    if (family.states.isEmpty()) return {{family.name, QColor()}};
    QVector<Output> outputs;
    for (const QString& state : family.states)
        outputs.push_back({family.name + '_' + state, StateColor(family.palette, state)});
    return outputs;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Must come before QGuiApplication is constructed, since the platform plugin is chosen there;
    // "offscreen" lets the tool run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name is the first argument, so four operands make five.
    if (args.size() != 5) return Fail("usage: MANIFEST GLYPH_DIR OUTPUT_DIR QRC_FILE");
    QFile manifestFile(args[1]);
    if (!manifestFile.open(QIODevice::ReadOnly)) return Fail("cannot read " + args[1]);
    QString error;
    const QVector<ImageFamily> families =
        ParseManifest(QString::fromUtf8(manifestFile.readAll()), &error);
    if (!error.isEmpty()) return Fail(args[1] + ": " + error);

    const QDir glyphDir(args[2]);
    const QDir outputDir(args[3]);
    if (!QDir().mkpath(outputDir.path())) return Fail("cannot create " + args[3]);
    QStringList qrcEntries;
    for (const ImageFamily& family : families) {
        const QString svgPath = glyphDir.filePath(family.glyph + ".svg");
        for (const Output& output : OutputsOf(family)) {
            for (int scale : {1, 2}) {
                // A family of size 16x16 gives a 16x16 ".png" and a 32x32 "@2x.png", the suffix Qt
                // looks for on high-density screens. The SVG is drawn afresh for each scale, so
                // the large image is not an enlarged small one.
                const QString fileName = output.fileName + (scale == 2 ? QStringLiteral("@2x.png")
                                                                       : QStringLiteral(".png"));
                const QImage image = RenderGlyph(svgPath, family.size * scale, output.color);
                if (image.isNull()) return Fail("cannot draw " + svgPath);
                if (!image.save(outputDir.filePath(fileName)))
                    return Fail("cannot write " + fileName);
                qrcEntries << fileName;
            }
        }
    }

    // Opened after the last image is saved: an earlier failure returns before this and leaves an
    // existing resource file untouched.
    QFile qrc(args[4]);
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail("cannot write " + args[4]);
    QTextStream out(&qrc);
    out << "<RCC>\n  <qresource prefix=\"/res\">\n";
    // rcc resolves file paths against the folder of the resource file, so images in out/img listed
    // by out/a.qrc need the prefix "img".
    const QString relative =
        QFileInfo(args[4]).absoluteDir().relativeFilePath(outputDir.absolutePath());
    for (const QString& entry : qrcEntries)
        out << "    <file alias=\"" << entry << "\">" << relative << '/' << entry << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return 0;
}
