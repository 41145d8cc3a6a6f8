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

void WriteOnePagePdf(const QString& path, const QString& mediaBox) {
    const QByteArrayList objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox.toLatin1() + "] >>",
    };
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

void WriteEncryptedPdf(const QString& path, const QString& password) {
    const QString plain = path + ".plain.pdf";
    WritePdf(plain);
    const int exitCode = QProcess::execute(
        "qpdf", {"--encrypt", password, password + "-owner", "256", "--", plain, path});
    ASSERT_EQ(exitCode, 0) << "qpdf could not encrypt the fixture";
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
