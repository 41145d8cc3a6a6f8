/*
 * Parses the text manifest into image families and looks up the colour for a state. Parsing is all
 * or nothing: the first bad line sets *error and returns an empty vector, dropping the families
 * already read. A manifest without entries also returns an empty vector but leaves *error
 * untouched, so the message tells the two apart.
 */
#include "ImageManifest.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QStringList StatesFor(const QString& word) {
    if (word == "single") return {};
    if (word == "button") return {"normal", "hover", "pressed", "disabled"};
    if (word == "button+active") return {"normal", "hover", "pressed", "disabled", "active"};
    if (word == "scroll") return {"normal", "hover", "pressed"};
    // Any other word is taken as a list, so an unknown single word becomes one state of that name.
    // Empty parts are skipped: "normal,,hover" gives two states.
    return word.split(',', Qt::SkipEmptyParts);
}

}  // namespace

QVector<ImageFamily> ParseManifest(const QString& text, QString* error) {
    QVector<ImageFamily> families;
    int lineNumber = 0;
    for (QString line : text.split('\n')) {
        ++lineNumber;
        // Comments are cut before trimming, so a line holding just a comment ends up empty. It has
        // been counted already, which keeps the reported line numbers true to the text.
        line = line.section('#', 0, 0).trimmed();
        if (line.isEmpty()) continue;
        const QStringList words = line.split(QRegularExpression("\\s+"));
        bool widthOk = false, heightOk = false;
        if (words.size() < 4) {
            *error = QString("line %1: expected name, width, height and states").arg(lineNumber);
            return {};
        }
        // "save 24 24 button palette=dark" gives name and glyph "save", size 24 x 24, four states
        // and the dark palette.
        ImageFamily family;
        family.name = words[0];
        family.glyph = words[0];
        family.size = QSize(words[1].toInt(&widthOk), words[2].toInt(&heightOk));
        family.states = StatesFor(words[3]);
        family.palette = "light";
        for (const QString& option : words.mid(4)) {
            // The value runs from the first '=' to the end, so it may contain further '=' signs. A
            // repeated option overrides the earlier one.
            const QString key = option.section('=', 0, 0), value = option.section('=', 1);
            if (key == "palette") {
                family.palette = value;
            } else if (key == "glyph") {
                family.glyph = value;
            } else {
                *error = QString("line %1: unknown option %2").arg(lineNumber).arg(option);
                return {};
            }
        }
        // toInt() reports text that is not a number, and isEmpty() catches zero and negative
        // sizes.
        if (!widthOk || !heightOk || family.size.isEmpty()) {
            *error = QString("line %1: bad size").arg(lineNumber);
            return {};
        }
        families.push_back(family);
    }
    return families;
}

QColor StateColor(const QString& palette, const QString& state) {
    static const QHash<QString, QHash<QString, QColor>> palettes = {
        {"light",
         {{"normal", "#D5D7E0"},
          {"hover", "#ffffff"},
          {"pressed", "#4C9EF6"},
          {"disabled", "#84888F"},
          {"active", "#4C9EF6"}}},
        {"dark",
         {{"normal", "#6d7f93"},
          {"hover", "#455d7c"},
          {"pressed", "#0b86e0"},
          {"disabled", "#c1cbd4"},
          {"active", "#0093ff"}}},
        {"blue",
         {{"normal", "#0090ff"},
          {"hover", "#40acff"},
          {"pressed", "#0b86e0"},
          {"disabled", "#bfe3ff"},
          {"active", "#0093ff"}}},
        // Frames on white: grey at rest, blue when touched.
        {"frame",
         {{"normal", "#c9ced8"},
          {"hover", "#9fc9f7"},
          {"pressed", "#4f9ff6"},
          {"disabled", "#e7e8ec"}}},
        // Icons of an outlined blue button that fills when touched.
        {"outline",
         {{"normal", "#4f9ff6"},
          {"hover", "#ffffff"},
          {"pressed", "#ffffff"},
          {"disabled", "#bbbfc9"}}},
        // Icons of a filled blue button.
        {"onblue",
         {{"normal", "#ffffff"},
          {"hover", "#ffffff"},
          {"pressed", "#ffffff"},
          {"disabled", "#ffffff"}}},
    };
    // "own" keeps the glyph's colours in every state.
    if (palette == "own") return {};
    // An unknown palette or an unlisted state falls back to this grey, as "active" does in
    // "frame".
    return palettes.value(palette).value(state, QColor("#D5D7E0"));
}
