#include "Fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

namespace RegistryFixtures {

void WritePdf(const QString& path, int pages, QSizeF pagePoints) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(pagePoints, QPageSize::Point));
    writer.setPageMargins({});
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        painter.fillRect(QRect(10, 10, 100, 100), Qt::black);
    }
}

void WritePagesOfWidths(const QString& path, int firstWidth, int pages) {
    QPdfWriter writer(path);
    writer.setPageMargins({});
    writer.setPageSize(QPageSize(QSizeF(firstWidth, 300), QPageSize::Point));
    QPainter painter(&writer);
    for (int page = 1; page < pages; ++page) {
        writer.setPageSize(QPageSize(QSizeF(firstWidth + page, 300), QPageSize::Point));
        writer.newPage();
    }
}

void WriteNumberedPdf(const QString& path, int pages) {
    WritePagesOfWidths(path, 100, pages);
}

int PagesInFile(const QString& path) {
    QProcess qpdf;
    qpdf.start("qpdf", {"--show-npages", path});
    if (!qpdf.waitForFinished() || qpdf.exitCode() != 0) return -1;
    bool ok = false;
    const int pages = qpdf.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? pages : -1;
}

namespace {
// Objects numbered from 1 in list order, the first being the catalog, with a correct
// cross-reference table.
void WriteObjects(const QString& path, const QByteArrayList& objects) {
    QByteArray pdf = "%PDF-1.4\n";
    QByteArrayList offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << QByteArray::number(pdf.size()).rightJustified(10, '0');
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const QByteArray xref = QByteArray::number(pdf.size());
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const QByteArray& offset : offsets) pdf += offset + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + xref + "\n%%EOF\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
}
}  // namespace

void WriteOnePagePdf(const QString& path, const QString& mediaBox) {
    WriteObjects(path,
                 {
                     "<< /Type /Catalog /Pages 2 0 R >>",
                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox.toLatin1() + "] >>",
                 });
}

void WriteManualPdf(const QString& path) {
    // Objects: 1 catalog, 2 page tree, 3-5 pages, 6-8 outline (root, First, Second), 9 Inner.
    const QByteArray names =
        "/Names << /Dests << /Names [(p2) [4 0 R /Fit] (p3) [5 0 R /XYZ 0 300 0]] >> >>";
    const QByteArray links =
        "/Annots [<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [5 0 R /Fit] >> "
        "<< /Type /Annot /Subtype /Link /Rect [0 60 50 110] /Dest (p3) >> "
        "<< /Type /Annot /Subtype /Link /Rect [0 120 50 170] /A << /S /GoTo /D (p2) >> >>]";
    const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] ";
    WriteObjects(path, {
                           "<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R " + names + " >>",
                           "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
                           page + links + " >>",
                           page + ">>",
                           page + ">>",
                           "<< /Type /Outlines /First 7 0 R /Last 8 0 R /Count 3 >>",
                           "<< /Title (First) /Parent 6 0 R /Next 8 0 R /Dest (p2) >>",
                           "<< /Title (Second) /Parent 6 0 R /Prev 7 0 R /First 9 0 R "
                           "/Last 9 0 R /Count 1 /Dest [5 0 R /Fit] >>",
                           "<< /Title (Inner) /Parent 8 0 R /Dest (p3) >>",
                       });
}

void ProtectPdf(const QString& plain, const QString& path, const QString& password) {
    const int exitCode = QProcess::execute(
        "qpdf", {"--encrypt", password, password + "-owner", "256", "--", plain, path});
    ASSERT_EQ(exitCode, 0) << "qpdf could not encrypt the fixture";
}

void WriteEncryptedPdf(const QString& path, const QString& password) {
    const QString plain = path + ".plain.pdf";
    WritePdf(plain);
    ProtectPdf(plain, path, password);
    QFile::remove(plain);
}

void WritePicture(const QString& path) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path));
}

QList<int> FilePageWidths(const QString& path) {
    QProcess mutool;
    mutool.start("mutool", {"pages", path});
    mutool.waitForFinished();
    const QRegularExpression mediaBox(R"re(<MediaBox l="([-\d.]+)" b="[-\d.]+" r="([-\d.]+)")re");
    QList<int> widths;
    auto boxes = mediaBox.globalMatch(QString::fromUtf8(mutool.readAllStandardOutput()));
    while (boxes.hasNext()) {
        const auto box = boxes.next();
        widths << qRound(box.captured(2).toDouble() - box.captured(1).toDouble());
    }
    return widths;
}

void WriteBrokenPdf(const QString& path, BrokenKind kind) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (kind == BrokenKind::NoPageTree)
        file.write("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 9 0 R >> endobj\ntrailer <<>>\n");
    else {
        static const char garbage[] = "%PDF-1.4\n\0\1garbage\xff\xfe";
        file.write(garbage, sizeof garbage - 1);
    }
}

}  // namespace RegistryFixtures
