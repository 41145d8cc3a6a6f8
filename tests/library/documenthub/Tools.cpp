#include "Tools.h"

#include <QProcess>
#include <QStringList>

namespace Folvex::Test {

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(program), list);
    if (!process.waitForFinished(120000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString()};
}

std::vector<std::string> PageTexts(const std::string& pdfPath) {
    const ToolResult count = RunTool("qpdf", {"--show-npages", pdfPath});
    std::vector<std::string> texts;
    if (count.exitCode != 0) return texts;
    const int pages = std::stoi(count.output);
    for (int page = 1; page <= pages; ++page) {
        const ToolResult text = RunTool(
            "mutool", {"draw", "-q", "-F", "txt", "-o", "-", pdfPath, std::to_string(page)});
        texts.push_back(QString::fromStdString(text.output).trimmed().toStdString());
    }
    return texts;
}

bool QpdfAccepts(const std::string& pdfPath) {
    return RunTool("qpdf", {"--check", pdfPath}).exitCode == 0;
}

}  // namespace Folvex::Test
